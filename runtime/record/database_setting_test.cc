// The setting that puts a folder's collection on a database server.
#include "runtime/record/database_setting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/record/merge_lock.h"
#include "runtime/record/record_test_util.h"
#include "runtime/testing/status_check.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk {
namespace {

using ::testing::HasSubstr;
using testing::ItemFile;
using testing::kItemDecl;
using testing::ScratchDir;

// Sets DK_DATABASE (or unsets it) for the life of the object.
class DatabaseVariable {
 public:
  explicit DatabaseVariable(std::optional<std::string> value) {
    if (const char* old = std::getenv(kDatabaseVariable)) old_ = old;
    if (value)
      ::setenv(kDatabaseVariable, value->c_str(), 1);
    else
      ::unsetenv(kDatabaseVariable);
  }
  ~DatabaseVariable() {
    if (old_)
      ::setenv(kDatabaseVariable, old_->c_str(), 1);
    else
      ::unsetenv(kDatabaseVariable);
  }

 private:
  std::optional<std::string> old_;
};

TEST(DatabaseSetting, TheVariableThenTheFileThenNone) {
  struct Case {
    const char* name;
    std::optional<std::string> variable;
    std::optional<std::string> file;  // DATABASE.CFG's text
    std::string conninfo;             // "" for the folder's files
    bool from_variable;
  } cases[] = {
      {"neither", std::nullopt, std::nullopt, "", false},
      {"the file's first line that says something",
       std::nullopt, "# the shop's server\n\n  host=shop dbname=cards user=station1  \nport=1\n",
       "host=shop dbname=cards user=station1", false},
      {"an address", std::nullopt, "postgresql://shop/cards\n", "postgresql://shop/cards", false},
      {"the variable over the file", "dbname=other", "host=shop dbname=cards\n", "dbname=other", true},
      {"an empty variable counts as none", "", "dbname=cards\n", "dbname=cards", false},
      {"a file of comments only", std::nullopt, "# nothing yet\n", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir folder;
    if (c.file) folder.write(kDatabaseFile, *c.file);
    DatabaseVariable variable(c.variable);
    DatabaseSetting setting;
    ASSERT_TRUE(IsOk(ReadDatabaseSetting(folder.path(), &setting)));
    EXPECT_EQ(setting.conninfo, c.conninfo);
    if (!c.conninfo.empty()) {
      EXPECT_EQ(setting.source, c.from_variable ? std::string(kDatabaseVariable)
                                                : folder.file(kDatabaseFile));
    }
    EXPECT_EQ(ChosenDataDir(folder.path()).database(), c.conninfo);
  }
}

TEST(DatabaseSetting, PasswordsAndWhatIsNoConnectionStringAreRefused) {
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"a password", "host=shop dbname=cards password=secret", "holds a password"},
      {"a password in an address", "postgresql://station1:secret@shop/cards", "holds a password"},
      {"no connection string", "host shop", "not a connection string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir folder;
    folder.write(kDatabaseFile, c.text + "\n");
    DatabaseVariable variable(std::nullopt);
    DatabaseSetting setting;
    Status st = ReadDatabaseSetting(folder.path(), &setting);
    EXPECT_TRUE(HasCode(st, ErrorCode::kAccessDenied));
    EXPECT_THAT(st.text(), HasSubstr(c.says));
    EXPECT_THAT(st.text(), HasSubstr(kDatabaseFile));
    EXPECT_THAT(st.text(), ::testing::Not(HasSubstr("secret")));

    // Every file of such a folder stops at its first use with the reason,
    // and nothing is made in the folder.
    DataDir dir = ChosenDataDir(folder.path());
    std::vector<std::string> stops;
    dir.set_stop_handler([&](const FileDecl&, const Status& s) { stops.push_back(s.text()); });
    ItemFile f(kItemDecl, dir);
    EXPECT_TRUE(HasCode(f.create_missing(), ErrorCode::kAccessDenied));
    EXPECT_TRUE(HasCode(f.next(), ErrorCode::kAccessDenied));
    EXPECT_EQ(stops, std::vector<std::string>{st.text()});
    EXPECT_FALSE(std::filesystem::exists(folder.file("ITEMS.DAT")));
  }
  DatabaseVariable variable("dbname=cards password=secret");
  ScratchDir folder;
  DatabaseSetting setting;
  Status st = ReadDatabaseSetting(folder.path(), &setting);
  EXPECT_THAT(st.text(), HasSubstr("DK_DATABASE: holds a password"));
}

TEST(DatabaseSetting, AFolderThatNamesTheServerKeepsItsFilesThere) {
  DK_REQUIRE_SERVER();
  const std::string database = testing::TestServer::Shared().fresh_database();
  ScratchDir folder;
  folder.write(kDatabaseFile, database + "\n");
  DatabaseVariable variable(std::nullopt);
  DataDir dir = ChosenDataDir(folder.path());
  ItemFile f(kItemDecl, dir);
  ASSERT_TRUE(IsOk(f.create_missing()));
  testing::SetItem(f, 1, "ONE");
  ASSERT_TRUE(IsOk(f.add()));
  EXPECT_FALSE(std::filesystem::exists(folder.file("ITEMS.DAT")));
  EXPECT_EQ(testing::TestServer::Shared().query(database, "SELECT \"NAME\" FROM \"ITEMS.DAT\""),
            "ONE\n");
}

TEST(NetworkFolder, NetworkFileSystemsAreToldFromLocalOnes) {
  struct Case {
    int64_t type;
    std::string fuse_type;
    std::string name;
  } cases[] = {
      {0x6969, "", "NFS"},           {0xFF534D42, "", "CIFS"},  {0xFE534D42, "", "SMB2"},
      {0x517B, "", "SMB"},           {0x65735546, "fuse.sshfs", "sshfs"},
      {0x65735546, "fuse.ntfs-3g", ""},  // a local disk through FUSE
      {0xEF53, "", ""},              // ext4
      {0x01021994, "", ""},          // tmpfs
  };
  for (const Case& c : cases)
    EXPECT_EQ(NetworkFileSystemName(c.type, c.fuse_type), c.name) << std::hex << c.type;
  ScratchDir local;
  EXPECT_EQ(NetworkFileSystem(local.path()), "");
  EXPECT_TRUE(ChosenDataDir(local.path()).refusal().ok());
}

TEST(NetworkFolder, TheRefusalSaysWhatToDoInstead) {
  const Status st = NetworkFolderRefusal("/mnt/shop", "NFS");
  EXPECT_TRUE(HasCode(st, ErrorCode::kAccessDenied));
  for (const char* says : {"/mnt/shop", "network drive (NFS)", "DK_DATABASE", "terminals",
                           "DK_ALLOW_NETWORK_FOLDER=1"})
    EXPECT_THAT(st.text(), HasSubstr(says));
}

// On the server the statistics update's lock is the database's: one update
// at a time over every station, whatever folder each works in.
TEST(ServerMergeLock, OneUpdateAtATimeAcrossFolders) {
  DK_REQUIRE_SERVER();
  const std::string database = testing::TestServer::Shared().fresh_database();
  DatabaseVariable variable(std::nullopt);
  ScratchDir station1, station2;
  station1.write(kDatabaseFile, database + "\n");
  station2.write(kDatabaseFile, database + "\n");
  auto first = std::make_unique<MergeLock>();
  ASSERT_EQ(first->take(station1.path()), LockOutcome::kHeld) << first->error();
  EXPECT_FALSE(std::filesystem::exists(station1.file(std::string(kMergeLockName))));
  MergeLock second;
  EXPECT_EQ(second.take(station2.path()), LockOutcome::kRunning);
  first.reset();  // the update ended
  EXPECT_EQ(second.take(station2.path()), LockOutcome::kHeld) << second.error();

  ScratchDir elsewhere;
  elsewhere.write(kDatabaseFile, testing::TestServer::Shared().conninfo("no_such_database") + "\n");
  MergeLock failing;
  EXPECT_EQ(failing.take(elsewhere.path()), LockOutcome::kFailed);
  EXPECT_THAT(failing.error(), HasSubstr("THE SERVER IS NOT ANSWERING"));
}

}  // namespace
}  // namespace dk
