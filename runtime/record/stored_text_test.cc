// How texts and bytes are stored: texts as UTF-8 that other tools read (the
// stock sqlite3 shell among them), byte fields as BLOBs, and files of the
// earlier format (texts in the PC character set) converted once on open.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "runtime/record/pc_text.h"
#include "runtime/record/record_file.h"
#include "runtime/record/record_test_util.h"
#include "runtime/testing/fault_vfs.h"
#include "runtime/testing/status_check.h"

using dk::testing::IsOk;

namespace dk {
namespace {

using testing::FaultVfs;
using testing::ReadBytes;
using testing::ScratchDir;

// NAMES.DAT: a text field with a key on it, a field of control bytes and
// a memo.
struct NameRecord {
  Long ID;
  String<12> NAME;
  String<6> CTRL;
};
constexpr FieldDecl kNameFields[] = {
    {"ID", FieldType::kLong, 0, 4},
    {"NAME", FieldType::kString, 4, 12},
    {.name = "CTRL", .type = FieldType::kString, .offset = 16, .size = 6, .bytes = true},
};
constexpr KeyDecl kNameKeys[] = {
    {"NAME_KEY", KeyKind::kKey, true, {"NAME"}, 12},
};
constexpr FileDecl kNameDecl{.file_name = "NAMES.DAT",
                             .prefix = "NAM",
                             .label = "NAMES: ",
                             .record_size = sizeof(NameRecord),
                             .fields = kNameFields,
                             .keys = kNameKeys,
                             .memo = {"NOTE", 16}};
constexpr KeyRef kNameKey{&kNameDecl, 0};
using NameFile = File<NameRecord>;

// PEÑA and café in the PC character set; control bytes with a NUL, an
// escape, a blank before the end and a byte above 127.
const std::string kPena = "PE\xA5"
                          "A";
const std::string kCafe = "caf\x82";
const std::string kControl("\x1B\x00 \xFF", 4);

struct Row {
  int id;
  std::string name, control, note;
};
const Row kRows[] = {{1, kPena, kControl, kCafe}, {2, "RUTH", "\x07\x01", ""}};

void Fill(NameFile& f, const Row& r) {
  f.clear();
  f->ID = r.id;
  f->NAME = r.name;
  f->CTRL = r.control;
  auto memo = f.memo();
  std::copy(r.note.begin(), r.note.end(), memo.begin());
}

void MakeNames(DataDir& dir) {
  NameFile f(kNameDecl, dir);
  ASSERT_TRUE(IsOk(f.create()));
  for (const Row& r : kRows) {
    Fill(f, r);
    ASSERT_TRUE(IsOk(f.add()));
  }
  f.close();
}

// Every record reads back byte for byte as it was written, in key order.
void ExpectRows(DataDir& dir) {
  NameFile f(kNameDecl, dir);
  for (const Row& r : kRows) {
    NameFile want(kNameDecl, dir);
    Fill(want, r);
    f->NAME = r.name;
    ASSERT_TRUE(IsOk(f.get(kNameKey))) << r.id;
    EXPECT_EQ(std::string(f->NAME.raw()), std::string(want->NAME.raw())) << r.id;
    EXPECT_EQ(std::string(f->CTRL.raw()), std::string(want->CTRL.raw())) << r.id;
    EXPECT_EQ(std::string(f.memo().data(), f.memo().size()),
              std::string(want.memo().data(), want.memo().size()))
        << r.id;
  }
}

// What the sqlite3 shell prints for a query (its list mode: one line a row).
std::string Shell(const std::string& path, const std::string& sql) {
  const std::string command = "sqlite3 -readonly '" + path + "' \"" + sql + "\" 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "(no shell)";
  std::string out;
  std::array<char, 256> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

// Runs SQL on a file directly, as another tool would.
void RunSql(const std::string& path, const std::string& sql,
            const std::vector<std::string>& blobs = {}) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  for (size_t k = 0; k < blobs.size(); ++k)
    sqlite3_bind_blob(stmt, static_cast<int>(k + 1), blobs[k].data(),
                      static_cast<int>(blobs[k].size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(stmt);
  EXPECT_TRUE(rc == SQLITE_DONE || rc == SQLITE_ROW) << sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// Turns a file of the current format back into the earlier one, as the
// programs of that format wrote it: texts as PC bytes in TEXT values, the
// control bytes likewise.
void WriteEarlierFormat(const std::string& path) {
  for (const Row& r : kRows)
    RunSql(path,
           "UPDATE records SET NAME = CAST(?1 AS TEXT), CTRL = CAST(?2 AS TEXT), "
           "NOTE = CAST(?3 AS TEXT) WHERE ID = " +
               std::to_string(r.id),
           {r.name, r.control.substr(0, r.control.find_last_not_of(' ') + 1), r.note});
  RunSql(path, "PRAGMA user_version=1");
  RunSql(path, "PRAGMA wal_checkpoint(TRUNCATE)");
}

TEST(StoredText, TextsAreUtf8ThatTheShellShowsAndBytesAreBlobs) {
  ScratchDir scratch;
  DataDir dir(scratch.path());
  MakeNames(dir);
  const std::string path = scratch.file("NAMES.DAT");
  EXPECT_EQ(Shell(path, "SELECT NAME, NOTE FROM records ORDER BY ID"),
            "PE\xC3\x91"
            "A|caf\xC3\xA9\nRUTH|\n");
  EXPECT_EQ(Shell(path, "SELECT typeof(NAME), typeof(CTRL), hex(CTRL) FROM records ORDER BY ID"),
            "text|blob|1B0020FF\ntext|blob|0701\n");
  ExpectRows(dir);
}

TEST(StoredText, TextsWrittenByAnotherToolAreReadInThePcSet) {
  ScratchDir scratch;
  DataDir dir(scratch.path());
  MakeNames(dir);
  // Another tool writes an accent the set holds, one it does not hold and
  // bytes that are not UTF-8.
  struct Case {
    std::string stored, want;
  };
  const Case cases[] = {
      {"Mu\xC3\xB1oz", "Mu\xA4oz"},
      {"\xC5\x81uk", "?uk"},
      {"ab\xFF\xC3", "ab??"},
      {"\xC3\x91\xC3\x91\xC3\x91\xC3\x91\xC3\x91\xC3\x91\xC3\x91", std::string(7, '\xA5')},
  };
  NameFile f(kNameDecl, dir);
  for (const Case& c : cases) {
    f.close();
    RunSql(scratch.file("NAMES.DAT"), "UPDATE records SET NOTE = CAST(?1 AS TEXT) WHERE ID = 2",
           {c.stored});
    ASSERT_TRUE(IsOk(f.get(Pointer{2})));
    std::string want = c.want;
    want.resize(f.memo().size(), ' ');
    EXPECT_EQ(std::string(f.memo().data(), f.memo().size()), want) << c.stored;
  }
}

TEST(StoredText, EarlierFormatIsConvertedOnceOnOpen) {
  ScratchDir scratch;
  DataDir dir(scratch.path());
  MakeNames(dir);
  const std::string path = scratch.file("NAMES.DAT");
  WriteEarlierFormat(path);
  ASSERT_EQ(Shell(path, "SELECT hex(NAME) FROM records WHERE ID = 1"), "5045A541\n");

  NameFile f(kNameDecl, dir);
  ASSERT_TRUE(IsOk(f.open()));
  f.close();
  EXPECT_EQ(Shell(path, "PRAGMA user_version"), "2\n");
  EXPECT_EQ(Shell(path, "SELECT NAME, typeof(CTRL), hex(CTRL), NOTE FROM records WHERE ID = 1"),
            "PE\xC3\x91"
            "A|blob|1B0020FF|caf\xC3\xA9\n");
  ExpectRows(dir);
  // A second open finds nothing to do and changes nothing.
  ASSERT_TRUE(IsOk(f.open()));
  f.close();
  EXPECT_EQ(Shell(path, "SELECT NAME FROM records WHERE ID = 1"), "PE\xC3\x91"
                                                                  "A\n");
}

// A failing disk at any point of the conversion leaves the file in the
// earlier format with its bytes as they were; a later open converts it.
TEST(StoredText, ConversionIsWholeOrNotAtAll) {
  ScratchDir scratch;
  DataDir plain(scratch.path());
  MakeNames(plain);
  const std::string path = scratch.file("NAMES.DAT");
  WriteEarlierFormat(path);
  const std::vector<char> before = ReadBytes(path);

  FaultVfs vfs;
  DataDir faulty(scratch.path());
  faulty.set_sqlite_vfs(vfs.name());
  int faults = 0;
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 500) << "the conversion never ran without a fault";
    vfs.fail_from(n, FaultVfs::Calls::kWrites, "NAMES.DAT");
    NameFile f(kNameDecl, faulty);
    const Status st = f.open();
    const bool faulted = vfs.failed();
    f.close();
    vfs.fail_from(0);
    if (!faulted) {
      ASSERT_TRUE(IsOk(st)) << st.text();
      break;
    }
    ++faults;
    if (st.ok()) continue;  // the fault met a step after the commit
    EXPECT_EQ(Shell(path, "PRAGMA user_version"), "1\n") << "fault at " << n;
    EXPECT_EQ(Shell(path, "SELECT hex(NAME), typeof(CTRL), hex(CTRL), hex(NOTE) FROM records WHERE ID = 1"),
              "5045A541|text|1B0020FF|636166" "82\n")
        << "fault at " << n;
    EXPECT_EQ(ReadBytes(path), before) << "fault at " << n;
  }
  EXPECT_GT(faults, 0);
  EXPECT_EQ(Shell(path, "PRAGMA user_version"), "2\n");
  ExpectRows(plain);
}

TEST(PcText, ConvertsBothWaysAndUpperCasesAccents) {
  for (int b = 0; b < 256; ++b) {
    const std::string pc(1, static_cast<char>(b));
    std::string back;
    EXPECT_EQ(AppendUtf8AsPc(back, PcToUtf8(pc)), 0) << b;
    EXPECT_EQ(back, pc) << b;
  }
  EXPECT_EQ(PcToUtf8("\x82\xA4\x9B"), "\xC3\xA9\xC3\xB1\xC2\xA2");
  std::string out;
  EXPECT_EQ(AppendUtf8AsPc(out, "a\xE2\x82\xAC" "b"), U'\u20AC');  // the euro sign
  EXPECT_EQ(out, "a?b");
  struct Case {
    char in, want;
  };
  const Case cases[] = {{'a', 'A'}, {'Z', 'Z'}, {'\xA4', '\xA5'}, {'\x82', '\x90'},
                        {'\x81', '\x9A'}, {'\xE1', '\xE1'}, {'1', '1'}};
  for (const Case& c : cases) EXPECT_EQ(UpperPc(c.in), c.want) << int(c.in);
}

}  // namespace
}  // namespace dk
