/*
 * Turns help text into sections of plain lines, looks them up by id, breaks long lines to a given
 * width and finds the file on disk. FindHelpFile yields a path, Load reads it within the size
 * limit and hands the text to Parse, and section() then serves lines from the parsed result. Ids
 * are put in upper case both when stored and when asked for, which makes the match blind to case.
 * Failures come back as empty results: "", nullopt or nullptr.
 */
#include "runtime/screen/help_file.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/text/regular_file.h"

namespace dk {
namespace {

// Far beyond any help file; what is larger is not one.
constexpr uint64_t kMaxHelpFileBytes = uint64_t{4} << 20;

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  // The cast keeps bytes above 7F from reaching toupper as negative numbers, which it does not
  // allow.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string ExpandTabs(std::string_view line) {
  std::string out;
  for (char c : line) {
    if (c == '\t') {
      // The length so far is the column: after "ab" a tab adds 6 blanks, at column 8 it adds a
      // full 8.
      out.append(8 - out.size() % 8, ' ');
    } else {
      out += c;
    }
  }
  return out;
}

// The ids of a header line "[ID ID ...]"; empty when the line is no header.
std::vector<std::string> HeaderIds(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  // A header must start in the first column. "[ ]" passes this test but yields no ids, so Parse
  // takes it as ordinary text.
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return {};
  std::vector<std::string> ids;
  std::istringstream in(std::string(line.substr(1, line.size() - 2)));
  for (std::string id; in >> id;) ids.push_back(UpperAscii(id));
  return ids;
}

}  // namespace

HelpFile HelpFile::Parse(std::string_view text) {
  HelpFile file;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Must come before the header test, which strips only blanks and would not see the closing
    // bracket in front of a CR.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    if (!line.empty() && line.front() == '#') continue;
    if (auto ids = HeaderIds(line); !ids.empty()) {
      file.sections_.push_back({std::move(ids), {}});
    } else if (!file.sections_.empty()) {
      file.sections_.back().lines.push_back(ExpandTabs(line));
    }
    if (end == text.size()) break;
  }
  // A section of nothing but blank lines ends up empty, yet its ids still exist.
  for (Section& s : file.sections_)
    while (!s.lines.empty() && s.lines.back().find_first_not_of(' ') == std::string::npos)
      s.lines.pop_back();
  return file;
}

std::optional<HelpFile> HelpFile::Load(const std::string& path) {
  std::string text, error;
  if (!ReadRegularFile(path, &text, &error, kMaxHelpFileBytes)) return std::nullopt;
  return Parse(text);
}

// The pointer leads into this object and is good only as long as the object lives.
const std::vector<std::string>* HelpFile::section(std::string_view id) const {
  std::string want = UpperAscii(id);
  for (const Section& s : sections_)
    for (const std::string& i : s.ids)
      if (i == want) return &s.lines;
  return nullptr;
}

std::vector<std::string> HelpFile::ids() const {
  std::vector<std::string> out;
  for (const Section& s : sections_) out.insert(out.end(), s.ids.begin(), s.ids.end());
  return out;
}

std::vector<std::string> WrapHelpLines(const std::vector<std::string>& lines, int width) {
  std::vector<std::string> out;
  // At least 1, or the loop below would cut nothing off and never end.
  auto w = static_cast<size_t>(std::max(width, 1));
  for (const std::string& line : lines) {
    size_t indent = std::min(line.find_first_not_of(' '), line.size());
    // A deep indent is dropped, so each further row has room for text and the rest keeps getting
    // shorter.
    if (indent > w / 2) indent = 0;
    std::string rest = line;
    while (rest.size() > w) {
      size_t cut = rest.rfind(' ', w);  // a blank at index w leaves w characters
      size_t text_start = rest.find_first_not_of(' ');
      // A cut inside the indent would give an empty row and leave the same text to break again.
      if (cut == std::string::npos || cut <= text_start) cut = w;  // no blank after the indent
      size_t end = cut;
      while (end > 0 && rest[end - 1] == ' ') --end;
      out.push_back(rest.substr(0, end));
      size_t next = rest.find_first_not_of(' ', cut);
      if (next == std::string::npos) {
        rest.clear();
        break;
      }
      rest = std::string(indent, ' ') + rest.substr(next);
    }
    // An empty line keeps its row; a line whose rest was only blanks gets no extra one.
    if (!rest.empty() || line.empty()) out.push_back(rest);
  }
  return out;
}

std::string ProgramDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return exe.parent_path().string();
}

std::vector<std::string> ProgramDataDirs() {
  const std::string dir = ProgramDir();
  if (dir.empty()) return {};
  // Normalizing works on the text alone: /opt/bin with ../share becomes /opt/share.
  return {dir, (std::filesystem::path(dir) / kInstalledDataDir).lexically_normal().string()};
}

std::string FindHelpFile(const std::string& name, const std::string& data_dir) {
  std::error_code ec;
  std::filesystem::path in_data = std::filesystem::path(data_dir) / name;
  // With the error code a missing folder counts as "not there" instead of throwing.
  if (std::filesystem::is_regular_file(in_data, ec)) return in_data.string();
  for (const std::string& dir : ProgramDataDirs()) {
    std::filesystem::path installed = std::filesystem::path(dir) / name;
    if (std::filesystem::is_regular_file(installed, ec)) return installed.string();
  }
  return "";
}

}  // namespace dk
