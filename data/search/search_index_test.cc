// The search index against a small collection: what queries find and in
// which order, and that every kind of write is found at the next search.
#include "data/search/search_index.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/collection_files.h"
#include "data/search/search_text.h"
#include "data/testing/collection_builder.h"
#include "runtime/record/pc_text.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"

namespace dk {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using testing::CollectionBuilder;
using testing::IsOk;
using testing::ScratchDir;

// PEÑA in the PC character set.
constexpr std::string_view kPena = "PE\xA5" "A";

class SearchIndexTest : public ::testing::Test {
 protected:
  SearchIndexTest() : files(scratch.path()), index(scratch.path()) {}

  void SetUp() override {
    for (RecordFile* f : files.collection_files()) ASSERT_TRUE(IsOk(f->create()));
    CollectionBuilder build(files);
    griffey = build.AddPlayer({.LAST = "GRIFFEY", .FIRST = "KEN", .MIDDLE = "JR",
                               .NICKNAME = "THE KID", .POSITION = "OUTFIELD"});
    const int32_t griffin = build.AddPlayer({.LAST = "GRIFFIN", .FIRST = "ALFREDO"});
    pena = build.AddPlayer({.LAST = kPena, .FIRST = "TONY"});
    build.AddPlayer({.LAST = "O'NEILL", .FIRST = "PAUL"});
    rookie = build.AddCard({.NAMENUM = griffey, .YEAR = 1989, .MANUFACTURER = "U", .CARDNUMB = 1,
                            .TEAM = "SEATTLE", .memo = "ROOKIE CARD, SIGNED AT THE KINGDOME"});
    build.AddCard({.NAMENUM = griffey, .YEAR = 1990, .MANUFACTURER = "T", .CARDNUMB = 336,
                   .TEAM = "SEATTLE"});
    build.AddCard({.NAMENUM = griffey, .YEAR = 1989, .MANUFACTURER = "U", .CARDNUMB = 13,
                   .TEAM = "SEATTLE"});
    build.AddCard({.NAMENUM = griffin, .YEAR = 1989, .MANUFACTURER = "U", .CARDNUMB = 477,
                   .TEAM = "DODGERS", .memo = "TRADED FOR GRIFFEY"});
    build.AddItem({.NAMENUM = griffey, .UNIQUENUM = rookie, .LABEL = "A1", .COND = "NM",
                   .STORED = "BOX3"});
    build.AddSale({.LASTNAME = "GRIFFEY", .CARDCOMP = "T", .CARDYR = 1990, .CARDNUM = 336,
                   .more = [](CardsoldRecord& r) { r.SOLDTO = "TOM SMITH"; }});
    build.AddAutograph({.NAMENUM = pena, .LOCATION = "SPRING TRAINING",
                        .more = [](AutogrpsRecord& r) { r.LASTNAME = kPena; }});
    build.AddCondition({.CODE = "NM", .DESCRIP = "NEAR MINT"});
  }

  // Every hit of a query as "KIND description", best first.
  std::vector<std::string> Hits(std::string_view query, SearchIndex& in) {
    SearchPage page;
    EXPECT_TRUE(IsOk(in.search(query, 0, 50, &page))) << query;
    std::vector<std::string> hits;
    for (const SearchHit& h : page.hits)
      hits.push_back(std::string(h.kind->kind) + " " + PcToUtf8(h.description));
    EXPECT_EQ(page.total, static_cast<int64_t>(hits.size())) << query;
    return hits;
  }
  std::vector<std::string> Hits(std::string_view query) { return Hits(query, index); }

  ScratchDir scratch;
  CollectionFiles files;
  SearchIndex index;
  int32_t griffey = 0, pena = 0, rookie = 0;
};

TEST_F(SearchIndexTest, QueriesFindWhatACollectorLooksFor) {
  struct Case {
    std::string_view query;
    std::string first;  // what the best hit shows
    size_t count;
  } cases[] = {
      {"pena", "PLAYER PEÑA, TONY", 2},            // accents folded; the autograph second
      {"Pe\xA4" "a", "PLAYER PEÑA, TONY", 2},       // typed with the accent
      {"oneill", "PLAYER O'NEILL, PAUL", 1},       // apostrophe left out
      {"o'neill", "PLAYER O'NEILL, PAUL", 1},      // or typed
      {"neill", "PLAYER O'NEILL, PAUL", 1},        // the part after it
      {"griffin", "PLAYER GRIFFIN, ALFREDO", 2},   // his player and his card
      {"1989 U 1", "1989 U 1 GRIFFEY", 4},   // the card or its copy, then 13, 477
      {"89 ud 1", "1989 U 1 GRIFFEY", 4},    // short year, company's short form
      {"griffey 1989", "1989 U 1", 4},       // both cards, the copy, GRIFFIN's memo
      {"kingdome", "CARD 1989 U 1 GRIFFEY", 1},    // a word of a memo
      {"KINGDOME seattle", "CARD 1989 U 1 GRIFFEY", 1},
      {"tom smith", "SALE 1990 T 336", 1},         // the buyer of a sale
      {"smith tom", "SALE 1990 T 336", 1},         // any order
      {"near mint", "CODE NM, NEAR MINT", 1},      // a code table
      {"box3", "COPY 1989 U 1 GRIFFEY", 1},        // a copy's storage place
      {"the kid", "GRIFFEY, KEN JR", 5},  // a nickname: he, his cards and copy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const std::vector<std::string> hits = Hits(c.query);
    ASSERT_EQ(hits.size(), c.count) << ::testing::PrintToString(hits);
    EXPECT_THAT(hits[0], HasSubstr(c.first)) << ::testing::PrintToString(hits);
  }
}

TEST_F(SearchIndexTest, NamesRankAboveMemosAndExactWordsAbovePrefixes) {
  // GRIFFEY by name: the player, his three cards and copy and sale; the
  // card that only mentions him in its memo comes last.
  const std::vector<std::string> griffey_hits = Hits("griffey");
  ASSERT_EQ(griffey_hits.size(), 7u);
  EXPECT_THAT(griffey_hits.back(), StartsWith("CARD 1989 U 477 GRIFFIN"));
  // "grif" is only a prefix for both; "griffin" is GRIFFIN's exact name
  // and only a prefix of nothing else.
  EXPECT_THAT(Hits("grif"), Contains(StartsWith("PLAYER GRIFFEY")));
  EXPECT_THAT(Hits("grif"), Contains(StartsWith("PLAYER GRIFFIN")));
  // Card number 1 exact comes before 13 that "1" starts.
  const std::vector<std::string> ones = Hits("1989 u 1");
  EXPECT_THAT(ones[0], HasSubstr(" 1989 U 1 "));
  EXPECT_THAT(ones, Contains(StartsWith("CARD 1989 U 13 ")));
}

TEST_F(SearchIndexTest, NothingFoundAndTextsThatAreNoWordsGiveNoHitsAndNoError) {
  for (std::string_view query : {"zzzz", "griffey 1975", "", "   ", "-", "\"", "AND OR NOT",
                                 "* : ^ (", "near\" OR \"mint", "' ; DROP TABLE search; --"}) {
    SCOPED_TRACE(query);
    EXPECT_THAT(Hits(query), IsEmpty());
  }
}

TEST_F(SearchIndexTest, PagesReachEveryHitOnce) {
  SearchPage first, second;
  ASSERT_TRUE(IsOk(index.search("griffey", 0, 4, &first)));
  ASSERT_TRUE(IsOk(index.search("griffey", 4, 4, &second)));
  EXPECT_EQ(first.total, 7);
  EXPECT_EQ(first.hits.size(), 4u);
  EXPECT_EQ(second.hits.size(), 3u);
  std::vector<std::pair<const SearchKind*, Pointer>> seen;
  for (const auto* page : {&first, &second})
    for (const SearchHit& h : page->hits) {
      EXPECT_THAT(seen, Not(Contains(std::pair(h.kind, h.pointer))));
      seen.emplace_back(h.kind, h.pointer);
    }
}

TEST_F(SearchIndexTest, PastTheRankedHitsEveryHitIsStillReachedOnce) {
  const std::vector<std::string> ranked_all = Hits("griffey");
  index.set_ranked_hits(3);
  std::vector<std::string> paged;
  for (int64_t offset = 0; offset < 20; offset += 2) {
    SearchPage page;
    ASSERT_TRUE(IsOk(index.search("griffey", offset, 2, &page)));
    EXPECT_TRUE(page.more);
    EXPECT_GE(page.total, offset + static_cast<int64_t>(page.hits.size()));
    for (const SearchHit& h : page.hits)
      paged.push_back(std::string(h.kind->kind) + " " + PcToUtf8(h.description));
    if (page.hits.size() < 2) break;
  }
  EXPECT_THAT(paged, ::testing::UnorderedElementsAreArray(ranked_all));
  // The first three in record order (the player, then his first cards) come
  // first, ranked among themselves.
  EXPECT_THAT(paged[0], StartsWith("PLAYER GRIFFEY"));
}

TEST_F(SearchIndexTest, EveryKindOfWriteIsFoundAtTheNextSearch) {
  ASSERT_THAT(Hits("griffey"), Not(IsEmpty()));  // the index is made
  // The writes of another program, through files of its own.
  CollectionFiles other(scratch.path());
  CollectionBuilder build(other);
  build.AddPlayer({.LAST = "MATTINGLY", .FIRST = "DON"});
  EXPECT_THAT(Hits("mattingly"), ElementsAre(StartsWith("PLAYER MATTINGLY, DON")));

  // A changed player: he is found by his new name, and so are his cards
  // and copies, which show it.
  other.PLA->NAMENUM = griffey;
  ASSERT_TRUE(IsOk(other.PLA.get(PLA::PLA_KEY)));
  other.PLA->LAST = "GRIFFEY SR";
  ASSERT_TRUE(IsOk(other.PLA.put()));
  EXPECT_THAT(Hits("sr kingdome"), ElementsAre(StartsWith("CARD 1989 U 1 GRIFFEY SR")));
  EXPECT_THAT(Hits("sr box3"), ElementsAre(StartsWith("COPY 1989 U 1 GRIFFEY SR")));
  // A changed card: its copy shows the new number.
  other.CAR->UNIQUENUM = rookie;
  ASSERT_TRUE(IsOk(other.CAR.get(CAR::CARD_UNIQUE)));
  other.CAR->CARDNUMB = 2;
  ASSERT_TRUE(IsOk(other.CAR.put()));
  EXPECT_THAT(Hits("kingdome"), ElementsAre(StartsWith("CARD 1989 U 2 ")));
  EXPECT_THAT(Hits("box3"), ElementsAre(StartsWith("COPY 1989 U 2 ")));

  // A deleted record is never listed again.
  ASSERT_TRUE(IsOk(other.CAR.get(CAR::CARD_UNIQUE)));
  ASSERT_TRUE(IsOk(other.CAR.erase()));
  EXPECT_THAT(Hits("kingdome"), IsEmpty());

  // Appends in a batch, as the bulk loads write, then their build.
  ASSERT_TRUE(IsOk(other.TEA.begin_batch()));
  for (std::string_view team : {"EXPOS", "PILOTS"}) {
    other.TEA.clear();
    other.TEA->LOCATION = team;
    ASSERT_TRUE(IsOk(other.TEA.append()));
  }
  ASSERT_TRUE(IsOk(other.TEA.end_batch()));
  ASSERT_TRUE(IsOk(other.TEA.build()));
  EXPECT_THAT(Hits("pilots"), ElementsAre("CODE PILOTS"));

  // A file made anew (emptied) loses every hit of it.
  ASSERT_TRUE(IsOk(other.TEA.create()));
  EXPECT_THAT(Hits("expos"), IsEmpty());
}

TEST_F(SearchIndexTest, AnIndexRemovedOrBehindIsMadeAgainAndSaysWhichFilesAreBehind) {
  ASSERT_THAT(Hits("pena"), Not(IsEmpty()));
  std::vector<std::string> behind;
  ASSERT_TRUE(IsOk(index.behind(&behind)));
  EXPECT_THAT(behind, IsEmpty());
  CollectionFiles other(scratch.path());
  CollectionBuilder(other).AddCondition({.CODE = "EX", .DESCRIP = "EXCELLENT"});
  ASSERT_TRUE(IsOk(index.behind(&behind)));
  EXPECT_THAT(behind, ElementsAre("CONDIT.DAT"));

  // A second index of the same collection (another program) and a fresh
  // one after the file was removed give what the first gives.
  SearchIndex second(scratch.path());
  EXPECT_EQ(Hits("excellent", second), Hits("excellent"));
  ASSERT_TRUE(IsOk(SearchIndex::Discard(scratch.path())));
  SearchIndex fresh(scratch.path());
  bool whole = false;
  ASSERT_TRUE(IsOk(fresh.needs_whole_files(&whole)));
  EXPECT_TRUE(whole);
  int64_t reported = -1, of = -1;
  ASSERT_TRUE(IsOk(fresh.catch_up([&](int64_t done, int64_t total) {
    reported = done;
    of = total;
  })));
  EXPECT_EQ(reported, of) << "the last progress line says it is done";
  EXPECT_GT(of, 10);
  EXPECT_EQ(Hits("pena", fresh), Hits("pena"));
}

TEST(SearchText, FoldingAndQueries) {
  EXPECT_EQ(FoldPc("PE\xA5" "A O'NEILL \x81" "BER STRA\xE1" "E"), "pena o'neill uber strasse");
  EXPECT_EQ(FoldPc("A\xC4\xCD" "B"), "a  b") << "line characters are no letters";
  EXPECT_EQ(ApostropheShadow("o'neill and d'angelo"), "oneill dangelo");
  EXPECT_EQ(ApostropheShadow("no apostrophe"), "");
  EXPECT_EQ(MatchExpression("griffey 1989 u"),
            "(\"griffey\" OR \"griffey\"*) AND \"1989\" AND (\"u\" OR \"u\"*)");
  EXPECT_EQ(MatchExpression("a\"b*"), "(\"a\" OR \"a\"*) AND (\"b\" OR \"b\"*)");
  EXPECT_EQ(MatchExpression("  - "), "");
  const std::string text = "1989 U 1 PE\xA5" "A, O'NEILL";
  EXPECT_THAT(MatchedParts(text, QueryWords("pena oneill 1")),
              ElementsAre(std::pair<size_t, size_t>{0, 4}, std::pair<size_t, size_t>{7, 1},
                          std::pair<size_t, size_t>{9, 4}, std::pair<size_t, size_t>{15, 7}))
      << "1 is also the start of 1989";
}

}  // namespace
}  // namespace dk
