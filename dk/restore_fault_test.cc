// Hostile archives against a forced restore over a collection: each is
// refused before any file of the collection changes.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "data/catalog.h"
#include "dk/backup.h"
#include "dk/collection_check.h"
#include "dk/collection_decls.h"
#include "dk/test_archive.h"
#include "dk/test_collection.h"
#include "dk/transfer.h"
#include "runtime/record/merge_lock.h"
#include "runtime/testing/built_program.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/tmux_session.h"

namespace dk::housekeeping {
namespace {

namespace fs = std::filesystem;
using dk::testing::ScratchDir;
using testing::FileRecords;
using testing::Manifest;
using testing::ManifestFile;
using testing::WriteTar;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

using Snapshot = std::map<std::string, std::vector<std::string>>;

Snapshot Records(const std::string& dir) {
  Snapshot all;
  for (const FileDecl* decl : AllDecls()) all[std::string(decl->file_name)] = FileRecords(dir, *decl);
  return all;
}

// The names in `dir` other than data files: scratch folders, side files.
std::vector<std::string> Leftovers(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() != ".DAT") names.push_back(entry.path().filename().string());
  return names;
}

class RestoreFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data());
    testing::FillCollection(data());
    player_ = dir_.read("data/PLAYER.DAT");
    card_ = dir_.read("data/CARD.DAT");
  }
  std::string data() const { return dir_.file("data"); }
  std::string Restore(const std::string& archive, BetweenMoves between_moves = {}) {
    std::ostringstream out;
    return RestoreCollection(archive, data(), {.force = true, .between_moves = between_moves},
                             out);
  }
  // A backup of another collection: one player, no card.
  std::string OtherBackup() {
    const std::string other = dir_.file("other");
    fs::create_directories(other);
    {
      CollectionFiles files(other);
      for (RecordFile* f : files.collection_files()) EXPECT_TRUE(f->create().ok());
      dk::testing::CollectionBuilder(files).AddPlayer({.NAMENUM = 9, .LAST = "OTHER"});
    }
    std::ostringstream out;
    EXPECT_EQ(BackupCollection(other, dir_.file("other.tar.gz"), out), "");
    return dir_.file("other.tar.gz");
  }
  ScratchDir dir_;
  std::string player_;
  std::string card_;
};

TEST_F(RestoreFaultTest, HostileManifestsChangeNothing) {
  const std::string player = ManifestFile("PLAYER.DAT", 3, player_);
  const std::string card = ManifestFile("CARD.DAT", 3, card_);
  // A PLAYER.DAT whose next add would delete every player.
  fs::create_directories(dir_.file("trigger"));
  dir_.write("trigger/PLAYER.DAT", player_);
  testing::RunSql(dir_.file("trigger/PLAYER.DAT"),
                  "CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records; END");
  const std::string triggered = dir_.read("trigger/PLAYER.DAT");
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string error;
  };
  const Case cases[] = {
      {"a file carrying a trigger",
       {{"MANIFEST.json", Manifest({ManifestFile("PLAYER.DAT", 3, triggered)})},
        {"PLAYER.DAT", triggered}},
       "PLAYER.DAT: FILE IS DAMAGED OR NOT A DATA FILE (holds what PLAYER.DAT does not declare: "
       "trigger wipe"},
      {"a name twice, another left off",
       {{"MANIFEST.json", Manifest({player, player})}, {"PLAYER.DAT", player_}},
       "the manifest lists PLAYER.DAT twice"},
      {"an entry the manifest leaves off",
       {{"MANIFEST.json", Manifest({player})}, {"PLAYER.DAT", player_}, {"CARD.DAT", card_}},
       "does not list (CARD.DAT)"},
      {"a listed file with no entry",
       {{"MANIFEST.json", Manifest({player, card})}, {"PLAYER.DAT", player_}},
       "CARD.DAT is missing"},
      {"entries and manifest naming other files",
       {{"MANIFEST.json", Manifest({card})}, {"PLAYER.DAT", player_}},
       "does not list (PLAYER.DAT)"},
      {"an entry twice",
       {{"MANIFEST.json", Manifest({player})}, {"PLAYER.DAT", player_}, {"PLAYER.DAT", player_}},
       "entry \"PLAYER.DAT\" is no single plain file"},
      {"a file without a name",
       {{"MANIFEST.json", Manifest({"{\"records\": 3, \"bytes\": 1, \"crc32\": \"0\"}"})}},
       "lacks its name"},
      {"a name of no data file",
       {{"MANIFEST.json", Manifest({ManifestFile("PASSWD", 0, "")})}},
       "the manifest lists \"PASSWD\", no data file"},
      {"the manifest after the files",
       {{"PLAYER.DAT", player_}, {"MANIFEST.json", Manifest({player})}},
       "no MANIFEST.json as its first entry"},
      {"a number no manifest can hold",
       {{"MANIFEST.json", "{\"format\": 1, \"files\": [{\"name\": \"PLAYER.DAT\", \"records\": "
                          "1e999, \"bytes\": 1, \"crc32\": \"0\"}]}"}},
       "is not a manifest"},
      {"more bytes than the disk holds",
       {{"MANIFEST.json",
         Manifest({"{\"name\": \"PLAYER.DAT\", \"records\": 3, \"bytes\": 1152921504606846976, "
                   "\"crc32\": \"0\"}"})}},
       data() + ": the disk is full: the backup needs 1152921504606846976 bytes"},
  };
  const Snapshot before = Records(data());
  for (const Case& c : cases) {
    const std::string tar = dir_.file("hostile.tar");
    WriteTar(tar, c.entries);
    const std::string error = Restore(tar);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(Records(data()), before) << c.what;
    EXPECT_EQ(Leftovers(data()), std::vector<std::string>{}) << c.what;
  }
}

// What `run` returns in a child process, and how the child ended.
struct ChildRun {
  std::string result;
  int status = 0;  // as waitpid gives it
};
ChildRun InChild(const std::function<std::string()>& run) {
  ChildRun done;
  int report[2];
  if (pipe(report) != 0) return {"(no pipe)", -1};
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    const std::string result = run();
    (void)!write(report[1], result.data(), result.size());
    _exit(0);
  }
  close(report[1]);
  char block[256];
  ssize_t n;
  while ((n = read(report[0], block, sizeof block)) > 0)
    done.result.append(block, static_cast<size_t>(n));
  close(report[0]);
  waitpid(child, &done.status, 0);
  return done;
}

constexpr int64_t kBombBytes = int64_t{1} << 30;  // the entry as unpacked
constexpr rlim_t kMemoryLimit = rlim_t{512} << 20;

// A compressed archive of a few megabytes whose PLAYER.DAT unpacks to a
// gigabyte of zeros, while its manifest gives the real file's size.
void WriteBomb(const std::string& path, const std::string& manifest) {
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_filter_option(a, "gzip", "compression-level", "1");
  archive_write_set_format_pax_restricted(a);
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
  auto header = [&](const char* name, int64_t size) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name);
    archive_entry_set_size(e, size);
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_write_header(a, e);
    archive_entry_free(e);
  };
  header("MANIFEST.json", static_cast<int64_t>(manifest.size()));
  archive_write_data(a, manifest.data(), manifest.size());
  header("PLAYER.DAT", kBombBytes);
  const std::string zeros(1 << 20, '\0');
  for (int64_t at = 0; at < kBombBytes; at += static_cast<int64_t>(zeros.size()))
    archive_write_data(a, zeros.data(), zeros.size());
  archive_write_close(a);
  archive_write_free(a);
}

// The restore runs in a child whose address space is capped below the
// entry's size: a restore that held the entry in memory would fail there.
TEST_F(RestoreFaultTest, GzipBombIsRefusedWithinAMemoryLimit) {
  const std::string bomb = dir_.file("bomb.tar.gz");
  WriteBomb(bomb, Manifest({ManifestFile("PLAYER.DAT", 3, player_)}));
  ASSERT_LT(fs::file_size(bomb), static_cast<uintmax_t>(kBombBytes / 64));
  const Snapshot before = Records(data());
  const ChildRun restore = InChild([&] {
    if (!kAddressSanitizer) {  // the sanitizer reserves more address space than any cap
      const rlimit cap{kMemoryLimit, kMemoryLimit};
      if (setrlimit(RLIMIT_AS, &cap) != 0) return std::string("(no memory limit)");
    }
    return Restore(bomb);
  });
  ASSERT_TRUE(WIFEXITED(restore.status)) << "the restore ended by signal " << WTERMSIG(restore.status);
  const std::string& error = restore.result;
  EXPECT_NE(error.find("PLAYER.DAT has " + std::to_string(kBombBytes) + " bytes, the manifest says " +
                       std::to_string(player_.size())),
            std::string::npos)
      << error;
  EXPECT_EQ(Records(data()), before);
  EXPECT_EQ(Leftovers(data()), std::vector<std::string>{});
}

// Stops the swap at its `at`-th move (1 for the first): false there.
BetweenMoves StopAt(int at) {
  return [at, count = 0]() mutable { return ++count != at; };
}

TEST_F(RestoreFaultTest, ATargetThatCannotBeReplacedChangesNothing) {
  const std::string archive = OtherBackup();
  fs::remove(dir_.file("data/CARD.DAT"));
  fs::create_directory(dir_.file("data/CARD.DAT"));
  const Snapshot before = Records(data());
  const std::string error = Restore(archive);
  EXPECT_NE(error.find("CARD.DAT cannot be replaced: it is not a plain file (a folder)"),
            std::string::npos)
      << error;
  EXPECT_EQ(Records(data()), before);
  EXPECT_EQ(Leftovers(data()), std::vector<std::string>{});
}

// A failure at each move in turn: every one puts the collection back as
// it was, until the stop comes after the last move.
TEST_F(RestoreFaultTest, AFailureBetweenTwoMovesPutsEverythingBack) {
  const std::string archive = OtherBackup();
  const Snapshot before = Records(data());
  const Snapshot backup = Records(dir_.file("other"));
  int at = 1;
  for (;; ++at) {
    const std::string error = Restore(archive, StopAt(at));
    if (error.empty()) break;
    EXPECT_NE(error.find("stopped before it was"), std::string::npos) << at << ": " << error;
    ASSERT_EQ(Records(data()), before) << "stopped at move " << at;
    ASSERT_EQ(Leftovers(data()), std::vector<std::string>{}) << at;
  }
  EXPECT_GT(at, static_cast<int>(CollectionDecls().size()));  // files aside, then in
  EXPECT_EQ(Records(data()), backup);
}

// Runs `run` in a child that is killed at its `at`-th move; true when it was.
bool KilledAt(int at, const std::function<void(BetweenMoves)>& run) {
  const pid_t child = fork();
  if (child == 0) {
    run([at, count = 0]() mutable {
      if (++count == at) ::kill(::getpid(), SIGKILL);
      return true;
    });
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::vector<std::string> ScratchFoldersIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(".dk-")) names.push_back(entry.path().filename());
  return names;
}

// A restore killed among its moves leaves its scratch folder; the next
// restore first puts back the collection the killed run found (a damaged
// archive shows it, being refused after that), then restores over it.
TEST_F(RestoreFaultTest, TheRunAfterAKilledRestoreUndoesItsMoves) {
  const std::string archive = OtherBackup();
  const Snapshot before = Records(data());
  dir_.write("damaged.tar.gz", "not an archive");
  for (int at : {2, 25, 30}) {
    ASSERT_TRUE(KilledAt(at, [&](BetweenMoves hook) { (void)Restore(archive, hook); })) << at;
    ASSERT_EQ(ScratchFoldersIn(data()).size(), 1u) << at;
    EXPECT_NE(Records(data()), before) << "the kill at " << at << " came before any move";
    EXPECT_NE(Restore(dir_.file("damaged.tar.gz")), "");
    EXPECT_EQ(Records(data()), before) << at;
    EXPECT_EQ(Leftovers(data()), std::vector<std::string>{}) << at;
  }
  ASSERT_TRUE(KilledAt(30, [&](BetweenMoves hook) { (void)Restore(archive, hook); }));
  EXPECT_EQ(Restore(archive), "");
  EXPECT_EQ(Records(data()), Records(dir_.file("other")));
  EXPECT_EQ(Leftovers(data()), std::vector<std::string>{});
}

// An import killed among its moves: the rerun finds the folder empty again
// and imports the whole collection.
TEST_F(RestoreFaultTest, TheRunAfterAKilledImportImportsEverything) {
  std::ostringstream out;
  ASSERT_EQ(ExportFiles(data(), dir_.file("csv"), CollectionDecls(), ExportFormat::kCsv, out), "");
  const std::string into = dir_.file("new");
  fs::create_directories(into);
  for (int at : {1, 3, 5}) {
    ASSERT_TRUE(KilledAt(at, [&](BetweenMoves hook) {
      std::ostringstream lines;
      (void)ImportFiles(into, dir_.file("csv"), lines, hook);
    }));
    ASSERT_EQ(ScratchFoldersIn(into).size(), 1u);
    EXPECT_EQ(ImportFiles(into, dir_.file("csv"), out), "") << "killed at " << at;
    EXPECT_EQ(Records(into), Records(data()));
    EXPECT_EQ(Leftovers(into), std::vector<std::string>{});
    for (const FileDecl* decl : AllDecls()) fs::remove(fs::path(into) / decl->file_name);
  }
  // A failure between two moves puts back what the folder held.
  const std::string error = ImportFiles(into, dir_.file("csv"), out, StopAt(4));
  EXPECT_NE(error.find("stopped before it was put in place"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(into));
}

// Scratch folders of killed backups beside the archive go at the next
// backup; one that a running backup holds stays.
TEST_F(RestoreFaultTest, KilledBackupsLeaveNoScratchFolderAfterTheNextBackup) {
  const fs::path at = dir_.file("archives");
  fs::create_directories(at / ".dk-backup-Ab12Cd" / "inner");
  fs::create_directories(at / ".dk-backup-Busy01");
  for (const char* name : {".dk-backup-Ab12Cd", ".dk-backup-Busy01"})
    fs::last_write_time(at / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const int busy = ::open((at / ".dk-backup-Busy01").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);
  std::ostringstream out;
  ASSERT_EQ(BackupCollection(data(), (at / "b.tar.gz").string(), out), "");
  EXPECT_EQ(ScratchFoldersIn(at.string()), std::vector<std::string>{".dk-backup-Busy01"});
  ::close(busy);
}

// A child process named `program` that keeps the collection of `dir` open
// (its PLAYER.DAT read, or its merge lock held) until the object goes.
class ProgramWithFilesOpen {
 public:
  enum class Holds { kPlayerFile, kMergeLock };
  ProgramWithFilesOpen(const std::string& dir, const char* program, Holds holds) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(end_), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(end_[1]);
      prctl(PR_SET_NAME, program);
      DataDir data(dir);
      File<PlayerRecord> pla(data);
      MergeLock lock;
      if (holds == Holds::kMergeLock && lock.take(dir) != LockOutcome::kHeld) _exit(2);
      // A read (of a record or of the end of an empty file) opens the file.
      if (holds == Holds::kPlayerFile &&
          (!pla.set(PLA::PLA_KEY).ok() || pla.next().is(ErrorCode::kDiskError)))
        _exit(3);
      (void)!write(ready[1], "x", 1);
      char x;
      (void)!read(end_[0], &x, 1);  // until the parent closes its end
      _exit(0);
    }
    close(ready[1]);
    close(end_[0]);
    char x;
    EXPECT_EQ(read(ready[0], &x, 1), 1) << "the program did not open the collection";
    close(ready[0]);
  }
  ~ProgramWithFilesOpen() {
    close(end_[1]);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  int pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int end_[2] = {-1, -1};
};

TEST_F(RestoreFaultTest, RestoreAndImportAreRefusedWhileAProgramHasTheCollectionOpen) {
  const std::string archive = OtherBackup();
  const Snapshot before = Records(data());
  struct Case {
    const char* program;
    ProgramWithFilesOpen::Holds holds;
    std::string error;
  };
  const Case cases[] = {
      {"veld", ProgramWithFilesOpen::Holds::kPlayerFile, "PLAYER.DAT is open in veld (process "},
      {"yearload", ProgramWithFilesOpen::Holds::kMergeLock,
       "a statistics update is running in yearload (process "},
  };
  for (const Case& c : cases) {
    ProgramWithFilesOpen running(data(), c.program, c.holds);
    const std::string error = Restore(archive);
    EXPECT_EQ(error.rfind(c.error + std::to_string(running.pid()) + "): leave " + c.program +
                              " first, then try again", 0),
              0u)
        << error;
    EXPECT_EQ(Records(data()), before) << c.program;
  }
  // An empty collection open in veld is no folder to import into either.
  std::ostringstream out;
  ASSERT_EQ(ExportFiles(data(), dir_.file("csv"), CollectionDecls(), ExportFormat::kCsv, out), "");
  const std::string empty = dir_.file("empty");
  fs::create_directories(empty);
  {
    CollectionFiles files(empty);
    ASSERT_TRUE(files.PLA.create().ok());
  }
  {
    ProgramWithFilesOpen running(empty, "veld", ProgramWithFilesOpen::Holds::kPlayerFile);
    const std::string error = ImportFiles(empty, dir_.file("csv"), out);
    EXPECT_NE(error.find("leave veld first"), std::string::npos) << error;
  }
  // Once the programs have ended, both go ahead.
  EXPECT_EQ(Restore(archive), "");
  EXPECT_EQ(ImportFiles(empty, dir_.file("csv"), out), "");
}

constexpr int kMergedPlayers = 400;

// A second process holds the merge lock and adds players, each with a
// season line, as a statistics update does, while a backup is asked for:
// the backup waits, says so, and its restore is a sound collection.
TEST_F(RestoreFaultTest, ABackupDuringAStatisticsUpdateIsRestoredSound) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t update = fork();
  ASSERT_GE(update, 0);
  if (update == 0) {
    close(ready[0]);
    MergeLock lock;
    if (lock.take(data()) != LockOutcome::kHeld) _exit(2);
    CollectionFiles files(data());
    dk::testing::CollectionBuilder build(files);
    for (int32_t n = 100; n < 100 + kMergedPlayers; ++n) {
      if (n == 110) (void)!write(ready[1], "x", 1);  // some are in
      const std::string last = "MERGED" + std::to_string(n);
      if (build.AddPlayer({.NAMENUM = n, .LAST = last}) != n) _exit(3);
      build.AddSeason({.NAMENUM = n, .YEAR = 1993, .TEAM = "MARINERS"});
    }
    _exit(0);
  }
  close(ready[1]);
  char x;
  ASSERT_EQ(read(ready[0], &x, 1), 1);
  close(ready[0]);
  std::ostringstream out;
  const std::string error = BackupCollection(data(), dir_.file("during.tar.gz"), out);
  int status = 0;
  ASSERT_EQ(waitpid(update, &status, 0), update);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(error, "");
  EXPECT_EQ(out.str().rfind("A statistics update is running: the backup waits for it to end\n", 0),
            0u)
      << out.str();
  std::ostringstream restored;
  ASSERT_EQ(RestoreCollection(dir_.file("during.tar.gz"), dir_.file("back"), {}, restored), "");
  std::ostringstream check;
  EXPECT_EQ(CheckCollection(dir_.file("back"), check), 0) << check.str();
  EXPECT_EQ(FileRecords(dir_.file("back"), kPlayerDecl).size(), 3u + kMergedPlayers);
}

// Runs `run` in a child with a mount namespace of its own, where `folder`
// is a file system of `bytes`; its result, or "(skipped)" when the system
// allows no such mount (no privilege).
std::string OnASmallDisk(const std::string& folder, int bytes,
                         const std::function<std::string()>& run) {
  return InChild([&] {
           const std::string size = "size=" + std::to_string(bytes);
           if (unshare(CLONE_NEWNS) != 0 ||
               mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
               mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
             return std::string("(skipped)");
           return run();
         })
      .result;
}

// A disk that fills is named by its folder: the archive's for a backup
// (its copies are made beside it), the target's for a restore.
TEST_F(RestoreFaultTest, AFullDiskIsNamedByItsFolder) {
  const std::string small = dir_.file("small");
  fs::create_directories(small);
  const std::string backup = OnASmallDisk(small, 64 * 1024, [&] {
    std::ostringstream out;
    return BackupCollection(data(), small + "/b.tar.gz", out);
  });
  if (backup == "(skipped)") GTEST_SKIP() << "no mount namespace or tmpfs mount allowed here";
  EXPECT_EQ(backup.rfind(small + ": the disk is full: the backup needs ", 0), 0u) << backup;
  // Room for the copies but not for the archive beside them: the disk
  // fills while the backup writes.
  uint64_t copies = 0;
  for (const FileDecl* decl : AllDecls())
    if (fs::exists(fs::path(data()) / decl->file_name))
      copies += fs::file_size(fs::path(data()) / decl->file_name);
  const std::string filled = OnASmallDisk(small, static_cast<int>(copies) + 16 * 1024, [&] {
    std::ostringstream out;
    return BackupCollection(data(), small + "/b.tar.gz", out);
  });
  EXPECT_EQ(filled, small + ": the disk is full");
  std::ostringstream out;
  ASSERT_EQ(BackupCollection(data(), dir_.file("b.tar.gz"), out), "");
  const std::string restore = OnASmallDisk(small, 64 * 1024, [&] {
    std::ostringstream lines;
    return RestoreCollection(dir_.file("b.tar.gz"), small + "/to", {}, lines);
  });
  EXPECT_EQ(restore.rfind(small + "/to: the disk is full: the backup needs ", 0), 0u) << restore;
  // Room for the files but not for all of them and what their checks
  // write beside them: the disk fills while the restore unpacks or checks.
  const std::string unpacked = OnASmallDisk(small, static_cast<int>(copies) + 16 * 1024, [&] {
    std::ostringstream lines;
    return RestoreCollection(dir_.file("b.tar.gz"), small + "/to", {}, lines);
  });
  EXPECT_EQ(unpacked, small + "/to: the disk is full");
  EXPECT_TRUE(fs::is_empty(small));
}

// The real program: veld with the player list open holds PLAYER.DAT, and
// a forced restore over its folder is refused, naming it.
TEST_F(RestoreFaultTest, ARestoreUnderRunningVeldIsRefused) {
  DK_REQUIRE_PROGRAM("veld");
  const std::string archive = OtherBackup();
  const Snapshot before = Records(data());
  TmuxSession veld({.command = {dk::testing::BuiltProgram("veld")}, .working_dir = data()});
  ASSERT_TRUE(veld.started()) << veld.error();
  ASSERT_TRUE(veld.wait_for("1. Player Information")) << veld.capture();
  veld.send_keys({"Enter"});
  ASSERT_TRUE(veld.wait_for("PLAYER INFORMATION MENU")) << veld.capture();
  veld.send_keys({"Enter"});
  ASSERT_TRUE(veld.wait_for("PLAYER INFORMATION DISPLAY")) << veld.capture();
  const std::string error = Restore(archive);
  EXPECT_EQ(error.rfind("PLAYER.DAT is open in veld (process ", 0), 0u) << error;
  EXPECT_NE(error.find("leave veld first"), std::string::npos) << error;
  EXPECT_EQ(Records(data()), before);
}

}  // namespace
}  // namespace dk::housekeeping
