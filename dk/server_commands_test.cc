// dk on a collection kept on a database server, and a collection moved
// there and back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "dk/collection_decls.h"
#include "dk/command_line.h"
#include "dk/test_collection.h"
#include "dk/test_dk.h"
#include "runtime/record/database_setting.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/test_server.h"

namespace dk::housekeeping {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::FileRecords;

using testing::Dk;
using testing::Outcome;

// Reads in binary mode, so that two exports can be compared byte for byte, line ends included. A
// file that cannot be opened gives an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// DK_DATABASE names a database for the life of the object, as a station's
// setting does.
class Setting {
 public:
  // The environment belongs to the whole process, and Dk runs the command in the test's own
  // process, so each command run while the object lives sees the setting. The destructor removes
  // the variable rather than putting an earlier value back, so two of these must not be nested.
  explicit Setting(const std::string& conninfo) { ::setenv(kDatabaseVariable, conninfo.c_str(), 1); }
  ~Setting() { ::unsetenv(kDatabaseVariable); }
};

// Gives each test a new database and a filled collection in the folder "files". Commands reach the
// database either by naming conninfo_ as an argument or through a Setting; without one, --data
// means the folder itself.
class DkOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    DK_REQUIRE_SERVER();
    conninfo_ = dk::testing::TestServer::Shared().fresh_database();
    // FillCollection asserts inside a helper, which ends only that helper; the wrapper ends the
    // set-up as well.
    ASSERT_NO_FATAL_FAILURE(testing::FillCollection(Folder("files")));
  }
  // An existing folder is accepted, so the same name gives the same path each time, and tests call
  // this both to make a folder and to name it again.
  std::string Folder(const std::string& name) {
    const std::string path = scratch_.path() + "/" + name;
    fs::create_directories(path);
    return path;
  }
  // Every exported CSV file of the collection `data` (the setting decides
  // where it is), by name.
  std::map<std::string, std::string> Exported(const std::string& data, const std::string& name) {
    // The name should be new for each call: the map takes in whatever the folder holds, so files
    // left by an earlier export would be counted too.
    const std::string to = Folder(name);
    Outcome r = Dk({"--data", data, "export", "--to", to});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(to))
      files[entry.path().filename().string()] = Read(entry.path());
    return files;
  }
  // Must be called inside ASSERT_NO_FATAL_FAILURE, or a failed migration would not stop the test.
  void Migrate() {
    Outcome r = Dk({"--data", Folder("files"), "migrate", "--to", conninfo_});
    ASSERT_EQ(r.status, kExitOk) << r.err;
  }
  dk::testing::ScratchDir scratch_;
  std::string conninfo_;
};

TEST_F(DkOnServer, AMigrationThereAndBackKeepsEveryRecord) {
  const auto before = Exported(Folder("files"), "export-files");
  Outcome r = Dk({"--data", Folder("files"), "migrate", "--to", conninfo_});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_THAT(r.out, HasSubstr("PLAYER.DAT: 3 records to the server\n"));
  EXPECT_THAT(r.out, HasSubstr("CARD.DAT: 3 records to the server\n"));
  {
    // The setting holds only for this block. The folder "station" is empty, so the exported
    // records can come only from the server.
    Setting on_server(conninfo_);
    EXPECT_EQ(Exported(Folder("station"), "export-server"), before)
        << "the server's export is byte for byte the folder's";
  }
  r = Dk({"migrate", "--from", conninfo_, "--to", Folder("back")});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  // Compares the record bytes and memos themselves, which would show a difference that the CSV
  // text hides. A file missing on both sides reads as "(no file)" twice and so counts as equal.
  for (const FileDecl* decl : AllDecls())
    EXPECT_EQ(FileRecords(Folder("back"), *decl), FileRecords(Folder("files"), *decl))
        << decl->file_name;
  EXPECT_EQ(Exported(Folder("back"), "export-back"), before);
  for (const auto& entry : fs::directory_iterator(Folder("back")))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".dk-migrate-"))
        << "no scratch folder left";
}

TEST_F(DkOnServer, AMigrationThatCannotBeMadeSaysWhyAndChangesNothing) {
  // After this both the folder and the database hold a collection, which the refusals below depend
  // on.
  ASSERT_NO_FATAL_FAILURE(Migrate());
  const std::string files = Folder("files");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The password case names a database that is already full, so its expected text also shows that
  // the password is reported first. The last case takes a second new database, which leaves the
  // empty source folder as the reason for refusal.
  const Case cases[] = {
      {{"--data", files, "migrate", "--to", conninfo_},
       "the database holds a collection (PLAYER.DAT, "},
      {{"--data", files, "migrate", "--to", conninfo_ + " password=secret"}, "holds a password"},
      {{"migrate", "--from", conninfo_, "--to", files}, " already holds a collection (PLAYER.DAT, "},
      {{"migrate", "--from", "host=/nowhere dbname=none", "--to", Folder("empty")},
       "THE SERVER IS NOT ANSWERING"},
      {{"--data", Folder("empty"), "migrate", "--to", dk::testing::TestServer::Shared().fresh_database()},
       ": no data file to migrate"},
  };
  for (const Case& c : cases) {
    Outcome r = Dk(c.args);
    EXPECT_EQ(r.status, kExitBadInput) << ::testing::PrintToString(c.args);
    EXPECT_THAT(r.err, HasSubstr(c.error)) << ::testing::PrintToString(c.args);
  }
  // The folder was the target of one refused migration and the source of another, and neither may
  // leave anything in it.
  EXPECT_TRUE(fs::is_empty(Folder("empty")));
  // A missing --to is a mistake in the command line and has its own exit status.
  EXPECT_EQ(Dk({"migrate", "--from", conninfo_}).status, kExitUsage);
}

TEST_F(DkOnServer, BackupAndRestoreWorkOnTheServer) {
  ASSERT_NO_FATAL_FAILURE(Migrate());
  const auto before = Exported(Folder("files"), "export-files");
  const std::string archive = scratch_.path() + "/server.tar.gz";
  {
    Setting on_server(conninfo_);
    Outcome r = Dk({"--data", Folder("station"), "backup", archive});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_THAT(r.out, HasSubstr("PLAYER.DAT: 3 records\n"));
  }
  // The archive is the same as a folder's: it restores into files.
  Outcome r = Dk({"restore", archive, "--to", Folder("restored")});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  for (const FileDecl* decl : AllDecls())
    EXPECT_EQ(FileRecords(Folder("restored"), *decl), FileRecords(Folder("files"), *decl))
        << decl->file_name;

  // And onto a server: refused where a collection is, replaced with --force.
  Setting on_server(conninfo_);
  // Only the players are deleted. The refusal must then rest on the other files, and the last
  // export can match only if the forced restore brings the players back.
  dk::testing::TestServer::Shared().sql(conninfo_, "DELETE FROM \"PLAYER.DAT\"");
  r = Dk({"restore", archive, "--to", Folder("station")});
  EXPECT_EQ(r.status, kExitBadInput);
  EXPECT_THAT(r.err, HasSubstr("the database already holds a collection"));
  r = Dk({"restore", archive, "--to", Folder("station"), "--force"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(Exported(Folder("station"), "export-restored"), before);
}

TEST_F(DkOnServer, ImportCheckAndSearchWorkOnTheServer) {
  // Taken before the setting is made, while --data still means the folder. The CSV files it leaves
  // in "export-files" are what the import below reads.
  const auto before = Exported(Folder("files"), "export-files");
  Setting on_server(conninfo_);
  const std::string station = Folder("station");
  Outcome r = Dk({"--data", station, "import", "--from", scratch_.path() + "/export-files"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(Exported(station, "export-server"), before);
  EXPECT_TRUE(fs::is_empty(station) || !fs::exists(station + "/PLAYER.DAT"))
      << "nothing of the collection is written into the folder";

  r = Dk({"--data", station, "check"});
  EXPECT_EQ(r.status, kExitOk) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("PLAYER.DAT: 3 records, sound\n"));
  r = Dk({"--data", station, "search", "--csv", "griffey"});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  // GRIFFEY is player 3 in the filled collection, and the lower-case search word must still find
  // the name.
  EXPECT_THAT(r.out, HasSubstr("PLAYER.DAT,3,"));

  // A field changed past the programs leaves its key behind.
  ASSERT_TRUE(dk::testing::TestServer::Shared().sql(
      conninfo_, "UPDATE \"PLAYER.DAT\" SET \"LAST\" = 'AARON' WHERE \"NAMENUM\" = 1"));
  // Player 1 was added as RUTH, so the stored key no longer agrees with the changed name, and the
  // check must count exactly that one record.
  r = Dk({"--data", station, "check"});
  EXPECT_EQ(r.status, kExitBadInput);
  EXPECT_THAT(r.out, HasSubstr("PLAYER.DAT: keys must be rebuilt (1 record whose keys differ"));
}

}  // namespace
}  // namespace dk::housekeeping
