// Every data file the programs know, and the files the main program checks
// when it starts.
#pragma once

#include <array>
#include <string_view>

#include "data/cards.h"
#include "data/codes.h"
#include "data/diskette.h"
#include "data/grading.h"
#include "data/holdings.h"
#include "data/players.h"
#include "data/photos.h"
#include "data/printer_files.h"
#include "data/sale_kinds.h"
#include "data/value_history.h"
#include "data/values.h"
#include "data/wants.h"

namespace dk {

// All declared files: the 28 collection files, the 4 printer files and the
// 2 statistics diskette files.
inline constexpr std::array<const FileDecl*, 34> kAllFiles = {
    &kPlayerDecl,   &kPositionDecl, &kTeamsDecl,    &kCardDecl,    &kStatsDecl,   &kInventrDecl,
    &kAutogrpsDecl, &kMemorbilDecl, &kPrguidesDecl, &kStinfDecl,   &kMvalueDecl,  &kPervalDecl,
    &kCardsoldDecl, &kAbrevDecl,    &kConditDecl,   &kDefectsDecl, &kRookieDecl,  &kStatesDecl,
    &kStrlocDecl,   &kSubsetDecl,   &kCompsetDecl,  &kVu3cnfgDecl, &kVu3portDecl, &kVu3pntrDecl,
    &kVu3toknDecl,  &kYrstatsDecl,  &kUpteamsDecl,  &kValhistDecl, &kWantDecl, &kGradersDecl, &kGradedDecl,
    &kPhotosDecl,   &kPhotojpgDecl, &kSalekindDecl,
};

// The collection files in the order the main program checks them at start;
// each declaration's label ("CARD: ") heads its error messages.
inline constexpr std::array<const FileDecl*, 28> kStartupFiles = {
    &kCardDecl,     &kStatsDecl,    &kTeamsDecl,    &kConditDecl,   &kAbrevDecl,  &kStatesDecl,
    &kRookieDecl,   &kDefectsDecl,  &kCompsetDecl,  &kPositionDecl, &kPlayerDecl, &kPrguidesDecl,
    &kMemorbilDecl, &kStrlocDecl,   &kStinfDecl,    &kInventrDecl,  &kSubsetDecl, &kMvalueDecl,
    &kPervalDecl,   &kAutogrpsDecl, &kCardsoldDecl, &kValhistDecl,  &kWantDecl, &kGradersDecl, &kGradedDecl,
    &kPhotosDecl,   &kPhotojpgDecl, &kSalekindDecl,
};

// The collection files that a program keeps open for the whole run once it
// opened them.
inline constexpr std::array<const FileDecl*, 2> kKeptOpenFiles = {&kCardDecl, &kPlayerDecl};

// The other collection files, closed on every pass of a program's main menu
// so that other stations see them whole; in the order "Rebuild Files"
// counts them, before the files kept open.
inline constexpr std::array<const FileDecl*, 26> kRestingFiles = {
    &kMemorbilDecl, &kStrlocDecl,  &kSubsetDecl,  &kDefectsDecl,  &kStatesDecl,
    &kRookieDecl,   &kAbrevDecl,   &kCompsetDecl, &kPositionDecl, &kConditDecl,
    &kStatsDecl,    &kMvalueDecl,  &kPervalDecl,  &kTeamsDecl,    &kAutogrpsDecl,
    &kPrguidesDecl, &kInventrDecl, &kStinfDecl,   &kCardsoldDecl, &kValhistDecl,
    &kWantDecl,     &kGradersDecl,  &kGradedDecl,   &kPhotosDecl,   &kPhotojpgDecl,
    &kSalekindDecl,
};

// The declaration of a file by its name ("PLAYER.DAT"); nullptr when none.
constexpr const FileDecl* FindFileDecl(std::string_view file_name) {
  for (const FileDecl* decl : kAllFiles)
    if (decl->file_name == file_name) return decl;
  return nullptr;
}

}  // namespace dk
