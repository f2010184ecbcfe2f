// For the end-to-end tests of the copies list: a collection of one card
// with one copy, and the keys from the main menu to its card list.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "data/collection_files.h"
#include "data/starting_records.h"
#include "data/testing/collection_builder.h"
#include "runtime/testing/status_check.h"
#include "runtime/testing/tmux_session.h"

namespace dk::veld::testing {

inline constexpr auto kStartWait = std::chrono::seconds(30);

struct OneCopy {
  int32_t player = 0;
  int32_t card = 0;
  int32_t copy = 0;
};

// Every file of the collection in `dir` as the start-up check makes it,
// and GRIFFEY, KEN's 1993 T 179 with one copy, line G1, in mint.
inline OneCopy MakeOneCopy(CollectionFiles& files) {
  for (RecordFile* file : files.collection_files())
    EXPECT_TRUE(dk::testing::IsOk(CreateMissingFile(*file))) << file->decl().file_name;
  dk::testing::CollectionBuilder build(files);
  OneCopy made;
  made.player = build.AddPlayer({.LAST = "GRIFFEY", .FIRST = "KEN"});
  made.card =
      build.AddCard({.NAMENUM = made.player, .YEAR = 1993, .MANUFACTURER = "T", .CARDNUMB = 179});
  build.AddCondition({.CODE = "MT", .DESCRIP = "MINT"});
  made.copy = build.AddItem(
      {.NAMENUM = made.player, .UNIQUENUM = made.card, .LABEL = "G1", .COND = "MT", .QUANTITY = 1});
  return made;
}

// Waits for the main menu of a veld just started and opens "3. Card
// Inventory" and the card list of its first player.
inline void OpenCardList(TmuxSession& veld) {
  ASSERT_TRUE(veld.wait_for("GRANDSTAND SERIES", kStartWait)) << veld.capture();
  ASSERT_TRUE(veld.send_keys({"Home", "Down", "Down", "Enter"}));
  ASSERT_TRUE(veld.wait_for("CARD INVENTORY PLAYER SELECTION")) << veld.capture();
  ASSERT_TRUE(veld.send_keys({"Enter"}));
  ASSERT_TRUE(veld.wait_for("CARD INVENTORY DISPLAY")) << veld.capture();
}

// From a list of the card inventory back to the main menu, and Exit.
inline void LeaveFromCopies(TmuxSession& veld, int lists) {
  for (int k = 0; k < lists; ++k) ASSERT_TRUE(veld.send_keys({"Escape"}));
  ASSERT_TRUE(veld.wait_for("GRANDSTAND SERIES")) << veld.capture();
  ASSERT_TRUE(veld.send_keys({"End", "Enter"}));
  ASSERT_TRUE(veld.wait_for_exit(kStartWait)) << veld.capture();
}

}  // namespace dk::veld::testing
