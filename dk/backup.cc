#include "dk/backup.h"


#include <algorithm>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "dk/collection_decls.h"
#include "runtime/record/collection_copy.h"
#include "runtime/record/database_setting.h"
#include "runtime/record/file_copy.h"
#include "runtime/record/file_users.h"
#include "runtime/record/merge_lock.h"
#include "runtime/record/record_file.h"
#include "runtime/record/scratch_folder.h"
#include "runtime/text/regular_file.h"

namespace dk::housekeeping {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBackupStem = ".dk-backup-";

std::string NowIso() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Needs an exact match, so "../PLAYER.DAT" does not find PLAYER.DAT. Callers get null for an
// undeclared name and must test for it unless the name was already checked.
const FileDecl* FindDecl(std::string_view name) {
  for (const FileDecl* decl : AllDecls())
    if (decl->file_name == name) return decl;
  return nullptr;
}


// Checks each unpacked file's storage and record count; "" or what is wrong.
std::string Verify(const std::string& path, const std::string& folder, const std::string& target,
                   const std::vector<BackupFile>& files) {
  const std::string damaged = path + ": damaged archive or not a backup: ";
  // Opening a file writes its side files: a disk that fills then is no
  // fault of the archive.
  auto refusal = [&](const BackupFile& f, const Status& st) {
    return st.is(ErrorCode::kDiskFull) ? DiskFullError(target) : damaged + f.name + ": " + st.text();
  };
  DataDir dir(folder);
  for (const BackupFile& f : files) {
    const FileDecl* decl = FindDecl(f.name);
    if (Status st = CheckFileStorage(dir, *decl); !st.ok()) return refusal(f, st);
    RecordFile file(*decl, dir);
    Status st = file.open();
    if (!st.ok() && !st.is(ErrorCode::kRebuildKeys)) return refusal(f, st);
    const int64_t records = file.records();
    file.close();
    if (records != f.records)
      return damaged + f.name + " holds " + std::to_string(records) +
             " records, the manifest says " + std::to_string(f.records);
  }
  return "";
}

bool OnServer(const DataDir& dir) { return !dir.database().empty() || !dir.refusal().ok(); }

// Copies every data file of `dir` into the folder `scratch` beside the
// archive, each as it stood at one moment (on a server: all of them at
// one moment); `files` gets each copy's name and count of records.
std::string CopyDataFiles(DataDir& dir, const std::string& scratch,
                          const std::string& archive_folder, std::vector<BackupFile>& files) {
  if (OnServer(dir)) {
    DataDir copies(scratch);
    std::vector<CopiedFile> copied;
    if (Status st = CopyCollection(dir, copies, AllDecls(), {}, &copied); !st.ok())
      return st.is(ErrorCode::kDiskFull) ? DiskFullError(archive_folder) : st.text();
    for (const CopiedFile& f : copied)
      files.push_back({.name = std::string(f.decl->file_name), .records = f.records});
    return "";
  }
  // The copies are made beside the archive: that disk must hold them.
  uint64_t needed = 0;
  for (const FileDecl* decl : AllDecls()) {
    std::error_code size_error;
    const auto size = fs::file_size(dir.file_path(decl->file_name), size_error);
    if (!size_error) needed += size;
  }
  if (std::string e = RoomError(scratch, archive_folder, needed); !e.empty()) return e;
  for (const FileDecl* decl : AllDecls()) {
    if (!fs::exists(dir.file_path(decl->file_name))) continue;
    BackupFile copy{.name = std::string(decl->file_name)};
    if (Status st = CopyFileConsistently(dir, *decl, scratch + "/" + copy.name, &copy.records);
        !st.ok())
      return st.is(ErrorCode::kDiskFull) ? DiskFullError(archive_folder)
                                         : dir.file_path(decl->file_name) + ": " + st.text();
    files.push_back(copy);
  }
  return "";
}

}  // namespace

std::string BackupCollection(const std::string& data_dir, const std::string& archive_path,
                             std::ostream& out) {
  fs::path target = fs::absolute(archive_path);
  ScratchFolder scratch(target.parent_path().string(), kBackupStem);
  if (!scratch.ok()) return scratch.error();
  // A statistics update writes players and their season lines into several
  // files; holding its lock while copying makes the backup one moment of
  // the whole collection, not files from before and after its writes.
  MergeLock update;
  if (update.take(data_dir, MergeLock::Wait::kNo) == LockOutcome::kRunning) {
    out << "A statistics update is running: the backup waits for it to end\n" << std::flush;
    if (update.take(data_dir, MergeLock::Wait::kYes) == LockOutcome::kFailed)
      return update.error();
  }
  // A lock that cannot be taken at all (a folder that may not be written)
  // is one no update can hold either.
  DataDir dir = ChosenDataDir(data_dir);
  const std::string archive_folder = target.parent_path().string();
  std::vector<BackupFile> files;
  if (std::string e = CopyDataFiles(dir, scratch.path(), archive_folder, files); !e.empty())
    return e;
  nlohmann::ordered_json manifest = {{"format", kManifestFormat}, {"created", NowIso()}};
  manifest["files"] = nlohmann::ordered_json::array();
  for (BackupFile& copy : files) {
    const std::string to = scratch.path() + "/" + copy.name;
    std::error_code size_error;
    copy.bytes = static_cast<int64_t>(fs::file_size(to, size_error));
    copy.crc32 = FileCrc32(to);
    if (size_error || copy.crc32.empty()) return to + ": cannot be read";
    manifest["files"].push_back({{"name", copy.name},
                                 {"records", copy.records},
                                 {"bytes", copy.bytes},
                                 {"crc32", copy.crc32}});
  }
  if (files.empty()) return (data_dir.empty() ? "." : data_dir) + ": no data file to back up";
  const std::string part = scratch.path() + "/backup.part";
  if (std::string e = WriteBackupArchive(part, manifest.dump(1) + "\n", scratch.path(), files,
                                        archive_folder);
      !e.empty())
    return e;
  std::error_code ec;
  fs::rename(part, target, ec);
  if (ec) return archive_path + ": " + ec.message();
  for (const BackupFile& f : files)
    out << f.name << ": " << f.records << " records\n";
  out << archive_path << ": " << files.size() << " files\n";
  return "";
}

std::string RestoreCollection(const std::string& archive_path, const std::string& to_dir,
                              RestoreOptions options, std::ostream& out) {
  std::error_code ec;
  fs::create_directories(to_dir, ec);
  if (ec) return to_dir + ": " + ec.message();
  // First what a killed restore or import left is undone: the folder then
  // holds the collection it held before that run.
  ScratchFolder scratch(to_dir, kRestoreStem, {kImportStem, kMigrateStem}, UndoSwap);
  if (!scratch.ok()) return scratch.error();
  DataDir target = ChosenDataDir(to_dir);
  if (std::string e = CheckNoFileUser(target, AllDecls()); !e.empty()) return e;
  std::vector<const FileDecl*> present;
  if (Status st = HeldFiles(target, AllDecls(), &present); !st.ok()) return st.text();
  const std::string where = OnServer(target) ? "the database" : to_dir;
  if (!present.empty() && !options.force)
    return where + " already holds a collection (" + std::string(present.front()->file_name) +
           (present.size() > 1 ? ", ..." : "") +
           "): restore into an empty folder (--to DIR), or add --force to replace it";

  std::vector<BackupFile> files;
  if (std::string e = UnpackBackupArchive(archive_path, scratch.path(), to_dir, &files);
      !e.empty())
    return e;
  if (std::string e = Verify(archive_path, scratch.path(), to_dir, files); !e.empty()) return e;

  std::vector<std::string> put;
  std::vector<const FileDecl*> put_decls, drop;
  for (const BackupFile& f : files) {
    put.push_back(f.name);
    put_decls.push_back(FindDecl(f.name));
  }
  for (const FileDecl* decl : present)
    if (std::find(put_decls.begin(), put_decls.end(), decl) == put_decls.end()) drop.push_back(decl);
  if (OnServer(target)) {
    // One transaction puts the backup's tables in the place of those there.
    DataDir unpacked(scratch.path());
    std::vector<CopiedFile> copied;
    if (Status st = CopyCollection(unpacked, target, put_decls,
                                   {.replace = options.force ? CollectionCopy::Replace::kAll
                                                             : CollectionCopy::Replace::kNone,
                                    .remove = drop}, &copied);
        !st.ok())
      return st.text() + "; the database holds what it held";
  } else {
    std::vector<std::string> drop_names;
    for (const FileDecl* decl : drop) drop_names.emplace_back(decl->file_name);
    // Asked again just before the moves: a program may have started since.
    if (std::string e = CheckNoFileUser(target, AllDecls()); !e.empty()) return e;
    if (std::string e = SwapInFiles(scratch.path(), target, put, drop_names, options.between_moves);
        !e.empty())
      return e;
  }
  for (const BackupFile& f : files) out << f.name << ": " << f.records << " records\n";
  return "";
}

}  // namespace dk::housekeeping
