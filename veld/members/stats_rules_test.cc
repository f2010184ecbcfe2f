/*
 * Checks the season counters, the career ratios and the season screens built on them, from plain
 * arithmetic up to whole runs of lists and forms. The first tests call the counters and ratios
 * directly. The list tests write seasons to the data files, queue the keys a user would press, run
 * a list and read the totals from fixed columns of screen row 24. Keys must be queued before the
 * run that reads them. The form tests open a season form without its list, so they set the player
 * and season buffers themselves.
 */
#include "veld/members/stats_rules.h"

#include <string>
#include <vector>

#include "runtime/testing/status_check.h"
#include "veld/family_names.h"
#include "veld/members/forms.h"
#include "veld/members/lists_forms_fixture.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

// Every other counter stays 0 from the array's initializer, so a case shows only how innings and
// thirds carry.
SeasonCounters Innings(int64_t whole, int64_t thirds) {
  SeasonCounters c;
  c.v[SeasonCounters::kWhole] = whole;
  c.v[SeasonCounters::kThirds] = thirds;
  return c;
}

TEST(SeasonCounters, ThirdsOfAnInningStayBetweenZeroAndTwo) {
  // Taking off may have to borrow: 10 innings and 1 third less 3 and 2 thirds leaves -1 third, so
  // one whole inning becomes 3 thirds and the result is 6 and 2. Adding carries the other way: 2 +
  // 2 + 2 thirds end as 2 whole innings and 0.
  struct Case {
    std::vector<std::pair<SeasonCounters, int>> steps;  // season, sign
    int64_t whole, thirds;
  } cases[] = {
      {{{Innings(100, 2), 1}, {Innings(50, 1), 1}}, 151, 0},
      {{{Innings(100, 2), 1}, {Innings(50, 2), 1}}, 151, 1},
      {{{Innings(151, 0), 1}, {Innings(50, 1), -1}}, 100, 2},
      {{{Innings(10, 1), 1}, {Innings(3, 2), -1}}, 6, 2},
      {{{Innings(10, 1), 1}, {Innings(10, 1), -1}}, 0, 0},
      {{{Innings(0, 2), 1}, {Innings(0, 2), 1}, {Innings(0, 2), 1}}, 2, 0},
  };
  for (const Case& c : cases) {
    SeasonCounters sum;
    for (const auto& [season, sign] : c.steps) sum.add(season, sign);
    EXPECT_EQ(sum.v[SeasonCounters::kWhole], c.whole);
    EXPECT_EQ(sum.v[SeasonCounters::kThirds], c.thirds);
  }
}

TEST(SeasonCounters, CareerRatiosAndTheirZeroDivisions) {
  SeasonCounters pitcher = Innings(151, 0);
  // The array counts from 0 and the record's fields from 1, so index 7 is SB8, the field
  // AddPitching fills with earned runs.
  pitcher.v[7] = 60;  // earned runs
  EXPECT_NEAR(CareerEra(pitcher), 60.0 * 9 / 151, 1e-9);
  pitcher.v[SeasonCounters::kThirds] = 1;
  // A third counts as 0.33, not as 1/3. The tolerance is tight enough to tell them apart: 540 /
  // 151.33 and 540 / 151.3333 differ by about 0.00008.
  EXPECT_NEAR(CareerEra(pitcher), 60.0 * 9 / 151.33, 1e-9);
  pitcher.v[SeasonCounters::kThirds] = 2;
  EXPECT_NEAR(CareerEra(pitcher), 60.0 * 9 / 151.67, 1e-9);
  EXPECT_EQ(CareerEra(SeasonCounters{}), 0);

  SeasonCounters batter;
  batter.v[1] = 500;  // at bats
  batter.v[3] = 150;  // hits
  batter.v[4] = 30;   // doubles
  batter.v[5] = 5;    // triples
  batter.v[6] = 20;   // home runs
  EXPECT_NEAR(CareerBattingAverage(batter), 0.3, 1e-12);
  // 95 singles + 60 + 15 + 80 = 250 bases.
  EXPECT_NEAR(CareerSluggingAverage(batter), 0.5, 1e-12);
  // The hits stay at 150, so the zero comes from the guard on the divisor and not from an empty
  // numerator.
  batter.v[1] = 0;
  EXPECT_EQ(CareerBattingAverage(batter), 0);
  EXPECT_EQ(CareerSluggingAverage(batter), 0);
}

// A pitcher and a batter, a big-league team and a minor-league team.
class SeasonLists : public ListsFormsTest {
 protected:
  SeasonLists() {
    AddTeam("YANKEES", "Y");
    AddTeam("TOLEDO", "N");
    pitcher_ = AddPlayer("FORD", "WHITEY", 0, "Y");
    batter_ = AddPlayer("MANTLE", "MICKEY", 0, "N");
  }
  // The totals go by this flag of the team, not by anything stored in the season.
  void AddTeam(std::string_view location, std::string_view major) {
    build.AddTeam({.LOCATION = location, .MAJORYN = major});
  }
  // The season names its team by text only, and nothing here checks that the team exists; a test
  // can therefore store one for an unknown team.
  void AddPitching(int32_t year, std::string_view team, int16_t wins, int16_t innings,
                   uint8_t thirds, int16_t earned_runs) {
    build.Add(ctx().STA, [&](StatsRecord& r) {
      r.NAMENUM = pitcher_;
      r.YEAR = year;
      r.TEAM = team;
      r.SB1 = wins;
      r.SP2 = innings;
      r.SP4 = thirds;
      r.SB8 = earned_runs;
    });
  }
  // Doubles and triples are not set, so each hit that is not a home run counts as one base in the
  // slugging average.
  void AddBatting(int32_t year, std::string_view team, int16_t at_bats, int16_t hits,
                  int16_t home_runs) {
    build.Add(ctx().STA, [&](StatsRecord& r) {
      r.NAMENUM = batter_;
      r.YEAR = year;
      r.TEAM = team;
      r.SB2 = at_bats;
      r.SB4 = hits;
      r.SB7 = home_runs;
    });
  }
  // The list takes its player from the PLA buffer, so the record is read in full before the run. A
  // failed ASSERT here leaves only this helper; the calling test goes on to its own checks.
  void RunSeasons(std::string_view list, int32_t player) {
    ctx().PLA.clear(0);
    ctx().PLA->NAMENUM = player;
    ASSERT_TRUE(IsOk(ctx().PLA.get(PLA::PLA_KEY)));
    ctx().action = action::kChange;
    Run(list);
  }
  // Columns `col` to `col + width - 1` of the totals line.
  std::string Totals(int col, int width) { return term.rows[24].substr(col - 1, width); }

  int32_t pitcher_ = 0, batter_ = 0;
};

TEST_F(SeasonLists, PitchersTotalsCountOnlyBigLeagueSeasons) {
  // Were the TOLEDO season counted, wins would be 38 and earned runs 90. The other two also test
  // the carry: 2 thirds and 1 third make the 151st inning.
  AddPitching(1955, "YANKEES", 18, 100, 2, 40);
  AddPitching(1956, "TOLEDO", 9, 80, 1, 30);
  AddPitching(1957, "YANKEES", 11, 50, 1, 20);
  RunSeasons("ENT_PITSTAT", pitcher_);
  EXPECT_EQ(Shown("ENT_PITSTAT"), (std::vector<std::string>{"1955", "1956", "1957"}))
      << "the minor-league season is listed";
  EXPECT_EQ(Totals(2, 6), "Totals");
  EXPECT_EQ(Totals(11, 6), "  3.58");  // 60 * 9 / 151
  EXPECT_EQ(Totals(18, 3), " 29");
  EXPECT_EQ(Totals(26, 4), " 151");
  EXPECT_EQ(Totals(31, 1), "0");
  EXPECT_EQ(Totals(56, 4), "  60");
}

TEST_F(SeasonLists, SeasonOfATeamMissingFromTheTeamFileDoesNotCount) {
  AddPitching(1955, "YANKEES", 18, 100, 0, 40);
  // No team of this name was added. Its 9 wins would bring the total to 27.
  AddPitching(1956, "NOWHERE", 9, 80, 0, 30);
  RunSeasons("ENT_PITSTAT", pitcher_);
  EXPECT_EQ(Totals(18, 3), " 18");
}

TEST_F(SeasonLists, BattersAveragesAndAPlayerWithoutAtBats) {
  AddBatting(1956, "YANKEES", 533, 188, 52);
  RunSeasons("ENT_OTHNON", batter_);
  EXPECT_EQ(Totals(3, 6), "Totals");
  EXPECT_EQ(Totals(14, 4), ".353");  // 188 / 533 = 0.3527
  // 136 singles + 4 * 52 = 344 bases / 533 = 0.6454
  EXPECT_EQ(Totals(75, 4), ".645");
  EXPECT_EQ(Totals(24, 4), " 533");

  term.last_screen.clear();
  // Once the 1956 season is erased only this minor-league one is left. Counted, it would show
  // .400; left out, there are no at bats and both averages fall to zero.
  AddBatting(1957, "TOLEDO", 100, 40, 3);
  ctx().STA.clear(0);
  ctx().STA->NAMENUM = batter_;
  ctx().STA->YEAR = 1956;
  ctx().STA->TEAM = "YANKEES";
  ASSERT_TRUE(IsOk(ctx().STA.get(STA::STA_UNIQUE)));
  ASSERT_TRUE(IsOk(ctx().STA.erase()));
  RunSeasons("ENT_OTHNON", batter_);
  EXPECT_EQ(Totals(14, 4), ".000");
  EXPECT_EQ(Totals(75, 4), ".000");
}

TEST_F(SeasonLists, ASluggingAverageOfOneOrMoreShowsItsIntegerDigit) {
  AddBatting(1956, "YANKEES", 4, 3, 2);  // 1 + 8 = 9 bases in 4 at bats
  RunSeasons("ENT_OTHNON", batter_);
  // The integer digit stands in column 74, just left of the four columns that hold an average
  // below one.
  EXPECT_EQ(Totals(74, 5), "2.250");
}

TEST_F(SeasonLists, AnAverageFallingBelowOneLeavesNoDigitBehind) {
  AddBatting(1956, "YANKEES", 4, 3, 2);
  AddBatting(1957, "YANKEES", 1, 0, 0);  // 9 bases in 5 at bats: 1.800
  // The keys act on the first row, 1956: Del opens the deletion and Enter confirms it.
  term.type({key::kDel, key::kEnter});   // 1956 deleted: 0 bases in 1 at bat
  RunSeasons("ENT_OTHNON", batter_);
  ASSERT_EQ(ctx().STA.records(), 1) << term.last_screen;
  EXPECT_EQ(Totals(74, 5), " .000") << term.last_screen;
  // The digit's place shows the totals line's base colour again.
  EXPECT_EQ(term.attrs[24][74], 0x07);
  // Only the digit's column changes colour; the value's own columns keep theirs.
  EXPECT_EQ(term.attrs[24][75], 0x1F);
}

TEST_F(SeasonLists, TotalsFollowEveryWrittenChangeAddAndDelete) {
  AddPitching(1955, "YANKEES", 18, 100, 2, 40);
  AddPitching(1957, "YANKEES", 11, 50, 1, 20);
  // Both seasons together give 29 wins and 60 earned runs. The change makes it 20 + 49 = 69;
  // losing 1955 by move or delete leaves 11 and 20.
  struct Case {
    const char* what;
    std::vector<int> keys;
    const char* wins;
    const char* earned_runs;
  } cases[] = {
      // Enter on 1955: the earned runs (the 13th field) become 49.
      {"change", {key::kEnter}, " 29", "  69"},
      // The same change left with the reject key writes nothing.
      {"kept", {key::kEnter}, " 29", "  60"},
      // 1955 moved to the minor-league team: its counters come off.
      {"team", {key::kEnter, key::kEnter}, " 11", "  20"},
      {"delete", {key::kDel, key::kEnter}, " 11", "  20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    term.last_screen.clear();
    for (int k : c.keys) term.type(k);
    std::string what = c.what;
    if (what == "change" || what == "kept") {
      // The case's own Enter has opened the form; these twelve pass the fields before the earned
      // runs.
      for (int i = 0; i < 12; ++i) term.type(key::kEnter);
      term.type_text("49");
      term.type(what == "change" ? key::kAccept : key::kReject);
    } else if (what == "team") {
      // Typing replaces letter by letter, so the trailing blanks wipe out the S that six letters
      // would leave.
      term.type_text("TOLEDO  ");  // over the 7 letters of YANKEES
      term.type(key::kAccept);
    }
    RunSeasons("ENT_PITSTAT", pitcher_);
    EXPECT_EQ(Totals(18, 3), c.wins) << term.last_screen;
    EXPECT_EQ(Totals(56, 4), c.earned_runs);
    // Start again from the two seasons.
    ASSERT_TRUE(IsOk(ctx().STA.create()));
    AddPitching(1955, "YANKEES", 18, 100, 2, 40);
    AddPitching(1957, "YANKEES", 11, 50, 1, 20);
  }
}

TEST_F(SeasonLists, AnAddedSeasonCountsWhenItIsABigLeagueSeason) {
  AddPitching(1955, "YANKEES", 18, 100, 2, 40);
  // Ins: 1958 for the Yankees with 14 wins, 2 thirds of an inning.
  term.type(key::kIns);
  term.type_text("1958");
  term.type(key::kEnter);
  term.type_text("YANKEES");
  // The first Enter leaves the team and the second passes the ERA, which puts the cursor on wins.
  term.type({key::kEnter, key::kEnter});
  term.type_text("14");
  term.type({key::kEnter, key::kEnter, key::kEnter});
  term.type_text("2");
  term.type(key::kAccept);
  RunSeasons("ENT_PITSTAT", pitcher_);
  ASSERT_EQ(ctx().STA.records(), 2) << term.last_screen;
  EXPECT_EQ(Totals(18, 3), " 32");
  // 2 thirds and 2 thirds make 4: one more whole inning and 1 third left over.
  EXPECT_EQ(Totals(26, 4), " 101");
  EXPECT_EQ(Totals(31, 1), "1");
}

TEST_F(SeasonLists, PlayersAreListedByTheirPitcherFlag) {
  // A blank flag puts a player in neither list.
  AddPlayer("NOFLAG", "JOE", 0, "");
  Run("PITCH_STAT");
  EXPECT_EQ(Shown("PITCH_STAT"), (std::vector<std::string>{"FORD"}));
  term.last_screen.clear();
  Run("OTH_STAT");
  EXPECT_EQ(Shown("OTH_STAT"), (std::vector<std::string>{"MANTLE"}));
}

// A player typed in Player Information without a position is an other
// player, whatever position was read before.
TEST_F(SeasonLists, APlayerTypedWithoutAPositionIsListedWithTheOtherPlayers) {
  ctx().POS.clear(0);
  // Stands for a pitcher's position read earlier. If the form took the flag from this buffer, RUTH
  // would be listed with the pitchers.
  ctx().POS->PITCHYN = "Y";
  ctx().PLA.clear(0);
  ctx().PLA->LAST = "RUTH";
  ctx().PLA->FIRST = "BABE";
  // Last, first, middle and nickname kept, the position left blank; written.
  term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kAccept});
  ctx().action = action::kAdd;
  RunForm(ctx(), *FindForm("ENT_NAME"));
  ASSERT_EQ(ctx().PLA.records(), 3) << term.last_screen;
  Run("OTH_STAT");
  EXPECT_EQ(Shown("OTH_STAT"), (std::vector<std::string>{"MANTLE", "RUTH"}));
  term.last_screen.clear();
  Run("PITCH_STAT");
  EXPECT_EQ(Shown("PITCH_STAT"), (std::vector<std::string>{"FORD"}));
}

class SeasonForms : public ListsFormsTest {
 protected:
  void Form(std::string_view name, int action) {
    ctx().action = action;
    RunForm(ctx(), *FindForm(name));
  }
  // The place comes from the form's own table, with columns counted from 1.
  std::string Message(std::string_view form) {
    const FormMember* f = FindForm(form);
    return term.rows[f->msg_row].substr(f->msg_col - 1, 30);
  }
};

TEST_F(SeasonForms, YearNeedsFourDigitsAndTheSeasonBelongsToThePlayer) {
  ctx().PLA->NAMENUM = 12;
  for (std::string_view form : {"ENT_STATPIT", "ENT_STATOTH"}) {
    SCOPED_TRACE(form);
    term.last_screen.clear();
    // The season buffer is emptied, so the 12 found in it afterwards can only have come from the
    // form.
    ctx().STA.clear(0);
    term.type_text("987");
    term.type(key::kEnter);
    Form(form, 1);
    EXPECT_EQ(Message(form), CentredMessage("ENTER 4 DIGITS FOR YEAR"));
    EXPECT_EQ(ctx().STA->NAMENUM, 12);

    term.last_screen.clear();
    ctx().STA.clear(0);
    term.type_text("1987");
    term.type(key::kEnter);
    Form(form, 1);
    EXPECT_EQ(Message(form), CentredMessage("")) << "a good year clears the message";
  }
}

TEST_F(SeasonForms, ThirdsOfAnInningAboveTwoAreRefused) {
  ctx().PLA->NAMENUM = 1;
  ctx().STA.clear(0);
  // A valid year is already in place, so the first Enter gets past the four-digit check.
  ctx().STA->YEAR = 1960;
  // Year, team, ERA, wins, losses, innings, then 3 thirds.
  for (int i = 0; i < 6; ++i) term.type(key::kEnter);
  term.type_text("3");
  term.type(key::kEnter);
  term.type_text("2");
  term.type(key::kAccept);
  Form("ENT_STATPIT", action::kAdd);
  // The 3 is refused with one beep and the cursor stays, so the 2 goes into the same field and is
  // what gets written.
  EXPECT_EQ(term.beeps(), 1);
  ASSERT_EQ(ctx().STA.records(), 1) << term.last_screen;
  EXPECT_EQ(ctx().STA->SP4, 2);
}

}  // namespace
}  // namespace dk::veld
