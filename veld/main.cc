// veld: the main program of Dugout Keeper, on the data files of the current
// folder.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/cli/program_info.h"
#include "runtime/screen/curses_terminal.h"
#include "runtime/screen/help_file.h"
#include "veld/context.h"
#include "veld/startup.h"

// What --help says of veld (also its manual page).
constexpr dk::ProgramInfo kVeldInfo{
    .name = "veld",
    .summary = "keep a baseball-card collection: menus, lists and entry forms",
    .usage = "",
    .description =
        "Works on the collection whose data files (PLAYER.DAT, CARD.DAT, ...) are in\n"
        "the current folder: players and positions, teams, cards, the copies you hold,\n"
        "autographs, memorabilia, price guides, sets, values, sales and yearly\n"
        "statistics. It needs a terminal of at least 80 columns by 25 rows; F1 shows\n"
        "the help of every screen.\n"
        "\n"
        "\"9. Reports\" starts rveld and \"Process Stats Data Disk\" starts yearload,\n"
        "both from the folder veld itself was started from. With DK_RUN_BATCH_FILES=1\n"
        "the batch files RVELD.BAT and YEARLOAD.BAT of the data folder are run\n"
        "instead, through COMSPEC or /bin/sh.",
    .exit_status = "0 when left from the main menu, 1 when the terminal or a data file\n"
                   "could not be used, 2 for a wrong command line.",
};

int main(int argc, char** argv) {
  if (auto answered = dk::AnswerArgumentlessCommandLine(argc, argv, kVeldInfo)) return *answered;
  std::string error;
  std::unique_ptr<dk::Terminal> terminal = dk::OpenCursesTerminal({}, &error);
  if (terminal == nullptr) {
    std::fprintf(stderr, "veld: %s\n", error.c_str());
    return 1;
  }
  const char* comspec = std::getenv("COMSPEC");
  const char* batch_files = std::getenv("DK_RUN_BATCH_FILES");
  dk::veld::ProgramSettings settings{.program_dir = dk::ProgramDir(),
                                     .run_batch_files = batch_files != nullptr &&
                                                        std::string_view(batch_files) == "1",
                                     .comspec = comspec != nullptr ? comspec : "",
                                     .pause_after_failed_run = true};
  dk::veld::VeldContext ctx(".", *terminal, std::move(settings));
  ctx.quit = [&] {
    ctx.close_all();
    terminal.reset();  // gives the terminal back as it was
    std::exit(1);
  };
  // A start that stopped at a data file it could not check is a failure.
  return dk::veld::Veld(ctx) ? 0 : 1;
}
