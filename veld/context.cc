#include "veld/context.h"

namespace dk::veld {

VeldContext::VeldContext(std::string data_dir, Terminal& term, ProgramSettings program)
    : CollectionFiles(std::move(data_dir)),
      terminal(term),
      screens(term),
      settings(std::move(program)),
      all_files_{&CAR, &STA, &TEA, &CON, &ABR, &ST,  &ROO, &DEF, &COM, &POS, &PLA, &PRG,
                 &MRB, &STR, &STI, &INV, &SUB, &MVA, &PER, &AUT, &CDS, &POR, &PRN} {}

RecordFile* VeldContext::file(std::string_view prefix) const {
  return FindFileByPrefix(all_files_, prefix);
}

RecordFile* VeldContext::file_named(std::string_view file_name) const {
  return FindFileByName(all_files_, file_name);
}

void VeldContext::close_all() {
  for (RecordFile* f : all_files_) f->close();
}

}  // namespace dk::veld
