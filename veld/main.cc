// veld: the main program of Dugout Keeper, on the data files of the current
// folder.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/screen/curses_terminal.h"
#include "runtime/screen/help_file.h"
#include "veld/context.h"
#include "veld/startup.h"

int main() {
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
