// Builds of one index on demand, the build after appends and grouped reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/record/record_file.h"
#include "runtime/record/record_test_util.h"
#include "runtime/testing/status_check.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ItemFile;
using testing::kIdKey;
using testing::kItemDecl;
using testing::kNameKey;
using testing::kPriceIndex;
using testing::kRatioIndex;
using testing::ReadIds;
using testing::ScratchDir;
using testing::SetItem;

// A plain connection to the stored records, as another tool would have:
// SQLite on the data file, psql on the server's database.
class Raw {
 public:
  Raw(testing::Backend backend, const std::string& path, const std::string& database)
      : database_(backend == testing::Backend::kServer ? database : "") {
    if (database_.empty()) sqlite3_open(path.c_str(), &db_);
  }
  ~Raw() { sqlite3_close(db_); }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;

  // The stored key values of every record, in record order.
  std::vector<std::string> key_columns() {
    if (!database_.empty())
      return rows("SELECT pointer, encode(\"key_ID_KEY\", 'hex'), encode(\"key_NAME_KEY\", 'hex'), "
                  "encode(\"key_UNIQUE_NAME\", 'hex'), encode(\"key_PRICE_INDEX\", 'hex'), "
                  "encode(\"key_RATIO_INDEX\", 'hex') FROM \"ITEMS.DAT\" ORDER BY pointer");
    return rows(
        "SELECT pointer, hex(key_ID_KEY), hex(key_NAME_KEY), hex(key_UNIQUE_NAME), "
        "hex(key_PRICE_INDEX), hex(key_RATIO_INDEX) FROM records ORDER BY pointer");
  }
  std::vector<std::string> index_names() {
    if (!database_.empty())
      return rows("SELECT indexname FROM pg_indexes WHERE tablename = 'ITEMS.DAT' AND "
                  "indexname LIKE 'ITEMS.DAT %' ORDER BY indexname");
    return rows(
        "SELECT name FROM sqlite_schema WHERE type = 'index' AND name LIKE 'index_%' ORDER BY "
        "name");
  }
  // Changes whenever another connection writes the records or their keys.
  std::string data_version() {
    if (!database_.empty())
      return rows("SELECT max(xmin::text::bigint) FROM \"ITEMS.DAT\"").at(0);
    return rows("PRAGMA data_version").at(0);
  }
  // Forgets the count of the file's changes, as a file made before they
  // were counted has none.
  void forget_changes() {
    if (!database_.empty()) {
      EXPECT_TRUE(testing::TestServer::Shared().sql(
          database_, "DELETE FROM \"ITEMS.DAT meta\" WHERE name = 'changes'"));
      return;
    }
    const char* sql = "DELETE FROM dk_meta WHERE name = 'changes'";
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }

 private:
  // Every row of a query, its columns as text joined by '|'.
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    if (!database_.empty()) {
      std::stringstream text(testing::TestServer::Shared().query(database_, sql));
      for (std::string line; std::getline(text, line);) out.push_back(line);
      return out;
    }
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const unsigned char* text = sqlite3_column_text(stmt, c);
        row += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
      }
      out.push_back(row);
    }
    sqlite3_finalize(stmt);
    return out;
  }

  std::string database_;
  sqlite3* db_ = nullptr;
};

class RecordBuildsTest : public ::testing::TestWithParam<testing::Backend> {
 protected:
  RecordBuildsTest() : dir(testing::TestDataDir(scratch, GetParam())), f(kItemDecl, dir) {}
  void SetUp() override {
    DK_REQUIRE_BACKEND(GetParam());
    ASSERT_TRUE(IsOk(f.create()));
  }
  Raw raw() const { return Raw(GetParam(), scratch.file("ITEMS.DAT"), dir.database()); }

  // Item `id` named after it, its price and ratio falling as the id grows.
  void Item(int id) {
    SetItem(f, id, "N" + std::to_string(id % 7), 1990 + id % 5, std::to_string(id));
    ASSERT_TRUE(f->PRICE.set(static_cast<double>(1000 - id)));
    f->RATIO = 1.0 / id;
  }
  void AddItems(int from, int to) {
    for (int id = from; id <= to; ++id) {
      Item(id);
      ASSERT_TRUE(IsOk(f.add())) << id;
    }
  }
  void AppendItems(int from, int to) {
    ASSERT_TRUE(IsOk(f.begin_batch()));
    for (int id = from; id <= to; ++id) {
      Item(id);
      ASSERT_TRUE(IsOk(f.append())) << id;
    }
    ASSERT_TRUE(IsOk(f.end_batch()));
  }
  std::vector<int> IdsBy(KeyRef key) {
    EXPECT_TRUE(IsOk(f.set(key)));
    return ReadIds(f);
  }

  // The order of these members matters: `dir` is made from the path of `scratch`, and `f` from
  // `dir`. Destruction runs the other way, so the file is closed before its folder object goes.
  ScratchDir scratch;
  DataDir dir;
  ItemFile f;
};

TEST_P(RecordBuildsTest, BuildAfterAppendsGivesWhatAFullBuildGives) {
  struct Case {
    const char* name;
    double share;
    int appended;
    bool last_erased;  // the highest pointer is free again for the appends
  } cases[] = {
      {"a few appended, indexes kept", DataDir::kDefaultAppendShare, 5, false},
      {"many appended, indexes made anew", DataDir::kDefaultAppendShare, 60, false},
      {"indexes always kept", -1, 60, false},
      {"indexes always set aside", 0, 5, false},
      {"appends reuse a freed pointer", DataDir::kDefaultAppendShare, 5, true},
      {"appends reuse a freed pointer, indexes aside", 0, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(IsOk(f.create()));
    dir.set_append_share(c.share);
    AddItems(1, 40);
    ASSERT_TRUE(IsOk(f.build()));
    if (c.last_erased) {
      f->ID = 40;
      ASSERT_TRUE(IsOk(f.get(kIdKey)));
      ASSERT_TRUE(IsOk(f.erase()));
    }
    AppendItems(101, 100 + c.appended);
    ASSERT_TRUE(IsOk(f.build_appended()));
    f.close();
    ASSERT_TRUE(IsOk(f.open())) << "no longer stale";
    std::vector<std::string> incremental = raw().key_columns();
    std::vector<std::string> indexes = raw().index_names();
    EXPECT_EQ(indexes.size(), kItemDecl.keys.size()) << "every index is there again";
    std::vector<int> by_price = IdsBy(kPriceIndex);
    EXPECT_EQ(by_price.size(), (c.last_erased ? 39u : 40u) + static_cast<size_t>(c.appended));

    ASSERT_TRUE(IsOk(f.build()));
    EXPECT_EQ(incremental, raw().key_columns());
    EXPECT_EQ(by_price, IdsBy(kPriceIndex));
  }
}

TEST_P(RecordBuildsTest, BuildAfterAppendsRefusesDuplicatesAndKeepsTheFileAsItWas) {
  for (double share : {-1.0, 0.0}) {
    SCOPED_TRACE(share);
    ASSERT_TRUE(IsOk(f.create()));
    dir.set_append_share(share);
    AddItems(1, 10);
    ASSERT_TRUE(IsOk(f.build()));
    AppendItems(11, 12);
    AppendItems(5, 5);  // repeats a unique ID
    Status st = f.build_appended();
    EXPECT_TRUE(HasCode(st, ErrorCode::kDuplicateKey));
    EXPECT_THAT(st.text(), HasSubstr("ITM:ID_KEY"));
    f.close();
    EXPECT_TRUE(HasCode(f.open(), ErrorCode::kRebuildKeys)) << "still stale";
    EXPECT_EQ(f.records(), 13) << "nothing lost";
    EXPECT_THAT(IdsBy(kIdKey), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)) << "keys as before";
  }
}

// Each change, by this program or another, makes the next build of an index
// renew it; without one the build writes nothing.
TEST_P(RecordBuildsTest, AnIndexIsBuiltAgainOnlyAfterChanges) {
  AddItems(1, 6);
  ASSERT_TRUE(IsOk(f.build(kPriceIndex)));
  Raw raw = this->raw();
  std::string version = raw.data_version();
  ASSERT_TRUE(IsOk(f.build(kPriceIndex)));
  EXPECT_EQ(raw.data_version(), version) << "nothing changed, nothing written";

  struct Change {
    const char* name;
    std::function<void()> make;
  } changes[] = {
      {"add", [&] { AddItems(7, 7); }},
      {"put",
       [&] {
         f->ID = 2;
         ASSERT_TRUE(IsOk(f.get(kIdKey)));
         ASSERT_TRUE(f->PRICE.set(1.0));
         ASSERT_TRUE(IsOk(f.put()));
       }},
      {"put in a batch",
       [&] {
         ASSERT_TRUE(IsOk(f.begin_batch()));
         f->ID = 3;
         ASSERT_TRUE(IsOk(f.get(kIdKey)));
         ASSERT_TRUE(f->PRICE.set(0.5));
         ASSERT_TRUE(IsOk(f.put()));
         ASSERT_TRUE(IsOk(f.end_batch()));
       }},
      {"append", [&] { AppendItems(8, 8); }},
      {"another program's put",
       [&] {
         ItemFile other(kItemDecl, dir);
         other->ID = 4;
         ASSERT_TRUE(IsOk(other.get(kIdKey)));
         ASSERT_TRUE(other->PRICE.set(0.25));
         ASSERT_TRUE(IsOk(other.put()));
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.make();
    version = raw.data_version();
    ASSERT_TRUE(IsOk(f.build(kPriceIndex)));
    EXPECT_NE(raw.data_version(), version) << "built again";
    std::vector<int> built = IdsBy(kPriceIndex);
    ASSERT_TRUE(IsOk(f.build()));
    EXPECT_EQ(built, IdsBy(kPriceIndex));
  }
  EXPECT_THAT(IdsBy(kPriceIndex), ElementsAre(4, 3, 2, 8, 7, 6, 5, 1));

  // A file whose changes were never counted is built every time until its
  // first build starts the count.
  raw.forget_changes();
  f.close();
  version = raw.data_version();
  ASSERT_TRUE(IsOk(f.build(kRatioIndex)));
  EXPECT_NE(raw.data_version(), version);
  version = raw.data_version();
  ASSERT_TRUE(IsOk(f.build(kRatioIndex)));
  EXPECT_EQ(raw.data_version(), version);
}

TEST_P(RecordBuildsTest, GroupedReadsSeeTheFileAsItWasAtTheirStart) {
  AddItems(1, 3);
  ItemFile other(kItemDecl, dir);
  {
    RecordFile* files[] = {&f};
    GroupedReads reads(files);
    other->ID = 1;
    ASSERT_TRUE(IsOk(other.get(kIdKey)));
    other->NAME = "CHANGED";
    ASSERT_TRUE(IsOk(other.put()));
    SetItem(other, 4, "NEW");
    ASSERT_TRUE(IsOk(other.add()));

    EXPECT_THAT(IdsBy(kIdKey), ElementsAre(1, 2, 3));
    f->ID = 1;
    ASSERT_TRUE(IsOk(f.get(kIdKey)));
    EXPECT_EQ(f->NAME.str(), "N1");
    f->ID = 4;
    EXPECT_TRUE(HasCode(f.get(kIdKey), ErrorCode::kNotFound));
    SetItem(f, 5, "MINE");
    EXPECT_TRUE(HasCode(f.add(), ErrorCode::kOutOfOrder)) << "no write while the reads are grouped";
    EXPECT_TRUE(HasCode(f.build(), ErrorCode::kOutOfOrder));
    EXPECT_TRUE(HasCode(f.begin_reads(), ErrorCode::kOutOfOrder)) << "grouped already";
  }
  EXPECT_THAT(IdsBy(kIdKey), ElementsAre(1, 2, 3, 4));
  f->ID = 1;
  ASSERT_TRUE(IsOk(f.get(kIdKey)));
  EXPECT_EQ(f->NAME.str(), "CHANGED");
  SetItem(f, 5, "MINE");
  EXPECT_TRUE(IsOk(f.add()));
}

// Inside the group a whole sequence is read in one pass over the file:
// it gives what the key's order gives outside, in both directions, with
// equal values by pointer, records added since an index's build left out
// and deleted ones passed over, also when the reading turns back.
TEST_P(RecordBuildsTest, GroupedReadsGiveEverySequenceInItsOrder) {
  AddItems(1, 40);  // names and years repeat after 35
  ASSERT_TRUE(IsOk(f.build(kPriceIndex)));
  AddItems(41, 42);
  f->ID = 5;
  ASSERT_TRUE(IsOk(f.get(kIdKey)));
  ASSERT_TRUE(IsOk(f.erase()));
  auto read_all = [&] {
    std::vector<std::vector<int>> seen;
    for (KeyRef key : {kNameKey, kPriceIndex, kIdKey}) {
      EXPECT_TRUE(IsOk(f.set(key)));
      seen.push_back(ReadIds(f, true));
      EXPECT_TRUE(IsOk(f.set(key)));
      seen.push_back(ReadIds(f, false));
      // Three on, two back, then on to the end.
      EXPECT_TRUE(IsOk(f.set(key)));
      std::vector<int> turned;
      for (int step : {1, 1, 1, -1, -1}) {
        EXPECT_TRUE(IsOk(step > 0 ? f.next() : f.previous()));
        turned.push_back(f->ID);
      }
      for (int id : ReadIds(f)) turned.push_back(id);
      seen.push_back(turned);
    }
    return seen;
  };
  const std::vector<std::vector<int>> outside = read_all();
  EXPECT_EQ(outside[3].size(), 39u) << "the price index holds the records of its build";
  EXPECT_EQ(outside[0].size(), 41u);
  RecordFile* files[] = {&f};
  GroupedReads reads(files);
  EXPECT_EQ(read_all(), outside);
}

// A file first used inside the group joins it; a get repeated inside the
// group gives what the first gave, sequence and misses included.
TEST_P(RecordBuildsTest, GroupedReadsCoverFilesOpenedInsideAndRepeatedGets) {
  AddItems(1, 3);
  f.close();
  ItemFile other(kItemDecl, dir);
  RecordFile* files[] = {&f};
  GroupedReads reads(files);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    f->ID = 2;
    ASSERT_TRUE(IsOk(f.get(kIdKey)));
    EXPECT_EQ(f->NAME.str(), "N2");
    const Pointer two = f.pointer();
    EXPECT_TRUE(IsOk(f.next())) << "the sequence goes on after the record got";
    EXPECT_EQ(f->ID, 3);
    f->ID = 9;
    EXPECT_TRUE(HasCode(f.get(kIdKey), ErrorCode::kNotFound));
    EXPECT_EQ(f->ID, 9) << "the buffer stays";
    EXPECT_NE(f.pointer(), 0) << "the record last read stays";
    EXPECT_NE(f.pointer(), two);
    if (round == 0) {
      other->ID = 2;
      ASSERT_TRUE(IsOk(other.get(kIdKey)));
      other->NAME = "LATER";
      ASSERT_TRUE(IsOk(other.put()));
      SetItem(other, 9, "NINE");
      ASSERT_TRUE(IsOk(other.add()));
    }
  }
  SetItem(f, 5, "MINE");
  EXPECT_TRUE(HasCode(f.add(), ErrorCode::kOutOfOrder)) << "opened inside the group, it is in it";
}

DK_BACKEND_TESTS(RecordBuildsTest);

}  // namespace
}  // namespace dk
