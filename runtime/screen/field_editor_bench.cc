// What the screen services cost per screen and per key: opening and closing
// a full screen, showing a form's fields, and typing a form through Accept.
#include <benchmark/benchmark.h>

#include "runtime/record/field_types.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/screens.h"
#include "runtime/screen/virtual_terminal.h"

namespace dk {
namespace {

// Gives each data field of the form a member to store into; the layouts name the members through
// MemberRef.
struct Person {
  String<20> last, first;
  String<15> middle, nick;
  Short weight;
  Long born;
  Decimal<7, 2> value;
};

constexpr BoxLayout kBoxes[] = {
    {.row = 2, .col = 2, .rows = 23, .cols = 78, .style = BoxStyle::kNone, .attr = 0x1D}};
constexpr TextLayout kTexts[] = {
    {.row = 1, .col = 1, .text = "\xFF\xB2\x50"},
    {.row = 2, .col = 1, .text = "\xB2", .repeat = 23},
    {.row = 2, .col = 80, .text = "\xB2", .repeat = 23},
    {.row = 25, .col = 1, .text = "\xFF\xB2\x50"},
    {.row = 2, .col = 28, .text = "PLAYER INFORMATION DISPLAY", .attr = 0x1D}};
// Nine fields: seven data fields between a hidden opening and a hidden closing one. BM_TypeAForm
// relies on both the order and the count, so a change here must be matched there.
constexpr FieldLayout kFields[] = {
    {.kind = FieldKind::kHidden},
    {.kind = FieldKind::kText,
     .row = 8,
     .col = 34,
     .flags = FieldFlag::kUpper | FieldFlag::kLeftJustify,
     .var = MemberRef::Of<&Person::last>()},
    {.kind = FieldKind::kText, .row = 9, .col = 34, .var = MemberRef::Of<&Person::first>()},
    {.kind = FieldKind::kText, .row = 10, .col = 34, .var = MemberRef::Of<&Person::middle>()},
    {.kind = FieldKind::kText, .row = 11, .col = 34, .var = MemberRef::Of<&Person::nick>()},
    {.kind = FieldKind::kNumber,
     .row = 12,
     .col = 34,
     .mask = "zz9",
     .var = MemberRef::Of<&Person::weight>()},
    {.kind = FieldKind::kDate, .row = 13, .col = 34, .var = MemberRef::Of<&Person::born>()},
    {.kind = FieldKind::kNumber,
     .row = 14,
     .col = 34,
     .mask = "zzzz,zz9.99",
     .var = MemberRef::Of<&Person::value>()},
    {.kind = FieldKind::kHidden},
};
constexpr ScreenLayout kScreen{.base = 0x07, .boxes = kBoxes, .texts = kTexts, .fields = kFields};

void BM_OpenShowClose(benchmark::State& state) {
  VirtualTerminal vt;
  Screens s(vt);
  Person p;
  for (auto _ : state) {
    s.open(kScreen);
    // Comes after open() because the members are bound to the fields of the screen just opened,
    // and before show() so that their values are drawn.
    s.bind_members(p);
    s.show();
    s.close();
  }
}
BENCHMARK(BM_OpenShowClose);

// One pass through the form: about 60 keys, one Accept per field.
void BM_TypeAForm(benchmark::State& state) {
  VirtualTerminal vt;
  Screens s(vt);
  Person p;
  s.open(kScreen);
  s.bind_members(p);
  s.alert(key::kReject);
  s.alert(key::kAccept);
  int64_t keys = 0;
  for (auto _ : state) {
    // Each round starts again at the hidden opening field, which completes without using a key.
    s.select(1);
    // One entry per data field, in field order. Later rounds type over the values stored by the
    // first: number and date fields are cleared by the first digit, and text fields are
    // overwritten with the same letters.
    for (std::string_view t :
         {"ruth", "george", "herman", "babe", "215", "02061895", "1234567.89"}) {
      vt.type_text(t);
      vt.type(key::kEnter);
      // The extra 1 is the Enter that completes the field.
      keys += static_cast<int64_t>(t.size()) + 1;
    }
    // accept() runs first, so field() names the field just completed. Field 9 is the hidden
    // closing field, which ends the round without a key.
    while (s.accept() != key::kReject && s.field() != 9) {
    }
  }
  // kIsRate makes the library divide the total by the elapsed time.
  state.counters["keys/s"] =
      benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TypeAForm);

}  // namespace
}  // namespace dk
