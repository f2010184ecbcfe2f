/*
 * Runs a small filled collection through export to CSV or JSON and the import of that CSV into
 * another folder, then compares what arrives. Three places in a scratch folder carry the data:
 * "from" holds the filled collection, "csv" the exported files of either format, and "to" the
 * target of an import. The export must come before the import, which reads what the export left in
 * "csv". The tests of bad input change files in "csv" between these two steps, then check the
 * returned text and what the target holds.
 */
#include "dk/transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/catalog.h"
#include "data/starting_records.h"
#include "dk/collection_decls.h"
#include "dk/test_collection.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"
#include "runtime/text/csv_reader.h"

using dk::testing::IsOk;

namespace dk::housekeeping {
namespace {

namespace fs = std::filesystem;
using dk::testing::ScratchDir;
using testing::FileRecords;
using testing::FillCollection;

// GoogleTest makes a new fixture object for each test and runs SetUp on it, so a test may remove
// or change record files in "from" without putting them back.
class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.file("from"));
    FillCollection(dir_.file("from"));
  }
  // Returns the error text, "" on success, and drops the lines written per file; a test that needs
  // those calls ExportFiles itself. The "csv" folder need not exist, as the export makes it.
  std::string Export(ExportFormat format = ExportFormat::kCsv) {
    std::ostringstream out;
    return ExportFiles(dir_.file("from"), dir_.file("csv"), CollectionDecls(), format, out);
  }
  // `to` is a full path, not a name inside the scratch folder. The source is the fixed "csv"
  // folder, so Export() has to run first.
  std::string Import(const std::string& to) {
    std::ostringstream out;
    return ImportFiles(to, dir_.file("csv"), out);
  }
  ScratchDir dir_;
};

TEST_F(TransferTest, ExportThenImportGivesEqualRecordsInEveryFile) {
  ASSERT_EQ(Export(), "");
  fs::create_directories(dir_.file("to"));
  ASSERT_EQ(Import(dir_.file("to")), "");
  for (const FileDecl* decl : CollectionDecls())
    EXPECT_EQ(FileRecords(dir_.file("to"), *decl), FileRecords(dir_.file("from"), *decl))
        << decl->file_name;
  // Two empty files would also compare equal above; the count of three proves that records really
  // went through.
  EXPECT_EQ(FileRecords(dir_.file("to"), kPlayerDecl).size(), 3u);
}

TEST_F(TransferTest, CsvHoldsDeclaredNamesDatesAmountsAndUtf8) {
  ASSERT_EQ(Export(), "");
  CsvReader players(dir_.file("csv/PLAYER.csv"), "PLAYER.csv");
  ASSERT_TRUE(players.ok()) << players.error();
  EXPECT_EQ(players.header().front(), "NAMENUM");
  EXPECT_EQ(players.header().size(), kPlayerDecl.fields.size());
  std::vector<std::vector<std::string>> rows;
  while (players.next()) rows.push_back(players.fields());
  ASSERT_EQ(rows.size(), 3u);
  // column() gives an optional index. Looking the places up by name keeps these checks right when
  // fields are added or moved.
  const int last = *players.column("LAST"), born = *players.column("BORNDATE");
  EXPECT_EQ(rows[1][last], "PEÑA");
  EXPECT_EQ(rows[2][born], "1969-11-21");
  // A player without a birth date gives an empty column, not a zero or a made-up date.
  EXPECT_EQ(rows[0][born], "");
  EXPECT_EQ(rows[2][*players.column("WEIGHT")], "195");

  CsvReader cards(dir_.file("csv/CARD.csv"), "CARD.csv");
  ASSERT_EQ(cards.header().back(), "HIGHLTS");
  // Steps to the third card, whose text has a comma, quotes and a line break. It comes back whole
  // only if the writer quotes the value and doubles the quotes in it, and the reader takes the
  // line break as part of the record.
  ASSERT_TRUE(cards.next() && cards.next() && cards.next());
  EXPECT_EQ(cards.fields().back(), "Rookie, \"The Kid\"\n2nd line");

  CsvReader values(dir_.file("csv/MVALUE.csv"), "MVALUE.csv");
  ASSERT_TRUE(values.next());
  // Amounts keep both decimals, the zero before the point and the sign: 0.50 is not shortened to
  // 0.5 or .50.
  EXPECT_EQ(values.field(*values.column("PURPRICE")), "0.50");
  EXPECT_EQ(values.field(*values.column("CURVAL")), "1234.56");
  EXPECT_EQ(values.field(*values.column("GAIN1")), "-0.25");
  EXPECT_EQ(values.field(*values.column("PURDATE")), "1993-04-01");
}

TEST_F(TransferTest, JsonArraysHoldNumbersAndTexts) {
  ASSERT_EQ(Export(ExportFormat::kJson), "");
  std::ifstream in(dir_.file("csv/MVALUE.json"));
  auto values = nlohmann::json::parse(in);
  ASSERT_TRUE(values.is_array());
  ASSERT_EQ(values.size(), 1u);
  // A JSON string never equals a number in this library, so this also fails if the amount was
  // written as "1234.56" in quotes.
  EXPECT_EQ(values[0]["CURVAL"], 1234.56);
  EXPECT_EQ(values[0]["PURYR"], 1993);
  EXPECT_EQ(values[0]["PURDATE"], "1993-04-01");
  std::ifstream players_in(dir_.file("csv/PLAYER.json"));
  // The plain json type sorts members by name, which would hide their order in the file;
  // ordered_json keeps them as they were read.
  auto players = nlohmann::ordered_json::parse(players_in);
  EXPECT_EQ(players[1]["LAST"], "PEÑA");
  EXPECT_EQ(players[1].begin().key(), "NAMENUM");  // members in declaration order
}

TEST_F(TransferTest, MissingFileIsPassedOverAndSaidSo) {
  DataDir dir(dir_.file("from"));
  RecordFile rookies(kRookieDecl, dir);
  ASSERT_TRUE(IsOk(rookies.remove()));
  std::ostringstream out;
  // Called directly, not through Export(), because the line about the passed-over file is what
  // this test looks at.
  ASSERT_EQ(ExportFiles(dir_.file("from"), dir_.file("csv"), CollectionDecls(), ExportFormat::kCsv,
                        out),
            "");
  EXPECT_NE(out.str().find("ROOKIE.DAT: no such file, nothing exported"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_.file("csv/ROOKIE.csv")));
}

// A file without its CSV file is made empty by the import, so that the
// programs' first start has no file to make; one the folder holds stays.
TEST_F(TransferTest, ImportLeavesEveryCollectionFile) {
  DataDir from(dir_.file("from"));
  RecordFile rookies(kRookieDecl, from);
  ASSERT_TRUE(IsOk(rookies.remove()));
  ASSERT_EQ(Export(), "");
  ASSERT_FALSE(fs::exists(dir_.file("csv/ROOKIE.csv")));
  // Together with ROOKIE this makes three cases: a file missing from the source already, one the
  // target holds itself (CONDIT), and one that starts with records of its own (GRADERS).
  fs::remove(dir_.file("csv/CONDIT.csv"));
  fs::remove(dir_.file("csv/GRADERS.csv"));
  const std::string to = dir_.file("to");
  fs::create_directories(to);
  DataDir dir(to);
  RecordFile conditions(kConditDecl, dir);
  // A newly created file holds no record, so the target still counts as empty and the import
  // accepts it.
  ASSERT_TRUE(IsOk(conditions.create()));
  // Taken before the import: an unchanged time afterwards shows that the file was neither
  // rewritten nor replaced.
  const auto made = fs::last_write_time(to + "/CONDIT.DAT");
  conditions.close();
  ASSERT_EQ(Import(to), "");
  for (const FileDecl* decl : CollectionDecls()) {
    RecordFile file(*decl, dir);
    EXPECT_TRUE(IsOk(file.open())) << decl->file_name;
  }
  EXPECT_TRUE(FileRecords(to, kRookieDecl).empty());
  EXPECT_EQ(fs::last_write_time(to + "/CONDIT.DAT"), made) << "the folder's own file stays";
  EXPECT_EQ(FileRecords(to, kPlayerDecl).size(), 3u);
  // Made without its CSV file, the graders' file starts as a new collection's.
  EXPECT_EQ(FileRecords(to, kGradersDecl).size(), std::size(kStartingGraders));
}

// The graders and a graded copy go out and back in whole; a second copy
// with a certificate of the same grader is refused by the import, the same
// number from another grader is not.
TEST_F(TransferTest, GradesGoThroughAndARepeatedCertificateIsRefused) {
  {
    // The block ends the life of these file objects before the export opens the same files.
    CollectionFiles files(dir_.file("from"));
    ASSERT_TRUE(IsOk(files.GRS.open()));
    ASSERT_TRUE(IsOk(AddStartingRecords(files.GRS)));
    // Adds copy 2 of a card, which the rows appended further down refer to. Only copy 1 is graded
    // here.
    dk::testing::CollectionBuilder(files).AddItem(
        {.NAMENUM = 3, .UNIQUENUM = 3, .INVUNIQUE = 2, .LABEL = "B", .COND = "MT", .QUANTITY = 1});
    ASSERT_TRUE(IsOk(files.GRD.open()));
    files.GRD.clear();
    files.GRD->INVUNIQUE = 1;
    files.GRD->GRADER = "PSA";
    ASSERT_TRUE(files.GRD->GRADE.set(9));
    files.GRD->CERT = "12345678";
    files.GRD->POP = 412;
    ASSERT_TRUE(IsOk(files.GRD.add()));
  }
  ASSERT_EQ(Export(), "");
  fs::create_directories(dir_.file("to"));
  ASSERT_EQ(Import(dir_.file("to")), "");
  for (const FileDecl* decl : {&kGradersDecl, &kGradedDecl})
    EXPECT_EQ(FileRecords(dir_.file("to"), *decl), FileRecords(dir_.file("from"), *decl))
        << decl->file_name;
  EXPECT_EQ(FileRecords(dir_.file("to"), kGradedDecl).size(), 1u);

  const std::string graded = dir_.read("csv/GRADED.csv");
  // Skips the header line with its two line-end characters, so `row` is where the only graded
  // record begins.
  const size_t row = graded.find("\r\n") + 2;
  // The cases below cut exactly these six characters off and put another copy and grader in front.
  // The rest, with the same certificate and the closing line end, is reused; a change in the
  // leading columns must stop the test here.
  ASSERT_EQ(graded.substr(row, 6), "1,PSA,");
  const struct {
    std::string second_row;  // the graded row of copy 2
    std::string error;
  } cases[] = {
      {"2,PSA," + graded.substr(row + 6),
       "GRADED.csv: line 3: repeats the unique key GRD_CERT (GRADER=PSA, CERT=12345678)"},
      {"2,BGS," + graded.substr(row + 6), ""},
  };
  for (const auto& c : cases) {
    dir_.write("csv/GRADED.csv", graded + c.second_row);
    const std::string to = dir_.file("to");
    fs::remove_all(to);
    fs::create_directories(to);
    const std::string error = Import(to);
    // Only the start of the message is compared. For the case that expects no error this compares
    // two empty texts and always holds, so the next check is the one that catches an unexpected
    // error.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    EXPECT_EQ(error.empty(), c.error.empty()) << error;
    EXPECT_EQ(FileRecords(to, kGradedDecl).size(), c.error.empty() ? 2u : 1u) << error;
  }
}

TEST_F(TransferTest, ImportRefusesACollectionThatHoldsRecords) {
  ASSERT_EQ(Export(), "");
  // The source of the export serves as the target, since it is a collection that is already
  // filled.
  const std::string error = Import(dir_.file("from"));
  EXPECT_NE(error.find("holds 3 records: import only into an empty collection"), std::string::npos)
      << error;
}

// Each bad CSV is refused with its file, line and field, and no data file of
// the target changes: it stays without files.
TEST_F(TransferTest, BadCsvIsRefusedWithFileLineAndFieldAndNothingWritten) {
  ASSERT_EQ(Export(), "");
  const std::string players = dir_.read("csv/PLAYER.csv");
  const std::string header = players.substr(0, players.find("\r\n") + 2);
  auto with_row = [&](const std::string& row) { return players + row + "\r\n"; };
  std::string fields_blank;  // an all-default row of the right width
  // One comma fewer than there are fields: 16 for the 17 of a player, so "x" followed by them is a
  // full row. A row that already gives two fields takes substr(1), which drops one comma and keeps
  // the width at 17.
  for (size_t k = 1; k < kPlayerDecl.fields.size(); ++k) fields_blank += ",";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {with_row("4,SMITH,JOHN,,,N,,602,180,R,R,1960-02-30,,,,,"),
       "PLAYER.csv: line 5: field BORNDATE: not a date (YYYY-MM-DD)"},
      {with_row("x" + fields_blank), "PLAYER.csv: line 5: field NAMENUM: not a whole number"},
      {with_row("4,ABCDEFGHIJKLMNOPQRSTUVWXYZ" + fields_blank.substr(1)),
       "PLAYER.csv: line 5: field LAST: longer than 20 characters"},
      {with_row("2" + fields_blank),
       "PLAYER.csv: line 5: repeats the unique key PLA_KEY (NAMENUM=2)"},
      {with_row("4,SMITH"), "PLAYER.csv: line 5: has 2 fields, the header 17"},
      {"NAMENUM,LAST\r\n1,RUTH\r\n", "PLAYER.csv: line 1: missing column FIRST"},
      {header.substr(0, header.size() - 2) + ",SHOE\r\n",
       "PLAYER.csv: line 1: column SHOE is no field of PLAYER.DAT"},
      {with_row("5,\"SMITH" + fields_blank), "PLAYER.csv: line 5: a quoted field is not closed"},
      {with_row("4,\"SM\r\nITH\"" + fields_blank.substr(1)),
       "PLAYER.csv: line 5: field LAST: holds the control character \\x0d: a one-line text "
       "holds none"},
      {with_row("4," + std::string("AB\0CD", 5) + fields_blank.substr(1)),
       "PLAYER.csv: line 5: field LAST: holds the control character \\x00: a one-line text "
       "holds none"},
      {with_row("0,SMITH" + fields_blank.substr(1)),
       "PLAYER.csv: line 5: field NAMENUM: 0: a record number starts at 1"},
      {with_row("-5,SMITH" + fields_blank.substr(1)),
       "PLAYER.csv: line 5: field NAMENUM: -5: a record number starts at 1"},
  };
  for (const Case& c : cases) {
    dir_.write("csv/PLAYER.csv", c.text);
    const std::string to = dir_.file("to");
    fs::remove_all(to);
    fs::create_directories(to);
    // The whole message is compared here, so any change of wording in the import shows up.
    EXPECT_EQ(Import(to), c.error);
    // Nothing written: the other files were good, yet none of them is there.
    EXPECT_TRUE(fs::is_empty(to)) << c.error;
  }
}

// The exported files as a folder holds them: missing, a link to nothing, in
// lower case, twice, and a number that refers to no record.
TEST_F(TransferTest, ImportNamesEveryFileAndNumberThatOthersDependOn) {
  struct Case {
    const char* what;
    // Gets the folder of a fresh export and makes one change to it before the import runs.
    std::function<void(const fs::path&)> change;  // of the CSV folder
    std::string error;                             // "": imported
  };
  // The case with the players twice needs a file system that tells PLAYER.csv and Player.CSV
  // apart; where case is ignored, the copy would meet its own source.
  const Case cases[] = {
      {"players missing", [](const fs::path& csv) { fs::remove(csv / "PLAYER.csv"); },
       "CARD.csv: line 2: field NAMENUM: 1: a card of no player (PLAYER.csv is missing)"},
      {"players a link to nothing",
       [](const fs::path& csv) {
         // A link cannot be made under a name that is taken, so the real file goes first.
         fs::remove(csv / "PLAYER.csv");
         fs::create_symlink(csv / "gone.csv", csv / "PLAYER.csv");
       },
       "PLAYER.csv: a link to a file that is not there"},
      {"players in lower case",
       [](const fs::path& csv) { fs::rename(csv / "PLAYER.csv", csv / "player.csv"); }, ""},
      {"players twice",
       [](const fs::path& csv) { fs::copy_file(csv / "PLAYER.csv", csv / "Player.CSV"); },
       "hold PLAYER.DAT: keep one"},
      {"a season line of no player",
       [](const fs::path& csv) {
         std::ofstream(csv / "STATS.csv", std::ios::app)
             << "777777" << std::string(kStatsDecl.fields.size() - 1, ',') << "\r\n";
       },
       "STATS.csv: line 2: field NAMENUM: 777777: a season line of no player (PLAYER.csv)"},
      // A set want names no player, card or grader: 0 and blank there.
      {"a set want",
       [](const fs::path& csv) {
         std::ofstream(csv / "WANT.csv", std::ios::app) << "2,S,0,0,T93,1,0,,,0,,\r\n";
       },
       ""},
      {"a want of a grader not there",
       [](const fs::path& csv) {
         std::ofstream(csv / "WANT.csv", std::ios::app) << "2,C,1,1,,1,0,,XYZ,8,,\r\n";
       },
       "WANT.csv: line 3: field MINGRADER: XYZ: a want of a grader not in GRADERS.DAT "
       "(GRADERS.csv)"},
      {"a want of no card",
       [](const fs::path& csv) {
         std::ofstream(csv / "WANT.csv", std::ios::app) << "2,C,1,55,,1,0,,,0,,\r\n";
       },
       "WANT.csv: line 3: field UNIQUENUM: 55: a want of no card (CARD.csv)"},
  };
  for (const Case& c : cases) {
    // Exporting over the old folder would not undo every change: the player.csv of the lower-case
    // case would stay beside a new PLAYER.csv and make the following cases fail as duplicates.
    fs::remove_all(dir_.file("csv"));
    ASSERT_EQ(Export(), "");
    c.change(dir_.file("csv"));
    const std::string to = dir_.file("to");
    fs::remove_all(to);
    fs::create_directories(to);
    const std::string error = Import(to);
    if (c.error.empty()) {
      EXPECT_EQ(error, "") << c.what;
      // An empty error alone could also mean that the renamed file was overlooked; three players
      // show that it was read.
      EXPECT_EQ(FileRecords(to, kPlayerDecl).size(), 3u) << c.what;
      continue;
    }
    // A search, not a comparison, because some cases give only the telling part of the message.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(fs::is_empty(to)) << c.what;
  }
}

}  // namespace
}  // namespace dk::housekeeping
