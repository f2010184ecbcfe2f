/*
 * Constructs the run's context, adding two printer files to the base's.
 */
#include "veld/context.h"

namespace dk::veld {

VeldContext::VeldContext(std::string data_dir, Terminal& term, ProgramSettings program)
    : ProgramContext(std::move(data_dir), term), settings(std::move(program)) {
  // Lets file() and file_named() find both, as RebuildFiles needs.
  declare_files({&POR, &PRN});
}

}  // namespace dk::veld
