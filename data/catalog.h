// Every data file the programs know, and the files the main program checks
// when it starts.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "data/cards.h"
#include "data/codes.h"
#include "data/diskette.h"
#include "data/grading.h"
#include "data/holdings.h"
#include "data/photos.h"
#include "data/players.h"
#include "data/printer_files.h"
#include "data/sale_kinds.h"
#include "data/value_history.h"
#include "data/values.h"
#include "data/wants.h"

namespace dk {

// All declared files: the collection files, the printer files and the
// statistics diskette files.
inline constexpr std::array kAllFiles = {
    &kPlayerDecl,   &kPositionDecl, &kTeamsDecl,    &kCardDecl,    &kStatsDecl,   &kInventrDecl,
    &kAutogrpsDecl, &kMemorbilDecl, &kPrguidesDecl, &kStinfDecl,   &kMvalueDecl,  &kPervalDecl,
    &kCardsoldDecl, &kAbrevDecl,    &kConditDecl,   &kDefectsDecl, &kRookieDecl,  &kStatesDecl,
    &kStrlocDecl,   &kSubsetDecl,   &kCompsetDecl,  &kVu3cnfgDecl, &kVu3portDecl, &kVu3pntrDecl,
    &kVu3toknDecl,  &kYrstatsDecl,  &kUpteamsDecl,  &kValhistDecl, &kWantDecl,    &kGradersDecl,
    &kGradedDecl,   &kPhotosDecl,   &kPhotojpgDecl, &kSalekindDecl,
};

// The collection files in the order the main program checks them at start;
// each declaration's label ("CARD: ") heads its error messages. A file
// listed here is one of the collection: the programs that hold the
// collection open it, and it rests between menu passes (kRestingFiles,
// derived below) unless it is kept open.
inline constexpr std::array kStartupFiles = {
    &kCardDecl,     &kStatsDecl,    &kTeamsDecl,    &kConditDecl,   &kAbrevDecl,  &kStatesDecl,
    &kRookieDecl,   &kDefectsDecl,  &kCompsetDecl,  &kPositionDecl, &kPlayerDecl, &kPrguidesDecl,
    &kMemorbilDecl, &kStrlocDecl,   &kStinfDecl,    &kInventrDecl,  &kSubsetDecl, &kMvalueDecl,
    &kPervalDecl,   &kAutogrpsDecl, &kCardsoldDecl, &kValhistDecl,  &kWantDecl,   &kGradersDecl,
    &kGradedDecl,   &kPhotosDecl,   &kPhotojpgDecl, &kSalekindDecl,
};

// The collection files that a program keeps open for the whole run once it
// opened them.
inline constexpr std::array kKeptOpenFiles = {&kCardDecl, &kPlayerDecl};

// The resting files that "Rebuild Files" counts first, in its order; the
// other resting files follow them in the order of the start-up check.
inline constexpr std::array kRebuildCountedFirst = {
    &kMemorbilDecl, &kStrlocDecl,  &kSubsetDecl,  &kDefectsDecl,  &kStatesDecl,
    &kRookieDecl,   &kAbrevDecl,   &kCompsetDecl, &kPositionDecl, &kConditDecl,
    &kStatsDecl,    &kMvalueDecl,  &kPervalDecl,  &kTeamsDecl,    &kAutogrpsDecl,
    &kPrguidesDecl, &kInventrDecl, &kStinfDecl,   &kCardsoldDecl,
};

namespace catalog_detail {

// Files are told apart by their names: every build can compare those while
// compiling, where the addresses of the declarations are not always known.
constexpr bool Holds(std::span<const FileDecl* const> files, const FileDecl* decl) {
  for (const FileDecl* f : files)
    if (f->file_name == decl->file_name) return true;
  return false;
}

// True when every file of `part` is in `whole`, and none is twice in `part`.
constexpr bool OnceEachIn(std::span<const FileDecl* const> part,
                          std::span<const FileDecl* const> whole) {
  for (size_t k = 0; k < part.size(); ++k) {
    if (!Holds(whole, part[k]) || Holds(part.subspan(k + 1), part[k])) return false;
  }
  return true;
}

}  // namespace catalog_detail

static_assert(catalog_detail::OnceEachIn(kAllFiles, kAllFiles));
static_assert(catalog_detail::OnceEachIn(kStartupFiles, kAllFiles));
static_assert(catalog_detail::OnceEachIn(kKeptOpenFiles, kStartupFiles));
static_assert(catalog_detail::OnceEachIn(kRebuildCountedFirst, kStartupFiles));

// The other collection files, closed on every pass of a program's main menu
// so that other stations see them whole; in the order "Rebuild Files"
// counts them, before the files kept open: every collection file that is
// not kept open.
inline constexpr auto kRestingFiles = [] {
  using catalog_detail::Holds;
  std::array<const FileDecl*, kStartupFiles.size() - kKeptOpenFiles.size()> resting{};
  size_t n = 0;
  for (const FileDecl* decl : kRebuildCountedFirst)
    if (!Holds(kKeptOpenFiles, decl)) resting[n++] = decl;
  for (const FileDecl* decl : kStartupFiles)
    if (!Holds(kKeptOpenFiles, decl) && !Holds(kRebuildCountedFirst, decl)) resting[n++] = decl;
  return resting;
}();

// The declaration of a file by its name ("PLAYER.DAT"); nullptr when none.
constexpr const FileDecl* FindFileDecl(std::string_view file_name) {
  for (const FileDecl* decl : kAllFiles)
    if (decl->file_name == file_name) return decl;
  return nullptr;
}

}  // namespace dk
