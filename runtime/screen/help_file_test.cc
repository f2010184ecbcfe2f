/*
 * Checks help files from text to screen: parsing, wrapping, the search on disk, and the window
 * that Screens draws. The first tests need only strings. HelpFileOnDisk adds a scratch folder, and
 * HelpWindow builds on it with a form on a SnapshotTerminal. The window tests queue keys with
 * type(), let accept() or show_help() consume them, and look for text in the recorded shots.
 */
#include "runtime/screen/help_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/screen/keys.h"
#include "runtime/screen/screens.h"
#include "runtime/screen/snapshot_terminal.h"
#include "runtime/testing/scratch_dir.h"

namespace dk {
namespace {

// Holds the awkward cases together: both kinds of line end, a tab, a blank line inside a section
// and one at its end, ids in lower case, and a repeated id.
constexpr std::string_view kText =
    "# VELD help\r\n"
    "[VELD1]\r\n"
    "MAIN MENU\r\n"
    "\tMove the bar.\r\n"
    "\r\n"
    "Press Enter.\r\n"
    "\r\n"
    "[veld22 VELD24]\n"
    "PLAYER LIST\n"
    "[VELD1]\n"
    "a second VELD1 section is never shown\n";

TEST(HelpFile, ParsesSectionsByTheirIds) {
  HelpFile file = HelpFile::Parse(kText);
  const auto* main_menu = file.section("VELD1");
  ASSERT_NE(main_menu, nullptr);
  // The tab in the first column becomes eight blanks; the blank line in the middle stays and the
  // one before the next header goes.
  EXPECT_EQ(*main_menu,
            (std::vector<std::string>{"MAIN MENU", "        Move the bar.", "", "Press Enter."}));
  ASSERT_NE(file.section("veld24"), nullptr);
  // Compares pointers: two ids in one header lead to the same stored lines, not to copies.
  EXPECT_EQ(file.section("VELD22"), file.section("VELD24"));
  EXPECT_EQ(file.section("VELD22")->front(), "PLAYER LIST");
  EXPECT_EQ(file.section("VELD2"), nullptr);
  // VELD1 is listed twice because ids() reports every header, though section() never gets to the
  // second.
  EXPECT_EQ(file.ids(), (std::vector<std::string>{"VELD1", "VELD22", "VELD24", "VELD1"}));
}

TEST(HelpFile, TextBeforeTheFirstHeaderAndEmptyFilesHoldNoSection) {
  // Brackets around a blank name no id, so that line is text too, and text ahead of any header is
  // dropped.
  EXPECT_TRUE(HelpFile::Parse("no header here\n[ ]\n").ids().empty());
  EXPECT_TRUE(HelpFile::Parse("").ids().empty());
  EXPECT_FALSE(HelpFile::Load("/nonexistent/dir/X.HLP").has_value());
}

TEST(HelpFile, LongLinesWrapAtTheirLastBlankThatFits) {
  // The width of 7 shows that a blank may sit just past the row: "one two" fills indexes 0 to 6
  // and the blank at 7 is where it breaks. In "a    b" at width 3 the cut falls at index 3, then
  // moves back to the end of "a" and forward to "b". Twelve blanks still give one row, an empty
  // one.
  struct Case {
    std::vector<std::string> lines;
    int width;
    std::vector<std::string> wrapped;
  } cases[] = {
      {{"one two three"}, 13, {"one two three"}},            // fits exactly
      {{"one two three"}, 12, {"one two", "three"}},         // the blank at 7 is the last that fits
      {{"one two three"}, 7, {"one two", "three"}},          // a blank right after the row
      {{"abcdefghij kl"}, 4, {"abcd", "efgh", "ij", "kl"}},  // a word longer than the row
      {{"  - a list item here"}, 10, {"  - a list", "  item", "  here"}},  // keeps the indent
      {{"a    b"}, 3, {"a", "b"}},                                         // blanks at the break go
      {{"x", "", "y"}, 5, {"x", "", "y"}},                                 // blank lines stay
      {{std::string(12, ' ')}, 5, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapHelpLines(c.lines, c.width), c.wrapped) << c.lines[0] << " / " << c.width;
    // The limit is checked apart from the expected rows, so a wrong expectation in the table
    // cannot hide a row that is too long.
    for (const std::string& line : WrapHelpLines(c.lines, c.width))
      EXPECT_LE(static_cast<int>(line.size()), c.width) << line;
  }
}

class HelpFileOnDisk : public ::testing::Test {
 protected:
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before a test reads it.
  void Write(const std::string& name, std::string_view text) { std::ofstream(dir / name) << text; }
  // Must be declared ahead of dir, which is initialized from its path.
  dk::testing::ScratchDir scratch;
  const std::filesystem::path dir{scratch.path()};
};

TEST_F(HelpFileOnDisk, IsFoundInTheDataDirectoryFirst) {
  Write("VELD.HLP", kText);
  EXPECT_EQ(FindHelpFile("VELD.HLP", dir.string()), (dir / "VELD.HLP").string());
  EXPECT_EQ(FindHelpFile("NONE.HLP", dir.string()), "");
  EXPECT_FALSE(ProgramDir().empty());
}

TEST_F(HelpFileOnDisk, IsFoundBesideTheProgram) {
  // A help file beside the test binary, none in the data directory.
  std::filesystem::path beside =
      std::filesystem::path(ProgramDir()) / ("DKTEST" + std::to_string(getpid()) + ".HLP");
  std::ofstream(beside) << "[X]\nbeside\n";
  // The process id in the name keeps test programs running at the same time off each other's
  // files.
  std::string name = beside.filename().string();
  EXPECT_EQ(FindHelpFile(name, dir.string()), beside.string());
  Write(name, "[X]\nin data\n");
  // The file beside the program still exists here, so this shows that the data directory wins and
  // not merely that it is searched.
  EXPECT_EQ(FindHelpFile(name, dir.string()), (dir / name).string());
  // This file lies outside the scratch folder, so the test has to remove it itself.
  std::filesystem::remove(beside);
}

bool Has(const std::string& shot, std::string_view text) {
  return shot.find(text) != std::string::npos;
}

class HelpWindow : public HelpFileOnDisk {
 protected:
  void SetUp() override {
    HelpFileOnDisk::SetUp();
    std::string text = "[VELD22]\n";
    for (int k = 1; k <= 40; ++k) text += "line " + std::to_string(k) + ".\n";
    text += "[FIELD7]\nhelp of one field\n";
    Write("VELD.HLP", text);
    s.set_help_file("VELD.HLP", dir.string());
    s.open(kLayout);
    s.bind(1, VarRef::Of(a, 5));
    s.bind(2, VarRef::Of(b, 5));
    s.clear_alerts();
    // Only the reject key is alerted, which leaves F1 to open the help window from within
    // accept().
    s.alert(key::kReject);
  }
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kText, .row = 3, .col = 3, .width = 5},
      {.kind = FieldKind::kText, .row = 4, .col = 3, .width = 5, .help_id = "FIELD7"}};
  static constexpr TextLayout kTexts[] = {{.row = 12,
                                           .col = 1,
                                           .text = "\xFF"
                                                   "."
                                                   "\x50"}};
  static constexpr ScreenLayout kLayout{.help_id = "VELD22", .texts = kTexts, .fields = kFields};

  // Declared before s, which is built on it and must be destroyed first.
  SnapshotTerminal vt;
  Screens s{vt};
  std::string a, b;
};

TEST_F(HelpWindow, F1ShowsTheScreensSectionScrollsAndEscRestores) {
  std::vector<std::string> before;
  for (int r = 1; r <= kScreenRows; ++r) before.push_back(vt.row_text(r));
  // With 40 lines and 17 to a page the top line runs from 0 to 23. PgDn shows 18 to 34, End 24 to
  // 40, and Up 23 to 39. The keys after Esc go to the field again.
  vt.type({key::kF1, key::kPgDn, key::kEnd, key::kUp, key::kEsc, 'x', key::kEnter});
  EXPECT_EQ(s.accept(), key::kEnter);
  EXPECT_EQ(a, "x");
  // Shot 0 is the form before F1; from shot 1 on there is one for each state of the window.
  ASSERT_GE(vt.shots().size(), 6u);
  const std::string& first = vt.shots()[1];  // the help window's first page
  EXPECT_TRUE(Has(first, "line 1."));
  EXPECT_TRUE(Has(first, "line 17."));
  EXPECT_FALSE(Has(first, "line 18."));
  EXPECT_TRUE(Has(first, "Accept: Ctrl+Enter, Ctrl+S or F10    Reject: Ctrl+Esc or Ctrl+C"));
  EXPECT_TRUE(Has(vt.shots()[2], "line 18."));  // PgDn
  EXPECT_FALSE(Has(vt.shots()[2], "line 17."));
  EXPECT_TRUE(Has(vt.shots()[3], "line 40."));  // End
  EXPECT_TRUE(Has(vt.shots()[4], "line 23."));  // Up
  // Esc closed it: the screen is the one before, with the typed x.
  for (int r = 1; r <= kScreenRows; ++r) {
    if (r == 3) continue;  // the edited field
    EXPECT_EQ(vt.row_text(r), before[static_cast<size_t>(r - 1)]) << "row " << r;
  }
  EXPECT_EQ(vt.text_at(3, 3, 5), "x    ");
}

TEST_F(HelpWindow, AFieldsOwnHelpIdWins) {
  // Field 2 names its own help id, while field 1 has none and gets the screen's VELD22.
  s.select(2);
  vt.type({key::kF1, key::kEsc, key::kEnter});
  EXPECT_EQ(s.accept(), key::kEnter);
  EXPECT_TRUE(Has(vt.shots()[1], "help of one field"));
}

TEST_F(HelpWindow, AnIdWithoutASectionSaysSo) {
  s.show_help("VELD99");
  EXPECT_TRUE(Has(vt.shots().back(), "No help is available for this screen."));
  EXPECT_TRUE(Has(vt.shots().back(), "(help id VELD99)"));
  EXPECT_TRUE(Has(vt.shots().back(), "Reject: Ctrl+Esc or Ctrl+C"));
  // VELD.HLP has been loaded by now and does hold VELD22, so the message appears only if naming a
  // new file discards the loaded one.
  s.set_help_file("MISSING.HLP", dir.string());
  s.show_help("VELD22");
  EXPECT_TRUE(Has(vt.shots().back(), "The help file MISSING.HLP was not found."));
}

TEST_F(HelpWindow, ALongLineIsWrappedNotCut) {
  Write("LONG.HLP",
        "[L]\nThe reject key leaves the screen without storing anything; the accept key "
        "stores every field and ends the form.\nnext line\n");
  s.set_help_file("LONG.HLP", dir.string());
  s.show_help("L");
  const std::string& shot = vt.shots().back();
  // The first row ends after 62 characters; with " accept" it would be 69, beyond the 66 of the
  // window.
  EXPECT_TRUE(Has(shot, "The reject key leaves the screen without storing anything; the"));
  EXPECT_TRUE(Has(shot, "accept key stores every field and ends the form."));
  EXPECT_TRUE(Has(shot, "next line"));
}

TEST_F(HelpWindow, ByteFfInAHelpTextIsACharacter) {
  // The literal is split after FF because the A that follows is a hex digit and would be read as
  // part of the escape.
  Write("FF.HLP", "[F]\n1\xFF" "A3 feet\n");
  s.set_help_file("FF.HLP", dir.string());
  s.show_help("F");
  EXPECT_TRUE(Has(vt.shots().back(), "1\u00A0A3 feet")) << vt.shots().back();
}

TEST_F(HelpWindow, F1IsTheProceduresWhenAlerted) {
  s.alert(key::kF1);
  vt.type(key::kF1);
  EXPECT_EQ(s.accept(), key::kF1);
  // The single shot is the form itself: an alerted F1 goes back to the caller and no window is
  // drawn.
  EXPECT_EQ(vt.shots().size(), 1u);
}

}  // namespace
}  // namespace dk
