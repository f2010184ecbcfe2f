#include "runtime/text/shown_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace dk {
namespace {

TEST(ShownText, ControlCharactersAreEscapedAndEveryOtherCharacterKept) {
  struct Case {
    std::string_view text;
    std::string_view shown_utf8;
    std::string_view shown_pc;
  };
  const Case cases[] = {
      {"ROBIN YOUNT", "ROBIN YOUNT", "ROBIN YOUNT"},
      {"A\x1b[2JB", "A\\x1b[2JB", "A\\x1b[2JB"},                  // clears the screen
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07", "\\x1b]0;title\\x07"},  // retitles the window
      {std::string_view("A\0B", 3), "A\\x00B", "A\\x00B"},
      {"tab\there\r\n\x7f", "tab\\x09here\\x0d\\x0a\\x7f", "tab\\x09here\\x0d\\x0a\\x7f"},
      {"PE\xc3\x91" "A \xc5\x81UKASZ", "PE\xc3\x91" "A \xc5\x81UKASZ", "PE\xc3\x91" "A \xc5\x81UKASZ"},
      // The C1 control CSI as a UTF-8 character and as a lone byte; bytes
      // of the PC character set (PE\xa5A is PE\xd1A there) are letters.
      {"\xc2\x9b" "2J", "\\xc2\\x9b2J", "\xc2\x9b" "2J"},
      {"\x9b" "2J", "\\x9b2J", "\x9b" "2J"},
      {"PE\xa5" "A", "PE\\xa5A", "PE\xa5" "A"},
      // Malformed UTF-8: an overlong slash, a surrogate, a cut character.
      {"\xc0\xaf \xed\xa0\x80 \xe2\x82", "\\xc0\\xaf \\xed\\xa0\\x80 \\xe2\\x82",
       "\xc0\xaf \xed\xa0\x80 \xe2\x82"},
      {"\xe2\x82\xac \xf0\x9f\x98\x80", "\xe2\x82\xac \xf0\x9f\x98\x80",
       "\xe2\x82\xac \xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownText(c.text), c.shown_utf8);
    EXPECT_EQ(ShownText(c.text, TextCharset::kPc), c.shown_pc);
  }
}

TEST(ShownLinesStream, KeepsLineEndsAndEscapesEverythingElse) {
  std::ostringstream target;
  {
    ShownLinesStream shown(target);
    shown << "1 Robin\x1b[2J Yount\n" << "code,desc\r\n";
    shown << "bare\rCR and a cut \xc3";
    shown << "\x91 part\n" << "no end\x07";
  }
  EXPECT_EQ(target.str(),
            "1 Robin\\x1b[2J Yount\ncode,desc\r\nbare\\x0dCR and a cut \xc3\x91 part\nno end\\x07");
}

}  // namespace
}  // namespace dk
