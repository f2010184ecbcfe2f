// The search index of a collection: one FTS5 table in its own file
// (SEARCH.IDX beside the data files) holding, for every record of every
// file, its folded words (names apart from the other texts), and its
// short description. It is made from the data files alone, so it can be
// removed at any time; every search first takes in what the files' change
// logs say changed since the index last looked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/collection_files.h"
#include "data/search/search_kinds.h"
#include "runtime/record/sqlite_db.h"
#include "runtime/record/status.h"

namespace dk {

inline constexpr std::string_view kSearchIndexName = "SEARCH.IDX";
// How many records a first take-in must reach before a program shows its
// progress (smaller ones take a moment).
inline constexpr int64_t kSearchProgressFrom = 20000;

struct SearchHit {
  const SearchKind* kind;
  Pointer pointer;
  std::string description;  // PC character set
};

struct SearchPage {
  // Hits of the whole query; with `more`, only a lower bound: there are at
  // least `total` (a query that most records match is not counted whole).
  int64_t total = 0;
  bool more = false;
  std::vector<SearchHit> hits;
};

class SearchIndex {
 public:
  // Records taken in so far of those to take in whole (files new to the
  // index or changed beyond their logs).
  using Progress = std::function<void(int64_t done, int64_t total)>;

  // The index of the collection in `data_dir`, read through files of its
  // own (the buffers and sequences of a program's files stay untouched).
  explicit SearchIndex(std::string data_dir);

  // Takes in every change of the files since the last time; a file new to
  // the index, or changed beyond its log, is taken in whole. Makes the
  // index file when it is missing or of another layout.
  Status catch_up(const Progress& progress = {});
  // Makes the whole index anew from the files.
  Status rebuild(const Progress& progress = {});
  // The hits of a query typed by the user (PC character set), best first,
  // `limit` of them from hit `offset` on, with the count of all; caught up
  // first. A query without words has no hits. Of a query with more hits
  // than ranked_hits(), the first that many in record order are ranked and
  // come first, the others follow in record order.
  // REQUIRES: offset >= 0, limit >= 0.
  Status search(std::string_view pc_query, int64_t offset, int limit, SearchPage* page);
  // The files whose changes the index has not taken in yet (their names);
  // every file when the index is missing or of another layout. Changes
  // nothing.
  Status behind(std::vector<std::string>* files);
  // How many hits a search ranks at most (the rest follow unranked), so
  // that a keystroke costs the same on any size of collection.
  static constexpr int64_t kRankedHits = 2000;
  void set_ranked_hits(int64_t n) { ranked_ = n; }
  int64_t ranked_hits() const { return ranked_; }

  // Whether catching up must take at least one file in whole.
  Status needs_whole_files(bool* whole);

  // Removes the index file of a collection (it is made anew at the next
  // search): after the data files were replaced by others.
  static Status Discard(const std::string& data_dir);

 private:
  struct Seen {
    std::string file_id;
    int64_t changes = -1;  // -1: never taken in
  };
  Status open_index();
  // Whether the index file exists with the current layout; opens nothing
  // for writing.
  Status read_only_state(bool* current);
  Status seen(const SearchKind& kind, Seen* out);
  Status take_in_whole(size_t k, SearchLookup& lookup, int64_t& done, int64_t total,
                       const Progress& progress);
  Status take_in(size_t k, SearchLookup& lookup, std::vector<Pointer> pointers);
  Status write_entry(size_t k, SearchLookup& lookup);
  Status remove_entry(size_t k, Pointer pointer);
  Status mark_seen(size_t k, const RecordFile::ChangesSince& changes);

  CollectionFiles files_;
  int64_t ranked_ = kRankedHits;
  sqlite::Db db_;
  sqlite::Stmt insert_, delete_, mark_;
};

}  // namespace dk
