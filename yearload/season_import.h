// Builds the contents of a statistics diskette (season lines and teams) from
// public season data in the Lahman / Baseball Databank CSV layout.
//
// The mapping, in short (doc/statistics.md has it in
// full):
// - Names come from People.csv, upper-cased and cut to the field sizes; the
//   middle name is what the given names hold beside the first name.
//   Players of People.csv whose three names would be equal keep them apart by
//   their ids (see DisambiguateNames).
// - One line per player and season: the stints are summed, the team is the
//   one he played most games for.
// - A player is a pitcher when at least half of his games were pitched.
// - Averages that the fields cannot hold are stored as the largest value
//   they hold.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dk::yearload {

// Reads a count: digits only; an empty field (or "NA", missing data) is 0.
// nullopt for anything else, including a negative number.
std::optional<int64_t> ParseCount(std::string_view text);

// One line of YRSTATS.DAT as plain values. sb[0..10] are SB1..SB11 with the
// pitcher or other-player meanings of STATS.DAT; the decimals are scaled
// integers (ERA 3.14 is 314, average .287 is 287).
struct DisketteLine {
  std::string last;
  std::string first;
  std::string mid;
  bool pitcher = false;
  int year = 0;
  std::string team;
  std::array<int, 11> sb{};
  int64_t era_scaled = 0;  // SP1, DECIMAL(3,2)
  int innings = 0;         // SP2, whole innings
  int games_started = 0;   // SP3
  int outs = 0;            // SP4, outs of the last inning: 0, 1 or 2
  int64_t avg_scaled = 0;  // SN1, DECIMAL(0,3)
  int64_t slg_scaled = 0;  // SN2, DECIMAL(0,3)
};

// One record of UPTEAMS.DAT.
struct DisketteTeam {
  std::string location;  // the team name as cards and statistics show it
  std::string nickname;  // the full name
  bool major = false;
};

struct Diskette {
  std::vector<DisketteLine> lines;  // by year, then last, first and middle name
  std::vector<DisketteTeam> teams;  // by location
};

struct ImportResult {
  Diskette diskette;
  std::string error;  // "" on success; else "FILE: line N: what is wrong"
  bool ok() const { return error.empty(); }
};

// Reads People.csv and Teams.csv of `csv_dir`, and for every year the
// batting and pitching lines from Batting-YYYY.csv / Pitching-YYYY.csv where
// those exist, else from Batting.csv / Pitching.csv. A year for which no
// batting or pitching line is found is an error, as is a missing file or
// column, a count that is not a number or too large for its field, a player
// id missing from People.csv and a team missing from Teams.csv.
// REQUIRES: years is not empty.
ImportResult ImportSeasons(const std::string& csv_dir, const std::vector<int>& years);

// ---- The rules, exposed for tests ----------------------------------------------

// Field sizes of YRSTATS.DAT and UPTEAMS.DAT.
inline constexpr int kLastSize = 20;
inline constexpr int kFirstSize = 20;
inline constexpr int kMidSize = 15;
inline constexpr int kLocationSize = 15;
inline constexpr int kNicknameSize = 25;

// The texts below are in the PC character set of the records (pc_text.h):
// the names and team names of the CSV files are converted to it as they
// are read, and a name holding a character the set cannot hold is an error.

// `text` cut to `size` characters, trailing blanks dropped.
std::string CutText(std::string_view text, int size);
// Upper case within the PC set (accented letters too: n tilde gives N
// tilde, as a name typed into a form), cut to `size` characters, trailing
// blanks dropped.
std::string FieldText(std::string_view text, int size);

// The middle name from the given names: the given names without the words of
// the first name; when none of those words is among the given names, the
// given names without their first word (the full form of a familiar first
// name: "Jim", "James Anthony" gives "Anthony"). Blank when nothing is left.
std::string MiddleName(std::string_view first, std::string_view given);

struct PersonName {
  std::string id;                // playerID
  std::string last, first, mid;  // already FieldText'ed
};
// Makes the names of `people` distinct. Of players whose last, first and
// middle names are equal, the one with the lowest id keeps them; each other
// gets his id (upper case) after his middle name, which is cut so that both
// fit: "JAMES" becomes "JAMES SMITHJA02". Applied over all of People.csv, so
// a player is named the same in every season and every run.
void DisambiguateNames(std::vector<PersonName>& people);

// The team name as cards show it: the club's nickname, which is the last
// word of the full name, with the word before it when that is a colour or
// "Devil" ("Boston Red Sox" gives "RED SOX"); upper case, cut to 15.
std::string CardTeamName(std::string_view full_name);

// Leagues counted as major.
bool MajorLeague(std::string_view league_id);

// Batting and slugging average as DECIMAL(0,3) scaled values: the ratio
// rounded to three decimals; 0 without at bats; a ratio of 1.000 or more,
// which the field cannot hold, is stored as .999.
int64_t AverageScaled(int64_t numerator, int64_t at_bats);
// Earned run average as DECIMAL(3,2): 27 * earned runs / outs, rounded to two
// decimals; 0 when there are neither outs nor earned runs; 999.99 when it is
// larger than that or infinite (earned runs without an out).
int64_t EraScaled(int64_t earned_runs, int64_t outs);

}  // namespace dk::yearload
