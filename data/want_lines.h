// The wants of a collection as lines of a list: each want with what it
// names (player, card, set), its minimum as text and what the collection
// holds of it (data/want_match.h). dk's want list and the reports read
// them alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/collection_files.h"
#include "data/want_match.h"

namespace dk {

// A card a want still lacks, as a dealer looks it up.
struct OpenCard {
  int32_t card = 0;  // CAR:UNIQUENUM
  int year = 0;      // 0 for a card no longer on file
  std::string company;
  int32_t number = 0;
};

struct WantLine {
  WantRecord want;
  std::string player;    // "RUTH, GEORGE" (PC character set); "" for set wants
  int year = 0;          // kind C: the card's year, company name and number
  std::string company;
  int32_t number = 0;
  std::string set;       // the set code of the want, or of a card want's card
  std::string set_name;  // its COM:DESC, "" when the code is not in COMPSET.DAT
  WantMatch match;
  std::vector<OpenCard> open;  // match.open with what the cards are
};

enum class WantOrder {
  kPriority,  // by priority, then want number
  kPlayer,    // by player's name; set wants after, by set code
  kSet,       // by set code (a card want by its card's); wants of no set after
};

// Every want of `files` in `order`; met wants left out when `open_only`.
// WANT.DAT, GRADED.DAT and the code tables not there hold nothing. On an
// error *lines is unchanged.
Status ReadWantLines(CollectionFiles& files, WantOrder order, bool open_only,
                     std::vector<WantLine>* lines);

// The kind as a word: "card", "player", "set", "missing".
std::string_view WantKindWord(char kind);

// What the want names: "1952 TOPPS #311 MANTLE, MICKEY", "every card of
// RUTH, GEORGE", "every card of T33 1933 GOUDEY", "missing cards of T33
// 1933 GOUDEY" (PC character set).
std::string WantWhat(const WantLine& line);

// The least copy taken: "EX", "PSA 8.0", "EX or PSA 8.0"; "" for any.
std::string WantMinimum(const WantRecord& want);

// "met", or what is held: "1 of 3 held".
std::string WantState(const WantMatch& match);

}  // namespace dk
