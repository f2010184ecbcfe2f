/*
 * Checks key encodings through their order rather than their exact bytes. Each case fills two
 * records, encodes both under the same key and compares the results with memcmp, expecting less or
 * equal. A second test checks that a key naming an unknown field is refused. The record, its field
 * table and its key table below describe one layout and have to agree.
 */
#include "runtime/record/key_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "runtime/record/field_types.h"
#include "runtime/testing/status_check.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk {
namespace {

// One field of each type, and a group over a number and a string.
struct Rec {
  // The offsets in kFields follow this member order with no padding between members: 0, 4, 6, 7,
  // 15 and 19. A change here needs the same change there.
  Long L;
  Short S;
  Byte B;
  Real R;
  Decimal<5, 2> D;
  String<4> T;
};
// The group ST starts at S and spans 19 bytes, up to offset 23, so it covers every field except L.
constexpr FieldDecl kFields[] = {
    {"L", FieldType::kLong, 0, 4},
    {"S", FieldType::kShort, 4, 2},
    {"B", FieldType::kByte, 6, 1},
    {"R", FieldType::kReal, 7, 8},
    {"D", FieldType::kDecimal, 15, 4, 5, 2},
    {"T", FieldType::kString, 19, 4},
    {"ST", FieldType::kGroup, 4, 2 + 1 + 8 + 4 + 4},
};
// Order::key is a position in this array, so new keys belong at the end: 0 is BY_L and 7 is
// BY_GROUP.
constexpr KeyDecl kKeys[] = {
    {"BY_L", KeyKind::kKey, false, {"L"}, 4},       {"BY_S", KeyKind::kKey, false, {"S"}, 2},
    {"BY_B", KeyKind::kKey, false, {"B"}, 1},       {"BY_R", KeyKind::kKey, false, {"R"}, 8},
    {"BY_D", KeyKind::kKey, false, {"D"}, 4},       {"BY_T", KeyKind::kKey, false, {"T"}, 4},
    {"BY_TL", KeyKind::kKey, false, {"T", "L"}, 8}, {"BY_GROUP", KeyKind::kKey, false, {"ST"}, 19},
};
constexpr FileDecl kDecl{.file_name = "K.DAT",
                         .prefix = "K",
                         .label = "",
                         .record_size = sizeof(Rec),
                         .fields = kFields,
                         .keys = kKeys,
                         .memo = {}};

std::vector<unsigned char> Encode(int key, const std::function<void(Rec&)>& fill) {
  // Zeroed first, so that fields a case leaves alone are the same in both records and cannot
  // decide the comparison.
  Rec r{};
  fill(r);
  KeyCodec codec;
  EXPECT_TRUE(IsOk(KeyCodec::Make(kDecl, kKeys[key], codec)));
  std::vector<unsigned char> out(static_cast<size_t>(codec.size()));
  codec.encode(reinterpret_cast<const std::byte*>(&r), out.data());
  return out;
}

struct Order {
  const char* what;
  int key;
  std::function<void(Rec&)> low, high;  // low sorts strictly before high; equal when same
  bool equal = false;
};

TEST(KeyCodec, EncodingsCompareAsTheKeyOrders) {
  const double inf = std::numeric_limits<double>::infinity();
  const Order cases[] = {
      {"negative below positive", 0, [](Rec& r) { r.L = -1; }, [](Rec& r) { r.L = 1; }},
      {"long extremes", 0, [](Rec& r) { r.L = INT32_MIN; }, [](Rec& r) { r.L = INT32_MAX; }},
      {"short by value", 1, [](Rec& r) { r.S = -300; }, [](Rec& r) { r.S = 2; }},
      {"byte is unsigned", 2, [](Rec& r) { r.B = 1; }, [](Rec& r) { r.B = 255; }},
      {"real by value", 3, [](Rec& r) { r.R = -2.5; }, [](Rec& r) { r.R = -2.25; }},
      {"real infinities", 3, [&](Rec& r) { r.R = -inf; }, [&](Rec& r) { r.R = inf; }},
      {"real zero signs", 3, [](Rec& r) { r.R = -0.0; }, [](Rec& r) { r.R = 0.0; }, true},
      {"decimal sign", 4, [](Rec& r) { (void)r.D.set(-0.01); }, [](Rec& r) { (void)r.D.set(0); }},
      {"decimal magnitude", 4, [](Rec& r) { (void)r.D.set(-100); },
       [](Rec& r) { (void)r.D.set(-99.99); }},
      {"string case", 5, [](Rec& r) { r.T = "ab"; }, [](Rec& r) { r.T = "AB"; }, true},
      {"string blank padded", 5, [](Rec& r) { r.T = "AB"; }, [](Rec& r) { r.T = "AB!"; }},
      {"control byte below blank", 5, [](Rec& r) { r.T = "A\x01"; }, [](Rec& r) { r.T = "A"; }},
      {"high bytes above letters", 5, [](Rec& r) { r.T = "Z"; }, [](Rec& r) { r.T = "\x82"; }},
      {"first component first", 6,
       [](Rec& r) {
         // L runs against T here, so the case fails if the second component is compared before the
         // first.
         r.T = "A";
         r.L = 9;
       },
       [](Rec& r) {
         r.T = "B";
         r.L = -9;
       }},
      {"second component on a tie", 6,
       [](Rec& r) {
         // The two texts differ only in case and therefore tie, which leaves the decision to L.
         r.T = "a";
         r.L = -9;
       },
       [](Rec& r) {
         r.T = "A";
         r.L = 9;
       }},
      {"group by its numbers", 7, [](Rec& r) { r.S = -1; }, [](Rec& r) { r.S = 1; }},
  };
  for (const Order& c : cases) {
    // Names the failing case in the output, since all cases share the same assertions.
    SCOPED_TRACE(c.what);
    auto low = Encode(c.key, c.low);
    auto high = Encode(c.key, c.high);
    // Stops the test here on a mismatch, because memcmp below reads low.size() bytes from both
    // vectors.
    ASSERT_EQ(low.size(), high.size());
    const int cmp = std::memcmp(low.data(), high.data(), low.size());
    if (c.equal)
      EXPECT_EQ(cmp, 0);
    else
      EXPECT_LT(cmp, 0);
  }
}

TEST(KeyCodec, UnknownComponentIsRefused) {
  // The first component is valid, so Make has to look past it to find the bad one.
  constexpr KeyDecl bad{"BAD", KeyKind::kKey, false, {"L", "NOPE"}, 4};
  KeyCodec codec;
  Status st = KeyCodec::Make(kDecl, bad, codec);
  EXPECT_TRUE(HasCode(st, ErrorCode::kBadRequest));
  // The message has to name the component at fault, not just carry the code.
  EXPECT_NE(st.text().find("NOPE"), std::string::npos) << st.text();
}

}  // namespace
}  // namespace dk
