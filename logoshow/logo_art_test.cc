/*
 * Checks that the block font covers the logo texts and that DrawLogo gives three different
 * pictures of the requested size.
 */
#include "logoshow/logo_art.h"

#include <gtest/gtest.h>

#include <set>

#include "logoshow/logo_names.h"

namespace dk::logo {
namespace {

TEST(LogoArt, TheFontHasEveryLetterOfTheLogoTexts) {
  for (const char* text : {"DUGOUT", "KEEPER", "GRANDSTAND", "SERIES"})
    EXPECT_TRUE(FontCovers(text)) << text;
  EXPECT_FALSE(FontCovers("DUGOUT?"));
}

TEST(LogoArt, EachLogoIsDrawnAtTheSizeAskedAndTheyDiffer) {
  // Holds the colour bytes of the logos drawn so far; insert reports false when an equal picture
  // is already there.
  std::set<std::vector<uint8_t>> seen;
  for (const LogoMember& logo : kLogos) {
    SCOPED_TRACE(logo.letters);
    const Picture pic = DrawLogo(logo.letters, 160, 100);
    ASSERT_EQ(pic.width, 160);
    ASSERT_EQ(pic.height, 100);
    std::set<uint32_t> colours;
    std::vector<uint8_t> bytes;
    for (const Rgba& c : pic.pixels) {
      colours.insert(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
      bytes.insert(bytes.end(), {c.r, c.g, c.b});
    }
    EXPECT_GT(colours.size(), 8u) << "a picture, not a plain fill";
    EXPECT_TRUE(seen.insert(bytes).second) << "same as another logo";
  }
  // Unknown code letters give an empty picture, whatever size is asked for.
  EXPECT_EQ(DrawLogo("XX", 10, 10).width, 0);
}

}  // namespace
}  // namespace dk::logo
