#include <gtest/gtest.h>

#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {
namespace {

class CardReportTest : public ReportFixture {
 protected:
  void SetUp() override {
    Create({"CAR", "INV", "PLA"});
    Add(ctx.PLA, [&] {
      ctx.PLA->NAMENUM = 1;
      ctx.PLA->LAST = "AARON";
      ctx.PLA->FIRST = "HANK";
    });
    ctx.year = {};
  }
  void Card(int unique, int player, int16_t year, int number) {
    Add(ctx.CAR, [&] {
      ctx.CAR->UNIQUENUM = unique;
      ctx.CAR->NAMENUM = player;
      ctx.CAR->YEAR = year;
      ctx.CAR->MANUFACTURER = "T";
      ctx.CAR->CARDNUMB = number;
      ctx.CAR->TEAM = "BRAVES";
      ctx.CAR->ABR = "HOF";
      ctx.CAR->SET = "T54";
      ctx.CAR->SUBSET = "BASE";
      ctx.CAR->ROOKIE = "RC";
    });
  }
  void Copies(int unique, int item, int quantity) {
    Add(ctx.INV, [&] {
      ctx.INV->NAMENUM = 1;
      ctx.INV->UNIQUENUM = unique;
      ctx.INV->INVUNIQUE = item;
      ctx.INV->QUANTITY = quantity;
    });
  }
};

TEST_F(CardReportTest, WishListHoldsTheCardsWithoutACopy) {
  Card(10, 1, 1954, 128);  // no inventory line
  Card(11, 1, 1955, 47);   // a line with copies: not wished for
  Card(12, 1, 1956, 31);   // a line whose copies are gone
  Card(13, 2, 1957, 1);    // a player missing from PLAYER.DAT
  Copies(11, 100, 2);
  Copies(12, 101, 0);
  ASSERT_EQ(Run(kPrtWsl).end, ReportEnd::kRouted);
  auto detail = [](int n, std::string_view name, std::string_view year, std::string_view number) {
    return std::vector<std::string>{
        "",
        Columns({{12, std::to_string(n)}, {16, name}, {51, year}, {60, "T"}, {67, number}}),
        Columns({{18, "BRAVES"}, {35, "HOF"}, {44, "T54"}, {52, "BASE"}, {60, "RC"}})};
  };
  std::vector<std::string> page = {
      "", Columns({{16, "PLAYER                             YEAR  COMPANY  NUMBER"}}),
      Columns({{18, "TEAM             ABBREV.  SET     SUBSET  ROOKIE"}}), ""};
  for (auto lines : {detail(1, "AARON, HANK", "1954", " 128"), detail(2, "AARON, HANK", "1956", "  31"),
                     detail(3, ", ", "1957", "   1")})
    page.insert(page.end(), lines.begin(), lines.end());
  EXPECT_EQ(ReportText(), "\n" + TitleAt(34, "CARD WISH LIST") + "\n" + Page(page, 50, 1));
}

TEST_F(CardReportTest, WishListOfOneYear) {
  Card(10, 1, 1954, 128);
  Card(12, 1, 1956, 31);
  ASSERT_TRUE(ctx.year.set_scaled(1956));
  ASSERT_EQ(Run(kPrtWsl).end, ReportEnd::kRouted);
  std::string text = ReportText();
  EXPECT_NE(text.find(Columns({{12, "1"}, {16, "AARON, HANK"}, {51, "1956"}, {60, "T"}, {67, "  31"}})),
            std::string::npos);
  EXPECT_EQ(text.find("1954"), std::string::npos);
}

}  // namespace
}  // namespace dk::rveld
