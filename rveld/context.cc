#include "rveld/context.h"

#include <random>

namespace dk::rveld {

RveldContext::RveldContext(std::string data_dir, Terminal& term, PortSettings ports)
    : CollectionFiles(std::move(data_dir)),
      terminal(term),
      screens(term),
      port_settings(std::move(ports)),
      all_files_{&CAR, &STA, &TEA, &CON, &ABR, &ST,  &ROO, &DEF, &COM, &POS, &PLA, &PRG, &MRB,
                 &STR, &STI, &INV, &SUB, &MVA, &PER, &AUT, &CDS, &CFG, &POR, &PRN, &TOK} {
  report_file = "device.prn";
  random_number = [engine = std::minstd_rand(std::random_device{}())]() mutable {
    return std::uniform_int_distribution<int>(1000, 9999)(engine);
  };
}

RecordFile* RveldContext::file(std::string_view prefix) const {
  return FindFileByPrefix(all_files_, prefix);
}

RecordFile* RveldContext::file_named(std::string_view file_name) const {
  return FindFileByName(all_files_, file_name);
}

void RveldContext::close_all() {
  for (RecordFile* f : all_files_) f->close();
}

}  // namespace dk::rveld
