/*
 * Reduces indexed text and typed queries to one folded form, so that both compare as plain
 * lower-case words. FoldPc turns each byte into a letter sequence or a blank, and the other
 * functions cut the result at those blanks. QueryWords also strips apostrophes, and
 * MatchExpression joins its words into the FTS5 expression. MatchedParts folds a shown text the
 * same way but reports offsets in the unfolded bytes. A change to the folding needs the index
 * rebuilt, since stored text would no longer agree with new queries.
 */
#include "data/search/search_text.h"

#include <array>
#include <cctype>

#include "runtime/record/pc_text.h"

namespace dk {
namespace {

// The base letters of the set's accented Latin letters, by byte from 0x80
// ("" for a byte that is no such letter).
constexpr std::array<std::string_view, 0x30> kLatinBase = {
    "c", "u", "e",  "a",  "a", "a", "a", "c", "e", "e", "e", "i", "i", "i", "a", "a",  // 0x80
    "e", "ae", "ae", "o", "o", "o", "u", "u", "y", "o", "u", "",  "",  "",  "",  "f",  // 0x90
    "a", "i", "o",  "u",  "n", "n", "a", "o", "",  "",  "",  "",  "",  "",  "",  "",   // 0xA0
};
// Lies past the end of kLatinBase, whose last byte is 0xAF, so FoldByte tests for it separately.
constexpr unsigned char kSharpS = 0xE1;

bool IsLetterOrDigit(char32_t ch) {
  if (ch < 0x80) return std::isalnum(static_cast<int>(ch)) != 0;
  // The set's other letters (Greek, mu): those between the line characters
  // and the mathematical symbols.
  return (ch >= 0x391 && ch <= 0x3C9) || ch == 0xB5;
}

void FoldByte(std::string& out, unsigned char b) {
  if (b < 0x80) {
    // The apostrophe survives folding because ApostropheShadow must still see which words held
    // one.
    out += std::isalnum(b) || b == '\'' ? static_cast<char>(std::tolower(b)) : ' ';
    return;
  }
  if (b < 0x80 + kLatinBase.size() && !kLatinBase[b - 0x80].empty()) {
    out += kLatinBase[b - 0x80];
    return;
  }
  if (b == kSharpS) {
    out += "ss";
    return;
  }
  const char32_t ch = PcToUnicode(b);
  if (IsLetterOrDigit(ch))
    AppendUtf8(out, ch);
  else
    out += ' ';
}

// Words of a text split at blanks.
std::vector<std::string_view> Words(std::string_view text) {
  // The views point into `text`, so the caller keeps that string alive; QueryWords names its
  // folded string for this reason.
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

std::string WithoutApostrophes(std::string_view word) {
  std::string out;
  for (char c : word)
    if (c != '\'') out += c;
  return out;
}

// FTS5 writes a quote inside a string as two quotes.
std::string FtsString(std::string_view word) {
  std::string out = "\"";
  for (char c : word) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

bool AllDigits(std::string_view word) {
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::string FoldPc(std::string_view pc) {
  std::string out;
  out.reserve(pc.size());
  for (char c : pc) FoldByte(out, static_cast<unsigned char>(c));
  return out;
}

std::string ApostropheShadow(std::string_view folded) {
  std::string out;
  for (std::string_view w : Words(folded)) {
    if (w.find('\'') == std::string_view::npos) continue;
    std::string joined = WithoutApostrophes(w);
    if (joined.empty()) continue;
    if (!out.empty()) out += ' ';
    out += joined;
  }
  return out;
}

std::vector<std::string> QueryWords(std::string_view pc_query) {
  std::vector<std::string> words;
  const std::string folded = FoldPc(pc_query);
  for (std::string_view w : Words(folded)) {
    std::string word = WithoutApostrophes(w);
    // A word of apostrophes alone is empty by now; kept, it would match every word in
    // MatchedParts.
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}

std::string MatchExpression(std::string_view pc_query) {
  const std::vector<std::string> words = QueryWords(pc_query);
  std::string expr;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string word = FtsString(words[i]);
    if (!expr.empty()) expr += " AND ";
    // "1989 griffey 24" gives "1989" AND ("griffey" OR "griffey"*) AND ("24" OR "24"*). The star
    // stays outside the quotes, where FTS5 reads it as the prefix mark.
    if (AllDigits(words[i]) && i + 1 < words.size())
      expr += word;
    else
      expr += "(" + word + " OR " + word + "*)";
  }
  return expr;
}

std::vector<std::pair<size_t, size_t>> MatchedParts(std::string_view pc_text,
                                                    const std::vector<std::string>& words) {
  std::vector<std::pair<size_t, size_t>> parts;
  size_t i = 0;
  while (i < pc_text.size()) {
    // A word of the text: the bytes that fold to letters, digits or apostrophes.
    auto in_word = [&](size_t k) {
      // One byte may fold to several characters, so the test is against a single blank and
      // positions are counted in `pc_text`, not in the folded text.
      const std::string f = FoldPc(pc_text.substr(k, 1));
      return f != " ";
    };
    while (i < pc_text.size() && !in_word(i)) ++i;
    size_t j = i;
    while (j < pc_text.size() && in_word(j)) ++j;
    if (j > i) {
      // For "O'NEILL, KEN" and the words "on" and "k" the parts are (0, 7) and (9, 3). The break
      // keeps a word that several query words match from being listed twice.
      const std::string folded = WithoutApostrophes(FoldPc(pc_text.substr(i, j - i)));
      for (const std::string& w : words)
        if (folded.compare(0, w.size(), w) == 0) {
          parts.emplace_back(i, j - i);
          break;
        }
    }
    i = j;
  }
  return parts;
}

}  // namespace dk
