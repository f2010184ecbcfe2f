/*
 * Turns grade texts into whole tenths and back, so that grades compare exactly as integers.
 * ParseGrade reads one word; ParseScale and ParseConditions split their lists with WordsOf, pass
 * each grade through it and give up at the first word that fails. GivesGrade parses the grader's
 * list anew on each call, and no state is kept between calls.
 */
#include "data/grade_scale.h"

#include <algorithm>
#include <charconv>

namespace dk {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<std::string_view> WordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    // The last word may have no blank after it: find then gives npos, which min cuts to the text's
    // size. The words are views into text, so its characters must outlive them.
    size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

std::optional<int> ParseGrade(std::string_view text) {
  const size_t dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  std::string_view tenth = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  // Two digits at most keep from_chars within an int, so its result needs no check.
  if (!AllDigits(whole) || whole.size() > 2) return std::nullopt;
  if (dot != std::string_view::npos && (tenth.size() != 1 || !AllDigits(tenth)))
    return std::nullopt;
  int units = 0;
  std::from_chars(whole.data(), whole.data() + whole.size(), units);
  const int tenths = units * 10 + (tenth.empty() ? 0 : tenth[0] - '0');
  if (tenths > kTopGrade) return std::nullopt;
  return tenths;
}

std::string GradeText(int tenths) {
  if (tenths == 0) return "AUTH";
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text;
}

std::optional<std::vector<int>> ParseScale(std::string_view grades, std::string* bad) {
  std::vector<int> scale;
  for (std::string_view word : WordsOf(grades)) {
    std::optional<int> grade = ParseGrade(word);
    // Duplicates are compared by value: in "9 9.0" the second word is refused.
    if (!grade || std::ranges::find(scale, *grade) != scale.end()) {
      if (bad) *bad = std::string(word);
      return std::nullopt;
    }
    scale.push_back(*grade);
  }
  return scale;
}

bool GivesGrade(const GradersRecord& grader, int tenths) {
  // A list that does not parse gives no grade at all, not even its readable ones.
  std::optional<std::vector<int>> scale = ParseScale(grader.GRADES.text());
  return scale && std::ranges::find(*scale, tenths) != scale->end();
}

bool IsSubgrade(int tenths) { return tenths == 0 || (tenths >= 10 && tenths <= 100 && tenths % 5 == 0); }

std::string SlabText(std::string_view grader, int tenths, std::string_view label) {
  std::string text = std::string(grader) + " " + GradeText(tenths);
  if (!label.empty()) text += " " + std::string(label);
  return text;
}

std::optional<std::vector<GradeCondition>> ParseConditions(std::string_view conds,
                                                            std::string* bad) {
  std::vector<GradeCondition> pairs;
  for (std::string_view word : WordsOf(conds)) {
    const size_t eq = word.find('=');
    std::optional<int> grade =
        eq == std::string_view::npos ? std::nullopt : ParseGrade(word.substr(0, eq));
    // A word without "=" leaves grade empty, so the test ends before eq is used as npos. "10=" has
    // eq 2 and size 3, hence no code.
    if (!grade || eq + 1 == word.size()) {
      if (bad) *bad = std::string(word);
      return std::nullopt;
    }
    pairs.push_back({*grade, std::string(word.substr(eq + 1))});
  }
  return pairs;
}

std::string CertificateProblem(std::string_view cert, int digits) {
  if (cert.empty()) return "A SLAB NEEDS ITS CERT NUMBER";
  // Checked before the length, so "1234567A" is told about its letter although it has 8
  // characters.
  if (!AllDigits(cert)) return "CERT TAKES DIGITS ONLY";
  if (digits > 0 && cert.size() != static_cast<size_t>(digits))
    return "CERT HAS " + std::to_string(digits) + " DIGITS";
  return "";
}

}  // namespace dk
