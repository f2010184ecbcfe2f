/*
 * Finds, reads and writes the small file that keeps the chosen setting. VideoSettingPath works
 * only on the values it is given, and its result is the path to hand to the load and save
 * functions. Loading reports every failure as 0, whereas saving returns a text that says what went
 * wrong.
 */
#include "logoshow/video_setting.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/text/regular_file.h"

namespace dk::logo {

const char* SettingDescription(int setting) {
  switch (setting) {
    case 3:
      return "16 colours, half-block characters";
    case 4:
      return "256 colours, half-block characters";
    case 5:
      return "true colour (24-bit), half-block characters";
    case 6:
      return "sixel graphics";
    case 7:
      return "kitty graphics protocol";
    default:
      return "";
  }
}

std::optional<std::string> VideoSettingPath(const SettingEnvironment& env) {
  // An empty variable counts as not set, so the next one is tried.
  auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
  if (set(env.dk_video_setting)) return std::string(env.dk_video_setting);
  if (set(env.xdg_config_home)) return std::string(env.xdg_config_home) + "/dugout-keeper/video";
  if (set(env.home)) return std::string(env.home) + "/.config/dugout-keeper/video";
  return std::nullopt;
}

// Far beyond the few digits a setting file holds.
constexpr uint64_t kMaxSettingBytes = 4096;

int LoadVideoSetting(const std::string& path) {
  std::string text, error;
  if (!ReadRegularFile(path, &text, &error, kMaxSettingBytes)) return 0;
  std::istringstream words(text);
  int value = 0;
  std::string rest;
  // The second read must fail: "5 6" is refused, but a trailing newline is fine. The range is not
  // checked, so a file holding 9 gives 9 and callers need IsUsableSetting.
  if (!(words >> value) || (words >> rest)) return 0;
  return value;
}

std::string SaveVideoSetting(const std::string& path, int setting) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (ec) return parent.string() + ": " + ec.message();
  std::ofstream out(path, std::ios::trunc);
  out << setting << '\n';
  // Closing flushes the buffer, so the test below also sees a write that fails only then.
  out.close();
  if (!out) return path + ": cannot write";
  return "";
}

}  // namespace dk::logo
