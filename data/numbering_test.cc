#include "data/numbering.h"

#include <gtest/gtest.h>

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
#include "data/holdings.h"
#include "data/players.h"

namespace dk {
namespace {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "numbering_XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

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
  NumberingTest() : dir_(scratch_.path()), file_(*GetParam().decl, dir_) {
    dir_.set_stop_handler([this](const FileDecl&, const Status& s) { stops_.push_back(s.text()); });
  }
  void SetUp() override { ASSERT_TRUE(file_.create().ok()); }
  void TearDown() override { EXPECT_TRUE(stops_.empty()) << stops_.front(); }

  int32_t Field() const {
    Long v;
    std::memcpy(v.bytes.data(), file_.record().data() + NumberField().offset, 4);
    return v.get();
  }
  void SetField(int32_t n) {
    Long v;
    v = n;
    std::memcpy(file_.record().data() + NumberField().offset, v.bytes.data(), 4);
  }
  const FieldDecl& NumberField() const { return *GetParam().decl->field(GetParam().field); }

  // Adds records with these numbers; other fields differ so that no other
  // unique key refuses them.
  void Add(std::initializer_list<int32_t> numbers) {
    for (int32_t n : numbers) {
      file_.clear();
      // Other fields distinct per record (players' names are a unique key).
      auto bytes = file_.record();
      for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<std::byte>('A' + (n % 26 + static_cast<int32_t>(k)) % 26);
      SetField(n);
      ASSERT_TRUE(file_.add().ok()) << n;
    }
  }
  void Delete(int32_t n) {
    file_.clear();
    SetField(n);
    ASSERT_TRUE(file_.get(GetParam().key).ok()) << n;
    ASSERT_TRUE(file_.erase().ok()) << n;
  }
  int32_t Next() {
    int32_t number = -1;
    Status s = NextNumber(file_, GetParam().key, &number);
    EXPECT_TRUE(s.ok()) << s.text();
    return number;
  }

  ScratchDir scratch_;
  DataDir dir_;
  RecordFile file_;
  std::vector<std::string> stops_;
};

TEST_P(NumberingTest, FirstNumberOfAnEmptyFileIsOne) {
  int32_t highest = -1;
  ASSERT_TRUE(HighestNumber(file_, GetParam().key, &highest).ok());
  EXPECT_EQ(highest, 0);
  EXPECT_EQ(Next(), 1);
}

TEST_P(NumberingTest, HighestPlusOneWhateverTheGaps) {
  Add({57, 3, 12});
  EXPECT_EQ(Next(), 58);
  Delete(3);
  Delete(12);
  EXPECT_EQ(Next(), 58) << "gaps below the highest number are not filled";
}

TEST_P(NumberingTest, HighestNumberIsGivenAgainAfterItsDeletion) {
  Add({1, 57, 58});
  Delete(58);
  EXPECT_EQ(Next(), 58);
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
  Status s = NextNumber(file_, GetParam().key, &number);
  EXPECT_TRUE(s.is(ErrorCode::kDuplicateKey)) << s.text();
  EXPECT_EQ(number, -1);
}

INSTANTIATE_TEST_SUITE_P(Files, NumberingTest, ::testing::ValuesIn(kNumbered),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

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
  File<PlayerRecord> pla(dir);
  int32_t number = -1;
  Status s = NextNumber(pla, PLA::PLA_KEY, &number);
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(number, -1);
  EXPECT_EQ(stops.size(), 1u);
}

}  // namespace
}  // namespace dk
