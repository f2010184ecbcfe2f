// rveld: the reports program of Dugout Keeper, on the data files of the
// current folder.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/screen/curses_terminal.h"
#include "runtime/screen/stop_message.h"
#include "rveld/context.h"
#include "rveld/port_settings.h"
#include "rveld/reports/reports.h"
#include "rveld/startup.h"

int main() {
  std::string error;
  std::unique_ptr<dk::Terminal> terminal = dk::OpenCursesTerminal({}, &error);
  if (terminal == nullptr) {
    std::fprintf(stderr, "rveld: %s\n", error.c_str());
    return 1;
  }
  dk::rveld::RveldContext ctx(".", *terminal, dk::rveld::PortSettingsFromEnvironment());
  ctx.call_report = dk::rveld::CallReport;
  ctx.quit = [&] {
    ctx.close_all();
    terminal.reset();  // gives the terminal back as it was
    std::exit(1);
  };
  dk::InstallStopHandler(ctx.dir, ctx.screens, ctx.quit);
  dk::rveld::Rveld(ctx);
  ctx.close_all();
  return 0;
}
