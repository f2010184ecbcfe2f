#include "rveld/reports/selection_screens.h"

#include <gtest/gtest.h>

#include "families/field_ref.h"
#include "runtime/screen/keys.h"
#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {
namespace {

class SelectionScreenTest : public ReportFixture {
 protected:
  // Searches row by row, counting rows from 1, so a text that runs over the end of a row is not
  // found.
  bool ScreenShows(std::string_view text) const {
    for (int row = 1; row <= kScreenRows; ++row)
      if (term.row_text(row).find(text) != std::string::npos) return true;
    return false;
  }
  // Also used for top counts, since it is just digits and Enter. An empty string sends Enter
  // alone, which leaves the field with the value it holds.
  void TypeYear(std::string_view digits) {
    term.type_text(digits);
    term.type(key::kEnter);
  }
};

// A refused year keeps the cursor on the year field, so the next digits typed replace it: "7",
// "92", "0" gives two beeps and then ends with year 0.
TEST_F(SelectionScreenTest, AShortYearIsRefusedUntilFourDigitsOrZero) {
  struct Case {
    std::vector<std::string> years;  // typed in turn, each with Enter
    int year;
    int beeps;
  };
  const Case cases[] = {
      {{"1992"}, 1992, 0}, {{"0"}, 0, 0}, {{"92", "1992"}, 1992, 1}, {{"7", "92", "0"}, 0, 2}};
  for (const Case& c : cases) {
    // The terminal's beep count runs on from case to case, so each case compares against its own
    // starting count.
    int beeps = term.beeps();
    // Starting from 9 makes the change to the completed code visible; a screen that left the
    // action alone would still show 9.
    ctx.action = 9;
    for (const std::string& y : c.years) TypeYear(y);
    EXPECT_EQ(SEL_YRNUM(ctx), key::kEnter);
    EXPECT_EQ(ctx.year.scaled(), c.year);
    EXPECT_EQ(term.beeps() - beeps, c.beeps);
    EXPECT_EQ(ctx.action, action::kDone);
  }
  // The refusal leaves its message in the context, and the reject key then ends the screen
  // although the year on it is still short.
  TypeYear("92");
  term.type(key::kReject);
  EXPECT_EQ(SEL_YRNUM(ctx), key::kReject);
  EXPECT_EQ(ctx.message.str(), "ENTER YEAR IN YYYY FORMAT");
}

TEST_F(SelectionScreenTest, RejectKeyGoesOnWithTheValuesOnTheScreen) {
  // Values typed without Enter count.
  ctx.year = {};
  term.type_text("1992");
  term.type(key::kReject);
  EXPECT_EQ(SEL_YRNUM(ctx), key::kReject);
  EXPECT_EQ(ctx.year.scaled(), 1992);

  // A later field: order kept, year and top typed, the top without Enter.
  ctx.action = 9;
  // Enter alone passes the order field without changing it, so the digits that follow land in the
  // year field.
  term.type({key::kEnter});
  TypeYear("1988");
  term.type_text("25");
  term.type(key::kReject);
  EXPECT_EQ(SEL_INV4(ctx), key::kReject);
  EXPECT_EQ(ctx.year.scaled(), 1988);
  EXPECT_EQ(ctx.top.scaled(), 25);
  EXPECT_EQ(ctx.action, 9);
  // An empty queue shows that the keys went to the fields intended and none was left for a later
  // call.
  EXPECT_EQ(term.keys_left(), 0u);
}

// The 9 is set once and has to survive both calls, one ended by Esc and one by the reject key.
TEST_F(SelectionScreenTest, EscOnTheFirstFieldAndTheRejectKeyLeaveTheActionCode) {
  ctx.action = 9;
  term.type(key::kEsc);
  EXPECT_EQ(SEL_YRNUM(ctx), key::kEsc);
  term.type(key::kReject);
  EXPECT_EQ(SEL_INV4(ctx), key::kReject);
  EXPECT_EQ(ctx.action, 9);
}

TEST_F(SelectionScreenTest, StatisticsScreenRefusesSwitchForPitchersOnly) {
  ctx.year = {};
  ASSERT_TRUE(ctx.top.set_scaled(7));
  // The parity of the choice decides: 1 is odd, so S is refused with a beep and the cursor stays
  // there until the reject key. The 2 used further down is even, and the same S completes the
  // screen.
  ctx.choice = 1;  // ERA: a pitching statistic
  TypeYear("1961");
  TypeYear("5");
  term.type({'S', key::kEnter});
  term.type(key::kReject);
  EXPECT_EQ(SEL_YRNUMB(ctx), key::kReject);
  EXPECT_EQ(term.beeps(), 1);
  EXPECT_EQ(ctx.message.str(), "SWITCH IS INVALID FOR PITCHERS");
  EXPECT_EQ(ctx.year.scaled(), 1961);
  EXPECT_EQ(ctx.top.scaled(), 5);

  ctx.choice = 2;  // batting average
  TypeYear("1961");
  // Enter alone on the top count. The first call left 5 there, so the 0 expected below can come
  // only from the clearing on opening.
  TypeYear("");
  term.type({'S', key::kEnter});
  EXPECT_EQ(SEL_YRNUMB(ctx), key::kEnter);
  EXPECT_EQ(ctx.bats_throws.str(), "S");
  EXPECT_EQ(ctx.top.scaled(), 0);  // cleared on opening
  // Still 1, the beep of the pitching call: the batting call added none.
  EXPECT_EQ(term.beeps(), 1);
}

// This screen words its year refusal differently from SEL_YRNUM, and the three leading blanks are
// part of the text compared.
TEST_F(SelectionScreenTest, StatisticsScreenShowsItsYearMessage) {
  ctx.choice = 2;
  TypeYear("92");
  term.type(key::kReject);
  EXPECT_EQ(SEL_YRNUMB(ctx), key::kReject);
  EXPECT_EQ(ctx.message.str(), "   ENTER 4 DIGITS FOR YEAR");
  EXPECT_EQ(term.beeps(), 1);
}

TEST_F(SelectionScreenTest, TheWindowGivesBackWhatItCovered) {
  // Fills the whole screen with a known character, so that anything the window fails to put back
  // shows up as a gap in the row of 80 checked at the end.
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) term.put(row, col, U'x', 0x1F);
  ctx.choice = 2;
  term.type(key::kReject);
  EXPECT_EQ(SEL_YRNUMB(ctx), key::kReject);
  EXPECT_FALSE(ScreenShows("Bats/Throws:"));
  EXPECT_EQ(term.row_text(13), std::string(80, 'x'));
}

TEST_F(SelectionScreenTest, AnUnknownGuideCompanyStaysOnItsField) {
  Create({"PRG"});
  build.Add(ctx.PRG, [&](PrguidesRecord& r) {
    r.CONAME = "BECKETT";
  });
  ctx.action = 9;
  term.type_text("NOBODY");
  term.type(key::kEnter);
  term.type(key::kReject);
  EXPECT_EQ(SEL_PGYRNUM(ctx), key::kReject);
  EXPECT_EQ(ctx.name.str(), "NOBODY");
  EXPECT_EQ(ctx.action, 9);

  // Typed in small letters but expected in capitals: the field holds the company as it is on file.
  term.type_text("beckett");
  term.type(key::kEnter);
  TypeYear("1992");
  EXPECT_EQ(SEL_PGYRNUM(ctx), key::kEnter);
  EXPECT_EQ(ctx.name.str(), "BECKETT");
  EXPECT_EQ(ctx.year.scaled(), 1992);
  EXPECT_EQ(ctx.action, action::kDone);
}

// SEL_INV3 checks the year and SEL_TYRNUM does not, so "57" holds the first with one beep and
// completes the second. A blank team is accepted, and an unknown one holds the cursor without a
// beep.
TEST_F(SelectionScreenTest, TeamScreensLookTheTeamUpAndCheckTheYearWhereTheyShould) {
  Create({"TEA"});
  build.AddTeam({.LOCATION = "BRAVES"});
  struct Case {
    int (*screen)(RveldContext&);
    const char* team;
    const char* year;
    int key;  // Enter: completed; reject: the cursor was held on a field
    int beeps;
  };
  const Case cases[] = {
      {SEL_INV3, "braves", "1957", key::kEnter, 0}, {SEL_INV3, "", "1957", key::kEnter, 0},
      {SEL_INV3, "NOPE", "1957", key::kReject, 0},  {SEL_INV3, "BRAVES", "57", key::kReject, 1},
      {SEL_TYRNUM, "BRAVES", "57", key::kEnter, 0}, {SEL_TYRNUM, "NOPE", "57", key::kReject, 0},
  };
  for (const Case& c : cases) {
    ctx.team = "";
    ctx.year = {};
    int beeps = term.beeps();
    term.type_text(c.team);
    term.type(key::kEnter);
    if (std::string_view(c.team) == "NOPE") term.type(key::kEsc);  // leaves the team list
    TypeYear(c.year);
    // Ends a screen whose cursor was held. A completed screen returns before reading this key,
    // which is why the queue is emptied after each case.
    term.type(key::kReject);
    EXPECT_EQ(c.screen(ctx), c.key) << c.team << " " << c.year;
    EXPECT_EQ(term.beeps() - beeps, c.beeps) << c.team << " " << c.year;
    term.clear_keys();
  }
}

// Every code field: a code not on file opens the code's list at the next
// code in key order, and Enter there puts the picked code into the field.
TEST_F(SelectionScreenTest, AnUnknownCodeOpensItsListAndThePickIsUsed) {
  struct Case {
    int (*screen)(RveldContext&);
    const char* code_field;  // the code file's field
    std::string (*value)(const RveldContext&);
    int fields_after = 1;  // entry fields after the code, each left with Enter
  };
  const Case cases[] = {
      {SEL_INV3, "TEA:LOCATION", [](const RveldContext& c) { return c.team.str(); }},
      {SEL_TYRNUM, "TEA:LOCATION", [](const RveldContext& c) { return c.team.str(); }},
      {SEL_PYRNUM, "POS:POSITION", [](const RveldContext& c) { return c.name.str(); }},
      {SEL_PGYRNUM, "PRG:CONAME", [](const RveldContext& c) { return c.name.str(); }},
      {SEL_INV9, "ABR:CODE", [](const RveldContext& c) { return c.code.str(); }},
      {SEL_INV6, "CON:CODE", [](const RveldContext& c) { return c.short_code.str(); }},
      {SEL_INV7, "DEF:CODE", [](const RveldContext& c) { return c.code.str(); }},
      {SEL_INV8, "SUB:CODE", [](const RveldContext& c) { return c.code.str(); }},
      {SEL_INV10, "STR:CODE", [](const RveldContext& c) { return c.location.str(); }},
      {SEL_MV4, "MVA:PLACE", [](const RveldContext& c) { return c.dealer.str(); }},
      {SEL_MV5, "STI:CODE", [](const RveldContext& c) { return c.code.str(); }},
      {SEL_MV6, "ROO:CODE", [](const RveldContext& c) { return c.short_code.str(); }},
      {SEL_CSET, "STI:CODE", [](const RveldContext& c) { return c.code.str(); }},
  };
  Create({"TEA", "POS", "PRG", "ABR", "CON", "DEF", "SUB", "STR", "MVA", "STI", "ROO"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_field);
    families::FieldRef code = families::ResolveField(ctx, c.code_field);
    ASSERT_TRUE(code);
    RecordFile& file = *code.file;
    // TEAMS.DAT and STINF.DAT serve two cases each; the records are added on first use only, so
    // the second case does not add AA and CC again.
    if (file.records() == 0) {
      for (const char* value : {"AA", "CC"})
        build.AddTo(file, [&] { ASSERT_TRUE(code.set_text(value)); });
    }
    ctx.action = 9;
    // With AA and CC on file, the list for "B" opens at CC, and the Enter queued for the list
    // picks it.
    term.type_text("B");                    // between AA and CC
    term.type({key::kEnter, key::kEnter});  // the code, then Enter in its list
    for (int k = 0; k < c.fields_after; ++k) term.type(key::kEnter);
    EXPECT_EQ(c.screen(ctx), key::kEnter);
    EXPECT_EQ(c.value(ctx), "CC");
    EXPECT_EQ(ctx.action, action::kDone);
    EXPECT_EQ(term.keys_left(), 0u);
  }
}

TEST_F(SelectionScreenTest, LeavingTheListWithoutAPickKeepsTheTypedCode) {
  Create({"TEA"});
  build.AddTeam({.LOCATION = "BRAVES"});
  ctx.action = 9;
  term.type_text("NOPE");
  term.type({key::kEnter, key::kEsc});  // the team, then Esc in the team list
  term.type(key::kReject);              // still on the team field
  EXPECT_EQ(SEL_INV3(ctx), key::kReject);
  // The reject key runs no lookup, so the unknown team stays in the context as typed.
  EXPECT_EQ(ctx.team.str(), "NOPE");
  EXPECT_EQ(ctx.action, 9);
}

// A code past the last one opens the list with the bar on the last code,
// the nearest, and Enter takes it.
TEST_F(SelectionScreenTest, ACodePastTheLastPicksTheLastCode) {
  Create({"TEA"});
  for (const char* team : {"ANGELS", "GIANTS", "YANKEES"}) build.AddTeam({.LOCATION = team});
  for (const char* typed : {"YANKS", "ZZZ"}) {
    SCOPED_TRACE(typed);
    ctx.action = 9;
    term.type_text(typed);
    term.type({key::kEnter, key::kEnter});  // the team, then Enter in the team list
    TypeYear("0");
    EXPECT_EQ(SEL_TYRNUM(ctx), key::kEnter);
    EXPECT_EQ(ctx.team.str(), "YANKEES");
  }
}

// After Esc in the code list the first character typed replaces the code,
// so the next try is not typed in front of the refused one.
TEST_F(SelectionScreenTest, TypingAfterTheListWasLeftReplacesTheCode) {
  Create({"TEA"});
  build.AddTeam({.LOCATION = "BRAVES"});
  build.AddTeam({.LOCATION = "TIGERS"});
  ctx.action = 9;
  term.type_text("TIGERZ");
  term.type({key::kEnter, key::kEsc});  // not on file: the list, left without a pick
  term.type_text("TIGERS");
  term.type(key::kEnter);
  TypeYear("1993");
  EXPECT_EQ(SEL_INV3(ctx), key::kEnter);
  EXPECT_EQ(ctx.team.str(), "TIGERS");
  EXPECT_EQ(term.keys_left(), 0u);
}

// A code chosen on one screen does not come up on another screen that uses
// the same variable; each opens with the code it was left with.
TEST_F(SelectionScreenTest, EachScreenOpensWithItsOwnLastCode) {
  Create({"DEF", "SUB", "ABR"});
  build.Add(ctx.DEF, [&](auto& r) { r.CODE = "CREASE"; });
  build.Add(ctx.SUB, [&](auto& r) { r.CODE = "ROOKIE"; });
  auto run = [&](int (*screen)(RveldContext&), std::string_view code) {
    term.type_text(code);
    term.type(key::kEnter);
    TypeYear("0");
    EXPECT_EQ(screen(ctx), key::kEnter);
    return ctx.code.str();
  };
  EXPECT_EQ(run(SEL_INV7, "CREASE"), "CREASE");  // Defects
  EXPECT_EQ(run(SEL_INV8, ""), "");              // Sub-Set opens blank
  EXPECT_EQ(run(SEL_INV9, ""), "");              // Abbreviation too
  EXPECT_EQ(run(SEL_INV8, "ROOKIE"), "ROOKIE");
  EXPECT_EQ(run(SEL_INV7, ""), "CREASE");  // Defects opens with its own
  EXPECT_EQ(run(SEL_INV8, ""), "ROOKIE");
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(SelectionScreenTest, CompleteSetCodeMayNotBeBlankAndLeavesTheSetInItsBuffer) {
  Create({"STI"});
  build.Add(ctx.STI, [&](StinfRecord& r) {
    r.CODE = "T54";
    ASSERT_TRUE(r.ENDNUM.set_scaled(250));
  });
  // A leftover code would let the bare Enter pass; the refusal therefore also proves that opening
  // the screen cleared it.
  ctx.code = "OLD";
  term.type(key::kEnter);  // blank (cleared on opening): refused
  term.type(key::kReject);
  EXPECT_EQ(SEL_CSET(ctx), key::kReject);
  EXPECT_EQ(term.beeps(), 1);
  EXPECT_TRUE(ctx.code.blank());

  // Empties the record buffer, so the 250 read at the end must have been brought in by the
  // screen's own lookup.
  ctx.STI.clear();
  term.type_text("T54");
  term.type(key::kEnter);
  term.type({'Y', key::kEnter});
  EXPECT_EQ(SEL_CSET(ctx), key::kEnter);
  EXPECT_EQ(ctx.code.str(), "T54");
  EXPECT_EQ(ctx.include_missing.str(), "Y");
  EXPECT_EQ(ctx.STI->ENDNUM.scaled(), 250);
}

TEST_F(SelectionScreenTest, OptionFieldsTakeTheFirstLetterOfTheChoice) {
  term.type({'L', key::kEnter});
  TypeYear("1990");
  // This 3 is the top count, where the four-digit rule for years does not apply.
  TypeYear("3");
  EXPECT_EQ(SEL_INV4(ctx), key::kEnter);
  EXPECT_EQ(ctx.order.str(), "L");
  EXPECT_EQ(ctx.top.scaled(), 3);
  term.type({'T', key::kEnter});
  TypeYear("0");
  EXPECT_EQ(SEL_INV1(ctx), key::kEnter);
  EXPECT_EQ(ctx.company.str(), "T");
}

// The report with its selection screen: Esc there writes nothing; the keys
// of a full selection give the report of that selection.
TEST_F(SelectionScreenTest, AReportAsksFirstAndEscWritesNothing) {
  Create({"STA", "TEA", "PLA"});
  // Makes the report run its selection screen first, so the queued keys reach that screen through
  // Run.
  services.ask_selection = true;
  // An even choice, hence a batting statistic, which matches the "ALL BATTERS" heading expected
  // for the answer A.
  ctx.choice = 16;
  term.type(key::kEsc);
  EXPECT_EQ(Run("PRT_STAT").end, ReportEnd::kNotAsked);
  EXPECT_FALSE(ReportExists());
  EXPECT_TRUE(routed.empty());

  TypeYear("1927");
  TypeYear("1");
  term.type({'A', key::kEnter});
  EXPECT_EQ(Run("PRT_STAT").end, ReportEnd::kRouted);
  std::string text = ReportText();
  EXPECT_NE(text.find("PRINTED FOR YEAR: 1927"), std::string::npos);
  EXPECT_NE(text.find("PRINTED FOR: ALL BATTERS"), std::string::npos);
  // One routed report after two runs: the run left with Esc added nothing.
  EXPECT_EQ(routed.size(), 1u);
}

}  // namespace
}  // namespace dk::rveld
