#include "runtime/record/got_memo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dk::record_impl {
namespace {

const std::vector<std::byte> kRecord(100, std::byte{7});

std::string Value(int n) { return "V" + std::to_string(n); }

TEST(GotMemoTest, AnswersWhatWasKeptAndThatNoneWasFound) {
  GotMemo memo(1 << 20);
  memo.reset(2);
  EXPECT_EQ(memo.find(0, "A"), nullptr);
  memo.keep(0, "A", 12, kRecord);
  memo.keep(1, "A", 0, {});
  const GotMemo::Entry* a = memo.find(0, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->pointer, 12);
  EXPECT_EQ(a->buffer, kRecord);
  // The same value of another key is another entry: it found none.
  const GotMemo::Entry* none = memo.find(1, "A");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->pointer, 0);
  EXPECT_EQ(memo.find(0, "B"), nullptr);
}

TEST(GotMemoTest, KeepsNoMoreThanItsBudget) {
  GotMemo memo(64 * 1024);
  memo.reset(1);
  int kept = 0;
  for (int n = 0; n < 2000; ++n) {
    memo.keep(0, Value(n), n + 1, kRecord);
    if (memo.find(0, Value(n)) != nullptr) ++kept;
  }
  EXPECT_LE(memo.bytes(), 64u * 1024);
  EXPECT_GT(kept, 100);   // about 64 KB of 100-byte records and their entries
  EXPECT_LT(kept, 2000);  // and not all of them
  memo.reset(1);
  EXPECT_EQ(memo.bytes(), 0u);
  EXPECT_EQ(memo.find(0, Value(0)), nullptr);
}

// Once the budget is spent, gets of values never repeated give the key up
// after a window (its records let go); a key whose values come back stays.
TEST(GotMemoTest, GivesUpAKeyWhoseValuesDoNotRepeat) {
  GotMemo memo(size_t{256} << 10);
  memo.reset(2);
  memo.keep(1, "TEAM", 5, kRecord);
  for (int n = 0; n < 3 * GotMemo::kWindow; ++n) {
    if (memo.find(0, Value(n)) == nullptr) memo.keep(0, Value(n), n + 1, kRecord);
    EXPECT_NE(memo.find(1, "TEAM"), nullptr);
  }
  EXPECT_TRUE(memo.given_up(0));
  EXPECT_FALSE(memo.given_up(1));
  EXPECT_EQ(memo.find(0, Value(0)), nullptr);
  memo.keep(0, Value(0), 1, kRecord);
  EXPECT_EQ(memo.find(0, Value(0)), nullptr);
  EXPECT_LT(memo.bytes(), 1024u);  // only the team's record is left
  memo.reset(2);
  EXPECT_FALSE(memo.given_up(0));
}

// While the budget lasts a key repeating no value is kept; once it is
// nearly spent, one repeating a value in 10 still is, one in 50 no longer.
TEST(GotMemoTest, KeepsAKeyThatRepeatsOftenEnoughForItsBudget) {
  struct Case {
    size_t budget;
    int every;  // one get in this many repeats the value before
    bool given_up;
  };
  for (const Case c : {Case{size_t{64} << 20, 1 << 30, false}, Case{size_t{64} << 10, 10, false},
                       Case{size_t{64} << 10, 50, true}}) {
    GotMemo memo(c.budget);
    memo.reset(1);
    // The values repeated are kept first, so that a full memo holds them.
    for (int r = 0; r < 100; ++r) memo.keep(0, "R" + std::to_string(r), r + 1, kRecord);
    for (int n = 1; n <= 4 * GotMemo::kWindow; ++n) {
      const std::string v = n % c.every == 0 ? "R" + std::to_string(n % 100) : Value(n);
      if (memo.find(0, v) == nullptr) memo.keep(0, v, n + 1, kRecord);
    }
    EXPECT_EQ(memo.given_up(0), c.given_up) << c.budget << " bytes, one in " << c.every;
  }
}

}  // namespace
}  // namespace dk::record_impl
