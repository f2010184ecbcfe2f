// Key scripts through Accept: every field kind, its bad input, and how
// Accept, select and the completion pass move between fields.
#include <gtest/gtest.h>

#include "runtime/record/field_types.h"
#include "runtime/screen/colors.h"
#include "runtime/screen/field_format.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/screens.h"
#include "runtime/screen/virtual_terminal.h"

namespace dk {
namespace {

using key::kAccept;
using key::kEnter;
using key::kEsc;
using key::kReject;

constexpr Attr kBar = RoleAttr(ColorRole::kHighlightBar);

class Accept : public ::testing::Test {
 protected:
  // Opens a screen, alerts the reject and accept keys, as every procedure does.
  void Open(const ScreenLayout& layout) {
    s.open(layout);
    s.clear_alerts();
    s.alert(kReject);
    s.alert(kAccept);
  }
  // Types the keys, runs one Accept.
  int Run(std::initializer_list<int> keys) {
    vt.type(keys);
    return s.accept();
  }
  int RunText(std::string_view text, int last = kEnter) {
    vt.type_text(text);
    vt.type(last);
    return s.accept();
  }

  VirtualTerminal vt;
  Screens s{vt};
};

// ---- Moving between fields -------------------------------------------------------------

// A form's shape: hidden opening field, two data fields, hidden closing field.
constexpr FieldLayout kFormFields[] = {
    {.kind = FieldKind::kHidden, .row = 5, .col = 60},
    {.kind = FieldKind::kText, .row = 8, .col = 34, .width = 10, .flags = FieldFlag::kRequired},
    {.kind = FieldKind::kText, .row = 9, .col = 34, .width = 10},
    {.kind = FieldKind::kHidden, .row = 9, .col = 45},
};
constexpr ScreenLayout kForm{.fields = kFormFields};

class FormAccept : public Accept {
 protected:
  void SetUp() override {
    Open(kForm);
    s.bind(2, VarRef::Of(last));
    s.bind(3, VarRef::Of(first));
    s.show();
  }
  String<10> last, first;
};

TEST_F(FormAccept, HiddenFieldsPassAtOnceAndForwardCompletionReturns) {
  EXPECT_EQ(s.accept(), 0);  // the opening field passes without a key
  EXPECT_EQ(s.field(), 1);
  EXPECT_EQ(vt.keys_left(), 0u);

  EXPECT_EQ(RunText("RUTH"), kEnter);
  EXPECT_EQ(s.field(), 2);
  EXPECT_EQ(last, "RUTH");
  EXPECT_EQ(vt.text_at(8, 34, 10), "RUTH      ");

  EXPECT_EQ(RunText("GEORGE", key::kTab), key::kTab);
  EXPECT_EQ(s.field(), 3);
  EXPECT_EQ(s.accept(), key::kTab);  // the closing field completes with the key that led there
  EXPECT_EQ(s.field(), 4);
}

TEST_F(FormAccept, EscMovesBackWithoutReturningUntilTheOpeningField) {
  (void)s.accept();
  (void)RunText("RUTH");
  // Esc in field 3 goes back to field 2 (no return), Esc there reaches the
  // opening field, which completes with Esc.
  EXPECT_EQ(Run({'x', kEsc, kEsc}), kEsc);
  EXPECT_EQ(s.field(), 1);
  EXPECT_EQ(first, "x");  // a valid edit is kept on the way back
}

TEST_F(FormAccept, RequiredBlankIsNotAcceptedForward) {
  (void)s.accept();
  EXPECT_EQ(Run({kEnter, ' ', kEnter, kReject}), kReject);
  EXPECT_EQ(s.field(), 2);
  EXPECT_EQ(vt.beeps(), 2);
  EXPECT_TRUE(last.blank());
}

TEST_F(FormAccept, AlertedKeyReturnsAndUpdateTakesTheEdit) {
  (void)s.accept();
  EXPECT_EQ(Run({'A', 'B', kAccept}), kAccept);
  EXPECT_EQ(s.field(), 2);
  EXPECT_TRUE(last.blank());  // not stored until update()
  s.update();
  EXPECT_EQ(last, "AB");
}

TEST_F(FormAccept, AnEditInterruptedByAnAlertedKeyGoesOn) {
  s.alert(key::F(4));
  (void)s.accept();
  EXPECT_EQ(Run({'A', 'B', key::F(4)}), key::F(4));
  EXPECT_EQ(Run({'C', kEnter}), kEnter);
  EXPECT_EQ(last, "ABC");
}

TEST_F(FormAccept, UpdateLeavesVariablesTheProcedureChanged) {
  (void)s.accept();
  (void)RunText("RUTH");
  first = "BABE";  // a lookup copied a value into another field's variable
  EXPECT_EQ(Run({kAccept}), kAccept);
  s.update();
  EXPECT_EQ(first, "BABE");
}

TEST_F(FormAccept, ARangeOfKeysIsAlertedInOneCall) {
  s.alert(key::F(2), key::F(10));
  s.alert('a', 'c');
  s.alert('z', 'x');  // an empty range alerts nothing
  (void)s.accept();
  EXPECT_EQ(Run({'A', key::F(2)}), key::F(2));
  EXPECT_EQ(Run({key::F(9)}), key::F(9));
  EXPECT_EQ(Run({'c'}), 'c');
  EXPECT_EQ(Run({'d', 'y', 'z', kEnter}), kEnter);  // not alerted: typed
  EXPECT_EQ(last, "Adyz");
  s.clear_alerts();  // ranges go too
  EXPECT_FALSE(s.alerted('b'));
  EXPECT_FALSE(s.alerted(key::F(5)));
  EXPECT_EQ(Run({'b', kEnter}), kEnter);
  EXPECT_EQ(first, "b");
}

TEST_F(FormAccept, UnalertedAcceptAndRejectDoNothing) {
  s.clear_alerts();
  s.alert(key::F(9));
  (void)s.accept();
  EXPECT_EQ(Run({kAccept, kReject, 'Z', key::F(9)}), key::F(9));
  s.update();
  EXPECT_EQ(last, "Z");
}

TEST_F(FormAccept, CompletionPassRunsEveryFieldWithKeyCodeZero) {
  last = "RUTH";
  s.show();
  (void)s.accept();
  EXPECT_EQ(Run({kAccept}), kAccept);
  s.update();
  s.select_current();
  s.start_completion();
  EXPECT_EQ(s.accept(), 0);
  EXPECT_EQ(s.field(), 2);
  EXPECT_EQ(s.accept(), 0);
  EXPECT_EQ(s.field(), 3);
  EXPECT_EQ(s.accept(), 0);
  EXPECT_EQ(s.field(), 4);
  EXPECT_FALSE(s.in_completion());
  EXPECT_EQ(vt.keys_left(), 0u);
}

TEST_F(FormAccept, CompletionPassStopsAtARequiredBlankField) {
  (void)s.accept();
  EXPECT_EQ(Run({kAccept}), kAccept);
  s.select_current();
  s.start_completion();
  // Field 2 is required and blank: the pass stops and the user types.
  EXPECT_EQ(RunText("COBB"), kEnter);
  EXPECT_EQ(s.field(), 2);
  EXPECT_FALSE(s.in_completion());
  EXPECT_EQ(last, "COBB");
}

TEST_F(FormAccept, SelectingANumberEndsThePassARelativeSkipDoesNot) {
  last = "RUTH";
  s.show();
  (void)s.accept();
  s.select(2);
  s.start_completion();
  EXPECT_EQ(s.accept(), 0);
  EXPECT_EQ(s.field(), 2);
  s.select_relative(+2);  // over field 3
  EXPECT_TRUE(s.in_completion());
  EXPECT_EQ(s.accept(), 0);
  EXPECT_EQ(s.field(), 4);

  s.select(2);
  s.start_completion();
  s.select(3);
  EXPECT_FALSE(s.in_completion());
  EXPECT_EQ(RunText("TY"), kEnter);
  EXPECT_EQ(s.field(), 3);
}

TEST_F(FormAccept, EachOpenScreenKeepsItsOwnKeyAndField) {
  (void)s.accept();
  (void)RunText("RUTH");
  static constexpr FieldLayout kOne[] = {{.kind = FieldKind::kPause, .row = 1, .col = 1}};
  static constexpr ScreenLayout kOther{.rows = 3, .cols = 10, .fields = kOne};
  s.open(kOther);
  EXPECT_EQ(Run({'q'}), 'q');
  s.close();
  EXPECT_EQ(s.key(), kEnter);
  EXPECT_EQ(s.field(), 2);
  EXPECT_EQ(RunText("TY"), kEnter);
  EXPECT_EQ(s.field(), 3);  // the caller's screen goes on where it was
}

// Required fields of every kind: a blank value (zero for numbers and
// patterns, no item for options) is refused forward and stops the pass.
TEST_F(Accept, RequiredMeansNotBlankForEveryKind) {
  static constexpr Choice kItems[] = {{.text = "YES"}, {.text = "NO"}};
  struct Case {
    FieldLayout layout;
    std::string_view good;  // typed to make it acceptable
  };
  const Case cases[] = {
      {{.kind = FieldKind::kText, .row = 5, .col = 5, .width = 6, .flags = FieldFlag::kRequired},
       "a"},
      {{.kind = FieldKind::kNumber,
        .row = 5,
        .col = 5,
        .mask = "zzz9",
        .flags = FieldFlag::kRequired},
       "1987"},
      {{.kind = FieldKind::kDate, .row = 5, .col = 5, .flags = FieldFlag::kRequired}, "01011990"},
      {{.kind = FieldKind::kOption,
        .row = 5,
        .col = 5,
        .flags = FieldFlag::kRequired,
        .items = kItems},
       "y"},
  };
  for (const Case& c : cases) {
    FieldLayout fields[] = {{.kind = FieldKind::kHidden}, c.layout, {.kind = FieldKind::kHidden}};
    ScreenLayout layout{.fields = fields};
    String<6> text;
    Decimal<11, 0> number;
    bool is_text = c.layout.kind == FieldKind::kText || c.layout.kind == FieldKind::kOption;
    Open(layout);
    s.bind(2, is_text ? VarRef::Of(text) : VarRef::Of(number));
    s.show();
    int beeps = vt.beeps();
    s.select(2);
    EXPECT_EQ(Run({kEnter, kAccept}), kAccept) << static_cast<int>(c.layout.kind);
    EXPECT_EQ(vt.beeps() - beeps, 1);
    s.select(1);
    s.start_completion();
    EXPECT_EQ(s.accept(), 0);
    vt.type_text(c.good);
    EXPECT_EQ(Run({kEnter}), kEnter);  // the pass stopped at field 2 for the user
    EXPECT_EQ(s.field(), 2);
    EXPECT_FALSE(s.in_completion());
    EXPECT_TRUE(is_text ? !text.blank() : number.scaled() != 0);
    vt.clear_keys();
    s.close();
  }
}

// ---- Text fields ------------------------------------------------------------------------------

struct TextCase {
  const char* name;
  FieldFlags flags;
  std::string_view before;
  std::vector<int> keys;
  std::string_view stored;
};

TEST_F(Accept, TextFieldsEditAsTheirAttributesSay) {
  using key::kBackspace, key::kDel, key::kHome, key::kEnd, key::kIns, key::kLeft, key::kRight;
  const TextCase cases[] = {
      {"overwrite", {}, "ABCDEF", {'x', 'y', kEnter}, "xyCDEF"},
      {"insert", FieldFlag::kInsert, "ABCDEF", {'x', 'y', kEnter}, "xyABCDEF"},
      {"ins toggles", {}, "ABC", {kIns, 'x', kEnter}, "xABC"},
      {"insert refuses when full", FieldFlag::kInsert, "ABCDEFGH", {'x', kEnter}, "ABCDEFGH"},
      {"end then append", {}, "RUTH", {kEnd, 'S', kEnter}, "RUTHS"},
      {"backspace and del", {}, "ABCDEF", {kRight, kRight, kBackspace, kDel, kEnter}, "ADEF"},
      {"home", {}, "ABC", {kEnd, kHome, 'Z', kEnter}, "ZBC"},
      {"left", {}, "ABC", {kEnd, kLeft, 'Z', kEnter}, "ABZ"},
      {"upper case typed and there", FieldFlag::kUpper, "ruth", {kEnd, 'x', kEnter}, "RUTHX"},
      {"left justified", FieldFlag::kLeftJustify, "", {' ', ' ', 'a', 'b', kEnter}, "ab"},
      {"blanks kept", {}, "", {' ', ' ', 'a', kEnter}, "  a"},
      {"typing past the end", {}, "ABCDEFGH", {kEnd, 'x', kEnter}, "ABCDEFGH"},
      {"replace: first key takes all", FieldFlag::kReplace, "LONGNAME", {'A', '.', kEnter}, "A."},
      {"replace: moved first, edits", FieldFlag::kReplace, "LONGNAME", {kEnd, 'S', kEnter},
       "LONGNAME"},
      {"replace: backspace first", FieldFlag::kReplace, "AB", {kEnd, kBackspace, 'C', kEnter}, "AC"},
      {"replace: enter keeps", FieldFlag::kReplace, "KEEP", {kEnter}, "KEEP"},
  };
  for (const auto& c : cases) {
    FieldLayout fields[] = {{.kind = FieldKind::kText, .row = 3, .col = 5, .flags = c.flags}};
    ScreenLayout layout{.fields = fields};
    String<8> var;
    var = c.before;
    Open(layout);
    s.bind(1, VarRef::Of(var));
    s.show();
    for (int k : c.keys) vt.type(k);
    vt.type(kReject);
    (void)s.accept();
    EXPECT_EQ(var.text(), c.stored) << c.name;
    vt.clear_keys();
    s.close();
  }
}

// A text field of 5 characters, for variables that hold more.
constexpr FieldLayout kNarrowFields[] = {{.kind = FieldKind::kText, .row = 2, .col = 2, .width = 5},
                                         {.kind = FieldKind::kHidden, .row = 2, .col = 9}};
constexpr ScreenLayout kNarrowLayout{.fields = kNarrowFields};

// A field narrower than its variable: what lies beyond the field is not
// lost when the field is passed or edited.
TEST_F(Accept, ANarrowTextFieldKeepsTheRestOfItsVariable) {
  String<10> var;
  var.set("ABCDEFGHIJ");
  Open(kNarrowLayout);
  s.bind(1, VarRef::Of(var));
  s.show();
  EXPECT_EQ(vt.text_at(2, 2, 6), "ABCDE ");
  s.start_completion();
  EXPECT_EQ(s.accept(), 0);
  EXPECT_EQ(var.str(), "ABCDEFGHIJ");
  s.select(1);
  EXPECT_EQ(Run({'x', 'y', kEnter}), kEnter);
  EXPECT_EQ(var.str(), "xyCDEFGHIJ");
}

// A field narrower than its variable scrolls: all the variable holds can
// be typed, and the part around the cursor is shown.
TEST_F(Accept, ANarrowTextFieldScrollsToTakeAllItsVariableHolds) {
  String<12> var;
  Open(kNarrowLayout);
  s.bind(1, VarRef::Of(var));
  s.show();
  vt.type_text("ABCDEFGHIJKLM");  // one past the variable: refused
  vt.type(key::kHome);
  vt.type(kEnter);
  EXPECT_EQ(s.accept(), kEnter);
  EXPECT_EQ(var.str(), "ABCDEFGHIJKL");
  EXPECT_EQ(vt.beeps(), 1);
  EXPECT_EQ(vt.text_at(2, 2, 6), "ABCDE ");  // left: its start shows

  // While typing, the part around the cursor shows (an alerted key ends
  // the Accept with the edit pending).
  s.alert(key::F(2));
  s.select(1);
  EXPECT_EQ(Run({key::kEnd, key::F(2)}), key::F(2));
  EXPECT_EQ(vt.text_at(2, 2, 6), "HIJKL ");
  EXPECT_EQ(Run({key::kHome, key::F(2)}), key::F(2));
  EXPECT_EQ(vt.text_at(2, 2, 6), "ABCDE ");
  EXPECT_EQ(Run({key::kEnd, key::kBackspace, 'Z', kEnter}), kEnter);
  EXPECT_EQ(var.str(), "ABCDEFGHIJKZ");
}

TEST_F(Accept, UpperCaseFieldShowsTheOldTextInCapitalsAtOnce) {
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kText, .row = 3, .col = 5, .flags = FieldFlag::kUpper}};
  static constexpr ScreenLayout kLayout{.fields = kFields};
  String<8> var;
  var = "ruth";
  Open(kLayout);
  s.bind(1, VarRef::Of(var));
  s.show();
  EXPECT_EQ(vt.text_at(3, 5, 4), "ruth");
  EXPECT_EQ(Run({kAccept}), kAccept);
  EXPECT_EQ(vt.text_at(3, 5, 4), "RUTH");
  EXPECT_EQ(vt.cursor_row(), 3);
  EXPECT_EQ(vt.cursor_col(), 5);
  EXPECT_TRUE(vt.cursor_visible());
}

// ---- Number fields -----------------------------------------------------------------------------

TEST_F(Accept, NumberFieldsTakeOnlyWhatTheMaskHolds) {
  struct Case {
    std::string_view mask;
    int64_t before;  // scaled by 10^2
    std::string typed;
    int64_t stored;  // scaled by 10^2
    int beeps;
    std::string_view shown;
  } cases[] = {
      {"zz9", 0, "215", 21500, 0, "215"},
      {"zz9", 21500, "7", 700, 0, "  7"},   // the first digit replaces the old value
      {"zz9", 0, "1234", 12300, 1, "123"},  // a fourth digit is refused
      {"zz9", 0, "1a2", 1200, 1, " 12"},
      {"zz9", 0, "-5", 500, 1, "  5"},  // no sign position
      {"z9.99", 0, "3.456", 345, 1, " 3.45"},
      {"zzz,zz9.99", 0, "1234.5", 123450, 0, "  1,234.50"},
      {"-z,zz9.99", 0, "-12.5", -1250, 0, "   -12.50"},
      {".999", 0, ".3", 30, 0, ".300"},   // .300 is 0.30 scaled by 100
      {".999", 0, "25", 25, 0, ".250"},   // digits alone go after the point
      {".999", 45, "3", 30, 0, ".300"},   // and replace the old value
      {".999", 0, "1.5", 15, 1, ".150"},  // a second point is refused
  };
  for (const auto& c : cases) {
    FieldLayout fields[] = {{.kind = FieldKind::kNumber, .row = 4, .col = 10, .mask = c.mask}};
    ScreenLayout layout{.fields = fields};
    Decimal<7, 3> var;
    ASSERT_TRUE(var.set_scaled(c.before * 10));
    Open(layout);
    s.bind(1, VarRef::Of(var));
    s.show();
    int beeps = vt.beeps();
    vt.type_text(c.typed);
    vt.type({kEnter, kReject});
    EXPECT_EQ(s.accept(), kEnter) << c.mask << " " << c.typed;
    EXPECT_EQ(var.scaled(), c.stored * 10) << c.mask << " " << c.typed;
    EXPECT_EQ(vt.beeps() - beeps, c.beeps) << c.mask << " " << c.typed;
    EXPECT_EQ(vt.text_at(4, 10, static_cast<int>(c.mask.size())), c.shown) << c.mask;
    vt.clear_keys();
    s.close();
  }
}

// A number field reached again (after a lookup on the field before it)
// shows its value as stored, right-aligned, until a key edits it.
TEST_F(Accept, ANumberShowsAsStoredUntilItIsEdited) {
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kNumber, .row = 4, .col = 10, .mask = "zzz9"}};
  static constexpr ScreenLayout kLayout{.fields = kFields};
  Decimal<4, 0> year;
  Open(kLayout);
  s.bind(1, VarRef::Of(year));
  s.show();
  EXPECT_EQ(Run({kReject}), kReject);
  EXPECT_EQ(vt.text_at(4, 10, 4), "   0");
  EXPECT_EQ(Run({'9', '3', kReject}), kReject);
  EXPECT_EQ(vt.text_at(4, 10, 4), "93  ");  // typing: the digits from the start
  EXPECT_EQ(Run({kEnter}), kEnter);
  EXPECT_EQ(vt.text_at(4, 10, 4), "  93");
}

TEST_F(Accept, NumberTheVariableCannotStoreIsRefusedAndTheCursorStays) {
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kNumber, .row = 4, .col = 10, .mask = "zzzz9.99"}};
  static constexpr ScreenLayout kLayout{.fields = kFields};
  Decimal<3, 2> percent;  // holds up to 999.99
  Open(kLayout);
  s.bind(1, VarRef::Of(percent));
  s.show();
  EXPECT_EQ(Run({'1', '0', '0', '0', kEnter, kReject}), kReject);
  EXPECT_EQ(vt.beeps(), 1);
  EXPECT_EQ(percent.scaled(), 0);
  EXPECT_EQ(s.field(), 1);
  // Corrected, it goes in.
  EXPECT_EQ(Run({key::kBackspace, kEnter}), kEnter);
  EXPECT_EQ(percent.scaled(), 10000);
}

// A refused key or value beeps and tells the screen's refusal notice why;
// the next key taken takes the text back.
TEST_F(Accept, ARefusalSaysWhyUntilTheNextKeyIsTaken) {
  struct Case {
    FieldKind kind;
    std::string_view mask;
    std::string typed;  // then Enter
    std::string_view said;
  } cases[] = {
      {FieldKind::kDate, "", "02301993", refusal::kBadDate},
      {FieldKind::kDate, "", "13451993", refusal::kBadDate},
      {FieldKind::kDate, "", "00001993", refusal::kBadDate},
      {FieldKind::kDate, "", "12311800", refusal::kDateTooEarly},
      {FieldKind::kDate, "", "1x", refusal::kNumbersOnly},
      {FieldKind::kHeight, "", "512", refusal::kBadHeight},
      {FieldKind::kNumber, "zzz9", "12a", refusal::kNumbersOnly},
      {FieldKind::kNumber, "zzz9.99", "-5", refusal::kNoMinus},
      {FieldKind::kNumber, "zzz9", "12345", refusal::kTooManyDigits},
      {FieldKind::kText, "", "", refusal::kRequired},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FieldLayout fields[] = {{.kind = c.kind,
                             .row = 6,
                             .col = 20,
                             .width = 10,
                             .mask = c.mask,
                             .flags = FieldFlag::kRequired}};
    ScreenLayout layout{.fields = fields};
    Decimal<11, 0> number;
    std::array<char, 10> text;
    text.fill(' ');
    Open(layout);
    if (c.kind == FieldKind::kText)
      s.bind(1, VarRef::Of(std::span<char>(text)));
    else
      s.bind(1, VarRef::Of(number));
    std::vector<std::string> notices;
    s.set_refusal_notice([&](std::string_view why) { notices.emplace_back(why); });
    s.show();
    int beeps = vt.beeps();
    vt.type_text(c.typed);
    vt.type({kEnter, kReject});
    (void)s.accept();
    EXPECT_GE(vt.beeps() - beeps, 1);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), c.said);
    // The next key taken (Enter on a corrected number, or Home moving the
    // cursor) takes the text back.
    vt.clear_keys();
    (void)Run({key::kHome, kReject});
    EXPECT_EQ(notices.back(), "");
    vt.clear_keys();
    s.close();
  }
}

// A key refused over a value not yet edited leaves it to be replaced by the
// next one typed; after a value refused on Enter, the next character typed
// starts the value again instead of landing beside the refused text.
TEST_F(Accept, AfterARefusalTheNextValueReplacesTheField) {
  struct Case {
    FieldKind kind;
    std::string_view mask;
    int decimals;           // of the values below
    int64_t before;         // the stored value the field opens with
    std::vector<int> keys;  // ending in Enter
    int64_t stored;
  } cases[] = {
      // "-5" over 0.50: the minus is refused, the 5 is the new price.
      {FieldKind::kNumber, "zzz9.99", 2, 50, {'-', '5', kEnter}, 500},
      // A minus refused while typing leaves the digits typed before it.
      {FieldKind::kNumber, "zzz9.99", 2, 50, {'1', '-', '2', kEnter}, 1200},
      // A letter over a stored date, then the new date.
      {FieldKind::kDate, "", 0, *DayNumber(1993, 4, 1),
       {'x', '0', '5', '0', '2', '1', '9', '9', '3', kEnter}, *DayNumber(1993, 5, 2)},
      // An impossible date refused on Enter, then typed again from the start.
      {FieldKind::kDate, "", 0, 0,
       {'0', '2', '3', '0', '1', '9', '9', '3', kEnter, '0', '3', '0', '1', '1', '9', '9', '3',
        kEnter},
       *DayNumber(1993, 3, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    FieldLayout fields[] = {{.kind = c.kind, .row = 6, .col = 20, .mask = c.mask}};
    ScreenLayout layout{.fields = fields};
    Decimal<9, 2> number;
    VarRef var = VarRef::Of(number);
    ASSERT_TRUE(var.set_scaled(c.before, c.decimals));
    Open(layout);
    s.bind(1, var);
    s.show();
    for (int k : c.keys) vt.type(k);
    vt.type(kReject);
    EXPECT_EQ(s.accept(), kEnter);
    EXPECT_EQ(var.scaled(c.decimals), c.stored);
    vt.clear_keys();
    s.close();
  }
}

// ---- Dates and patterns ------------------------------------------------------------------------

TEST_F(Accept, PatternFieldsStoreOneNumberAndRefuseImpossibleValues) {
  struct Case {
    FieldKind kind;
    std::string typed;
    int64_t stored;  // 0 also when refused
    int beeps;
    std::string_view shown;
  } cases[] = {
      {FieldKind::kDate, "03072024", *DayNumber(2024, 3, 7), 0, " 3/07/2024"},
      {FieldKind::kDate, "02302024", 0, 1, "02/30/2024"},  // refused: stays as typed
      {FieldKind::kDate, "1x", 0, 2, "1 /  /    "},  // a letter is refused, then the part date
      {FieldKind::kHeight, "602", 602, 0, "6'02\""},
      {FieldKind::kHeight, "512", 0, 1, "5'12\""},
      {FieldKind::kZip, "606131234", 606131234, 0, "60613-1234"},
      {FieldKind::kZip, "60613", 606130000, 0, "60613-    "},
      {FieldKind::kPhone, "3125551234", 3125551234, 0, "(312) 555-1234"},
  };
  for (const auto& c : cases) {
    FieldLayout fields[] = {{.kind = c.kind, .row = 6, .col = 20}};
    ScreenLayout layout{.fields = fields};
    Decimal<11, 0> var;
    Open(layout);
    s.bind(1, VarRef::Of(var));
    s.show();
    int beeps = vt.beeps();
    vt.type_text(c.typed);
    vt.type({kEnter, kReject});
    (void)s.accept();
    EXPECT_EQ(var.scaled(), c.stored) << c.typed;
    EXPECT_EQ(vt.beeps() - beeps, c.beeps) << c.typed;
    EXPECT_EQ(vt.text_at(6, 20, static_cast<int>(c.shown.size())), c.shown) << c.typed;
    vt.clear_keys();
    s.close();
  }
}

TEST_F(Accept, DateFieldEditsItsSlotsAndBlankIsNoDate) {
  static constexpr FieldLayout kFields[] = {{.kind = FieldKind::kDate, .row = 6, .col = 20}};
  static constexpr ScreenLayout kLayout{.fields = kFields};
  Long date;
  date = *DayNumber(1895, 2, 6);
  Open(kLayout);
  s.bind(1, VarRef::Of(date));
  s.show();
  EXPECT_EQ(vt.text_at(6, 20, 10), " 2/06/1895");
  // Cursor keys keep the old value: change the day only.
  EXPECT_EQ(Run({key::kRight, key::kRight, '0', '7', kEnter}), kEnter);
  EXPECT_EQ(date.get(), *DayNumber(1895, 2, 7));
  // Blanking every slot stores 0 (no date).
  EXPECT_EQ(Run({key::kEnd, key::kRight, key::kBackspace, key::kBackspace, key::kBackspace,
                 key::kBackspace, key::kBackspace, key::kBackspace, key::kBackspace,
                 key::kBackspace, kEnter}),
            kEnter);
  EXPECT_EQ(date.get(), 0);
  EXPECT_EQ(vt.text_at(6, 20, 10), "  /  /    ");
}

// ---- Option fields ------------------------------------------------------------------------------

constexpr Choice kYesNo[] = {{.text = "YES"}, {.text = "NO"}};
constexpr Choice kBats[] = {{.text = "RIGHT"}, {.text = "LEFT"}, {.text = "BOTH"}};
constexpr Choice kOrder[] = {{.text = "HIGH LOW", .row = 2, .col = 18},
                             {.text = "LOW HIGH", .row = 2, .col = 28}};

TEST_F(Accept, OptionFieldsStoreTheItemTextCutToTheField) {
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kOption, .row = 15, .col = 34, .items = kBats},
      {.kind = FieldKind::kOption,
       .row = 16,
       .col = 34,
       .flags = FieldFlag::kRequired,
       .items = kYesNo},
      {.kind = FieldKind::kOption, .row = 2, .col = 15, .items = kOrder},
  };
  static constexpr ScreenLayout kLayout{.fields = kFields};
  String<1> bats, drafted, order;
  Open(kLayout);
  s.bind(1, VarRef::Of(bats));
  s.bind(2, VarRef::Of(drafted));
  s.bind(3, VarRef::Of(order));
  s.show();
  // Items beside the field, two blanks apart; at their own places when given.
  EXPECT_EQ(vt.text_at(15, 34, 20), "   RIGHT  LEFT  BOTH");
  EXPECT_EQ(vt.text_at(2, 18, 18), "HIGH LOW  LOW HIGH");

  EXPECT_EQ(Run({'b', kEnter}), kEnter);  // a letter picks the item
  EXPECT_EQ(bats, "B");
  EXPECT_EQ(vt.text_at(15, 34, 1), "B");
  // Required and blank: Enter is refused; Space steps to the first item.
  EXPECT_EQ(Run({kEnter, ' ', ' ', kEnter}), kEnter);
  EXPECT_EQ(vt.beeps(), 1);
  EXPECT_EQ(drafted, "N");
  EXPECT_EQ(Run({key::kEnd, kEnter}), kEnter);  // End from none takes the last item
  EXPECT_EQ(order, "L");
}

// The cursor keys step through the items of a field that holds one, but
// give a blank field no item: passing over it with Right, then Enter, keeps
// it blank.
TEST_F(Accept, CursorKeysDoNotChooseForABlankOptionField) {
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kOption, .row = 15, .col = 34, .items = kYesNo}};
  static constexpr ScreenLayout kLayout{.fields = kFields};
  String<1> drafted;
  std::vector<std::string> notices;
  Open(kLayout);
  s.bind(1, VarRef::Of(drafted));
  s.set_refusal_notice([&](std::string_view why) { notices.emplace_back(why); });
  s.show();
  EXPECT_EQ(Run({key::kRight, key::kLeft, kEnter}), kEnter);
  EXPECT_EQ(drafted, "");
  EXPECT_EQ(vt.beeps(), 2);
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.front(), refusal::kChooseOption);
  EXPECT_EQ(Run({'n', key::kRight, kEnter}), kEnter);  // chosen, Right steps on
  EXPECT_EQ(drafted, "Y");
  EXPECT_EQ(Run({key::kLeft, kEnter}), kEnter);
  EXPECT_EQ(drafted, "N");
}

TEST_F(Accept, OptionFieldHighlightsTheChosenItemWhileWorked) {
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kOption, .row = 15, .col = 34, .items = kYesNo}};
  static constexpr ScreenLayout kLayout{.base = 0x07, .fields = kFields};
  String<1> flag;
  flag = "N";
  Open(kLayout);
  s.bind(1, VarRef::Of(flag));
  s.show();
  EXPECT_EQ(Run({kAccept}), kAccept);
  // The value at 34, "YES" at 37, "NO" at 42.
  EXPECT_EQ(vt.text_at(15, 34, 10), "N  YES  NO");
  EXPECT_EQ(vt.attr_at(15, 42), kBar);
  EXPECT_EQ(vt.attr_at(15, 37), 0x07);
  EXPECT_EQ(Run({'q', 'y', kEnter}), kEnter);  // no item starts with q: a beep
  EXPECT_EQ(vt.beeps(), 1);
  EXPECT_EQ(flag, "Y");
}

// ---- Menu fields
// ---------------------------------------------------------------------------------

// Declared out of screen order on purpose: numbering is rows first.
constexpr Choice kMenuItems[] = {
    {.text = "1. Player Information", .row = 11, .col = 9, .attr = 0x0D},
    {.text = "2. Statistics", .row = 13, .col = 9},
    {.text = "5. Value", .row = 11, .col = 35},
    {.text = "6. Autographs", .row = 13, .col = 35},
    {.text = "X. Exit Program", .row = 21, .col = 35},
};
constexpr FieldLayout kMenuFields[] = {{.kind = FieldKind::kMenu, .items = kMenuItems}};
constexpr ScreenLayout kMenu{.base = 0x0B, .fields = kMenuFields};

class MenuAccept : public Accept {
 protected:
  void SetUp() override {
    Open(kMenu);
    s.bind(1, VarRef::Of(choice));
    s.show();
  }
  int choice = 0;
};

TEST_F(MenuAccept, ItemsAreNumberedRowsFirst) {
  using key::kRight, key::kDown, key::kEnd, key::kHome, key::kTab;
  struct Case {
    std::vector<int> keys;
    int choice;
  } cases[] = {
      {{kEnter}, 1},
      {{kRight, kEnter}, 2},  // 5. Value is on the first row
      {{kRight, kRight, kEnter}, 3},
      {{kDown, kEnter}, 3},  // below item 1
      {{kRight, kDown, kEnter}, 4},
      {{kRight, kDown, kDown, kEnter}, 5},  // the nearest item of the next row
      {{kEnd, kEnter}, 5},
      {{kEnd, kTab, kEnter}, 1},  // wraps
      {{kEnd, kHome, kEnter}, 1},
      {{key::kUp, kEnter}, 5},  // Up from the top row wraps to the bottom row
      {{'x', kEnter}, 5},       // a typed character goes to its item
  };
  for (const auto& c : cases) {
    choice = 0;
    for (int k : c.keys) vt.type(k);
    EXPECT_EQ(s.accept(), kEnter);
    EXPECT_EQ(choice, c.choice);
  }
}

TEST_F(MenuAccept, BarStartsOnTheChoiceAndEscGivesZero) {
  choice = 4;
  EXPECT_EQ(Run({kAccept}), kAccept);
  // Item 4 is "6. Autographs" at row 13, column 35.
  EXPECT_EQ(vt.attr_at(13, 35), kBar);
  EXPECT_EQ(vt.attr_at(11, 9), 0x0D);  // items keep their own colours
  EXPECT_EQ(vt.attr_at(13, 9), 0x0B);
  EXPECT_EQ(Run({kEsc}), kEsc);
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(s.field(), 1);
  // The menu stays with its bar where it was.
  EXPECT_EQ(Run({kEnter}), kEnter);
  EXPECT_EQ(choice, 4);
}

TEST_F(MenuAccept, AcceptKeyThenCompletionPassChoosesTheBarsItem) {
  EXPECT_EQ(Run({key::kRight, kAccept}), kAccept);
  s.update();
  EXPECT_EQ(choice, 2);
  s.select_current();
  s.start_completion();
  EXPECT_EQ(s.accept(), 0);
  EXPECT_EQ(s.field(), 1);
  EXPECT_EQ(choice, 2);
}

TEST_F(MenuAccept, TheTextValueFollowsTheChoice) {
  String<10> text;
  text.set("old");
  s.bind_menu_text(1, VarRef::Of(text));
  s.bind(1, VarRef::Of(choice));  // binding the choice again keeps the text value
  EXPECT_EQ(Run({key::kRight, kEnter}), kEnter);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(text.str(), "5. Value");
  EXPECT_EQ(Run({key::kHome, kEnter}), kEnter);
  EXPECT_EQ(text.str(), "1. Player");  // cut to the variable's size
  EXPECT_EQ(Run({kEsc}), kEsc);
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(text.str(), "");
  // The completion pass stores both from the bar.
  EXPECT_EQ(Run({key::kEnd, kAccept}), kAccept);
  s.update();
  EXPECT_EQ(choice, 5);
  EXPECT_EQ(text.str(), "X. Exit Pr");
  std::string unlimited;
  s.bind_menu_text(1, VarRef::Of(unlimited));
  s.select(1);
  s.start_completion();
  EXPECT_EQ(s.accept(), 0);
  EXPECT_EQ(unlimited, "X. Exit Program");
}

// Digits pick the item whose number they spell; where a longer number
// starts with the digit typed, the menu waits briefly for the next one.
TEST_F(Accept, MenuDigitsSpellTheItemNumber) {
  static constexpr Choice kItems[] = {
      {.text = "1. Player Information", .row = 11, .col = 9},
      {.text = "10. Modem", .row = 11, .col = 58},
      {.text = "2. Statistics", .row = 13, .col = 9},
      {.text = "12. Set Up", .row = 13, .col = 58},
      {.text = " 3. Cards", .row = 15, .col = 9},
      {.text = "X. Exit Program", .row = 21, .col = 35},
  };
  static constexpr FieldLayout kFields[] = {{.kind = FieldKind::kMenu, .items = kItems}};
  static constexpr ScreenLayout kLayout{.fields = kFields};
  using key::kRight;
  struct Case {
    std::vector<int> keys;  // typed with the bar on "2. Statistics"
    int choice;
    int beeps;
  } cases[] = {
      {{'1', kEnter}, 1, 0},  // not "10", the next item starting with 1
      {{'1', '0', kEnter}, 2, 0},
      {{'1', '2', kEnter}, 4, 0},
      {{'3', kEnter}, 5, 0},       // the number behind a blank
      {{'1', '9', kEnter}, 1, 1},  // 19 spells nothing: the 9 alone beeps
      {{'7', kEnter}, 3, 1},       // no item 7: the bar stays
      {{'1', kRight, kEnter}, 2, 0},  // a key that is no digit is worked after the number
      {{'x', kEnter}, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    int choice = 3;
    Open(kLayout);
    s.bind(1, VarRef::Of(choice));
    s.show();
    int beeps = vt.beeps();
    for (int k : c.keys) vt.type(k);
    EXPECT_EQ(s.accept(), kEnter);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(vt.beeps() - beeps, c.beeps);
    s.close();
  }
  // The pause running out settles on the number typed so far; a digit that
  // no longer number starts with is not waited on.
  int choice = 3;
  Open(kLayout);
  s.bind(1, VarRef::Of(choice));
  s.show();
  EXPECT_EQ(Run({'1', kReject}), kReject);
  EXPECT_EQ(vt.waited_ms(), 0);  // the reject key came at once
  EXPECT_EQ(Run({'2'}), kReject);
  EXPECT_EQ(vt.waited_ms(), 0);
  EXPECT_EQ(vt.attr_at(13, 9), kBar);
  EXPECT_EQ(Run({'1'}), kReject);
  EXPECT_GT(vt.waited_ms(), 0);
  EXPECT_EQ(vt.attr_at(11, 9), kBar);
}

// A menu behind two leading hidden fields: Esc walks back through them.
TEST_F(Accept, MenuWithLeadingFieldsEscReachesTheLeadingField) {
  static constexpr Choice kItems[] = {{.text = "Return to Main Menu", .row = 12, .col = 32},
                                      {.text = "Process Stats Data Disk", .row = 14, .col = 32}};
  static constexpr FieldLayout kFields[] = {{.kind = FieldKind::kHidden, .row = 12, .col = 32},
                                            {.kind = FieldKind::kHidden, .row = 12, .col = 32},
                                            {.kind = FieldKind::kMenu, .items = kItems}};
  static constexpr ScreenLayout kLayout{.fields = kFields};
  int choice = 0;
  Open(kLayout);
  s.bind(3, VarRef::Of(choice));
  EXPECT_EQ(s.accept(), 0);
  EXPECT_EQ(s.field(), 1);
  EXPECT_EQ(s.accept(), 0);
  EXPECT_EQ(s.field(), 2);
  s.select(3);
  EXPECT_EQ(Run({key::kDown, kEsc}), kEsc);
  EXPECT_EQ(s.field(), 2);
  EXPECT_EQ(choice, 0);
  s.select(1);
  EXPECT_EQ(s.accept(), kEsc);
  EXPECT_EQ(s.field(), 1);
}

// ---- List boxes ---------------------------------------------------------------------------------

constexpr FieldLayout kListFields[] = {
    {.kind = FieldKind::kHidden, .row = 2, .col = 23},
    {.kind = FieldKind::kHidden, .row = 2, .col = 23},
    {.kind = FieldKind::kListBox, .row = 4, .col = 2, .width = 78, .rows = 3, .attr = 0x1D},
};
constexpr ScreenLayout kList{.base = 0x07, .fields = kListFields};

class ListAccept : public Accept {
 protected:
  void SetUp() override {
    Open(kList);
    s.bind(3, VarRef::Of(row));
    s.select(3);
  }
  int row = 1;
};

TEST_F(ListAccept, UpAndDownMoveTheBarAndCompleteAtTheEdges) {
  EXPECT_EQ(Run({key::kUp}), key::kUp);  // first row: completes with Up
  EXPECT_EQ(s.field(), 3);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(Run({key::kDown, key::kDown, key::kDown}), key::kDown);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(Run({key::kHome, key::kUp}), key::kUp);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(Run({key::kEnd, key::kDown}), key::kDown);
  EXPECT_EQ(row, 3);
}

TEST_F(ListAccept, CompletingKeysReachTheProcedure) {
  const int keys[] = {kEnter,    key::kBackspace, key::kPgUp,     key::kPgDn, key::kIns,
                      key::kDel, key::kCtrlPgUp,  key::kCtrlPgDn, 'S',        kAccept};
  for (int k : keys) {
    EXPECT_EQ(Run({k}), k);
    EXPECT_EQ(s.field(), 3);
  }
  // Keys without a meaning in a list box are passed over.
  EXPECT_EQ(Run({key::kLeft, key::F(5), key::kDown, kEnter}), kEnter);
  EXPECT_EQ(row, 2);
}

TEST_F(ListAccept, EscMovesBackToThePreListField) {
  EXPECT_EQ(Run({kEsc}), kEsc);
  EXPECT_EQ(s.field(), 2);
}

TEST_F(ListAccept, BarCoversTheRowOverTheProceduresTexts) {
  s.text(5, 3, "RUTH", 0x1D);
  row = 2;
  EXPECT_EQ(Run({kEnter}), kEnter);
  EXPECT_EQ(vt.text_at(5, 3, 4), "RUTH");
  EXPECT_EQ(vt.attr_at(5, 2), kBar);
  EXPECT_EQ(vt.attr_at(5, 79), kBar);
  EXPECT_EQ(vt.attr_at(5, 80), 0x07);
  EXPECT_EQ(vt.attr_at(4, 2), 0x1D);
  // After a scroll by the procedure the next Accept repaints the bar.
  s.scroll(4, 2, 3, 78, 1);
  EXPECT_EQ(Run({kEnter}), kEnter);
  EXPECT_EQ(vt.attr_at(4, 2), 0x1D);
  EXPECT_EQ(vt.attr_at(5, 2), kBar);
}

TEST_F(Accept, ListRowsOfTwoLinesCarryABarOfTwoLines) {
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kListBox, .row = 6, .col = 2, .width = 10, .rows = 3, .row_lines = 2}};
  static constexpr ScreenLayout kLayout{.fields = kFields};
  int row = 2;
  Open(kLayout);
  s.bind(1, VarRef::Of(row));
  EXPECT_EQ(Run({kEnter}), kEnter);
  EXPECT_EQ(vt.attr_at(7, 2), 0x07);
  EXPECT_EQ(vt.attr_at(8, 2), kBar);
  EXPECT_EQ(vt.attr_at(9, 11), kBar);
  EXPECT_EQ(vt.attr_at(10, 2), 0x07);
}

// ---- Memo and pause fields
// ---------------------------------------------------------------------------

TEST_F(Accept, MemoFieldsWorkAWindowOfLines) {
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kMemo, .row = 22, .col = 34, .width = 5, .rows = 2},
      {.kind = FieldKind::kHidden}};
  static constexpr ScreenLayout kLayout{.fields = kFields};
  std::array<char, 10> memo;
  memo.fill(' ');
  Open(kLayout);
  s.bind(1, VarRef::Of(std::span<char>(memo)));
  s.show();
  // Enter goes to the next line; on the last line it completes.
  vt.type_text("ab");
  vt.type(kEnter);
  vt.type_text("cdefghij");  // the memo is full after g: h, i and j beep
  int beeps = vt.beeps();
  EXPECT_EQ(Run({kEnter}), kEnter);
  EXPECT_EQ(vt.beeps() - beeps, 3);
  EXPECT_EQ(std::string(memo.data(), 10), "ab   cdefg");
  EXPECT_EQ(vt.text_at(22, 34, 5), "ab   ");
  EXPECT_EQ(vt.text_at(23, 34, 5), "cdefg");
  // Past the end, Backspace takes the last character; an arrow works from it.
  s.select(1);
  vt.type({key::kDown, key::kEnd, key::kRight});
  vt.type_text("x");  // the end of a full memo: refused
  vt.type(key::kBackspace);
  vt.type_text("z");
  EXPECT_EQ(Run({kEnter}), kEnter);
  EXPECT_EQ(std::string(memo.data(), 10), "ab   cdefz");
  // In insert mode a full memo refuses characters as well.
  s.select(1);
  vt.type({key::kIns, key::kDown});
  vt.type_text("q");
  beeps = vt.beeps();
  EXPECT_EQ(Run({kEnter}), kEnter);
  EXPECT_EQ(vt.beeps() - beeps, 1);
  EXPECT_EQ(std::string(memo.data(), 10), "ab   cdefz");
  // Up on the first line moves back: from field 1 that returns at once.
  s.select(1);
  EXPECT_EQ(Run({key::kDown, key::kUp, key::kUp}), key::kUp);
  EXPECT_EQ(s.field(), 1);
}

// A word typed on past the end of a memo line moves down to the next line
// whole, where there is room for it.
TEST_F(Accept, MemoWordsWrapWhole) {
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kMemo, .row = 20, .col = 30, .width = 10, .rows = 2},
      {.kind = FieldKind::kHidden}};
  static constexpr ScreenLayout kLayout{.fields = kFields};
  struct Case {
    std::string before;  // the memo as stored
    std::vector<int> keys;
    std::string typed;  // then Enter, Enter
    std::string after;
  } cases[] = {
      {"", {}, "one two three", "one two   three     "},
      {"", {}, "abcdefghijkl", "abcdefghijkl        "},  // a word of the whole line stays cut
      {"", {}, "one two    x", "one two    x        "},  // a blank in the last column
      // Overwriting: a next line that holds text is left as it is.
      {"          vwxyz", {}, "one two three", "one two threeyz     "},
      // Inserting: the word goes in front of the next line's text.
      {"          xyz", {key::kIns}, "one two three", "one two   threexyz  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::array<char, 20> memo;
    memo.fill(' ');
    std::copy(c.before.begin(), c.before.end(), memo.begin());
    Open(kLayout);
    s.bind(1, VarRef::Of(std::span<char>(memo)));
    s.show();
    for (int k : c.keys) vt.type(k);
    vt.type_text(c.typed);
    vt.type({kEnter, kEnter});
    EXPECT_EQ(s.accept(), kEnter);
    EXPECT_EQ(std::string(memo.data(), memo.size()), c.after);
    vt.clear_keys();
    s.close();
  }
}

TEST_F(Accept, PauseFieldCompletesWithAnyKey) {
  static constexpr FieldLayout kFields[] = {{.kind = FieldKind::kHidden},
                                            {.kind = FieldKind::kPause, .row = 10, .col = 40}};
  static constexpr ScreenLayout kLayout{.fields = kFields};
  Open(kLayout);
  s.select(2);
  EXPECT_EQ(Run({'n'}), 'n');
  EXPECT_EQ(s.field(), 2);
  EXPECT_EQ(vt.cursor_row(), 10);
  EXPECT_EQ(vt.cursor_col(), 40);
  // Esc does not move back from a pause field: it is the key it waited for.
  s.select(2);
  EXPECT_EQ(Run({kEsc}), kEsc);
  EXPECT_EQ(s.field(), 2);
  // The completion pass never answers a pause field.
  s.select(1);
  s.start_completion();
  EXPECT_EQ(s.accept(), 0);
  EXPECT_EQ(Run({kEnter}), kEnter);
  EXPECT_EQ(s.field(), 2);
}

// ---- Bindings
// --------------------------------------------------------------------------------------

struct TeamRecord {
  String<15> LOCATION;
  String<25> NICKNAME;
  String<1> MAJORYN;
};

constexpr FieldLayout kTeamFields[] = {
    {.kind = FieldKind::kHidden},
    {.kind = FieldKind::kText, .row = 14, .col = 35, .var = MemberRef::Of<&TeamRecord::LOCATION>()},
    {.kind = FieldKind::kText, .row = 15, .col = 35, .var = MemberRef::Of<&TeamRecord::NICKNAME>()},
    {.kind = FieldKind::kOption,
     .row = 16,
     .col = 35,
     .items = kYesNo,
     .var = MemberRef::Of<&TeamRecord::MAJORYN>()},
    {.kind = FieldKind::kHidden},
};
constexpr FieldLayout kTeamDisplays[] = {
    {.kind = FieldKind::kText, .row = 12, .col = 27, .width = 30}};
constexpr ScreenLayout kTeamForm{.fields = kTeamFields, .displays = kTeamDisplays};

TEST_F(Accept, TablesBindFieldsToRecordMembers) {
  TeamRecord team;
  team.LOCATION = "CHICAGO";
  std::string message = "Record will be Added";
  Open(kTeamForm);
  s.bind_members(team);
  EXPECT_EQ(s.unbound_displays(), std::vector<int>{1});
  s.bind_display(1, VarRef::Of(message, 30));
  EXPECT_TRUE(s.unbound_fields().empty());
  s.show();
  EXPECT_EQ(vt.text_at(14, 35, 7), "CHICAGO");
  EXPECT_EQ(vt.text_at(12, 27, 20), "Record will be Added");
  EXPECT_EQ(s.field_row(4), 16);
  EXPECT_EQ(s.field_col(4), 35);

  (void)s.accept();
  EXPECT_EQ(Run({kEnter}), kEnter);
  vt.type_text("cubs");
  EXPECT_EQ(Run({kEnter}), kEnter);
  EXPECT_EQ(Run({'n', kEnter}), kEnter);
  EXPECT_EQ(team.NICKNAME, "cubs");
  EXPECT_EQ(team.MAJORYN, "N");
  EXPECT_EQ(s.accept(), kEnter);
  EXPECT_EQ(s.field(), 5);
}

}  // namespace
}  // namespace dk

namespace dk {
namespace {

// Random typing over a form with every kind of field: whatever the keys,
// no variable ever holds a value its field cannot show, and the cursor
// stays on the screen.
TEST(AcceptRandomKeys, NeverStoresWhatTheFieldCannotShow) {
  static constexpr Choice kItems[] = {{.text = "YES"}, {.text = "NO"}};
  static constexpr Choice kChoices[] = {{.text = "A", .row = 20, .col = 5},
                                        {.text = "B", .row = 20, .col = 9}};
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kHidden},
      {.kind = FieldKind::kText,
       .row = 2,
       .col = 5,
       .width = 6,
       .flags = FieldFlag::kUpper | FieldFlag::kInsert},
      {.kind = FieldKind::kNumber, .row = 3, .col = 5, .mask = "zz9"},
      {.kind = FieldKind::kNumber,
       .row = 4,
       .col = 5,
       .mask = "-z,zz9.99",
       .flags = FieldFlag::kInsert},
      {.kind = FieldKind::kNumber, .row = 5, .col = 5, .mask = ".999"},
      {.kind = FieldKind::kDate, .row = 6, .col = 5},
      {.kind = FieldKind::kHeight, .row = 7, .col = 5},
      {.kind = FieldKind::kZip, .row = 8, .col = 5},
      {.kind = FieldKind::kPhone, .row = 9, .col = 5},
      {.kind = FieldKind::kOption, .row = 10, .col = 5, .items = kItems},
      {.kind = FieldKind::kMemo,
       .row = 11,
       .col = 5,
       .width = 8,
       .rows = 2,
       .flags = FieldFlag::kInsert},
      {.kind = FieldKind::kListBox, .row = 14, .col = 5, .width = 10, .rows = 3},
      {.kind = FieldKind::kMenu, .items = kChoices},
      {.kind = FieldKind::kPause, .row = 22, .col = 5},
  };
  static constexpr ScreenLayout kLayout{.rows = 23, .cols = 40, .fields = kFields};
  String<6> text;
  Short small;          // narrower than nothing: zz9 fits
  Decimal<3, 2> money;  // narrower than the mask -z,zz9.99
  Decimal<0, 3> avg;
  Long date, zip;
  Short height;
  Decimal<11, 0> phone;
  String<1> flag;
  std::array<char, 16> memo;
  memo.fill(' ');
  int row = 1, choice = 0;

  VirtualTerminal vt;
  Screens s(vt);
  s.open(kLayout);
  VarRef vars[] = {VarRef(),
                   VarRef::Of(text),
                   VarRef::Of(small),
                   VarRef::Of(money),
                   VarRef::Of(avg),
                   VarRef::Of(date),
                   VarRef::Of(height),
                   VarRef::Of(zip),
                   VarRef::Of(phone),
                   VarRef::Of(flag),
                   VarRef::Of(std::span<char>(memo)),
                   VarRef::Of(row),
                   VarRef::Of(choice)};
  for (int n = 2; n <= 13; ++n) s.bind(n, vars[n - 1]);
  s.show();
  s.alert(key::kReject);
  s.alert(key::kAccept);

  const int keys[] = {key::kEnter,
                      key::kEsc,
                      key::kUp,
                      key::kDown,
                      key::kLeft,
                      key::kRight,
                      key::kHome,
                      key::kEnd,
                      key::kTab,
                      key::kShiftTab,
                      key::kBackspace,
                      key::kDel,
                      key::kIns,
                      key::kPgDn,
                      key::kAccept,
                      '0',
                      '1',
                      '5',
                      '9',
                      '2',
                      '.',
                      '-',
                      ' ',
                      'a',
                      'Y',
                      'n',
                      '\xA4' & 0xFF};
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  int passes = 0;
  for (int round = 0; round < 3000; ++round) {
    for (int k = 0; k < 5; ++k) vt.type(keys[next() % std::size(keys)]);
    int got = s.accept();
    if (got == key::kAccept) {
      s.update();
      s.select_current();
      s.start_completion();
      ++passes;
    }
    for (int n = 2; n <= 13; ++n) {
      const FieldLayout& f = kFields[n - 1];
      std::string shown = FormatField(f, vars[n - 1]);
      ASSERT_EQ(shown.find('*'), std::string::npos)
          << "field " << n << " shows " << shown << " at round " << round;
      if (f.kind == FieldKind::kOption) {
        ASSERT_TRUE(flag.blank() || flag == "Y" || flag == "N");
      }
    }
    ASSERT_GE(row, 1);
    ASSERT_LE(row, 3);
    ASSERT_GE(choice, 0);
    ASSERT_LE(choice, 2);
    ASSERT_GE(vt.cursor_row(), 1);
    ASSERT_LE(vt.cursor_row(), kScreenRows);
    ASSERT_GE(vt.cursor_col(), 1);
    ASSERT_LE(vt.cursor_col(), kScreenCols);
    vt.clear_keys();
  }
  EXPECT_GT(passes, 0);
  EXPECT_LE(money.scaled(), 99999);
}

}  // namespace
}  // namespace dk
