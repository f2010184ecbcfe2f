// What the search index holds of each file of the collection: the kind its
// hits are shown as, the fields ranked as names, the other texts searched,
// the fields its short description shows, and the files whose changes
// change what it shows.
#pragma once

#include <array>
#include <optional>
#include <unordered_map>
#include <span>
#include <string>
#include <string_view>

#include "data/cards.h"
#include "data/players.h"
#include "runtime/record/decl.h"
#include "runtime/record/record_file.h"

namespace dk {

class CollectionFiles;

// The company of a card's letter ("U" is "UPPER DECK"); "" for a letter of
// no company.
std::string_view CompanyName(std::string_view letter);

// A player as lists show one: "GRIFFEY, KEN JR" (PC character set).
std::string PlayerShown(const PlayerRecord& p);

// Reads the records a hit's words or description take from other files:
// the player of a number, the card of a number (nullptr when there is
// none). What it read is kept (up to kKept records of each file), so that
// taking in a whole file reads each player once; one lookup serves while
// its files do not change (the records of one catching up).
class SearchLookup {
 public:
  static constexpr size_t kKept = 200000;
  explicit SearchLookup(CollectionFiles& files) : files_(files) {}
  const PlayerRecord* player(int32_t namenum);
  const CardRecord* card(int32_t uniquenum);

 private:
  CollectionFiles& files_;
  std::unordered_map<int32_t, std::optional<PlayerRecord>> players_;
  std::unordered_map<int32_t, std::optional<CardRecord>> cards_;
};

// What a hook adds to a record's entry.
struct SearchEntry {
  std::string names;  // PC text, ranked as names
  std::string texts;  // PC text
  std::string lead;   // PC text, before the shown fields of the description
};

// A record of this file is also shown by the records of `file` that share
// the value of key `key`'s first field (of the same name in both files):
// when one changes, they are taken anew.
struct SearchFollows {
  const FileDecl* file = nullptr;
  KeyRef key{};  // a key of kind KEY of the following file
};

struct SearchKind {
  std::string_view kind;  // "PLAYER", shown on every hit
  const FileDecl* file;
  std::array<std::string_view, 6> names{};   // fields ranked as names
  std::array<std::string_view, 16> texts{};  // fields searched below names; the memo too
  std::array<std::string_view, 6> shown{};   // fields of the description, after the lead
  // Adds the words and the lead that come from other files (the record is
  // in the file's buffer); may be null.
  void (*add)(SearchLookup& lookup, const RecordFile& file, SearchEntry& entry) = nullptr;
  std::array<SearchFollows, 2> follows{};
};

// Every file of the collection, in the order of their place in the index.
std::span<const SearchKind> SearchKinds();

// The file of `files` that a kind reads.
RecordFile& KindFile(CollectionFiles& files, const SearchKind& kind);

// A text that changes whenever the table above changes what is indexed.
std::string SearchKindsFingerprint();

}  // namespace dk
