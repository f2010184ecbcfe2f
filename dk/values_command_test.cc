/*
 * Checks the `values on` and `values import` commands end to end, through RunDk and the text it
 * writes. Before each test SetUp fills a scratch directory with a small collection whose worth on
 * a given day can be worked out by hand; Dk then runs one command line over it and leaves the exit
 * status, out_ and err_ to compare. The import tests also write CSV files beside the collection
 * and read the value history back, by count or by record. The expected figures hang on the
 * fixture, so a changed quantity, percentage, date or point there shifts the results of several
 * tests.
 */
#include "dk/values_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/collection_files.h"
#include "data/testing/collection_builder.h"
#include "dk/command_line.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"

namespace dk::housekeeping {
namespace {

using dk::testing::IsOk;
using dk::testing::ScratchDir;

// Dereferences what DayNumber returns without a check, so pass it real calendar dates.
int32_t Day(int y, int m, int d) { return *DayNumber(y, m, d); }

// Ruth's 1933 T #53 (set T33) and Aaron's 1954 T #128 (set T54).
// Copy 1: Ruth's, 2 in EX (50%), bought 1990-01-01, points 100.00 on
//   1990-06-01 and 200.00 on 1995-01-01.
// Copy 2: Ruth's, 1 in MT (100%), bought 1996-01-01, no point of its own;
//   the card's own point is 150.00 on 1994-01-01.
// Copy 3: Aaron's, 1 left in EX but slabbed PSA 9 (NM, 80%); 2 sold on
//   1993-06-01; point 40.00 on 1992-01-01.
// Copy 4: Aaron's, its last copy (EX) sold on 1994-01-01; point 60.00 on
//   1992-01-01.
class ValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CollectionFiles files(dir_.path());
    // The files must exist before the builder adds records to them; ASSERT_TRUE ends SetUp at the
    // first one that cannot be created.
    for (RecordFile* f : files.collection_files()) ASSERT_TRUE(IsOk(f->create()));
    dk::testing::CollectionBuilder build(files);
    // PERCENT is in hundredths of a percent: 5000 is 50%, so a point of 100.00 counts 50.00 for a
    // copy in EX.
    for (auto [code, percent] : {std::pair{"EX", 5000}, {"NM", 8000}, {"MT", 10000}})
      build.AddCondition({.CODE = code, .PERCENT = percent});
    build.Add(files.GRS, [](GradersRecord& r) {
      r.CODE = "PSA";
      // Ties the grader's grades to condition codes: a PSA 9 counts as NM, so at 80%, whatever
      // condition the copy's own record gives.
      r.CONDS = "10=MT 9=NM";
    });
    build.AddPlayer({.NAMENUM = 1, .LAST = "RUTH", .FIRST = "GEORGE"});
    build.AddPlayer({.NAMENUM = 2, .LAST = "AARON", .FIRST = "HANK"});
    build.AddCard({.UNIQUENUM = 11, .NAMENUM = 1, .YEAR = 1933, .MANUFACTURER = "T",
                   .CARDNUMB = 53, .SET = "T33"});
    build.AddCard({.UNIQUENUM = 12, .NAMENUM = 2, .YEAR = 1954, .MANUFACTURER = "T",
                   .CARDNUMB = 128, .SET = "T54"});
    build.AddItem({.NAMENUM = 1, .UNIQUENUM = 11, .INVUNIQUE = 1, .COND = "EX", .QUANTITY = 2});
    build.AddItem({.NAMENUM = 1, .UNIQUENUM = 11, .INVUNIQUE = 2, .COND = "MT", .QUANTITY = 1});
    // QUANTITY is what is left after the sales. The two sold in 1993 come from the sale record
    // below, so on 1993-01-01 this copy counts 1 + 2 = 3.
    build.AddItem({.NAMENUM = 2, .UNIQUENUM = 12, .INVUNIQUE = 3, .COND = "EX", .QUANTITY = 1});
    // Copies 1 and 2 get a purchase date. Copies 3 and 4 have none and count as held even on the
    // earliest day tested, 1991-01-01.
    build.AddMarketValue({.NAMENUM = 1, .UNIQUENUM = 11, .INVUNIQUE = 1, .PURDATE = Day(1990, 1, 1)});
    build.AddMarketValue({.NAMENUM = 1, .UNIQUENUM = 11, .INVUNIQUE = 2, .PURDATE = Day(1996, 1, 1)});
    // GRADE has one decimal, so 90 is grade 9. The 40.00 point then gives 32.00 (NM, 80%) a copy,
    // where EX would give 20.00.
    build.Add(files.GRD, [](GradedRecord& r) {
      r.INVUNIQUE = 3;
      r.GRADER = "PSA";
      (void)r.GRADE.set_scaled(90);
    });
    build.AddSale({.NAMENUM = 2, .UNIQUENUM = 12, .INVUNIQUE = 3, .CURQTY = 2,
                   .SOLD_DATE = Day(1993, 6, 1), .more = [](CardsoldRecord& r) { r.COND = "EX"; }});
    // Copy 4 has no item record, so on a day before 1994-01-01 its quantity and condition can come
    // from this sale alone.
    build.AddSale({.NAMENUM = 2, .UNIQUENUM = 12, .INVUNIQUE = 4, .CURQTY = 1,
                   .SOLD_DATE = Day(1994, 1, 1), .more = [](CardsoldRecord& r) { r.COND = "EX"; }});
    // Copy 0 makes a point the card's own, which also serves the copies that have no later point
    // themselves. Amounts are in cents: 15000 is 150.00.
    struct P {
      int32_t copy, card, day;
      int64_t amount;
    };
    for (P p : {P{1, 11, Day(1990, 6, 1), 10000}, P{1, 11, Day(1995, 1, 1), 20000},
                P{0, 11, Day(1994, 1, 1), 15000}, P{3, 12, Day(1992, 1, 1), 4000},
                P{4, 12, Day(1992, 1, 1), 6000}})
      build.Add(files.VAL, [&](ValhistRecord& r) {
        r.INVUNIQUE = p.copy;
        r.UNIQUENUM = p.card;
        r.DATE = p.day;
        (void)r.AMOUNT.set_scaled(p.amount);
        r.BASIS = "M";
      });
    for (RecordFile* f : files.collection_files()) f->close();
  }

  // Runs dk on the fixture's directory and returns its exit status. Both streams are emptied
  // first, so out_ and err_ hold the output of the latest call alone.
  int Dk(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", dir_.path()});
    out_.str("");
    err_.str("");
    return RunDk(args, out_, err_);
  }
  std::string WriteCsv(const std::string& name, const std::string& text) {
    const std::string path = dir_.path() + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test hands its path to dk.
    std::ofstream(path) << text;
    return path;
  }
  // Counts through a CollectionFiles of its own, so the number is what dk left in the directory; 5
  // of the records are the fixture's.
  int64_t Points() {
    CollectionFiles files(dir_.path());
    const int64_t n = files.VAL.records();
    files.VAL.close();
    return n;
  }

  ScratchDir dir_;
  std::ostringstream out_, err_;
};

// The value on each day, worked out from the fixture above.
TEST_F(ValuesTest, TheValueOnADayCountsTheCopiesHeldAtTheirLastPoint) {
  // Copies without a point still count in the brackets: on 1991-01-01 the six are 2 of copy 1, 3
  // of copy 3 and 1 of copy 4, though copy 1 alone adds value.
  struct Case {
    const char* day;
    const char* line;
  } cases[] = {
      // Copy 1 at 100.00 x 50% x 2; copy 2 not bought yet; copies 3 (3
      // held, 2 of them sold later) and 4 have no point yet.
      {"1991-01-01", "100.00 (6 copies)"},
      // Copy 3 at 40.00 x 80% (its grade) x 3; copy 4 at 60.00 x 50%.
      {"1993-01-01", "226.00 (6 copies)"},
      // The card's point (1994) is later than copy 1's own: 150.00 x 50% x
      // 2; copy 3 holds 1 after its sale; copy 4 is sold.
      {"1994-06-01", "182.00 (3 copies)"},
      // Copy 1 at its own 200.00; copy 2 at the card's 150.00 x 100%.
      {"1996-06-01", "382.00 (4 copies)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(Dk({"values", "on", c.day}), kExitOk) << err_.str();
    EXPECT_EQ(out_.str(), "Value of the collection on " + std::string(c.day) + ": " + c.line + "\n");
  }
}

// The groups must add up to the ungrouped figures of the same day: 1 + 3 copies, and 32.00 +
// 350.00 = 382.00. The table is sorted by name, not by player number.
TEST_F(ValuesTest, TheValueByPlayerSetOrYear) {
  ASSERT_EQ(Dk({"values", "on", "1996-06-01", "--by", "player"}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(),
            "Value of the collection on 1996-06-01\n"
            "PLAYER                                     COPIES          VALUE\n"
            "AARON, HANK                                     1          32.00\n"
            "RUTH, GEORGE                                    3         350.00\n"
            "TOTAL                                           4         382.00\n");
  // As CSV the date is repeated on each row, lines end in CRLF and there is no total row to trip a
  // program that sums the column.
  ASSERT_EQ(Dk({"values", "on", "1996-06-01", "--by", "set", "--csv"}), kExitOk);
  EXPECT_EQ(out_.str(),
            "date,set,copies,value\r\n1996-06-01,T33,3,350.00\r\n1996-06-01,T54,1,32.00\r\n");
  // Three of copy 3 at 32.00 and copy 4 at 30.00 make the 126.00 of 1954.
  ASSERT_EQ(Dk({"values", "on", "1993-01-01", "--by", "year", "--csv"}), kExitOk);
  EXPECT_EQ(out_.str(),
            "date,year,copies,value\r\n1993-01-01,1933,2,100.00\r\n1993-01-01,1954,4,126.00\r\n");
}

TEST_F(ValuesTest, UsageAndExitStatus) {
  // A command line dk cannot make sense of ends in kExitUsage, a well-formed one whose file is not
  // there in kExitBadInput. 1996-02-30 has the right shape, so it shows that the calendar is
  // checked too.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"values"}, kExitUsage, "values needs on or import"},
      {{"values", "on"}, kExitUsage, "values on needs one DATE (YYYY-MM-DD)"},
      {{"values", "on", "06/01/1996"}, kExitUsage, "06/01/1996: not a date (YYYY-MM-DD)"},
      {{"values", "on", "1996-02-30"}, kExitUsage, "not a date"},
      {{"values", "on", "1996-06-01", "--by", "team"}, kExitUsage, "--by team: player, set or year"},
      {{"values", "import"}, kExitUsage, "values import needs one FILE.csv"},
      {{"values", "import", "none.csv"}, kExitBadInput, "none.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(Dk(c.args), c.status);
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
  }
  // Dk would put in the fixture's directory, so RunDk is called directly with one that holds no
  // collection.
  ScratchDir empty;
  std::ostringstream out, err;
  EXPECT_EQ(RunDk({"--data", empty.path(), "values", "on", "1996-06-01"}, out, err), kExitBadInput);
  EXPECT_NE(err.str().find("no collection here"), std::string::npos) << err.str();
}

// Prices from outside become points of the cards they name, which the value
// on a later day then takes; a card the collection lacks is named and
// skipped, and a second import adds nothing twice.
TEST_F(ValuesTest, ImportedPricesArePointsOfTheCardsTheyName) {
  const std::string by_year = WriteCsv("prices.csv",
                                       "year,company,number,date,amount,source\n"
                                       "1933,t,53,1997-01-01,250.00,Show price\n"
                                       "1954,T,128,1997-01-01,45.5,Auction\n"
                                       "1999,T,1,1997-01-01,5.00,Guide\n");
  ASSERT_EQ(Dk({"values", "import", by_year}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(),
            "prices.csv: line 4: card 1999 T #1 is not in the collection: skipped\n"
            "2 value points added, 1 line skipped\n");
  EXPECT_EQ(Points(), 7);
  {
    CollectionFiles files(dir_.path());
    // The key fields go into the buffer first; get() looks the point up by them and leaves the
    // stored record there for the checks below.
    files.VAL->UNIQUENUM = 11;
    files.VAL->DATE = Day(1997, 1, 1);
    ASSERT_TRUE(IsOk(files.VAL.get(VAL::VAL_CARD)));
    // INVUNIQUE 0 makes it a point of the card, not of one copy. The CSV has no player number, so
    // NAMENUM must have been filled in from the collection.
    EXPECT_EQ(files.VAL->INVUNIQUE, 0);
    EXPECT_EQ(files.VAL->NAMENUM, 1);
    EXPECT_EQ(files.VAL->AMOUNT.scaled(), 25000);
    EXPECT_EQ(files.VAL->BASIS.str(), "I");
    EXPECT_EQ(files.VAL->SOURCE.str(), "Show price");
    files.VAL.close();
  }
  // Copy 1 at 250.00 x 50% x 2, copy 2 at 250.00, copy 3 at 45.50 x 80%.
  ASSERT_EQ(Dk({"values", "on", "1997-06-01"}), kExitOk);
  EXPECT_EQ(out_.str(), "Value of the collection on 1997-06-01: 536.40 (4 copies)\n");

  // The same file again: both points are recognised, and a run that adds nothing still ends in
  // kExitOk.
  ASSERT_EQ(Dk({"values", "import", by_year}), kExitOk);
  EXPECT_EQ(out_.str(),
            "prices.csv: line 4: card 1999 T #1 is not in the collection: skipped\n"
            "0 value points added, 2 there already, 1 line skipped\n");
  const std::string by_set =
      WriteCsv("sets.csv", "set,number,date,amount,source\nt54,128,1998-01-01,50,Guide\n");
  ASSERT_EQ(Dk({"values", "import", by_set}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(), "1 value point added\n");
  EXPECT_EQ(Points(), 8);
}

TEST_F(ValuesTest, BadLinesAreNamedAndNothingIsWritten) {
  const std::string path = WriteCsv("bad.csv",
                                    "year,company,number,date,amount,source\n"
                                    "1933,T,53,1997-01-01,250.00,Show price\n"
                                    "1933,T,53,01/01/1997,250.00,Show price\n"
                                    "1933,T,53,1997-01-01,-3,Show price\n"
                                    "1933,TT,53,1997-01-01,3,Show price\n"
                                    "1933,T,53,1997-01-01,3,A source that is far too long for it\n");
  EXPECT_EQ(Dk({"values", "import", path}), kExitBadInput);
  EXPECT_EQ(err_.str(),
            "dk: bad.csv: line 3: date: not a date (YYYY-MM-DD)\n"
            "bad.csv: line 4: amount: not an amount above 0 (12.50)\n"
            "bad.csv: line 5: company: not one letter\n"
            "bad.csv: line 6: source: longer than 30 characters\n"
            "nothing was written\n");
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(Points(), 5);
  const std::string columns = WriteCsv("cols.csv", "year,number,date\n1933,53,1997-01-01\n");
  EXPECT_EQ(Dk({"values", "import", columns}), kExitBadInput);
  EXPECT_NE(err_.str().find("cols.csv: line 1: missing column company"), std::string::npos)
      << err_.str();
}

}  // namespace
}  // namespace dk::housekeeping
