/*
 * Exercises the record file contract through ItemFile, a typed view of one record buffer, with the
 * storage backend as the test parameter. A typical test fills the buffer with SetItem, writes it
 * with add() or append(), selects a sequence with set(), and compares the ids that ReadIds
 * collects. The fixture makes a fresh file for each test and gathers the stop handler's messages,
 * so a test can tell an error that was merely returned from one that also stopped. Reopening with
 * close(), a second file object and plain SQL show what really reached storage rather than what
 * the buffer still holds.
 */
#include "runtime/record/record_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/record/record_test_util.h"
#include "runtime/testing/status_check.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ItemFile;
using testing::ItemRecord;
using testing::kIdKey;
using testing::kItemDecl;
using testing::kNameKey;
using testing::kPriceIndex;
using testing::kRatioIndex;
using testing::kUniqueName;
using testing::ReadIds;
using testing::ScratchDir;
using testing::SetItem;

// Holds one open, empty ITEMS.DAT per test. The tests share no state: each gets its own fixture
// object, as googletest builds a new one for every test.
class RecordFileTest : public ::testing::TestWithParam<testing::Backend> {
 protected:
  // The handler can be set after f is built because f keeps a reference to dir, not a copy. It
  // returns instead of ending the program, so the failing operation goes on to return its error
  // and the test can check both.
  RecordFileTest() : dir(testing::TestDataDir(scratch, GetParam())), f(kItemDecl, dir) {
    dir.set_stop_handler([this](const FileDecl&, const Status& st) { stops.push_back(st.text()); });
  }
  // A fatal failure here keeps the test body from running, so the bodies may take an open, empty
  // file for granted.
  void SetUp() override {
    DK_REQUIRE_BACKEND(GetParam());
    ASSERT_TRUE(IsOk(f.create()));
  }
  bool on_files() const { return GetParam() == testing::Backend::kFiles; }

  // The (ID, NAME) of the rows set aside, read with plain SQL, in record
  // order; the rows are removed afterwards.
  std::vector<std::pair<int, std::string>> set_aside_rows() {
    std::vector<std::pair<int, std::string>> kept;
    if (!on_files()) {
      auto& server = testing::TestServer::Shared();
      // The server's answer is taken as one line per row, "id|name". Only the first bar splits it,
      // so a name with a bar in it would stay whole: "2|AGAIN" gives 2 and "AGAIN".
      std::stringstream rows(server.query(
          dir.database(), "SELECT \"ID\", \"NAME\" FROM \"ITEMS.DAT set aside\" ORDER BY pointer"));
      for (std::string line; std::getline(rows, line);) {
        const size_t bar = line.find('|');
        kept.emplace_back(std::stoi(line.substr(0, bar)), line.substr(bar + 1));
      }
      // Emptying the table lets a test that sets records aside twice compare each round with its
      // own rows only.
      EXPECT_TRUE(server.sql(dir.database(), "DELETE FROM \"ITEMS.DAT set aside\""));
      return kept;
    }
    sqlite3* db = nullptr;
    // The rows are read over a connection of their own, without RecordFile, which shows that they
    // are ordinary table rows. It is read-only, so the delete below needs a second connection.
    EXPECT_EQ(
        sqlite3_open_v2(scratch.file("ITEMS.DAT").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT ID, NAME FROM dk_set_aside ORDER BY pointer", -1,
                                 &stmt, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    while (sqlite3_step(stmt) == SQLITE_ROW)
      kept.emplace_back(sqlite3_column_int(stmt, 0),
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_EQ(sqlite3_open(scratch.file("ITEMS.DAT").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM dk_set_aside", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return kept;
  }

  // Adds items with these ids and names (year 2000, the id as code, so that
  // names may repeat).
  void AddItems(std::initializer_list<std::pair<int, const char*>> items) {
    for (auto [id, name] : items) {
      SetItem(f, id, name, 2000, std::to_string(id));
      // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on with the items
      // added so far. The id is streamed out to tell which item was refused.
      ASSERT_TRUE(IsOk(f.add())) << id;
    }
  }

  // The order of these members matters: dir is made from scratch and f from dir, and members are
  // built in the order declared. Destruction runs backwards, so f goes while dir, which it refers
  // to, still exists.
  ScratchDir scratch;
  DataDir dir;
  ItemFile f;
  std::vector<std::string> stops;
};

TEST_P(RecordFileTest, OpenCreateCloseRemove) {
  const std::string path = scratch.file("ITEMS.DAT");
  AddItems({{1, "ONE"}});
  f.close();
  EXPECT_FALSE(f.is_open());
  EXPECT_TRUE(IsOk(f.open()));
  EXPECT_EQ(f.records(), 1);

  // create empties a file of ours.
  EXPECT_TRUE(IsOk(f.create()));
  EXPECT_EQ(f.records(), 0);
  f.close();

  // What a killed program leaves beside the file goes with it.
  if (on_files())
    for (const char* side : {"-wal", "-shm", "-journal"}) testing::WriteBytes(path + side, {'x'});
  // remove() works on a closed file, hence the close() before it. The planted side files must
  // vanish too: a leftover log beside a new database of the same name could be taken for its own.
  EXPECT_TRUE(IsOk(f.remove()));
  for (const char* side : {"", "-wal", "-shm", "-journal"})
    EXPECT_FALSE(std::filesystem::exists(path + side)) << side;
  EXPECT_TRUE(HasCode(f.remove(), ErrorCode::kFileNotFound));
  // Calling open() directly only returns the error. The stop handler is for operations that find
  // the file closed and open it themselves, which is why stops is still empty at the end.
  Status st = f.open();
  EXPECT_TRUE(HasCode(st, ErrorCode::kFileNotFound));
  EXPECT_EQ(st.text(), "FILE NOT FOUND");
  EXPECT_FALSE(f.is_open());
  EXPECT_THAT(stops, IsEmpty()) << "an explicit open never stops";
}

TEST_P(RecordFileTest, ClosedFileOpensOnFirstUse) {
  AddItems({{7, "SEVEN"}});
  f.close();
  // Writing to the buffer touches no storage, so the file is still closed here; the get() is what
  // opens it.
  f->ID = 7;
  ASSERT_TRUE(IsOk(f.get(kIdKey)));
  EXPECT_EQ(f->NAME.str(), "SEVEN");
  EXPECT_TRUE(f.is_open());
  EXPECT_THAT(stops, IsEmpty());
}

TEST_P(RecordFileTest, FailedFirstUseCallsStopHandler) {
  f.close();
  ASSERT_TRUE(IsOk(f.remove()));
  f->ID = 1;
  EXPECT_TRUE(HasCode(f.get(kIdKey), ErrorCode::kFileNotFound));
  // No sequence is set either, which would give kOutOfOrder on an open file. The file error wins
  // because opening comes before that check, and it calls the handler again: one message for each
  // of the two operations.
  EXPECT_TRUE(HasCode(f.next(), ErrorCode::kFileNotFound));
  EXPECT_THAT(stops, ElementsAre("FILE NOT FOUND", "FILE NOT FOUND"));
}

TEST_P(RecordFileTest, FieldsComeBackExactly) {
  f.clear();
  f->ID = -123456;
  // The length 9 is given because the text holds a NUL, at which a plain C string would end. The
  // tenth character of the field is left to blank padding.
  f->NAME = std::string_view("A\x01\x1b(s \xff\0Z", 9);  // control bytes, NUL, inner blank
  f->CODE = "ab  ";
  f->YEAR = -32768;
  ASSERT_TRUE(f->PRICE.set(-999.99));
  f->RATIO = 0.1;
  f->FLAG = 255;
  std::memcpy(f.memo().data(), "two\nlines           ", 20);
  const ItemRecord written = f.rec();
  const std::string memo(f.memo().data(), 20);
  ASSERT_TRUE(IsOk(f.add()));
  const Pointer p = f.pointer();
  EXPECT_GT(p, 0);

  f.close();
  // Clearing the buffer after close() makes sure that the comparison below sees bytes read from
  // storage, since close() leaves the buffer's contents alone.
  f.clear();
  ASSERT_TRUE(IsOk(f.get(p)));
  EXPECT_EQ(std::memcmp(&f.rec(), &written, sizeof written), 0);
  EXPECT_EQ(std::string(f.memo().data(), 20), memo);
  // A decimal is held as a whole number of hundredths, so -999.99 must come back as exactly
  // -99999, with no rounding on the way.
  EXPECT_EQ(f->PRICE.scaled(), -99999);
  EXPECT_EQ(f.pointer(), p);
}

TEST_P(RecordFileTest, KeyOrderTable) {
  // NAME_KEY: NAME compared in upper case as blank-padded text, then YEAR by
  // value, then the record pointer among equal keys.
  struct Row {
    int id;
    const char* name;
    int year;
  };
  const Row rows[] = {
      {1, "smith", 1990}, {2, "SMITH", -5},    {3, "Smit", 2000},
      {4, "SMITHS", 0},   {5, "smith", 1990},  {6, "Smith", 1990},
      {7, "", 0},         {8, "SMITH", 32767}, {9, "SMITH A", 0},
  };
  for (const Row& r : rows) {
    SetItem(f, r.id, r.name, r.year, std::to_string(r.id));
    ASSERT_TRUE(IsOk(f.add())) << r.id;
  }
  ASSERT_TRUE(IsOk(f.set(kNameKey)));
  // The empty name is all blanks and comes first, then "Smit". The five SMITH records follow by
  // year: -5 (2), 1990 (1, 5, 6 by pointer, whatever their case), 32767 (8). A blank sorts below a
  // letter, so "SMITH A" (9) stands before "SMITHS" (4).
  EXPECT_THAT(ReadIds(f), ElementsAre(7, 3, 2, 1, 5, 6, 8, 9, 4));
  ASSERT_TRUE(IsOk(f.set(kNameKey)));
  // Reading backwards gives the exact reverse, so the pointer order among equal keys is reversed
  // as well: 6, 5, 1.
  EXPECT_THAT(ReadIds(f, false), ElementsAre(4, 9, 8, 6, 5, 1, 2, 3, 7));
}

TEST_P(RecordFileTest, NumberKeysOrderByValue) {
  // RATIO_INDEX: a REAL then a BYTE; PRICE_INDEX: a signed decimal.
  const double ratios[] = {1.5, -2.0, 0.0, -0.5, 1e300, -1e300, 0.25};
  const double prices[] = {10.5, -10.5, 0, -0.01, 999.99, -999.99, 0.01};
  for (int i = 0; i < 7; ++i) {
    SetItem(f, i + 1, "X" + std::to_string(i));
    f->RATIO = ratios[i];
    // FLAG runs against the order of adding, from 7 down to 1, but the ratios are all different,
    // so it never decides: only the REAL component does.
    f->FLAG = static_cast<uint8_t>(7 - i);
    ASSERT_TRUE(f->PRICE.set(prices[i]));
    ASSERT_TRUE(IsOk(f.add()));
  }
  // Both keys checked here are of kind INDEX and hold none of the added records until a build.
  ASSERT_TRUE(IsOk(f.build()));
  ASSERT_TRUE(IsOk(f.set(kRatioIndex)));
  EXPECT_THAT(ReadIds(f), ElementsAre(6, 2, 4, 3, 7, 1, 5));
  ASSERT_TRUE(IsOk(f.set(kPriceIndex)));
  EXPECT_THAT(ReadIds(f), ElementsAre(6, 2, 4, 3, 7, 1, 5));
}

TEST_P(RecordFileTest, SetFromBufferPositionsAtFirstNotLess) {
  AddItems({{1, "ADAMS"}, {2, "BAKER"}, {3, "BAKER"}, {4, "BAKER"}, {5, "CLARK"}});
  // Record pointers, not ids, are what set_from_buffer takes. Here the two agree because the items
  // went into a new file in id order, so id 3 is at pointer 3.
  const Pointer second_baker = 3;  // pointers are given in order in a new file

  struct Case {
    const char* name;
    Pointer pointer;  // 0: none
    std::vector<int> next, previous;
  };
  const Case cases[] = {
      {"BAKER", 0, {2, 3, 4, 5}, {1}},
      {"baker", 0, {2, 3, 4, 5}, {1}},
      {"B", 0, {2, 3, 4, 5}, {1}},
      {"BAKERS", 0, {5}, {4, 3, 2, 1}},
      {"A", 0, {1, 2, 3, 4, 5}, {}},
      {"ZZZ", 0, {}, {5, 4, 3, 2, 1}},
      {"BAKER", second_baker, {3, 4, 5}, {2, 1}},
  };
  // The position lies just before the first record that is not less, so next() gives that record
  // and previous() the one before it. "BAKERS" sorts after every BAKER, so next starts at CLARK
  // (5) and previous at 4. "ZZZ" lies past the end, where only previous finds anything.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.pointer));
    SetItem(f, 0, c.name);
    ASSERT_TRUE(
        IsOk((c.pointer ? f.set_from_buffer(kNameKey, c.pointer) : f.set_from_buffer(kNameKey))));
    EXPECT_EQ(ReadIds(f), c.next);
    // Reading forwards has overwritten the buffer and moved the position, so the key fields and
    // the sequence are both set again before reading backwards.
    SetItem(f, 0, c.name);
    ASSERT_TRUE(
        IsOk((c.pointer ? f.set_from_buffer(kNameKey, c.pointer) : f.set_from_buffer(kNameKey))));
    EXPECT_EQ(ReadIds(f, false), c.previous);
  }
}

TEST_P(RecordFileTest, NextAndPreviousContinueFromLastRead) {
  AddItems({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}});
  ASSERT_TRUE(IsOk(f.set(kNameKey)));
  ASSERT_TRUE(IsOk(f.next()));
  ASSERT_TRUE(IsOk(f.next()));
  EXPECT_EQ(f->ID, 2);
  ASSERT_TRUE(IsOk(f.previous()));
  EXPECT_EQ(f->ID, 1);
  // The last read was the first record of the sequence, so nothing is left before it; bof() tells
  // this without reading or moving.
  EXPECT_TRUE(f.bof());

  // A get puts the sequence of its key at the record got.
  f->ID = 3;
  ASSERT_TRUE(IsOk(f.get(kIdKey)));
  ASSERT_TRUE(IsOk(f.set(kNameKey)));
  SetItem(f, 0, "C");
  // A get needs every component of the key to be equal, the year as well as the name. It finds the
  // record only because SetItem's default year is the 2000 that AddItems stores.
  ASSERT_TRUE(IsOk(f.get(kNameKey)));
  EXPECT_THAT(ReadIds(f), ElementsAre(4));
  SetItem(f, 0, "B");
  ASSERT_TRUE(IsOk(f.get(kNameKey)));
  EXPECT_THAT(ReadIds(f, false), ElementsAre(1));

  // A get by pointer keeps the sequence and places it at that record.
  ASSERT_TRUE(IsOk(f.set(kNameKey)));
  // set() has just put the sequence at its start; the get by pointer moves it to record 2 (B), so
  // reading goes on with C and D, still in name order.
  ASSERT_TRUE(IsOk(f.get(Pointer{2})));
  EXPECT_THAT(ReadIds(f), ElementsAre(3, 4));
}

TEST_P(RecordFileTest, SequenceSeesOtherProgramsWritesBetweenReads) {
  AddItems({{1, "A"}, {3, "C"}, {5, "E"}});
  ItemFile other(kItemDecl, dir);
  ASSERT_TRUE(IsOk(f.set(kIdKey)));
  // For SQLite files this read leaves its query open for the next call in the same direction. That
  // query shows the file as it was when it started, so the writes below would stay hidden while it
  // is still in use.
  ASSERT_TRUE(IsOk(f.next()));
  SetItem(other, 2, "B", 2000, "2");
  ASSERT_TRUE(IsOk(other.add()));
  other->ID = 3;
  ASSERT_TRUE(IsOk(other.get(kIdKey)));
  ASSERT_TRUE(IsOk(other.erase()));
  // A read comes at least this long after the last is never older.
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  // The pause is longer than kLiveCursor (20 ms), so the next read starts a fresh query from the
  // position after id 1. It sees the added 2 and passes over the deleted 3.
  EXPECT_THAT(ReadIds(f), ElementsAre(2, 5));
}

TEST_P(RecordFileTest, EndsGive33AndLeaveTheBuffer) {
  AddItems({{1, "A"}, {2, "B"}});
  ASSERT_TRUE(IsOk(f.set(kIdKey)));
  ASSERT_TRUE(IsOk(f.next()));
  ASSERT_TRUE(IsOk(f.next()));
  EXPECT_TRUE(f.eof());
  // eof() has already foretold this failure. A failed next() must leave the position alone as well
  // as the buffer, or the previous() below would give 2 again instead of 1.
  Status st = f.next();
  EXPECT_TRUE(HasCode(st, ErrorCode::kNotAvailable));
  EXPECT_EQ(st.text(), "RECORD NOT AVAILABLE");
  EXPECT_EQ(f->ID, 2);
  EXPECT_EQ(f.pointer(), 2);
  // Still at the last record read: previous goes back from it.
  ASSERT_TRUE(IsOk(f.previous()));
  EXPECT_EQ(f->ID, 1);
  EXPECT_TRUE(HasCode(f.previous(), ErrorCode::kNotAvailable));
  EXPECT_EQ(f->ID, 1);

  // An empty file is at both ends at once.
  ASSERT_TRUE(IsOk(f.create()));
  ASSERT_TRUE(IsOk(f.set(kNameKey)));
  EXPECT_TRUE(f.eof());
  EXPECT_TRUE(f.bof());
  EXPECT_TRUE(HasCode(f.previous(), ErrorCode::kNotAvailable));
}

TEST_P(RecordFileTest, NotFoundLeavesTheBuffer) {
  AddItems({{1, "A"}});
  SetItem(f, 99, "MISSING", 1999, "CD");
  // The whole record is copied so that the comparison at the end catches a change to any field,
  // not just to the keys used for the search.
  const ItemRecord before = f.rec();
  Status st = f.get(kIdKey);
  EXPECT_TRUE(HasCode(st, ErrorCode::kNotFound));
  EXPECT_EQ(st.text(), "RECORD NOT FOUND");
  EXPECT_TRUE(HasCode(f.get(kNameKey), ErrorCode::kNotFound));
  EXPECT_TRUE(HasCode(f.get(Pointer{42}), ErrorCode::kNotFound));
  EXPECT_EQ(std::memcmp(&f.rec(), &before, sizeof before), 0);
}

TEST_P(RecordFileTest, GetByDuplicateKeyReadsLowestPointer) {
  AddItems({{1, "SAME"}, {2, "OTHER"}, {3, "SAME"}});
  SetItem(f, 0, "same");
  ASSERT_TRUE(IsOk(f.get(kNameKey)));
  EXPECT_EQ(f->ID, 1);
  ASSERT_TRUE(IsOk(f.next()));
  // The get made NAME_KEY the sequence and placed it at id 1. The next record in it is the other
  // one of equal key, although "OTHER" was added in between.
  EXPECT_EQ(f->ID, 3);
}

TEST_P(RecordFileTest, DuplicateUniqueKeyWritesNothing) {
  for (auto [id, name] : {std::pair{1, "ALPHA"}, {2, "BETA"}}) {
    SetItem(f, id, name, 2000, "X");
    ASSERT_TRUE(IsOk(f.add()));
  }
  // Same ID; then the same NAME and CODE in other case.
  SetItem(f, 1, "GAMMA", 2000, "X");
  Status st = f.add();
  EXPECT_TRUE(HasCode(st, ErrorCode::kDuplicateKey));
  EXPECT_EQ(st.text(), "CREATES DUPLICATE KEY");
  // The unique name key is made of NAME and CODE and ignores case, so "alpha" with "x" repeats
  // "ALPHA" with "X". The ID is new and the year differs, so nothing but this key can refuse the
  // add.
  SetItem(f, 3, "alpha", 1999, "x");
  EXPECT_TRUE(HasCode(f.add(), ErrorCode::kDuplicateKey));
  // With CODE "Y" the pair is new, although the name alone is not: a unique key is compared as a
  // whole.
  SetItem(f, 3, "alpha", 1999, "Y");
  EXPECT_FALSE(f.duplicate(kIdKey));
  EXPECT_FALSE(f.duplicate(kUniqueName));
  EXPECT_EQ(f.records(), 2);

  // put: turning BETA into ALPHA is refused, and BETA stays as it was.
  f->ID = 2;
  ASSERT_TRUE(IsOk(f.get(kIdKey)));
  // BETA was stored with CODE "X" like ALPHA, so the new name is enough to make the two pairs
  // equal.
  f->NAME = "Alpha";
  f->YEAR = 1;
  EXPECT_TRUE(f.duplicate(kUniqueName));
  EXPECT_FALSE(f.duplicate(kIdKey)) << "its own ID is no duplicate";
  EXPECT_TRUE(f.duplicate());
  EXPECT_TRUE(HasCode(f.put(), ErrorCode::kDuplicateKey));
  // The refused put leaves the buffer as the caller filled it, with the name "Alpha". The record
  // has to be read again to see what the file holds.
  f->ID = 2;
  ASSERT_TRUE(IsOk(f.get(kIdKey)));
  EXPECT_EQ(f->NAME.str(), "BETA");
  EXPECT_EQ(f->YEAR, 2000);
  EXPECT_FALSE(f.duplicate());
}

TEST_P(RecordFileTest, CallsOutOfOrderAreRefused) {
  AddItems({{1, "A"}});
  // The add left its record as the one last read, and put() or erase() would work on it. close()
  // forgets that record and the sequence, which gives the state this test needs.
  f.close();
  f.clear();
  EXPECT_TRUE(HasCode(f.put(), ErrorCode::kNoRecord)) << "no record read";
  EXPECT_TRUE(HasCode(f.erase(), ErrorCode::kNoRecord));
  EXPECT_TRUE(HasCode(f.next(), ErrorCode::kOutOfOrder)) << "no sequence set";
  EXPECT_TRUE(HasCode(f.previous(), ErrorCode::kOutOfOrder));
  EXPECT_EQ(f.records(), 1) << "nothing written";
}

TEST_P(RecordFileTest, KeysOfOtherFilesAreRefused) {
  static constexpr FileDecl kOther{.file_name = "OTHER.DAT",
                                   .prefix = "OTH",
                                   .label = "",
                                   .record_size = kItemDecl.record_size,
                                   .fields = kItemDecl.fields,
                                   .keys = kItemDecl.keys,
                                   .memo = {}};
  // This declaration has the very same fields and keys, and index 0 is in range, so the refusal
  // rests on which declaration the key belongs to. The second key is the opposite case: the right
  // declaration with an index past its last key.
  const KeyRef foreign{&kOther, 0};
  const KeyRef beyond{&kItemDecl, 99};
  for (KeyRef key : {foreign, beyond}) {
    EXPECT_TRUE(HasCode(f.set(key), ErrorCode::kBadRequest));
    EXPECT_TRUE(HasCode(f.get(key), ErrorCode::kBadRequest));
    EXPECT_TRUE(HasCode(f.set_from_buffer(key), ErrorCode::kBadRequest));
    EXPECT_TRUE(HasCode(f.build(key), ErrorCode::kBadRequest));
    EXPECT_FALSE(f.duplicate(key));
  }
  EXPECT_THAT(f.get(foreign).text(), ::testing::HasSubstr("OTH:ID_KEY is not a key of ITEMS.DAT"));
}

TEST_P(RecordFileTest, PutAndEraseWorkOnTheRecordLastRead) {
  AddItems({{1, "A"}, {2, "B"}, {3, "C"}});
  f->ID = 2;
  ASSERT_TRUE(IsOk(f.get(kIdKey)));
  const Pointer p = f.pointer();
  f->NAME = "Z";
  ASSERT_TRUE(IsOk(f.put()));
  EXPECT_EQ(f.pointer(), p) << "a put keeps the pointer";
  ASSERT_TRUE(IsOk(f.set(kNameKey)));
  // Record 2 is now named Z, so it moves from the middle to the end: A (1), C (3), Z (2). A key of
  // kind KEY follows a put at once, without a build.
  EXPECT_THAT(ReadIds(f), ElementsAre(1, 3, 2));

  // Deleting while reading on: the sequence goes on after the deleted one.
  ASSERT_TRUE(IsOk(f.set(kIdKey)));
  ASSERT_TRUE(IsOk(f.next()));
  ASSERT_TRUE(IsOk(f.erase()));
  // With the pointer at 0 a second erase() has nothing to work on. The position in the sequence is
  // kept apart from it, as a place between records, so reading still goes on with id 2.
  EXPECT_EQ(f.pointer(), 0);
  EXPECT_TRUE(HasCode(f.erase(), ErrorCode::kNoRecord));
  EXPECT_THAT(ReadIds(f), ElementsAre(2, 3));
  EXPECT_TRUE(HasCode(f.get(p), ErrorCode::kOk)) << "other records keep their pointers";
  EXPECT_EQ(f.records(), 2);
}

TEST_P(RecordFileTest, IndexChangesOnlyOnBuild) {
  auto add_priced = [&](int id, double price) {
    SetItem(f, id, "P" + std::to_string(id));
    ASSERT_TRUE(f->PRICE.set(price));
    ASSERT_TRUE(IsOk(f.add()));
  };
  add_priced(1, 30);
  add_priced(2, 10);
  // Only the price index is built here; the ratio index stays as the empty file left it, which the
  // check further down relies on.
  ASSERT_TRUE(IsOk(f.build(kPriceIndex)));
  ASSERT_TRUE(IsOk(f.set(kPriceIndex)));
  EXPECT_THAT(ReadIds(f), ElementsAre(2, 1));

  add_priced(3, 20);  // not in the index yet
  f->ID = 1;          // changed: stays at its old place
  ASSERT_TRUE(IsOk(f.get(kIdKey)));
  ASSERT_TRUE(f->PRICE.set(5));
  ASSERT_TRUE(IsOk(f.put()));
  f->ID = 2;  // deleted: passed over
  ASSERT_TRUE(IsOk(f.get(kIdKey)));
  ASSERT_TRUE(IsOk(f.erase()));
  ASSERT_TRUE(IsOk(f.set(kPriceIndex)));
  // The index still has entries for 1 (at 30) and 2 (at 10). Record 2 is deleted and passed over
  // and 3 was never entered, so only 1 is read, with its new price of 5.00.
  EXPECT_THAT(ReadIds(f), ElementsAre(1));
  EXPECT_EQ(f->PRICE.scaled(), 500) << "reads give the record as it is now";
  ASSERT_TRUE(IsOk(f.set(kRatioIndex)));
  EXPECT_THAT(ReadIds(f), IsEmpty()) << "never built since the file was made";

  ASSERT_TRUE(IsOk(f.build(kPriceIndex)));
  ASSERT_TRUE(IsOk(f.set(kPriceIndex)));
  // The build enters the records at their present prices: 1 at 5 and 3 at 20.
  EXPECT_THAT(ReadIds(f), ElementsAre(1, 3));
  ASSERT_TRUE(IsOk(f.build()));
  ASSERT_TRUE(IsOk(f.set(kRatioIndex)));
  EXPECT_THAT(ReadIds(f), ElementsAre(1, 3));
}

TEST_P(RecordFileTest, AppendLeavesKeysStaleUntilBuild) {
  AddItems({{1, "A"}});
  SetItem(f, 2, "B");
  ASSERT_TRUE(IsOk(f.append()));
  const Pointer appended = f.pointer();
  // Staleness is reported when a file is opened, so the session that appended can go on reading.
  // The key simply lacks the new record.
  ASSERT_TRUE(IsOk(f.set(kIdKey)));
  EXPECT_THAT(ReadIds(f), ElementsAre(1)) << "no key holds an appended record";
  f.close();
  f->ID = 1;
  EXPECT_TRUE(HasCode(f.get(kIdKey), ErrorCode::kRebuildKeys)) << "first use of a stale file stops";
  EXPECT_THAT(stops, ElementsAre("KEY FILE MUST BE REBUILT"));
  // The file is open despite the error: with keys that are merely stale, 46 is a warning that a
  // build is due, and the build() below works on it directly.
  EXPECT_TRUE(HasCode(f.open(), ErrorCode::kRebuildKeys));
  EXPECT_EQ(f.open().text(), "KEY FILE MUST BE REBUILT");
  ASSERT_TRUE(IsOk(f.build()));
  f.close();
  ASSERT_TRUE(IsOk(f.open()));
  ASSERT_TRUE(IsOk(f.set(kIdKey)));
  EXPECT_THAT(ReadIds(f), ElementsAre(1, 2));
  EXPECT_TRUE(IsOk(f.get(appended)));
}

TEST_P(RecordFileTest, BuildRefusesDuplicatesFromAppends) {
  AddItems({{1, "A"}, {2, "B"}});
  ASSERT_TRUE(IsOk(f.begin_batch()));
  // After the two adds these records get the pointers 3, 4 and 5, so the repeated ID 2 is at
  // pointer 4. That is how it is found and erased below, as a get by ID would give the first
  // record with ID 2.
  for (int id : {3, 2, 4}) {  // 2 repeats a unique ID
    SetItem(f, id, "N" + std::to_string(id));
    ASSERT_TRUE(IsOk(f.append()));
  }
  ASSERT_TRUE(IsOk(f.end_batch()));
  Status st = f.build();
  EXPECT_TRUE(HasCode(st, ErrorCode::kDuplicateKey));
  EXPECT_THAT(st.text(), ::testing::HasSubstr("ITM:ID_KEY"));
  f.close();
  EXPECT_TRUE(HasCode(f.open(), ErrorCode::kRebuildKeys)) << "still stale";
  // The file is open even though open() gave 46, so the records can be counted: two added and
  // three appended.
  EXPECT_EQ(f.records(), 5) << "nothing lost";
  ASSERT_TRUE(IsOk(f.set(kIdKey)));
  EXPECT_THAT(ReadIds(f), ElementsAre(1, 2)) << "keys as before the build";

  // Rid of the duplicate, the build succeeds.
  ASSERT_TRUE(IsOk(f.set_record_order()));
  std::vector<int> ids = ReadIds(f);
  EXPECT_THAT(ids, ElementsAre(1, 2, 3, 2, 4));
  ASSERT_TRUE(IsOk(f.get(Pointer{4})));
  ASSERT_TRUE(IsOk(f.erase()));
  ASSERT_TRUE(IsOk(f.build()));
  ASSERT_TRUE(IsOk(f.set(kIdKey)));
  EXPECT_THAT(ReadIds(f), ElementsAre(1, 2, 3, 4));
}

TEST_P(RecordFileTest, BuildCanSetAsideRepeatsFromAppendsAndNameThem) {
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "build" : "build after appends");
    ASSERT_TRUE(IsOk(f.create()));
    AddItems({{1, "A"}, {2, "B"}});
    ASSERT_TRUE(IsOk(f.begin_batch()));
    const std::pair<int, const char*> appended[] = {
        {3, "N3"}, {2, "AGAIN"}, {4, "N4"}, {4, "N4B"}, {4, "N4C"}};
    for (auto [id, name] : appended) {
      // The code is built from both id and name, such as "2AGAIN", to keep the NAME and CODE pairs
      // apart. The only repeats are then those of the ID key, which r.key is checked against.
      SetItem(f, id, name, 2000, std::to_string(id) + name);
      ASSERT_TRUE(IsOk(f.append()));
    }
    ASSERT_TRUE(IsOk(f.end_batch()));
    ASSERT_TRUE(IsOk((whole ? f.build(ItemFile::Repeats::kSetAside)
                            : f.build_appended(ItemFile::Repeats::kSetAside))));

    // The later record of each value, in record order, with the key it repeated.
    std::vector<std::pair<int, std::string>> named;
    for (const auto& r : f.set_aside()) {
      EXPECT_EQ(r.key, kIdKey.index);
      ItemRecord item;
      ASSERT_EQ(r.record.size(), sizeof item);
      std::memcpy(&item, r.record.data(), sizeof item);
      named.emplace_back(item.ID, item.NAME.str());
    }
    // Of each ID the first record in record order stays. ID 2 belongs to "B", added before the
    // batch, so "AGAIN" goes; "N4" is the first with ID 4, so "N4B" and "N4C" go.
    EXPECT_THAT(named, ElementsAre(std::pair<int, std::string>{2, "AGAIN"},
                                   std::pair<int, std::string>{4, "N4B"},
                                   std::pair<int, std::string>{4, "N4C"}));
    f.close();
    ASSERT_TRUE(IsOk(f.open())) << "usable again: keys current";
    ASSERT_TRUE(IsOk(f.set(kIdKey)));
    EXPECT_THAT(ReadIds(f), ElementsAre(1, 2, 3, 4));
    SetItem(f, 4, "NEW");
    EXPECT_TRUE(HasCode(f.add(), ErrorCode::kDuplicateKey)) << "the key is still unique";
    EXPECT_TRUE(IsOk(f.build()));
    EXPECT_TRUE(f.set_aside().empty()) << "a later build without repeats sets none aside";
    f.close();

    // Nothing lost: the rows are kept in the file, readable by any tool.
    EXPECT_EQ(set_aside_rows(), named);
  }
}

TEST_P(RecordFileTest, FailedBuildInsideABatchLeavesTheKeysWhole) {
  AddItems({{1, "A"}, {2, "B"}});
  ASSERT_TRUE(IsOk(f.begin_batch()));
  SetItem(f, 2, "DUP", 2000, "D");
  ASSERT_TRUE(IsOk(f.append()));
  // Inside a batch the failed build must undo its own steps only. In the SQLite store a savepoint
  // does this, so the append before it stays in the batch and is committed by end_batch().
  EXPECT_TRUE(HasCode(f.build(), ErrorCode::kDuplicateKey));
  ASSERT_TRUE(IsOk(f.end_batch()));
  f.close();
  EXPECT_TRUE(HasCode(f.open(), ErrorCode::kRebuildKeys));
  SetItem(f, 1, "AGAIN", 2000, "X");
  EXPECT_TRUE(HasCode(f.add(), ErrorCode::kDuplicateKey)) << "the unique key is still there";
  ASSERT_TRUE(IsOk(f.set(kNameKey)));
  // The appended record is counted among the three, but is in no key, so reading by name gives
  // only the two that were added.
  EXPECT_THAT(ReadIds(f), ElementsAre(1, 2));
  EXPECT_EQ(f.records(), 3);
}

TEST_P(RecordFileTest, RecordOrderAndSkip) {
  AddItems({{10, "J"}, {20, "I"}, {30, "H"}, {40, "G"}, {50, "F"}});
  ASSERT_TRUE(IsOk(f.set_record_order()));
  EXPECT_THAT(ReadIds(f), ElementsAre(10, 20, 30, 40, 50));
  ASSERT_TRUE(IsOk(f.set_record_order(Pointer{3})));
  // The given record itself comes first when reading forwards, but is left out when reading
  // backwards, which starts with the one before it.
  EXPECT_THAT(ReadIds(f), ElementsAre(30, 40, 50));
  ASSERT_TRUE(IsOk(f.set_record_order(Pointer{3})));
  EXPECT_THAT(ReadIds(f, false), ElementsAre(20, 10));

  ASSERT_TRUE(IsOk(f.set(kNameKey)));  // F G H I J
  // Skipping two passes 50 and 40, so next() reads 30. Skipping back one then lands on 40, and
  // previous() reads 50.
  ASSERT_TRUE(IsOk(f.skip(2)));
  ASSERT_TRUE(IsOk(f.next()));
  EXPECT_EQ(f->ID, 30);
  ASSERT_TRUE(IsOk(f.skip(-1)));
  ASSERT_TRUE(IsOk(f.previous()));
  EXPECT_EQ(f->ID, 50);
  EXPECT_TRUE(HasCode(f.skip(-1), ErrorCode::kNotAvailable));
  // After 50 only four records are left, so a skip of five fails as a whole rather than stopping
  // at the last one.
  EXPECT_TRUE(HasCode(f.skip(5), ErrorCode::kNotAvailable));
  ASSERT_TRUE(IsOk(f.next())) << "a skip past an end moves nothing";
  EXPECT_EQ(f->ID, 40);
  ASSERT_TRUE(IsOk(f.skip(0)));
}

TEST_P(RecordFileTest, ClearModes) {
  f.clear(0);
  EXPECT_EQ(f->ID, 0);
  EXPECT_EQ(f->NAME.raw(), "          ");
  EXPECT_EQ(f->PRICE.scaled(), 0);
  EXPECT_EQ(std::string(f.memo().data(), 20), std::string(20, ' '));
  f.clear(-1);
  EXPECT_EQ(f->ID, INT32_MIN);
  EXPECT_EQ(f->YEAR, INT16_MIN);
  // The lowest value is that of the decimal's seven digits, -99999.99 held in hundredths, not that
  // of the integer type behind it.
  EXPECT_EQ(f->PRICE.scaled(), -9999999);
  EXPECT_EQ(f->NAME.raw(), std::string(10, '\0'));
  f.clear(1);
  EXPECT_EQ(f->ID, INT32_MAX);
  EXPECT_EQ(f->FLAG, 255);
  EXPECT_EQ(f->PRICE.scaled(), 9999999);
  EXPECT_EQ(f->NAME.raw(), std::string(10, '\xff'));
  EXPECT_EQ(std::string(f.memo().data(), 20), std::string(20, ' '));
}

TEST_P(RecordFileTest, HighestKeyThenPreviousFindsTheLastRecord) {
  // The numbering of new records: behind the last record, one back.
  auto next_number = [&]() {
    f.clear(1);
    EXPECT_TRUE(IsOk(f.set_from_buffer(kIdKey)));
    // With the highest possible ID in the buffer the position falls behind every smaller key, so
    // previous() reads the largest one, here 57 whatever the order of adding. An empty file gives
    // an error instead, and numbering starts at 1.
    return f.previous().ok() ? f->ID + 1 : 1;
  };
  EXPECT_EQ(next_number(), 1);
  AddItems({{57, "A"}, {3, "B"}, {-4, "C"}});
  EXPECT_EQ(next_number(), 58);
}

TEST_P(RecordFileTest, BatchCommitsAtItsEnd) {
  ASSERT_TRUE(IsOk(f.begin_batch()));
  EXPECT_TRUE(HasCode(f.begin_batch(), ErrorCode::kOutOfOrder));
  AddItems({{1, "A"}, {2, "B"}});
  SetItem(f, 1, "C");
  // The refusal undoes only this one add. The batch stays open, and end_batch() still commits the
  // two good records.
  EXPECT_TRUE(HasCode(f.add(), ErrorCode::kDuplicateKey)) << "a refused add inside a batch";
  ASSERT_TRUE(IsOk(f.end_batch()));
  EXPECT_TRUE(HasCode(f.end_batch(), ErrorCode::kOutOfOrder));
  EXPECT_EQ(f.records(), 2);

  // An unfinished batch is rolled back by close.
  ASSERT_TRUE(IsOk(f.begin_batch()));
  AddItems({{3, "C"}});
  f.close();
  // Counting opens the closed file again, so the result comes from storage: record 3, never
  // committed, is gone.
  EXPECT_EQ(f.records(), 2);
}

TEST_P(RecordFileTest, StoredRowsAreReadableWithPlainSql) {
  SetItem(f, 5, "Ruth  ", 1927, "bb");
  ASSERT_TRUE(f->PRICE.set(12.34));
  f->RATIO = 0.5;
  std::memcpy(f.memo().data(), "Sixty home runs", 15);
  ASSERT_TRUE(IsOk(f.add()));
  f.close();

  if (!on_files()) {
    EXPECT_EQ(testing::TestServer::Shared().query(
                  dir.database(),
                  "SELECT pointer, \"ID\", \"NAME\", \"CODE\", \"YEAR\", \"PRICE\", \"RATIO\", "
                  "\"FLAG\", \"NOTES\", pg_typeof(\"ID\"), pg_typeof(\"PRICE\") FROM \"ITEMS.DAT\""),
              "1|5|Ruth|bb|1927|12.34|0.5|0|Sixty home runs|bigint|double precision\n");
    return;
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(scratch.file("ITEMS.DAT").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT pointer, ID, NAME, CODE, YEAR, PRICE, RATIO, FLAG, NOTES, "
                               "typeof(ID), typeof(PRICE) FROM records",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  auto text = [&](int col) {
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)));
  };
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
  EXPECT_EQ(sqlite3_column_int(stmt, 1), 5);
  // "Ruth  " went in with trailing blanks and is stored without them; reading pads the field
  // again.
  EXPECT_EQ(text(2), "Ruth");
  EXPECT_EQ(text(3), "bb");
  EXPECT_EQ(sqlite3_column_int(stmt, 4), 1927);
  EXPECT_DOUBLE_EQ(sqlite3_column_double(stmt, 5), 12.34);
  EXPECT_DOUBLE_EQ(sqlite3_column_double(stmt, 6), 0.5);
  EXPECT_EQ(sqlite3_column_int(stmt, 7), 0);
  EXPECT_EQ(text(8), "Sixty home runs");
  EXPECT_EQ(text(9), "integer");
  EXPECT_EQ(text(10), "real");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

DK_BACKEND_TESTS(RecordFileTest);

}  // namespace
}  // namespace dk
