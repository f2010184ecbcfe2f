/*
 * Checks centring and trimming on short literals, including empty, all-blank and overlong text.
 */
#include "runtime/text/text_fit.h"

#include <gtest/gtest.h>

namespace dk {
namespace {

TEST(CentredIn, SpareCharactersSplitWithTheOddOneOnTheRight) {
  struct Case {
    std::string_view text;
    size_t width;
    char fill;
    std::string_view expected;
  } const cases[] = {
      {"AB", 6, ' ', "  AB  "},    {"ABC", 6, ' ', " ABC  "}, {"END", 8, '-', "--END---"},
      {"TOO LONG", 3, ' ', "TOO"}, {"", 4, ' ', "    "},      {"EXACT", 5, ' ', "EXACT"},
  };
  for (const Case& c : cases) EXPECT_EQ(CentredIn(c.text, c.width, c.fill), c.expected) << c.text;
}

TEST(TrimBlanks, RemovesBlanksAtBothEndsOnly) {
  EXPECT_EQ(TrimBlanks("  A B  "), "A B");
  EXPECT_EQ(TrimBlanks("   "), "");
  // Only the space character counts as a blank, so a tab stays.
  EXPECT_EQ(TrimBlanks("\tA"), "\tA");
}

}  // namespace
}  // namespace dk
