/*
 * Checks file lookup in a context with one file of its own, and a menu run through ProgramMenuHost
 * on a virtual terminal with typed keys. TestProgram stands between the two: its call() notes the
 * choice value that the menu had set by then.
 */
#include "families/program_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/printer_files.h"
#include "families/menu_engine.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/virtual_terminal.h"

namespace dk::families {
namespace {

// A program with one file of its own that knows one procedure, "KNOWN", and
// records every call of it with the choice value it saw.
class TestProgram : public ProgramContext {
 public:
  explicit TestProgram(Terminal& term) : ProgramContext("/nonexistent", term) {
    // CFG is already constructed when this body runs, so its address can be declared here.
    declare_files({&CFG});
  }
  bool call(std::string_view name) override {
    if (name != "KNOWN") return false;
    calls.push_back(std::string(name) + "@" + std::to_string(choice));
    return true;
  }
  File<Vu3cnfgRecord> CFG{kVu3cnfgDecl, dir};
  std::vector<std::string> calls;
};

TEST(ProgramContext, FindsTheCollectionFilesAndTheProgramsOwn) {
  VirtualTerminal term;
  TestProgram ctx(term);
  // The one extra file is CFG, which must also come last.
  ASSERT_EQ(ctx.program_files().size(), ctx.collection_files().size() + 1);
  EXPECT_EQ(ctx.program_files().back(), &ctx.CFG);
  EXPECT_EQ(ctx.file("PLA"), &ctx.PLA);
  EXPECT_EQ(ctx.file_named("CARDSOLD.DAT"), &ctx.CDS);
  EXPECT_EQ(ctx.file("CFG"), &ctx.CFG);
  EXPECT_EQ(ctx.file_named(ctx.CFG.decl().file_name), &ctx.CFG);
  EXPECT_EQ(ctx.file("XYZ"), nullptr);
  EXPECT_EQ(ctx.file_named("XYZ.DAT"), nullptr);
}

constexpr menus::MenuItem kItems[] = {
    {"1. Known", 5, 5, 0, menus::Call("KNOWN")},
    {"2. Unknown", 6, 5, 0, menus::Call("UNKNOWN")},
    {"3. Program", 7, 5, 0, menus::Run("OTHER.EXE")},
    {"X. Exit", 8, 5, 0, menus::Leave()},
};
constexpr menus::MenuDecl kMenu{.name = "TESTMENU", .base_colour = 0x07, .items = kItems};

TEST(ProgramMenuHost, CallsByTheContextsNameAndBeepsForWhatItCannotRun) {
  VirtualTerminal term;
  TestProgram ctx(term);
  menus::ProgramMenuHost host(ctx);
  // Item 1, item 2 (unknown), item 3 (a program), then the exit item.
  term.type(
      {key::kEnter, key::kDown, key::kEnter, key::kDown, key::kEnter, key::kEnd, key::kEnter});
  menus::RunMenu(host, kMenu);
  // "@1" proves that choice was set before the procedure ran.
  EXPECT_EQ(ctx.calls, std::vector<std::string>{"KNOWN@1"});
  // One beep for the unknown procedure and one for the program item.
  EXPECT_EQ(term.beeps(), 2);
  // The exit item sets choice too: it is item 4.
  EXPECT_EQ(ctx.choice, 4);
  EXPECT_EQ(term.keys_left(), 0u);
}

}  // namespace
}  // namespace dk::families
