// The collection's data files with their record buffers, as a program
// that works on the whole collection holds them, in the order of the main
// program's start-up check. Files are reached through their prefix:
// files.PLA->LAST, files.CAR.get(CAR::CARD_UNIQUE).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "data/cards.h"
#include "data/catalog.h"
#include "data/codes.h"
#include "data/grading.h"
#include "data/holdings.h"
#include "data/photos.h"
#include "data/players.h"
#include "data/sale_kinds.h"
#include "data/value_history.h"
#include "data/values.h"
#include "data/wants.h"
#include "runtime/record/record_file.h"

namespace dk {

class CollectionFiles {
 public:
  explicit CollectionFiles(std::string data_dir);
  CollectionFiles(const CollectionFiles&) = delete;
  CollectionFiles& operator=(const CollectionFiles&) = delete;

  DataDir dir;

  File<CardRecord> CAR{dir};
  File<StatsRecord> STA{dir};
  File<TeamsRecord> TEA{dir};
  File<ConditRecord> CON{dir};
  File<AbrevRecord> ABR{dir};
  File<StatesRecord> ST{dir};
  File<RookieRecord> ROO{dir};
  File<DefectsRecord> DEF{dir};
  File<CompsetRecord> COM{dir};
  File<PositionRecord> POS{dir};
  File<PlayerRecord> PLA{dir};
  File<PrguidesRecord> PRG{dir};
  File<MemorbilRecord> MRB{dir};
  File<StrlocRecord> STR{dir};
  File<StinfRecord> STI{dir};
  File<InventrRecord> INV{dir};
  File<SubsetRecord> SUB{dir};
  File<MvalueRecord> MVA{dir};
  File<PervalRecord> PER{dir};
  File<AutogrpsRecord> AUT{dir};
  File<CardsoldRecord> CDS{dir};
  File<ValhistRecord> VAL{dir};
  File<WantRecord> WAN{dir};
  File<GradersRecord> GRS{dir};
  File<GradedRecord> GRD{dir};
  File<PhotosRecord> PHO{dir};
  File<PhotojpgRecord> PHJ{dir};
  File<SalekindRecord> SKD{dir};

  // The files in the order of the start-up check (kStartupFiles).
  std::span<RecordFile* const> collection_files() const { return collection_; }
  // Closes the files that are not kept open (kRestingFiles of catalog.h);
  // PLAYER.DAT and CARD.DAT stay as they are.
  void close_resting_files();

 private:
  using InStartupOrder = std::array<RecordFile*, kStartupFiles.size()>;
  // The files given, in the order of the start-up check; every one of
  // them must be given.
  template <class... Files>
  static InStartupOrder Collection(Files*... files) {
    static_assert(sizeof...(Files) == kStartupFiles.size(),
                  "every collection file of kStartupFiles is held once");
    return {files...};
  }

  InStartupOrder collection_;
};

// The file of `files` with that prefix ("PLA") or file name ("PLAYER.DAT");
// nullptr when there is none.
RecordFile* FindFileByPrefix(std::span<RecordFile* const> files, std::string_view prefix);
RecordFile* FindFileByName(std::span<RecordFile* const> files, std::string_view file_name);

}  // namespace dk
