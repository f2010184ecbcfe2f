/*
 * Runs PRT_SLDC on three sales by two players and checks which of them print, in what order and
 * with what amounts. The fixture clears year and top count and sets order "H"; the tests then
 * change ctx directly and call Run, sometimes several times in one test, so a selection left from
 * one run applies to the next until it is reset. Two tests compare only name and sale price, and
 * the last compares the full page.
 */
#include <gtest/gtest.h>

#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {
namespace {

class CardSoldReportTest : public ReportFixture {
 protected:
  void SetUp() override {
    Create({"CDS", "PLA"});
    Player(1, "AARON", "HANK");
    Player(2, "BANKS", "ERNIE");
    // The sale prices 25.00, 4.00 and 9.00 are all different, so each order by price has just one
    // right result. The second sale is a loss.
    Sale(1, "AARON", "T", 1992, 1000, 2500);
    Sale(2, "BANKS", "B", 1992, 500, 400);
    Sale(1, "AARON", "B", 1991, 100, 900);
    ctx.year = {};
    ctx.top = {};
    ctx.order = "H";
  }
  void Player(int num, std::string_view last, std::string_view first) {
    build.AddPlayer({.NAMENUM = num, .LAST = last, .FIRST = first});
  }
  // The gain is worked out for the fixed quantity of 2, so the two must change together: paid 100
  // and price 900 give 1600.
  void Sale(int player, std::string_view last, std::string_view company, int year, int paid,
            int price) {
    build.AddSale({.NAMENUM = player,
                   .LASTNAME = last,
                   .CARDCOMP = company,
                   .CARDYR = 1960,
                   .CARDNUM = 7,
                   .CURQTY = 2,
                   .PURPRICE = paid,
                   .SALEPRICE = price,
                   .SOLD_DATE = *DayNumber(year, 6, 1),
                   .SOLD_YEAR = year,
                   .GAIN4 = 2 * (price - paid)});
  }
  // The first lines of the details: the name and the sale price.
  std::vector<std::string> Sales() const {
    std::vector<std::string> out;
    std::string text = ReportText(), line;
    for (char ch : text) {
      if (ch != '\n') {
        line += ch;
        continue;
      }
      // A digit in column 5 is the end of the running number, which the second detail line and the
      // totals lack. Twelve characters from column 7 hold the name, with a blank after the shorter
      // "AARON, HANK", and eleven from column 50 hold the sale price. The length test keeps both
      // cuts in range.
      if (line.size() > 60 && std::isdigit(static_cast<unsigned char>(line[4])))
        out.push_back(line.substr(6, 12) + "|" + line.substr(49, 11));
      line.clear();
    }
    return out;
  }
};

TEST_F(CardSoldReportTest, SalePriceOrderReadsBothWaysAndStopsAtTheTopCount) {
  struct Case {
    const char* order;
    int top;
    std::vector<std::string> expected;
  };
  // A top count of 0 prints all the sales, while 1 stops after the highest.
  const Case cases[] = {
      {"H",
       0,
       {"AARON, HANK |      25.00", "AARON, HANK |       9.00", "BANKS, ERNIE|       4.00"}},
      {"L",
       0,
       {"BANKS, ERNIE|       4.00", "AARON, HANK |       9.00", "AARON, HANK |      25.00"}},
      {"H", 1, {"AARON, HANK |      25.00"}},
  };
  ctx.choice = 3;
  for (const Case& c : cases) {
    ctx.order = c.order;
    ASSERT_TRUE(ctx.top.set_scaled(c.top));
    ASSERT_EQ(Run("PRT_SLDC").end, ReportEnd::kRouted);
    EXPECT_EQ(Sales(), c.expected) << c.order << " top " << c.top;
  }
}

TEST_F(CardSoldReportTest, CompanyYearAndPlayerSelections) {
  // The order is still "H" here, yet AARON comes before BANKS, since the company order is read
  // forward regardless.
  ctx.choice = 4;
  ctx.company = "B";
  ASSERT_EQ(Run("PRT_SLDC").end, ReportEnd::kRouted);
  EXPECT_EQ(Sales(),
            (std::vector<std::string>{"AARON, HANK |       9.00", "BANKS, ERNIE|       4.00"}));

  ctx.choice = 1;
  // Selects by year of sale; the cards themselves are all from 1960.
  ASSERT_TRUE(ctx.year.set_scaled(1991));
  ASSERT_EQ(Run("PRT_SLDC").end, ReportEnd::kRouted);
  EXPECT_EQ(Sales(), std::vector<std::string>{"AARON, HANK |       9.00"});

  ctx.choice = 2;  // the player list leaves the chosen player in the buffer
  // Without this the 1991 of the run before would still apply and hide the 25.00 sale.
  ctx.year = {};
  // Set just before the run, because the earlier runs looked up players in the same buffer.
  ctx.PLA->NAMENUM = 1;
  ASSERT_EQ(Run("PRT_SLDC").end, ReportEnd::kRouted);
  EXPECT_EQ(Sales(),
            (std::vector<std::string>{"AARON, HANK |       9.00", "AARON, HANK |      25.00"}));
}

TEST_F(CardSoldReportTest, ReportLinesAndTotals) {
  ctx.choice = 1;
  // Leaves a single sale, so each total repeats the detail's amount in a field one wider.
  ASSERT_TRUE(ctx.year.set_scaled(1991));
  ASSERT_EQ(Run("PRT_SLDC").end, ReportEnd::kRouted);
  // The sale has no label, condition or defect, so its second line is empty between the card
  // number and the quantity. The two empty lines before the totals are the end of the detail and
  // the start of the totals section.
  EXPECT_EQ(
      ReportText(),
      "\n" + TitleAt(23, "RETURN ON INVESTMENT FOR CARDS SOLD") + "\n" +
          Columns({{18, "              CARD SOLD BY YEAR"}}) + "\n\n" +
          Page(
              {Columns(
                   {{7,
                     "PLAYER                           PURCHASE      SALE       GAIN/     GAIN/"}}),
               Columns({{41, "AMOUNT      AMOUNT      LOSS      LOSS"}}),
               Columns({{40, "PER CARD    PER CARD   PER CARD  PER SALE"}}), "",
               Columns({{7, "DATE SOLD   YEAR  COMP  NUMB  LABEL  COND  DEFECT  QTY"}}), "",
               Columns({{5, "1"},
                        {7, "AARON, HANK"},
                        {38, "       1.00"},
                        {50, "       9.00"},
                        {62, "     8.00"},
                        {72, "    16.00"}}),
               Columns({{7, "06/01/1991"}, {19, "1960"}, {27, "B"}, {31, "   7"}, {58, "  2"}}), "",
               "",
               Columns({{29, "TOTALS"},
                        {37, "        1.00"},
                        {49, "        9.00"},
                        {61, "      8.00"},
                        {71, "     16.00"}}),
               ""},
              48, 1));
}

}  // namespace
}  // namespace dk::rveld
