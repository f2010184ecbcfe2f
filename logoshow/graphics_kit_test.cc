/*
 * Checks what TerminalGraphicsKit sends to a terminal by searching the raw output that
 * VirtualTerminal records. The fixture writes one whole and one cut PCX file into a scratch
 * folder, and KitConfig points the kits at it. SETVIDEO has to come before PICREAD, because in
 * text mode the kit draws nothing. Window sizes come from the config's callback, so centring, cell
 * size and a window that is too small can be tested without a real terminal.
 */
#include "logoshow/graphics_kit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "logoshow/pcx_encoder.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/scratch_dir.h"

namespace dk::logo {
namespace {

class TerminalKit : public ::testing::Test {
 protected:
  void SetUp() override {
    Picture pic(8, 5, {0, 0, 255, 255});
    Write("GOOD.PCX", EncodePcx(pic, PcxKind::k24Bit));
    std::vector<uint8_t> cut = EncodePcx(pic, PcxKind::k24Bit);
    // Only the end of the file is lost: the header stays whole, so the damage shows when the pixel
    // data runs out.
    cut.resize(cut.size() - 3);
    Write("CUT.PCX", cut);
  }

  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // The kit keeps a reference to t_, so it must not outlive the fixture. The window callback stays
  // at its default: 80 x 25 cells, pixel size unknown.
  TerminalGraphicsKit Kit(int stored = 5) {
    return TerminalGraphicsKit(
        t_, KitConfig{.stored_setting = stored, .picture_dirs = {dir_.string()}});
  }

  VirtualTerminal t_;
  dk::testing::ScratchDir scratch_;
  // Declared after scratch_, since members are initialised in order and this one reads scratch_.
  const std::filesystem::path dir_{scratch_.path()};
};

TEST_F(TerminalKit, GetVideoReturnsTheStoredSetting) {
  // 0 and 9 are not usable modes but come back unchanged: GETVIDEO does not check the setting, its
  // caller does.
  for (int stored : {0, 3, 7, 9}) EXPECT_EQ(Kit(stored).GETVIDEO(0), stored);
}

TEST_F(TerminalKit, UnusableModeStaysInTextAndDrawsNothing) {
  TerminalGraphicsKit kit = Kit();
  // 2 and 8 lie just outside the usable range of 3 to 7.
  for (int setting : {0, 2, 8}) {
    kit.SETVIDEO(setting);
    EXPECT_EQ(kit.mode(), 0) << setting;
  }
  kit.PICREAD("GOOD.PCX", 0, 0, 0);
  kit.CLRSCREEN();
  kit.SETTEXT();
  EXPECT_EQ(t_.raw_output(), "");
}

TEST_F(TerminalKit, MissingOrDamagedPicturesDrawNothing) {
  TerminalGraphicsKit kit = Kit();
  kit.SETVIDEO(5);
  // Taken after SETVIDEO, so that what entering the mode sends does not count as drawing.
  const std::string before = t_.raw_output();
  for (const char* name : {"NONE.PCX", "CUT.PCX"}) {
    kit.PICREAD(name, 0, 0, 0);
    EXPECT_EQ(t_.raw_output(), before) << name;
    EXPECT_NE(kit.last_error().find(name), std::string::npos) << kit.last_error();
  }
  kit.PICREAD("GOOD.PCX", 0, 0, 0);
  EXPECT_EQ(kit.last_error(), "");
  EXPECT_NE(t_.raw_output(), before);
}

TEST_F(TerminalKit, EachModeDrawsWithItsOwnSequences) {
  struct Case {
    int mode;
    const char* must_contain;
  };
  const Case cases[] = {
      {3, "\x1b[34;44m\u2580"},                // pure blue is PC colour 1, ANSI 4
      {4, "\x1b[38;5;21;48;5;21m\u2580"},      // cube blue
      {5, "\x1b[38;2;0;0;255;48;2;0;0;255m"},  // exact colour
      {6, "\x1b[1;1H\x1bP0;1;0q\"1;1;800;480"},
      {7, "\x1b_Ga=T,f=24,s=800,v=500,c=80,r=25,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    VirtualTerminal t;
    TerminalGraphicsKit kit(t,
                            KitConfig{.stored_setting = c.mode, .picture_dirs = {dir_.string()}});
    kit.SETVIDEO(kit.GETVIDEO(0));
    kit.CLRSCREEN();
    kit.PICREAD("GOOD.PCX", 0, 0, 0);
    EXPECT_NE(t.raw_output().find(c.must_contain), std::string::npos);
    // A line feed on the bottom row would scroll the picture up.
    EXPECT_EQ(t.raw_output().find("\x1b[25;1H\n"), std::string::npos);
  }
}

TEST_F(TerminalKit, DrawsWhereTheGridLiesOnALargerTerminal) {
  for (int mode : {3, 6, 7}) {
    SCOPED_TRACE(mode);
    VirtualTerminal t;
    TerminalGraphicsKit kit(
        t, KitConfig{.stored_setting = mode, .picture_dirs = {dir_.string()}, .window = [] {
                       // The margins are (31 - 25) / 2 = 3 rows and (120 - 80) / 2 = 20 columns,
                       // so the grid starts at row 4, column 21, and its last row is 28.
                       return WindowSize{.rows = 31, .cols = 120};
                     }});
    kit.SETVIDEO(mode);
    kit.PICREAD("GOOD.PCX", 0, 0, 0);
    const std::string& out = t.raw_output();
    // Half blocks start at the grid's top left and end on its row 25; the
    // real-pixel pictures are placed relative to it.
    if (mode == 3) {
      EXPECT_NE(out.find("\x1b[4;21H\x1b["), std::string::npos);
      EXPECT_NE(out.find("\x1b[28;21H"), std::string::npos);
      EXPECT_EQ(out.find("\x1b[29;"), std::string::npos);
    } else if (mode == 6) {
      EXPECT_NE(out.find("\x1b[4;21H\x1bP"), std::string::npos);
    } else {
      EXPECT_NE(out.find("\x1b[4;21H\x1b_G"), std::string::npos);
    }
  }
}

TEST_F(TerminalKit, TakesTheCellSizeFromTheWindowWhenItIsKnown) {
  VirtualTerminal t;
  TerminalGraphicsKit kit(
      t, KitConfig{.stored_setting = 6, .picture_dirs = {dir_.string()}, .window = [] {
                     return WindowSize{.rows = 25, .cols = 80, .x_pixels = 640, .y_pixels = 400};
                   }});
  kit.SETVIDEO(6);
  kit.PICREAD("GOOD.PCX", 0, 0, 0);
  // 8 x 16 pixel cells, the last row left free: 640 x 384.
  EXPECT_NE(t.raw_output().find("\"1;1;640;384"), std::string::npos);
}

// A window smaller than the grid shows the terminal's notice that it is too
// small; no picture is drawn over it, and it is not cleared away.
TEST_F(TerminalKit, DrawsNothingOverTheNoticeOfATooSmallWindow) {
  WindowSize window{.rows = 24, .cols = 80};
  VirtualTerminal t;
  // The callback captures `window` by reference, so the assignment further down changes the size
  // the kit sees at its next drawing.
  TerminalGraphicsKit kit(t, KitConfig{.stored_setting = 5,
                                       .picture_dirs = {dir_.string()},
                                       .window = [&window] { return window; }});
  kit.SETVIDEO(5);
  const std::string after_setvideo = t.raw_output();
  kit.CLRSCREEN();
  kit.PICREAD("GOOD.PCX", 0, 0, 0);
  EXPECT_EQ(t.raw_output(), after_setvideo);
  EXPECT_NE(kit.last_error().find("smaller"), std::string::npos) << kit.last_error();
  // Made large enough, the next picture is drawn again.
  window = {.rows = 25, .cols = 80};
  kit.PICREAD("GOOD.PCX", 0, 0, 0);
  EXPECT_EQ(kit.last_error(), "");
  EXPECT_NE(t.raw_output().find("\u2580"), std::string::npos);
  // Read just before SETTEXT, so that the difference counts its refresh alone.
  const int refreshes = t.refreshes();
  kit.SETTEXT();
  EXPECT_EQ(t.refreshes(), refreshes + 1) << "the text screen, or the notice, drawn again";
}

TEST_F(TerminalKit, SetTextRedrawsTheUntouchedTextScreen) {
  t_.put(1, 1, U'A', MakeAttr(15, 4));
  t_.show_cursor(true);
  const std::string before = t_.dump();
  TerminalGraphicsKit kit = Kit(7);
  kit.SETVIDEO(7);
  kit.CLRSCREEN();
  kit.PICREAD("GOOD.PCX", 0, 0, 0);
  const int refreshes = t_.refreshes();
  kit.SETTEXT();
  EXPECT_EQ(kit.mode(), 0);
  EXPECT_EQ(t_.dump(), before);
  EXPECT_EQ(t_.attr_at(1, 1), MakeAttr(15, 4));
  EXPECT_EQ(t_.refreshes(), refreshes + 1);
  const std::string& out = t_.raw_output();
  // The last clearing of the screen is taken as the start of SETTEXT's redraw; the cursor must be
  // shown after it.
  const size_t text_again = out.rfind("\x1b[2J");
  ASSERT_NE(text_again, std::string::npos);
  // The search starts at the last image sent, so an earlier delete command cannot satisfy it.
  EXPECT_NE(out.find("\x1b_Ga=d", out.rfind("\x1b_Ga=T")), std::string::npos) << "images removed";
  EXPECT_NE(out.find("\x1b[?25h", text_again), std::string::npos) << "cursor shown again";
}

}  // namespace
}  // namespace dk::logo
