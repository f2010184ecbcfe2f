#include "rveld/code_text.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/printer_files.h"
#include "rveld/printer_features.h"

namespace dk::rveld {
namespace {

TEST(CodeText, NormalizesOrRejects) {
  struct Case {
    std::string_view typed;
    std::optional<std::string> normalized;
  };
  const Case cases[] = {
      {"27 69", "027 069"},
      {"  27   69   ", "027 069"},  // leading, doubled and trailing blanks
      {"0 255 7", "000 255 007"},
      {"", ""},
      {"      ", ""},
      {"1234", std::nullopt},   // four digits
      {"27,69", std::nullopt},  // no comma between values
      {"27 x", std::nullopt},
      {"256", std::nullopt},  // no byte
  };
  for (const Case& c : cases)
    EXPECT_EQ(NormalizeCodeText(c.typed, 40), c.normalized) << "'" << c.typed << "'";
}

TEST(CodeText, NormalizedTextMustFitTheField) {
  // Eleven values need 43 characters once normalized.
  EXPECT_EQ(NormalizeCodeText("1 2 3 4 5 6 7 8 9 10 11", 40), std::nullopt);
  EXPECT_TRUE(NormalizeCodeText("1 2 3 4 5 6 7 8 9 10", 40).has_value());
}

TEST(CodeText, TextMustBeTakenWholeByItsFormField) {
  struct Case {
    std::string_view typed;
    size_t shown;
    std::string_view refused;
  };
  const Case cases[] = {
      // Keys typed past the last column are not taken: "27 123 45" in a
      // field of 9 may have been "27 123 456 7".
      {"27 123 45", 9, "FIELD FULL: A CODE MAY BE CUT"},
      {"27 123 45            ", 9, "FIELD FULL: A CODE MAY BE CUT"},
      // "027 123 004" would not be shown, nor edited again, whole.
      {"27 123 4", 9, "TOO MANY CODES FOR THE FIELD"},
      {"27 69", 20, ""},
      {"027 069 001 002 003", 20, ""},
      {"", 20, ""},
      {"27 x", 20, ""},  // no list of codes: EditCode refuses it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed));
    EXPECT_EQ(CodeTextFitsField(c.typed, c.shown), c.refused);
  }
}

TEST(EditCode, StoresTextBytesAndLength) {
  Vu3pntrRecord prn{};
  prn.PICA = "27 69";
  ASSERT_TRUE(EditCode(prn.PICA, prn.HEX_GRP.PICAX, prn.HEX_GRP.PICAL));
  EXPECT_EQ(prn.PICA.text(), "027 069");
  EXPECT_EQ(static_cast<int>(prn.HEX_GRP.PICAL), 2);
  EXPECT_EQ(FeatureBytes(prn, 3), "\x1B\x45");
}

TEST(EditCode, RejectedTextChangesNothing) {
  Vu3pntrRecord prn{};
  prn.ELITE = "27,69";
  prn.HEX_GRP.ELITEX = "\x1B";
  prn.HEX_GRP.ELITEL = 1;
  EXPECT_FALSE(EditCode(prn.ELITE, prn.HEX_GRP.ELITEX, prn.HEX_GRP.ELITEL));
  EXPECT_EQ(prn.ELITE.text(), "27,69");
  EXPECT_EQ(FeatureBytes(prn, 4), "\x1B");
}

TEST(EditCode, EmptyTextClearsTheControlString) {
  Vu3pntrRecord prn{};
  prn.HEX_GRP.UTLX = "\x1B\x40";
  prn.HEX_GRP.UTLL = 2;
  ASSERT_TRUE(EditCode(prn.UTL, prn.HEX_GRP.UTLX, prn.HEX_GRP.UTLL));
  EXPECT_EQ(static_cast<int>(prn.HEX_GRP.UTLL), 0);
  EXPECT_EQ(FeatureBytes(prn, 19), "");
}

TEST(EditCode, KeepsEveryValueTheFieldHoldsAndBlanksInside) {
  Vu3pntrRecord prn{};
  // Ten values fill the ten control bytes; 32 is kept wherever it stands,
  // also at the end.
  prn.CHR1 = "1 2 3 4 5 6 7 8 9 32";
  ASSERT_TRUE(EditCode(prn.CHR1, prn.HEX_GRP.CHR1X, prn.HEX_GRP.CHR1L));
  EXPECT_EQ(static_cast<int>(prn.HEX_GRP.CHR1L), 10);
  EXPECT_EQ(FeatureBytes(prn, 24), std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x20"));
  prn.SETUP = "27 32 64";
  ASSERT_TRUE(EditCode(prn.SETUP, prn.HEX_GRP.SETUPX, prn.HEX_GRP.SETUPL));
  EXPECT_EQ(FeatureBytes(prn, 1), "\x1B \x40");
}

TEST(PrinterFeatures, TableMatchesTheRecordLayout) {
  // Feature n's fields lie where the record declares them: the text of
  // feature 3 at 180 and each next one 40 bytes on (the user labels
  // between), the length bytes 11 apart from 1622.
  Vu3pntrRecord prn{};
  const auto* base = reinterpret_cast<const char*>(&prn);
  for (int code = 3; code <= 35; ++code) {
    const PrinterFeature& f = kShortFeatures[static_cast<size_t>(code - 3)];
    auto length_at = reinterpret_cast<const char*>(&(prn.HEX_GRP.*(f.length))) - base;
    auto bytes_at = reinterpret_cast<const char*>(&(prn.HEX_GRP.*(f.bytes))) - base;
    EXPECT_EQ(length_at, 1622 + (code - 3) * 11) << code;
    EXPECT_EQ(bytes_at, length_at + 1) << code;
  }
}

}  // namespace
}  // namespace dk::rveld
