/*
 * Runs PRT_STAT against a small set of teams, players and seasons and compares the written report
 * file with the expected text. The fixture stores the records and sets open selections; a test
 * then changes the choice, year, top count or hand in ctx, calls Run, and reads the file back
 * whole or as detail lines only. Further tests cover ties, page breaks, cancelling by key and a
 * file that cannot be written. The last test needs no report run: it calls StatisticText directly
 * on a record.
 */
#include <gtest/gtest.h>

#include "runtime/screen/keys.h"
#include "runtime/testing/status_check.h"
#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

using dk::testing::HasCode;

namespace dk::rveld {
namespace {

// Odd choices rank pitchers and even ones batters, so 1 reads the Pitching records below and 16
// and 2 the Season records.
constexpr int kEraChoice = 1, kHomeRunChoice = 16, kAverageChoice = 2;

// gtest builds a new fixture object for each TEST_F, so selections and records changed by one test
// do not carry over in ctx to the next.
class StatReportTest : public ReportFixture {
 protected:
  // The records are chosen so that a wrong filter shows. The three seasons that must be skipped
  // have 99, 98 and 97 home runs, above RUTH's 60, and would head the list if they were let
  // through. The pitchers' seasons are not stored in ERA order, so a correct ranking cannot come
  // from storage order.
  void SetUp() override {
    Create({"STA", "TEA", "PLA"});
    Team("YANKEES", "Y");
    Team("TOLEDO", "N");
    Team("NOWHERE", "");
    Player(1, "RUTH", "GEORGE", "N", "L", "L");
    Player(2, "GEHRIG", "LOU", "N", "L", "L");
    Player(3, "FORD", "WHITEY", "Y", "L", "L");
    Player(4, "REYNOLDS", "ALLIE", "Y", "R", "R");
    Player(5, "MANTLE", "MICKEY", "N", "B", "R");
    Season(1, 1927, "YANKEES", 60, 356);
    Season(2, 1927, "YANKEES", 47, 373);
    Season(5, 1956, "YANKEES", 52, 353);
    Season(5, 1950, "TOLEDO", 99, 400);   // a minor league season
    Season(5, 1949, "NOWHERE", 98, 400);  // a team marked neither way
    Season(5, 1948, "UNKNOWN", 97, 400);  // a team missing from TEAMS.DAT
    Pitching(3, 1961, 321, 283, 0);
    Pitching(4, 1952, 206, 244, 2);
    Pitching(3, 1953, 300, 207, 1);
    // A year of zero selects all years and a top count of zero sets no limit; "A" matches no case
    // in the report's switch on the hand and so keeps every player.
    ctx.year = {};
    ctx.top = {};
    ctx.bats_throws = "A";
  }
  // The name goes into LOCATION, the field the report looks up with the season's TEAM, so both
  // must be spelled alike.
  void Team(std::string_view name, std::string_view major) {
    build.AddTeam({.LOCATION = name, .MAJORYN = major});
  }
  // Mind the order of the last three marks: pitcher, bats, throws. Batters are filtered by BATS,
  // where "B" is a switch hitter, and pitchers by THROWS.
  void Player(int num, std::string_view last, std::string_view first, std::string_view pitcher,
              std::string_view bats, std::string_view throws) {
    build.Add(ctx.PLA, [&](PlayerRecord& r) {
      r.NAMENUM = num;
      r.LAST = last;
      r.FIRST = first;
      r.PITCHYN = pitcher;
      r.BATS = bats;
      r.THROWS = throws;
    });
  }
  // The average is given in thousandths: 356 prints as .356.
  void Season(int num, int year, std::string_view team, int16_t home_runs, int average) {
    build.Add(ctx.STA, [&](StatsRecord& r) {
      r.NAMENUM = num;
      r.YEAR = year;
      r.TEAM = team;
      r.SB7 = home_runs;
      // Inside a lambda ASSERT_TRUE leaves only the lambda, so a value that does not fit is
      // reported as a failure but SetUp goes on.
      ASSERT_TRUE(r.SN1.set_scaled(average));
    });
  }
  // The ERA is given in hundredths, 321 for 3.21. Innings and outs are printed on either side of a
  // point, so 244 and 2 give 244.2. The team is fixed to a major league one, so these seasons pass
  // the team test.
  void Pitching(int num, int year, int era, int16_t innings, uint8_t outs) {
    build.Add(ctx.STA, [&](StatsRecord& r) {
      r.NAMENUM = num;
      r.YEAR = year;
      r.TEAM = "YANKEES";
      ASSERT_TRUE(r.SP1.set_scaled(era));
      r.SP2 = innings;
      r.SP4 = outs;
    });
  }
  // The detail lines of the report file: those that start with a running number.
  std::vector<std::string> Details() const {
    std::vector<std::string> out;
    std::string text = ReportText(), line;
    // A line is looked at only when its newline arrives, so text after the last newline is left
    // out.
    for (char ch : text) {
      if (ch != '\n') {
        line += ch;
        continue;
      }
      // The running number is right-aligned in columns 2 to 6, so its last digit is at index 5
      // with a blank after it. The blank matters: the title line's time " 1:05PM" also puts a
      // digit at index 5, but a 5 follows it. The length test comes first to keep the indexing
      // within the line.
      if (line.size() > 8 && line[0] == ' ' && std::isdigit(static_cast<unsigned char>(line[5])) &&
          line[6] == ' ')
        out.push_back(line);
      line.clear();
    }
    return out;
  }
  // Rebuilds a line from the report's columns: number up to 6, name at 9, year at 41, team at 48
  // and the statistic right-aligned in 67 to 76. The number may have at most 6 characters and the
  // statistic at most 10, since the padding is an unsigned subtraction that would wrap. A name
  // past column 40 is cut by resize.
  static std::string Detail(int n, std::string_view name, int year, std::string_view team,
                            std::string_view stat) {
    std::string num = std::to_string(n);
    std::string out = std::string(6 - num.size(), ' ') + num + "  " + std::string(name);
    out.resize(40, ' ');
    out += std::to_string(year) + "   " + std::string(team);
    out.resize(66, ' ');
    return out + std::string(10 - stat.size(), ' ') + std::string(stat);
  }
};

// Compares the whole file, headings and page filling included, where most later tests look at the
// detail lines only.
TEST_F(StatReportTest, HomeRunsRankMajorLeagueBattersHighestFirst) {
  ctx.choice = kHomeRunChoice;
  ReportOutcome outcome = Run("PRT_STAT");
  ASSERT_EQ(outcome.end, ReportEnd::kRouted) << outcome.status.text();
  // The title is centred in its field: 13 blanks before the 19 letters of REPORT OF HOME RUNS, and
  // 16 before the 13 of REPORT OF ERA in a later test.
  const std::string title =
      Columns({{3, " 1:05PM"}, {19, "             REPORT OF HOME RUNS"}, {68, "04/02/1993"}});
  std::string expected = "\n" + title + "\n\n" +
                         "     PRINTED FOR YEAR:    0\n"
                         "     PRINTED FOR: ALL BATTERS\n\n";
  expected += Page({"        PLAYER                          YEAR   TEAM               STATISTIC",
                    "", Detail(1, "RUTH, GEORGE", 1927, "YANKEES", "60"),
                    Detail(2, "MANTLE, MICKEY", 1956, "YANKEES", "52"),
                    Detail(3, "GEHRIG, LOU", 1927, "YANKEES", "47")},
                   52, 1);
  EXPECT_EQ(ReportText(), expected);
  EXPECT_EQ(routed, std::vector<std::string>{"device.prn"});
  EXPECT_EQ(ctx.report_file.str(), "device.prn");
  // A spooler job of it is titled with the report's name.
  EXPECT_EQ(ctx.port_settings.job_title, "REPORT OF HOME RUNS");
}

// Covers the .build flag of the read plan: a season added between two runs has to be ranked by the
// second.
TEST_F(StatReportTest, TheIndexIsRebuiltBeforeEveryRun) {
  ctx.choice = kHomeRunChoice;
  ASSERT_EQ(Run("PRT_STAT").end, ReportEnd::kRouted);
  Season(2, 1930, "YANKEES", 70, 300);  // added after the first run's build
  ASSERT_EQ(Run("PRT_STAT").end, ReportEnd::kRouted);
  std::vector<std::string> details = Details();
  // Three seasons from SetUp and the new one. Seven would mean that the second run had added to
  // the first run's file instead of replacing it.
  ASSERT_EQ(details.size(), 4u);
  EXPECT_EQ(details[0], Detail(1, "GEHRIG, LOU", 1930, "YANKEES", "70"));
}

// All cases share one set of records and differ only in the selections, so each must set all four
// of them; a value left out would come from the case before.
TEST_F(StatReportTest, SelectionLimitsThePlayersAndLines) {
  struct Case {
    int choice;
    int year, top;
    const char* bats_throws;
    std::vector<std::string> expected;
  };
  // The top count applies to printed lines, not to records read: with top 2, RUTH and MANTLE still
  // print although three skipped seasons rank above them. The 1927 case for "R" is empty because
  // both batters of that year bat left.
  const Case cases[] = {
      // ERA ranks the lowest first.
      {kEraChoice,
       0,
       0,
       "A",
       {Detail(1, "REYNOLDS, ALLIE", 1952, "YANKEES", "2.06"),
        Detail(2, "FORD, WHITEY", 1953, "YANKEES", "3.00"),
        Detail(3, "FORD, WHITEY", 1961, "YANKEES", "3.21")}},
      {kEraChoice, 0, 1, "A", {Detail(1, "REYNOLDS, ALLIE", 1952, "YANKEES", "2.06")}},
      {kEraChoice,
       0,
       0,
       "L",
       {Detail(1, "FORD, WHITEY", 1953, "YANKEES", "3.00"),
        Detail(2, "FORD, WHITEY", 1961, "YANKEES", "3.21")}},
      {kEraChoice, 1961, 0, "A", {Detail(1, "FORD, WHITEY", 1961, "YANKEES", "3.21")}},
      // "LEFT" leaves out right-handed batters only: a switch hitter stays.
      {kHomeRunChoice,
       0,
       2,
       "L",
       {Detail(1, "RUTH, GEORGE", 1927, "YANKEES", "60"),
        Detail(2, "MANTLE, MICKEY", 1956, "YANKEES", "52")}},
      {kHomeRunChoice, 0, 0, "S", {Detail(1, "MANTLE, MICKEY", 1956, "YANKEES", "52")}},
      {kHomeRunChoice, 1927, 0, "R", {}},
      {7,
       0,
       0,
       "A",
       {Detail(1, "FORD, WHITEY", 1961, "YANKEES", "283.0"),
        Detail(2, "REYNOLDS, ALLIE", 1952, "YANKEES", "244.2"),
        Detail(3, "FORD, WHITEY", 1953, "YANKEES", "207.1")}},
      {kAverageChoice,
       0,
       0,
       "A",
       {Detail(1, "GEHRIG, LOU", 1927, "YANKEES", ".373"),
        Detail(2, "RUTH, GEORGE", 1927, "YANKEES", ".356"),
        Detail(3, "MANTLE, MICKEY", 1956, "YANKEES", ".353")}},
  };
  for (const Case& c : cases) {
    ctx.choice = c.choice;
    ASSERT_TRUE(ctx.year.set_scaled(c.year));
    ASSERT_TRUE(ctx.top.set_scaled(c.top));
    ctx.bats_throws = c.bats_throws;
    ASSERT_EQ(Run("PRT_STAT").end, ReportEnd::kRouted);
    // EXPECT lets the remaining cases run after a mismatch, and the message names the selections
    // of the one that failed.
    EXPECT_EQ(Details(), c.expected)
        << "choice " << c.choice << " year " << c.year << " top " << c.top << " " << c.bats_throws;
  }
}

// Five seasons that print share 52 home runs, so their order can come only from the names, last
// name first and then first name: ANDY before KEVIN.
TEST_F(StatReportTest, TiesComeInTheOrderOfThePlayersNames) {
  // Tied with MANTLE's 52, stored in an order that is neither the names'
  // order nor its reverse; a minor league 52 among them is passed over.
  Player(6, "MORRIS", "JACK", "N", "R", "R");
  Player(7, "APPIER", "KEVIN", "N", "R", "R");
  Player(8, "SCHILLING", "CURT", "N", "R", "R");
  Player(9, "APPIER", "ANDY", "N", "R", "R");
  Season(6, 1991, "YANKEES", 52, 0);
  Season(7, 1993, "YANKEES", 52, 0);
  Season(7, 1990, "TOLEDO", 52, 0);
  Season(8, 1992, "YANKEES", 52, 0);
  Season(9, 1994, "YANKEES", 52, 0);
  ctx.choice = kHomeRunChoice;
  const std::vector<std::string> all = {
      Detail(1, "RUTH, GEORGE", 1927, "YANKEES", "60"),
      Detail(2, "APPIER, ANDY", 1994, "YANKEES", "52"),
      Detail(3, "APPIER, KEVIN", 1993, "YANKEES", "52"),
      Detail(4, "MANTLE, MICKEY", 1956, "YANKEES", "52"),
      Detail(5, "MORRIS, JACK", 1991, "YANKEES", "52"),
      Detail(6, "SCHILLING, CURT", 1992, "YANKEES", "52"),
      Detail(7, "GEHRIG, LOU", 1927, "YANKEES", "47")};
  struct Case {
    size_t tie_buffer;  // records of a run held at once: 1 and 2 go through the scratch file
    int top;
  };
  // The last case stops after four lines, in the middle of the tie. It passes only if the whole
  // tie is ordered before the count cuts it off, leaving RUTH, both APPIERs and MANTLE.
  for (const Case& c : {Case{8192, 0}, Case{2, 0}, Case{1, 0}, Case{2, 4}}) {
    services.tie_buffer = c.tie_buffer;
    ASSERT_TRUE(ctx.top.set_scaled(c.top));
    ASSERT_EQ(Run("PRT_STAT").end, ReportEnd::kRouted);
    // Zero means no limit here as well; another count must not exceed the seven lines of the list,
    // or the range below would run past its end.
    const size_t lines = c.top == 0 ? all.size() : static_cast<size_t>(c.top);
    EXPECT_EQ(Details(), std::vector<std::string>(all.begin(), all.begin() + lines))
        << "buffer " << c.tie_buffer << " top " << c.top;
  }
  // Ranked lowest first, ties of ERA come in name order as well.
  Player(10, "BLYLEVEN", "BERT", "Y", "R", "R");
  // 300 equals FORD's ERA of 1953. BLYLEVEN is stored after FORD but has to print before him.
  Pitching(10, 1973, 300, 325, 0);
  ctx.choice = kEraChoice;
  // The loop leaves the top count at 4, so it is cleared to keep a limit out of this run.
  ASSERT_TRUE(ctx.top.set_scaled(0));
  ASSERT_EQ(Run("PRT_STAT").end, ReportEnd::kRouted);
  EXPECT_EQ(Details(), (std::vector<std::string>{
                           Detail(1, "REYNOLDS, ALLIE", 1952, "YANKEES", "2.06"),
                           Detail(2, "BLYLEVEN, BERT", 1973, "YANKEES", "3.00"),
                           Detail(3, "FORD, WHITEY", 1953, "YANKEES", "3.00"),
                           Detail(4, "FORD, WHITEY", 1961, "YANKEES", "3.21")}));
}

// No season matches, yet the run ends as routed: the file holds the title block and one page with
// just its heading.
TEST_F(StatReportTest, AYearWithoutSeasonsStillGivesTheTitleAndOnePage) {
  ctx.choice = kEraChoice;
  ASSERT_TRUE(ctx.year.set_scaled(1900));
  ctx.bats_throws = "R";
  ASSERT_EQ(Run("PRT_STAT").end, ReportEnd::kRouted);
  const std::string title =
      Columns({{3, " 1:05PM"}, {19, "                REPORT OF ERA"}, {68, "04/02/1993"}});
  EXPECT_EQ(
      ReportText(),
      "\n" + title +
          "\n\n     PRINTED FOR YEAR: 1900\n"
          "     PRINTED FOR: RIGHTED HANDED PITCHERS\n\n" +
          Page({"        PLAYER                          YEAR   TEAM               STATISTIC", ""},
               52, 1));
  EXPECT_EQ(routed.size(), 1u);
}

TEST_F(StatReportTest, APageHoldsFortyEightLinesThenBreaks) {
  Player(6, "DOE", "JOHN", "N", "R", "R");
  for (int k = 0; k < 50; ++k) Season(6, 1800 + k, "YANKEES", static_cast<int16_t>(100 + k), 0);
  ctx.choice = kHomeRunChoice;
  ctx.bats_throws = "R";  // DOE and the switch hitter MANTLE
  ASSERT_TRUE(ctx.year.set_scaled(0));
  ASSERT_EQ(Run("PRT_STAT").end, ReportEnd::kRouted);
  std::string text = ReportText();
  size_t first_ff = text.find('\f');
  // Has to stop the test on failure, since the position is used to cut out the first page.
  ASSERT_NE(first_ff, std::string::npos);
  std::string page1 = text.substr(0, first_ff);
  EXPECT_NE(page1.find(Detail(48, "DOE, JOHN", 1802, "YANKEES", "102")), std::string::npos);
  EXPECT_EQ(page1.find(Detail(49, "DOE, JOHN", 1801, "YANKEES", "101")), std::string::npos);
  EXPECT_NE(text.find(Detail(51, "MANTLE, MICKEY", 1956, "YANKEES", "52")), std::string::npos);
  EXPECT_NE(text.find("PAGE   2"), std::string::npos);
  EXPECT_EQ(text.find("PAGE   3"), std::string::npos);
  // 52 lines a page: the 6-line title block, then exactly 52 up to the first form feed.
  EXPECT_EQ(std::count(page1.begin(), page1.end(), '\n'), 6 + 52);
  // DOE's 50 seasons and MANTLE's one; RUTH and GEHRIG bat left and are left out by "R".
  EXPECT_EQ(Details().size(), 51u);
}

TEST_F(StatReportTest, EscWhileBuildingKeepsWhatWasWrittenAndRoutesNothing) {
  ctx.choice = kHomeRunChoice;
  // The key is waiting before the run starts, so it is met while the index is being built: the
  // title has been written by then, but no player's line.
  term.type(key::kEsc);
  EXPECT_EQ(Run("PRT_STAT").end, ReportEnd::kCancelled);
  EXPECT_TRUE(routed.empty());
  EXPECT_EQ(ctx.report_file.str(), "device.prn");
  std::string text = ReportText();
  EXPECT_NE(text.find("REPORT OF HOME RUNS"), std::string::npos);
  EXPECT_EQ(text.find("RUTH"), std::string::npos);
}

TEST_F(StatReportTest, OtherKeysAreDroppedAndTheRejectKeyCancelsAtTheNextCheck) {
  ctx.choice = kHomeRunChoice;
  // Each read takes one waiting key and drops it unless it is Esc: the
  // three skipped seasons ranked above RUTH's, RUTH's own read and the read
  // of the season after it (which tells that none ties with RUTH) take the
  // five 'x'; the keyboard check that opens the first group meets the
  // reject key.
  term.type({'x', 'x', 'x', 'x', 'x', key::kReject});
  EXPECT_EQ(Run("PRT_STAT").end, ReportEnd::kCancelled);
  EXPECT_TRUE(routed.empty());
  EXPECT_EQ(ctx.report_file.str(), "device.prn");
  EXPECT_TRUE(Details().empty());
  EXPECT_EQ(ReportText().find("PAGE"), std::string::npos);
  // Without the reject key the same dropped keys change nothing.
  term.type({'x', 'x', 'x', 'x', 'x'});
  EXPECT_EQ(Run("PRT_STAT").end, ReportEnd::kRouted);
  EXPECT_EQ(Details().size(), 3u);
}

TEST_F(StatReportTest, AFullLengthReportFileNameSurvivesThePlusPrefix) {
  // The name must come through a run whole, both in ctx and on disk; the last check looks for a
  // file whose name has lost its final letter.
  const std::string name(30, 'r');
  ctx.report_file = name;
  ctx.choice = kHomeRunChoice;
  ASSERT_EQ(Run("PRT_STAT").end, ReportEnd::kRouted);
  EXPECT_EQ(ctx.report_file.str(), name);
  EXPECT_EQ(routed, std::vector<std::string>{name});
  EXPECT_TRUE(std::filesystem::exists(Path(name)));
  EXPECT_FALSE(std::filesystem::exists(Path(name.substr(0, 29))));
}

// The failure comes back in the outcome with its error code; nothing is routed and the file name
// in ctx stays as it was set.
TEST_F(StatReportTest, AReportFileThatCannotBeWrittenFailsAndSaysSo) {
  ctx.report_file = "no_such_folder/device.prn";
  ctx.choice = kHomeRunChoice;
  ReportOutcome outcome = Run("PRT_STAT");
  EXPECT_EQ(outcome.end, ReportEnd::kFailed);
  EXPECT_TRUE(outcome.unreported);
  EXPECT_TRUE(HasCode(outcome.status, ErrorCode::kAccessDenied));
  EXPECT_TRUE(routed.empty());
  EXPECT_EQ(ctx.report_file.str(), "no_such_folder/device.prn");
}

TEST(StatisticText, FormsOfTheStatistics) {
  StatsRecord rec{};
  // EXPECT_TRUE is used because the lambda returns a string, and gtest's ASSERT macros work only
  // in functions returning void.
  auto era = [&](int scaled) {
    EXPECT_TRUE(rec.SP1.set_scaled(scaled));
    return StatisticText(rec, 1);
  };
  EXPECT_EQ(era(300), "      3.00");
  EXPECT_EQ(era(350), "      3.50");
  // An ERA below one keeps the zero before its point, unlike an average, which starts with the
  // point.
  EXPECT_EQ(era(5), "      0.05");
  auto average = [&](int thousandths) {
    EXPECT_TRUE(rec.SN1.set_scaled(thousandths));
    return StatisticText(rec, 2);
  };
  EXPECT_EQ(average(325), "      .325");
  EXPECT_EQ(average(320), "      .320");
  EXPECT_EQ(average(300), "      .300");
  // The digits are padded to three, so 5 becomes 005 after the point; without the padding it would
  // read as .5.
  EXPECT_EQ(average(5), "      .005");
  // Zero is a case of its own and prints as a bare 0, not .000.
  EXPECT_EQ(average(0), "         0");
  rec.SP2 = 180;
  rec.SP4 = 2;
  EXPECT_EQ(StatisticText(rec, 7), "     180.2");
  // The part after the point is printed even when it is zero.
  rec.SP4 = 0;
  EXPECT_EQ(StatisticText(rec, 7), "     180.0");
  rec.SB10 = 123;
  EXPECT_EQ(StatisticText(rec, 22), "       123");
  // Choices 22 and 23 share SB10 and differ only in the players the report keeps, so the text is
  // the same.
  EXPECT_EQ(StatisticText(rec, 23), "       123");
  // Choice 21 has the same title as 22 but reads SB9. SB10 still holds 123, so reading the wrong
  // field would show.
  rec.SB9 = 7;
  EXPECT_EQ(StatisticText(rec, 21), "         7");
}

}  // namespace
}  // namespace dk::rveld
