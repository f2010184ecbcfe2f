/*
 * Sets up the main program's context, adding its two printer files and hooking the search window
 * to its screens.
 */
#include "veld/context.h"

#include "veld/search_window.h"

namespace dk::veld {

VeldContext::VeldContext(std::string data_dir, Terminal& term, ProgramSettings program)
    : ProgramContext(std::move(data_dir), term), settings(std::move(program)) {
  declare_files({&POR, &PRN});
  screens.set_search_window([this] { RunSearchWindow(*this); });
}

}  // namespace dk::veld
