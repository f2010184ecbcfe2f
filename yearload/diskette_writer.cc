/*
 * Builds a complete statistics diskette in a scratch folder and then swaps it in for the one in
 * the data folder. WriteDiskette drives the run: WriteRecords fills both record files through a
 * staging DataDir, the old files are removed, and MoveFiles renames the new ones into place.
 * Errors travel as text, where an empty string means success, and each step runs only if those
 * before it left the text empty.
 */
#include "yearload/diskette_writer.h"


#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/record/record_file.h"
#include "runtime/record/scratch_folder.h"

namespace dk::yearload {
namespace {

namespace fs = std::filesystem;

// Narrows without a range check, so the caller must pass values that fit 16 bits.
void SetShort(Short& field, int value) { field = static_cast<int16_t>(value); }

std::string Failed(const FileDecl& decl, const Status& s) {
  return std::string(decl.label) + s.text();
}

// Works on whichever folder `dir` names and stops at the first failure. Each file is closed before
// the function returns, so the caller can move it.
std::string WriteRecords(const Diskette& diskette, DataDir& dir) {
  File<YrstatsRecord> yst(kYrstatsDecl, dir);
  if (Status s = yst.create(); !s.ok()) return Failed(yst.decl(), s);
  if (Status s = yst.begin_batch(); !s.ok()) return Failed(yst.decl(), s);
  for (const auto& line : diskette.lines) {
    // Without this, a field that FillYrstats does not set could carry over from the line before.
    yst.clear();
    FillYrstats(line, yst.rec());
    if (Status s = yst.add(); !s.ok())
      return Failed(yst.decl(), s) + " (" + line.last + ", " + line.first + " " + line.mid + ", " +
             std::to_string(line.year) + ")";
  }
  if (Status s = yst.end_batch(); !s.ok()) return Failed(yst.decl(), s);
  yst.close();

  File<UpteamsRecord> upt(kUpteamsDecl, dir);
  if (Status s = upt.create(); !s.ok()) return Failed(upt.decl(), s);
  if (Status s = upt.begin_batch(); !s.ok()) return Failed(upt.decl(), s);
  for (const auto& team : diskette.teams) {
    upt.clear();
    upt->LOCATION = team.location;
    upt->NICKNAME = team.nickname;
    upt->MAJORYN = team.major ? "Y" : "N";
    if (Status s = upt.add(); !s.ok()) return Failed(upt.decl(), s) + " (" + team.location + ")";
  }
  if (Status s = upt.end_batch(); !s.ok()) return Failed(upt.decl(), s);
  upt.close();
  return "";
}

// Moves every file of `from` whose name begins with `stem` into `to`.
std::string MoveFiles(const fs::path& from, const fs::path& to, const std::string& stem) {
  std::error_code ec;
  // If the folder cannot be opened, the loop has no entries and `ec` is reported after it.
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    std::string name = entry.path().filename().string();
    // Only a match at position 0 counts: "YRSTATS." takes YRSTATS.DAT and any side file such as
    // YRSTATS.X, but not OLDYRSTATS.DAT.
    if (name.rfind(stem, 0) != 0) continue;
    fs::rename(entry.path(), to / name, ec);
    if (ec) return "cannot move " + name + " into " + to.string() + ": " + ec.message();
  }
  if (ec) return "cannot read " + from.string() + ": " + ec.message();
  return "";
}

}  // namespace

void FillYrstats(const DisketteLine& line, YrstatsRecord& rec) {
  rec.LAST = line.last;
  rec.FIRST = line.first;
  rec.MID = line.mid;
  rec.PITCH_YN = line.pitcher ? "Y" : "N";
  rec.YEAR = line.year;
  rec.TEAM = line.team;
  // In field order, so that line.sb[0] goes to SB1 and line.sb[10] to SB11.
  Short* sb[] = {&rec.SB1, &rec.SB2, &rec.SB3, &rec.SB4,  &rec.SB5, &rec.SB6,
                 &rec.SB7, &rec.SB8, &rec.SB9, &rec.SB10, &rec.SB11};
  for (int k = 0; k < 11; ++k) SetShort(*sb[k], line.sb[k]);
  // The import keeps every value within its field; the clamps only guard that.
  if (!rec.SP1.set_scaled(std::min(line.era_scaled, rec.SP1.kMaxScaled)))
    (void)rec.SP1.set_scaled(0);
  SetShort(rec.SP2, line.innings);
  SetShort(rec.SP3, line.games_started);
  rec.SP4 = static_cast<uint8_t>(line.outs);
  if (!rec.SN1.set_scaled(std::min(line.avg_scaled, rec.SN1.kMaxScaled)))
    (void)rec.SN1.set_scaled(0);
  if (!rec.SN2.set_scaled(std::min(line.slg_scaled, rec.SN2.kMaxScaled)))
    (void)rec.SN2.set_scaled(0);
}

std::string WriteDiskette(const Diskette& diskette, const std::string& data_dir) {
  std::error_code ec;
  if (!fs::is_directory(data_dir, ec)) return data_dir + ": no such folder";
  // Removed with what it holds when the run ends; a killed run's folder
  // goes at the next run.
  ScratchFolder folder(data_dir, kScratchStem);
  if (!folder.ok()) return data_dir + ": cannot create a scratch folder";
  // Lies inside the data folder, so the later moves are plain renames that copy no data.
  const fs::path scratch = folder.path();

  DataDir staging(scratch.string());
  std::string error = WriteRecords(diskette, staging);
  if (error.empty()) {
    // The old diskette goes first with all its side files, so that none of
    // them is taken for part of the new one.
    DataDir target(data_dir);
    for (const FileDecl* decl : {&kYrstatsDecl, &kUpteamsDecl}) {
      RecordFile old(*decl, target);
      // A missing old file is no error: the data folder may hold no diskette yet.
      if (Status s = old.remove(); !s.ok() && !s.is(ErrorCode::kFileNotFound)) {
        error = Failed(*decl, s);
        break;
      }
    }
    // Reached only when both old files are gone; a failed first move skips the second.
    if (error.empty()) error = MoveFiles(scratch, data_dir, "YRSTATS.");
    if (error.empty()) error = MoveFiles(scratch, data_dir, "UPTEAMS.");
  }
  return error;
}

}  // namespace dk::yearload
