#include "veld/context.h"

namespace dk::veld {

VeldContext::VeldContext(std::string data_dir, Terminal& term, ProgramSettings program)
    : dir(std::move(data_dir)),
      terminal(term),
      screens(term),
      settings(std::move(program)),
      files_{&CAR, &STA, &TEA, &CON, &ABR, &ST,  &ROO, &DEF, &COM, &POS, &PLA,
             &PRG, &MRB, &STR, &STI, &INV, &SUB, &MVA, &PER, &AUT, &CDS},
      all_files_{&CAR, &STA, &TEA, &CON, &ABR, &ST,  &ROO, &DEF, &COM, &POS, &PLA, &PRG,
                 &MRB, &STR, &STI, &INV, &SUB, &MVA, &PER, &AUT, &CDS, &POR, &PRN} {}

RecordFile* VeldContext::file(std::string_view prefix) const {
  for (RecordFile* f : all_files_)
    if (f->decl().prefix == prefix) return f;
  return nullptr;
}

RecordFile* VeldContext::file_named(std::string_view file_name) const {
  for (RecordFile* f : all_files_)
    if (f->decl().file_name == file_name) return f;
  return nullptr;
}

void VeldContext::close_all() {
  for (RecordFile* f : all_files_) f->close();
}

}  // namespace dk::veld
