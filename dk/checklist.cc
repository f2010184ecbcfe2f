#include "dk/checklist.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "data/collection_files.h"
#include "data/for_each_record.h"
#include "data/numbering.h"
#include "data/set_completion.h"
#include "data/starting_records.h"
#include "dk/checklist_names.h"
#include "dk/field_text.h"
#include "runtime/text/csv_writer.h"

namespace dk::housekeeping {

namespace {

using nlohmann::json;

// ---- Releases --------------------------------------------------------------------

// A brand of the releases: the manufacturer letter its cards get (CAR:
// MANUFACTURER: B Bowman, D Donruss and its Leaf brands, F Fleer, S Score
// and its Pinnacle brands, T Topps, U Upper Deck, O others) and the part
// of the set code after the year's two digits.
struct Brand {
  // FindBrand compares the whole name exactly, so "Topps" and "Topps Traded" do not shadow each
  // other and the order of the table is free.
  std::string_view name;    // as the release name has it between year and "Baseball"
  std::string_view letter;  // CAR:MANUFACTURER
  std::string_view code;    // set code after the year: 1993 Topps is "93TOP"
};

// clang-format off
constexpr Brand kBrands[] = {
    {.name = "Bowman",                 .letter = "B", .code = "BOW"},
    {.name = "Donruss",                .letter = "D", .code = "DON"},
    {.name = "Donruss The Rookies",    .letter = "D", .code = "DONR"},
    {.name = "Leaf",                   .letter = "D", .code = "LEAF"},
    {.name = "Studio",                 .letter = "D", .code = "STU"},
    {.name = "Triple Play",            .letter = "D", .code = "TRP"},
    {.name = "Fleer",                  .letter = "F", .code = "FLE"},
    {.name = "Fleer Update",           .letter = "F", .code = "FLEU"},
    {.name = "Fleer Ultra",            .letter = "F", .code = "ULT"},
    {.name = "Flair",                  .letter = "F", .code = "FLA"},
    {.name = "Score",                  .letter = "S", .code = "SCO"},
    {.name = "Score Rookie & Traded",  .letter = "S", .code = "SCOR"},
    {.name = "Select",                 .letter = "S", .code = "SEL"},
    {.name = "Select Rookie & Traded", .letter = "S", .code = "SELR"},
    {.name = "Pinnacle",               .letter = "S", .code = "PIN"},
    {.name = "Topps",                  .letter = "T", .code = "TOP"},
    {.name = "Topps Traded",           .letter = "T", .code = "TOPT"},
    {.name = "Stadium Club",           .letter = "T", .code = "STC"},
    {.name = "Finest",                 .letter = "T", .code = "FIN"},
    {.name = "Upper Deck",             .letter = "U", .code = "UD"},
    {.name = "O-Pee-Chee Premier",     .letter = "O", .code = "OPCP"},
};
// clang-format on

constexpr std::string_view kOtherLetter = "O";
constexpr std::string_view kReleaseSuffix = " Baseball";
constexpr int kCodeSize = 6;
constexpr int32_t kLargestCardNumber = 9999;  // CAR:CARDNUMB holds up to four digits
// The years a release of baseball cards can have: from the first printed
// cards to the year after this one (releases are announced ahead).
constexpr int kFirstCardYear = 1860;

// The team of a card whose player has no season line in the release's
// year or the year before.
constexpr std::string_view kPlaceholderTeam = "UNKNOWN";
constexpr std::string_view kPlaceholderName = "TEAM NOT KNOWN";

// What the release's name tells. The year picks the season lines that decide players and teams,
// and the brand picks the manufacturer letter and the set code.
struct Release {
  std::string name;  // "1993 Topps Baseball"
  int year = 0;
  std::string brand;  // "Topps"
  // nullptr for a brand outside kBrands. The cards then get kOtherLetter, and the caller must give
  // a set code because none can be derived.
  const Brand* known = nullptr;
};

// The result points into the constant table, so it stays valid for the whole run and copies of a
// Release can share it.
const Brand* FindBrand(std::string_view name) {
  for (const Brand& b : kBrands)
    if (b.name == name) return &b;
  return nullptr;
}

// Splits "1993 Topps Baseball" into the year 1993 and the brand "Topps". The name must start with
// four digits and a space, else there is no result; a name without the " Baseball" ending is
// accepted and keeps its whole rest as the brand.
std::optional<Release> ReadRelease(const std::string& name) {
  // The size test comes first, as the digit test and name[4] need five characters to look at.
  if (name.size() < 5 || !std::all_of(name.begin(), name.begin() + 4, ::isdigit) || name[4] != ' ')
    return std::nullopt;
  Release r{.name = name, .year = std::stoi(name.substr(0, 4))};
  r.brand = name.substr(5);
  // Strictly longer, so that cutting the ending never leaves an empty brand.
  if (r.brand.size() > kReleaseSuffix.size() &&
      r.brand.compare(r.brand.size() - kReleaseSuffix.size(), kReleaseSuffix.size(),
                      kReleaseSuffix) == 0)
    r.brand.resize(r.brand.size() - kReleaseSuffix.size());
  r.known = FindBrand(r.brand);
  return r;
}

// A base set: "Base Set", "Base Set Series 2", "Base Set Low Series", or
// "Series 1", "Series 2", ...
bool IsBaseSet(std::string_view name) {
  // A prefix test: whatever follows "Base Set" is accepted, and the case must match.
  if (name.rfind("Base Set", 0) == 0) return true;
  constexpr std::string_view kSeries = "Series ";
  // "Series " with nothing after it is refused here, because all_of is true for an empty range.
  // "Series 2" passes, while "Series 2 Gold" fails at the space after the digit.
  if (name.rfind(kSeries, 0) != 0 || name.size() == kSeries.size()) return false;
  return std::all_of(name.begin() + kSeries.size(), name.end(), ::isdigit);
}

// Equal apart from the case of letters, for the set name the user types. The sizes are compared
// first because this form of std::equal is given no end for b and would read past a shorter one.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// ---- The file ----------------------------------------------------------------------

struct Card {
  std::string set;     // the set's name
  int position = 0;    // 1 for the set's first card
  std::string number;  // as printed; "" when the checklist gives none
  std::string name;
};

int ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// Gives for example: path: set "Series 1", card 3 (Robin Yount). The position is used and not the
// printed number, as the number may be the very thing that is lacking.
std::string CardPlace(const std::string& path, const Card& card) {
  return path + ": set \"" + card.set + "\", card " + std::to_string(card.position) + " (" +
         card.name + ")";
}

// Reads and checks the layout of the whole file; "" or what is wrong.
std::string ReadChecklist(const std::string& path, Release& release,
                          std::vector<std::pair<std::string, std::vector<Card>>>& sets) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot be read";
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    return path + ": not JSON (truncated or damaged) at byte " + std::to_string(e.byte);
  } catch (const json::out_of_range&) {
    // A number beyond what a double holds (1e999) is no value JSON can carry here.
    return path + ": not JSON (a number out of range)";
  }
  const std::string layout = path + ": not a release checklist: ";
  if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string())
    return layout + "no release \"name\"";
  if (!doc.contains("sets") || !doc["sets"].is_array() || doc["sets"].empty())
    return layout + "no \"sets\"";
  auto r = ReadRelease(doc["name"].get<std::string>());
  if (!r) return layout + "the name \"" + doc["name"].get<std::string>() + "\" starts with no year";
  release = *r;
  const int last_year = ThisYear() + 1;
  if (release.year < kFirstCardYear || release.year > last_year)
    return layout + "the release year " + std::to_string(release.year) + " is not a card year (" +
           std::to_string(kFirstCardYear) + " to " + std::to_string(last_year) + ")";
  for (const json& s : doc["sets"]) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("cards") ||
        !s["cards"].is_array())
      return layout + "a set without \"name\" or \"cards\"";
    const std::string set_name = s["name"].get<std::string>();
    std::vector<Card> cards;
    int position = 0;
    for (const json& c : s["cards"]) {
      ++position;
      const std::string where =
          path + ": set \"" + set_name + "\", card " + std::to_string(position);
      if (!c.is_object() || !c.contains("name") || !c["name"].is_string())
        return where + ": no name";
      const std::string name = c["name"].get<std::string>();
      if (c.contains("number") && !c["number"].is_string())
        return where + " (" + name + "): a number that is no text";
      // A name goes into the records in the PC character set: a letter it
      // cannot hold would be dropped without a word (Łukasz as UKASZ).
      std::string unheld;
      (void)Utf8ToCp437(name, &unheld);
      if (!unheld.empty()) return where + " (" + name + "): " + unheld;
      cards.push_back({.set = set_name,
                       .position = position,
                       .number = c.value("number", std::string()),
                       .name = name});
    }
    sets.emplace_back(set_name, std::move(cards));
  }
  return "";
}

// ---- The collection ------------------------------------------------------------------

// One season line's part that decides the team.
struct Season {
  int year;
  std::string team;
  int games;
};

// Match keys of a last name and of what a card may print before it.
using NameKey = std::pair<std::string, std::string>;

struct PlayerIndex {
  // Under (last, first), (last, first and middle) and (last, nickname).
  std::map<NameKey, std::vector<int32_t>> by_name;
  // Under (last, first) and the middle name's first letter.
  std::map<std::pair<NameKey, char>, std::vector<int32_t>> by_initial;
  std::map<int32_t, std::vector<Season>> seasons;
  int32_t highest = 0;
};

void AddOnce(std::vector<int32_t>& players, int32_t n) {
  if (std::find(players.begin(), players.end(), n) == players.end()) players.push_back(n);
}

// Files the current player record under every name a card may print.
void IndexPlayer(const PlayerRecord& p, PlayerIndex& index) {
  const std::string last = MatchKeyOfPc(p.LAST.text()), first = MatchKeyOfPc(p.FIRST.text()),
                    middle = MatchKeyOfPc(p.MIDDLE.text()),
                    nickname = MatchKeyOfPc(p.NICKNAME.text());
  AddOnce(index.by_name[{last, first}], p.NAMENUM);
  if (!middle.empty()) {
    AddOnce(index.by_name[{last, first + middle}], p.NAMENUM);
    AddOnce(index.by_initial[{{last, first}, middle[0]}], p.NAMENUM);
  }
  if (!nickname.empty()) AddOnce(index.by_name[{last, nickname}], p.NAMENUM);
}

Status ReadPlayers(CollectionFiles& files, int year, PlayerIndex& index) {
  std::map<int32_t, bool> pitcher;
  Status st = ForEachRecord(files.PLA, [&] {
    const int32_t n = files.PLA->NAMENUM;
    IndexPlayer(files.PLA.rec(), index);
    pitcher[n] = files.PLA->PITCHYN == "Y";
    index.highest = std::max(index.highest, n);
  });
  if (!st.ok()) return st;
  return ForEachRecord(files.STA, [&] {
    const int season = files.STA->YEAR;
    if (season != year && season != year - 1) return;
    const int32_t n = files.STA->NAMENUM;
    // A pitcher's games are in SB3, anyone else's in SB1.
    const int games = pitcher[n] ? files.STA->SB3.get() : files.STA->SB1.get();
    index.seasons[n].push_back({season, files.STA->TEAM.str(), games});
  });
}

// With years limited by ReadPlayers, this can only be true for the release's year and the one
// before.
bool HasSeason(const PlayerIndex& index, int32_t player, int year) {
  auto it = index.seasons.find(player);
  if (it == index.seasons.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const Season& s) { return s.year == year; });
}

// The players a card's name may be. With a middle initial printed, those
// whose middle name starts with it, over every split of the words, when
// any; else those of the first split that names someone, the first name
// one word long first.
std::vector<int32_t> PlayersNamed(const PlayerIndex& index, const CardName& name) {
  std::vector<NameKey> keys;
  for (const NameSplit& split : NameSplits(name))
    keys.emplace_back(MatchKey(split.last), MatchKey(split.first));
  std::vector<int32_t> found;
  const std::string initial = MatchKey(name.initial);
  if (!initial.empty())
    for (const NameKey& key : keys)
      if (auto it = index.by_initial.find({key, initial[0]}); it != index.by_initial.end())
        for (int32_t p : it->second) AddOnce(found, p);
  if (!found.empty()) return found;
  // Last, the first word as the first name and the last word as the last
  // name: "Jeff Mark Robinson" is JEFF ROBINSON when nothing else is.
  if (name.words.size() > 2)
    keys.emplace_back(MatchKey(name.words.back()), MatchKey(name.words[0]));
  for (const NameKey& key : keys) {
    if (auto it = index.by_name.find(key); it != index.by_name.end())
      for (int32_t p : it->second) AddOnce(found, p);
    if (!found.empty()) break;
  }
  return found;
}

// The player of the name: of several, the one with a season in the year,
// else in the year before, else the lowest number.
std::optional<int32_t> MatchPlayer(const PlayerIndex& index, const CardName& name, int year) {
  const std::vector<int32_t> found = PlayersNamed(index, name);
  if (found.empty()) return std::nullopt;
  for (int y : {year, year - 1})
    for (int32_t p : found)
      if (HasSeason(index, p, y)) return p;
  return *std::min_element(found.begin(), found.end());
}

// The team of the player's season of the year with the most games, else of
// the year before; "" when he has none.
std::string TeamOf(const PlayerIndex& index, int32_t player, int year) {
  auto it = index.seasons.find(player);
  if (it == index.seasons.end()) return "";
  // The year before is looked at only when the release's year has no line at all, however few
  // games that line shows. A player with 40 games for one team and 80 for another in the same year
  // gets the second team; on equal games the line read first stays.
  for (int y : {year, year - 1}) {
    const Season* best = nullptr;
    for (const Season& s : it->second)
      if (s.year == y && (best == nullptr || s.games > best->games)) best = &s;
    if (best) return best->team;
  }
  return "";
}

// Names by which ReadCardName tells a team card from a player: the fixed list plus the locations
// in the collection's own team file. The end of a card's name is put in upper case before it is
// compared, so a location counts only if it is stored that way.
std::vector<std::string> Clubs(CollectionFiles& files) {
  std::vector<std::string> clubs = KnownClubs();
  (void)ForEachRecord(files.TEA, [&] { clubs.push_back(files.TEA->LOCATION.str()); });
  return clubs;
}

// Opens the collection's files, making the missing ones as the main
// program's start does, so that the collection is whole afterwards.
Status OpenFiles(CollectionFiles& files) {
  for (RecordFile* f : files.collection_files()) {
    Status st = f->open();
    if (st.is(ErrorCode::kFileNotFound)) st = CreateMissingFile(*f);
    if (!st.ok()) return Status::Error(st.code(), std::string(f->decl().file_name) + ": " + st.text());
  }
  return Status::Ok();
}

// ---- The plan ----------------------------------------------------------------------

constexpr std::string_view kReasonTexts[] = {
    "",
    "several players",
    "checklists",
    "team cards",
    "cards of no player",
    "numbers the card number field cannot hold",
    "numbers repeated in the checklist",
    "cards without a number",
};
// Indexes both kReasonTexts and Plan::left_out, so a new reason needs its text at the same place
// and must stand before kReasonCount. The value 0 stands for no reason and has no text.
enum Reason { kEntered, kSeveral, kChecklistCard, kTeam, kNobody, kNumberNotHeld, kRepeated,
              kNoNumber, kReasonCount };

// Translates the kind ReadCardName found into the list the card is reported under. MakePlan asks
// only for kinds other than kPlayer, so its kEntered list stays empty.
Reason ReasonOf(CardKind kind) {
  switch (kind) {
    case CardKind::kSeveralPlayers: return kSeveral;
    case CardKind::kChecklist: return kChecklistCard;
    case CardKind::kTeamCard: return kTeam;
    case CardKind::kNoPlayer: return kNobody;
    case CardKind::kPlayer: break;
  }
  return kEntered;
}

// Reads a printed number of 1 to 9999. "12" and "0012" both give 12, while "", "0", "12a" and
// "10000" give nothing. Limiting the length to four digits also keeps stoi from overflowing.
std::optional<int32_t> CardNumber(const std::string& printed) {
  if (printed.empty() || printed.size() > 4 ||
      !std::all_of(printed.begin(), printed.end(), ::isdigit))
    return std::nullopt;
  const int32_t n = std::stoi(printed);
  if (n < 1 || n > kLargestCardNumber) return std::nullopt;
  return n;
}

struct NewPlayer {
  int32_t number;
  std::string last, first;  // in the PC character set, upper case
  const Card* card;         // his first card in the checklist
};

struct NewCard {
  int32_t number;  // printed
  int32_t player;
  std::string team;
};

// All that WritePlan and WriteSummary need to know. The pointers in `left_out` lead to the cards
// held by ImportChecklist.
struct Plan {
  std::vector<NewPlayer> players;
  std::vector<NewCard> cards;
  // A set, so a player with several cards in the checklist is counted once; new players are not in
  // it.
  std::set<int32_t> matched;
  int already = 0;  // cards of the set code in the collection before
  std::vector<std::vector<const Card*>> left_out = std::vector<std::vector<const Card*>>(kReasonCount);
  // True when at least one planned card has kPlaceholderTeam; only then does WritePlan see to the
  // team's record.
  bool placeholder = false;
};

Status MakePlan(CollectionFiles& files, const Release& release, const std::string& code,
                const std::vector<const Card*>& cards, const std::vector<std::string>& clubs,
                Plan& plan) {
  PlayerIndex index;
  if (Status st = ReadPlayers(files, release.year, index); !st.ok()) return st;
  // New players are numbered above every number a sale still keeps too.
  int32_t kept = 0;
  if (Status st = HighestKeptBySales(files.CDS, kPlayerDecl, &kept); !st.ok()) return st;
  index.highest = std::max(index.highest, kept);
  std::set<int32_t> present;
  if (Status st = ForEachRecord(files.CAR, [&] {
        if (files.CAR->SET == code) present.insert(files.CAR->CARDNUMB);
      });
      !st.ok())
    return st;
  std::map<NameKey, int32_t> added;  // match keys of new players
  std::set<int32_t> seen_numbers;
  for (const Card* card : cards) {
    const CardName name = ReadCardName(card->name, clubs);
    if (card->number.empty()) {
      plan.left_out[kNoNumber].push_back(card);
      continue;
    }
    if (name.kind != CardKind::kPlayer) {
      plan.left_out[ReasonOf(name.kind)].push_back(card);
      continue;
    }
    auto number = CardNumber(card->number);
    if (!number) {
      plan.left_out[kNumberNotHeld].push_back(card);
      continue;
    }
    if (!seen_numbers.insert(*number).second) {
      plan.left_out[kRepeated].push_back(card);
      continue;
    }
    if (present.count(*number)) {
      ++plan.already;
      continue;
    }
    auto player = MatchPlayer(index, name, release.year);
    if (player) {
      plan.matched.insert(*player);
    } else {
      const NameKey key{MatchKey(name.last), MatchKey(name.first)};
      auto it = added.find(key);
      if (it == added.end()) {
        const int32_t n = ++index.highest;
        plan.players.push_back({.number = n,
                                .last = UpperPcText(name.last, PlayerRecord{}.LAST.kSize),
                                .first = UpperPcText(name.first, PlayerRecord{}.FIRST.kSize),
                                .card = card});
        it = added.emplace(key, n).first;
      }
      player = it->second;
    }
    std::string team = TeamOf(index, *player, release.year);
    if (team.empty()) {
      team = kPlaceholderTeam;
      plan.placeholder = true;
    }
    plan.cards.push_back({.number = *number, .player = *player, .team = team});
  }
  return Status::Ok();
}

// ---- Writing -----------------------------------------------------------------------

// Runs `writes` as one batch of `file`; the first error ends it (and the
// batch is rolled back when the file closes).
template <class Writes>
Status InBatch(RecordFile& file, Writes writes) {
  // On failure the file is closed without end_batch, so nothing of the batch stays; a caller
  // cannot go on using the file without opening it again.
  if (Status st = file.begin_batch(); !st.ok()) return st;
  if (Status st = writes(); !st.ok()) {
    file.close();
    return st;
  }
  return file.end_batch();
}

// Adds the record that `fill` makes to a cleared buffer unless a record of
// the same `key` value is there.
template <class Fill>
Status AddUnlessThere(RecordFile& file, KeyRef key, Fill fill) {
  // Filled twice: the first time to give the lookup its key, the second so that the added record
  // does not depend on what the lookup left in the buffer. An existing record is kept as it is and
  // counts as success; any error but kNotFound goes back to the caller.
  file.clear(0);
  fill();
  Status st = file.get(key);
  if (!st.is(ErrorCode::kNotFound)) return st;
  file.clear(0);
  fill();
  return file.add();
}

Status WritePlan(CollectionFiles& files, const Plan& plan, const std::string& code,
                 const std::string& letter, int year, const std::string& description) {
  // Players and teams first, cards last: a run that stops in between leaves
  // players without cards, which the next run finds and matches.
  // A checklist does not say who pitches: the players it adds get the
  // position of the other players, so that they are in a statistics list.
  // The position record is in the buffer afterwards, as found or as added.
  if (!plan.players.empty()) {
    Status pos = AddUnlessThere(files.POS, POS::POS_KEY, [&] {
      files.POS->POSITION = kOtherPlayerPosition;
      files.POS->PITCHYN = "N";
    });
    if (!pos.ok()) return pos;
  }
  Status st = InBatch(files.PLA, [&] {
    for (const NewPlayer& p : plan.players) {
      files.PLA.clear(0);
      files.PLA->NAMENUM = p.number;
      files.PLA->LAST = p.last;
      files.PLA->FIRST = p.first;
      files.PLA->POSITION = files.POS->POSITION.text();
      files.PLA->PITCHYN = files.POS->PITCHYN.text();
      if (Status e = files.PLA.add(); !e.ok()) return e;
    }
    return Status::Ok();
  });
  if (!st.ok()) return st;
  if (plan.placeholder) {
    st = AddUnlessThere(files.TEA, TEA::TEAM_KEY, [&] {
      files.TEA->LOCATION = kPlaceholderTeam;
      files.TEA->NICKNAME = kPlaceholderName;
      files.TEA->MAJORYN = "N";
    });
    if (!st.ok()) return st;
  }
  st = AddUnlessThere(files.COM, COM::COM_KEY, [&] {
    files.COM->CODE = code;
    files.COM->DESC = description;
  });
  if (!st.ok()) return st;
  // Card numbers go above every number a sale still keeps.
  int32_t kept = 0;
  if (st = HighestKeptBySales(files.CDS, kCardDecl, &kept); !st.ok()) return st;
  return InBatch(files.CAR, [&] {
    for (const NewCard& c : plan.cards) {
      files.CAR.clear(0);
      files.CAR->NAMENUM = c.player;
      files.CAR->YEAR = static_cast<int16_t>(year);
      files.CAR->MANUFACTURER = letter;
      files.CAR->CARDNUMB = c.number;
      files.CAR->TEAM = c.team;
      files.CAR->SET = code;
      if (Status e = files.CAR.add_numbered(CAR::CARD_UNIQUE, kept); !e.ok()) return e;
    }
    return Status::Ok();
  });
}

void WriteSummary(const Release& release, const std::string& sets, const std::string& code,
                  const std::string& letter, const Plan& plan, std::ostream& out) {
  out << release.name << ": " << sets << " as set " << code << " (manufacturer " << letter
      << ")\n";
  if (plan.cards.empty() && plan.already > 0)
    out << "  nothing to add: the " << plan.already << " cards are in the collection already\n";
  out << "  cards entered:       " << plan.cards.size() << "\n"
      << "  already there:       " << plan.already << "\n"
      << "  players matched:     " << plan.matched.size() << "\n"
      << "  players added:       " << plan.players.size() << "\n";
  for (const NewPlayer& p : plan.players)
    out << "    " << Cp437ToUtf8(p.last + ", " + p.first) << " (card " << p.card->number << ", "
        << p.card->name << ")\n";
  size_t left = 0;
  for (const auto& l : plan.left_out) left += l.size();
  out << "  cards not entered:   " << left << "\n";
  for (int r = kSeveral; r < kReasonCount; ++r) {
    if (plan.left_out[r].empty()) continue;
    out << "    " << kReasonTexts[r] << ": " << plan.left_out[r].size() << "\n";
    for (const Card* c : plan.left_out[r])
      out << "      " << c->number << " " << c->name << "\n";
  }
  if (plan.placeholder)
    out << "  cards of players without a season in " << release.year << " or " << release.year - 1
        << " have the team " << kPlaceholderTeam << "\n";
}

// The cast matters: toupper is undefined for a negative char, which bytes above 127 can be.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Checklist and set code are settled before the collection is opened, so a wrong name or code is
// reported without touching the data directory.
std::string ImportChecklist(const std::string& data_dir, const std::string& json_path,
                            const ChecklistOptions& options, std::ostream& out) {
  Release release;
  std::vector<std::pair<std::string, std::vector<Card>>> sets;
  if (std::string e = ReadChecklist(json_path, release, sets); !e.empty()) return e;

  // Pointers into the vectors inside `sets`, which must not be changed from here on.
  std::vector<const Card*> cards;
  std::string chosen;
  bool base = true;
  for (const auto& [name, set_cards] : sets) {
    // Without a set name each base set is taken, so "Series 1" and "Series 2" go in together under
    // one code. With a name only sets of that name are taken.
    const bool take = options.set_name.empty() ? IsBaseSet(name) : SameText(name, options.set_name);
    if (!take) continue;
    // Stays true when the user names a base set such as "Series 2", so its code can still be
    // derived. One other set among the chosen makes it false.
    base = base && IsBaseSet(name);
    chosen += (chosen.empty() ? "" : ", ") + name;
    for (const Card& c : set_cards) cards.push_back(&c);
  }
  if (chosen.empty()) {
    std::string names;
    for (const auto& s : sets) names += (names.empty() ? "" : ", ") + ("\"" + s.first + "\"");
    return json_path + ": " +
           (options.set_name.empty() ? "no base set"
                                     : "no set \"" + options.set_name + "\"") +
           "; choose one with --set NAME: " + names;
  }
  std::string code = Upper(options.code);
  if (code.empty()) {
    if (!release.known)
      return json_path + ": no set code is known for \"" + release.brand +
             "\" releases: give one with --code CODE";
    if (!base)
      return json_path + ": \"" + chosen +
             "\" is not the base set: give its own set code with --code CODE";
    // Adding 100 keeps the leading zero: 1993 gives 193 and so "93", while 2001 gives 101 and so
    // "01". With Topps the codes are "93TOP" and "01TOP".
    code = std::to_string(release.year % 100 + 100).substr(1) + std::string(release.known->code);
  }
  if (code.size() > static_cast<size_t>(kCodeSize) ||
      !std::all_of(code.begin(), code.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
    return "--code " + options.code + ": up to 6 letters and digits";
  const std::string letter(release.known ? release.known->letter : kOtherLetter);
  // A base set is described by the release's name, "1993 Topps Baseball"; another set named "Gold"
  // gives "1993 Topps Gold".
  std::string description = release.name;
  if (!base) description = std::to_string(release.year) + " " + release.brand + " " + chosen;
  std::string error;
  std::string description_pc = Utf8ToCp437(description, &error);
  // A description that does not convert as a whole is put in upper case instead, where a character
  // without a PC form or base letter is dropped rather than being an error.
  if (!error.empty()) description_pc = UpperPcText(description, PlayerRecord{}.LAST.kSize);

  CollectionFiles files(data_dir);
  if (Status st = OpenFiles(files); !st.ok()) return data_dir + "/" + st.text();
  // A card of one player must have its number; a header or team card
  // without one is only left out.
  const std::vector<std::string> clubs = Clubs(files);
  // Done for all chosen cards before the plan is made, so one such card stops the import while no
  // record has been added.
  for (const Card* c : cards)
    if (c->number.empty() && ReadCardName(c->name, clubs).kind == CardKind::kPlayer)
      return CardPlace(json_path, *c) + ": no number";
  Plan plan;
  if (Status st = MakePlan(files, release, code, cards, clubs, plan); !st.ok())
    return data_dir + ": " + st.text();
  if (Status st = WritePlan(files, plan, code, letter, release.year, description_pc); !st.ok())
    return data_dir + ": " + st.text();
  WriteSummary(release, chosen, code, letter, plan, out);
  return "";
}

// Without a code it prints one row per set, with a code the state of that set's cards; each form
// also comes as CSV. It enters no cards.
std::string ChecklistStatus(const std::string& data_dir, const StatusOptions& options,
                            std::ostream& out) {
  CollectionFiles files(data_dir);
  std::vector<SetTally> tallies;
  if (Status st = TallySets(files.CAR, files.INV, files.COM, &tallies); !st.ok())
    return data_dir + ": " + st.text();
  const std::string code = Upper(options.code);
  if (code.empty()) {
    if (options.csv) out << CsvRecord({"code", "description", "cards", "held", "percent"});
    else
      out << "SET     DESCRIPTION                   CARDS    HELD  COMPLETE\n";
    for (const SetTally& t : tallies) {
      const std::string desc = Cp437ToUtf8(t.description);
      if (options.csv) {
        out << CsvRecord({t.code, desc, std::to_string(t.cards), std::to_string(t.held),
                          CompletionText(t.held, t.cards)});
        continue;
      }
      char line[128];
      // The description goes in as PC text, one byte per character, so that %-25s pads by
      // characters. The line is converted to UTF-8 only afterwards; converting first would shift
      // the columns after an accented letter. A row of normal widths takes 61 characters, and
      // snprintf cuts one that exceeds the buffer.
      std::snprintf(line, sizeof line, "%-6s  %-25s  %7d %7d  %8s\n", t.code.c_str(),
                    t.description.c_str(), t.cards, t.held, CompletionText(t.held, t.cards).c_str());
      out << Cp437ToUtf8(line);
    }
    return "";
  }
  auto it = std::find_if(tallies.begin(), tallies.end(), [&](const SetTally& t) { return t.code == code; });
  if (it == tallies.end()) return "no set code " + code + " in the collection";
  std::vector<SetCard> cards;
  if (Status st = CardsOfSet(files.CAR, files.INV, code, &cards); !st.ok())
    return data_dir + ": " + st.text();
  std::vector<int32_t> missing;
  for (const SetCard& c : cards)
    if (!c.held) missing.push_back(c.number);
  // The CSV form lists all cards of the set with Y or N, unlike the text form, which prints only
  // the missing numbers.
  if (options.csv) {
    out << CsvRecord({"code", "number", "held"});
    for (const SetCard& c : cards)
      out << CsvRecord({code, std::to_string(c.number), c.held ? "Y" : "N"});
    return "";
  }
  out << it->code << "  " << Cp437ToUtf8(it->description) << ": " << it->cards << " cards, "
      << it->held << " held, " << CompletionText(it->held, it->cards) << " complete\n";
  out << "missing (" << missing.size() << "):";
  // Fifteen numbers to a row: k = 0, 15 and 30 start new ones, so 32 missing cards make rows of
  // 15, 15 and 2.
  for (size_t k = 0; k < missing.size(); ++k) out << (k % 15 == 0 ? "\n  " : " ") << missing[k];
  out << "\n";
  return "";
}

}  // namespace dk::housekeeping
