/*
 * Tests the rule checker in two ways. The first test runs it over the real screens and expects no
 * faults; the second runs it over a four-field layout with rules spoiled on purpose and expects
 * exact fault texts. Together they show that an empty result comes from sound rules and not from a
 * checker that finds nothing.
 */
#include "rveld/reports/selection_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace dk::rveld {
namespace {

TEST(SelectionTable, EveryFieldOfEveryScreenIsWorkedByItsRule) {
  // Without this an empty table would pass, since the loop below would have nothing to compare.
  ASSERT_FALSE(SelectionScreens().empty());
  for (const SelectionScreen* screen : SelectionScreens())
    EXPECT_EQ(SelectionFaults(*screen), std::vector<std::string>{}) << screen->name;
}

// A small screen: a team code and a year between the hidden fields.
constexpr FieldLayout kFields[] = {
    {.kind = FieldKind::kHidden},
    {.kind = FieldKind::kText, .row = 2, .col = 10, .width = 15},
    {.kind = FieldKind::kNumber, .row = 3, .col = 10, .mask = "zzz9"},
    {.kind = FieldKind::kHidden},
};
// The checker only asks whether a rule points to a lookup, so this one also serves the kCode and
// kTop cases below.
constexpr FormLookup kTeams{.key = "TEA:TEAM_KEY", .key_field = "TEA:LOCATION", .list = "SEL_TEAM"};

// The first case is the sound set of rules and must give no fault; the others depart from it.
// Whole lists are compared, so an extra fault, a lost one or another order fails too, as with the
// lookup without a table, which must give its two lines in this order.
TEST(SelectionTable, AFieldWithoutItsRuleIsFound) {
  struct Case {
    std::vector<SelectionField> roles;
    std::vector<std::string> faults;
  } cases[] = {
      {{{Var::kNone},
        {Var::kTeam, Check::kLookup, &kTeams},
        {Var::kYear, Check::kYear},
        {Var::kNone}},
       {}},
      {{{Var::kNone}, {Var::kTeam, Check::kLookup, &kTeams}, {Var::kNone}, {Var::kNone}},
       {"SEL_TEST field 3: edits no selection value"}},
      {{{Var::kNone}, {Var::kTeam}, {Var::kYear}, {Var::kNone}},
       {"SEL_TEST field 2: a code without its lookup"}},
      {{{Var::kNone}, {Var::kTeam, Check::kLookup}, {Var::kYear}, {Var::kNone}},
       {"SEL_TEST field 2: a code without its lookup",
        "SEL_TEST field 2: a lookup that names no code file"}},
      {{{Var::kNone},
        {Var::kTeam, Check::kLookup, &kTeams},
        {Var::kTop, Check::kLookup, &kTeams},
        {Var::kNone}},
       {"SEL_TEST field 3: a lookup on a value that is no code"}},
      {{{Var::kNone},
        {Var::kTeam, Check::kLookup, &kTeams},
        {Var::kTop, Check::kYear},
        {Var::kNone}},
       {"SEL_TEST field 3: a check on another value"}},
      {{{Var::kNone},
        {Var::kTeam, Check::kLookup, &kTeams},
        {Var::kCode, Check::kLookup, &kTeams},
        {Var::kNone}},
       {"SEL_TEST field 3: a code on a field that takes no text"}},
      {{{Var::kYear}, {Var::kTeam, Check::kLookup, &kTeams}, {Var::kYear}, {Var::kNone}},
       {"SEL_TEST field 1: a hidden field with a rule"}},
      {{{Var::kNone}, {Var::kTeam, Check::kLookup, &kTeams}, {Var::kYear}},
       {"SEL_TEST: 4 fields, 3 rules"}},
  };
  for (const Case& c : cases) {
    // The screen only borrows the rules of the case through a span, so the case must outlive it,
    // as it does inside this loop.
    const SelectionScreen screen{
        .name = "SEL_TEST", .layout = {.rows = 4, .cols = 30, .fields = kFields}, .roles = c.roles};
    EXPECT_EQ(SelectionFaults(screen), c.faults);
  }
}

}  // namespace
}  // namespace dk::rveld
