#include "data/numbering.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "data/cards.h"
#include "data/codes.h"
#include "data/holdings.h"
#include "data/players.h"
#include "data/values.h"
#include "data/wants.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk {
namespace {

using dk::testing::ScratchDir;

// The three files that number their records, each by its own key and field.
struct Numbered {
  const char* name;
  const FileDecl* decl;
  KeyRef key;
  const char* field;
};

const Numbered kNumbered[] = {
    {"players", &kPlayerDecl, PLA::PLA_KEY, "NAMENUM"},
    {"cards", &kCardDecl, CAR::CARD_UNIQUE, "UNIQUENUM"},
    {"inventory", &kInventrDecl, INV::INV_KEY2, "INVUNIQUE"},
};

void PrintTo(const Numbered& numbered, std::ostream* os) { *os << numbered.name; }

class NumberingTest : public ::testing::TestWithParam<Numbered> {
 protected:
  NumberingTest()
      : dir_(scratch_.path()),
        file_(*GetParam().decl, dir_),
        sales_(dir_),
        other_(*GetParam().decl, dir_) {
    dir_.set_stop_handler([this](const FileDecl&, const Status& s) { stops_.push_back(s.text()); });
  }
  void SetUp() override {
    ASSERT_TRUE(IsOk(file_.create()));
    ASSERT_TRUE(IsOk(sales_.create()));
  }
  void TearDown() override { EXPECT_TRUE(stops_.empty()) << stops_.front(); }

  static int32_t Field(const RecordFile& file) {
    Long v;
    std::memcpy(v.bytes.data(), file.record().data() + NumberField().offset, 4);
    return v.get();
  }
  int32_t Field() const { return Field(file_); }
  void SetField(int32_t n) {
    Long v;
    v = n;
    std::memcpy(file_.record().data() + NumberField().offset, v.bytes.data(), 4);
  }
  static const FieldDecl& NumberField() { return *GetParam().decl->field(GetParam().field); }

  // Fills the buffer of `file` so that no other unique key refuses it
  // (players' names are a unique key).
  static void Fill(RecordFile& file, int32_t seed) {
    file.clear();
    auto bytes = file.record();
    const std::string tag = std::to_string(seed) + "-";
    for (size_t k = 0; k < bytes.size(); ++k)
      bytes[k] = static_cast<std::byte>(tag[k % tag.size()]);
  }
  // Adds records with these numbers as they are.
  void Add(std::initializer_list<int32_t> numbers) {
    for (int32_t n : numbers) {
      Fill(file_, n);
      SetField(n);
      ASSERT_TRUE(IsOk(file_.add())) << n;
    }
  }
  void Delete(int32_t n) {
    file_.clear();
    SetField(n);
    ASSERT_TRUE(IsOk(file_.get(GetParam().key))) << n;
    ASSERT_TRUE(IsOk(file_.erase())) << n;
  }
  int32_t Next() {
    int32_t number = -1;
    Status s = NextNumber(sales_, file_, &number);
    EXPECT_TRUE(IsOk(s)) << s.text();
    return number;
  }
  // Adds a record numbered at the write; returns its number.
  int32_t AddNew(RecordFile& file, int32_t seed) {
    Fill(file, seed);
    Status s = AddNumbered(sales_, file);
    EXPECT_TRUE(IsOk(s)) << s.text();
    return Field(file);
  }
  bool Holds(int32_t n) {
    file_.clear();
    SetField(n);
    return file_.get(GetParam().key).ok();
  }

  ScratchDir scratch_;
  DataDir dir_;
  RecordFile file_;
  File<CardsoldRecord> sales_;
  RecordFile other_;  // the same file as another program holds it
  std::vector<std::string> stops_;
};

TEST_P(NumberingTest, FirstNumberOfAnEmptyFileIsOne) {
  EXPECT_EQ(Next(), 1);
  EXPECT_EQ(AddNew(file_, 1), 1);
}

TEST_P(NumberingTest, HighestPlusOneWhateverTheGaps) {
  Add({57, 3, 12});
  EXPECT_EQ(Next(), 58);
  Delete(3);
  Delete(12);
  EXPECT_EQ(Next(), 58) << "gaps below the highest number are not filled";
}

// The record with the highest number goes (an item whose every copy was
// sold): its number is not given to the next record.
TEST_P(NumberingTest, ANumberGivenIsNotGivenAgainAfterItsDeletion) {
  Add({1, 57});
  ASSERT_EQ(AddNew(file_, 2), 58);
  Delete(58);
  EXPECT_EQ(Next(), 59);
  EXPECT_EQ(AddNew(file_, 3), 59);
  file_.close();  // the mark is kept in the file
  Delete(59);
  EXPECT_EQ(Next(), 60);
}

// A sale keeps the number of what it sold: a file that lost its highest
// record before numbers were kept still numbers above the sale.
TEST_P(NumberingTest, NumbersASaleKeepsAreNotGivenAgain) {
  Add({1, 57});
  sales_.clear();
  const FieldDecl& kept = *kCardsoldDecl.field(GetParam().field);
  Long v;
  v = 80;
  std::memcpy(sales_.record().data() + kept.offset, v.bytes.data(), 4);
  ASSERT_TRUE(IsOk(sales_.add()));
  EXPECT_EQ(Next(), 81);
  EXPECT_EQ(AddNew(file_, 4), 81);
}

// Two programs took the same number for a new record before either wrote:
// the write takes it again, and both records are stored.
TEST_P(NumberingTest, TheNumberIsTakenAgainAtTheWrite) {
  Add({4});
  ASSERT_EQ(Next(), 5);  // this program shows 5
  int32_t shown_there = -1;
  ASSERT_TRUE(IsOk(NextNumber(sales_, other_, &shown_there)));
  ASSERT_EQ(shown_there, 5);  // the other program as well
  EXPECT_EQ(AddNew(other_, 7), 5);
  EXPECT_EQ(AddNew(file_, 8), 6);
  EXPECT_TRUE(Holds(5));
  EXPECT_TRUE(Holds(6));
}

TEST_P(NumberingTest, TwoProcessesAddingAtOnceStoreEveryRecord) {
  constexpr int kEach = 40;
  file_.close();
  sales_.close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  bool in_child = child == 0;
  {
    DataDir dir(scratch_.path());
    RecordFile file(*GetParam().decl, dir);
    File<CardsoldRecord> sales(dir);
    int failures = 0;
    for (int i = 0; i < kEach; ++i) {
      Fill(file, (in_child ? 1000 : 0) + i);
      if (!AddNumbered(sales, file).ok()) ++failures;
    }
    if (in_child) _exit(failures == 0 ? 0 : 1);
    EXPECT_EQ(failures, 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(file_.records(), 2 * kEach);
  for (int32_t n = 1; n <= 2 * kEach; ++n) EXPECT_TRUE(Holds(n)) << n;
}

TEST_P(NumberingTest, LeavesAClearedBufferHoldingTheNumber) {
  Add({4});
  auto bytes = file_.record();
  bytes[bytes.size() - 1] = std::byte{'X'};  // something left from before
  ASSERT_EQ(Next(), 5);
  EXPECT_EQ(Field(), 5);
  std::vector<std::byte> cleared(bytes.begin(), bytes.end());
  file_.clear();
  SetField(5);
  EXPECT_TRUE(std::equal(cleared.begin(), cleared.end(), file_.record().begin()))
      << "every other field is blank or zero";
}

TEST_P(NumberingTest, NoNumberBeyondTheLargestLong) {
  Add({std::numeric_limits<int32_t>::max()});
  int32_t number = -1;
  Status s = NextNumber(sales_, file_, &number);
  EXPECT_TRUE(HasCode(s, ErrorCode::kDuplicateKey)) << s.text();
  EXPECT_EQ(number, -1);
  Fill(file_, 9);
  SetField(12);
  s = AddNumbered(sales_, file_);
  EXPECT_TRUE(HasCode(s, ErrorCode::kDuplicateKey)) << s.text();
  EXPECT_EQ(Field(), 12) << "the buffer's number as it came";
  EXPECT_EQ(file_.records(), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, NumberingTest, ::testing::ValuesIn(kNumbered),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Numbering, FilesWithoutARunningNumberAreRefused) {
  ScratchDir scratch;
  DataDir dir(scratch.path());
  File<CardsoldRecord> sales(dir);
  File<PositionRecord> pos(dir);
  ASSERT_TRUE(IsOk(pos.create()));
  int32_t number = -1;
  EXPECT_TRUE(HasCode(NextNumber(sales, pos, &number), ErrorCode::kBadRequest));
  EXPECT_TRUE(HasCode(AddNumbered(sales, pos), ErrorCode::kBadRequest));
  EXPECT_EQ(pos.records(), 0);
}

// No sale refers to a want: its number needs no sales file, and a number
// given is not given again after its want is deleted.
TEST(Numbering, WantsAreNumberedWithoutTheSales) {
  ScratchDir scratch;
  DataDir dir(scratch.path());
  File<CardsoldRecord> sales(dir);  // no such file
  File<WantRecord> wants(dir);
  ASSERT_TRUE(IsOk(wants.create()));
  wants.clear();
  wants->WANTNUM = 7;
  ASSERT_TRUE(IsOk(wants.add()));
  int32_t number = 0;
  ASSERT_TRUE(IsOk(NextNumber(sales, wants, &number)));
  EXPECT_EQ(number, 8);
  ASSERT_TRUE(IsOk(AddNumbered(sales, wants)));
  EXPECT_EQ(wants->WANTNUM.get(), 8);
  ASSERT_TRUE(IsOk(wants.erase()));
  ASSERT_TRUE(IsOk(NextNumber(sales, wants, &number)));
  EXPECT_EQ(number, 9);
}

// A file that cannot be opened gives its error, never the number 1.
TEST(Numbering, ErrorOfAnUnreadableFileIsPassedOn) {
  ScratchDir scratch;
  {
    std::ofstream garbage(scratch.path() + "/PLAYER.DAT", std::ios::binary);
    garbage << std::string(4096, '\x5a');
  }
  DataDir dir(scratch.path());
  std::vector<std::string> stops;
  dir.set_stop_handler([&](const FileDecl& decl, const Status& s) {
    stops.push_back(std::string(decl.label) + s.text());
  });
  File<CardsoldRecord> sales(dir);
  ASSERT_TRUE(IsOk(sales.create()));
  File<PlayerRecord> pla(dir);
  int32_t number = -1;
  Status s = NextNumber(sales, pla, &number);
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(number, -1);
  EXPECT_EQ(stops.size(), 1u);
}

}  // namespace
}  // namespace dk
