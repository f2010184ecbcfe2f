#include <gmock/gmock.h>

#include <string>

#include "data/numbering.h"
#include "data/search/search_index.h"
#include "runtime/testing/fault_vfs.h"
#include "runtime/testing/status_check.h"
#include "runtime/testing/test_server.h"
#include "veld/family_names.h"
#include "veld/members/forms.h"
#include "veld/members/lists_forms_fixture.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

class EntryForm : public ListsFormsTest {
 protected:
  void AddTeam(std::string_view location, std::string_view nickname = "") {
    build.AddTeam({.LOCATION = location, .NICKNAME = nickname});
  }
  void AddPosition(std::string_view name, std::string_view pitcher) {
    build.Add(ctx().POS, [&](PositionRecord& r) {
      r.POSITION = name;
      r.PITCHYN = pitcher;
    });
  }
  // Runs a form directly with an action code.
  void Form(std::string_view name, int action) {
    ctx().action = action;
    RunForm(ctx(), *FindForm(name));
  }
  // Types a new player's last and first name and the accept key.
  void TypeRuthBabe() {
    term.type_text("RUTH");
    term.type(key::kEnter);
    term.type_text("BABE");
    term.type(key::kAccept);
  }
  // Reads the player RUTH, BABE into the buffer.
  Status GetRuthBabe() {
    ctx().PLA.clear(0);
    ctx().PLA->LAST = "RUTH";
    ctx().PLA->FIRST = "BABE";
    return ctx().PLA.get(PLA::PLA_NAME);
  }
  // The message field of a form as the script left it.
  std::string Message(std::string_view form) {
    const FormMember* f = FindForm(form);
    return term.rows[f->msg_row].substr(f->msg_col - 1, 30);
  }
};

TEST(CentredMessage, CentresInThirtyCharacters) {
  EXPECT_EQ(CentredMessage("Record will be Added"), "     Record will be Added     ");
  EXPECT_EQ(CentredMessage("  Press Enter to Delete"), "    Press Enter to Delete     ");
  EXPECT_EQ(CentredMessage(""), std::string(30, ' '));
}

TEST_F(EntryForm, EmptyCodeTableOpensTheAddFormAndTheListShowsTheNewCode) {
  // The list is empty: its add form opens at once, before any key.
  term.type_text("yankees");
  term.type(key::kEnter);
  term.type_text("bombers");
  term.type({key::kEnter, 'Y', key::kEnter});  // Big League: YES; then the closing field
  Run("TEAMS");
  ASSERT_EQ(ctx().TEA.records(), 1) << term.last_screen;
  ctx().TEA.clear(0);
  ctx().TEA->LOCATION = "YANKEES";
  ASSERT_TRUE(IsOk(ctx().TEA.get(TEA::TEAM_KEY)));
  EXPECT_EQ(ctx().TEA->NICKNAME.str(), "BOMBERS");
  EXPECT_EQ(ctx().TEA->MAJORYN.str(), "Y");
  EXPECT_EQ(Shown("TEAMS"), (std::vector<std::string>{"YANKEES"}));
}

TEST_F(EntryForm, TheSearchFollowsTheFormsAddChangeAndDelete) {
  SearchIndex index(ctx().dir.path());
  auto found = [&](std::string_view query) {
    SearchPage page;
    EXPECT_TRUE(IsOk(index.search(query, 0, 10, &page))) << query;
    std::vector<std::string> hits;
    for (const SearchHit& h : page.hits)
      hits.push_back(std::string(h.kind->kind) + " " + h.description);
    return hits;
  };
  ASSERT_THAT(found("expos"), ::testing::IsEmpty());  // the index is made first
  term.type_text("expos");
  term.type(key::kEnter);
  term.type_text("montreal");
  term.type({key::kEnter, 'Y', key::kEnter});
  Run("TEAMS");
  EXPECT_EQ(found("montreal"), (std::vector<std::string>{"CODE EXPOS, MONTREAL"}));

  term.type({key::kEnter, key::kEnter});  // change, Team unchanged
  term.type_text("nationals");
  term.type(key::kAccept);
  Run("TEAMS");
  EXPECT_THAT(found("montreal"), ::testing::IsEmpty());
  EXPECT_EQ(found("nat"), (std::vector<std::string>{"CODE EXPOS, NATIONALS"}));

  term.type({key::kDel, key::kEnter});
  Run("TEAMS");
  ASSERT_EQ(ctx().TEA.records(), 0);
  EXPECT_THAT(found("expos"), ::testing::IsEmpty());
}

TEST_F(EntryForm, ACodeThatDiffersOnlyInCaseIsADuplicateEntry) {
  AddTeam("YANKEES");
  term.type(key::kIns);
  term.type_text("Yankees");
  term.type(key::kEnter);
  Run("TEAMS");
  EXPECT_EQ(Message("ENT_TEAM"), CentredMessage("CREATES DUPLICATE ENTRY"));
  EXPECT_EQ(term.beeps(), 1);
  EXPECT_EQ(ctx().TEA.records(), 1);
}

TEST_F(EntryForm, ChangingARecordWithoutItsCodeIsNoDuplicate) {
  AddTeam("YANKEES", "OLD");
  AddTeam("METS");
  for (int i = 0; i < 1; ++i) term.type(key::kDown);  // METS, YANKEES: the bar on YANKEES
  term.type(key::kEnter);                             // change
  term.type(key::kEnter);                             // Team unchanged
  term.type_text("new");
  term.type(key::kAccept);  // the rest in one pass, then the write
  Run("TEAMS");
  EXPECT_EQ(term.beeps(), 0);
  ctx().TEA.clear(0);
  ctx().TEA->LOCATION = "YANKEES";
  ASSERT_TRUE(IsOk(ctx().TEA.get(TEA::TEAM_KEY)));
  EXPECT_EQ(ctx().TEA->NICKNAME.str(), "NEW");
  EXPECT_EQ(ctx().TEA.records(), 2);
}

TEST_F(EntryForm, DeleteModeTakesOnlyEnterOrTheAcceptKey) {
  AddTeam("YANKEES");
  term.type(key::kDel);
  term.type({'x', key::kUp});  // neither confirms
  Run("TEAMS");
  EXPECT_EQ(term.beeps(), 2);
  EXPECT_EQ(ctx().TEA.records(), 1);
  EXPECT_EQ(Message("ENT_TEAM"), CentredMessage("Press Enter to Delete"));
  // Esc cancels the delete: back on the list, the code kept.
  term.last_screen.clear();
  term.type({key::kDel, key::kEsc});
  Run("TEAMS");
  EXPECT_EQ(term.beeps(), 2);
  EXPECT_EQ(ctx().TEA.records(), 1);
  EXPECT_EQ(Shown("TEAMS"), (std::vector<std::string>{"YANKEES"}));
  EXPECT_EQ(term.last_screen.find("Press Enter to Delete"), std::string::npos);
  for (int confirm : {key::kEnter, key::kAccept}) {
    SCOPED_TRACE(confirm);
    AddTeam("METS");
    term.type({key::kDel, confirm});
    Run("TEAMS");
    EXPECT_EQ(ctx().TEA.records(), 1);
  }
}

TEST_F(EntryForm, RejectKeyAndEscLeaveWithoutWriting) {
  struct Case {
    const char* name;
    std::vector<int> keys;
  } cases[] = {
      {"reject in the first field", {'M', 'E', 'T', 'S', key::kReject}},
      {"reject in a later field", {'M', 'E', 'T', 'S', key::kEnter, 'X', key::kReject}},
      {"Esc in the first field", {key::kEsc}},
      {"Esc in a later field, back to the first and out", {'M', key::kEnter, key::kEsc, key::kEsc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx().TEA.clear(0);
    for (int k : c.keys) term.type(k);
    term.type({key::kEnter, key::kEnter, key::kEnter});  // would write if the form still ran
    Form("ENT_TEAM", action::kAdd);
    term.clear_keys();
    EXPECT_EQ(ctx().action, action::kAdd);
    EXPECT_EQ(ctx().TEA.records(), 0);
  }
}

// Another program added a player under the number this form was given:
// the write takes the number again, and both players are kept.
TEST_F(EntryForm, ANewPlayerTakesItsNumberAgainAtTheWrite) {
  AddPlayer("AARON", "HANK", 4);
  int32_t shown = 0;
  ASSERT_TRUE(IsOk(NextNumber(ctx().CDS, ctx().PLA, &shown)));
  ASSERT_EQ(shown, 5);
  {
    DataDir there(ctx().dir.path());
    File<PlayerRecord> pla(there);
    pla.clear();
    pla->NAMENUM = 5;
    pla->LAST = "MAYS";
    ASSERT_TRUE(IsOk(AddNumbered(ctx().CDS, pla)));
    ASSERT_EQ(pla->NAMENUM, 5);
  }
  TypeRuthBabe();
  Form("ENT_NAME", action::kAdd);
  ASSERT_EQ(ctx().action, action::kDone) << term.last_screen;
  EXPECT_EQ(ctx().PLA.records(), 3);
  ASSERT_TRUE(IsOk(GetRuthBabe()));
  EXPECT_EQ(ctx().PLA->NAMENUM, 6);
}

// A write refused by a full disk keeps the form open with what was typed:
// the same Enter saves it once there is room.
TEST_F(EntryForm, AFullDiskKeepsTheFormAndItsValuesToSaveAgain) {
  AddPlayer("AARON", "HANK");
  dk::testing::FaultVfs vfs;
  ctx().close_all();
  ctx().dir.set_sqlite_vfs(vfs.name());
  ASSERT_EQ(ctx().PLA.records(), 1);  // opened: the next writes are the add's
  ctx().PLA.clear(0);                 // a new record, as the list's Ins gives it
  vfs.fill_disk_from(1, "PLAYER.DAT");
  TypeRuthBabe();           // the write: the disk is full
  term.type(key::kAccept);  // again, once there is room
  const size_t retry_left = 1;
  std::string refused_screen;
  term.before_read = [&] {
    if (term.keys_left() == retry_left && refused_screen.empty()) {
      refused_screen = term.dump();
      vfs.fill_disk_from(0);
    }
  };
  Form("ENT_NAME", action::kAdd);
  term.before_read = nullptr;
  ctx().close_all();  // files opened through the VFS end before it does
  ctx().dir.set_sqlite_vfs("");
  EXPECT_NE(refused_screen.find(std::string(families::kDiskFullRetry)), std::string::npos)
      << refused_screen;
  EXPECT_NE(refused_screen.find("RUTH"), std::string::npos) << refused_screen;
  EXPECT_NE(refused_screen.find("BABE"), std::string::npos) << refused_screen;
  EXPECT_EQ(refused_screen.find("DAMAGED"), std::string::npos) << refused_screen;
  ASSERT_EQ(ctx().action, action::kDone) << term.last_screen;
  EXPECT_EQ(ctx().PLA.records(), 2);
  EXPECT_TRUE(IsOk(GetRuthBabe()));
}

class EntryFormOnServer : protected dk::testing::OnTestServer, public EntryForm {
 protected:
  void SetUp() override { DK_REQUIRE_SERVER(); }
};

TEST_F(EntryFormOnServer, ALostServerKeepsTheFormAndItsValuesToSaveAgain) {
  AddPlayer("AARON", "HANK");
  ASSERT_FALSE(ctx().dir.database().empty());
  ASSERT_EQ(ctx().PLA.records(), 1);
  ctx().PLA.clear(0);  // a new record, as the list's Ins gives it
  TypeRuthBabe();           // the write: the server has stopped
  term.type(key::kAccept);  // again, once it answers
  auto& server = dk::testing::TestServer::Shared();
  std::string refused_screen;
  term.before_read = [&] {
    if (term.keys_left() == 2) server.kill();
    if (term.keys_left() == 1 && refused_screen.empty()) {
      refused_screen = term.dump();
      ASSERT_TRUE(server.start());
    }
  };
  Form("ENT_NAME", action::kAdd);
  term.before_read = nullptr;
  EXPECT_NE(refused_screen.find(std::string(families::kServerLostRetry)), std::string::npos)
      << refused_screen;
  EXPECT_NE(refused_screen.find("RUTH"), std::string::npos) << refused_screen;
  EXPECT_NE(refused_screen.find("BABE"), std::string::npos) << refused_screen;
  ASSERT_EQ(ctx().action, action::kDone) << term.last_screen;
  EXPECT_EQ(ctx().PLA.records(), 2);
  EXPECT_TRUE(IsOk(GetRuthBabe()));
}

// A refused date or amount says why on the message line; the next key
// taken gives the line back its prompt. The beep stays.
TEST_F(EntryForm, ARefusedValueSaysWhyOnTheMessageLine) {
  struct Case {
    std::string date, paid;  // typed into Date and Paid
    std::vector<int> then;   // keys after the refusal
    std::string_view shown;
  } cases[] = {
      {"02301993", "", {}, "NOT A VALID DATE"},
      {"12311800", "", {}, "FIRST DATE IS 01/01/1801"},
      {"01011993", "-", {}, "NO MINUS SIGN HERE"},
      {"01011993", "1x", {}, "NUMBERS ONLY"},
      {"02301993", "", {key::kBackspace}, "Record will be Added"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date + c.paid);
    ctx().PRG.clear(0);
    term.last_screen.clear();
    term.type_text("BECKETT");
    term.type(key::kEnter);
    term.type_text("12");
    term.type(key::kEnter);
    term.type_text(c.date);
    term.type(key::kEnter);
    term.type_text(c.paid);
    for (int k : c.then) term.type(k);
    int beeps = term.beeps();
    Form("ENT_PRG", action::kAdd);
    term.clear_keys();
    EXPECT_GT(term.beeps(), beeps);
    EXPECT_EQ(Message("ENT_PRG"), CentredMessage(c.shown)) << term.last_screen;
    EXPECT_EQ(ctx().PRG.records(), 0);
  }
}

// Walking back up to correct a field never throws the form away.
TEST_F(EntryForm, UpInTheFirstFieldStaysThere) {
  ctx().PLA.clear(0);
  term.type_text("ruth");
  term.type(key::kEnter);
  term.type_text("babe");
  term.type({key::kUp, key::kUp, key::kUp, key::kShiftTab});  // one Up too many, and more
  term.type({key::kEnd});
  term.type_text("X");  // still in Last: RUTHX
  term.type(key::kAccept);
  Form("ENT_NAME", action::kAdd);
  EXPECT_EQ(ctx().action, action::kDone) << term.last_screen;
  ASSERT_EQ(ctx().PLA.records(), 1);
  ASSERT_TRUE(IsOk(ctx().PLA.set(PLA::PLA_NAME)));
  ASSERT_TRUE(IsOk(ctx().PLA.next()));
  EXPECT_EQ(ctx().PLA->LAST.str(), "RUTHX");
  EXPECT_EQ(ctx().PLA->FIRST.str(), "BABE");
}

// A code found by its read is written as the code record holds it.
TEST_F(EntryForm, AFoundCodeIsWrittenAsItsRecordHoldsIt) {
  AddPosition("PITCHER", "Y");
  ctx().PLA.clear(0);
  ctx().PLA->LAST = "RYAN";
  ctx().PLA->FIRST = "NOLAN";
  term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  term.type_text("pItChEr");
  term.type({key::kEnter, key::kAccept});
  Form("ENT_NAME", action::kAdd);
  ASSERT_EQ(ctx().action, action::kDone) << term.last_screen;
  ctx().PLA.clear(0);
  ctx().PLA->LAST = "RYAN";
  ctx().PLA->FIRST = "NOLAN";
  ASSERT_TRUE(IsOk(ctx().PLA.get(PLA::PLA_NAME)));
  EXPECT_EQ(ctx().PLA->POSITION.str(), "PITCHER");
}

// A form opened from a lookup list (a code added there) leaves the calling
// form's own prompt behind, not its own.
TEST_F(EntryForm, ANestedFormGivesBackTheCallersPrompt) {
  AddPlayer("RYAN", "NOLAN");
  ctx().PLA.clear(0);
  ctx().PLA->LAST = "RYAN";
  ctx().PLA->FIRST = "NOLAN";
  ASSERT_TRUE(IsOk(ctx().PLA.get(PLA::PLA_NAME)));
  term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  term.type_text("PITCHER");
  term.type(key::kEnter);  // unknown: the empty position list opens its add form
  term.type_text("PITCHER");
  term.type({key::kEnter, 'Y', key::kEnter});  // the position is added
  term.type(key::kEnter);                      // and picked
  Form("ENT_NAME", action::kChange);
  EXPECT_EQ(ctx().POS.records(), 1);
  EXPECT_EQ(Message("ENT_NAME"), CentredMessage("Record will be Changed")) << term.last_screen;
}

TEST_F(EntryForm, ErrorTextStaysUntilTheNextFieldPutsThePromptBack) {
  AddPlayer("RUTH", "BABE");
  auto fill = [&] {
    ctx().PLA.clear(0);
    ctx().PLA->LAST = "RUTH";
    ctx().PLA->FIRST = "BABE";
    term.last_screen.clear();
    term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter});  // to Nick: duplicate
  };
  fill();
  Form("ENT_NAME", action::kAdd);
  EXPECT_EQ(Message("ENT_NAME"), CentredMessage("CREATES DUPLICATE ENTRY"));
  EXPECT_EQ(term.beeps(), 1);
  fill();
  term.type_text("BAMBINO");  // the cursor is back on Nick
  term.type(key::kEnter);
  Form("ENT_NAME", action::kAdd);
  EXPECT_EQ(Message("ENT_NAME"), CentredMessage("Record will be Added"));
  EXPECT_EQ(term.beeps(), 2);
}

TEST_F(EntryForm, WriteRefusedForADuplicateKeyShowsTheErrorAndWritesNothing) {
  // A blank team skips the season's duplicate test; the write catches it.
  build.AddSeason({.NAMENUM = 1, .YEAR = 1990});
  ctx().STA.clear(0);
  ctx().PLA->NAMENUM = 1;  // the form holds the season to the player in the buffer
  term.type_text("1990");
  term.type({key::kEnter, key::kAccept});
  Form("ENT_STATPIT", action::kAdd);
  EXPECT_EQ(Message("ENT_STATPIT"), CentredMessage("CREATES DUPLICATE KEY"));
  EXPECT_EQ(ctx().STA.records(), 1);
  EXPECT_EQ(ctx().action, action::kAdd);
}

TEST_F(EntryForm, LookupLeftWithoutAChoiceKeepsTheTypedValue) {
  AddTeam("METS");
  ctx().CAR.clear(0);
  // Year, company, number, then a team that is not there: the team list
  // opens; Esc there brings the form back to the team with "CUBS" in it.
  term.type_text("1987");
  term.type({key::kEnter, 'T', key::kEnter});
  term.type_text("12");
  term.type(key::kEnter);
  term.type_text("CUBS");
  term.type({key::kEnter, key::kEsc});
  Form("ENT_CARDS", action::kAdd);
  EXPECT_EQ(ctx().CAR->TEAM.str(), "CUBS");
  EXPECT_EQ(term.rows[11].substr(33, 4), "CUBS");
  EXPECT_EQ(ctx().CAR.records(), 0);
}

TEST_F(EntryForm, AcceptKeyRunsEveryCheckOnceAndLooksUpABlankTeam) {
  AddTeam("METS");
  ctx().CAR.clear(0);
  ctx().CAR->YEAR = 1987;
  ctx().CAR->MANUFACTURER = "T";
  ctx().CAR->CARDNUMB = 5;
  // The pass reaches the blank team, which is looked up: the list opens at
  // METS and Enter picks it; the pass then goes on to the write.
  term.type({key::kAccept, key::kEnter, key::kAccept});
  Form("ENT_CARDS", action::kAdd);
  EXPECT_EQ(ctx().action, action::kDone);
  ASSERT_EQ(ctx().CAR.records(), 1);
  EXPECT_EQ(ctx().CAR->TEAM.str(), "METS");
}

TEST_F(EntryForm, PlayerTakesThePitcherFlagOfThePositionReadOrChosen) {
  AddPosition("CATCHER", "N");
  AddPosition("PITCHER", "Y");
  struct Case {
    const char* typed;
    std::vector<int> in_list;  // keys for the position list, if it opens
    const char* position;
    const char* flag_before;
    const char* flag;
  } cases[] = {
      {"pitcher", {}, "PITCHER", "", "Y"},         // read: stored as the code record holds it
      {"pit", {key::kEnter}, "PITCHER", "", "Y"},  // the list opens at the next code
      {"", {}, "", "Y", "Y"},                      // blank: a flag the player has is kept
      {"", {}, "", "", "N"},                       // blank, no flag: an other player
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " flag before: " + c.flag_before);
    ctx().POS.clear(0);
    ctx().POS->PITCHYN = "Y";  // whatever position was read last
    ctx().PLA.clear(0);
    ctx().PLA->PITCHYN = c.flag_before;
    ctx().PLA->LAST = "RUTH";
    ctx().PLA->FIRST = "BABE";
    term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
    term.type_text(c.typed);
    term.type(key::kEnter);
    for (int k : c.in_list) term.type(k);
    term.type(key::kReject);
    Form("ENT_NAME", action::kAdd);
    EXPECT_EQ(ctx().PLA->POSITION.str(), c.position);
    EXPECT_EQ(ctx().PLA->PITCHYN.str(), c.flag);
    EXPECT_EQ(ctx().delete_scope, 1);
  }
}

// A team that cards and season lines name is deleted only through a warning
// that counts them (whatever the case of the names); Esc keeps the team, and
// the card form's record under the team list is as it was.
TEST_F(EntryForm, TeamDeleteWarnsWithTheCountOfCardsAndSeasons) {
  AddTeam("YANKEES");
  const int32_t ruth = AddPlayer("RUTH", "BABE");
  build.AddCard({.UNIQUENUM = 1, .NAMENUM = ruth, .TEAM = "YANKEES"});
  build.AddCard({.UNIQUENUM = 2, .NAMENUM = ruth, .TEAM = "Yankees"});
  build.AddCard({.UNIQUENUM = 3, .NAMENUM = ruth, .TEAM = "RED SOX"});
  build.AddSeason({.NAMENUM = ruth, .YEAR = 1927, .TEAM = "YANKEES"});
  ctx().CAR.clear(0);
  ctx().CAR->UNIQUENUM = 3;
  ASSERT_TRUE(IsOk(ctx().CAR.get(CAR::CARD_UNIQUE)));
  const Pointer card_read = ctx().CAR.pointer();

  term.type({key::kDel, key::kEnter});
  Run("TEAMS");
  EXPECT_NE(term.last_screen.find("TEAM YANKEES IS NAMED BY"), std::string::npos)
      << term.last_screen;
  EXPECT_NE(term.last_screen.find("2 CARDS AND 1 SEASON LINES."), std::string::npos)
      << term.last_screen;
  EXPECT_EQ(ctx().CAR.pointer(), card_read);
  EXPECT_EQ(ctx().CAR->TEAM.str(), "RED SOX");

  term.type({key::kDel, key::kEnter, key::kEsc});
  Run("TEAMS");
  EXPECT_EQ(ctx().TEA.records(), 1);
  term.type({key::kDel, key::kEnter, key::kEnter});
  Run("TEAMS");
  EXPECT_EQ(ctx().TEA.records(), 0);
  // The cards and seasons keep the name.
  EXPECT_EQ(ctx().CAR.records(), 3);
  EXPECT_EQ(ctx().STA.records(), 1);
}

TEST_F(EntryForm, PlayerDeleteGoesThroughTheWarningScreen) {
  int32_t ruth = AddPlayer("RUTH", "BABE");
  AddPlayer("MAYS", "WILLIE");
  build.AddCard({.UNIQUENUM = 1, .NAMENUM = ruth});

  // The script ends on the warning screen: the reject key keeps everything.
  term.type({key::kDown, key::kDel, key::kEnter});
  Run("SEL_NAME");
  EXPECT_NE(term.last_screen.find("PRESS ENTER TO DELETE OR ESCAPE TO SAVE"), std::string::npos);
  EXPECT_EQ(ctx().PLA.records(), 2);

  // Esc on the warning keeps everything; the form returns with action::kDelete.
  ctx().PLA.clear(0);
  ctx().PLA->LAST = "RUTH";
  ctx().PLA->FIRST = "BABE";
  ASSERT_TRUE(IsOk(ctx().PLA.get(PLA::PLA_NAME)));
  term.type({key::kEnter, key::kEsc});
  Form("ENT_NAME", action::kDelete);
  EXPECT_EQ(ctx().action, action::kDelete);
  EXPECT_EQ(ctx().PLA.records(), 2);
  EXPECT_EQ(ctx().CAR.records(), 1);

  // Other keys beep on the warning; Enter deletes the player and his card.
  term.last_screen.clear();
  term.type({key::kDown, key::kDel, key::kEnter, 'x', key::kEnter});
  Run("SEL_NAME");
  EXPECT_EQ(term.beeps(), 1);
  EXPECT_EQ(ctx().PLA.records(), 1);
  EXPECT_EQ(ctx().CAR.records(), 0);
  EXPECT_EQ(Shown("SEL_NAME"), (std::vector<std::string>{"MAYS"}));
}

TEST_F(EntryForm, ANewPlayerRepeatingTheLastNumberedOneIsADuplicateEntry) {
  // Numbering the new player reads the highest-numbered one last; that
  // record still counts as a duplicate of the new one.
  AddPlayer("AARON", "HANK");
  AddPlayer("RUTH", "BABE");
  term.type(key::kIns);
  term.type_text("RUTH");
  term.type(key::kEnter);
  term.type_text("BABE");
  term.type({key::kEnter, key::kEnter, key::kEnter});
  Run("SEL_NAME");
  EXPECT_EQ(Message("ENT_NAME"), CentredMessage("CREATES DUPLICATE ENTRY"));
  EXPECT_EQ(ctx().PLA.records(), 2);
}

TEST_F(EntryForm, EnterOnAPlayerOpensTheListOfHisCards) {
  int32_t ruth = AddPlayer("RUTH", "BABE");
  int32_t mays = AddPlayer("MAYS", "WILLIE");
  int number = 1;
  for (int32_t owner : {ruth, mays, ruth}) {
    build.AddCard(
        {.UNIQUENUM = number, .NAMENUM = owner, .YEAR = static_cast<int16_t>(1930 + number++)});
  }
  term.type({key::kDown, key::kEnter});  // RUTH
  Run("SEL_CARD");
  EXPECT_NE(term.rows[4].find("RUTH, BABE"), std::string::npos) << term.rows[4];
  EXPECT_EQ(Shown("SEL_CARDINFO"), (std::vector<std::string>{"1931", "1933"}));
}

TEST_F(EntryForm, ListRowsShowFieldsOfRelatedRecords) {
  build.AddCard({.UNIQUENUM = 7, .YEAR = 1952, .CARDNUMB = 311});
  for (int32_t card : {7, 8}) {  // card 8 does not exist
    build.AddAutograph(
        {.CARDNUM = card, .DATE = 1000 + card, .LASTNAME = card == 7 ? "MANTLE" : "NOCARD"});
  }
  Run("AUTOGR");
  const ListMember* m = FindList("AUTOGR");
  std::string first = term.rows[m->bar_row];
  std::string second = term.rows[m->bar_row + 1];
  EXPECT_NE(first.find("MANTLE"), std::string::npos);
  EXPECT_EQ(first.substr(51, 4), " 311");
  EXPECT_EQ(first.substr(56, 4), "1952");
  EXPECT_NE(second.find("NOCARD"), std::string::npos);
  EXPECT_EQ(second.substr(51, 9), std::string(9, ' ')) << "a missing card shows blank";
}

TEST_F(EntryForm, AnUnknownCodeCanBeAddedInTheLookupListAndPicked) {
  // The position table is empty: the player's position opens its list, the
  // empty list opens the position form, the new position is picked.
  ctx().PLA.clear(0);
  ctx().PLA->LAST = "RYAN";
  ctx().PLA->FIRST = "NOLAN";
  term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  term.type_text("pitcher");
  term.type(key::kEnter);  // not found: the empty position list opens its form at once
  term.type_text("PITCHER");
  term.type({key::kEnter, 'Y', key::kEnter});  // Pitcher: YES; written
  term.type(key::kEnter);                      // the new position is picked
  term.type(key::kAccept);                     // the player is written
  Form("ENT_NAME", action::kAdd);
  EXPECT_EQ(ctx().action, action::kDone);
  EXPECT_EQ(ctx().POS.records(), 1);
  ASSERT_EQ(ctx().PLA.records(), 1);
  EXPECT_EQ(ctx().PLA->POSITION.str(), "PITCHER");
  EXPECT_EQ(ctx().PLA->PITCHYN.str(), "Y");
}

// A form's displays show what its display step put there; a completion pass
// skips the step, and the rules keep their counts in the run's locals.
constexpr FormText kStepTexts[] = {{11, 36, "STEPS"}};
// clang-format off
constexpr FormField kStepFields[] = {
    {.row = 14, .col = 35, .prompt = "Team", .field = "TEA:LOCATION", .kind = FieldKind::kText, .width = 15},
    {.row = 15, .col = 35, .prompt = "Nickname", .field = "TEA:NICKNAME", .kind = FieldKind::kText, .width = 25},
};
// clang-format on
constexpr FormDisplay kStepDisplays[] = {{.row = 20, .col = 10, .field = "CON:DESCRIP"}};
void CountStep(ProgramContext& ctx, FormRun& run) {
  if (run.passing()) return;
  int64_t steps = ++run.locals()[0];
  ctx.CON->DESCRIP = "STEP " + std::to_string(steps);
  ctx.choice = static_cast<int>(steps);
}
constexpr FormHooks kStepHooks{.before_field = &CountStep};
constexpr FormMember kStepForm{.name = "ENT_STEPS",
                               .msg_row = 12,
                               .msg_col = 26,
                               .file = "TEAMS.DAT",
                               .texts = kStepTexts,
                               .fields = kStepFields,
                               .hooks = &kStepHooks,
                               .displays = kStepDisplays};

TEST_F(EntryForm, DisplaysShowTheDisplayStepAndAPassSkipsIt) {
  ctx().action = action::kAdd;
  term.type_text("METS");
  term.type(key::kEnter);  // the keys run out on Nickname
  RunForm(ctx(), kStepForm);
  // Before the opening field, the team and the nickname.
  EXPECT_EQ(term.rows[20].substr(9, 20), "STEP 3              ");
  term.clear_keys();
  term.last_screen.clear();
  ctx().action = action::kAdd;
  ctx().TEA.clear(0);
  term.type_text("METS");
  term.type({key::kEnter, key::kAccept});
  RunForm(ctx(), kStepForm);
  EXPECT_EQ(ctx().action, action::kDone);
  EXPECT_EQ(ctx().TEA.records(), 1);
  // The three steps before, one more after the accept key; none in the pass.
  EXPECT_EQ(ctx().choice, 4);
}

}  // namespace
}  // namespace dk::veld
