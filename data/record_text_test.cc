/*
 * Checks RecordText on records with set, signed, decimal, blank and control-byte fields. Most
 * texts are read through PrintToString, which finds PrintTo for a record struct by
 * argument-dependent lookup.
 */
#include "data/record_text.h"

#include <gtest/gtest.h>

#include "data/cards.h"
#include "data/players.h"
#include "data/printer_files.h"

namespace dk {
namespace {

TEST(RecordText, ShowsFieldsThatAreSetInOrder) {
  PlayerRecord pla{};
  pla.NAMENUM = 7;
  pla.LAST = "RUTH";
  pla.FIRST = "GEORGE";
  pla.HEIGHT = 602;
  ASSERT_TRUE(pla.WEIGHT.set(215));
  pla.HOMECITY = "NEW YORK";
  EXPECT_EQ(RecordText(kPlayerDecl, std::as_bytes(std::span(&pla, 1))),
            "NAMENUM=7 LAST=RUTH FIRST=GEORGE HEIGHT=602 WEIGHT=215 HOMECITY=NEW YORK");
  EXPECT_EQ(::testing::PrintToString(pla),
            RecordText(kPlayerDecl, std::as_bytes(std::span(&pla, 1))));
}

TEST(RecordText, NumbersWithSignsAndDecimals) {
  StatsRecord sta{};
  sta.SB1 = -3;
  ASSERT_TRUE(sta.SP1.set(2.45));
  sta.SP4 = 2;
  ASSERT_TRUE(sta.SN1.set(0.005));
  // The text keeps all decimals of the field, not those of the value given: -0.5 shows as -0.500.
  ASSERT_TRUE(sta.SN2.set(-0.5));
  EXPECT_EQ(::testing::PrintToString(sta), "SB1=-3 SP1=2.45 SP4=2 SN1=0.005 SN2=-0.500");
  sta = StatsRecord{};
  sta.YEAR = -1;
  EXPECT_EQ(::testing::PrintToString(sta), "YEAR=-1");
}

TEST(RecordText, BlankRecordAndControlBytes) {
  EXPECT_EQ(::testing::PrintToString(CardRecord{}), "(blank)");
  Vu3pntrRecord prn{};
  prn.ID = "EPSON";
  prn.HEX_GRP.SETUPL = 2;
  // The literal is split because a hex escape takes in every hex digit after it: E would join 1b
  // as one number too large for a char.
  prn.HEX_GRP.SETUPX = std::string_view(
      "\x1b"
      "E");
  EXPECT_EQ(::testing::PrintToString(prn), "ID=EPSON SETUPL=2 SETUPX=\\x1BE");
}

}  // namespace
}  // namespace dk
