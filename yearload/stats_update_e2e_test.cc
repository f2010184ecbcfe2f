// The statistics update end to end, as a collector does it: statdisk writes
// the diskette of the 1993 season from the public CSV files into a fresh data
// folder, veld runs in tmux at 80x25 and starts the update from its Helpful
// Tools screen, and the test reads the collection files back with SQLite
// (each .DAT is an SQLite database, one column per field) and compares them
// with what the CSV files hold.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/testing/built_program.h"
#include "runtime/testing/tmux_session.h"
#include "yearload/test_files.h"

namespace dk::yearload {
namespace {

namespace fs = std::filesystem;

constexpr int kYear = 1993;
constexpr auto kLongWait = std::chrono::seconds(30);

std::string SeasonFolder() {
  const char* shared = std::getenv("DK_SHARED_DATA");
  std::string mlb = shared == nullptr ? "" : std::string(shared) + "/mlb";
  return !mlb.empty() && fs::exists(mlb + "/People.csv") ? mlb : "";
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// ---- The CSV files, read on their own ------------------------------------------------------
// The season files hold no quoted fields, so a split at the commas reads them;
// the program under test has a reader of its own.

class CsvTable {
 public:
  explicit CsvTable(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (std::getline(in, line)) header_ = Split(line);
    while (std::getline(in, line))
      if (!line.empty()) rows_.push_back(Split(line));
  }
  const std::vector<std::vector<std::string>>& rows() const { return rows_; }
  size_t column(const std::string& name) const {
    for (size_t k = 0; k < header_.size(); ++k)
      if (header_[k] == name) return k;
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
  const std::string& text(const std::vector<std::string>& row, const std::string& name) const {
    return row.at(column(name));
  }
  // A count; an empty field counts as 0.
  int count(const std::vector<std::string>& row, const std::string& name) const {
    const std::string& t = text(row, name);
    return t.empty() ? 0 : std::stoi(t);
  }

 private:
  static std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream ss(line);
    for (std::string f; std::getline(ss, f, ',');) fields.push_back(f);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
  }
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;
};

// The season's CSV files and what a player's line on the diskette must be.
class Season {
 public:
  explicit Season(const std::string& mlb)
      : people_(mlb + "/People.csv"),
        teams_(mlb + "/Teams.csv"),
        batting_(mlb + "/Batting-" + std::to_string(kYear) + ".csv"),
        pitching_(mlb + "/Pitching-" + std::to_string(kYear) + ".csv") {
    for (const auto& row : batting_.rows()) rows_of_[row[0]].bat.push_back(&row);
    for (const auto& row : pitching_.rows()) rows_of_[row[0]].pit.push_back(&row);
  }
  Season(const Season&) = delete;  // holds pointers into its own tables
  Season& operator=(const Season&) = delete;

  // Players with a batting or a pitching line in the season.
  size_t players() const { return rows_of_.size(); }

  // Players who pitched in at least half of the games they played.
  size_t pitchers() const {
    size_t n = 0;
    for (const auto& [id, rows] : rows_of_) n += IsPitcher(rows) ? 1 : 0;
    return n;
  }

  // The clubs' full names (cut to the 25 characters of the field).
  std::set<std::string> club_names() const {
    std::set<std::string> names;
    for (const auto& row : teams_.rows())
      if (teams_.count(row, "yearID") == kYear)
        names.insert(teams_.text(row, "name").substr(0, 25));
    return names;
  }

  struct Names {
    std::string last, first, middle;
  };
  // For the players the tests pick, the middle name is simply the given names
  // after the first one (Barry Lamar, Gregory Alan, ...).
  Names names(const std::string& id) const {
    for (const auto& row : people_.rows()) {
      if (row[0] != id) continue;
      std::string given = people_.text(row, "nameGiven");
      auto blank = given.find(' ');
      return {Upper(people_.text(row, "nameLast")), Upper(people_.text(row, "nameFirst")),
              blank == std::string::npos ? "" : Upper(given.substr(blank + 1))};
    }
    ADD_FAILURE() << id << " is not in People.csv";
    return {};
  }

  // The season line of a player as the statistics file must hold it, one
  // "NAME=value" per field; averages in thousandths, the earned run average
  // in hundredths.
  std::string expected_line(const std::string& id) const {
    const PlayerRows& rows = rows_of_.at(id);
    // The stints, each with the larger of its batting and pitching games;
    // the line goes to the club of the most games, the earlier on a tie.
    std::map<int, std::pair<std::string, int>> stints;
    auto add_stint = [&](const CsvTable& table, const std::vector<std::string>& row) {
      auto& [team, games] = stints[table.count(row, "stint")];
      team = table.text(row, "teamID");
      games = std::max(games, table.count(row, "G"));
    };
    for (const auto* row : rows.bat) add_stint(batting_, *row);
    for (const auto* row : rows.pit) add_stint(pitching_, *row);
    std::string team_id;
    int most = -1;
    for (const auto& [stint, team_games] : stints) {
      if (team_games.second > most) {
        most = team_games.second;
        team_id = team_games.first;
      }
    }

    auto sum = [](const CsvTable& table, const std::vector<const std::vector<std::string>*>& of,
                  const std::string& column) {
      int total = 0;
      for (const auto* row : of) total += table.count(*row, column);
      return total;
    };
    std::vector<int> sb;
    int64_t era = 0, avg = 0, slg = 0;
    int innings = 0, started = 0, outs = 0;
    if (IsPitcher(rows)) {
      for (const char* c : {"W", "L", "G", "CG", "SV", "H", "R", "ER", "BB", "SO", "SHO"})
        sb.push_back(sum(pitching_, rows.pit, c));
      const int64_t ip_outs = sum(pitching_, rows.pit, "IPouts");
      const int64_t earned = sum(pitching_, rows.pit, "ER");
      EXPECT_GT(ip_outs, 0) << id << ": pick a pitcher who got outs";
      if (ip_outs > 0) era = (earned * 2700 * 2 + ip_outs) / (2 * ip_outs);  // half up
      innings = static_cast<int>(ip_outs / 3);
      outs = static_cast<int>(ip_outs % 3);
      started = sum(pitching_, rows.pit, "GS");
    } else {
      for (const char* c : {"G", "AB", "R", "H", "2B", "3B", "HR", "RBI", "SB", "BB", "SO"})
        sb.push_back(sum(batting_, rows.bat, c));
      const int64_t at_bats = sb[1], hits = sb[3];
      const int64_t bases = hits + sb[4] + 2 * sb[5] + 3 * sb[6];
      EXPECT_GT(at_bats, 0) << id << ": pick a hitter with at bats";
      if (at_bats > 0) {
        avg = (hits * 2000 + at_bats) / (2 * at_bats);
        slg = (bases * 2000 + at_bats) / (2 * at_bats);
      }
    }
    std::ostringstream line;
    line << "TEAM=" << Nickname(team_id);
    for (size_t k = 0; k < sb.size(); ++k) line << " SB" << k + 1 << "=" << sb[k];
    line << " SP1=" << era << " SP2=" << innings << " SP3=" << started << " SP4=" << outs
         << " SN1=" << avg << " SN2=" << slg;
    return line.str();
  }

 private:
  struct PlayerRows {  // the batting and pitching stints of one player
    std::vector<const std::vector<std::string>*> bat, pit;
  };

  bool IsPitcher(const PlayerRows& rows) const {
    int batted = 0, pitched = 0;
    for (const auto* row : rows.bat) batted += batting_.count(*row, "G");
    for (const auto* row : rows.pit) pitched += pitching_.count(*row, "G");
    const int played = rows.bat.empty() ? pitched : batted;
    return !rows.pit.empty() && pitched * 2 >= played;
  }

  // The clubs of the picked players have one-word nicknames (GIANTS, BRAVES,
  // PADRES): the last word of the club's name.
  std::string Nickname(const std::string& team_id) const {
    for (const auto& row : teams_.rows()) {
      if (teams_.count(row, "yearID") != kYear || teams_.text(row, "teamID") != team_id) continue;
      std::string name = teams_.text(row, "name");
      return Upper(name.substr(name.rfind(' ') + 1));
    }
    ADD_FAILURE() << "no club " << team_id << " in " << kYear;
    return "";
  }

  CsvTable people_, teams_, batting_, pitching_;
  std::map<std::string, PlayerRows> rows_of_;
};

// ---- The collection files, read through SQLite -----------------------------------------------

using Rows = std::vector<std::vector<std::string>>;

// Runs `sql` on the .DAT file at `path`; every value as text.
Rows Query(const std::string& path, const std::string& sql) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
  if (rc != SQLITE_OK) {
    ADD_FAILURE() << path << ": " << sqlite3_errstr(rc);
    return {};
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << path << ": " << sql << ": " << sqlite3_errmsg(db.get());
    return {};
  }
  Rows rows;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
      row.emplace_back(text == nullptr ? "" : std::string(text, sqlite3_column_bytes(stmt, c)));
    }
  }
  if (rc != SQLITE_DONE) ADD_FAILURE() << path << ": " << sql << ": " << sqlite3_errmsg(db.get());
  sqlite3_finalize(stmt);
  return rows;
}

std::string One(const std::string& path, const std::string& sql) {
  Rows rows = Query(path, sql);
  return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "(not one value)";
}

std::string SqlText(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

// A stored decimal in units of its last digit (2.36 with 2 decimals: 236).
int64_t Scaled(const std::string& stored, int decimals) {
  return std::llround(std::stod(stored) * std::pow(10.0, decimals));
}

// The season line of the named player as STATS.DAT holds it, in the form of
// Season::expected_line, or what is wrong.
std::string StoredLine(const std::string& dir, const Season::Names& n) {
  Rows players = Query(dir + "/PLAYER.DAT",
                       "SELECT NAMENUM, MIDDLE FROM records WHERE LAST = " + SqlText(n.last) +
                           " AND FIRST = " + SqlText(n.first));
  if (players.size() != 1) return std::to_string(players.size()) + " players of that name";
  if (players[0][1] != n.middle) return "middle name " + players[0][1];
  Rows lines = Query(dir + "/STATS.DAT",
                     "SELECT TEAM, SB1, SB2, SB3, SB4, SB5, SB6, SB7, SB8, SB9, SB10, SB11, SP1, "
                     "SP2, SP3, SP4, SN1, SN2 FROM records WHERE NAMENUM = " +
                         players[0][0] + " AND YEAR = " + std::to_string(kYear));
  if (lines.size() != 1) return std::to_string(lines.size()) + " lines of the season";
  const auto& v = lines[0];
  std::ostringstream line;
  line << "TEAM=" << v[0];
  for (int k = 1; k <= 11; ++k) line << " SB" << k << "=" << v[k];
  line << " SP1=" << Scaled(v[12], 2) << " SP2=" << v[13] << " SP3=" << v[14] << " SP4=" << v[15]
       << " SN1=" << Scaled(v[16], 3) << " SN2=" << Scaled(v[17], 3);
  return line.str();
}

// Every record of the files the update writes, for comparing two states.
std::string CollectionDump(const std::string& dir) {
  std::string dump;
  for (const char* file : {"PLAYER.DAT", "POSITION.DAT", "STATS.DAT", "TEAMS.DAT"}) {
    dump += std::string("== ") + file + "\n";
    for (const auto& row : Query(dir + "/" + file, "SELECT * FROM records ORDER BY pointer")) {
      for (const auto& value : row) dump += value + "|";
      dump += "\n";
    }
  }
  return dump;
}

// ---- Driving veld ----------------------------------------------------------------------------

constexpr std::string_view kMainTitle = "GRANDSTAND SERIES";
constexpr std::string_view kToolsTitle = "HELPFUL TOOLS";

class StatsUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    DK_REQUIRE_PROGRAM("veld");
    DK_REQUIRE_PROGRAM("statdisk");
    mlb_ = SeasonFolder();
    if (mlb_.empty())
      GTEST_SKIP() << "the public season data is not there (DK_SHARED_DATA/mlb/People.csv)";
  }

  // Runs statdisk for the season into the data folder; its exit status.
  int WriteDiskette() {
    std::string command = dk::testing::ProgramFolder() + "/statdisk --csv " + mlb_ + " --year " +
                          std::to_string(kYear) + " --to " + dir() + " >" + dir() +
                          "/statdisk.out 2>&1";
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  void StartVeld() {
    veld_ = std::make_unique<TmuxSession>(
        TmuxOptions{.command = {dk::testing::BuiltProgram("veld")}, .working_dir = dir()});
    ASSERT_TRUE(veld_->started()) << veld_->error();
    // The first start creates every data file: give a loaded machine time.
    ASSERT_TRUE(veld_->wait_for(kMainTitle, kLongWait)) << veld_->capture();
  }

  // From the main menu to "Process Stats Data Disk" on the Helpful Tools
  // screen, and Enter.
  void ProcessStatsDataDisk() {
    ASSERT_TRUE(veld_->send_keys({"Home", "Down", "Down", "Right", "Right", "Enter"}));
    ASSERT_TRUE(veld_->wait_for(kToolsTitle)) << veld_->capture();
    ASSERT_TRUE(veld_->wait_for("Process Stats Data Disk")) << veld_->capture();
    ASSERT_TRUE(veld_->send_keys({"Home", "Down", "Enter"}));
  }

  // From the Helpful Tools screen back to the main menu and out of veld.
  void LeaveVeld() {
    ASSERT_TRUE(veld_->wait_for(kToolsTitle)) << veld_->capture();
    ASSERT_TRUE(veld_->send_keys({"Home", "Enter"}));  // "Return to Main Menu"
    ASSERT_TRUE(veld_->wait_for(kMainTitle)) << veld_->capture();
    EXPECT_EQ(veld_->capture().find(kToolsTitle), std::string::npos) << veld_->capture();
    ASSERT_TRUE(veld_->send_keys({"End", "Enter"}));  // "X. Exit Program"
    ASSERT_TRUE(veld_->wait_for_exit(kLongWait)) << veld_->capture();
    EXPECT_EQ(veld_->exit_status(), 0);
    veld_.reset();
  }

  const std::string& dir() const { return folder_.path(); }
  std::string file(const std::string& name) const { return dir() + "/" + name; }

  ScratchDir folder_;
  std::string mlb_;
  std::unique_ptr<TmuxSession> veld_;
};

TEST_F(StatsUpdate, TheSeasonFromTheCsvReachesTheCollectionThroughVeld) {
  ASSERT_EQ(WriteDiskette(), 0) << ReadText(file("statdisk.out"));
  // The player shown last in the processing window is that of the
  // diskette's last line.
  Rows last_line =
      Query(file("YRSTATS.DAT"), "SELECT LAST, FIRST FROM records ORDER BY pointer DESC LIMIT 1");
  ASSERT_EQ(last_line.size(), 1u);

  ASSERT_NO_FATAL_FAILURE(StartVeld());
  ASSERT_NO_FATAL_FAILURE(ProcessStatsDataDisk());
  ASSERT_TRUE(veld_->wait_for("STATSITICS PROCESSING SCREEN", kLongWait)) << veld_->capture();
  ASSERT_TRUE(veld_->wait_for("UPDATING STATISTICS IS COMPLETE", kLongWait)) << veld_->capture();
  std::string done = veld_->capture();
  EXPECT_NE(done.find("STATSITICS PROCESSING SCREEN"), std::string::npos) << done;
  EXPECT_NE(done.find("YEAR: " + std::to_string(kYear)), std::string::npos) << done;
  EXPECT_NE(done.find("PLAYER: " + last_line[0][0] + ", " + last_line[0][1]), std::string::npos)
      << done;
  EXPECT_NE(done.find("PRESS ANY KEY TO EXIT TO MENU"), std::string::npos) << done;
  EXPECT_EQ(done.find(kToolsTitle), std::string::npos) << "the update runs on a screen of its own";
  ASSERT_TRUE(veld_->send_keys({"Space"}));
  ASSERT_TRUE(veld_->wait_until_gone("UPDATING STATISTICS IS COMPLETE")) << veld_->capture();
  ASSERT_NO_FATAL_FAILURE(LeaveVeld());

  // The diskette is used up.
  EXPECT_FALSE(fs::exists(file("YRSTATS.DAT")));
  EXPECT_FALSE(fs::exists(file("UPTEAMS.DAT")));

  Season season(mlb_);
  // A hitter and a pitcher of one club each, and a hitter and a pitcher who
  // changed clubs during the season (their stints summed into one line).
  for (const char* id : {"bondsba01", "maddugr01", "mcgrifr01", "hoffmtr01"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(StoredLine(dir(), season.names(id)), season.expected_line(id));
  }

  // One player and one line for everyone who played in the season.
  const std::string players = std::to_string(season.players());
  EXPECT_EQ(One(file("PLAYER.DAT"), "SELECT COUNT(*) FROM records"), players);
  EXPECT_EQ(One(file("PLAYER.DAT"), "SELECT COUNT(DISTINCT NAMENUM) FROM records"), players);
  EXPECT_EQ(One(file("PLAYER.DAT"), "SELECT COUNT(*) FROM records WHERE PITCHYN = 'Y'"),
            std::to_string(season.pitchers()));
  EXPECT_EQ(One(file("PLAYER.DAT"),
                "SELECT COUNT(*) FROM records WHERE (PITCHYN = 'Y' AND POSITION = 'PITCHER') "
                "OR (PITCHYN = 'N' AND POSITION = 'OTHER PLAYER')"),
            players);
  EXPECT_EQ(One(file("STATS.DAT"), "SELECT COUNT(*) FROM records"), players);
  EXPECT_EQ(
      One(file("STATS.DAT"), "SELECT COUNT(*) FROM records WHERE YEAR = " + std::to_string(kYear)),
      players);
  // Each line belongs to a player of PLAYER.DAT, each player has one line.
  EXPECT_EQ(Query(file("STATS.DAT"), "SELECT DISTINCT NAMENUM FROM records ORDER BY NAMENUM"),
            Query(file("PLAYER.DAT"), "SELECT NAMENUM FROM records ORDER BY NAMENUM"));
  // The keys of the season lines were rebuilt at the end.
  EXPECT_EQ(One(file("STATS.DAT"), "SELECT value FROM dk_meta WHERE name = 'keys_stale'"), "0");

  // Every club of the season, once.
  std::set<std::string> clubs;
  for (const auto& row : Query(file("TEAMS.DAT"), "SELECT NICKNAME FROM records"))
    clubs.insert(row[0]);
  EXPECT_EQ(One(file("TEAMS.DAT"), "SELECT COUNT(*) FROM records"),
            std::to_string(season.club_names().size()));
  EXPECT_EQ(clubs, season.club_names());

  Rows positions =
      Query(file("POSITION.DAT"),
            "SELECT POSITION, PITCHYN FROM records WHERE POSITION IN ('PITCHER', 'OTHER PLAYER') "
            "ORDER BY POSITION");
  EXPECT_EQ(positions, (Rows{{"OTHER PLAYER", "N"}, {"PITCHER", "Y"}}));

  // A second update finds no diskette: yearload says so and changes nothing.
  const std::string before = CollectionDump(dir());
  ASSERT_NO_FATAL_FAILURE(StartVeld());
  ASSERT_NO_FATAL_FAILURE(ProcessStatsDataDisk());
  ASSERT_TRUE(veld_->wait_for("have not been made yet.", kLongWait)) << veld_->capture();
  std::string window = veld_->capture();
  for (const char* text :
       {"It appears that the", "statistics of a season", "have not been made yet.",
        "Exit out of this program,", "make them with statdisk", "(see statdisk --help) and",
        "rerun this program.", "PRESS ANY KEY TO EXIT"})
    EXPECT_NE(window.find(text), std::string::npos) << text << "\n" << window;
  EXPECT_EQ(window.find(kToolsTitle), std::string::npos) << window;
  EXPECT_EQ(window.find("STATSITICS PROCESSING SCREEN"), std::string::npos) << window;
  ASSERT_TRUE(veld_->send_keys({"Space"}));
  ASSERT_TRUE(veld_->wait_until_gone("have not been made yet.")) << veld_->capture();
  ASSERT_NO_FATAL_FAILURE(LeaveVeld());
  EXPECT_EQ(CollectionDump(dir()), before);
}

}  // namespace
}  // namespace dk::yearload
