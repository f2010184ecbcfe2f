/*
 * Checks the ranking of terminal facts, the reading of compiled terminfo entries and the parsing
 * of query answers. Entry builds terminfo bytes in memory, which are passed straight to the parser
 * or written into a scratch folder for the lookup by name. The last test feeds parsed answers back
 * into DetectSetting, which joins the two halves.
 */
#include "logoshow/setting_detect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/testing/scratch_dir.h"

namespace dk::logo {
namespace {

TEST(SettingDetect, BestModeTheFactsAllow) {
  struct Case {
    TerminalFacts facts;
    int want;
  };
  // Several rows satisfy more than one rule, so they pin the order as well as the rules: the kitty
  // row also has true colour and 256 colours, yet wants 7. The sixel attribute appears both in the
  // middle and last before the 'c'. The final two rows separate a known count of 2 from an unknown
  // one.
  const Case cases[] = {
      {{"", "truecolor", 256, "", false}, 0},
      {{"dumb", "", -1, "", false}, 0},
      {{"xterm-kitty", "truecolor", 256, "\x1b[?62;22c", true}, 7},
      {{"xterm", "truecolor", 256, "\x1b[?62;4;22c", false}, 6},
      {{"xterm", "truecolor", 256, "\x1b[?64;22;4c", false}, 6},
      {{"xterm", "truecolor", 256, "\x1b[?62;14;22c", false}, 5},  // 14 is not 4
      {{"xterm-256color", "", -1, "", false}, 4},
      {{"screen", "", 256, "", false}, 4},
      {{"linux", "", 8, "", false}, 3},
      {{"vt100", "", 2, "", false}, 0},
      {{"someterm", "", -1, "", false}, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectSetting(c.facts), c.want) << c.facts.term << " " << c.facts.device_attributes;
  }
}

// A compiled terminfo entry with `colours` as its 14th number.
std::string Entry(bool wide_numbers, int colours) {
  std::string e;
  auto put16 = [&](int v) {
    e += static_cast<char>(v & 0xFF);
    e += static_cast<char>((v >> 8) & 0xFF);
  };
  put16(wide_numbers ? 0x021E : 0x011A);
  const std::string names = "test|a test terminal";
  put16(static_cast<int>(names.size() + 1));
  put16(3);   // booleans: odd total, so a pad byte follows
  put16(15);  // numbers
  put16(0);
  put16(0);
  e += names;
  e += '\0';
  e += std::string(3, '\1');
  // Matches the reader, which rounds the start of the numbers up to an even offset.
  if (e.size() % 2) e += '\0';
  for (int i = 0; i < 15; ++i) {
    const int v = i == 13 ? colours : -1;
    put16(v);
    // The upper half repeats the sign, so -1 becomes FF FF FF FF and 256 becomes 00 01 00 00.
    if (wide_numbers) put16(v < 0 ? 0xFFFF : 0);
  }
  return e;
}

TEST(SettingDetect, ReadsTheColoursOfCompiledTerminfoEntries) {
  EXPECT_EQ(TerminfoColoursOf(Entry(false, 256)), 256);
  EXPECT_EQ(TerminfoColoursOf(Entry(true, 8)), 8);
  EXPECT_EQ(TerminfoColoursOf(Entry(true, -1)), 0) << "an entry without colours";
  // The colour count sits at bytes 62 and 63 (12 + 21 + 3, then 13 * 2), well past the 30 kept.
  EXPECT_EQ(TerminfoColoursOf(Entry(false, 256).substr(0, 30)), -1) << "cut short";
  // These are exactly 12 bytes, so the length test passes and the magic number is what rejects
  // them.
  EXPECT_EQ(TerminfoColoursOf("not terminfo"), -1);

  const dk::testing::ScratchDir scratch;
  const std::filesystem::path dir = scratch.path();
  std::filesystem::create_directories(dir / "q");
  std::filesystem::create_directories(dir / "71");  // hexadecimal folder of 'q'
  std::ofstream(dir / "q" / "qterm", std::ios::binary) << Entry(false, 88);
  std::ofstream(dir / "71" / "qhex", std::ios::binary) << Entry(true, 16);
  EXPECT_EQ(TerminfoColours("qterm", {"/nonexistent", dir.string()}), 88);
  // The file exists only in the hexadecimal folder, so the lookup must go on after the letter
  // folder fails.
  EXPECT_EQ(TerminfoColours("qhex", {dir.string()}), 16);
  EXPECT_EQ(TerminfoColours("qnone", {dir.string()}), -1);
  // The slash alone gets the name refused, before a file is opened.
  EXPECT_EQ(TerminfoColours("../q/qterm", {dir.string()}), -1);
}

TEST(SettingDetect, ParsesTheQueryAnswers) {
  TerminalFacts f;
  EXPECT_FALSE(ParseQueryAnswers("\x1b_Gi=31;OK\x1b\\\x1b[?62;4", &f)) << "answer not complete";
  EXPECT_TRUE(ParseQueryAnswers("\x1b_Gi=31;OK\x1b\\\x1b[?62;4;22c", &f));
  EXPECT_TRUE(f.kitty_graphics);
  EXPECT_EQ(f.device_attributes, "\x1b[?62;4;22c");
  TerminalFacts g;
  EXPECT_TRUE(ParseQueryAnswers("\x1b[?1;2c", &g));
  EXPECT_FALSE(g.kitty_graphics);
  // Parameters 1 and 2 do not include 4, so the 8 colours decide.
  EXPECT_EQ(DetectSetting({"xterm", "", 8, g.device_attributes, g.kitty_graphics}), 3);
}

}  // namespace
}  // namespace dk::logo
