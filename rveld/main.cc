// rveld: the reports program of Dugout Keeper, on the data files of the
// current folder.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/cli/program_info.h"
#include "runtime/screen/curses_terminal.h"
#include "runtime/screen/stop_message.h"
#include "rveld/context.h"
#include "rveld/port_settings.h"
#include "rveld/reports/reports.h"
#include "rveld/startup.h"

// What --help says of rveld (also its manual page).
constexpr dk::ProgramInfo kRveldInfo{
    .name = "rveld",
    .summary = "the reports of a baseball-card collection, on screen, printed or on disk",
    .usage = "",
    .description =
        "Runs the reports on the collection in the current folder (veld starts it from\n"
        "\"9. Reports\"). A finished report is shown in the viewer, printed through the\n"
        "printer slots A to D, or copied to a disk file of the data folder; a name\n"
        "ending in .PDF gives a PDF on A4 or Letter as the locale's country uses, one\n"
        "ending in .CSV the report's detail lines as CSV rows.\n"
        "\n"
        "Ports are set up in PORTS.CFG or by DK_PORT_LPT1 and the like; without a\n"
        "setting a port prints through the system's spooler (lp). A command port\n"
        "(|command) is taken from the environment or ~/.config/dugout-keeper/ports.cfg,\n"
        "not from the data folder's PORTS.CFG unless DK_RUN_BATCH_FILES=1.",
    .exit_status = "0 when left from its menu, 1 when the terminal or a data file could\n"
                   "not be used, 2 for a wrong command line.",
};

int main(int argc, char** argv) {
  // A value here is the exit status of a command line already dealt with, so the program ends
  // before the screen is touched. An empty result means the reports should run.
  if (auto answered = dk::AnswerArgumentlessCommandLine(argc, argv, kRveldInfo)) return *answered;
  std::string error;
  std::unique_ptr<dk::Terminal> terminal = dk::OpenCursesTerminal({}, &error);
  if (terminal == nullptr) {
    std::fprintf(stderr, "rveld: %s\n", error.c_str());
    return 1;
  }
  // The context works on the terminal by reference. Since terminal is declared first, it is
  // destroyed after ctx on the normal return.
  dk::rveld::RveldContext ctx(".", *terminal, dk::rveld::PortSettingsFromEnvironment());
  ctx.call_report = dk::rveld::CallReport;
  // std::exit runs no destructors of main's locals, so this path closes the files and resets the
  // terminal by hand; without the reset the shell would be left in curses mode. The status is 1,
  // unlike the 0 of leaving from the menu.
  ctx.quit = [&] {
    ctx.close_all();
    terminal.reset();  // gives the terminal back as it was
    std::exit(1);
  };
  // Comes after ctx.quit is assigned, because the handler is given that function here.
  dk::InstallStopHandler(ctx.dir, ctx.screens, ctx.quit);
  dk::rveld::Rveld(ctx);
  ctx.close_all();
  return 0;
}
