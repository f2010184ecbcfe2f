/*
 * Merges the diskette's teams and season lines into the collection with plain SQLite statements,
 * in one pass driven by DirectMerger. Rows read from the two diskette databases are put into
 * record structs so that the key encoder can make the key blobs, and go out through bound inserts.
 * All connections and steps share one error string, and once it is set the later steps are
 * skipped. Teams and positions are committed statement by statement; players and lines go in
 * batches, the players first. The diskette files are deleted after all of this has succeeded.
 */
#include "yearload/yearload_bench_baseline.h"

#include <sqlite3.h>
#include <unistd.h>

#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/cards.h"
#include "data/players.h"
#include "runtime/record/key_codec.h"

namespace dk::yearload {
namespace {

// Counts lines inserted, not lines read: repeats and lines already held do not move the batch on.
// With 4,500 new lines the commits fall after 2,000, after 4,000 and at the end.
constexpr int kBatchLines = 2000;

// Key values of a file's records, from the key encoder the record files use.
class Keys {
 public:
  // The declaration is kept by reference and has to outlive this object. codecs_ runs parallel to
  // decl.keys, so an index k means the same key in both.
  explicit Keys(const FileDecl& decl) : decl_(decl), codecs_(decl.keys.size()) {
    for (size_t k = 0; k < decl.keys.size(); ++k) (void)KeyCodec::Make(decl, decl.keys[k], codecs_[k]);
  }
  // The view returned points into scratch_, which the next encode of whichever key overwrites.
  // Statement::blob copies the bytes at once, so merge_lines can encode the keys of a line one
  // after another before the insert runs.
  std::string_view encode(size_t k, const void* record) {
    scratch_.resize(static_cast<size_t>(codecs_[k].size()));
    codecs_[k].encode(static_cast<const std::byte*>(record), scratch_.data());
    return {reinterpret_cast<const char*>(scratch_.data()), scratch_.size()};
  }
  size_t count() const { return decl_.keys.size(); }
  // The prefix tells key columns from stored ones, and InsertSql filters on it. The key STA_UNIQUE
  // has its value in key_STA_UNIQUE.
  std::string column(size_t k) const { return "key_" + std::string(decl_.keys[k].name); }
  // An entry of another kind than kKey gets a plain index even when it is flagged unique. The
  // index name has to stay the one merge_lines uses in DROP INDEX.
  std::string create_index(size_t k) const {
    const KeyDecl& key = decl_.keys[k];
    const bool unique = key.unique && key.kind == KeyKind::kKey;
    return std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX index_" +
           std::string(key.name) + " ON records(" + column(k) + ")";
  }

 private:
  const FileDecl& decl_;
  std::vector<KeyCodec> codecs_;
  std::vector<unsigned char> scratch_;
};

// Owns one prepared statement. A failed prepare leaves a null statement and sets the shared error,
// unless one is there already, so merge_teams and merge_lines prepare all they need and then test
// the error once.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql, std::string& error) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK && error.empty())
      error = sql + ": " + sqlite3_errmsg(db);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  // SQLITE_TRANSIENT makes SQLite copy the bytes, since the view may point into a row of another
  // statement or a buffer that changes before the step. Parameters count from 1.
  void text(int i, std::string_view v) {
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  void blob(int i, std::string_view v) {
    sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  void integer(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  int step() { return sqlite3_step(stmt_); }
  // Steps a statement without result rows; false (and the error) on failure.
  bool run(std::string& error) {
    int rc = sqlite3_step(stmt_);
    // Reset before the result is judged, so that the statement can run again either way. The
    // bindings survive a reset: a parameter not bound anew keeps its last value.
    sqlite3_reset(stmt_);
    if (rc == SQLITE_DONE) return true;
    if (error.empty()) error = sqlite3_errmsg(db_);
    return false;
  }
  // Ends a look-up that stopped on its first row; until then the statement stays active and keeps
  // its read open.
  void reset() { sqlite3_reset(stmt_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Db {
 public:
  Db(const std::string& path, std::string& error) : error_(error) {
    // Without SQLITE_OPEN_CREATE a missing file is an error and not a new empty database.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      error = path + ": " + sqlite3_errmsg(db_);
    // This setting belongs to the connection, not to the file, so each connection has to make it
    // for itself.
    exec("PRAGMA synchronous=FULL");
  }
  // A failed open can still hand back a handle, needed for its message, so the handle is closed in
  // that case too.
  ~Db() { sqlite3_close_v2(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  sqlite3* get() const { return db_; }
  bool exec(const std::string& sql) {
    if (!error_.empty()) return false;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error_ = sql + ": " + sqlite3_errmsg(db_);
    return false;
  }

 private:
  std::string& error_;
  sqlite3* db_ = nullptr;
};

// The view is good until the statement is stepped or reset. A NULL column gives a view without
// data, which Statement::text binds as NULL again, so NULL stays NULL on its way through. The
// length is asked for after the text, so that it counts the bytes of that text.
std::string_view Text(sqlite3_stmt* s, int col) {
  const unsigned char* p = sqlite3_column_text(s, col);
  return p ? std::string_view(reinterpret_cast<const char*>(p),
                              static_cast<size_t>(sqlite3_column_bytes(s, col)))
           : std::string_view();
}

// Folds a to z alone and leaves other bytes as they are, so multi-byte characters stay whole. It
// serves comparisons; the texts stored keep the diskette's case.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

struct Column {
  std::string name;
  // True when the declared type is exactly TEXT. It decides whether a new player starts with an
  // empty text or with 0 in this column.
  bool text;
};

// INSERT INTO records of every stored column of a file and every key
// column; the stored columns come first, in table order.
std::string InsertSql(sqlite3* db, const Keys& keys, std::vector<Column>* columns) {
  sqlite3_stmt* info = nullptr;
  sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info('records')", -1, &info,
                     nullptr);
  while (sqlite3_step(info) == SQLITE_ROW) {
    std::string name(Text(info, 0));
    // Key columns are left to the loop further down, which adds them in the order of the
    // declaration, so that their parameters follow the stored ones.
    if (name != "pointer" && name.rfind("key_", 0) != 0)
      columns->push_back({name, Text(info, 1) == "TEXT"});
  }
  sqlite3_finalize(info);
  // For the columns NAMENUM and YEAR and the key STA_UNIQUE the names become "NAMENUM", "YEAR",
  // key_STA_UNIQUE and the parameters ?1, ?2, ?3. Callers rely on this: stored column c is
  // parameter c + 1.
  std::string names, params;
  int n = 0;
  for (const Column& column : *columns) {
    const std::string& c = column.name;
    names += (n ? ", \"" : "\"") + c + "\"";
    params += (n ? ", ?" : "?") + std::to_string(n + 1);
    ++n;
  }
  for (size_t k = 0; k < keys.count(); ++k) {
    names += ", " + keys.column(k);
    params += ", ?" + std::to_string(++n);
  }
  return "INSERT INTO records(" + names + ") VALUES(" + params + ")";
}

// The index counts from 0 and bound parameters from 1, hence the + 1 where the result is used.
int ColumnIndex(const std::vector<Column>& columns, std::string_view name) {
  for (size_t c = 0; c < columns.size(); ++c)
    if (columns[c].name == name) return static_cast<int>(c);
  return -1;
}

// The columns of STATS.DAT, in the order the lines are copied.
constexpr std::string_view kLineColumns[] = {
    "NAMENUM", "YEAR", "TEAM", "SB1", "SB2", "SB3",  "SB4", "SB5", "SB6", "SB7",
    "SB8",     "SB9",  "SB10", "SB11", "SP1", "SP2", "SP3", "SP4", "SN1", "SN2"};

class DirectMerger {
 public:
  explicit DirectMerger(const std::string& dir)
      : dir_(dir),
        teams_(dir + "/TEAMS.DAT", error_),
        positions_(dir + "/POSITION.DAT", error_),
        players_(dir + "/PLAYER.DAT", error_),
        stats_(dir + "/STATS.DAT", error_),
        lines_in_(dir + "/YRSTATS.DAT", error_),
        teams_in_(dir + "/UPTEAMS.DAT", error_) {}

  // A step that fails leaves the later ones undone and the diskette files in place, so the merge
  // can be run again.
  DirectMergeResult run(bool indexes_at_end) {
    if (error_.empty()) merge_teams();
    if (error_.empty()) ensure_position("PITCHER", "Y");
    if (error_.empty()) ensure_position("OTHER PLAYER", "N");
    if (error_.empty()) merge_lines(indexes_at_end);
    if (error_.empty()) {
      // The -wal and -shm files go along, as SQLite could otherwise take them for those of a later
      // file of the same name. One that does not exist is no error here.
      for (const char* name : {"/YRSTATS.DAT", "/UPTEAMS.DAT"})
        for (const char* side : {"", "-wal", "-shm"}) ::unlink((dir_ + name + side).c_str());
    }
    result_.error = error_;
    return result_;
  }

 private:
  // A team counts as held when the key made from its LOCATION is found; its NICKNAME and MAJORYN
  // then stay as they are in the collection.
  void merge_teams() {
    Keys keys(kTeamsDecl);
    Statement read(teams_in_.get(), "SELECT LOCATION, NICKNAME, MAJORYN FROM records ORDER BY pointer",
                   error_);
    Statement find(teams_.get(), "SELECT 1 FROM records WHERE key_TEAM_KEY = ?1", error_);
    Statement add(teams_.get(),
                  "INSERT INTO records(LOCATION, NICKNAME, MAJORYN, key_TEAM_KEY) VALUES(?1, ?2, ?3, ?4)",
                  error_);
    if (!error_.empty()) return;
    while (read.step() == SQLITE_ROW) {
      // Serves the key encoder alone, so LOCATION is the one field filled in. The values stored
      // come straight from the row read.
      TeamsRecord team{};
      team.LOCATION = Text(read.get(), 0);
      find.blob(1, keys.encode(0, &team));
      const bool held = find.step() == SQLITE_ROW;
      find.reset();
      if (held) continue;
      for (int c = 0; c < 3; ++c) add.text(c + 1, Text(read.get(), c));
      add.blob(4, keys.encode(0, &team));
      if (!add.run(error_)) return;
    }
  }

  void ensure_position(std::string_view name, std::string_view pitcher) {
    Keys keys(kPositionDecl);
    PositionRecord pos{};
    pos.POSITION = name;
    Statement update(positions_.get(), "UPDATE records SET PITCHYN = ?1 WHERE key_POS_KEY = ?2",
                     error_);
    if (!error_.empty()) return;
    update.text(1, pitcher);
    update.blob(2, keys.encode(0, &pos));
    // SQLite counts the rows the WHERE matched, even where PITCHYN had the same value before. A
    // count of 0 therefore means that the position is missing and has to be inserted.
    if (!update.run(error_) || sqlite3_changes(positions_.get()) > 0) return;
    Statement add(positions_.get(),
                  "INSERT INTO records(POSITION, PITCHYN, key_POS_KEY) VALUES(?1, ?2, ?3)", error_);
    add.text(1, name);
    add.text(2, pitcher);
    add.blob(3, keys.encode(0, &pos));
    (void)add.run(error_);
  }

  // Players first, then the lines that name them, as the merge commits.
  bool commit_and_begin(bool begin) {
    // A stop between the two commits leaves players without some of their lines, and the next run
    // finds those players by name and adds the lines. The other order could leave lines whose
    // number no player has.
    return players_.exec("COMMIT") && stats_.exec("COMMIT") &&
           (!begin || (players_.exec("BEGIN IMMEDIATE") && stats_.exec("BEGIN IMMEDIATE")));
  }

  // For each diskette line: drop it if the diskette had it before, settle the player's number,
  // skip the line if the collection holds it, else insert it. Lines already held are not changed.
  void merge_lines(bool indexes_at_end) {
    Keys player_keys(kPlayerDecl), line_keys(kStatsDecl);
    std::vector<Column> player_columns, line_columns;
    Statement add_player(players_.get(), InsertSql(players_.get(), player_keys, &player_columns),
                         error_);
    Statement add_line(stats_.get(), InsertSql(stats_.get(), line_keys, &line_columns), error_);
    Statement find_player(players_.get(),
                          "SELECT NAMENUM FROM records WHERE key_PLA_NAME = ?1 LIMIT 1", error_);
    Statement find_line(stats_.get(), "SELECT 1 FROM records WHERE key_STA_UNIQUE = ?1", error_);
    Statement highest(players_.get(), "SELECT ifnull(max(NAMENUM), 0) FROM records", error_);
    // The loop uses these columns by number: 0 to 2 the name, 3 PITCH_YN, 4 YEAR, 5 TEAM, 6 to 16
    // SB1 to SB11, 17 to 20 SP1 to SP4, 21 and 22 SN1 and SN2.
    Statement read(lines_in_.get(),
                   "SELECT LAST, FIRST, MID, PITCH_YN, YEAR, TEAM, SB1, SB2, SB3, SB4, SB5, SB6, "
                   "SB7, SB8, SB9, SB10, SB11, SP1, SP2, SP3, SP4, SN1, SN2 FROM records ORDER BY "
                   "pointer",
                   error_);
    if (!error_.empty()) return;
    // Values are bound by position further down, so a table with another column order would take
    // them into the wrong fields. It is refused before a player or line is written.
    for (size_t c = 0; c < std::size(kLineColumns); ++c)
      if (c >= line_columns.size() || line_columns[c].name != kLineColumns[c]) {
        error_ = "STATS.DAT: columns other than expected";
        return;
      }
    // New players are numbered on from here: with 41 as the highest number the first one gets 42,
    // and in an empty table he gets 1.
    int64_t last_number = highest.step() == SQLITE_ROW ? sqlite3_column_int64(highest.get(), 0) : 0;
    highest.reset();
    const int namenum_col = ColumnIndex(player_columns, "NAMENUM");
    const int last_col = ColumnIndex(player_columns, "LAST");
    const int first_col = ColumnIndex(player_columns, "FIRST");
    const int middle_col = ColumnIndex(player_columns, "MIDDLE");
    const int position_col = ColumnIndex(player_columns, "POSITION");
    const int pitchyn_col = ColumnIndex(player_columns, "PITCHYN");

    // The two kept keys serve the look-ups; the sixteen indexes wait.
    auto bulk_index = [](size_t k) { return kStatsDecl.keys[k].kind == KeyKind::kIndex; };
    // The drop changes the table after add_line was prepared; SQLite prepares such a statement
    // again by itself at its next step.
    if (indexes_at_end)
      for (size_t k = 0; k < line_keys.count(); ++k)
        if (bulk_index(k) &&
            !stats_.exec("DROP INDEX index_" + std::string(kStatsDecl.keys[k].name)))
          return;

    // created marks a player added in this run. The collection cannot hold earlier lines of his,
    // so find_line is spared for him; repeats within the diskette are caught by seen.
    struct Known {
      int64_t number;
      bool created;
    };
    std::unordered_map<std::string, Known> known;
    std::unordered_set<std::string> seen;
    if (!players_.exec("BEGIN IMMEDIATE") || !stats_.exec("BEGIN IMMEDIATE")) return;
    int in_batch = 0;
    while (read.step() == SQLITE_ROW) {
      sqlite3_stmt* r = read.get();
      // The zero bytes keep the parts apart. Without them LAST "AB" with FIRST "C" and LAST "A"
      // with FIRST "BC" would count as one player.
      const std::string name = Upper(Text(r, 0)) + '\0' + Upper(Text(r, 1)) + '\0' + Upper(Text(r, 2));
      const std::string line = name + '\0' + std::to_string(sqlite3_column_int(r, 4)) + '\0' +
                               Upper(Text(r, 5));
      // The first line of a name, year and team wins, even when a later one has other figures.
      if (!seen.insert(line).second) continue;
      int64_t number = 0;
      bool created = false;
      if (auto k = known.find(name); k != known.end()) {
        number = k->second.number;
        created = k->second.created;
      } else {
        PlayerRecord p{};
        p.LAST = Text(r, 0);
        p.FIRST = Text(r, 1);
        p.MIDDLE = Text(r, 2);
        // Key 1 has to be PLA_NAME, the column find_player searches.
        find_player.blob(1, player_keys.encode(1, &p));
        if (find_player.step() == SQLITE_ROW) {
          number = sqlite3_column_int64(find_player.get(), 0);
        } else {
          const bool pitcher = Upper(Text(r, 3)) == "Y";
          number = ++last_number;
          p.NAMENUM = static_cast<int32_t>(number);
          // Fills every stored column first, so that fields the diskette does not supply are
          // neither NULL nor left over from the player inserted before. The known ones are then
          // bound again.
          for (size_t c = 0; c < player_columns.size(); ++c) {
            if (player_columns[c].text)
              add_player.text(static_cast<int>(c + 1), "");
            else
              add_player.integer(static_cast<int>(c + 1), 0);
          }
          add_player.integer(namenum_col + 1, number);
          add_player.text(last_col + 1, Text(r, 0));
          add_player.text(first_col + 1, Text(r, 1));
          add_player.text(middle_col + 1, Text(r, 2));
          add_player.text(position_col + 1, pitcher ? "PITCHER" : "OTHER PLAYER");
          add_player.text(pitchyn_col + 1, pitcher ? "Y" : "N");
          // The key parameters come after the stored columns. p has its new number by now, so the
          // keys agree with the row.
          const int first_key = static_cast<int>(player_columns.size()) + 1;
          add_player.blob(first_key, player_keys.encode(0, &p));
          add_player.blob(first_key + 1, player_keys.encode(1, &p));
          if (!add_player.run(error_)) return;
          created = true;
          ++result_.players_added;
        }
        // Comes after the number was read, since the row's values are gone after a reset.
        find_player.reset();
        known.emplace(name, Known{number, created});
      }
      // Filled for the key encoder; the row itself is copied from the read statement below.
      StatsRecord s{};
      s.NAMENUM = static_cast<int32_t>(number);
      s.YEAR = sqlite3_column_int(r, 4);
      s.TEAM = Text(r, 5);
      Short* sb[] = {&s.SB1, &s.SB2, &s.SB3, &s.SB4, &s.SB5, &s.SB6,
                     &s.SB7, &s.SB8, &s.SB9, &s.SB10, &s.SB11};
      for (int i = 0; i < 11; ++i) *sb[i] = static_cast<int16_t>(sqlite3_column_int(r, 6 + i));
      (void)s.SP1.set(sqlite3_column_double(r, 17));
      s.SP2 = static_cast<int16_t>(sqlite3_column_int(r, 18));
      s.SP3 = static_cast<int16_t>(sqlite3_column_int(r, 19));
      s.SP4 = static_cast<uint8_t>(sqlite3_column_int(r, 20));
      (void)s.SN1.set(sqlite3_column_double(r, 21));
      (void)s.SN2.set(sqlite3_column_double(r, 22));
      if (!created) {
        find_line.blob(1, line_keys.encode(0, &s));
        const bool held = find_line.step() == SQLITE_ROW;
        find_line.reset();
        if (held) continue;
      }
      add_line.integer(1, number);
      // Parameter c + 1 takes column c + 3 of the read: c = 1 puts YEAR (column 4) into parameter
      // 2, c = 19 puts SN2 (column 22) into parameter 20. Parameter 1 is the player's number,
      // which the diskette does not have.
      for (int c = 1; c < 20; ++c)
        sqlite3_bind_value(add_line.get(), c + 1, sqlite3_column_value(r, c + 3));
      for (size_t k = 0; k < line_keys.count(); ++k)
        add_line.blob(21 + static_cast<int>(k), line_keys.encode(k, &s));
      if (!add_line.run(error_)) return;
      ++result_.lines_added;
      if (++in_batch >= kBatchLines) {
        in_batch = 0;
        // The read runs on another connection, so it keeps its place across the commit.
        if (!commit_and_begin(true)) return;
      }
    }
    if (!commit_and_begin(false)) return;
    if (indexes_at_end)
      for (size_t k = 0; k < line_keys.count(); ++k)
        if (bulk_index(k) && !stats_.exec(line_keys.create_index(k))) return;
  }

  std::string dir_;
  // Has to stay declared before the connections: each Db keeps a reference to it and may write to
  // it while being constructed, and members are built in the order of declaration.
  std::string error_;
  DirectMergeResult result_;
  Db teams_, positions_, players_, stats_, lines_in_, teams_in_;
};

}  // namespace

DirectMergeResult DirectMerge(const std::string& dir, bool indexes_at_end) {
  return DirectMerger(dir).run(indexes_at_end);
}

}  // namespace dk::yearload
