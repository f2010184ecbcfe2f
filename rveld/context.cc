/*
 * Registers the four printer files with the base context and gives reports their starting output
 * name and the temporary names' number source.
 */
#include "rveld/context.h"

#include <random>

namespace dk::rveld {

RveldContext::RveldContext(std::string data_dir, Terminal& term, PortSettings ports)
    : ProgramContext(std::move(data_dir), term), port_settings(std::move(ports)) {
  declare_files({&CFG, &POR, &PRN, &TOK});
  report_file = "device.prn";
  // The engine lives in the closure and advances on each call, hence mutable.
  random_number = [engine = std::minstd_rand(std::random_device{}())]() mutable {
    return std::uniform_int_distribution<int>(1000, 9999)(engine);
  };
}

}  // namespace dk::rveld
