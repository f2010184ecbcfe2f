// Files that are damaged, foreign, or written with another declaration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/record/file_schema.h"
#include "runtime/record/record_file.h"
#include "runtime/record/record_test_util.h"
#include "runtime/record/row_codec.h"
#include "runtime/testing/fault_vfs.h"
#include "runtime/testing/status_check.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk {
namespace {

using ::testing::HasSubstr;
using testing::FaultVfs;
using testing::ItemFile;
using testing::kIdKey;
using testing::kItemDecl;
using testing::kItemFields;
using testing::ReadBytes;
using testing::ReadIds;
using testing::ScratchDir;
using testing::SetItem;
using testing::WriteBytes;

// Makes a file of `count` items and closes it.
void MakeItems(DataDir& dir, int count) {
  // The file is closed when `f` leaves scope at the end, so callers can read or alter its bytes
  // directly.
  ItemFile f(kItemDecl, dir);
  ASSERT_TRUE(IsOk(f.create()));
  ASSERT_TRUE(IsOk(f.begin_batch()));
  for (int i = 1; i <= count; ++i) {
    SetItem(f, i, "ITEM" + std::to_string(i), 2000, std::to_string(i));
    ASSERT_TRUE(IsOk(f.add()));
  }
  ASSERT_TRUE(IsOk(f.end_batch()));
}

// Works on a connection of its own. When it closes as the last one on a file in WAL mode, SQLite
// copies the log into the file and removes it, so the main file alone holds the result.
void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// TEAMS.DAT of another program, stored in the same format.
constexpr FieldDecl kOtherFields[] = {{"TEAM", FieldType::kString, 0, 15}};
constexpr KeyDecl kOtherKeys[] = {{"TEAM_KEY", KeyKind::kKey, true, {"TEAM"}, 15}};
// The record size is the sum of the field lengths, here the single field of 15 bytes at offset 0.
constexpr FileDecl kOtherDecl{.file_name = "TEAMS.DAT",
                              .prefix = "TEA",
                              .label = "TEAMS: ",
                              .record_size = 15,
                              .fields = kOtherFields,
                              .keys = kOtherKeys,
                              .memo = {}};

struct Damage {
  const char* name;
  std::function<void(ScratchDir&, DataDir&)> make;  // leaves ITEMS.DAT damaged
  int code;
  const char* text;  // part of the error text
  bool read_by_sqlite = false;  // refused once SQLite has read the schema
};

class DamagedFileTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFileTest, OpenReportsAndLeavesBytesUnchanged) {
  ScratchDir scratch;
  DataDir dir(scratch.path());
  const std::string path = scratch.file("ITEMS.DAT");
  GetParam().make(scratch, dir);
  const std::vector<char> before = ReadBytes(path);

  ItemFile f(kItemDecl, dir);
  Status st = f.open();
  EXPECT_EQ(st.number(), GetParam().code) << st.text();
  EXPECT_THAT(st.text(), HasSubstr(GetParam().text));
  EXPECT_FALSE(f.is_open());
  // create refuses to replace what it cannot tell to be an empty file of ours.
  EXPECT_EQ(f.create().number(), GetParam().code);
  f.close();
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  if (!GetParam().read_by_sqlite &&
      (GetParam().code != 91 || std::string(GetParam().name) == "ForeignDatabase")) {
    // SQLite never saw it: not even its side files were made.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFileTest,
    ::testing::Values(
        Damage{"Garbage",
               [](ScratchDir& s, DataDir&) {
                 WriteBytes(s.file("ITEMS.DAT"), std::vector<char>(5000, '\x5a'));
               },
               90, "not a database"},
        Damage{"TextFile",
               [](ScratchDir& s, DataDir&) {
                 std::string csv = "NAMENUM,LAST\n1,RUTH\n";
                 WriteBytes(s.file("ITEMS.DAT"), {csv.begin(), csv.end()});
               },
               90, "not a database"},
        Damage{"TruncatedHeader",
               [](ScratchDir& s, DataDir& d) {
                 MakeItems(d, 10);
                 auto bytes = ReadBytes(s.file("ITEMS.DAT"));
                 bytes.resize(60);
                 WriteBytes(s.file("ITEMS.DAT"), bytes);
               },
               90, "not a database"},
        Damage{"TruncatedPages",
               [](ScratchDir& s, DataDir& d) {
                 MakeItems(d, 500);
                 auto bytes = ReadBytes(s.file("ITEMS.DAT"));
                 bytes.resize(bytes.size() / 2 / 4096 * 4096);
                 WriteBytes(s.file("ITEMS.DAT"), bytes);
               },
               90, "truncated"},
        // The stock shell still reads every row of such a file.
        Damage{"ZeroedHeaderFields",
               [](ScratchDir& s, DataDir& d) {
                 MakeItems(d, 20);
                 auto bytes = ReadBytes(s.file("ITEMS.DAT"));
                 std::fill(bytes.begin() + 32, bytes.begin() + 100, '\0');
                 WriteBytes(s.file("ITEMS.DAT"), bytes);
               },
               90, "header is damaged"},
        // Modes are checked by the programs themselves, so that even the
        // superuser is told before typing anything.
        Damage{"ReadOnlyFile",
               [](ScratchDir& s, DataDir& d) {
                 MakeItems(d, 3);
                 std::filesystem::permissions(s.file("ITEMS.DAT"),
                                              std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::group_read);
               },
               5, "READ ONLY"},
        Damage{"ReadOnlyFolder",
               [](ScratchDir& s, DataDir& d) {
                 MakeItems(d, 3);
                 std::filesystem::permissions(
                     s.path(), std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                     std::filesystem::perm_options::remove);
               },
               5, "folder may not be written"},
        Damage{"ForeignDatabase",
               [](ScratchDir& s, DataDir&) {
                 RunSql(s.file("ITEMS.DAT"),
                        "PRAGMA journal_mode=WAL; CREATE TABLE records(x); INSERT INTO records "
                        "VALUES(1)");
               },
               91, "not one of our data files"},
        Damage{"LaterFormatOfOurs",
               [](ScratchDir& s, DataDir& d) {
                 MakeItems(d, 3);
                 RunSql(s.file("ITEMS.DAT"), "PRAGMA user_version=3");
               },
               91, "format 3"},
        Damage{"OtherFileOfOurs",
               [](ScratchDir& s, DataDir& d) {
                 RecordFile other(kOtherDecl, d);
                 ASSERT_TRUE(IsOk(other.create()));
                 other.close();
                 std::filesystem::rename(s.file("TEAMS.DAT"), s.file("ITEMS.DAT"));
               },
               91, "holds TEAMS.DAT"},
        // Schema objects that no declaration makes: a trigger that would
        // run with the next add, a view, a table, an index of no key.
        Damage{"Trigger",
               [](ScratchDir& s, DataDir& d) {
                 MakeItems(d, 3);
                 RunSql(s.file("ITEMS.DAT"),
                        "CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records; END");
               },
               90, "holds what ITEMS.DAT does not declare: trigger wipe", true},
        Damage{"ViewTableAndIndex",
               [](ScratchDir& s, DataDir& d) {
                 MakeItems(d, 3);
                 RunSql(s.file("ITEMS.DAT"),
                        "CREATE VIEW v AS SELECT * FROM records; CREATE TABLE extra(x);"
                        "CREATE INDEX index_EXTRA ON records(pointer)");
               },
               90, "does not declare: view v, table extra, index index_EXTRA", true},
        Damage{"KeyIndexOnAnotherTable",
               [](ScratchDir& s, DataDir& d) {
                 MakeItems(d, 3);
                 RunSql(s.file("ITEMS.DAT"),
                        "DROP INDEX index_ID_KEY; CREATE INDEX index_ID_KEY ON dk_meta(value)");
               },
               90, "does not declare: index index_ID_KEY", true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Refusals that the file system makes only once the file is opened, after
// the header check passed (the superuser meets them on read-only mounts and
// network shares): told as what they are, never as a damaged file, and
// never at the first save. The file is left as it was.
struct Refusal {
  const char* name;
  std::function<void(FaultVfs&)> refuse;
  int code;
  const char* text;
};

class RefusedFile : public ::testing::TestWithParam<Refusal> {};

// Both open and create go through a VFS that refuses, and each must report the refusal in its own
// words rather than as damage.
TEST_P(RefusedFile, OpenAndCreateSayWhatIsRefused) {
  ScratchDir scratch;
  DataDir dir(scratch.path());
  MakeItems(dir, 3);
  // Declared before `refused` and `f`, so it is destroyed after them and outlives the connection
  // that uses it.
  FaultVfs vfs;
  // A second DataDir for the same folder carries the fault VFS, while `dir` keeps the ordinary one
  // for making the file and reading it back.
  DataDir refused(scratch.path());
  refused.set_sqlite_vfs(vfs.name());
  GetParam().refuse(vfs);
  ItemFile f(kItemDecl, refused);
  const Status opened = f.open();
  EXPECT_EQ(opened.number(), GetParam().code) << opened.text();
  EXPECT_THAT(opened.text(), ::testing::StartsWith(GetParam().text));
  const Status created = f.create();
  EXPECT_EQ(created.number(), GetParam().code) << created.text();
  EXPECT_THAT(created.text(), ::testing::StartsWith(GetParam().text));
  f.close();
  vfs.allow_opening();
  ItemFile g(kItemDecl, dir);
  // Three records read through the ordinary `dir` show that neither the refused open nor the
  // refused create replaced the file.
  ASSERT_TRUE(IsOk(g.open()));
  EXPECT_EQ(g.records(), 3);
}

// The first four share number 5 and differ in the text, so the reason decides the wording. The
// last has number 93, and its empty text matches any message.
INSTANTIATE_TEST_SUITE_P(
    AfterTheHeaderCheck, RefusedFile,
    ::testing::Values(
        Refusal{"OpenDenied", [](FaultVfs& v) { v.refuse_open("ITEMS.DAT", EACCES); }, 5,
                "ACCESS DENIED"},
        Refusal{"OpenNotPermitted", [](FaultVfs& v) { v.refuse_open("ITEMS.DAT", EPERM); }, 5,
                "ACCESS DENIED"},
        Refusal{"ReadOnlyFileSystem", [](FaultVfs& v) { v.refuse_open("ITEMS.DAT", EROFS); }, 5,
                "READ ONLY"},
        Refusal{"WritingRefused", [](FaultVfs& v) { v.refuse_writing("ITEMS.DAT"); }, 5,
                "READ ONLY"},
        // Not a permission: the disk's own trouble, still not a damaged file.
        Refusal{"TooManyOpenFiles", [](FaultVfs& v) { v.refuse_open("ITEMS.DAT", EMFILE); }, 93,
                ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(DamagedFile, DamagedPagesFailReadsWithoutSilentLoss) {
  ScratchDir scratch;
  DataDir dir(scratch.path());
  MakeItems(dir, 3000);
  const std::string path = scratch.file("ITEMS.DAT");
  auto bytes = ReadBytes(path);
  // Makes sure the range overwritten below is not empty: it runs from byte 16384 to one page
  // before the end.
  ASSERT_GT(bytes.size(), 40000u);
  // The first four pages stay whole, so the header is still good, and the length does not change.
  // The checks on size and header therefore have nothing to object to, and the damage has to come
  // out in the pages.
  for (size_t i = 4 * 4096; i < bytes.size() - 4096; ++i) bytes[i] = static_cast<char>(i * 7);
  WriteBytes(path, bytes);

  ItemFile f(kItemDecl, dir);
  Status st = f.open();
  // Either outcome is accepted: open may notice the damage itself, or it succeeds and the reads
  // must run into it.
  if (st.ok()) {
    ASSERT_TRUE(IsOk(f.set_record_order()));
    int read = 0;
    while ((st = f.next()).ok()) ++read;
    EXPECT_LT(read, 3000);
  }
  // `st` is the result of open or of the next that ended the loop. An ordinary end of file here
  // would mean that records had vanished without an error, so only kNotADataFile passes.
  EXPECT_TRUE(HasCode(st, ErrorCode::kNotADataFile)) << st.text();
}

// Names that are not a file of ours to replace: open and create stop on
// them and leave them as they are.
struct Odd {
  const char* name;
  std::function<void(ScratchDir&)> make;  // puts something at ITEMS.DAT
  const char* text;
};

class OddNameTest : public ::testing::TestWithParam<Odd> {};

TEST_P(OddNameTest, NeitherOpenedNorReplaced) {
  ScratchDir scratch;
  DataDir dir(scratch.path());
  const std::string path = scratch.file("ITEMS.DAT");
  GetParam().make(scratch);
  // symlink_status looks at the name itself and does not follow a link, so a dangling link counts
  // as a link and not as missing.
  const auto type = std::filesystem::symlink_status(path).type();

  ItemFile f(kItemDecl, dir);
  Status st = f.open();
  EXPECT_TRUE(HasCode(st, ErrorCode::kNotADataFile)) << st.text();
  EXPECT_THAT(st.text(), HasSubstr(GetParam().text));
  st = f.create();
  EXPECT_TRUE(HasCode(st, ErrorCode::kNotADataFile)) << st.text();
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
  // Of the cases below only EmptyFile is a regular file. It must still be empty, since create
  // could have filled it without changing its type.
  if (type == std::filesystem::file_type::regular) {
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
  }
  // Creating through the dangling link would have made its target, so this catches a create that
  // follows links blindly.
  EXPECT_FALSE(std::filesystem::exists(scratch.file("nowhere")));
}

INSTANTIATE_TEST_SUITE_P(
    Names, OddNameTest,
    ::testing::Values(
        Odd{"EmptyFile", [](ScratchDir& s) { WriteBytes(s.file("ITEMS.DAT"), {}); },
            "an empty file"},
        Odd{"DanglingLink",
            [](ScratchDir& s) {
              std::filesystem::create_symlink(s.file("nowhere"), s.file("ITEMS.DAT"));
            },
            "a link to a file that does not exist"},
        // Read without care, a FIFO would wait for a writer for ever.
        Odd{"Fifo", [](ScratchDir& s) { ASSERT_EQ(::mkfifo(s.file("ITEMS.DAT").c_str(), 0644), 0); },
            "not a regular file"},
        Odd{"Folder",
            [](ScratchDir& s) { std::filesystem::create_directory(s.file("ITEMS.DAT")); },
            "not a regular file"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(DamagedFile, LinkToAFileOfOursIsFollowed) {
  ScratchDir scratch;
  DataDir dir(scratch.path());
  // The real file lies in a folder of its own, and the link in the scratch folder is the only
  // ITEMS.DAT that `dir` can find.
  std::filesystem::create_directory(scratch.file("real"));
  DataDir real(scratch.file("real"));
  MakeItems(real, 4);
  std::filesystem::create_symlink(scratch.file("real/ITEMS.DAT"), scratch.file("ITEMS.DAT"));
  ItemFile f(kItemDecl, dir);
  ASSERT_TRUE(IsOk(f.open()));
  EXPECT_EQ(f.records(), 4);
}

TEST(DamagedFile, FileStillInItsLogIsNotTakenForMissing) {
  // A file made and written whose pages are all still in the write-ahead
  // log (the program was killed before the log was copied into it): the
  // main file holds no table yet, and must not be taken for an empty one.
  ScratchDir made, copy;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(made.file("ITEMS.DAT").c_str(), &db), SQLITE_OK);
  const std::string schema = schema::CreateAll(kItemDecl, RowCodec(kItemDecl));
  // With automatic checkpoints off, SQLite does not copy the log into the main file after a
  // commit, however large the log grows.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, ("BEGIN;" + schema + "COMMIT").c_str(), nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  // The copy has to be taken while `db` is open, because closing it would move the log into the
  // file and delete it. The "-shm" file is not needed: SQLite builds it again from the log.
  for (const char* side : {"", "-wal"})
    std::filesystem::copy_file(made.file("ITEMS.DAT") + side, copy.file("ITEMS.DAT") + side);
  sqlite3_close(db);

  DataDir dir(copy.path());
  ItemFile f(kItemDecl, dir);
  // Opening must read the tables from the log; the add that follows works only if they are there.
  ASSERT_TRUE(IsOk(f.open()));
  SetItem(f, 1, "ONE");
  EXPECT_TRUE(IsOk(f.add()));
  EXPECT_EQ(f.records(), 1);
}

// A folder whose ITEMS.DAT was written to 600 items and closed, then by a
// writer stopped with 1200 before its log reached the file.
void MakeFileWithLeftLog(ScratchDir& scratch, std::vector<char>* ten_items) {
  DataDir dir(scratch.path());
  // `f` inside MakeItems is closed on return, so the bytes kept for the caller are a complete file
  // of ten items that needs no log.
  MakeItems(dir, 10);
  if (ten_items) *ten_items = ReadBytes(scratch.file("ITEMS.DAT"));
  // Leaves `f` open after adding items from..to.
  auto add = [&](ItemFile& f, int from, int to) {
    ASSERT_TRUE(IsOk(f.open()));
    ASSERT_TRUE(IsOk(f.begin_batch()));
    for (int i = from; i <= to; ++i) {
      SetItem(f, i, "ITEM" + std::to_string(i), 2000, std::to_string(i));
      ASSERT_TRUE(IsOk(f.add()));
    }
    ASSERT_TRUE(IsOk(f.end_batch()));
  };
  {
    // The inner block closes this `f` before the fork. That brings the 600 items into the main
    // file, and no SQLite connection is carried over into the child, which SQLite does not allow.
    ItemFile f(kItemDecl, dir);
    add(f, 11, 600);
  }
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ItemFile f(kItemDecl, dir);
    add(f, 601, 1200);
    // _exit runs no destructors, so `f` is never closed and its log is not copied into the file.
    _exit(0);  // without closing: the log stays as a stopped program leaves it
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child that was killed by a signal would leave a folder in an unknown state, so the setup
  // stops here.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Confirms that there really is a log left over; without one the tests below would prove
  // nothing.
  ASSERT_GT(std::filesystem::file_size(scratch.file("ITEMS.DAT-wal")), 0u);
}

TEST(LeftLog, OwnLogIsAppliedOnOpen) {
  ScratchDir scratch;
  MakeFileWithLeftLog(scratch, nullptr);
  DataDir dir(scratch.path());
  ItemFile f(kItemDecl, dir);
  ASSERT_TRUE(IsOk(f.open()));
  // 600 items come from the main file and 600 from the log, so any smaller number means the log
  // was dropped or applied in part.
  EXPECT_EQ(f.records(), 1200);
}

TEST(LeftLog, LogOfAnotherCopyIsRefusedBeforeAnyUse) {
  // A backup of the file put back beside the log of its later self.
  ScratchDir scratch;
  std::vector<char> backup;
  MakeFileWithLeftLog(scratch, &backup);
  const std::string path = scratch.file("ITEMS.DAT");
  // The file goes back to ten items, while the log beside it was written on top of the state with
  // 600. Applying its pages here would mix two different files.
  WriteBytes(path, backup);
  const std::vector<char> log = ReadBytes(path + "-wal");

  DataDir dir(scratch.path());
  ItemFile f(kItemDecl, dir);
  Status st = f.open();
  EXPECT_TRUE(HasCode(st, ErrorCode::kNotADataFile)) << st.text();
  EXPECT_THAT(st.text(), HasSubstr("ITEMS.DAT-wal does not fit this file"));
  // create must refuse too, since a new file in this place would again stand beside a log that is
  // not its own.
  EXPECT_TRUE(HasCode(f.create(), ErrorCode::kNotADataFile));
  EXPECT_EQ(ReadBytes(path), backup);
  EXPECT_EQ(ReadBytes(path + "-wal"), log);
}

TEST(LeftLog, LogWithoutItsFileIsNeitherDeletedNorApplied) {
  ScratchDir scratch;
  MakeFileWithLeftLog(scratch, nullptr);
  const std::string path = scratch.file("ITEMS.DAT");
  std::filesystem::remove(path);
  const std::vector<char> log = ReadBytes(path + "-wal");
  DataDir dir(scratch.path());
  ItemFile f(kItemDecl, dir);
  // For open the data file is simply missing and is reported so; it is create that has to notice
  // the log, because a new file would take its place beside it.
  EXPECT_TRUE(HasCode(f.open(), ErrorCode::kFileNotFound));
  Status st = f.create();
  EXPECT_TRUE(HasCode(st, ErrorCode::kNotADataFile)) << st.text();
  EXPECT_THAT(st.text(), HasSubstr("ITEMS.DAT-wal is there without its data file"));
  EXPECT_FALSE(std::filesystem::exists(path));
  // The log may be all that is left of the data, so its bytes must come through both calls
  // unchanged.
  EXPECT_EQ(ReadBytes(path + "-wal"), log);
}

// ITEMS.DAT as an older program declared it: NAME shorter, no CODE, an
// OLD field since dropped, a key since dropped.
struct OldItem {
  // The fields must stand in the order of kOldFields, whose offsets follow without gaps: 0 + 4, 4
  // + 6 and 10 + 4 give a record of 14 bytes.
  Long ID;
  String<6> NAME;
  Long OLD;
};
constexpr FieldDecl kOldFields[] = {
    {"ID", FieldType::kLong, 0, 4},
    {"NAME", FieldType::kString, 4, 6},
    {"OLD", FieldType::kLong, 10, 4},
};
constexpr KeyDecl kOldKeys[] = {
    {"ID_KEY", KeyKind::kKey, true, {"ID"}, 4},
    {"OLD_KEY", KeyKind::kKey, false, {"OLD"}, 4},
};
// The file name and prefix are those of the current declaration, so kItemDecl finds this file and
// has to recognize the difference from its contents.
constexpr FileDecl kOldDecl{.file_name = "ITEMS.DAT",
                            .prefix = "ITM",
                            .label = "ITEMS: ",
                            .record_size = sizeof(OldItem),
                            .fields = kOldFields,
                            .keys = kOldKeys,
                            .memo = {}};

TEST(ChangedDeclaration, OpensWith46AndBuildMigrates) {
  ScratchDir scratch;
  DataDir dir(scratch.path());
  {
    File<OldItem> old(kOldDecl, dir);
    ASSERT_TRUE(IsOk(old.create()));
    // Item 2 is added first and gets pointer 1, so the order by id differs from the order of the
    // records. A migration that numbered the records anew by key would fail the pointer check
    // below.
    for (int id : {2, 1}) {
      old.clear();
      old->ID = id;
      old->NAME = "N" + std::to_string(id);
      old->OLD = 100 + id;
      ASSERT_TRUE(IsOk(old.add()));
    }
  }
  ItemFile f(kItemDecl, dir);
  // The error does not close the file: it stays open so that build can be called on it, while a
  // get by key is refused.
  EXPECT_TRUE(HasCode(f.open(), ErrorCode::kRebuildKeys));
  EXPECT_TRUE(f.is_open());
  f->ID = 1;
  EXPECT_TRUE(HasCode(f.get(kIdKey), ErrorCode::kRebuildKeys)) << "only a build works until then";

  ASSERT_TRUE(IsOk(f.build()));
  f.close();
  ASSERT_TRUE(IsOk(f.open()));
  EXPECT_EQ(f.records(), 2);
  ASSERT_TRUE(IsOk(f.set(kIdKey)));
  EXPECT_THAT(ReadIds(f), ::testing::ElementsAre(1, 2));
  f->ID = 2;
  ASSERT_TRUE(IsOk(f.get(kIdKey)));
  EXPECT_EQ(f.pointer(), 1) << "pointers survive the migration";
  // The six characters of the old field are filled up with blanks to the new length of ten.
  EXPECT_EQ(f->NAME.raw(), "N2        ");
  // Fields the old file did not have start out empty: a string as blanks, a number as 0.
  EXPECT_EQ(f->CODE.raw(), "    ");
  EXPECT_EQ(f->YEAR, 0);
  f->CODE = "NEW";
  // The put goes to the record got above and shows that the migrated file takes changes, including
  // one to a field it did not have before.
  EXPECT_TRUE(IsOk(f.put()));
}

}  // namespace
}  // namespace dk
