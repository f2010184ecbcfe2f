// Key scripts of the value chart of a copy and of a card, from the points
// in VALHIST.DAT.
#include "veld/members/chart_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "families/value_chart_window.h"
#include "runtime/testing/golden.h"
#include "runtime/testing/status_check.h"
#include "veld/members/lists_forms_fixture.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

constexpr int32_t kCard = 179;
constexpr int32_t kOtherCard = 180;

// Both cards belong to one player, and only kCard gets copies, numbered 1 and 2 and labelled G1
// and G2. The constructor adds no value points; a test adds those it needs.
class ValueChart : public ListsFormsTest {
 protected:
  ValueChart() {
    player_ = AddPlayer("GRIFFEY", "KEN");
    for (int32_t card : {kCard, kOtherCard})
      build.AddCard({.UNIQUENUM = card, .NAMENUM = player_, .YEAR = 1993, .MANUFACTURER = "T",
                     .CARDNUMB = card});
    int32_t number = 0;
    for (auto label : {"G1", "G2"})
      build.AddItem({.NAMENUM = player_, .UNIQUENUM = kCard, .INVUNIQUE = ++number,
                     .LABEL = label, .COND = "MT", .QUANTITY = 1});
  }
  // Copy 0 makes the point card-wide. The amount is in cents, so 700 stands for 7.00. Year and
  // month must form a real date, because DayNumber's result is dereferenced.
  void AddPoint(int32_t card, int32_t copy, int year, int month, int64_t cents) {
    build.Add(ctx().VAL, [&](ValhistRecord& r) {
      r.NAMENUM = player_;
      r.UNIQUENUM = card;
      r.INVUNIQUE = copy;
      r.DATE = *DayNumber(year, month, 1);
      (void)r.AMOUNT.set_scaled(cents);
      r.BASIS = "M";
    });
  }
  std::vector<families::ValuePoint> PointsOf(int32_t copy) {
    std::vector<families::ValuePoint> points;
    EXPECT_TRUE(IsOk(ValuePointsOf(ctx(), kCard, copy, &points)));
    return points;
  }
  int32_t player_ = 0;
};

families::ValuePoint At(int year, int month, int64_t cents) {
  return {*DayNumber(year, month, 1), cents};
}

// The points are added out of date order, so the expected order has to come from the key. Copy 1
// gets its own 700 and 1500 with the card-wide 1000 between them, copy 2 gets 1000 and 900, and
// copy 0 gets all four. The 50 of kOtherCard appears in none.
TEST_F(ValueChart, ACopyHasItsOwnPointsAndTheCardWideOnesACardHasEvery) {
  AddPoint(kCard, 2, 2021, 1, 900);
  AddPoint(kCard, 0, 2020, 1, 1000);
  AddPoint(kCard, 1, 2022, 1, 1500);
  AddPoint(kOtherCard, 0, 2020, 6, 50);
  AddPoint(kCard, 1, 2019, 1, 700);
  using Points = std::vector<families::ValuePoint>;
  EXPECT_EQ(PointsOf(1), (Points{At(2019, 1, 700), At(2020, 1, 1000), At(2022, 1, 1500)}));
  EXPECT_EQ(PointsOf(2), (Points{At(2020, 1, 1000), At(2021, 1, 900)}));
  EXPECT_EQ(PointsOf(0), (Points{At(2019, 1, 700), At(2020, 1, 1000), At(2021, 1, 900),
                                 At(2022, 1, 1500)}));
}

TEST_F(ValueChart, F7OnACopyOpensItsChartAndLeftStepsBack) {
  AddPoint(kCard, 1, 2019, 1, 700);
  AddPoint(kCard, 0, 2020, 1, 1000);
  AddPoint(kCard, 1, 2022, 1, 1500);
  // A point of the other copy, later than the rest, which must stay out of copy 1's chart.
  AddPoint(kCard, 2, 2023, 1, 9900);
  // The keys are queued before the list is run, since the test gets control back only when the run
  // is over.
  term.type({key::F(7), key::kLeft});
  RunOfCard("DIS_QUANT", player_, kCard);
  EXPECT_TRUE(testing::MatchesGolden(term.last_screen, "veld/testdata/screens/copy_chart.txt"));
}

TEST_F(ValueChart, EscReturnsToTheListItCameFrom) {
  AddPoint(kCard, 1, 2019, 1, 700);
  term.type({key::F(7), key::kEsc});
  RunOfCard("DIS_QUANT", player_, kCard);
  EXPECT_NE(term.rows[2].find("INVENTORY DISPLAY OF INDIVIDUAL CARDS"), std::string::npos)
      << term.last_screen;
}

TEST_F(ValueChart, F7OnACardListOpensTheCardsChart) {
  AddPoint(kCard, 1, 2019, 1, 700);
  AddPoint(kCard, 2, 2020, 1, 1000);
  for (std::string_view list : {"SEL_CARDINFO", "QUANTCARD"}) {
    SCOPED_TRACE(list);
    // Emptied so that the second list cannot pass on the screen left by the first.
    term.last_screen.clear();
    term.type(key::F(7));
    // The chart's title takes the name from the PLA buffer, so the player is read anew for each
    // list.
    ctx().PLA.clear(0);
    ctx().PLA->NAMENUM = player_;
    ASSERT_TRUE(IsOk(ctx().PLA.get(PLA::PLA_KEY)));
    Run(list);
    EXPECT_NE(term.last_screen.find("VALUE HISTORY OF 1993 T 179 GRIFFEY, KEN"), std::string::npos)
        << term.last_screen;
    // The points of both copies count in the card's chart; a single copy's would give only one.
    EXPECT_NE(term.last_screen.find("POINT 2 OF 2"), std::string::npos);
  }
}

TEST_F(ValueChart, TheListsNameTheirF7) {
  RunOfCard("DIS_QUANT", player_, kCard);
  EXPECT_EQ(term.rows[23].substr(14, 10), "<F7> CHART");
  for (std::string_view list : {"SEL_CARDINFO", "QUANTCARD"}) {
    term.last_screen.clear();
    Run(list);
    EXPECT_EQ(term.rows[5].substr(67, 10), "<F7> CHART") << list;
  }
}

TEST_F(ValueChart, F1OnTheChartShowsItsHelp) {
  const char* source = std::getenv("DK_SOURCE");
  // Checked first because building a std::string from a null pointer is undefined.
  ASSERT_NE(source, nullptr);
  ctx().screens.set_help_file("VELD.HLP", std::string(source) + "/veld");
  AddPoint(kCard, 1, 2019, 1, 700);
  term.type({key::F(7), key::F(1)});
  RunOfCard("DIS_QUANT", player_, kCard);
  EXPECT_NE(term.last_screen.find("three times the median of its"), std::string::npos)
      << term.last_screen;
}

TEST_F(ValueChart, ACopyWithoutPointsSaysSo) {
  // The history holds a point, but of the other card, so the note must come from the choice by
  // card and not from an empty file.
  AddPoint(kOtherCard, 0, 2020, 6, 50);
  term.type(key::F(7));
  RunOfCard("DIS_QUANT", player_, kCard);
  EXPECT_NE(term.last_screen.find(std::string(families::kNoValueHistory)), std::string::npos)
      << term.last_screen;
}

}  // namespace
}  // namespace dk::veld
