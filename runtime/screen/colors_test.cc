/*
 * Checks how PC attribute bytes become terminal styles at each colour depth, by calling the
 * mapping functions directly with no terminal open. The tests go from choosing a depth, through
 * the styles of the separate depths and the 256-colour palette, to the runtime's own role colours.
 * Whole TerminalStyle values are mostly compared, so a field left out of an expected value must
 * still hold its default.
 */
#include "runtime/screen/colors.h"

#include <gtest/gtest.h>

#include <set>

namespace dk {
namespace {

TEST(Colors, DepthFollowsTheTerminalAndNoColor) {
  EXPECT_EQ(DepthForTerminal(0, false), ColorDepth::kMonochrome);
  EXPECT_EQ(DepthForTerminal(2, false), ColorDepth::kMonochrome);
  EXPECT_EQ(DepthForTerminal(8, false), ColorDepth::k8);
  EXPECT_EQ(DepthForTerminal(16, false), ColorDepth::k16);
  // A count between two depths takes the lower one: 88 is at least 16 but below 256.
  EXPECT_EQ(DepthForTerminal(88, false), ColorDepth::k16);
  EXPECT_EQ(DepthForTerminal(256, false), ColorDepth::k256);
  EXPECT_EQ(DepthForTerminal(0x1000000, false), ColorDepth::kDirect);
  // NO_COLOR is tested before the count, so it wins even over a terminal with 256 colours.
  EXPECT_EQ(DepthForTerminal(256, true), ColorDepth::kMonochrome);
}

TEST(Colors, EightColoursSwapRedAndBlueAndMakeBrightBold) {
  // Yellow (14) on blue (1): curses yellow is 3, blue is 4.
  EXPECT_EQ(StyleForAttr(0x1E, ColorDepth::k8), (TerminalStyle{.fg = 3, .bg = 4, .bold = true}));
  // Brown (6) on red (4).
  EXPECT_EQ(StyleForAttr(0x46, ColorDepth::k8), (TerminalStyle{.fg = 3, .bg = 1}));
  // Cyan (3) on magenta (5).
  EXPECT_EQ(StyleForAttr(0x53, ColorDepth::k8), (TerminalStyle{.fg = 6, .bg = 5}));
}

TEST(Colors, BlinkBitBlinksAndLeavesTheBackground) {
  // CF: blinking bright white on red.
  EXPECT_EQ(StyleForAttr(0xCF, ColorDepth::k8),
            (TerminalStyle{.fg = 7, .bg = 1, .bold = true, .blink = true}));
  // Here brightness is part of the colour number (7 + 8 = 15), so bold must stay false, unlike
  // with eight colours.
  EXPECT_EQ(StyleForAttr(0xCF, ColorDepth::k16), (TerminalStyle{.fg = 15, .bg = 1, .blink = true}));
  EXPECT_FALSE(StyleForAttr(0x4F, ColorDepth::k16).blink);
}

TEST(Colors, SixteenColoursUseTheBrightHalfOfThePalette) {
  EXPECT_EQ(StyleForAttr(0x08, ColorDepth::k16), (TerminalStyle{.fg = 8, .bg = 0}));
  // Foreground 9 is bright blue: its low three bits give 1, which maps to 4, and 8 is added for
  // brightness, giving 12.
  EXPECT_EQ(StyleForAttr(0x79, ColorDepth::k16), (TerminalStyle{.fg = 12, .bg = 7}));
  EXPECT_EQ(StyleForAttr(0x07, ColorDepth::k16), (TerminalStyle{.fg = 7, .bg = 0}));
}

TEST(Colors, PaletteOf256HasTheStandardCubeAndGreys) {
  EXPECT_EQ(Palette256(16), (Rgb{0, 0, 0}));
  // 19 - 16 = 3 leaves red and green at step 0 and blue at step 3, which is 175.
  EXPECT_EQ(Palette256(19), (Rgb{0, 0, 175}));
  EXPECT_EQ(Palette256(231), (Rgb{255, 255, 255}));
  EXPECT_EQ(Palette256(232), (Rgb{8, 8, 8}));
  // The grey ramp adds 10 for each entry from 232: 8 + 10 * 23 = 238.
  EXPECT_EQ(Palette256(255), (Rgb{238, 238, 238}));
}

TEST(Colors, PcColoursIn256AreDistinctAndClose) {
  std::set<int> entries;
  for (int c = 0; c < 16; ++c) {
    int entry = StyleForAttr(static_cast<Attr>(c), ColorDepth::k256).fg;
    EXPECT_GE(entry, 16) << "entries 0..15 follow the user's theme";
    entries.insert(entry);
    Rgb want = kPcPalette[c];
    Rgb got = Palette256(entry);
    // The limit is on the sum over the three channels. Light blue (85, 85, 255) lands on (95, 95,
    // 255), a sum of 20.
    EXPECT_LE(std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b), 30)
        << "colour " << c;
  }
  EXPECT_EQ(entries.size(), 16u);
  EXPECT_EQ(Nearest256({0x00, 0x00, 0xAA}), 19);
  EXPECT_EQ(Nearest256({0xFF, 0xFF, 0x55}), 227);
}

TEST(Colors, DirectColourIsExact) {
  TerminalStyle brown_on_blue = StyleForAttr(0x16, ColorDepth::kDirect);
  EXPECT_EQ(brown_on_blue.fg, 0xAA5500);
  EXPECT_EQ(brown_on_blue.bg, 0x0000AA);
  EXPECT_FALSE(brown_on_blue.bold);
}

TEST(Colors, MonochromeKeepsBarsAndBrightTextVisible) {
  struct Case {
    Attr attr;
    TerminalStyle style;
  };
  // Reverse needs a background that is not black and has a higher luma than the foreground. Blue
  // on grey (0x71) is therefore turned round, while white on blue (0x1F) is only bold. The colours
  // stay at -1 throughout.
  const Case cases[] = {
      {0x07, {}},                             // plain text
      {0x0F, {.bold = true}},                 // bright text
      {0x70, {.reverse = true}},              // black on grey: a bar
      {0x30, {.reverse = true}},              // black on cyan: a bar
      {0x1F, {.bold = true}},                 // white on blue: a window
      {0x1D, {.bold = true}},                 // light magenta on blue
      {0x4F, {.bold = true}},                 // white on red
      {0xCF, {.bold = true, .blink = true}},  // blinking warning
      {0x71, {.reverse = true}},              // blue on grey
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleForAttr(c.attr, ColorDepth::kMonochrome), c.style) << "attr " << int(c.attr);
  }
  EXPECT_EQ(StyleForAttr(RoleAttr(ColorRole::kHighlightBar), ColorDepth::kMonochrome).reverse,
            true);
}

TEST(Colors, RolesHaveUniqueNamesAndReadableColours) {
  std::set<std::string_view> names;
  for (const auto& entry : kColorRoles) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    // RoleAttr returns the first match, so a role listed twice with different attributes fails
    // here.
    EXPECT_EQ(RoleAttr(entry.role), entry.attr);
    EXPECT_NE(entry.attr & 0x0F, (entry.attr >> 4) & 0x07) << entry.name << " hides its text";
  }
}

}  // namespace
}  // namespace dk
