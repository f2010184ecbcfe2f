// The video setting: which picture mode the terminal can show, chosen by
// setdge and kept in a one-line file for logoshow.
//
//   3  16 colours, drawn with half-block characters (two pixels per cell)
//   4  256 colours, half-block characters
//   5  true colour (24-bit), half-block characters
//   6  sixel graphics (real pixels)
//   7  the kitty graphics protocol (real pixels)
//
// Any other value means that setdge has not been run. The file holds the
// digit and a newline. It is $DK_VIDEO_SETTING when that is set (tests use
// it), else $XDG_CONFIG_HOME/dugout-keeper/video, else
// $HOME/.config/dugout-keeper/video.
#pragma once

#include <optional>
#include <string>

namespace dk::logo {

inline constexpr int kFirstVideoSetting = 3;
inline constexpr int kLastVideoSetting = 7;

enum class VideoMode {
  kColour16 = 3,
  kColour256 = 4,
  kTrueColour = 5,
  kSixel = 6,
  kKitty = 7,
};

inline constexpr bool IsUsableSetting(int setting) {
  return setting >= kFirstVideoSetting && setting <= kLastVideoSetting;
}

// "true colour (24-bit), half-block characters" and so on; "" when unusable.
const char* SettingDescription(int setting);

// The environment values that decide where the setting file lives; a null
// pointer for a variable that is not set.
struct SettingEnvironment {
  const char* dk_video_setting = nullptr;
  const char* xdg_config_home = nullptr;
  const char* home = nullptr;
};

// The path of the setting file, or nullopt when none can be formed (no
// variable set).
std::optional<std::string> VideoSettingPath(const SettingEnvironment& env);

// The setting kept at `path`; 0 when the file is missing or does not hold a
// single number.
int LoadVideoSetting(const std::string& path);

// Writes `setting` to `path`, creating its folder. Returns an error text, or
// "" on success.
std::string SaveVideoSetting(const std::string& path, int setting);

}  // namespace dk::logo
