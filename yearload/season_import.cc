/*
 * Turns a folder of season CSV files into the sorted player lines and team records of a diskette.
 * People are read first, then teams, then batting and pitching, because the later files are
 * checked against the earlier ones. Batting and pitching lines add up in one map keyed by year and
 * playerID, so all stints of a player's year meet in one Season. MainTeam then picks the team and
 * MakeLine turns the totals into a diskette line. The first bad record ends the import with the
 * error text set.
 */
#include "yearload/season_import.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "runtime/record/pc_text.h"
#include "runtime/text/text_fit.h"
#include "runtime/text/csv_reader.h"

namespace dk::yearload {

namespace {

// The largest signed 16-bit number; MakeLine refuses a season with a count above it.
constexpr int64_t kShortMax = 32767;

// The words are views into `text`, which must outlive them. Runs of blanks give no empty words.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> out;
  size_t k = 0;
  while (k < text.size()) {
    while (k < text.size() && text[k] == ' ') ++k;
    size_t start = k;
    while (k < text.size() && text[k] != ' ') ++k;
    // With blanks at the end of the text, start and k are both at the end here and there is no
    // word to add.
    if (k > start) out.push_back(text.substr(start, k - start));
  }
  return out;
}

// Equal without regard to case, since FieldText puts both sides in upper case.
bool SameWord(std::string_view a, std::string_view b) {
  return FieldText(a, 1000) == FieldText(b, 1000);
}

std::string Join(const std::vector<std::string_view>& words) {
  std::string out;
  for (auto w : words) {
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

// ---- People ---------------------------------------------------------------------

struct People {
  std::vector<PersonName> names;
  // Holds positions in `names`, not pointers, because the vector moves its elements as it grows.
  // Reordering `names` would break it.
  std::unordered_map<std::string, size_t> by_id;
};

// The text of column `col` (named `name`) of the current record in the PC
// character set that the collection's records hold; false (with the csv's
// error set) when it holds a character the set cannot hold.
bool PcField(CsvReader& csv, int col, std::string_view name, std::string& out) {
  out.clear();
  const char32_t unheld = AppendUtf8AsPc(out, csv.field(col));
  if (unheld == 0) return true;
  std::string shown;
  AppendUtf8(shown, unheld);
  return csv.fail("column " + std::string(name) + ": \"" + std::string(csv.field(col)) +
                  "\" holds " + shown + ", which the collection's character set cannot hold");
}

bool ReadPeople(const std::string& dir, People& people, std::string& error) {
  CsvReader csv(dir + "/People.csv", "People.csv");
  auto cols = csv.require({"playerID", "nameFirst", "nameLast", "nameGiven"});
  // An empty list means that the file or one of its columns could not be had; the reader holds the
  // reason.
  if (cols.empty()) {
    error = csv.error();
    return false;
  }
  std::string first, last, given;
  while (csv.next()) {
    PersonName p;
    p.id = csv.field(cols[0]);
    if (p.id.empty()) {
      error = csv.error_at("empty playerID");
      return false;
    }
    if (!PcField(csv, cols[1], "nameFirst", first) || !PcField(csv, cols[2], "nameLast", last) ||
        !PcField(csv, cols[3], "nameGiven", given)) {
      error = csv.error();
      return false;
    }
    p.first = FieldText(first, kFirstSize);
    p.last = FieldText(last, kLastSize);
    // Uses the uncut first name: a word lost when p.first was cut to its field must still be
    // recognised among the given names.
    p.mid = FieldText(MiddleName(first, given), kMidSize);
    if (people.by_id.count(p.id)) {
      error = csv.error_at("playerID " + p.id + " appears twice");
      return false;
    }
    people.by_id.emplace(p.id, people.names.size());
    people.names.push_back(std::move(p));
  }
  // The loop also ends when reading fails, so this check tells a bad file from a finished one.
  if (!csv.ok()) {
    error = csv.error();
    return false;
  }
  // Has to wait for the whole file, because a namesake can be on any line. It covers all people,
  // not just those of the wanted seasons, so a player's name does not depend on which years are
  // imported.
  DisambiguateNames(people.names);
  return true;
}

// ---- Teams ----------------------------------------------------------------------

struct SeasonTeam {
  // The short upper-case name that player lines refer to, such as GIANTS; `nickname` holds the
  // club's full name in its own case, such as San Francisco Giants.
  std::string location;
  std::string nickname;
  bool major = false;
};
using TeamKey = std::pair<int, std::string>;  // year, teamID

bool ReadTeams(const std::string& dir, const std::set<int>& years,
               std::map<TeamKey, SeasonTeam>& teams, std::string& error) {
  CsvReader csv(dir + "/Teams.csv", "Teams.csv");
  auto cols = csv.require({"yearID", "lgID", "teamID", "name"});
  if (cols.empty()) {
    error = csv.error();
    return false;
  }
  std::string name;
  while (csv.next()) {
    auto year = ParseCount(csv.field(cols[0]));
    // ParseCount reads a blank or NA as 0, so zero is refused here along with text that is no
    // number.
    if (!year || *year == 0) {
      error = csv.error_at("yearID \"" + std::string(csv.field(cols[0])) + "\" is not a year");
      return false;
    }
    // Skipped before the name is converted, so an unusable name in a season nobody asked for does
    // not stop the import.
    if (!years.count(static_cast<int>(*year))) continue;
    std::string id(csv.field(cols[2]));
    if (!PcField(csv, cols[3], "name", name)) {
      error = csv.error();
      return false;
    }
    SeasonTeam t;
    // A club without a name goes by its teamID in both fields.
    t.location = name.empty() ? FieldText(id, kLocationSize) : CardTeamName(name);
    t.nickname = name.empty() ? FieldText(id, kNicknameSize) : CutText(name, kNicknameSize);
    t.major = MajorLeague(csv.field(cols[1]));
    // emplace leaves an existing entry alone and reports false, which reveals a repeated year and
    // team.
    if (!teams.emplace(TeamKey{static_cast<int>(*year), id}, std::move(t)).second) {
      error = csv.error_at("team " + id + " appears twice in " + std::to_string(*year));
      return false;
    }
  }
  if (!csv.ok()) {
    error = csv.error();
    return false;
  }
  // Two clubs of one season with the same nickname are told apart by their
  // full names, and failing that by their ids.
  for (auto a = teams.begin(); a != teams.end(); ++a) {
    // The map is ordered by year first, so the clubs of one season are neighbours and the inner
    // loop can end where the year changes.
    for (auto b = std::next(a); b != teams.end() && b->first.first == a->first.first; ++b) {
      if (a->second.location != b->second.location) continue;
      for (auto* t : {&*a, &*b}) t->second.location = FieldText(t->second.nickname, kLocationSize);
      // Full names can still agree once cut to the field. The names are then cut 4 shorter,
      // leaving room for a blank and up to three characters of the teamID.
      if (a->second.location == b->second.location)
        for (auto* t : {&*a, &*b})
          t->second.location = FieldText(t->second.nickname, kLocationSize - 4) + " " +
                               FieldText(t->first.second, 3);
    }
  }
  return true;
}

// ---- Batting and pitching lines ------------------------------------------------------

enum Bat { kG, kAB, kR, kH, k2B, k3B, kHR, kRBI, kSB, kBB, kSO, kBatCount };
// The names with an extra P would otherwise clash with those of Bat, as both enums share one
// scope.
enum Pit { kW, kL, kPG, kGS, kCG, kSHO, kSV, kIPouts, kPH, kER, kPBB, kPSO, kPR, kPitCount };

// Position k here must be the column of enumerator k in Bat, and likewise for kPitColumns and Pit:
// counts are stored by column position and read back by enumerator.
const std::vector<std::string_view> kBatColumns = {"G",  "AB",  "R",  "H",  "2B", "3B",
                                                   "HR", "RBI", "SB", "BB", "SO"};
const std::vector<std::string_view> kPitColumns = {"W",      "L", "G",  "GS", "CG", "SHO", "SV",
                                                   "IPouts", "H", "ER", "BB", "SO", "R"};

struct Stint {
  int number = 0;
  std::string team;
  // Games are kept for each stint besides the season totals, because MainTeam weighs the teams by
  // them.
  int64_t batting_games = 0;
  int64_t pitching_games = 0;
  bool batting = false;
  bool pitching = false;
};

struct Season {
  // Position in People::names.
  size_t person = 0;
  std::array<int64_t, kBatCount> bat{};
  std::array<int64_t, kPitCount> pit{};
  bool batting = false;
  bool pitching = false;
  std::vector<Stint> stints;  // in the order first met
};

using SeasonKey = std::pair<int, std::string>;  // year, playerID

bool ReadLines(const std::string& path, const std::string& label, bool pitching,
               const std::set<int>& years, const People& people,
               const std::map<TeamKey, SeasonTeam>& teams, std::map<SeasonKey, Season>& seasons,
               std::string& error) {
  CsvReader csv(path, label);
  auto ids = csv.require({"playerID", "yearID", "stint", "teamID"});
  // When the first require() fails, its empty list is passed on, so the one check below covers
  // both calls.
  auto counts = ids.empty() ? ids : csv.require(pitching ? kPitColumns : kBatColumns);
  if (counts.empty()) {
    error = csv.error();
    return false;
  }
  const auto& names = pitching ? kPitColumns : kBatColumns;
  auto fail = [&](const std::string& text) {
    error = csv.error_at(text);
    return false;
  };
  while (csv.next()) {
    auto year = ParseCount(csv.field(ids[1]));
    if (!year) return fail("yearID is not a year");
    if (!years.count(static_cast<int>(*year))) continue;
    int y = static_cast<int>(*year);
    std::string id(csv.field(ids[0]));
    auto person = people.by_id.find(id);
    if (person == people.by_id.end()) return fail("player " + id + " is not in People.csv");
    std::string team(csv.field(ids[3]));
    // Ensures that ImportSeasons later finds the team of every stint in `teams`.
    if (!teams.count({y, team}))
      return fail("team " + team + " of " + std::to_string(y) + " is not in Teams.csv");
    auto stint_no = ParseCount(csv.field(ids[2]));
    if (!stint_no || *stint_no > kShortMax)
      return fail("column stint: \"" + std::string(csv.field(ids[2])) + "\" is not a number");
    // Sized for the longer pitching list; batting fills the first 11 places.
    std::array<int64_t, kPitCount> v{};
    for (size_t k = 0; k < counts.size(); ++k) {
      std::string cell(csv.field(counts[k]));
      auto n = ParseCount(cell);
      if (!n) return fail("column " + std::string(names[k]) + ": \"" + cell + "\" is not a count");
      // Larger than any season total the fields hold (outs: three per inning).
      if (*n > kShortMax * 3)
        return fail("column " + std::string(names[k]) + ": " + cell + " is too large");
      v[k] = *n;
    }

    // Creates the season at its first line. A line from the other file or from a further stint
    // finds the same entry and adds to it.
    Season& s = seasons[{y, id}];
    s.person = person->second;
    // A stint can be met twice, once in each file, and both must name the same team.
    auto stint = std::find_if(s.stints.begin(), s.stints.end(),
                              [&](const Stint& t) { return t.number == *stint_no; });
    if (stint == s.stints.end()) {
      s.stints.push_back({.number = static_cast<int>(*stint_no), .team = team});
      stint = std::prev(s.stints.end());
    } else if (stint->team != team) {
      return fail("stint " + std::to_string(*stint_no) + " of " + id + " names team " + team +
                  ", another file names " + stint->team);
    }
    // Batting and pitching are flagged apart, so one line of each kind is normal for a stint,
    // while a second of the same kind would count its games twice.
    if (pitching ? stint->pitching : stint->batting)
      return fail("a second line for " + id + ", " + std::to_string(y) + ", stint " +
                  std::to_string(*stint_no));
    if (pitching) {
      stint->pitching = s.pitching = true;
      stint->pitching_games = v[kPG];
      // Totals run across stints: 60 games for one team and 50 for the next make 110.
      for (int k = 0; k < kPitCount; ++k) s.pit[k] += v[k];
    } else {
      stint->batting = s.batting = true;
      stint->batting_games = v[kG];
      for (int k = 0; k < kBatCount; ++k) s.bat[k] += v[k];
    }
  }
  if (!csv.ok()) {
    error = csv.error();
    return false;
  }
  return true;
}

// Reads the batting or pitching lines of every year, each from its per-season
// file where that exists and otherwise from the file of all seasons.
bool ReadAllLines(const std::string& dir, bool pitching, const std::set<int>& years,
                  const People& people, const std::map<TeamKey, SeasonTeam>& teams,
                  std::map<SeasonKey, Season>& seasons, std::string& error) {
  std::string base = pitching ? "Pitching" : "Batting";
  std::set<int> from_all;
  for (int y : years) {
    std::string label = base + "-" + std::to_string(y) + ".csv";
    std::string path = dir + "/" + label;
    if (!std::filesystem::exists(path)) {
      from_all.insert(y);
      continue;
    }
    // Passing just {y} makes ReadLines skip lines of other years in this file, so those years are
    // not counted from two places.
    if (!ReadLines(path, label, pitching, {y}, people, teams, seasons, error)) return false;
  }
  // With a file for each wanted year, the file of all seasons need not exist.
  if (from_all.empty()) return true;
  return ReadLines(dir + "/" + base + ".csv", base + ".csv", pitching, from_all, people, teams,
                   seasons, error);
}

// The team a player played most games for in a season (the earlier stint's on
// a tie). A stint's games are the larger of its batting and pitching games.
std::string MainTeam(const Season& s) {
  // Works on a sorted copy, because stints are stored in the order they were met, which need not
  // be that of their numbers.
  std::vector<Stint> stints = s.stints;
  std::sort(stints.begin(), stints.end(),
            [](const Stint& a, const Stint& b) { return a.number < b.number; });
  // Adds up stints by team, so a return counts: 20 games for A, 30 for B and 15 more for A give A
  // 35 and the season.
  std::vector<std::pair<std::string, int64_t>> games;
  for (const auto& t : stints) {
    // The larger and not the sum, since a pitcher's game can be counted in both files.
    int64_t g = std::max(t.batting_games, t.pitching_games);
    auto it = std::find_if(games.begin(), games.end(), [&](auto& e) { return e.first == t.team; });
    if (it == games.end())
      games.emplace_back(t.team, g);
    else
      it->second += g;
  }
  // There is at least one team, because ReadLines adds a stint to each season it creates. The
  // strict comparison below keeps the earlier team on a tie.
  auto best = games.begin();
  for (auto it = games.begin(); it != games.end(); ++it)
    if (it->second > best->second) best = it;
  return best->first;
}

bool MakeLine(int year, const Season& s, const PersonName& name, const std::string& team,
              DisketteLine& line, std::string& error) {
  line.last = name.last;
  line.first = name.first;
  line.mid = name.mid;
  line.year = year;
  line.team = team;
  // Pitcher: at least half of the games played were pitched. Games played
  // are the batting games, or the pitching games without a batting line.
  int64_t games = s.batting ? s.bat[kG] : s.pit[kPG];
  // Doubling avoids a fraction: of 30 games, 15 pitched make a pitcher and 14 do not. The test for
  // more than 0 keeps out a season with no games, where 0 >= 0 would hold.
  line.pitcher = s.pitching && s.pit[kPG] > 0 && 2 * s.pit[kPG] >= games;

  // The same 11 places hold different counts for pitchers and for others, so a reader of the line
  // must look at `pitcher` first. Their order is that of the line, not of the CSV columns.
  std::array<int64_t, 11> sb{};
  if (line.pitcher) {
    sb = {s.pit[kW],  s.pit[kL],  s.pit[kPG],  s.pit[kCG],  s.pit[kSV], s.pit[kPH],
          s.pit[kPR], s.pit[kER], s.pit[kPBB], s.pit[kPSO], s.pit[kSHO]};
    int64_t innings = s.pit[kIPouts] / 3;
    // Innings and games started have no place in sb, so one that is too large is signalled by
    // spoiling sb[0], which makes the loop below report the season.
    if (innings > kShortMax || s.pit[kGS] > kShortMax) sb[0] = kShortMax + 1;
    line.innings = static_cast<int>(innings);
    // Outs beyond the full innings: 200 outs are 66 innings and 2 outs.
    line.outs = static_cast<int>(s.pit[kIPouts] % 3);
    line.games_started = static_cast<int>(s.pit[kGS]);
    line.era_scaled = EraScaled(s.pit[kER], s.pit[kIPouts]);
  } else {
    sb = {s.bat[kG],  s.bat[kAB],  s.bat[kR],  s.bat[kH],  s.bat[k2B], s.bat[k3B],
          s.bat[kHR], s.bat[kRBI], s.bat[kSB], s.bat[kBB], s.bat[kSO]};
    // Hits already count each long hit once, so a double adds 1, a triple 2 and a home run 3. Ten
    // hits with 2 doubles, 1 triple and 3 home runs make 10 + 2 + 2 + 9 = 23 bases.
    int64_t bases = s.bat[kH] + s.bat[k2B] + 2 * s.bat[k3B] + 3 * s.bat[kHR];
    line.avg_scaled = AverageScaled(s.bat[kH], s.bat[kAB]);
    line.slg_scaled = AverageScaled(bases, s.bat[kAB]);
  }
  for (int k = 0; k < 11; ++k) {
    // Checked on the season totals, because stints that fit one by one may add up to too much.
    if (sb[k] > kShortMax) {
      error = "the " + std::to_string(year) + " season of " + name.id +
              " holds a count larger than " + std::to_string(kShortMax);
      return false;
    }
    line.sb[k] = static_cast<int>(sb[k]);
  }
  return true;
}

}  // namespace

std::optional<int64_t> ParseCount(std::string_view text) {
  text = TrimBlanks(text);
  // A missing value counts as zero, so callers that need a real number must refuse 0 themselves.
  if (text.empty() || text == "NA") return 0;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12x" and "1.5" are refused, as are negative numbers and ones
  // too large for 64 bits.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// ---- Rules ---------------------------------------------------------------------------

std::string CutText(std::string_view text, int size) {
  // Cuts first and trims after, so a blank left at the cut goes too: "SAN DIEGO" cut to 4 gives
  // "SAN". `size` must not be negative, as the cast would turn it into a huge length.
  std::string out(text.substr(0, std::min<size_t>(text.size(), static_cast<size_t>(size))));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Upper-cases byte by byte, so accented letters must already be in the PC character set.
std::string FieldText(std::string_view text, int size) {
  std::string out = CutText(text, size);
  for (char& c : out) c = UpperPc(c);
  return out;
}

// Gives the given names that are not part of the first name: "Thomas" with "George Thomas" leaves
// "George".
std::string MiddleName(std::string_view first, std::string_view given) {
  auto given_words = Words(given);
  auto first_words = Words(first);
  std::vector<std::string_view> rest;
  bool matched = false;
  for (auto g : given_words) {
    bool in_first = std::any_of(first_words.begin(), first_words.end(),
                                [&](std::string_view f) { return SameWord(f, g); });
    if (in_first)
      matched = true;
    else
      rest.push_back(g);
  }
  // When no given name matches, the first name is taken as a short form of the first given one,
  // which is dropped: "Tom" with "Thomas George" leaves "George".
  if (!matched && !rest.empty()) rest.erase(rest.begin());
  return Join(rest);
}

void DisambiguateNames(std::vector<PersonName>& people) {
  std::map<std::tuple<std::string, std::string, std::string>, std::vector<size_t>> groups;
  for (size_t k = 0; k < people.size(); ++k)
    groups[{people[k].last, people[k].first, people[k].mid}].push_back(k);
  for (auto& [name, members] : groups) {
    if (members.size() < 2) continue;
    // Ordering by id makes the outcome independent of the order of lines in the file.
    std::sort(members.begin(), members.end(),
              [&](size_t a, size_t b) { return people[a].id < people[b].id; });
    // Starts at 1: the person with the lowest id keeps the plain name, and the others get their id
    // in the middle name.
    for (size_t k = 1; k < members.size(); ++k) {
      PersonName& p = people[members[k]];
      std::string id = FieldText(p.id, kMidSize);
      // What the id and a blank leave for the real middle name; with a field of 12, an id of nine
      // characters would leave 2. With no room left, the id stands alone.
      int room = kMidSize - static_cast<int>(id.size()) - 1;
      std::string mid = room > 0 ? FieldText(p.mid, room) : "";
      p.mid = mid.empty() ? id : mid + " " + id;
    }
  }
}

// Takes the last word, and the one before it when that is a listed qualifier: "San Francisco
// Giants" gives GIANTS, "Boston Red Sox" gives RED SOX.
std::string CardTeamName(std::string_view full_name) {
  static constexpr std::string_view kQualifiers[] = {"RED",  "WHITE", "BLUE",  "BLACK", "BROWN",
                                                     "GRAY", "GREY",  "GREEN", "DEVIL"};
  auto words = Words(full_name);
  if (words.empty()) return "";
  std::string name(words.back());
  if (words.size() >= 2) {
    std::string before = FieldText(words[words.size() - 2], 100);
    if (std::find(std::begin(kQualifiers), std::end(kQualifiers), before) != std::end(kQualifiers))
      name = std::string(words[words.size() - 2]) + " " + name;
  }
  return FieldText(name, kLocationSize);
}

bool MajorLeague(std::string_view league_id) {
  // American, National, American Association, Union, Players' and Federal
  // Leagues. The National Association of 1871-1875 is not counted.
  static constexpr std::string_view kMajor[] = {"AL", "NL", "AA", "UA", "PL", "FL"};
  // The id must match exactly, in upper case; a blank one is not major.
  return std::find(std::begin(kMajor), std::end(kMajor), league_id) != std::end(kMajor);
}

int64_t AverageScaled(int64_t numerator, int64_t at_bats) {
  if (at_bats <= 0) return 0;
  // In thousandths: 2 hits in 3 at-bats give (4000 + 3) / 6 = 667.
  int64_t scaled = (numerator * 2000 + at_bats) / (2 * at_bats);  // rounded half up
  // Capped at three digits, so a perfect 1.000, or a slugging average above it, becomes 999.
  return std::min<int64_t>(scaled, 999);
}

int64_t EraScaled(int64_t earned_runs, int64_t outs) {
  constexpr int64_t kMax = 99999;
  // Runs without an out have no finite average and get the largest value.
  if (outs <= 0) return earned_runs > 0 ? kMax : 0;
  // Hundredths of earned runs per 27 outs, rounded half up: 70 runs in 600 outs give (378000 +
  // 600) / 1200 = 315, that is 3.15.
  int64_t scaled = (earned_runs * 2700 * 2 + outs) / (2 * outs);
  return std::min(scaled, kMax);
}

// ---- The whole import ----------------------------------------------------------------

ImportResult ImportSeasons(const std::string& csv_dir, const std::vector<int>& years) {
  ImportResult result;
  // The set drops repeated years, which would otherwise have their season files read twice and
  // fail as second lines.
  std::set<int> wanted(years.begin(), years.end());
  People people;
  std::map<TeamKey, SeasonTeam> teams;
  std::map<SeasonKey, Season> seasons;
  if (!ReadPeople(csv_dir, people, result.error)) return result;
  if (!ReadTeams(csv_dir, wanted, teams, result.error)) return result;
  if (!ReadAllLines(csv_dir, false, wanted, people, teams, seasons, result.error)) return result;
  if (!ReadAllLines(csv_dir, true, wanted, people, teams, seasons, result.error)) return result;

  for (int y : wanted) {
    // Finds the first season of year y or, when there is none, one of a later year or the end. A
    // wanted year without lines is an error, not a shorter diskette.
    auto it = seasons.lower_bound({y, ""});
    if (it == seasons.end() || it->first.first != y) {
      result.error = "no batting or pitching line of " + std::to_string(y) + " was found";
      return result;
    }
  }

  auto& lines = result.diskette.lines;
  for (const auto& [key, season] : seasons) {
    DisketteLine line;
    // The location is read after ReadTeams has told clubs of the same name apart, so the line
    // carries the final name.
    const SeasonTeam& team = teams.at({key.first, MainTeam(season)});
    if (!MakeLine(key.first, season, people.names[season.person], team.location, line,
                  result.error))
      return result;
    lines.push_back(std::move(line));
  }
  // Sorts by year and then name, since the map's order within a year was by playerID.
  std::sort(lines.begin(), lines.end(), [](const DisketteLine& a, const DisketteLine& b) {
    return std::tie(a.year, a.last, a.first, a.mid) < std::tie(b.year, b.last, b.first, b.mid);
  });

  // One team record per name; a name used in several seasons takes the full
  // name and league of the latest of them.
  std::map<std::string, DisketteTeam> by_location;
  // `teams` runs in year order, so a later season overwrites an earlier one under the same name.
  // Clubs without any player line are included.
  for (const auto& [key, t] : teams)
    by_location[t.location] = {.location = t.location, .nickname = t.nickname, .major = t.major};
  for (auto& [location, t] : by_location) result.diskette.teams.push_back(std::move(t));
  return result;
}

}  // namespace dk::yearload
