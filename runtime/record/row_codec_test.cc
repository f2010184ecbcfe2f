/*
 * Checks the codec against a real in-memory SQLite table whose columns are built from the codec's
 * own column list. Most checks pass a record through an insert and a select and compare what comes
 * back; the last one plants out-of-range values with plain SQL and only reads. The fixture
 * prepares both statements once, so each use must reset them before the next.
 */
#include "runtime/record/row_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/record/field_types.h"
#include "runtime/record/sqlite_db.h"
#include "runtime/testing/status_check.h"

using dk::testing::IsOk;

namespace dk {
namespace {

// The decimal shapes of the data files: telephone numbers, averages,
// amounts; a long string; a memo.
struct Rec {
  Decimal<11, 0> PHONE;
  // No digits before the point: the scaled range is -999 to 999, or -.999 to .999.
  Decimal<0, 3> AVERAGE;
  Decimal<7, 2> AMOUNT;
  Decimal<3, 2> ERA;
  String<40> TEXT;
};
// Offsets and sizes must match the layout of Rec, since the codec addresses the struct as raw
// bytes: 6 + 2 + 5 + 3 puts TEXT at 16, and its 40 bytes end the record at 56.
constexpr FieldDecl kFields[] = {
    {"PHONE", FieldType::kDecimal, 0, 6, 11, 0}, {"AVERAGE", FieldType::kDecimal, 6, 2, 0, 3},
    {"AMOUNT", FieldType::kDecimal, 8, 5, 7, 2}, {"ERA", FieldType::kDecimal, 13, 3, 3, 2},
    {"TEXT", FieldType::kString, 16, 40},
};
// The codec keeps a reference to this, which static storage keeps valid for each fixture.
constexpr FileDecl kDecl{.file_name = "R.DAT",
                         .prefix = "R",
                         .label = "",
                         .record_size = sizeof(Rec),
                         .fields = kFields,
                         .keys = {},
                         .memo = {"MEMO", 8}};

// Writes a record into a row of an in-memory table and reads it back.
class RowRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(IsOk(db.open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)));
    std::string cols, params, names;
    for (size_t c = 0; c < rows.columns().size(); ++c) {
      cols += (c ? ", " : "") + std::string(rows.columns()[c].name) + " " +
              std::string(rows.columns()[c].sql_type);
      names += (c ? ", " : "") + std::string(rows.columns()[c].name);
      // Four decimals, the string and the memo make six placeholders, in the order in which bind
      // numbers them.
      params += c ? ", ?" : "?";
    }
    ASSERT_TRUE(IsOk(db.exec("CREATE TABLE t(" + cols + ")")));
    ASSERT_TRUE(IsOk(db.prepare("INSERT INTO t VALUES(" + params + ")", insert)));
    ASSERT_TRUE(IsOk(db.prepare("SELECT " + names + " FROM t", select)));
  }

  // The record as stored and read back, and the memo likewise.
  std::pair<Rec, std::string> RoundTrip(const Rec& in, std::string_view memo) {
    char memo_in[8];
    // Blank padding gives the memo the full 8 bytes that the codec reads, whatever the length
    // passed in; longer memos are cut.
    std::memset(memo_in, ' ', 8);
    std::memcpy(memo_in, memo.data(), std::min<size_t>(memo.size(), 8));
    (void)db.exec("DELETE FROM t");
    rows.bind(insert, 1, reinterpret_cast<const std::byte*>(&in), memo_in);
    EXPECT_EQ(insert.step(), SQLITE_DONE);
    // The codec binds text without copying, so in and memo_in must stay unchanged up to this
    // reset.
    insert.reset();
    Rec out{};
    char memo_out[8];
    EXPECT_EQ(select.step(), SQLITE_ROW);
    // Must come before the reset, after which the statement has no current row.
    rows.read(select, 0, reinterpret_cast<std::byte*>(&out), memo_out);
    select.reset();
    return {out, std::string(memo_out, 8)};
  }

  RowCodec rows{kDecl};
  sqlite::Db db;
  // Declared after db so that the statements are destroyed before their connection.
  sqlite::Stmt insert, select;
};

// Decimals with a fraction pass through a double and must round back to the same scaled integer:
// AMOUNT 1999999 is stored as 19999.99 and has to return as 1999999.
TEST_F(RowRoundTrip, DecimalsComeBackExactly) {
  struct Case {
    int64_t phone, average, amount, era;  // scaled values
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {99999999999, 999, 999999999, 99999},      // the largest of each
      {-99999999999, -999, -999999999, -99999},  // the smallest
      {6175551234, 333, 1, 1},                   // .333, 0.01
      {1, 1, 1999999, 335},                      // .001, 19999.99, 3.35
      {42, 667, -5, 1000},                       // .667, -0.05, 10.00
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.phone) + " " + std::to_string(c.amount));
    Rec in{};
    ASSERT_TRUE(in.PHONE.set_scaled(c.phone));
    ASSERT_TRUE(in.AVERAGE.set_scaled(c.average));
    ASSERT_TRUE(in.AMOUNT.set_scaled(c.amount));
    ASSERT_TRUE(in.ERA.set_scaled(c.era));
    in.TEXT = "x";
    auto [out, memo] = RoundTrip(in, "");
    EXPECT_EQ(out.PHONE.scaled(), c.phone);
    EXPECT_EQ(out.AVERAGE.scaled(), c.average);
    EXPECT_EQ(out.AMOUNT.scaled(), c.amount);
    EXPECT_EQ(out.ERA.scaled(), c.era);
    // Also covers the blank padding of TEXT and the encoded form of the decimals, which equal
    // scaled values would not prove.
    EXPECT_EQ(std::memcmp(&out, &in, sizeof in), 0) << "byte for byte";
  }
}

TEST_F(RowRoundTrip, StringsKeepEveryByte) {
  // Explicit lengths keep the embedded and final zero bytes, which a plain literal would cut off.
  // The 40 high bytes take the non-ASCII path and grow in UTF-8, yet must fit the field again.
  const std::string texts[] = {
      std::string("\x1b&l1O\x1b(s16.66H", 14),  // a printer control string
      std::string("a\0b\0", 4),                 // zero bytes, one at the end
      std::string(40, ' '),                     // all blank
      std::string(40, '\xff'),                  // all high bytes, full length
      "trailing tab\t",
      " leading blank",
  };
  for (const std::string& t : texts) {
    Rec in{};
    in.TEXT = t;
    auto [out, memo] = RoundTrip(in, "memo\x01");
    EXPECT_EQ(out.TEXT.raw(), in.TEXT.raw());
    EXPECT_EQ(memo, std::string("memo\x01   ", 8));
  }
}

// Scaled, 5.5 is 5500 and clamps to 999, and -1e12 clamps to -999999999. The value 123.456 is in
// range but has a decimal too many, so it rounds from 12345.6 to 12346.
TEST_F(RowRoundTrip, ValuesThatDoNotFitAreClamped) {
  // A row changed with another tool: too large for the field.
  ASSERT_TRUE(IsOk(db.exec("INSERT INTO t VALUES(1e15, 5.5, -1e12, 123.456, 'x', 'y')")));
  Rec out{};
  char memo[8];
  ASSERT_EQ(select.step(), SQLITE_ROW);
  rows.read(select, 0, reinterpret_cast<std::byte*>(&out), memo);
  select.reset();
  EXPECT_EQ(out.PHONE.scaled(), 99999999999);
  EXPECT_EQ(out.AVERAGE.scaled(), 999);
  EXPECT_EQ(out.AMOUNT.scaled(), -999999999);
  EXPECT_EQ(out.ERA.scaled(), 12346);
}

}  // namespace
}  // namespace dk
