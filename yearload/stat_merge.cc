#include "yearload/stat_merge.h"

#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "data/numbering.h"
#include "data/record_text.h"

namespace dk::yearload {
namespace {

static_assert(sizeof(TeamsRecord) == sizeof(UpteamsRecord), "a team record is copied whole");

template <int N>
void AppendUpper(std::string& key, const String<N>& s) {
  for (char c : s.raw()) key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The names of a diskette line as its player key compares them (upper case).
std::string PlayerKey(const YrstatsRecord& y) {
  std::string key;
  key.reserve(55);
  AppendUpper(key, y.LAST);
  AppendUpper(key, y.FIRST);
  AppendUpper(key, y.MID);
  return key;
}

// Player, year and team of a line, as STA:STA_UNIQUE compares them.
std::string LineKey(const std::string& player_key, const YrstatsRecord& y) {
  std::string key = player_key;
  int32_t year = y.YEAR;
  key.append(reinterpret_cast<const char*>(&year), sizeof year);
  AppendUpper(key, y.TEAM);
  return key;
}

class Merger {
 public:
  Merger(UpdateFiles& files, MergeOptions& options) : f_(files), opt_(options) {}

  MergeResult run() {
    int64_t teams_at_start = f_.TEA.records();
    if (merge_teams(teams_at_start) && ensure_position(kPitcherPosition, "Y") &&
        ensure_position(kOtherPlayerPosition, "N") && highest_kept_number() && merge_lines())
      finish();
    return std::move(result_);
  }

 private:
  bool fail(RecordFile& file, Status s) {
    result_.status = std::move(s);
    result_.file = &file.decl();
    return false;
  }
  MergeCounts& counts() { return result_.counts; }

  // Teams: all of them into an empty TEAMS.DAT, else only those it lacks.
  bool merge_teams(int64_t teams_at_start) {
    if (Status s = f_.UPT.set_record_order(); !s.ok()) return fail(f_.UPT, s);
    for (;;) {
      Status s = f_.UPT.next();
      if (s.is(ErrorCode::kNotAvailable)) return true;
      if (!s.ok()) return fail(f_.UPT, s);
      if (teams_at_start > 0) {
        f_.TEA.clear();
        f_.TEA->LOCATION = f_.UPT->LOCATION;
        Status found = f_.TEA.get(TEA::TEAM_KEY);
        if (found.ok()) continue;
        if (!found.is(ErrorCode::kNotFound)) return fail(f_.TEA, found);
      }
      std::memcpy(f_.TEA.record().data(), f_.UPT.record().data(), sizeof(TeamsRecord));
      if (Status a = f_.TEA.add(); !a.ok()) return fail(f_.TEA, a);
      ++counts().teams_added;
    }
  }

  // The position exists with this pitcher flag afterwards.
  bool ensure_position(std::string_view name, std::string_view pitcher) {
    f_.POS.clear();
    f_.POS->POSITION = name;
    Status found = f_.POS.get(POS::POS_KEY);
    if (found.ok()) {
      f_.POS->PITCHYN = pitcher;
      if (Status s = f_.POS.put(); !s.ok()) return fail(f_.POS, s);
      return true;
    }
    if (!found.is(ErrorCode::kNotFound)) return fail(f_.POS, found);
    f_.POS.clear();
    f_.POS->POSITION = name;
    f_.POS->PITCHYN = pitcher;
    if (Status s = f_.POS.add(); !s.ok()) return fail(f_.POS, s);
    ++counts().positions_added;
    return true;
  }

  // New players are numbered above every number a sale still keeps.
  // A collection without a sales file has sold nothing.
  bool highest_kept_number() {
    std::error_code ec;
    if (!std::filesystem::exists(f_.CDS.dir().file_path(kCardsoldDecl.file_name), ec)) return true;
    if (Status s = HighestKeptBySales(f_.CDS, kPlayerDecl, &kept_number_); !s.ok())
      return fail(f_.CDS, s);
    return true;
  }

  // The player of a diskette line, by last, first and middle name with a
  // blank nickname; created when there is none. *created says whether this
  // merge created him (then no line of his can be in STATS.DAT but those
  // this merge appended).
  bool find_or_create_player(const YrstatsRecord& y, const std::string& key, int32_t* number,
                             bool* created) {
    *created = false;
    if (auto known = players_.find(key); known != players_.end()) {
      *number = known->second.number;
      *created = known->second.created;
      return true;
    }
    f_.PLA.clear();
    f_.PLA->LAST = y.LAST;
    f_.PLA->FIRST = y.FIRST;
    f_.PLA->MIDDLE = y.MID;
    Status found = f_.PLA.get(PLA::PLA_NAME);
    if (found.ok()) {
      *number = f_.PLA->NAMENUM;
    } else if (found.is(ErrorCode::kNotFound)) {
      bool pitcher = y.PITCH_YN == "Y" || y.PITCH_YN == "y";
      f_.PLA.clear();
      f_.PLA->LAST = y.LAST;
      f_.PLA->FIRST = y.FIRST;
      f_.PLA->MIDDLE = y.MID;
      f_.PLA->POSITION = pitcher ? kPitcherPosition : kOtherPlayerPosition;
      f_.PLA->PITCHYN = pitcher ? "Y" : "N";
      // The number is taken inside the add: a player added meanwhile by
      // another program keeps his.
      if (Status s = f_.PLA.add_numbered(PLA::PLA_KEY, kept_number_); !s.ok())
        return fail(f_.PLA, s);
      *number = f_.PLA->NAMENUM;
      *created = true;
      ++counts().players_added;
    } else {
      return fail(f_.PLA, found);
    }
    players_.emplace(key, KnownPlayer{*number, *created});
    return true;
  }

  void fill_line_key(const YrstatsRecord& y, int32_t number) {
    f_.STA.clear();
    f_.STA->NAMENUM = number;
    f_.STA->YEAR = y.YEAR;
    f_.STA->TEAM = y.TEAM;
  }

  bool append_line(const YrstatsRecord& y, int32_t number) {
    fill_line_key(y, number);
    StatsRecord& s = f_.STA.rec();
    s.SB1 = y.SB1;
    s.SB2 = y.SB2;
    s.SB3 = y.SB3;
    s.SB4 = y.SB4;
    s.SB5 = y.SB5;
    s.SB6 = y.SB6;
    s.SB7 = y.SB7;
    s.SB8 = y.SB8;
    s.SB9 = y.SB9;
    s.SB10 = y.SB10;
    s.SB11 = y.SB11;
    s.SP1 = y.SP1;
    s.SP2 = y.SP2;
    s.SP3 = y.SP3;
    s.SP4 = y.SP4;
    s.SN1 = y.SN1;
    s.SN2 = y.SN2;
    if (Status a = f_.STA.append(); !a.ok()) return fail(f_.STA, a);
    ++counts().lines_added;
    return true;
  }

  // Players are made durable before the lines that name them.
  bool begin_batches() {
    if (Status s = f_.PLA.begin_batch(); !s.ok()) return fail(f_.PLA, s);
    if (Status s = f_.STA.begin_batch(); !s.ok()) {
      (void)f_.PLA.end_batch();
      return fail(f_.STA, s);
    }
    return true;
  }
  // The lines are committed only after the players they name; when the
  // players cannot be, the lines are dropped (closing rolls the batch back).
  bool end_batches() {
    if (Status players = f_.PLA.end_batch(); !players.ok()) {
      f_.STA.close();
      return fail(f_.PLA, players);
    }
    if (Status lines = f_.STA.end_batch(); !lines.ok()) return fail(f_.STA, lines);
    return true;
  }

  bool merge_lines() {
    if (Status s = f_.YST.set_record_order(); !s.ok()) return fail(f_.YST, s);
    if (!begin_batches()) return false;
    int in_batch = 0;
    bool ok = true;
    for (;;) {
      Status s = f_.YST.next();
      if (s.is(ErrorCode::kNotAvailable)) break;
      if (!s.ok()) {
        ok = fail(f_.YST, s);
        break;
      }
      const YrstatsRecord& y = f_.YST.rec();
      unreported_ = !(opt_.progress && opt_.throttle.due());
      if (!unreported_)
        opt_.progress(ProgressName(y), y.YEAR);
      else
        last_line_ = y;
      if (!(ok = merge_line(y))) break;
      if (++in_batch >= opt_.batch_lines) {
        in_batch = 0;
        if (!(ok = end_batches() && begin_batches())) return false;
      }
    }
    // The window ends on the last line processed.
    if (ok && opt_.progress && unreported_)
      opt_.progress(ProgressName(last_line_), last_line_.YEAR);
    if (ok) return end_batches();
    // What was written before the failure is consistent; keep it, and report
    // the failure that stopped the merge.
    Status failure = result_.status;
    const FileDecl* file = result_.file;
    (void)end_batches();
    result_.status = std::move(failure);
    result_.file = file;
    return false;
  }

  bool merge_line(const YrstatsRecord& y) {
    std::string player_key = PlayerKey(y);
    if (!lines_seen_.insert(LineKey(player_key, y)).second) {
      ++counts().repeats_skipped;
      return true;
    }
    int32_t number = 0;
    bool created = false;
    if (!find_or_create_player(y, player_key, &number, &created)) return false;
    if (!created) {
      fill_line_key(y, number);
      Status found = f_.STA.get(STA::STA_UNIQUE);
      if (found.ok()) {
        ++counts().lines_present;
        return true;
      }
      if (!found.is(ErrorCode::kNotFound)) return fail(f_.STA, found);
    }
    return append_line(y, number);
  }

  void finish() {
    f_.YST.close();
    f_.UPT.close();
    f_.PLA.close();
    if (Status s = f_.STA.build_appended(RecordFile::Repeats::kSetAside); !s.ok()) {
      fail(f_.STA, s);
      return;
    }
    if (!f_.STA.set_aside().empty())
      result_.notice = std::string(f_.STA.decl().label) + SetAsideNotice(f_.STA);
    f_.STA.close();
    // UPTEAMS.DAT goes first: it is the file whose presence says an update
    // is waiting (it is written last), so a run stopped between the two
    // removals leaves no update to merge rather than one without its lines.
    for (RecordFile* file : {static_cast<RecordFile*>(&f_.UPT), static_cast<RecordFile*>(&f_.YST)})
      if (Status s = file->remove(); !s.ok() && !s.is(ErrorCode::kFileNotFound)) {
        fail(*file, s);
        return;
      }
  }

  UpdateFiles& f_;
  MergeOptions& opt_;
  MergeResult result_;
  int32_t kept_number_ = 0;
  YrstatsRecord last_line_;  // the last line processed, when not reported yet
  bool unreported_ = false;
  struct KnownPlayer {
    int32_t number;
    bool created;  // by this merge
  };
  std::unordered_map<std::string, KnownPlayer> players_;  // diskette names -> player
  std::unordered_set<std::string> lines_seen_;        // player, year, team
};

}  // namespace

std::string MergeResult::stop_text() const {
  if (status.ok() || !file) return status.text();
  return std::string(file->label) + status.text();
}

std::string ProgressName(const YrstatsRecord& line) {
  return std::string(line.LAST.text()) + ", " + std::string(line.FIRST.text());
}

MergeResult MergeDiskette(UpdateFiles& files, MergeOptions options) {
  return Merger(files, options).run();
}

}  // namespace dk::yearload
