/*
 * Checks that a VarRef writes through to the variable it was made from, and that a value which
 * does not fit returns false and leaves the variable as it was. Numbers travel as an integer with
 * a count of implied decimals, so 300 with 2 means 3.00. A MemberRef names a member without an
 * object and yields a usable VarRef only once bound to a record.
 */
#include "runtime/screen/var_ref.h"

#include <gtest/gtest.h>

namespace dk {
namespace {

struct Rec {
  String<6> code;
  Long zip;
  Decimal<11, 0> phone;
};

TEST(VarRef, NumbersRefuseWhatDoesNotFit) {
  Short s;
  VarRef v = VarRef::Of(s);
  EXPECT_TRUE(v.set_scaled(32767, 0));
  EXPECT_FALSE(v.set_scaled(32768, 0));
  // The refused 32768 must not have wrapped or clamped the stored value.
  EXPECT_EQ(s.get(), 32767);
  EXPECT_FALSE(v.set_scaled(150, 2));  // 1.50 would lose its decimals
  EXPECT_TRUE(v.set_scaled(300, 2));   // 3.00
  EXPECT_EQ(s.get(), 3);

  Byte b;
  EXPECT_FALSE(VarRef::Of(b).set_scaled(-1, 0));
  EXPECT_FALSE(VarRef::Of(b).set_scaled(256, 0));

  Decimal<0, 3> avg;
  VarRef a = VarRef::Of(avg);
  EXPECT_TRUE(a.set_scaled(300, 3));
  EXPECT_EQ(a.scaled(3), 300);
  // No digit stands before the point, so 1.000 is already too large; .999 is the top.
  EXPECT_FALSE(a.set_scaled(1000, 3));
  EXPECT_TRUE(a.set_scaled(5, 1));  // .5 -> .500
  EXPECT_EQ(avg.scaled(), 500);

  int choice = 0;
  VarRef c = VarRef::Of(choice);
  EXPECT_TRUE(c.set_scaled(13, 0));
  EXPECT_EQ(choice, 13);
  EXPECT_EQ(c.scaled(2), 1300);
}

TEST(VarRef, TextsRefuseTooLongTexts) {
  String<3> s;
  VarRef v = VarRef::Of(s);
  EXPECT_TRUE(v.set_text("AB"));
  EXPECT_EQ(s.raw(), "AB ");
  EXPECT_TRUE(v.set_text("XYZ   "));  // trailing blanks do not count
  EXPECT_FALSE(v.set_text("WXYZ"));
  EXPECT_EQ(s.raw(), "XYZ");
  EXPECT_TRUE(v.set_text(std::string_view()));  // empties it
  EXPECT_EQ(s.raw(), "   ");

  std::string line;
  // A std::string has no width of its own, so the limit of 5 is given here.
  VarRef l = VarRef::Of(line, 5);
  EXPECT_TRUE(l.set_text("hello"));
  EXPECT_FALSE(l.set_text("hello!"));
  EXPECT_EQ(l.text(), "hello");
  EXPECT_FALSE(l.set_scaled(1, 0));
}

TEST(MemberRef, BindsOnlyToItsOwnStruct) {
  static constexpr MemberRef kCode = MemberRef::Of<&Rec::code>();
  static constexpr MemberRef kPhone = MemberRef::Of<&Rec::phone>();
  Rec rec;
  VarRef code = kCode.bind(rec);
  ASSERT_TRUE(code.bound());
  EXPECT_TRUE(code.set_text("TOPPS"));
  EXPECT_EQ(rec.code, "TOPPS");
  VarRef phone = kPhone.bind(rec);
  EXPECT_EQ(phone.type(), VarType::kDecimal);
  EXPECT_TRUE(phone.set_scaled(3125551234, 0));
  EXPECT_EQ(rec.phone.scaled(), 3125551234);

  struct Other {
    String<6> code;
  } other;
  // Same member name, type and offset as in Rec, yet the result is unbound: the struct's type
  // decides.
  EXPECT_FALSE(kCode.bind(other).bound());
  EXPECT_TRUE(MemberRef().empty());
}

}  // namespace
}  // namespace dk
