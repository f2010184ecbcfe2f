/*
 * Checks the sheet by writing a small collection, exporting it and reading the CSV back. The table
 * in Copies feeds both Fill, which makes the records, and the expected rows, so the two cannot
 * drift apart. Its entries must stay in ascending player number, because the sheet follows the
 * inventory key and the rows are compared in table order. Further tests run the export through the
 * dk command and on a collection that lacks its card file.
 */
#include "dk/sheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data/collection_files.h"
#include "data/testing/collection_builder.h"
#include "dk/command_line.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"
#include "runtime/text/csv_reader.h"

namespace dk::housekeeping {
namespace {

using dk::testing::IsOk;
using dk::testing::ScratchDir;

// One copy of the fixture, as the sheet should show it. Amounts in cents;
// a negative amount stands for no market value record.
struct Copy {
  // Serves as the card's number too, so each entry needs a player number of its own.
  int32_t player;
  std::string_view last, first;  // PC character set
  std::string_view shown;        // the player column, UTF-8
  int16_t year;
  std::string_view letter, company;
  int number;
  std::string_view team, set, cond, stored;
  int quantity;
  // The percent must agree with the rate that Fill gives the entry's condition code, since the
  // expected value is worked out from it. It stays 0 where there is no market value.
  int64_t curval = -1, paid = -1, percent = 0;
  int32_t purdate = 0;
  std::string_view purdate_text;
  std::string_view grader = "";  // a slab's grade; "" for a copy not graded
  int grade = 0;                 // in tenths
  std::string_view label = "";
  std::string_view grade_text = "";  // as the sheet shows it
};

// Made at first use: a day number is computed from tables of their own.
const std::vector<Copy>& Copies() {
  static const std::vector<Copy> kCopies = {
      // Accented name, a value and a purchase date.
      {.player = 1,
       .last = "PE\xA5"
               "A",
       .first = "TONY",
       .shown = "PE\xC3\x91"
                "A, TONY",
       .year = 1993,
       .letter = "T",
       .company = "TOPPS",
       .number = 101,
       .team = "MARINERS",
       .set = "T93",
       .cond = "EX",
       .stored = "BOX 1",
       .quantity = 3,
       .curval = 1000,
       .paid = 250,
       .percent = 8500,
       .purdate = *DayNumber(1993, 4, 1),
       .purdate_text = "1993-04-01"},
      // A first name of several words, no set code, no market value.
      {.player = 2,
       .last = "CRUZ",
       .first = "JUAN CARLOS",
       .shown = "CRUZ, JUAN CARLOS",
       .year = 1989,
       .letter = "U",
       .company = "UPPER DECK",
       .number = 1,
       .team = "BLUE JAYS",
       .set = "",
       .cond = "MT",
       .stored = "",
       .quantity = 1,
       .grader = "BGS",
       .grade = 95,
       .label = "BLACK",
       .grade_text = "BGS 9.5 BLACK"},
      // A value but no purchase date, in a condition worth the whole value.
      {.player = 3,
       .last = "O'NEIL",
       .first = "BUCK",
       .shown = "O'NEIL, BUCK",
       .year = 1952,
       .letter = "O",
       .company = "OTHER",
       .number = 7,
       .team = "MONARCHS, KC",
       .set = "NGL",
       .cond = "MT",
       .stored = "SAFE",
       .quantity = 2,
       .curval = 123457,
       .paid = 0,
       .percent = 10000,
       .grader = "PSA",
       .grade = 0,
       .grade_text = "PSA AUTH"},
  };
  return kCopies;
}

// Writes cents as the sheet does: 850 gives "8.50" and 0 gives "0.00". Meant for amounts of zero
// or more, so callers leave out the -1 that marks a missing value.
std::string Amount(int64_t cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  return text;
}

void Fill(const std::string& dir) {
  CollectionFiles files(dir);
  // All the collection's files are made, even those that get few records, so the fixture covers a
  // missing record and not a missing file.
  for (RecordFile* f : files.collection_files()) ASSERT_TRUE(IsOk(f->create()));
  dk::testing::CollectionBuilder build(files);
  // Numbers the copies from 1; the grade and market value records carry the same number, which is
  // how the export finds them.
  int32_t item = 0;
  for (const Copy& c : Copies()) {
    ++item;
    build.AddPlayer({.NAMENUM = c.player, .LAST = c.last, .FIRST = c.first});
    build.AddCard({.UNIQUENUM = c.player,
                   .NAMENUM = c.player,
                   .YEAR = c.year,
                   .MANUFACTURER = c.letter,
                   .CARDNUMB = c.number,
                   .TEAM = c.team,
                   .SET = c.set});
    build.AddItem({.NAMENUM = c.player,
                   .UNIQUENUM = c.player,
                   .INVUNIQUE = item,
                   .LABEL = "A",
                   .COND = c.cond,
                   .STORED = c.stored,
                   .QUANTITY = c.quantity});
    // A copy without a grader gets no record at all, which must show as an empty GRADE column.
    if (!c.grader.empty())
      build.Add(files.GRD, [&](GradedRecord& g) {
        g.INVUNIQUE = item;
        g.GRADER = c.grader;
        // The grade is stored in tenths, so 95 is 9.5. The assertion leaves only this lambda, not
        // Fill.
        ASSERT_TRUE(g.GRADE.set_scaled(c.grade));
        g.LABEL = c.label;
        g.CERT = std::to_string(1000 + item);
      });
    // A paid amount of 0 still makes a record and must show as "0.00", unlike a copy without a
    // record, whose amounts are empty.
    if (c.curval >= 0)
      build.AddMarketValue({.NAMENUM = c.player,
                            .UNIQUENUM = c.player,
                            .INVUNIQUE = item,
                            .PURDATE = c.purdate,
                            .CURVAL = c.curval,
                            .PURPRICE = c.paid});
  }
  // Rates in hundredths of a percent: EX is worth 85 percent of the market value and MT the whole
  // of it.
  build.AddCondition({.CODE = "EX", .DESCRIP = "EXCELLENT", .PERCENT = 8500});
  build.AddCondition({.CODE = "MT", .DESCRIP = "MINT", .PERCENT = 10000});
}

// Each test starts from its own freshly filled folder, which also takes the sheet it writes.
class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override { Fill(dir_.path()); }
  ScratchDir dir_;
};

TEST_F(SheetTest, RowPerCopyReadsBackAsTheFixtureHoldsIt) {
  std::ostringstream out;
  ASSERT_EQ(ExportSheet(dir_.path(), dir_.file("sheet.csv"), out), "");
  EXPECT_NE(out.str().find("3 copies"), std::string::npos) << out.str();

  std::ifstream raw(dir_.file("sheet.csv"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(raw), {}};
  // Looked at in the raw bytes, because the header read through CsvReader compares equal to the
  // plain column names and would not show whether the mark is there.
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");

  CsvReader csv(dir_.file("sheet.csv"), "sheet.csv");
  ASSERT_TRUE(csv.ok()) << csv.error();
  EXPECT_EQ(csv.header(), SheetColumns());
  for (const Copy& c : Copies()) {
    ASSERT_TRUE(csv.next()) << csv.error();
    const bool valued = c.curval >= 0;
    // For the first copy 1000 * 8500 / 10000 is 850, shown as 8.50, and three of them make 25.50.
    // The third gives 123457, shown as 1234.57, and 2469.14 for two. A rate that left part of a
    // cent would bring the export's rounding into the comparison.
    const int64_t each = c.curval * c.percent / 10000;  // whole cents in this fixture
    // One value per column in the order of SheetColumns; the two empty ones at the end are the
    // page and pocket.
    const std::vector<std::string> want = {std::string(c.shown),
                                           std::to_string(c.year),
                                           std::string(c.company),
                                           std::to_string(c.number),
                                           std::string(c.team),
                                           std::string(c.set),
                                           std::string(c.cond),
                                           std::string(c.grade_text),
                                           std::to_string(c.quantity),
                                           std::string(c.purdate_text),
                                           valued ? Amount(c.paid) : "",
                                           valued ? Amount(each) : "",
                                           valued ? Amount(each * c.quantity) : "",
                                           std::string(c.stored),
                                           "",
                                           ""};
    EXPECT_EQ(csv.fields(), want) << c.last;
  }
  // No row may follow the last copy. Since next also returns false on a read error, ok tells the
  // two apart.
  EXPECT_FALSE(csv.next());
  EXPECT_TRUE(csv.ok()) << csv.error();
}

TEST_F(SheetTest, DkExportSheetWritesTheFileAndRefusesOtherOptions) {
  std::ostringstream out, err;
  EXPECT_EQ(RunDk({"--data", dir_.path(), "export", "--sheet", dir_.file("all.csv")}, out, err),
            kExitOk)
      << err.str();
  CsvReader csv(dir_.file("all.csv"), "all.csv");
  ASSERT_TRUE(csv.ok()) << csv.error();
  EXPECT_EQ(csv.header(), SheetColumns());

  // The sheet has one fixed form and covers the whole collection, so a format or a file name
  // beside it is a usage error.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"export", "--sheet", "x.csv", "--format", "json"},
        std::vector<std::string>{"export", "--sheet", "x.csv", "PLAYER.DAT"}}) {
    // The --data option goes before the command word, so it is put in front of each case's
    // arguments.
    std::vector<std::string> with_data = {"--data", dir_.path()};
    with_data.insert(with_data.end(), args.begin(), args.end());
    EXPECT_EQ(RunDk(with_data, out, err), kExitUsage) << args.back();
  }
}

// The copies and players are there but hold no records, and the export opens them before the
// cards, so the card file is the first one found missing.
TEST(SheetMissingFile, ACollectionWithoutCardsWritesNoSheet) {
  ScratchDir dir;
  CollectionFiles files(dir.path());
  ASSERT_TRUE(IsOk(files.INV.create()));
  ASSERT_TRUE(IsOk(files.PLA.create()));
  std::ostringstream out;
  const std::string error = ExportSheet(dir.path(), dir.file("sheet.csv"), out);
  // The message begins with the file's path in the scratch folder, so only its end is looked for.
  EXPECT_NE(error.find("CARD.DAT: no such file"), std::string::npos) << error;
}

}  // namespace
}  // namespace dk::housekeeping
