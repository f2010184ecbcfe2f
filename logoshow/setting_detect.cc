/*
 * Turns what is known about a terminal into one setting number. ParseQueryAnswers fills two fields
 * of TerminalFacts from the terminal's raw reply, and TerminfoColours yields a number of the kind
 * terminfo_colours holds. DetectSetting then tests the facts from the richest mode down and
 * returns at the first match, so the order of its tests is the ranking. A colour count of -1 means
 * unknown and is ranked differently from a known 0.
 */
#include "logoshow/setting_detect.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace dk::logo {
namespace {

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// True when the device attributes ("\x1b[?62;4;22c") list `attribute`.
bool HasAttribute(std::string_view da, std::string_view attribute) {
  const size_t start = da.find("\x1b[?");
  if (start == std::string_view::npos) return false;
  std::string_view params = da.substr(start + 3);
  // Without a final 'c', find gives npos and substr keeps the whole rest.
  params = params.substr(0, params.find('c'));
  while (!params.empty()) {
    const size_t semi = params.find(';');
    // Whole parameters are compared, so "4" does not match 14 or 64.
    if (params.substr(0, semi) == attribute) return true;
    if (semi == std::string_view::npos) break;
    params.remove_prefix(semi + 1);
  }
  return false;
}

// The cast to int16_t keeps the sign: bytes FF FF give -1, the mark of an absent number. The
// caller must make sure that at + 1 is inside b.
int Le16(std::string_view b, size_t at) {
  return static_cast<int16_t>(
      static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8)));
}

}  // namespace

int DetectSetting(const TerminalFacts& f) {
  if (f.term.empty() || f.term == "dumb") return 0;
  if (f.kitty_graphics) return 7;
  if (HasAttribute(f.device_attributes, "4")) return 6;
  if (f.colorterm == "truecolor" || f.colorterm == "24bit") return 5;
  if (f.terminfo_colours >= 256 || Contains(f.term, "256color")) return 4;
  // An unknown count still gets 3, while a known count of 0 to 7 falls through to 0.
  if (f.terminfo_colours >= 8 || f.terminfo_colours < 0) return 3;
  return 0;
}

int TerminfoColoursOf(std::string_view e) {
  constexpr size_t kHeader = 12;
  constexpr size_t kColoursIndex = 13;
  if (e.size() < kHeader) return -1;
  const int magic = Le16(e, 0);
  const size_t number_size = magic == 0x011A ? 2 : magic == 0x021E ? 4 : 0;
  if (number_size == 0) return -1;
  const int names = Le16(e, 2), bools = Le16(e, 4), numbers = Le16(e, 6);
  if (names < 0 || bools < 0 || numbers < 0) return -1;
  // The number array may stop early; index 13 exists only when there are at least 14 numbers.
  if (numbers <= static_cast<int>(kColoursIndex)) return 0;
  size_t at = kHeader + size_t(names) + size_t(bools);
  // Numbers start at an even offset. With 21 name bytes and 4 booleans, 12 + 21 + 4 = 37 becomes
  // 38, and the 16-bit colour count is at 38 + 26 = 64.
  at += at % 2;
  at += kColoursIndex * number_size;
  if (at + number_size > e.size()) return -1;
  const auto b = [&](size_t i) { return uint32_t{static_cast<uint8_t>(e[at + i])}; };
  const int colours = number_size == 2
                          ? Le16(e, at)
                          : static_cast<int32_t>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
  return std::max(colours, 0);  // negative: the entry has no colours
}

int TerminfoColours(const std::string& term, const std::vector<std::string>& dirs) {
  if (term.empty() || term.find('/') != std::string::npos) return -1;
  std::ostringstream hex;
  hex << std::hex << static_cast<int>(static_cast<unsigned char>(term[0]));
  for (const std::string& dir : dirs) {
    for (const std::string& sub : {std::string(1, term[0]), hex.str()}) {
      std::ifstream in(dir + "/" + sub + "/" + term, std::ios::binary);
      if (!in) continue;
      const std::string entry((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      // The first file that opens decides, even if its bytes give -1; later folders are not tried.
      return TerminfoColoursOf(entry);
    }
  }
  return -1;
}

bool ParseQueryAnswers(std::string_view answers, TerminalFacts* facts) {
  // Overwritten on each call, even one that returns false, so pass everything received so far and
  // not just the newest piece.
  facts->kitty_graphics = Contains(answers, "\x1b_Gi=31;OK");
  const size_t start = answers.find("\x1b[?");
  if (start == std::string_view::npos) return false;
  const size_t end = answers.find('c', start);
  if (end == std::string_view::npos) return false;
  facts->device_attributes = std::string(answers.substr(start, end - start + 1));
  return true;
}

}  // namespace dk::logo
