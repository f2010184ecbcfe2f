/*
 * Gathers the data files of one folder into a single list, and finds a file in it by the prefix or
 * file name of its declaration.
 */
#include "data/collection_files.h"

#include "data/catalog.h"
#include "runtime/record/database_setting.h"

namespace dk {

// The arguments must stand in the order of kStartupFiles, since the compiler checks only their
// number. The list points into this object's own members.
CollectionFiles::CollectionFiles(std::string data_dir)
    : dir(ChosenDataDir(std::move(data_dir))),
      collection_(Collection(&CAR, &STA, &TEA, &CON, &ABR, &ST, &ROO, &DEF, &COM, &POS, &PLA, &PRG,
                             &MRB, &STR, &STI, &INV, &SUB, &MVA, &PER, &AUT, &CDS, &VAL, &WAN, &GRS,
                             &GRD, &PHO, &PHJ, &SKD)) {}

void CollectionFiles::close_resting_files() {
  for (const FileDecl* decl : kRestingFiles)
    if (RecordFile* file = FindFileByName(collection_, decl->file_name)) file->close();
}

RecordFile* FindFileByPrefix(std::span<RecordFile* const> files, std::string_view prefix) {
  for (RecordFile* f : files)
    if (f->decl().prefix == prefix) return f;
  return nullptr;
}

RecordFile* FindFileByName(std::span<RecordFile* const> files, std::string_view file_name) {
  for (RecordFile* f : files)
    if (f->decl().file_name == file_name) return f;
  return nullptr;
}

}  // namespace dk
