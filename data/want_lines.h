// The wants of a collection as lines of a list: each want with what it
// names (player, card, set), its minimum as text and what the collection
// holds of it (data/want_match.h). dk's want list and the reports read
// them alike.
#pragma once

#include <cstdint>
#include <optional>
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
  // The cost to finish: the sum of the latest values (VALHIST.DAT, in
  // cents) of the open cards that have one, and how many have one.
  int64_t open_cost = 0;
  int open_valued = 0;
};

enum class WantOrder {
  kPriority,  // by priority, then want number
  kPlayer,    // the card and player wants by the player's name, then the set
              // wants by set code
  kSet,       // by the want's set code, the card and player wants first;
              // each code's wants by priority
};

// The line of `want`: what it names, what the collection holds of it
// (through `matcher`) and the cost to finish it. On an error *line is
// unchanged.
Status MakeWantLine(CollectionFiles& files, WantMatcher& matcher, const WantRecord& want,
                    WantLine* line);

// Sets *cents to the latest value point of card `card` (its own or of any
// of its copies), or to nothing when it has none. VALHIST.DAT not there
// holds none. On an error *cents is unchanged.
Status LatestCardValue(File<ValhistRecord>& val, int32_t card, std::optional<int64_t>* cents);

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
// The same as screens and reports show it: "MET", or "1 OF 3".
std::string WantHeldText(int64_t held, int64_t cards);

}  // namespace dk
