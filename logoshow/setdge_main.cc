// setdge: finds which picture mode the terminal can show and keeps it as
// the video setting that logoshow reads.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "logoshow/setting_detect.h"
#include "logoshow/video_setting.h"
#include "runtime/cli/program_info.h"

namespace {

// What --help says of setdge (also its manual page).
constexpr dk::ProgramInfo kSetdgeInfo{
    .name = "setdge",
    .summary = "choose and keep the picture mode logoshow draws in",
    .usage = "[N]",
    .description =
        "Without N, finds the best video setting for this terminal and keeps it; with\n"
        "N (3 to 7), keeps that setting. The settings:\n"
        "  3  16 colours, half-block characters (two pixels a character cell)\n"
        "  4  256 colours, half-block characters\n"
        "  5  true colour (24-bit), half-block characters\n"
        "  6  sixel graphics\n"
        "  7  kitty graphics protocol\n"
        "\n"
        "Without N, the setting comes from what the terminal answers to a graphics\n"
        "and a device-attributes query (sent only when the keyboard is a terminal;\n"
        "one second at most), then from COLORTERM, the terminfo colours and TERM.\n"
        "\n"
        "The setting is kept in $DK_VIDEO_SETTING when that is set, else in\n"
        "$XDG_CONFIG_HOME/dugout-keeper/video, else in ~/.config/dugout-keeper/video.",
    .exit_status = "0 when the setting was kept, 1 when none could be found or kept,\n"
                   "2 for a wrong command line.",
};

constexpr int kQueryTimeoutMs = 1000;

// An unset variable and an empty one look the same to the callers.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::string() : std::string(v);
}

// Sends the terminal query and collects the answers until the
// device-attributes answer is complete or the time is up.
void QueryTerminal(dk::logo::TerminalFacts& facts) {
  // The query goes out on standard output and the answers arrive on standard input, so both must
  // be terminals. On an early return the facts stay as they were.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  // The answers do not end in a newline, so line mode would hold them back, and echo would print
  // them on the screen.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  // With both at zero a read returns at once with whatever is there; the waiting is left to poll.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  const std::string_view query = dk::logo::kTerminalQuery;
  if (write(STDOUT_FILENO, query.data(), query.size()) == static_cast<ssize_t>(query.size())) {
    std::string answers;
    // At most 20 turns of 50 ms. A turn counts in full even when input arrives sooner, so the wait
    // can be shorter than the limit but polling does not exceed it.
    for (int waited = 0; waited < kQueryTimeoutMs; waited += 50) {
      pollfd in{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
      if (poll(&in, 1, 50) > 0) {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) answers.append(buffer, static_cast<size_t>(n));
        // An answer may be split over several reads, so everything received so far is parsed again
        // each time.
        if (dk::logo::ParseQueryAnswers(answers, &facts)) break;
      }
    }
  }
  // Answers that came too late must not reach the shell as typed input.
  tcflush(STDIN_FILENO, TCIFLUSH);
  // Reached on each path once the mode was changed, also after a failed write, so the shell gets
  // its line mode and echo back.
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

// The folders named by the user's environment come before the system ones.
std::vector<std::string> TerminfoDirs() {
  std::vector<std::string> dirs;
  if (std::string t = Env("TERMINFO"); !t.empty()) dirs.push_back(t);
  if (std::string h = Env("HOME"); !h.empty()) dirs.push_back(h + "/.terminfo");
  std::string list = Env("TERMINFO_DIRS");
  // Empty parts are skipped: "/a::/b" gives /a and /b. The last part ends at list.size(), which
  // sets start one past it and ends the loop.
  for (size_t start = 0; start <= list.size() && !list.empty();) {
    const size_t colon = std::min(list.find(':', start), list.size());
    if (colon > start) dirs.push_back(list.substr(start, colon - start));
    start = colon + 1;
  }
  for (const char* d : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
    dirs.emplace_back(d);
  return dirs;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = dk::AnswerStandardOptions(argc, argv, kSetdgeInfo)) return *answered;
  int setting = 0;
  if (argc == 2) {
    char* end = nullptr;
    // end is left at the first character that is not part of the number, so "5x" is refused. A
    // value beyond the range of long comes back as its limit, which is refused too.
    const long n = std::strtol(argv[1], &end, 10);
    // Compared as a long: a number too large for an int must not wrap into 3 to 7.
    if (*argv[1] == '\0' || *end != '\0' || n < dk::logo::kFirstVideoSetting ||
        n > dk::logo::kLastVideoSetting) {
      return dk::UsageError(kSetdgeInfo, "the video setting must be a number from 3 to 7");
    }
    setting = static_cast<int>(n);
  } else if (argc == 1) {
    dk::logo::TerminalFacts facts;
    // The environment is read first, as the terminfo lookup needs the terminal name; the query
    // then adds to the same facts.
    facts.term = Env("TERM");
    facts.colorterm = Env("COLORTERM");
    facts.terminfo_colours = dk::logo::TerminfoColours(facts.term, TerminfoDirs());
    QueryTerminal(facts);
    setting = dk::logo::DetectSetting(facts);
    // Zero means that no setting fits. Leaving here keeps an earlier saved setting untouched.
    if (setting == 0) {
      std::fprintf(
          stderr,
          "setdge: this terminal (TERM=%s) cannot show pictures; choose a setting with setdge N\n",
          facts.term.c_str());
      return 1;
    }
  } else {
    return dk::UsageError(kSetdgeInfo, "one video setting N at most");
  }
  // Plain getenv rather than Env, so that an unset variable arrives as null and can be told from
  // an empty one.
  const std::optional<std::string> path = dk::logo::VideoSettingPath(
      {std::getenv("DK_VIDEO_SETTING"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")});
  if (!path) {
    std::fprintf(stderr, "setdge: nowhere to keep the setting: set HOME or DK_VIDEO_SETTING\n");
    return 1;
  }
  // An empty text means success, so the confirmation below is printed only for a setting that was
  // kept.
  if (const std::string error = dk::logo::SaveVideoSetting(*path, setting); !error.empty()) {
    std::fprintf(stderr, "setdge: %s\n", error.c_str());
    return 1;
  }
  std::printf("Video setting %d (%s) kept in %s\n", setting, dk::logo::SettingDescription(setting),
              path->c_str());
  return 0;
}
