/*
 * Runs whole backups and restores on a small collection made anew for each test, and compares the
 * records or the error text that come back. Damage is tried in two ways: bytes of a real archive
 * are changed or cut, and tar files are built by hand whose manifest and entries disagree. The
 * last test forks a writer and takes the backup while that process commits, to show that only
 * whole transactions are copied.
 */
#include "dk/backup.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <sstream>

#include "data/catalog.h"
#include "dk/collection_decls.h"
#include "dk/test_archive.h"
#include "dk/test_collection.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"

using dk::testing::IsOk;

namespace dk::housekeeping {
namespace {

namespace fs = std::filesystem;
using dk::testing::ScratchDir;
using testing::FileRecords;
using testing::WriteTar;

// Each test gets its own scratch folder with a filled collection in "data". Backup and Restore
// drop the progress lines and return just the error text, "" for success.
class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.file("data"));
    testing::FillCollection(dir_.file("data"));
  }
  std::string Backup(const std::string& archive) {
    std::ostringstream out;
    return BackupCollection(dir_.file("data"), archive, out);
  }
  std::string Restore(const std::string& archive, const std::string& to, bool force = false) {
    std::ostringstream out;
    return RestoreCollection(archive, to, {.force = force}, out);
  }
  // Compares file by file with EXPECT, so one run names all the files that differ, not just the
  // first.
  void ExpectSameCollection(const std::string& a, const std::string& b) {
    for (const FileDecl* decl : AllDecls())
      EXPECT_EQ(FileRecords(a, *decl), FileRecords(b, *decl)) << decl->file_name;
  }
  ScratchDir dir_;
};

TEST_F(BackupTest, RestoreGivesTheSameCollection) {
  const std::string archive = dir_.file("b.tar.gz");
  ASSERT_EQ(Backup(archive), "");
  ASSERT_EQ(Restore(archive, dir_.file("back")), "");
  ExpectSameCollection(dir_.file("data"), dir_.file("back"));
  // Two empty collections would also compare equal; the known count of cards shows that records
  // really came through.
  EXPECT_EQ(FileRecords(dir_.file("back"), kCardDecl).size(), 3u);
  // Only the data files: no scratch folder or side file is left behind.
  for (const auto& entry : fs::directory_iterator(dir_.file("back")))
    EXPECT_EQ(entry.path().extension(), ".DAT") << entry.path();
}

// Reads the archive with plain libarchive calls instead of the restore code, so a mistake shared
// by writing and restoring cannot hide.
TEST_F(BackupTest, ArchiveIsATarWithAManifestFirst) {
  const std::string path = dir_.file("b.tar.gz");
  ASSERT_EQ(Backup(path), "");
  archive* a = archive_read_new();
  archive_read_support_filter_all(a);
  archive_read_support_format_all(a);
  ASSERT_EQ(archive_read_open_filename(a, path.c_str(), 10240), ARCHIVE_OK);
  std::vector<std::string> names;
  std::string manifest;
  archive_entry* e;
  while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
    names.emplace_back(archive_entry_pathname(e));
    if (names.size() == 1) {
      // The header's size tells how much room the text needs, so the manifest is read in one go.
      manifest.resize(static_cast<size_t>(archive_entry_size(e)));
      archive_read_data(a, manifest.data(), manifest.size());
    }
  }
  archive_read_free(a);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0], kManifestName);
  // One entry for the manifest and one for each declared file of the collection. The searches
  // below depend on the spacing of the indented JSON dump, with a blank after each colon.
  EXPECT_EQ(names.size(), 1 + CollectionDecls().size());
  EXPECT_NE(manifest.find("\"name\": \"PLAYER.DAT\""), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("\"records\": 3"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("\"created\": \"20"), std::string::npos) << manifest;
}

TEST_F(BackupTest, RestoreRefusesAnExistingCollectionUnlessForced) {
  const std::string archive = dir_.file("b.tar.gz");
  ASSERT_EQ(Backup(archive), "");
  fs::create_directories(dir_.file("other"));
  {
    // The inner scope destroys these objects before Restore runs, since a restore first checks
    // that no program is using the files.
    CollectionFiles files(dir_.file("other"));
    ASSERT_TRUE(IsOk(files.PLA.create()));
    ASSERT_TRUE(IsOk(files.TEA.create()));
    dk::testing::CollectionBuilder(files).AddPlayer({.NAMENUM = 9});
  }
  const std::string refused = Restore(archive, dir_.file("other"));
  EXPECT_NE(refused.find("already holds a collection"), std::string::npos) << refused;
  // The refusal must leave the folder as it was, with its single player. The forced restore then
  // has to replace that player, or the comparison at the end fails.
  EXPECT_EQ(FileRecords(dir_.file("other"), kPlayerDecl).size(), 1u);

  ASSERT_EQ(Restore(archive, dir_.file("other"), /*force=*/true), "");
  ExpectSameCollection(dir_.file("data"), dir_.file("other"));
}

// Bytes of the archive changed, cut or made up: each is refused, and the
// target folder stays empty.
TEST_F(BackupTest, DamagedArchivesAreRefused) {
  const std::string archive = dir_.file("b.tar.gz");
  ASSERT_EQ(Backup(archive), "");
  const std::string good = dir_.read("b.tar.gz");
  std::string flipped = good;
  // XOR with a value other than zero changes the byte whatever it held.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
  struct Case {
    std::string name;
    std::string bytes;
  };
  // Cutting 4 bytes removes just half of the 8-byte gzip trailer: the compressed data itself is
  // whole, so the damage shows only to a reader that goes on to the very end.
  const Case cases[] = {
      {"cut in half", good.substr(0, good.size() / 2)},
      {"a byte changed", flipped},
      {"cut by its last bytes", good.substr(0, good.size() - 4)},
      {"not an archive", "PLAYER.DAT is here\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    dir_.write("bad.tar.gz", c.bytes);
    const std::string to = dir_.file("to");
    // Each case starts without the folder. RestoreCollection makes it before it opens the archive,
    // so is_empty below has a folder to look at even after a refusal.
    fs::remove_all(to);
    const std::string error = Restore(dir_.file("bad.tar.gz"), to);
    // rfind with position 0 tests whether the text starts with the archive's path.
    EXPECT_EQ(error.rfind(dir_.file("bad.tar.gz") + ": ", 0), 0u) << c.name << ": " << error;
    EXPECT_TRUE(fs::is_empty(to)) << c.name;
  }
  // A FIFO at the archive's name is refused at once, not waited on.
  const std::string fifo = dir_.file("fifo.tar.gz");
  // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
  // test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(Restore(fifo, dir_.file("to")), fifo + ": not a regular file");
}

TEST_F(BackupTest, ArchivesThatDisagreeWithTheirManifestAreRefused) {
  const std::string player = dir_.read("data/PLAYER.DAT");
  const std::string size = std::to_string(player.size());
  char crc[16];
  // The same 8-digit form as the manifest's checksums, computed here independently of FileCrc32.
  std::snprintf(crc, sizeof crc, "%08lx",
                crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(player.data()),
                      static_cast<uInt>(player.size())));
  // Builds a manifest for PLAYER.DAT alone. Without `sum` it carries the true CRC-32, so that a
  // case is wrong in just the one value it sets.
  auto manifest = [&](const std::string& records, const std::string& bytes,
                      const std::string& sum = "") {
    return "{\"format\": 1, \"files\": [{\"name\": \"PLAYER.DAT\", \"records\": " + records +
           ", \"bytes\": " + bytes + ", \"crc32\": \"" + (sum.empty() ? crc : sum) + "\"}]}";
  };
  struct Case {
    std::vector<std::pair<std::string, std::string>> entries;
    std::string error;
  };
  // The expected texts also fix which check answers. Four records instead of 3 pass the size and
  // the CRC-32 and are found only when the unpacked file is opened. CARD.DAT is a declared name
  // and fails for not being listed, while "../PLAYER.DAT" is stopped before the list is consulted.
  const Case cases[] = {
      {{{"MANIFEST.json", manifest("3", size)}, {"PLAYER.DAT", player}}, ""},
      {{{"PLAYER.DAT", player}}, "no MANIFEST.json"},
      {{{"MANIFEST.json", manifest("4", size)}, {"PLAYER.DAT", player}},
       "PLAYER.DAT holds 3 records, the manifest says 4"},
      {{{"MANIFEST.json", manifest("3", "12")}, {"PLAYER.DAT", player}},
       "PLAYER.DAT has " + size + " bytes, the manifest says 12"},
      {{{"MANIFEST.json", manifest("3", size, "00000000")}, {"PLAYER.DAT", player}},
       std::string("PLAYER.DAT has the CRC-32 ") + crc + ", the manifest says 00000000"},
      {{{"MANIFEST.json", manifest("3", size)}}, "PLAYER.DAT is missing"},
      {{{"MANIFEST.json", manifest("3", size)}, {"PLAYER.DAT", player}, {"CARD.DAT", player}},
       "it holds files that its manifest does not list"},
      {{{"MANIFEST.json", manifest("3", size)}, {"../PLAYER.DAT", player}},
       "unexpected entry \"../PLAYER.DAT\""},
      {{{"MANIFEST.json", "[1, 2"}, {"PLAYER.DAT", player}}, "MANIFEST.json is not a manifest"},

  };
  for (const Case& c : cases) {
    const std::string tar = dir_.file("made.tar");
    WriteTar(tar, c.entries);
    const std::string to = dir_.file("to");
    fs::remove_all(to);
    const std::string error = Restore(tar, to);
    // The case without an error is the control: it shows that a tar made by hand is accepted, so
    // the others fail for their stated reason.
    if (c.error.empty()) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(FileRecords(to, kPlayerDecl).size(), 3u);
      continue;
    }
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("damaged archive or not a backup"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(to)) << c.error;
  }
}

constexpr int kBatch = 10;       // players added per transaction by the writer
constexpr int kBatches = 150;    // how many transactions the writer commits

// A second process adds players in transactions of kBatch while the backup
// is taken: the restored file must hold whole transactions only, the
// players numbered 1, 2, ... without a gap, as the file stood at one moment.
TEST_F(BackupTest, BackupWhileAnotherProcessWritesIsOneMomentOfTheFile) {
  const std::string data = dir_.file("data");
  {
    // Starts the player file afresh, as the numbers checked later begin at 1. The object is gone
    // before the fork, so the writer opens the file itself and shares no handle with the parent.
    CollectionFiles files(data);
    ASSERT_TRUE(IsOk(files.PLA.create()));
  }
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    close(ready[0]);
    DataDir dir(data);
    File<PlayerRecord> pla(dir);
    int32_t number = 0;
    for (int b = 0; b < kBatches; ++b) {
      // The writer reports by exit code, 3 for begin, 4 for add and 5 for commit. It leaves
      // through _exit so that the child does not run the parent's test cleanup, which would remove
      // the scratch folder.
      if (!pla.begin_batch().ok()) _exit(3);
      for (int k = 0; k < kBatch; ++k) {
        pla.clear(0);
        pla->NAMENUM = ++number;
        pla->LAST = "PLAYER" + std::to_string(number);
        if (!pla.add().ok()) _exit(4);
      }
      if (!pla.end_batch().ok()) _exit(5);
      // After b == 5 six batches, 60 players, are committed. The writer does not pause here, so
      // the backup runs against the batches that follow.
      if (b == 5) (void)!write(ready[1], "x", 1);  // some batches are in
    }
    _exit(0);
  }
  // With the parent's write end closed, a writer that dies early makes the read return 0 and the
  // test fail, instead of waiting forever.
  close(ready[1]);
  char x;
  ASSERT_EQ(read(ready[0], &x, 1), 1);
  close(ready[0]);
  const std::string archive = dir_.file("during.tar.gz");
  const std::string error = Backup(archive);
  int status = 0;
  // The writer is waited for before the backup's result is judged, so a failed backup does not
  // leave a child running on the folder.
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(error, "");

  ASSERT_EQ(Restore(archive, dir_.file("back")), "");
  DataDir back(dir_.file("back"));
  File<PlayerRecord> pla(back);
  ASSERT_TRUE(IsOk(pla.set(PLA::PLA_KEY)));
  int32_t expected = 0;
  while (pla.next().ok()) {
    // The numbers must run 1, 2, 3 without a gap: a lost or doubled player breaks the count at
    // once.
    ASSERT_EQ(pla->NAMENUM, ++expected);
    ASSERT_EQ(pla->LAST.str(), "PLAYER" + std::to_string(expected));
  }
  // The backup began after the signal, so at least 6 * 10 = 60 players must be in it. A copy with
  // 237 players would leave 7 over and show a batch cut in the middle.
  EXPECT_GE(expected, 6 * kBatch);
  EXPECT_EQ(expected % kBatch, 0) << "a transaction was copied in part";
  // The copy is the file as it stood: its records are the first `expected`
  // records of the file as the writer left it.
  std::vector<std::string> now = FileRecords(data, kPlayerDecl);
  // The finished file holds 150 * 10 = 1500 players; it is cut to as many as the backup has before
  // the two are compared.
  now.resize(static_cast<size_t>(expected));
  EXPECT_EQ(FileRecords(dir_.file("back"), kPlayerDecl), now);
}

}  // namespace
}  // namespace dk::housekeeping
