/*
 * Exercises the conversions mostly through declarations of real files, storing with
 * SetFieldFromText and reading back with FieldValueText so that both directions are tested
 * together. Refusals are checked by the message returned and, in the tests that store a good value
 * first, by that value still being readable. The memo functions work on plain strings that stand
 * in as blank-filled buffers.
 */
#include "dk/field_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/holdings.h"
#include "data/players.h"
#include "data/values.h"

namespace dk::housekeeping {
namespace {

// A field of a real declaration, by file and name.
const FieldDecl& Field(const FileDecl& decl, std::string_view name) { return *decl.field(name); }

// `stored` differs from `text` where reading back gives the field's own form: "12.5" returns as
// "12.50" from two decimals, and an empty text returns as "0" from a number.
struct Case {
  const FieldDecl* field;
  const char* text;
  const char* stored;  // what the field gives back; nullptr: refused
};

TEST(FieldText, ValuesReadBackAsWrittenAndBadOnesAreRefused) {
  const FieldDecl& last = Field(kPlayerDecl, "LAST");             // STRING(20)
  const FieldDecl& born = Field(kPlayerDecl, "BORNDATE");         // date
  const FieldDecl& height = Field(kPlayerDecl, "HEIGHT");         // SHORT
  const FieldDecl& number = Field(kPlayerDecl, "NAMENUM");        // LONG
  const FieldDecl& weight = Field(kPlayerDecl, "WEIGHT");         // DECIMAL(3,0)
  const FieldDecl& price = Field(kMvalueDecl, "PURPRICE");        // DECIMAL(7,2)
  const FieldDecl& gain = Field(kMvalueDecl, "GAIN1");            // DECIMAL(5,2)
  const Case cases[] = {
      {&last, "RUTH", "RUTH"},
      {&last, "PEÑA", "PEÑA"},
      {&last, "", ""},
      {&last, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
      {&last, "ABCDEFGHIJKLMNOPQRSTU", nullptr},  // 21 characters
      {&last, "ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ", "ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ"},  // 20 characters, 40 bytes
      {&last, "EURO €", nullptr},
      {&last, "\xC3", nullptr},      // a cut UTF-8 sequence
      {&last, "\xC0\xA0", nullptr},  // an overlong form
      {&born, "1969-11-21", "1969-11-21"},
      {&born, "", ""},
      {&born, "1801-01-01", "1801-01-01"},
      {&born, "1993-02-29", nullptr},
      {&born, "1800-12-31", nullptr},
      {&born, "11/21/1969", nullptr},
      {&born, "1969-1-21", nullptr},
      {&height, "603", "603"},
      {&height, "-32768", "-32768"},
      {&height, "32768", nullptr},
      {&height, "6.3", nullptr},
      {&height, "", "0"},
      {&number, "2147483647", "2147483647"},
      {&number, "2147483648", nullptr},
      {&number, "+5", nullptr},
      {&number, "12a", nullptr},
      {&weight, "195", "195"},
      {&weight, "1000", nullptr},
      {&weight, "19.5", nullptr},
      {&price, "1234.56", "1234.56"},
      {&price, "12.5", "12.50"},
      {&price, "0.05", "0.05"},
      {&price, ".5", "0.50"},
      {&price, "007", "7.00"},
      {&price, "9999999.99", "9999999.99"},
      {&price, "10000000", nullptr},
      {&price, "1.234", nullptr},
      {&price, "1.", nullptr},
      {&price, "-", nullptr},
      {&price, "", "0.00"},
      {&price, "1,50", nullptr},
      {&gain, "-0.25", "-0.25"},
      {&gain, "-999.99", "-999.99"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh record of zero bytes, so none sees what another stored. The two
    // record sizes are added so that one buffer is long enough for a field of either file.
    std::vector<std::byte> record(kPlayerDecl.record_size + kMvalueDecl.record_size);
    const std::string problem = SetFieldFromText(*c.field, c.text, record);
    if (c.stored == nullptr) {
      EXPECT_FALSE(problem.empty()) << c.field->name << " took \"" << c.text << "\"";
      continue;
    }
    // The message is compared with "" before the value, so a wrongly refused text shows its reason
    // in the test output.
    EXPECT_EQ(problem, "") << c.field->name << " \"" << c.text << "\"";
    EXPECT_EQ(FieldValueText(*c.field, record), c.stored) << c.field->name << " " << c.text;
  }
}

// A good value is stored first so that each later refusal has something it could spoil.
TEST(FieldText, RefusedValueLeavesTheFieldAsItWas) {
  const FieldDecl& last = Field(kPlayerDecl, "LAST");
  std::vector<std::byte> record(kPlayerDecl.record_size);
  ASSERT_EQ(SetFieldFromText(last, "RUTH", record), "");
  // "EURO " alone would convert and fit, so this also shows that the part before the bad character
  // does not reach the field.
  EXPECT_EQ(SetFieldFromText(last, "EURO €", record), "'€' is not in the PC character set");
  EXPECT_EQ(FieldValueText(last, record), "RUTH");
  // The refusal of a text too long counts the field's characters.
  EXPECT_EQ(SetFieldFromText(last, "ABCDEFGHIJKLMNOPQRSTU", record), "longer than 20 characters");
  // A field of one character takes the singular wording of the message.
  EXPECT_EQ(SetFieldFromText(Field(kPlayerDecl, "PITCHYN"), "YY", record),
            "longer than 1 character");
}

TEST(FieldText, ByteFieldAndPcCharacters) {
  // Built by hand with offset 0 and size 1, so a record of one byte is enough to hold it.
  const FieldDecl byte{.name = "B", .type = FieldType::kByte, .offset = 0, .size = 1};
  std::vector<std::byte> record(1);
  EXPECT_EQ(SetFieldFromText(byte, "255", record), "");
  EXPECT_EQ(FieldValueText(byte, record), "255");
  // -1 and 256 are both whole numbers that parse; they fail on the byte range of 0 to 255, one
  // just past each end.
  EXPECT_NE(SetFieldFromText(byte, "-1", record), "");
  EXPECT_NE(SetFieldFromText(byte, "256", record), "");

  // Every byte of the set above ASCII reads back through UTF-8 as itself.
  std::string all;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end.
  for (int b = 128; b < 256; ++b) all += static_cast<char>(b);
  std::string error;
  // Comparing all 128 bytes at once would also catch two bytes that share one character, as one of
  // them would come back as the other.
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all), &error), all);
  EXPECT_EQ(error, "");
  // The literal is split because a hex escape takes every hex digit that follows, and the "A"
  // would become part of it.
  EXPECT_EQ(Cp437ToUtf8("PE\xA5" "A"), "PEÑA");
}

// A NUL (other tools read "AB" for AB\0CD), a line end or any other
// control byte has no place in a one-line text; the memo keeps its lines.
TEST(FieldText, OneLineTextsRefuseControlCharacters) {
  const FieldDecl& last = Field(kPlayerDecl, "LAST");
  std::vector<std::byte> record(kPlayerDecl.record_size);
  ASSERT_EQ(SetFieldFromText(last, "RUTH", record), "");
  // The length 5 is given because a plain literal would end at the NUL and test only "AB". In
  // "AB\r\nCD" the first control character is the one reported, hence \x0d and not \x0a.
  const std::pair<std::string, std::string> cases[] = {
      {std::string("AB\0CD", 5), "\\x00"}, {"AB\r\nCD", "\\x0d"}, {"AB\nCD", "\\x0a"},
      {"AB\tCD", "\\x09"},               {"\x1b[2J", "\\x1b"},  {"AB\x7f", "\\x7f"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(SetFieldFromText(last, text, record),
              "holds the control character " + shown + ": a one-line text holds none");
    // Checked after every refusal, so a single case that overwrote the field would show at once.
    EXPECT_EQ(FieldValueText(last, record), "RUTH");
  }
  std::string memo(20, ' ');
  // The same kind of line end that the string field refused just above is accepted here.
  EXPECT_EQ(SetMemoFromText("two\r\nlines", memo), "");
}

TEST(FieldText, MemoKeepsLineEndsAndDropsTrailingBlanks) {
  std::string memo(60, ' ');
  ASSERT_EQ(SetMemoFromText("two\nlines, \"quoted\"", memo), "");
  EXPECT_EQ(MemoText(memo), "two\nlines, \"quoted\"");
  // One character more than the memo's 60. The refusal comes before the buffer is blanked, so the
  // earlier text is still there below.
  EXPECT_NE(SetMemoFromText(std::string(61, 'x'), memo), "");
  EXPECT_EQ(MemoText(memo), "two\nlines, \"quoted\"");
}

}  // namespace
}  // namespace dk::housekeeping
