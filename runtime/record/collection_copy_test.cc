// Copies of a collection between a folder and a server: whole, and all or
// nothing.
#include "runtime/record/collection_copy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "runtime/record/record_test_util.h"

namespace dk {
namespace {

using ::testing::HasSubstr;
using testing::HasCode;
using testing::IsOk;
using testing::ItemFile;
using testing::kIdKey;
using testing::kItemDecl;
using testing::kPriceIndex;
using testing::ReadIds;
using testing::ScratchDir;
using testing::SetItem;

// Shares its record layout, fields and keys with kItemDecl, so ItemFile and the helpers below work
// on either file.
constexpr FileDecl kOtherDecl{
    .file_name = "OTHER.DAT",
    .prefix = "OTH",
    .label = "OTHER: ",
    .record_size = sizeof(testing::ItemRecord),
    .fields = testing::kItemFields,
    .keys = testing::kItemKeys,
    .memo = {"NOTES", 20},
};
// The copies run in this order, so ITEMS.DAT is done before OTHER.DAT.
constexpr const FileDecl* kBoth[] = {&kItemDecl, &kOtherDecl};

struct Stored {
  std::vector<std::byte> record;
  std::string memo;
  bool operator==(const Stored&) const = default;
};

// Every record of the file by pointer, as the buffer reads it.
std::map<Pointer, Stored> AllRecords(RecordFile& f) {
  // Keyed by pointer, so comparing two maps compares the pointers as well as the contents, and the
  // last entry has the highest pointer.
  std::map<Pointer, Stored> all;
  EXPECT_TRUE(IsOk(f.set_record_order()));
  while (f.next().ok())
    all[f.pointer()] = {{f.record().begin(), f.record().end()}, {f.memo().begin(), f.memo().end()}};
  return all;
}

// What a copy must keep of a file besides its records.
struct FileState {
  std::map<Pointer, Stored> records;
  int32_t next_id = 0;
  std::string file_id;
  int64_t changes = 0;
  std::vector<int> by_price;  // the index as its last build left it
};

// Opens the file through RecordFile, whether `dir` is a folder or a server, so states from both
// sides can be compared directly.
FileState StateOf(DataDir& dir, const FileDecl& decl) {
  ItemFile f(decl, dir);
  FileState s;
  EXPECT_TRUE(IsOk(f.open()));
  s.records = AllRecords(f);
  // Asking does not use the number up: the round-trip test asks on each side and still expects the
  // next record added to get it.
  EXPECT_TRUE(IsOk(f.next_number(KeyRef{&decl, 0}, 0, &s.next_id)));
  RecordFile::ChangesSince changes;
  EXPECT_TRUE(IsOk(f.changes_since(0, &changes)));
  s.file_id = changes.file_id;
  s.changes = changes.changes;
  EXPECT_TRUE(IsOk(f.set(KeyRef{&decl, kPriceIndex.index})));
  s.by_price = ReadIds(f);
  return s;
}

// A file with gaps between its pointers, a number given to a record since
// deleted, texts with a NUL and characters beyond ASCII, a memo, and an
// index built before the last add (so it does not hold that record).
void FillItems(DataDir& dir, const FileDecl& decl) {
  // Adds five records, erases two, builds the price index and adds a sixth, which leaves four
  // records but three in the index.
  ItemFile f(decl, dir);
  ASSERT_TRUE(IsOk(f.create()));
  // The literal is split after \x81 because a hex escape takes in every hex digit that follows,
  // and the C would be one.
  const char* names[] = {"ALPHA", "BR\x81"
                                  "CKE",
                         "NUL\0X", "DELTA", "ECHO"};
  for (int k = 0; k < 5; ++k) {
    // strlen would stop at the NUL and give 3 for "NUL\0X", so its length of 5 is given outright.
    SetItem(f, 0, std::string_view(names[k], k == 2 ? 5 : std::strlen(names[k])), 1990 + k);
    ASSERT_TRUE(f->PRICE.set(10.25 * (5 - k)));
    // Values that a copy by way of rounded text would change: a very large negative one, and
    // multiples of 0.1, which have no exact binary form.
    f->RATIO = k == 3 ? -1e300 : 0.1 * k;
    std::copy_n("NOTE", 4, f.memo().begin());
    ASSERT_TRUE(IsOk(f.add_numbered(KeyRef{&decl, 0})));
  }
  // With pointers 2 and 5 erased, 1, 3 and 4 are left of the first five. A copy that numbered the
  // records afresh would not match.
  ASSERT_TRUE(IsOk(f.get(Pointer{2})));
  ASSERT_TRUE(IsOk(f.erase()));
  ASSERT_TRUE(IsOk(f.get(Pointer{5})));
  ASSERT_TRUE(IsOk(f.erase()));
  // The build comes before FOXTROT is added. A copy that built the index anew would list four
  // records by price instead of three.
  ASSERT_TRUE(IsOk(f.build(KeyRef{&decl, kPriceIndex.index})));
  SetItem(f, 0, "FOXTROT");
  ASSERT_TRUE(IsOk(f.add_numbered(KeyRef{&decl, 0})));
}

class CollectionCopyTest : public ::testing::Test {
 protected:
  void SetUp() override { DK_REQUIRE_SERVER(); }
  // Every call takes a fresh database, so a test must keep the DataDir it got to see the same
  // tables again.
  DataDir ServerDir() {
    DataDir dir(scratch_.path() + "/station");
    dir.set_database(testing::TestServer::Shared().fresh_database());
    return dir;
  }
  ScratchDir scratch_;
};

// Goes from a folder to a server and back to a second folder, comparing the whole FileState after
// each step, then adds a record on the server to see that numbering goes on.
TEST_F(CollectionCopyTest, ARoundTripKeepsEveryRecordAndWhatTheFileKnows) {
  DataDir folder(scratch_.path());
  FillItems(folder, kItemDecl);
  const FileState before = StateOf(folder, kItemDecl);
  // Five added, two erased, one added.
  ASSERT_EQ(before.records.size(), 4u);

  DataDir server = ServerDir();
  std::vector<CopiedFile> copied;
  ASSERT_TRUE(IsOk(CopyCollection(folder, server, kBoth, {}, &copied)));
  ASSERT_EQ(copied.size(), 1u) << "OTHER.DAT is in neither";
  EXPECT_EQ(copied[0].decl, &kItemDecl);
  EXPECT_EQ(copied[0].records, 4);
  const FileState on_server = StateOf(server, kItemDecl);
  EXPECT_EQ(on_server.records, before.records);
  EXPECT_EQ(on_server.next_id, before.next_id) << "numbers of deleted records stay given";
  EXPECT_EQ(on_server.file_id, before.file_id);
  EXPECT_EQ(on_server.changes, before.changes);
  EXPECT_EQ(on_server.by_price, before.by_price);

  // The copy back needs a folder of its own, as the first one still holds ITEMS.DAT and would be
  // refused.
  std::filesystem::create_directory(scratch_.path() + "/back");
  DataDir back(scratch_.path() + "/back");
  ASSERT_TRUE(IsOk(CopyCollection(server, back, kBoth, {}, &copied)));
  const FileState returned = StateOf(back, kItemDecl);
  EXPECT_EQ(returned.records, before.records);
  EXPECT_EQ(returned.next_id, before.next_id);
  EXPECT_EQ(returned.file_id, before.file_id);
  EXPECT_EQ(returned.changes, before.changes);
  EXPECT_EQ(returned.by_price, before.by_price);

  // Records added after the copy are numbered past every copied pointer.
  ItemFile f(kItemDecl, server);
  SetItem(f, 0, "GOLF");
  ASSERT_TRUE(IsOk(f.add_numbered(kIdKey)));
  EXPECT_GT(f.pointer(), before.records.rbegin()->first);
  // The copied file gives the very number that the original would have given next.
  EXPECT_EQ(f->ID, before.next_id);
}

// A second file that cannot go undoes the first: the copy is one transaction.
TEST_F(CollectionCopyTest, ADatabaseHoldingAFileGetsNothing) {
  DataDir folder(scratch_.path());
  FillItems(folder, kItemDecl);
  FillItems(folder, kOtherDecl);
  DataDir server = ServerDir();
  {
    // Only the second file of kBoth is on the server, so ITEMS.DAT has been copied within the
    // transaction by the time OTHER.DAT is refused.
    ItemFile other(kOtherDecl, server);
    ASSERT_TRUE(IsOk(other.create()));
    SetItem(other, 77, "THEIRS");
    ASSERT_TRUE(IsOk(other.add()));
  }
  std::vector<CopiedFile> copied;
  Status st = CopyCollection(folder, server, kBoth, {}, &copied);
  EXPECT_TRUE(HasCode(st, ErrorCode::kDuplicateKey));
  EXPECT_THAT(st.text(), HasSubstr("OTHER.DAT: the database holds a collection"));
  std::vector<const FileDecl*> held;
  ASSERT_TRUE(IsOk(HeldFiles(server, kBoth, &held)));
  EXPECT_THAT(held, ::testing::ElementsAre(&kOtherDecl)) << "ITEMS.DAT was not left behind";
  ItemFile other(kOtherDecl, server);
  ASSERT_TRUE(IsOk(other.open()));
  EXPECT_EQ(other.records(), 1);

  // kEmpty counts the records before it refuses, which gives another message than kNone; one
  // record makes it singular.
  st = CopyCollection(folder, server, kBoth, {.replace = CollectionCopy::Replace::kEmpty}, &copied);
  EXPECT_THAT(st.text(), HasSubstr("OTHER.DAT: the database holds 1 record of it"));
  ASSERT_TRUE(IsOk(CopyCollection(folder, server, kBoth, {.replace = CollectionCopy::Replace::kAll},
                                  &copied)));
  // THEIRS is gone: the tables were replaced, not added to.
  EXPECT_EQ(StateOf(server, kOtherDecl).records, StateOf(folder, kOtherDecl).records);
}

// Covers two refusals: stale keys in the source, found when it is opened, and a file that the
// target folder already has.
TEST_F(CollectionCopyTest, FilesAreRefusedBeforeAnythingIsCopied) {
  DataDir folder(scratch_.path());
  {
    ItemFile f(kItemDecl, folder);
    ASSERT_TRUE(IsOk(f.create()));
    SetItem(f, 1, "A");
    ASSERT_TRUE(IsOk(f.append()));  // stale keys until a build
  }
  DataDir server = ServerDir();
  std::vector<CopiedFile> copied;
  Status st = CopyCollection(folder, server, kBoth, {}, &copied);
  EXPECT_TRUE(HasCode(st, ErrorCode::kRebuildKeys));
  EXPECT_THAT(st.text(), HasSubstr("ITEMS.DAT: its keys must be rebuilt first"));

  // Into a folder that holds the file already.
  std::filesystem::create_directory(scratch_.path() + "/full");
  DataDir full(scratch_.path() + "/full");
  // Both sides get ITEMS.DAT: the server so that there is a source to copy, the folder so that it
  // stands in the way.
  FillItems(full, kItemDecl);
  FillItems(server, kItemDecl);
  st = CopyCollection(server, full, kBoth, {}, &copied);
  EXPECT_TRUE(HasCode(st, ErrorCode::kDuplicateKey));
  EXPECT_THAT(st.text(), HasSubstr("ITEMS.DAT is there already"));
}

}  // namespace
}  // namespace dk
