// Set completion end to end: dk enters a checklist, veld runs in tmux at
// 80x25, the set's completion is read from the Helpful Tools screen, a copy
// is added from the set's card list, and the completion changes, in veld
// and in dk's status alike.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "data/collection_files.h"
#include "data/for_each_record.h"
#include "data/testing/collection_builder.h"
#include "runtime/testing/built_program.h"
#include "runtime/testing/status_check.h"
#include "runtime/testing/tmux_session.h"
#include "veld/testing/shell_fixture.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

// What a command prints on its standard output.
std::string Output(const std::string& command) {
  // A command that cannot be started gives an empty string, and its exit status is not looked at,
  // so callers judge by the text alone.
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  // A line longer than 255 characters arrives in pieces, which the appending joins again.
  std::array<char, 256> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
  pclose(pipe);
  return out;
}

// Given to the waits for the program's start and for its end; the other waits take the default of
// wait_for.
constexpr auto kStartWait = std::chrono::seconds(30);

TEST(SetCompletionEndToEnd, CopyAddedFromTheSetListRaisesTheCompletion) {
  DK_REQUIRE_PROGRAM("veld");
  DK_REQUIRE_PROGRAM("dk");
  testing::ScratchDir folder;
  {
    // The temporary stream is closed at the end of this statement, so the whole list is on disk
    // before dk reads it. Its four cards are the base of every percentage below.
    std::ofstream(folder.file("list.json"))
        << R"({"name": "1993 Topps Baseball", "sets": [{"name": "Series 1", "cards": [)"
           R"({"number": "1", "name": "Robin Yount"}, {"number": "2", "name": "Barry Bonds"},)"
           R"({"number": "3", "name": "Ryne Sandberg"}, {"number": "4", "name": "Roger Clemens"})"
           R"(]}]})";
  }
  const std::string dk = ::dk::testing::ProgramFolder() + "/dk --data " + folder.path();
  ASSERT_NE(
      Output(dk + " checklist import " + folder.file("list.json")).find("cards entered:       4"),
      std::string::npos);
  {
    // The codes the inventory form looks up.
    CollectionFiles files(folder.path());
    // MT, NONE and BOX1 are typed into the inventory form further down. The scope ends these files
    // before veld starts on the same folder.
    dk::testing::CollectionBuilder build(files);
    build.AddCondition({.CODE = "MT", .DESCRIP = "MINT"});
    build.Add(files.DEF, [](DefectsRecord& r) { r.CODE = "NONE"; });
    build.Add(files.STR, [](StrlocRecord& r) { r.CODE = "BOX1"; });
  }

  TmuxSession veld({.command = {dk::testing::BuiltProgram("veld")}, .working_dir = folder.path()});
  ASSERT_TRUE(veld.started()) << veld.error();
  ASSERT_TRUE(veld.wait_for("GRANDSTAND SERIES", kStartWait)) << veld.capture();
  // Home gives the arrow keys a fixed starting item; the number of steps after it depends on the
  // order of the menu's items.
  ASSERT_TRUE(veld.send_keys({"Home", "Down", "Down", "Right", "Right", "Enter"}));
  ASSERT_TRUE(veld.wait_for("Card Set Completion")) << veld.capture();
  ASSERT_TRUE(veld.send_keys({"Home", "Down", "Down", "Enter"}));
  ASSERT_TRUE(veld.wait_for("SET COMPLETION")) << veld.capture();
  // Four cards in the set, none held yet: the starting point for the comparison after the copy is
  // added.
  ASSERT_TRUE(veld.wait_for("93TOP   1993 Topps Baseball              4      0     0.0%"))
      << veld.capture();

  ASSERT_TRUE(veld.send_keys({"Enter"}));
  ASSERT_TRUE(veld.wait_for("SET 93TOP: 0 OF 4 CARDS HELD, 0.0% COMPLETE")) << veld.capture();
  // The heading alone does not show that the rows are drawn, and the next keys count on card 2
  // being there.
  ASSERT_TRUE(veld.wait_for("BONDS")) << veld.capture();
  ASSERT_TRUE(veld.send_keys({"Down", "IC"}));  // Ins on card 2
  ASSERT_TRUE(veld.wait_for("CARD INVENTORY ENTRY")) << veld.capture();
  // Shows that the form is about to add a record, before any value is typed.
  ASSERT_TRUE(veld.wait_for("Record will be Added")) << veld.capture();
  // The order is that of the form's fields, with Enter ending each value. The last "1" is the
  // quantity found in the record at the end.
  for (const char* value : {"A", "MT", "NONE", "BOX1", "1"}) {
    ASSERT_TRUE(veld.send_text(value));
    ASSERT_TRUE(veld.send_keys({"Enter"}));
  }
  // One of four is 25.0%. Waiting for the new heading also keeps the row checks below from reading
  // the list as it was before the copy.
  ASSERT_TRUE(veld.wait_for("SET 93TOP: 1 OF 4 CARDS HELD, 25.0% COMPLETE")) << veld.capture();
  EXPECT_NE(veld.capture_row(7).find("BONDS"), std::string::npos) << veld.capture();
  EXPECT_NE(veld.capture_row(7).find("HELD"), std::string::npos) << veld.capture();
  // The row above belongs to another card: only the card that got the copy may be marked.
  EXPECT_EQ(veld.capture_row(6).find("HELD"), std::string::npos) << veld.capture();

  ASSERT_TRUE(veld.send_keys({"Escape"}));
  // The completion screen showed 0 and 0.0% before, so going back to it must bring up the new
  // figures.
  ASSERT_TRUE(veld.wait_for("93TOP   1993 Topps Baseball              4      1    25.0%"))
      << veld.capture();
  ASSERT_TRUE(veld.send_keys({"Escape"}));
  ASSERT_TRUE(veld.wait_for("Card Set Completion")) << veld.capture();
  // The first item leads back to the main menu, whose last item ends the program.
  ASSERT_TRUE(veld.send_keys({"Home", "Enter"}));
  ASSERT_TRUE(veld.wait_for("GRANDSTAND SERIES")) << veld.capture();
  ASSERT_TRUE(veld.send_keys({"End", "Enter"}));
  // The data files are opened below only after veld has ended.
  ASSERT_TRUE(veld.wait_for_exit(kStartWait)) << veld.capture();

  // The copy is in the inventory, and dk counts it the same way.
  CollectionFiles files(folder.path());
  // The checks inside the callback would pass unnoticed on an empty inventory; the count proves
  // that exactly one record was seen.
  int items = 0;
  ASSERT_TRUE(IsOk(ForEachRecord(files.INV, [&] {
    ++items;
    EXPECT_EQ(files.INV->QUANTITY.get(), 1);
    EXPECT_EQ(files.INV->COND.str(), "MT");
  })));
  EXPECT_EQ(items, 1);
  const std::string status = Output(dk + " checklist status 93TOP");
  EXPECT_NE(status.find("4 cards, 1 held, 25.0% complete"), std::string::npos) << status;
  // Card 2 is held, which leaves 1, 3 and 4.
  EXPECT_NE(status.find("missing (3):\n  1 3 4\n"), std::string::npos) << status;
}

}  // namespace
}  // namespace dk::veld
