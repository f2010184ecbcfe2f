/*
 * Checks the order of the path variables, a save and load round trip in a scratch folder, and the
 * range of usable settings.
 */
#include "logoshow/video_setting.h"

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/testing/scratch_dir.h"

namespace dk::logo {
namespace {

TEST(VideoSetting, PathComesFromTheFirstVariableSet) {
  EXPECT_EQ(VideoSettingPath({"/t/v", "/x", "/h"}), "/t/v");
  EXPECT_EQ(VideoSettingPath({"", "/x", "/h"}), "/x/dugout-keeper/video");
  EXPECT_EQ(VideoSettingPath({nullptr, nullptr, "/h"}), "/h/.config/dugout-keeper/video");
  EXPECT_EQ(VideoSettingPath({nullptr, nullptr, nullptr}), std::nullopt);
}

TEST(VideoSetting, SavedSettingIsLoadedAndBadFilesGiveZero) {
  const dk::testing::ScratchDir dir;
  // The "sub" folder is not made here, so the save has to create it.
  const std::string path = dir.file("sub/video");
  EXPECT_EQ(LoadVideoSetting(path), 0) << "missing file";
  EXPECT_EQ(SaveVideoSetting(path, 6), "");
  EXPECT_EQ(LoadVideoSetting(path), 6);
  // These cover no text, no leading number, and a number with more after it.
  for (const char* text : {"", "x5", "5 6", "five"}) {
    std::ofstream(path) << text;
    EXPECT_EQ(LoadVideoSetting(path), 0) << '"' << text << '"';
  }
}

TEST(VideoSetting, UsableSettingsAreThreeToSeven) {
  for (int s = -1; s <= 9; ++s) {
    EXPECT_EQ(IsUsableSetting(s), s >= 3 && s <= 7) << s;
    // A description must exist for exactly the usable settings, which keeps the switch and the
    // range in step.
    EXPECT_EQ(*SettingDescription(s) != '\0', IsUsableSetting(s)) << s;
  }
}

}  // namespace
}  // namespace dk::logo
