// logoshow: shows the three logo pictures, each for ten seconds or until a
// key is pressed, in the picture mode that setdge chose.
//
// Pictures are looked for in the current folder first, then in the folder
// of this program (where the build puts them), then in the installed data
// folder.
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "logoshow/graphics_kit.h"
#include "logoshow/logo_show.h"
#include "logoshow/pcx_decoder.h"
#include "logoshow/ppm_writer.h"
#include "logoshow/video_setting.h"
#include "runtime/cli/program_info.h"
#include "runtime/screen/curses_terminal.h"
#include "runtime/screen/help_file.h"

namespace {

constexpr dk::OptionHelp kLogoshowOptions[] = {
    {"--to-ppm FILE.PCX OUT.PPM", "decode FILE.PCX and write it, full size, as a binary PPM (P6)\n"
                                  "to OUT.PPM instead; 1 with a message when the file cannot be\n"
                                  "decoded, 2 when OUT.PPM is FILE.PCX itself (by any name)"},
};

// What --help says of logoshow (also its manual page).
constexpr dk::ProgramInfo kLogoshowInfo{
    .name = "logoshow",
    .summary = "show the three logo pictures of Dugout Keeper in the terminal",
    .usage = "[--to-ppm FILE.PCX OUT.PPM]",
    .description =
        "Without arguments, shows the three logos (PV, HB and MT) one after the other,\n"
        "each for ten seconds or until a key is pressed, in the picture mode chosen by\n"
        "setdge, and returns to the text screen. The pictures are PV<n>.PCX, HB<n>.PCX\n"
        "and MT<n>.PCX for the video setting n, looked for in the current folder, then\n"
        "beside this program, then in the installed data folder (../share/dugout-keeper\n"
        "from the program's folder). When setdge has not been run, says so and waits\n"
        "for a key.\n"
        "\n"
        "The video setting is kept in $DK_VIDEO_SETTING, else\n"
        "$XDG_CONFIG_HOME/dugout-keeper/video, else ~/.config/dugout-keeper/video.",
    .options = kLogoshowOptions,
    .exit_status = "0 when done, 1 when a picture or the terminal could not be used,\n"
                   "2 for a wrong command line.",
};

// True when `out` names the file `in` names: the same path, a link to it or
// a second name of it.
bool SameFile(const char* in, const char* out) {
  struct stat a {}, b {};
  return ::stat(in, &a) == 0 && ::stat(out, &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

constexpr int kUsageError = 2;  // the exit status of a wrong command line

int ToPpm(const char* in, const char* out) {
  if (SameFile(in, out)) {
    std::fprintf(stderr, "logoshow: %s is the picture to read: name another file to write\n",
                 out);
    return kUsageError;
  }
  const dk::logo::PcxResult read = dk::logo::ReadPcxFile(in);
  if (!read.ok()) {
    std::fprintf(stderr, "logoshow: %s\n", read.error.c_str());
    return 1;
  }
  const std::string error = dk::logo::WritePpm(*read.picture, out);
  if (!error.empty()) {
    std::fprintf(stderr, "logoshow: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// The window's size in cells and pixels, as the terminal reports it now.
dk::logo::WindowSize MeasureWindow() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return {};
  return {.rows = ws.ws_row, .cols = ws.ws_col, .x_pixels = ws.ws_xpixel, .y_pixels = ws.ws_ypixel};
}

int Show() {
  const std::optional<std::string> setting_path = dk::logo::VideoSettingPath(
      {std::getenv("DK_VIDEO_SETTING"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")});
  dk::logo::KitConfig config;
  config.stored_setting = setting_path ? dk::logo::LoadVideoSetting(*setting_path) : 0;
  config.picture_dirs = {"."};
  for (const std::string& folder : dk::ProgramDataDirs()) config.picture_dirs.push_back(folder);
  config.window = MeasureWindow;

  std::string error;
  std::unique_ptr<dk::Terminal> terminal = dk::OpenCursesTerminal({}, &error);
  if (!terminal) {
    std::fprintf(stderr, "logoshow: %s\n", error.c_str());
    return 1;
  }
  dk::logo::TerminalGraphicsKit kit(*terminal, config);
  dk::Screens screens(*terminal);
  dk::logo::LogoShowContext ctx(screens, kit);
  dk::logo::LOGOSHOW(ctx);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) return Show();
  if (auto answered = dk::AnswerStandardOptions(argc, argv, kLogoshowInfo)) return *answered;
  if (argc == 4 && std::strcmp(argv[1], "--to-ppm") == 0) return ToPpm(argv[2], argv[3]);
  return dk::UsageError(kLogoshowInfo, std::string("unknown arguments, starting with ") + argv[1]);
}
