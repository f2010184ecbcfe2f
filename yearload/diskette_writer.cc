#include "yearload/diskette_writer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/record/record_file.h"

namespace dk::yearload {
namespace {

namespace fs = std::filesystem;

// Scratch folders are named kScratchStem and six letters or digits (mkdtemp).
constexpr std::string_view kScratchStem = ".statdisk-";
constexpr size_t kScratchTail = 6;

bool IsScratchName(std::string_view name) {
  if (name.size() != kScratchStem.size() + kScratchTail || !name.starts_with(kScratchStem))
    return false;
  for (char c : name.substr(kScratchStem.size()))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// An exclusive advisory lock (flock) on a folder, held while the object
// lives; the system drops it when the process ends, killed or not.
class FolderLock {
 public:
  enum class Mode { kWait, kTry };
  enum class Links { kFollow, kRefuse };
  FolderLock() = default;
  // Opens `folder` (with kRefuse the folder itself, never a link to it) and
  // locks it; held() is false when the folder cannot be opened or locked
  // (kTry: another process holds it).
  FolderLock(const fs::path& folder, Mode mode, Links links) {
    fd_ = open(folder.c_str(),
               O_RDONLY | O_DIRECTORY | O_CLOEXEC | (links == Links::kRefuse ? O_NOFOLLOW : 0));
    if (fd_ < 0) return;
    const int operation = LOCK_EX | (mode == Mode::kTry ? LOCK_NB : 0);
    int rc;
    do {
      rc = flock(fd_, operation);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) Release();
  }
  FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FolderLock& operator=(FolderLock&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~FolderLock() { Release(); }

  bool held() const { return fd_ >= 0; }

 private:
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

void SetShort(Short& field, int value) { field = static_cast<int16_t>(value); }

std::string Failed(const FileDecl& decl, const Status& s) {
  return std::string(decl.label) + s.text();
}

std::string WriteRecords(const Diskette& diskette, DataDir& dir) {
  File<YrstatsRecord> yst(kYrstatsDecl, dir);
  if (Status s = yst.create(); !s.ok()) return Failed(yst.decl(), s);
  if (Status s = yst.begin_batch(); !s.ok()) return Failed(yst.decl(), s);
  for (const auto& line : diskette.lines) {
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
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    std::string name = entry.path().filename().string();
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

int RemoveStaleScratchFolders(const std::string& data_dir, fs::file_time_type started) {
  std::vector<fs::path> candidates;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(data_dir, ec)) {
    std::error_code entry_ec;
    if (!IsScratchName(entry.path().filename().string()) ||
        entry.symlink_status(entry_ec).type() != fs::file_type::directory)
      continue;
    const auto changed = fs::last_write_time(entry.path(), entry_ec);
    if (!entry_ec && changed < started) candidates.push_back(entry.path());
  }
  int removed = 0;
  for (const fs::path& folder : candidates) {
    // A run that still writes holds its folder: only a free one is stale.
    FolderLock stale(folder, FolderLock::Mode::kTry, FolderLock::Links::kRefuse);
    if (!stale.held()) continue;
    fs::remove_all(folder, ec);
    if (!ec) ++removed;
  }
  return removed;
}

std::string WriteDiskette(const Diskette& diskette, const std::string& data_dir) {
  const auto started = fs::file_time_type::clock::now();
  std::error_code ec;
  if (!fs::is_directory(data_dir, ec)) return data_dir + ": no such folder";
  fs::path scratch;
  FolderLock own;  // held until the scratch folder is gone again
  {
    // Runs on one folder take turns from here until each holds its scratch
    // folder, so that none takes another's new folder for a stale one.
    FolderLock setup(data_dir, FolderLock::Mode::kWait, FolderLock::Links::kFollow);
    RemoveStaleScratchFolders(data_dir, started);
    std::string pattern =
        (fs::path(data_dir) / kScratchStem).string() + std::string(kScratchTail, 'X');
    if (!mkdtemp(pattern.data())) return data_dir + ": cannot create a scratch folder";
    scratch = pattern;
    own = FolderLock(scratch, FolderLock::Mode::kWait, FolderLock::Links::kRefuse);
  }

  DataDir staging(scratch.string());
  std::string error = WriteRecords(diskette, staging);
  if (error.empty()) {
    // The old diskette goes first with all its side files, so that none of
    // them is taken for part of the new one.
    DataDir target(data_dir);
    for (const FileDecl* decl : {&kYrstatsDecl, &kUpteamsDecl}) {
      RecordFile old(*decl, target);
      if (Status s = old.remove(); !s.ok() && !s.is(ErrorCode::kFileNotFound)) {
        error = Failed(*decl, s);
        break;
      }
    }
    if (error.empty()) error = MoveFiles(scratch, data_dir, "YRSTATS.");
    if (error.empty()) error = MoveFiles(scratch, data_dir, "UPTEAMS.");
  }
  fs::remove_all(scratch, ec);
  return error;
}

}  // namespace dk::yearload
