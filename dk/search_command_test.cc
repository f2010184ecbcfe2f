// dk search: its output, its statuses, and hits that follow what the other
// dk commands write.
#include "dk/search_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "data/search/search_index.h"
#include "dk/command_line.h"
#include "dk/test_collection.h"
#include "dk/test_dk.h"
#include "runtime/testing/scratch_dir.h"

namespace dk::housekeeping {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

using testing::Dk;
using testing::Outcome;

// Each test gets a new scratch folder with the filled collection and no search index yet. Searches
// go through Dk, so the tests see the exit status and both output streams as a user of the command
// would.
class DkSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::FillCollection(dir.path()); }
  Outcome Search(std::vector<std::string> words, const std::string& data = "") {
    // The words go in front, so {"--limit", "1", "x"} runs as --data, the folder, search, --limit,
    // 1, x.
    words.insert(words.begin(), {"--data", data.empty() ? dir.path() : data, "search"});
    return Dk(words);
  }
  dk::testing::ScratchDir dir;
};

TEST_F(DkSearchTest, PrintsKindFileRecordAndDescriptionBestFirst) {
  // The literal is split before "a" because a hex escape takes in every hex digit that follows it.
  // The lower-case ñ of the query must find the upper-case Ñ of the records.
  const Outcome r = Search({"pe\xC3\xB1" "a"});  // "peña" typed in UTF-8
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.out,
            "PLAYER      PLAYER.DAT          2  PE\xC3\x91" "A, TONY  SHORTSTOP\n"
            "CARD        CARD.DAT            2  1993 T 102 PE\xC3\x91" "A, TONY  MARINERS, T93\n");
  // The description is quoted because it holds commas. "kid" is not in it, so a hit need not show
  // every word of the query.
  const Outcome csv = Search({"--csv", "griffey", "kid"});
  EXPECT_EQ(csv.status, kExitOk) << csv.err;
  EXPECT_EQ(csv.out,
            "kind,file,pointer,description\r\n"
            "CARD,CARD.DAT,3,\"1993 T 103 GRIFFEY, KEN JR.  MARINERS, T93\"\r\n");
}

TEST_F(DkSearchTest, LimitNothingFoundAndUsage) {
  const Outcome all = Search({"1993"});
  ASSERT_EQ(all.status, kExitOk) << all.err;
  const Outcome one = Search({"--limit", "1", "1993"});
  EXPECT_EQ(one.status, kExitOk);
  // The expected text is everything up to and including the first newline, so the limited search
  // must print the same best hit as the full one.
  EXPECT_EQ(one.out, all.out.substr(0, all.out.find('\n') + 1));
  EXPECT_GT(all.out.size(), one.out.size());

  const Outcome none = Search({"zzzz"});
  // Finding nothing has the status of bad input, with no message on the output; only the CSV form
  // still prints its header.
  EXPECT_EQ(none.status, kExitBadInput);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(Search({"--csv", "zzzz"}).out, "kind,file,pointer,description\r\n");

  // A limit of 0 is refused on the command line, although SearchOptions uses 0 for every hit.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{}, {"--limit", "0", "ruth"}, {"--limit", "x", "ruth"},
        {"--limit", "-3", "ruth"}, {"--limit"}, {"--tsv", "ruth"}}) {
    const Outcome r = Search(wrong);
    EXPECT_EQ(r.status, kExitUsage) << ::testing::PrintToString(wrong);
    EXPECT_THAT(r.err, HasSubstr("Try 'dk --help'."));
  }
  dk::testing::ScratchDir empty;
  const Outcome nowhere = Search({"ruth"}, empty.path());
  EXPECT_EQ(nowhere.status, kExitBadInput);
  // The status is the same as for a search without hits, so the message is what tells the two
  // apart.
  EXPECT_THAT(nowhere.err, HasSubstr("holds no collection"));
}

TEST_F(DkSearchTest, HitsFollowRestoreImportAndChecklistImport) {
  // This search makes the index before the backup, so the later changes have to be taken into an
  // index that already exists.
  ASSERT_EQ(Search({"ruth"}).status, kExitOk);
  ASSERT_EQ(Dk({"--data", dir.path(), "backup", dir.file("b.tar.gz")}).status, kExitOk);
  {
    // The block ends the life of `files` before the next command works on the same folder.
    CollectionFiles files(dir.path());
    files.PLA->NAMENUM = 1;
    ASSERT_TRUE(dk::testing::IsOk(files.PLA.get(PLA::PLA_KEY)));
    files.PLA->LAST = "MARIS";
    ASSERT_TRUE(dk::testing::IsOk(files.PLA.put()));
  }
  ASSERT_EQ(Search({"maris"}).status, kExitOk);
  EXPECT_THAT(Dk({"--data", dir.path(), "check"}).out, Not(HasSubstr("SEARCH.IDX")))
      << "the search caught up";

  // Restored: the collection of the backup, found as it was then.
  const Outcome restored = Dk({"--data", dir.path(), "restore", dir.file("b.tar.gz"), "--force"});
  ASSERT_EQ(restored.status, kExitOk) << restored.err;
  // The index had taken in MARIS, so this fails if the restore leaves entries of the replaced
  // files behind.
  EXPECT_EQ(Search({"maris"}).status, kExitBadInput);
  EXPECT_EQ(Search({"ruth"}).status, kExitOk);

  // Imported into an empty collection that was searched before.
  ASSERT_EQ(Dk({"--data", dir.path(), "export", "--to", dir.file("csv")}).status, kExitOk);
  dk::testing::ScratchDir other;
  {
    // The files are created empty so that the folder counts as a collection; the search below then
    // has an index to make, which the import must not leave stale.
    CollectionFiles files(other.path());
    for (RecordFile* f : files.collection_files()) ASSERT_TRUE(dk::testing::IsOk(f->create()));
  }
  EXPECT_EQ(Search({"ruth"}, other.path()).status, kExitBadInput);
  const Outcome imported = Dk({"--data", other.path(), "import", "--from", dir.file("csv")});
  ASSERT_EQ(imported.status, kExitOk) << imported.err;
  EXPECT_THAT(Search({"ruth"}, other.path()).out, StartsWith("PLAYER      PLAYER.DAT"));

  // A checklist's cards and players.
  dir.write("list.json",
            R"({"name": "1994 Upper Deck", "sets": [{"name": "Series 1", "cards": [)"
            R"({"number": "24", "name": "Frank Thomas"}]}]})");
  const Outcome listed = Dk({"--data", dir.path(), "checklist", "import", dir.file("list.json")});
  ASSERT_EQ(listed.status, kExitOk) << listed.err << listed.out;
  // The description reads "1994 U 24", so "94" and "ud" must find the card without standing there
  // as words of their own.
  const Outcome thomas = Search({"thomas", "94", "ud", "24"});
  EXPECT_EQ(thomas.status, kExitOk);
  EXPECT_THAT(thomas.out, HasSubstr("1994 U 24 THOMAS, FRANK"));
}

TEST_F(DkSearchTest, AFirstSearchOnALargeCollectionSaysItBuildsTheIndex) {
  const Outcome small = Search({"ruth"});
  EXPECT_EQ(small.err, "") << "a small collection needs no progress line";
  {
    CollectionFiles files(dir.path());
    ASSERT_TRUE(dk::testing::IsOk(files.STA.begin_batch()));
    for (int i = 0; i < 30000; ++i) {
      files.STA.clear();
      files.STA->NAMENUM = 1;
      // The years run from 1000 to 30999, so the search for 1950 at the end has a record to find.
      files.STA->YEAR = 1000 + i;
      files.STA->TEAM = "YANKEES";
      ASSERT_TRUE(dk::testing::IsOk(files.STA.append()));
    }
    ASSERT_TRUE(dk::testing::IsOk(files.STA.end_batch()));
    ASSERT_TRUE(dk::testing::IsOk(files.STA.build()));
  }
  // The first search already made an index. Dropping it forces the next one to build from whole
  // files, the case that reports progress.
  ASSERT_TRUE(dk::testing::IsOk(SearchIndex::Discard(dir.path())));
  // The limit cuts only the printed hits; the index is still built over all the records.
  const Outcome large = Search({"--limit", "1", "yankees"});
  EXPECT_EQ(large.status, kExitOk) << large.err;
  EXPECT_THAT(large.err, StartsWith("Building the search index: 2000 of "));
  // The last line says every record is in.
  const std::string last = large.err.substr(large.err.rfind("Building"));
  // Reads the numbers back from the last progress line, since the total depends on what the
  // collection held before the 30000 records were added.
  long long done = 0, total = 0;
  ASSERT_EQ(std::sscanf(last.c_str(), "Building the search index: %lld of %lld records", &done,
                        &total),
            2)
      << last;
  EXPECT_EQ(done, total);
  EXPECT_GE(total, 30000);
  EXPECT_EQ(Search({"yankees", "1950"}).err, "") << "the index is made: no more progress";
}

TEST_F(DkSearchTest, CheckSaysWhenTheIndexIsMissingOrBehind) {
  const Outcome before = Dk({"--data", dir.path(), "check"});
  EXPECT_EQ(before.status, kExitOk);
  // A missing index is mentioned but leaves the status at kExitOk.
  EXPECT_THAT(before.out, HasSubstr("SEARCH.IDX: not made yet"));
  ASSERT_EQ(Search({"ruth"}).status, kExitOk);
  EXPECT_THAT(Dk({"--data", dir.path(), "check"}).out, Not(HasSubstr("SEARCH.IDX")));
  {
    CollectionFiles files(dir.path());
    // Adds one record after the index was made, so CONDIT.DAT is the only file it is behind on.
    dk::testing::CollectionBuilder(files).AddCondition({.CODE = "EX", .DESCRIP = "EXCELLENT"});
  }
  const Outcome behind = Dk({"--data", dir.path(), "check"});
  EXPECT_EQ(behind.status, kExitOk) << "the index is made from the files: no problem";
  // The newlines at both ends pin the whole line, so a second file name in the list would fail the
  // test.
  EXPECT_THAT(behind.out,
              HasSubstr("\nSEARCH.IDX: behind the changes of CONDIT.DAT; the next search takes "
                        "them in\n"));
  // MatchesRegex has to match the entire output, so there must be exactly one hit; its record
  // pointer is left open.
  EXPECT_THAT(Search({"excellent"}).out, MatchesRegex("CODE +CONDIT.DAT +[0-9]+  EX, EXCELLENT\n"));
}

}  // namespace
}  // namespace dk::housekeeping
