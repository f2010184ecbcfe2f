// The table behind the selection screens of the reports: each screen is a
// layout and, for each of its fields, the rule that works it (the selection
// value it edits, the check run when it is left forward, the lookup of a
// code field). SelectionFaults checks a screen's rules against its fields.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "families/entry_form.h"
#include "runtime/screen/screen_layout.h"
#include "rveld/family_names.h"

namespace dk::rveld {

// The selection value an entry field edits.
enum class Var : uint8_t {
  kNone,
  kYear,
  kTop,
  kName,
  kTeam,
  kCode,
  kBatsThrows,
  kOrder,
  kCompany,
  kIncludeMissing,
  kGuarantee,
  kShortCode,
  kLocation,
  kDealer
};

// True for the values that hold a code of a code file, looked up when the
// field is left.
constexpr bool IsCode(Var var) {
  return var == Var::kName || var == Var::kTeam || var == Var::kCode || var == Var::kShortCode ||
         var == Var::kLocation || var == Var::kDealer;
}

// What a screen checks when a field is left forward.
enum class Check : uint8_t {
  kNone,
  kYear,        // 1 to 3 digits refused with a beep
  kStatsYear,   // the same, with its message shown in the window
  kBatsThrows,  // "S" refused for a pitching statistic
  kLookup,      // a code of the field's code file
  kLetter,      // a company letter: a blank one matches no card
};

// The rule of one field of a selection screen. A code field's lookup is
// declared as the entry forms declare theirs (FormLookup): the code typed
// goes into `key_field` of the code file, which is read by `key`; an unknown
// code opens `list`, and the picked record's `key_field` replaces the code.
// The screen's selection value stands in for the form's field.
struct SelectionField {
  Var var;  // kNone for the hidden fields
  Check check = Check::kNone;
  const FormLookup* lookup = nullptr;  // kLookup
};

// The values a screen clears when it opens.
enum Reset : uint8_t {
  kResetYear = 1,
  kResetTop = 2,
  kResetName = 4,
  kResetMessage = 8,
  kResetCode = 16
};

struct SelectionScreen {
  std::string_view name;
  ScreenLayout layout;                    // fields: leading hidden, entries, trailing hidden
  std::span<const SelectionField> roles;  // one per field of the layout, hidden ones kNone
  uint8_t resets = 0;
  bool shows_message = false;  // display kMessageLine is the message line
};

// What is wrong with the rules of `screen`, one readable line per fault
// ("SEL_INV3 field 2: a code without its lookup"); empty when nothing is.
// It checks that the screen has one rule per field; that a hidden field
// edits nothing and an entry field a selection value; that a code value is
// a text field looked up and a lookup is of a code; that a year check is on the year, a
// letter check on the company letter and the bats/throws check on its value.
std::vector<std::string> SelectionFaults(const SelectionScreen& screen);

// Every selection screen of the reports.
std::span<const SelectionScreen* const> SelectionScreens();

}  // namespace dk::rveld
