/*
 * Makes a card collection of a given size by arithmetic on the record number, with no random
 * values, and builds its search index. EnsureSearchIndexed() calls EnsureSearchCollection(), which
 * keeps a collection already there and otherwise fills players first and cards second, each as a
 * batch of appends followed by build(). A failing call ends the program through CheckBench(), so
 * later steps can count on earlier ones.
 */
#include "data/search/search_bench_collection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/collection_files.h"
#include "data/search/search_index.h"

namespace dk {
namespace {

constexpr int kCardsPerPlayer = 20;

// Player names made of parts, so that prefixes match many of them.
std::string NamePart(int i, int salt) {
  static constexpr const char* kParts[] = {"GRIF", "MAT", "RO", "SAN", "BON", "PE\xA5", "O'NE",
                                           "WIL", "JOHN", "MAR", "CAR", "DEL", "VAL", "TOR"};
  static constexpr const char* kEnds[] = {"FEY", "TINGLY", "DRIGUEZ", "TANA", "DS", "A", "ILL",
                                          "LIAMS", "SON", "TINEZ", "TER", "GADO", "DEZ", "RES"};
  // Only the remainder of i by 14 matters: player 14 with salt 0 takes part 98 % 14 = 0 and end
  // 154 % 14 = 0, GRIFFEY, and so does player 28.
  return std::string(kParts[(i * 7 + salt) % 14]) + kEnds[(i * 11 + salt * 3) % 14];
}

}  // namespace

std::string SearchBenchDir(const std::string& name) {
  const char* env = std::getenv("DK_BENCH_DIR");
  std::filesystem::path root =
      env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "dk_search_bench";
  std::filesystem::path dir = root / name;
  std::filesystem::create_directories(dir);
  return dir.string();
}

void CheckBench(const Status& st) {
  if (!st.ok()) {
    std::fprintf(stderr, "%s\n", st.text().c_str());
    std::abort();
  }
}

// A collection of n cards with memos, n/20 players, every other file empty.
std::string EnsureSearchCollection(int n) {
  const std::string dir = SearchBenchDir("cards_" + std::to_string(n));
  CollectionFiles files(dir);
  // The card count alone decides on reuse; cards are filled last, so a folder left with only its
  // players is filled again.
  if (files.CAR.open().ok() && files.CAR.records() == n) return dir;
  for (RecordFile* f : files.collection_files()) CheckBench(f->create());
  // n must be at least 20, or players is 0 and the remainder by it below is undefined.
  const int players = n / kCardsPerPlayer;
  CheckBench(files.PLA.begin_batch());
  for (int i = 1; i <= players; ++i) {
    files.PLA.clear();
    files.PLA->NAMENUM = i;
    files.PLA->LAST = NamePart(i, 0);
    files.PLA->FIRST = NamePart(i, 5);
    // Letters that tell the players apart (the four name parts are unique).
    std::string middle;
    // Base 26 digits, lowest first, so no two numbers give the same letters: 1 gives B, 26 gives
    // AB.
    for (int v = i; v > 0; v /= 26) middle += static_cast<char>('A' + v % 26);
    files.PLA->MIDDLE = middle;
    files.PLA->BORNCITY = "CITY " + std::to_string(i % 300);
    CheckBench(files.PLA.append());
  }
  CheckBench(files.PLA.end_batch());
  CheckBench(files.PLA.build());
  static constexpr const char* kTeams[] = {"YANKEES", "RED SOX", "CUBS",   "DODGERS",
                                           "GIANTS",  "TIGERS",  "BRAVES", "PIRATES"};
  CheckBench(files.CAR.begin_batch());
  for (int i = 1; i <= n; ++i) {
    files.CAR.clear();
    auto& c = files.CAR.rec();
    c.UNIQUENUM = i;
    c.NAMENUM = 1 + (i * 7919) % players;
    c.YEAR = static_cast<int16_t>(1950 + i % 70);
    c.MANUFACTURER = std::string_view(&"BDFSTUO"[i % 7], 1);
    c.CARDNUMB = i % 800;
    c.TEAM = kTeams[i % 8];
    c.SET = "S" + std::to_string(i % 50);
    c.ACQUIRED = "CARD SHOW " + std::to_string(i % 97);
    // At most 43 bytes, within the 60 copied. Dividing by 8 shifts this team against TEAM: card 8
    // is a YANKEES card whose memo names the RED SOX.
    const std::string memo = "LED THE LEAGUE IN HITS " + std::to_string(i % 13) + " TIMES AT " +
                             kTeams[(i / 8) % 8];
    std::memcpy(files.CAR.memo().data(), memo.data(), std::min(memo.size(), size_t{60}));
    CheckBench(files.CAR.append());
  }
  CheckBench(files.CAR.end_batch());
  CheckBench(files.CAR.build());
  return dir;
}

// An index made whole once for the queries.
std::string EnsureSearchIndexed(int n) {
  const std::string dir = EnsureSearchCollection(n);
  SearchIndex index(dir);
  CheckBench(index.catch_up());
  return dir;
}

}  // namespace dk
