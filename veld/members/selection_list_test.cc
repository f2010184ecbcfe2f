#include <any>
#include <string>
#include <vector>

#include "runtime/testing/status_check.h"
#include "veld/members/forms.h"
#include "veld/members/lists_forms_fixture.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

using V = std::vector<std::string>;

// The two letters after the P count in base 26: 0 gives PAA, 16 PAQ and 26 PBA. Names follow the
// order of i only up to 675 (PZZ), and the tests rely on that order to compare pages by index.
std::string Name(int i) {
  std::string s = "P";
  s += static_cast<char>('A' + i / 26);
  s += static_cast<char>('A' + i % 26);
  return s;
}

class SelectionList : public ListsFormsTest {
 protected:
  // Players PAA, PAB, ... in name order.
  void AddPlayers(int n) {
    for (int i = 0; i < n; ++i) AddPlayer(Name(i));
  }
  // Both ends are included, so Names(0, 20) is the 21 names of a full page.
  V Names(int from, int to) {
    V v;
    for (int i = from; i <= to; ++i) v.push_back(Name(i));
    return v;
  }
};

TEST_F(SelectionList, ShortFileShowsTheSameRowsOnEveryPage) {
  AddPlayer("RUTH");
  AddPlayer("AARON");
  AddPlayer("MAYS");
  // Three records fit on one page, so none of these keys has anything to scroll to.
  for (int k : {key::kPgDn, key::kPgUp, key::kCtrlPgDn, key::kCtrlPgUp, key::kDown, key::kUp}) {
    SCOPED_TRACE(k);
    term.last_screen.clear();
    term.type(k);
    Run("SEL_NAME");
    EXPECT_EQ(Shown("SEL_NAME"), (V{"AARON", "MAYS", "RUTH"}));
  }
  EXPECT_EQ(term.rows[2].substr(27, 26), "PLAYER INFORMATION DISPLAY");
  EXPECT_EQ(term.rows[3].substr(2, 4), "Last");
}

// The bar moves over the rows that show a record only, so the keys that
// act on the highlighted record always have one.
TEST_F(SelectionList, TheBarStaysOnTheRowsThatShowARecord) {
  AddPlayer("RUTH");
  AddPlayer("AARON");
  AddPlayer("MAYS");
  for (std::vector<int> keys : {std::vector<int>{key::kDown, key::kDown, key::kDown, key::kDown},
                                std::vector<int>{key::kEnd}}) {
    term.last_screen.clear();
    for (int k : keys) term.type(k);
    Run("SEL_NAME");
    EXPECT_EQ(HighlightRow("SEL_NAME"), 3);
  }
  // Enter below the last record opens the last record's form.
  term.last_screen.clear();
  term.type({key::kEnd, key::kDown, key::kEnter});
  Run("SEL_NAME");
  EXPECT_NE(term.last_screen.find("Bats"), std::string::npos) << term.last_screen;
  EXPECT_NE(term.last_screen.find("RUTH"), std::string::npos);
}

TEST_F(SelectionList, PagingNearTheEndsMovesOnlyAsFarAsRecordsGo) {
  AddPlayers(47);  // two full pages and 5
  term.type({key::kPgDn});
  Run("SEL_NAME");
  EXPECT_EQ(Shown("SEL_NAME"), Names(21, 41));
  term.last_screen.clear();
  // This run starts on the first page again. The last full page of 47 records starts at 47 - 21 =
  // 26, so the second PgDn goes from 21 to 26 and not to 42.
  term.type({key::kPgDn, key::kPgDn});
  Run("SEL_NAME");
  EXPECT_EQ(Shown("SEL_NAME"), Names(26, 46)) << "the last PgDn moves up by 5 rows";
  term.last_screen.clear();
  // From the last page at 26 the first PgUp goes to 5; the second has only 5 rows left and stops
  // at 0.
  term.type({key::kCtrlPgDn, key::kPgUp, key::kPgUp});
  Run("SEL_NAME");
  EXPECT_EQ(Shown("SEL_NAME"), Names(0, 20));
}

TEST_F(SelectionList, CtrlPgDnShowsTheLastPageWithItsLastRowHighlighted) {
  AddPlayers(30);
  term.type({key::kCtrlPgDn});
  Run("SEL_NAME");
  // The last page is a full one: it starts at 30 - 21 = 9, not at 21, where a second page counted
  // from the front would begin.
  EXPECT_EQ(Shown("SEL_NAME"), Names(9, 29));
  EXPECT_EQ(HighlightRow("SEL_NAME"), 21);
}

TEST_F(SelectionList, DownOnTheLastRowScrollsByOne) {
  AddPlayers(23);
  for (int i = 0; i < 20; ++i) term.type(key::kDown);  // the bar to row 21
  // With the bar at the bottom each Down brings in one record: 0 to 20 becomes 1 to 21, then 2 to
  // 22.
  term.type({key::kDown, key::kDown});
  Run("SEL_NAME");
  EXPECT_EQ(Shown("SEL_NAME"), Names(2, 22));
  EXPECT_EQ(HighlightRow("SEL_NAME"), 21);
}

TEST_F(SelectionList, TypedBurstSearchesOnceForTheWholePrefix) {
  // With 40 names before them, ROSE, RUTH and RYAN are the last three of 43 records, so the last
  // page holds records 22 to 42 and RUTH stands on its row 20.
  AddPlayers(40);
  AddPlayer("RUTH");
  AddPlayer("RYAN");
  AddPlayer("ROSE");
  term.type_text("RU");  // both keys wait in the buffer: one search
  ListCounts c = Run("SEL_NAME");
  EXPECT_EQ(c.searches, 1);
  EXPECT_EQ(term.rows[2].substr(2, 2), "RU");
  // A search near the end shows the last full page, the record highlighted.
  EXPECT_EQ(Shown("SEL_NAME").back(), "RYAN");
  // HighlightRow counts from 1 and the vector from 0.
  EXPECT_EQ(Shown("SEL_NAME")[HighlightRow("SEL_NAME") - 1], "RUTH");
}

TEST_F(SelectionList, LocatorKeepsTwentyCharactersAndNavigationEmptiesIt) {
  AddPlayers(3);
  term.type_text("ABCDEFGHIJKLMNOPQRSTU");  // 21 characters
  Run("SEL_NAME");
  // The 21st letter, U, is dropped: a blank follows the T.
  EXPECT_EQ(term.rows[2].substr(2, 21), "ABCDEFGHIJKLMNOPQRST ");
  term.last_screen.clear();
  term.type_text("AB");
  // The third Backspace meets an empty locator and must leave it empty.
  term.type({key::kBackspace, key::kBackspace, key::kBackspace});
  Run("SEL_NAME");
  EXPECT_EQ(term.rows[2].substr(2, 3), "   ");
  term.last_screen.clear();
  term.type_text("PA");
  term.type(key::kPgDn);
  Run("SEL_NAME");
  EXPECT_EQ(term.rows[2].substr(2, 2), "  ");
  // Keys the list box takes by itself (the bar moved inside the page) empty
  // it as well: the next letter starts a new search.
  for (int move : {key::kDown, key::kUp, key::kEnd, key::kHome}) {
    SCOPED_TRACE(move);
    term.last_screen.clear();
    term.type('P');
    term.type(key::kDown);
    // Had the P stayed in the locator, the Q would make it PQ.
    term.type({move, 'Q'});
    Run("SEL_NAME");
    EXPECT_EQ(term.rows[2].substr(2, 3), "Q  ");
  }
}

// Every code table list jumps by the typed start of its code, and End goes
// to the list's last record, past the page.
TEST_F(SelectionList, CodeListsLocateByTheirCodeAndEndGoesToTheLastRecord) {
  for (const char* list : {"TEAMS", "SET_CARD", "SET_ABR", "STATES", "ROOKIES", "DEFECTS",
                           "COM_SET", "SUB_SET", "POSITION", "SET_STOLOC", "SET_GRADER"}) {
    SCOPED_TRACE(list);
    const ListMember* m = FindList(list);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->locator);
    RecordFile* file = ctx().file_named(m->file);
    ASSERT_NE(file, nullptr);
    const FileDecl& decl = file->decl();
    const KeyDecl& key = decl.keys[static_cast<size_t>(decl.key_index(m->key.substr(m->key.find(':') + 1)))];
    const std::string code_field = std::string(decl.prefix) + ":" + std::string(key.components[0]);
    // Two-letter codes, more than a page of them.
    std::vector<std::string> codes = {"AA", "BR", "CH"};
    for (int i = 0; i < 25; ++i) codes.push_back(std::string("Z") + static_cast<char>('A' + i));
    for (const std::string& code : codes) {
      file->clear(0);
      ASSERT_TRUE(families::ResolveField(ctx(), code_field).set_text(code));
      ASSERT_TRUE(IsOk(file->add())) << code;
    }
    term.last_screen.clear();
    term.type_text("BR");
    Run(list);
    EXPECT_EQ(Shown(list)[HighlightRow(list) - 1], "BR");
    term.last_screen.clear();
    term.type(key::kEnd);
    Run(list);
    EXPECT_EQ(Shown(list).back(), "ZY");
    EXPECT_EQ(Shown(list)[HighlightRow(list) - 1], "ZY");
  }
}

// An empty list that adds through a form opens that form at once.
TEST_F(SelectionList, AnEmptyListOpensItsAddFormAtOnce) {
  for (const char* list : {"SEL_NAME", "TEAMS", "ENT_PITSTAT", "ENT_OTHNON"}) {
    SCOPED_TRACE(list);
    // Cleared so that the message searched for below cannot be left over from the list tried
    // before.
    term.last_screen.clear();
    Run(list);  // no key typed: the screen is kept where the first key is read
    const FormMember* form = FindForm(FindList(list)->next);
    ASSERT_NE(form, nullptr);
    EXPECT_NE(term.last_screen.find("Record will be Added"), std::string::npos)
        << term.last_screen;
    // msg_col counts columns from 1, the string from 0.
    EXPECT_EQ(term.rows[form->msg_row].substr(form->msg_col - 1, 30),
              CentredMessage("Record will be Added"));
  }
}

TEST_F(SelectionList, PagesReadOnlyWhatTheyShow) {
  AddPlayers(100);
  ListCounts open = Run("SEL_NAME");
  EXPECT_LE(open.positionings, 1);
  EXPECT_LE(open.reads, 22);
  // Each run opens the list anew and has its own counts, so taking off those of the plain opening
  // leaves the cost of the key alone.
  term.type(key::kPgDn);
  ListCounts pgdn = Run("SEL_NAME");
  EXPECT_LE(pgdn.positionings - open.positionings, 1);
  EXPECT_LE(pgdn.reads - open.reads, 22) << "one read to position, 21 for the page";
  term.type({key::kCtrlPgDn});
  ListCounts last = Run("SEL_NAME");
  EXPECT_LE(last.reads - open.reads, 22);
}

TEST_F(SelectionList, FilterAndRangeKeepOnlyTheirRecords) {
  // The last argument decides the list: PITCH_STAT shows the players with Y, OTH_STAT the one with
  // N.
  AddPlayer("ADAMS", "A", 0, "Y");
  AddPlayer("BAKER", "B", 0, "N");
  AddPlayer("CLARK", "C", 0, "Y");
  Run("PITCH_STAT");
  EXPECT_EQ(Shown("PITCH_STAT"), (V{"ADAMS", "CLARK"}));
  term.last_screen.clear();
  Run("OTH_STAT");
  EXPECT_EQ(Shown("OTH_STAT"), (V{"BAKER"}));

  for (int owner : {1, 2, 1, 3}) {
    static int number = 1;
    // Braced initializers are evaluated left to right, so number is already raised when YEAR is
    // computed. The first card gets number 1 and year 1952, the fourth 4 and 1955; owner 1 has the
    // first and the third, hence 1952 and 1954.
    build.AddCard(
        {.UNIQUENUM = number++, .NAMENUM = owner, .YEAR = static_cast<int16_t>(1950 + number)});
  }
  ctx().PLA.clear(0);
  // SEL_CARDINFO takes its player from this buffer, so the number must be set before the list
  // opens.
  ctx().PLA->NAMENUM = 1;
  term.last_screen.clear();
  Run("SEL_CARDINFO");
  EXPECT_EQ(Shown("SEL_CARDINFO"), (V{"1952", "1954"}));
}

// A list asked to open at a record starts its first page there with the
// bar on it and pages on from it; a record it does not show, or one that
// is gone, leaves it at its first record.
TEST_F(SelectionList, OpensAtTheRecordAskedForAndPagesOnFromIt) {
  AddPlayers(47);
  auto pointer_of = [&](int i) {
    ctx().PLA.clear(0);
    ctx().PLA->LAST = Name(i);
    ctx().PLA->FIRST = "JOHN";
    EXPECT_TRUE(IsOk(ctx().PLA.get(PLA::PLA_NAME)));
    return ctx().PLA.pointer();
  };
  ctx().list_opens_at = pointer_of(25);
  ctx().PLA.clear(0);  // the list reads the record itself
  Run("SEL_NAME");
  EXPECT_EQ(ctx().list_opens_at, 0);
  EXPECT_EQ(Shown("SEL_NAME"), Names(25, 45));
  EXPECT_EQ(HighlightRow("SEL_NAME"), 1);
  // Near the end the last page shows whole, the bar on the record.
  ctx().list_opens_at = pointer_of(30);
  term.last_screen.clear();
  Run("SEL_NAME");
  EXPECT_EQ(Shown("SEL_NAME"), Names(26, 46));
  EXPECT_EQ(HighlightRow("SEL_NAME"), 5);
  // PgUp goes to the page before the record, Down from the record on.
  ctx().list_opens_at = pointer_of(25);
  term.last_screen.clear();
  term.type(key::kPgUp);
  Run("SEL_NAME");
  EXPECT_EQ(Shown("SEL_NAME"), Names(4, 24));
  ctx().list_opens_at = pointer_of(25);
  term.last_screen.clear();
  term.type({key::kDown, key::kEnter});
  Run("SEL_NAME");
  EXPECT_NE(term.last_screen.find("Bats"), std::string::npos) << term.last_screen;
  EXPECT_NE(term.last_screen.find(Name(26)), std::string::npos) << "Down then Enter opens PBA";

  // The cards of player 1 do not hold player 2's card; a deleted player is gone.
  build.AddCard({.UNIQUENUM = 1, .NAMENUM = 1, .YEAR = 1951});
  build.AddCard({.UNIQUENUM = 2, .NAMENUM = 1, .YEAR = 1952});
  build.AddCard({.UNIQUENUM = 3, .NAMENUM = 2, .YEAR = 1953});
  const Pointer others = ctx().CAR.pointer();
  ctx().PLA.clear(0);
  ctx().PLA->NAMENUM = 1;
  ctx().list_opens_at = others;
  term.last_screen.clear();
  Run("SEL_CARDINFO");
  EXPECT_EQ(Shown("SEL_CARDINFO"), (V{"1951", "1952"}));
  EXPECT_EQ(HighlightRow("SEL_CARDINFO"), 1);
  ctx().list_opens_at = pointer_of(30);
  ASSERT_TRUE(IsOk(ctx().PLA.erase()));
  term.last_screen.clear();
  Run("SEL_NAME");
  EXPECT_EQ(Shown("SEL_NAME"), Names(0, 20));
}

TEST_F(SelectionList, LookupOpensAtTheCodeOrTheNextOneAndEnterPicks) {
  for (const char* s : {"AL", "CA", "NY", "TX"}) {
    build.Add(ctx().ST, [&](StatesRecord& r) { r.ST = s; });
  }
  struct Case {
    const char* preset;
    const char* highlighted;
  } cases[] = {{"NY", "NY"},
               {"MA", "NY"},
               {"", "AL"},
               // Past the last code: the nearest code is the last one.
               {"ZZ", "TX"},
               {"TXA", "TX"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    term.last_screen.clear();
    ctx().ST.clear(0);
    ctx().ST->ST = c.preset;
    ctx().action = action::kLookUp;
    term.type(key::kEnter);
    Run("STATES");
    EXPECT_EQ(ctx().action, action::kDone) << "Enter picks";
    EXPECT_EQ(ctx().ST->ST.str(), c.highlighted);
  }
  ctx().action = action::kLookUp;
  term.type(key::kEsc);
  Run("STATES");
  EXPECT_EQ(ctx().action, action::kLookUp) << "Esc picks nothing";
}

TEST_F(SelectionList, InsNumbersANewPlayerAfterTheHighest) {
  auto add_smith = [&](std::string_view first) {
    term.type(key::kIns);
    term.type_text("smith");
    term.type(key::kEnter);
    term.type_text(first);
    term.type(key::kAccept);  // the completion pass writes the record
    Run("SEL_NAME");
    // Reads the record back by name, so that the number returned is the stored one and not what
    // the form left in the buffer.
    ctx().PLA.clear(0);
    ctx().PLA->LAST = "SMITH";
    ctx().PLA->FIRST = first;
    EXPECT_TRUE(IsOk(ctx().PLA.get(PLA::PLA_NAME))) << first << " was not added";
    return ctx().PLA->NAMENUM.get();
  };
  EXPECT_EQ(add_smith("ANN"), 1) << "the first player of an empty file";
  AddPlayer("GAP", "A", 57);
  AddPlayer("LOW", "B", 3);
  // The numbers on file are 1, 57 and 3. Neither 4, after the last one added, nor 2, the first
  // free one, is right.
  EXPECT_EQ(add_smith("BOB"), 58) << "after the highest number, whatever gaps lie below";
}

TEST_F(SelectionList, UpOnTheFirstRowScrollsBackByOne) {
  AddPlayers(30);
  // Of 30 records PgDn can move on by 9 only, to records 9 to 29, with the bar still on row 1; Up
  // then brings in record 8.
  term.type({key::kPgDn, key::kUp});
  Run("SEL_NAME");
  EXPECT_EQ(Shown("SEL_NAME"), Names(8, 28));
  EXPECT_EQ(HighlightRow("SEL_NAME"), 1);
}

// The accept key picks in a lookup, as Enter does; browsing, it changes.
TEST_F(SelectionList, TheAcceptKeyPicksInALookupAndChangesWhileBrowsing) {
  build.Add(ctx().ST, [&](StatesRecord& r) { r.ST = "NY"; });
  ctx().ST.clear(0);
  ctx().action = action::kLookUp;
  term.type(key::kAccept);
  Run("STATES");
  EXPECT_EQ(ctx().action, action::kDone) << "picked";
  EXPECT_EQ(ctx().ST->ST.str(), "NY");

  // With kDone in place of kLookUp the list is browsed, and the same key now opens the form.
  ctx().action = action::kDone;
  term.type(key::kAccept);  // the state form opens to change NY
  term.type(key::kEnter);   // Abbreviation unchanged
  term.type_text("NEW YORK");
  term.type({key::kEnter, key::kEsc});  // written; then Esc leaves the list
  Run("STATES");
  ctx().ST.clear(0);
  ctx().ST->ST = "NY";
  ASSERT_TRUE(IsOk(ctx().ST.get(ST::ST_KEY)));
  EXPECT_EQ(ctx().ST->FULLNAME.str(), "NEW YORK");
}

TEST_F(SelectionList, AnAddedRecordIsHighlightedAndADeleteKeepsTheBarRow) {
  AddPlayers(40);
  term.type(key::kIns);
  term.type_text("PAQQ");  // between PAQ and PAR
  term.type({key::kEnter, 'X', key::kAccept});
  Run("SEL_NAME");
  std::vector<std::string> shown = Shown("SEL_NAME");
  // Stops the test when no row is highlighted, because a row of 0 would index before the start of
  // the vector.
  ASSERT_GE(HighlightRow("SEL_NAME"), 1);
  EXPECT_EQ(shown[HighlightRow("SEL_NAME") - 1], "PAQQ");

  term.last_screen.clear();
  // Delete PAC, the third row: confirm, then Enter on the warning screen.
  term.type({key::kDown, key::kDown, key::kDel, key::kEnter, key::kEnter});
  Run("SEL_NAME");
  EXPECT_EQ(ctx().PLA.records(), 40);
  // The rows below move up: PAD takes the third row from PAC and the bar stays there.
  EXPECT_EQ(Shown("SEL_NAME")[2], "PAD");
  EXPECT_EQ(HighlightRow("SEL_NAME"), 3);
}

// ---- Hooks ---------------------------------------------------------------------------

// A team list whose hooks write down what they see: "O" when the list opens,
// "B<call>" before and "A<call><done>" after each call. Each pass shows the
// log on row 24; the key call's after hook leaves the list and puts the log
// into the list heading, where the test reads it.
std::string& Log(ListRun& run) {
  if (!run.state().has_value()) run.state() = std::string();
  return std::any_cast<std::string&>(run.state());
}
const char* CallName(ListCall call) {
  switch (call) {
    case ListCall::kAdd:
      return "add";
    case ListCall::kChange:
      return "change";
    case ListCall::kDelete:
      return "delete";
    case ListCall::kKey:
      return "key";
  }
  return "?";
}
const ListHooks kLoggingHooks{
    // Reads the list's own file and leaves another record in its buffer.
    .on_open =
        [](ProgramContext& ctx, ListRun& run) {
          Log(run) += "O";
          ctx.TEA.clear(0);
          (void)ctx.TEA.set(TEA::TEAM_KEY);
          (void)ctx.TEA.next();
        },
    .each_pass = [](ProgramContext& ctx,
                    ListRun& run) { ctx.screens.text(24, 2, Log(run) + ".", 0x1F); },
    .before_call = [](ProgramContext&, ListRun& run, ListCall call,
                      int) { Log(run) += std::string(" B") + CallName(call); },
    .after_call =
        [](ProgramContext& ctx, ListRun& run, ListCall call, int, bool done) {
          Log(run) += std::string(" A") + CallName(call) + (done ? "1" : "0");
          if (call != ListCall::kKey) return true;
          ctx.heading = Log(run);
          return false;
        },
};
constexpr ListKeyCall kLoggedKey[] = {{key::F(4), "DEL_PROC"}};

ListMember LoggedTeams() {
  ListMember m = *FindList("TEAMS");
  m.key_calls = kLoggedKey;
  m.hooks = &kLoggingHooks;
  return m;
}

class ListHooksTest : public SelectionList {
 protected:
  // The teams also keep the list from being empty, which would open its add form before a key is
  // read.
  ListHooksTest() {
    for (const char* team : {"CUBS", "METS", "REDS"}) {
      build.AddTeam({.LOCATION = team});
    }
  }
  // The log is drawn from column 2, index 1, and ends with a period that cuts off the rest of the
  // row. The log itself must therefore hold no period.
  std::string Row24() {
    std::string s = term.rows[24].substr(1);
    return s.substr(0, s.find('.'));
  }
};

TEST_F(ListHooksTest, CallsAreWrappedAndTellWhetherTheFormWrote) {
  ListMember m = LoggedTeams();
  term.type({key::kEnter, key::kReject});  // change, left without writing
  term.type(key::kIns);                    // add, written
  term.type_text("astros");
  term.type({key::kEnter, key::kEnter, 'Y', key::kEnter});
  RunList(ctx(), m);
  EXPECT_EQ(Row24(), "O Bchange Achange0 Badd Aadd1");
  EXPECT_EQ(ctx().TEA.records(), 4);
}

TEST_F(ListHooksTest, AfterCallCanLeaveTheListAtOnce) {
  ListMember m = LoggedTeams();
  term.type({key::F(4), key::kPgDn});
  RunList(ctx(), m);
  EXPECT_EQ(term.keys_left(), 1u) << "PgDn is not read: the list was left";
  EXPECT_EQ(ctx().heading.str(), "O Bkey Akey1");
}

TEST_F(ListHooksTest, OpeningHookKeepsTheRecordTheLookupOpensAt) {
  ListMember m = LoggedTeams();
  ctx().TEA.clear(0);
  // The opening hook puts CUBS into this same buffer. A list that looked at the buffer only after
  // the hook would open on CUBS instead of METS.
  ctx().TEA->LOCATION = "METS";
  ctx().action = action::kLookUp;
  RunList(ctx(), m);
  EXPECT_EQ(Shown("TEAMS")[static_cast<size_t>(HighlightRow("TEAMS") - 1)], "METS");
}

TEST_F(ListHooksTest, KeyCallTakesItsKeyBeforeTheListBox) {
  ListMember m = LoggedTeams();
  static constexpr ListKeyCall kOnIns[] = {{key::kIns, "DEL_PROC"}};
  m.key_calls = kOnIns;
  term.type({key::kIns, key::kPgDn});
  RunList(ctx(), m);
  EXPECT_EQ(ctx().heading.str(), "O Bkey Akey1") << "Ins ran the key's procedure, not an add";
  EXPECT_EQ(ctx().TEA.records(), 3);
}

// Adds a P whenever the rows of a page have been shown, and draws the log on each pass for Row24
// to read.
const ListHooks kPageHooks{
    .after_page = [](ProgramContext&, ListRun& run) { Log(run) += "P"; },
    .each_pass = [](ProgramContext& ctx,
                    ListRun& run) { ctx.screens.text(24, 2, Log(run) + ".", 0x1F); },
};

TEST_F(ListHooksTest, RowsShownHookRunsAfterAScrollToo) {
  // With the three teams of the fixture this makes 25, more than the 19 rows of a page, so the
  // list can scroll.
  for (int k = 0; k < 22; ++k) {
    build.AddTeam({.LOCATION = "TEAM" + std::to_string(10 + k)});
  }
  ListMember m = *FindList("TEAMS");
  m.hooks = &kPageHooks;
  // The bar walks down the 19 rows of the page; the next Down scrolls.
  for (int k = 0; k < m.rows - 1; ++k) term.type(key::kDown);
  term.type({key::kDown, key::kUp});
  RunList(ctx(), m);
  EXPECT_EQ(Row24(), "PP") << "the first page, then the scroll down; Up only moves the bar";
}

}  // namespace
}  // namespace dk::veld
