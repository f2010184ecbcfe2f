// Hostile archives against a forced restore over a collection: each is
// refused before any file of the collection changes.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "data/catalog.h"
#include "dk/backup.h"
#include "dk/collection_decls.h"
#include "dk/test_archive.h"
#include "dk/test_collection.h"
#include "runtime/testing/scratch_dir.h"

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
  std::string Restore(const std::string& archive) {
    std::ostringstream out;
    return RestoreCollection(archive, data(), {.force = true}, out);
  }
  ScratchDir dir_;
  std::string player_;
  std::string card_;
};

TEST_F(RestoreFaultTest, HostileManifestsChangeNothing) {
  const std::string player = ManifestFile("PLAYER.DAT", 3, player_);
  const std::string card = ManifestFile("CARD.DAT", 3, card_);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string error;
  };
  const Case cases[] = {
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
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    if (!kAddressSanitizer) {  // the sanitizer reserves more address space than any cap
      const rlimit cap{kMemoryLimit, kMemoryLimit};
      if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(2);
    }
    const std::string error = Restore(bomb);
    (void)!write(report[1], error.data(), error.size());
    _exit(0);
  }
  close(report[1]);
  std::string error;
  char block[256];
  ssize_t n;
  while ((n = read(report[0], block, sizeof block)) > 0) error.append(block, static_cast<size_t>(n));
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the restore ended by signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(error.find("PLAYER.DAT has " + std::to_string(kBombBytes) + " bytes, the manifest says " +
                       std::to_string(player_.size())),
            std::string::npos)
      << error;
  EXPECT_EQ(Records(data()), before);
  EXPECT_EQ(Leftovers(data()), std::vector<std::string>{});
}

}  // namespace
}  // namespace dk::housekeeping
