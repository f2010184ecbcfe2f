/*
 * Puts up the small windows in which the user sets what a report runs with, such as year, team,
 * code, order and top count. Each screen is made of constant tables: a layout of box, labels and
 * fields, and a list of roles that ties each field by position to a context variable and a check.
 * RunScreen drives them all: it loads the codes kept from the screen's last use, applies the
 * resets, binds the fields, loops over the entries with CheckField and keeps the codes again. The
 * values stay in the RveldContext; the caller gets the key that ended the screen.
 */
#include "rveld/reports/selection_screens.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "families/code_lookup.h"
#include "families/entry_form.h"
#include "families/field_ref.h"
#include "families/note.h"
#include "runtime/screen/keys.h"
#include "rveld/family_names.h"
#include "rveld/reports/report_format.h"
#include "rveld/reports/selection_table.h"

namespace dk::rveld {

namespace {

// The lookups of the code fields.
constexpr FormLookup kGuideCompanies{
    .blank_allowed = true, .key = "PRG:CON_KEY", .key_field = "PRG:CONAME", .list = "SEL_PRG"};
// Shared by all the screens with a team field. A blank team passes without a look at the file,
// because CodeKept returns before it resolves the key.
constexpr FormLookup kTeams{
    .blank_allowed = true, .key = "TEA:TEAM_KEY", .key_field = "TEA:LOCATION", .list = "SEL_TEAM"};
constexpr FormLookup kPositions{
    .blank_allowed = true, .key = "POS:POS_KEY", .key_field = "POS:POSITION", .list = "SEL_POS"};
constexpr FormLookup kAbbreviations{
    .blank_allowed = true, .key = "ABR:ABR_KEY", .key_field = "ABR:CODE", .list = "SEL_ABR"};
// Same key, field and list as kCompleteSetCodes below, but a blank is refused here. SEL_CSET uses
// this one and SEL_MV5 the other, so joining the two would change what one of the screens accepts.
constexpr FormLookup kCompleteSets{
    .blank_allowed = false, .key = "STI:SET_KEY", .key_field = "STI:CODE", .list = "SEL_CPSET"};
constexpr FormLookup kConditions{
    .blank_allowed = true, .key = "CON:CON_KEY", .key_field = "CON:CODE", .list = "SEL_COND"};
constexpr FormLookup kDefects{
    .blank_allowed = true, .key = "DEF:DEF_KEY", .key_field = "DEF:CODE", .list = "SEL_DEF"};
constexpr FormLookup kSubsets{
    .blank_allowed = true, .key = "SUB:SUB_KEY", .key_field = "SUB:CODE", .list = "SEL_SUBSET"};
constexpr FormLookup kLocations{
    .blank_allowed = true, .key = "STR:STR_KEY", .key_field = "STR:CODE", .list = "SEL_STOLOC"};
constexpr FormLookup kCompleteSetCodes{
    .blank_allowed = true, .key = "STI:SET_KEY", .key_field = "STI:CODE", .list = "SEL_CPSET"};
constexpr FormLookup kRookies{
    .blank_allowed = true, .key = "ROO:RO_KEY", .key_field = "ROO:CODE", .list = "SEL_ROOK"};
// The entry for this code is the widest of all, 30 characters in SEL_MV4; the other code fields
// take 4 to 15.
constexpr FormLookup kDealers{
    .blank_allowed = true, .key = "MVA:MVAL_KEY6", .key_field = "MVA:PLACE", .list = "SEL_PLACE"};

// The hidden first field of every selection screen: Esc there leaves it.
constexpr int kLeadingField = 1;
// The number of the display that shows the message line, on the screens
// that have one (kMessageDisplay).
constexpr int kMessageLine = 1;

constexpr Attr kGreen = 0x0A;
constexpr FieldFlags kEntry = FieldFlag::kInsert | FieldFlag::kNumLock;
// A code field: the first character typed replaces the code shown (on
// opening, and after its list was left without a pick).
constexpr FieldFlags kCodeEntry = kEntry | FieldFlag::kUpper | FieldFlag::kReplace;
// The mask has four places, which is why YearAccepted tests only the lower end of the year.
constexpr std::string_view kYearMask = "zzz9";
constexpr std::string_view kTopMask = "zz9";

// ---- SEL_YRNUMB ------------------------------------------------------------------
constexpr BoxLayout kYrnumbBox[] = {{.rows = 8, .cols = 34, .style = BoxStyle::kDouble}};
// Row 2 is left free for the message line of kMessageDisplay. The Bats/Throws choices go on row 7,
// below their label, and the frame closes on row 8.
constexpr TextLayout kYrnumbTexts[] = {
    {.row = 4, .col = 6, .text = "Year       :"},
    {.row = 5, .col = 6, .text = "Top        :"},
    {.row = 6, .col = 6, .text = "Bats/Throws:"},
};
// The option field sits on row 6 but its items stand one row lower, two blanks apart: ALL ends in
// column 9, RIGHT takes 12 to 16, LEFT 19 to 22 and SWITCH 25 to 30. CheckField tells SWITCH by
// the value "S" in ctx.bats_throws.
constexpr Choice kBatsThrowsItems[] = {
    {.text = "ALL", .row = 7, .col = 7},
    {.text = "RIGHT", .row = 7, .col = 12},
    {.text = "LEFT", .row = 7, .col = 19},
    {.text = "SWITCH", .row = 7, .col = 25},
};
// Fields are numbered from 1 in the order given here. RunScreen counts on the shape all the field
// tables share: a hidden field first, where Esc leaves the screen, and a hidden field last, which
// ends the screen once the cursor gets past the visible entries. Each hidden field has the
// position of the entry next to it.
constexpr FieldLayout kYrnumbFields[] = {
    {.kind = FieldKind::kHidden, .row = 4, .col = 20},
    {.kind = FieldKind::kNumber, .row = 4, .col = 20, .mask = kYearMask, .flags = kEntry},
    {.kind = FieldKind::kNumber, .row = 5, .col = 20, .mask = kTopMask, .flags = kEntry},
    {.kind = FieldKind::kOption, .row = 6, .col = 20, .items = kBatsThrowsItems},
    {.kind = FieldKind::kHidden, .row = 6, .col = 20},
};
// The width is the 30 that CheckField centres its notes in, so the two numbers must change
// together. From column 3 the line ends in column 32, inside the frame of 34. Displays are counted
// apart from fields: display 1 is this line, field 1 the hidden leading field.
constexpr FieldLayout kMessageDisplay[] = {
    {.kind = FieldKind::kText, .row = 2, .col = 3, .width = 30}};
// One role for each entry of kYrnumbFields, in the same order: role n - 1 belongs to field n.
// RunScreen takes the number of fields from this list, so with a role left out a visible field
// would count as the last one and end the screen. The kNone at both ends stands for the hidden
// fields, which have no variable.
constexpr SelectionField kYrnumbRoles[] = {{Var::kNone},
                                           {Var::kYear, Check::kStatsYear},
                                           {Var::kTop},
                                           {Var::kBatsThrows, Check::kBatsThrows},
                                           {Var::kNone}};

// ---- SEL_YRNUM ---------------------------------------------------------------------
constexpr BoxLayout kYrnumBox[] = {{.rows = 3, .cols = 18, .style = BoxStyle::kDouble}};
constexpr TextLayout kYrnumTexts[] = {{.row = 2, .col = 5, .text = "Year:"}};
// With a single entry, both hidden fields and the year share one place. The four digits take
// columns 12 to 15 of the 18.
constexpr FieldLayout kYrnumFields[] = {
    {.kind = FieldKind::kHidden, .row = 2, .col = 12},
    {.kind = FieldKind::kNumber, .row = 2, .col = 12, .mask = kYearMask, .flags = kEntry},
    {.kind = FieldKind::kHidden, .row = 2, .col = 12},
};
// This screen has the plain year check, as it has no message line; kStatsYear repaints display 1,
// which the layout here does not declare.
constexpr SelectionField kYrnumRoles[] = {{Var::kNone}, {Var::kYear, Check::kYear}, {Var::kNone}};

// ---- SEL_PGYRNUM -------------------------------------------------------------------
constexpr BoxLayout kPgyrnumBox[] = {{.rows = 7, .cols = 28, .style = BoxStyle::kDouble}};
constexpr TextLayout kPgyrnumTexts[] = {
    {.row = 2, .col = 9, .text = "PRICE GUIDES"},
    {.row = 4, .col = 3, .text = "Company:"},
    {.row = 5, .col = 3, .text = "Year   :"},
};
// The company takes columns 12 to 26, just inside the right edge of the frame in column 28.
constexpr FieldLayout kPgyrnumFields[] = {
    {.kind = FieldKind::kHidden, .row = 4, .col = 12},
    {.kind = FieldKind::kText,
     .row = 4,
     .col = 12,
     .width = 15,
     .flags = kCodeEntry},
    {.kind = FieldKind::kNumber, .row = 5, .col = 12, .mask = kYearMask, .flags = kEntry},
    {.kind = FieldKind::kHidden, .row = 5, .col = 12},
};
// The guide company goes into ctx.name, the variable SEL_PYRNUM uses for its position. The year
// names no check, so a year such as 93 is taken as typed.
constexpr SelectionField kPgyrnumRoles[] = {
    {Var::kNone}, {Var::kName, Check::kLookup, &kGuideCompanies}, {Var::kYear}, {Var::kNone}};

// ---- SEL_TYRNUM --------------------------------------------------------------------
constexpr BoxLayout kTyrnumBox[] = {{.rows = 6, .cols = 29, .style = BoxStyle::kDouble}};
constexpr TextLayout kTyrnumTexts[] = {
    {.row = 3, .col = 5, .text = "Team:"},
    {.row = 4, .col = 5, .text = "Year:"},
};
constexpr FieldLayout kTyrnumFields[] = {
    {.kind = FieldKind::kHidden, .row = 3, .col = 12},
    {.kind = FieldKind::kText,
     .row = 3,
     .col = 12,
     .width = 15,
     .flags = kCodeEntry},
    {.kind = FieldKind::kNumber, .row = 4, .col = 12, .mask = kYearMask, .flags = kEntry},
    {.kind = FieldKind::kHidden, .row = 4, .col = 12},
};
// The window and its entries stand where those of SEL_INV3 do. The difference lies here: that
// screen holds the year to 0 or 1000 and up, while this one names no check for it.
constexpr SelectionField kTyrnumRoles[] = {
    {Var::kNone}, {Var::kTeam, Check::kLookup, &kTeams}, {Var::kYear}, {Var::kNone}};

// ---- SEL_PYRNUM --------------------------------------------------------------------
constexpr BoxLayout kPyrnumBox[] = {{.rows = 4, .cols = 32, .style = BoxStyle::kDouble}};
constexpr TextLayout kPyrnumTexts[] = {
    {.row = 2, .col = 4, .text = "Position:"},
    {.row = 3, .col = 4, .text = "Year    :"},
};
constexpr FieldLayout kPyrnumFields[] = {
    {.kind = FieldKind::kHidden, .row = 2, .col = 15},
    {.kind = FieldKind::kText,
     .row = 2,
     .col = 15,
     .width = 15,
     .flags = kCodeEntry},
    {.kind = FieldKind::kNumber, .row = 3, .col = 15, .mask = kYearMask, .flags = kEntry},
    {.kind = FieldKind::kHidden, .row = 3, .col = 15},
};
// A blank position is accepted, as kPositions allows it. The year is taken as typed.
constexpr SelectionField kPyrnumRoles[] = {
    {Var::kNone}, {Var::kName, Check::kLookup, &kPositions}, {Var::kYear}, {Var::kNone}};

// ---- SEL_INV9 ------------------------------------------------------------------------
constexpr BoxLayout kInv9Box[] = {{.rows = 4, .cols = 24, .style = BoxStyle::kDouble}};
constexpr TextLayout kInv9Texts[] = {
    {.row = 2, .col = 3, .text = "Abbreviation:"},
    {.row = 3, .col = 3, .text = "Year        :"},
};
// The same arrangement that MakeCodeYear builds: a code, and the year one row below in the same
// column. The code takes columns 17 to 22 of the 24.
constexpr FieldLayout kInv9Fields[] = {
    {.kind = FieldKind::kHidden, .row = 2, .col = 17},
    {.kind = FieldKind::kText,
     .row = 2,
     .col = 17,
     .width = 6,
     .flags = kCodeEntry},
    {.kind = FieldKind::kNumber, .row = 3, .col = 17, .mask = kYearMask, .flags = kEntry},
    {.kind = FieldKind::kHidden, .row = 3, .col = 17},
};
constexpr SelectionField kInv9Roles[] = {{Var::kNone},
                                         {Var::kCode, Check::kLookup, &kAbbreviations},
                                         {Var::kYear, Check::kYear},
                                         {Var::kNone}};

// ---- A code and the year below it: SEL_INV3, SEL_INV6, SEL_INV7, SEL_INV8,
// SEL_INV10, SEL_MV4, SEL_MV5, SEL_MV6 ------------------------------------------------
struct CodeYearPlacing {
  // The frame fills the window: MakeCodeYear gives these to the box, and CodeYearLayout reads the
  // window size back from it.
  int rows, cols;  // window
  int code_row;    // the year is on the row below
  // Both labels start here. Their texts are padded to one length so that the colons stand under
  // each other, as in "Condition:" and "Year     :", ten characters each.
  int label_col;
  std::string_view code_label, year_label;
  // The last column of the code, col + width - 1, must stay left of the frame's edge in column
  // `cols`. SEL_MV5 has 9 + 6 - 1 = 14 in a window of 16.
  int col, width;  // the entry fields
  Var var;
  // The role keeps this pointer and CheckField follows it while the screen runs, so it must lead
  // to a constant that lives as long as the program.
  const FormLookup* lookup;
  // kYear holds the year to 0 or 1000 and up; kNone takes it as typed.
  Check year_check;
};

// Holds the tables of one screen by value. The ScreenLayout made from them has only spans, so the
// arrays need a home that outlives it, which the constants kInv3 to kMv6 give them.
struct CodeYearScreen {
  std::array<BoxLayout, 1> box;
  std::array<TextLayout, 2> texts;
  std::array<FieldLayout, 4> fields;
  std::array<SelectionField, 4> roles;
};

// Builds the two labels, four fields and four roles of a screen from its measures, fields and
// roles in the same order as RunScreen needs. For SEL_INV6, code_row 2 puts the condition on row 2
// and the year on row 3, with both labels in column 3 and both entries in column 15; the hidden
// fields take the places of the code and the year.
constexpr CodeYearScreen MakeCodeYear(const CodeYearPlacing& s) {
  return {
      .box = {{{.rows = s.rows, .cols = s.cols, .style = BoxStyle::kDouble}}},
      .texts = {{{.row = s.code_row, .col = s.label_col, .text = s.code_label},
                 {.row = s.code_row + 1, .col = s.label_col, .text = s.year_label}}},
      .fields = {{{.kind = FieldKind::kHidden, .row = s.code_row, .col = s.col},
                  {.kind = FieldKind::kText,
                   .row = s.code_row,
                   .col = s.col,
                   .width = s.width,
                   .flags = kCodeEntry},
                  {.kind = FieldKind::kNumber,
                   .row = s.code_row + 1,
                   .col = s.col,
                   .mask = kYearMask,
                   .flags = kEntry},
                  {.kind = FieldKind::kHidden, .row = s.code_row + 1, .col = s.col}}},
      .roles = {{{Var::kNone},
                 {s.var, Check::kLookup, s.lookup},
                 {Var::kYear, s.year_check},
                 {Var::kNone}}},
  };
}

constexpr CodeYearScreen kInv3 = MakeCodeYear({.rows = 6,
                                               .cols = 29,
                                               .code_row = 3,
                                               .label_col = 5,
                                               .code_label = "Team:",
                                               .year_label = "Year:",
                                               .col = 12,
                                               .width = 15,
                                               .var = Var::kTeam,
                                               .lookup = &kTeams,
                                               .year_check = Check::kYear});
// The condition goes into ctx.short_code, which SEL_MV6 uses for its rookie code. It takes columns
// 15 to 18 of the 20.
constexpr CodeYearScreen kInv6 = MakeCodeYear({.rows = 4,
                                               .cols = 20,
                                               .code_row = 2,
                                               .label_col = 3,
                                               .code_label = "Condition:",
                                               .year_label = "Year     :",
                                               .col = 15,
                                               .width = 4,
                                               .var = Var::kShortCode,
                                               .lookup = &kConditions,
                                               .year_check = Check::kYear});
// The defect goes into ctx.code, as do the codes of SEL_INV8, SEL_INV9, SEL_CSET and SEL_MV5. A
// code means something only together with the lookup of the screen that set it.
constexpr CodeYearScreen kInv7 = MakeCodeYear({.rows = 4,
                                               .cols = 19,
                                               .code_row = 2,
                                               .label_col = 3,
                                               .code_label = "Defect:",
                                               .year_label = "Year  :",
                                               .col = 11,
                                               .width = 6,
                                               .var = Var::kCode,
                                               .lookup = &kDefects,
                                               .year_check = Check::kYear});
constexpr CodeYearScreen kInv8 = MakeCodeYear({.rows = 4,
                                               .cols = 19,
                                               .code_row = 2,
                                               .label_col = 3,
                                               .code_label = "Sub-Set:",
                                               .year_label = "Year   :",
                                               .col = 12,
                                               .width = 6,
                                               .var = Var::kCode,
                                               .lookup = &kSubsets,
                                               .year_check = Check::kYear});
// The place of storage has a variable of its own, ctx.location, so no other screen here writes
// over it.
constexpr CodeYearScreen kInv10 = MakeCodeYear({.rows = 4,
                                                .cols = 23,
                                                .code_row = 2,
                                                .label_col = 3,
                                                .code_label = "Stored:",
                                                .year_label = "Year  :",
                                                .col = 12,
                                                .width = 10,
                                                .var = Var::kLocation,
                                                .lookup = &kLocations,
                                                .year_check = Check::kYear});
// The three SEL_MV screens built here name kNone for the year, so it is not held to four digits as
// in the SEL_INV screens above.
constexpr CodeYearScreen kMv4 = MakeCodeYear({.rows = 4,
                                              .cols = 43,
                                              .code_row = 2,
                                              .label_col = 3,
                                              .code_label = "Dealer:",
                                              .year_label = "Year  :",
                                              .col = 12,
                                              .width = 30,
                                              .var = Var::kDealer,
                                              .lookup = &kDealers,
                                              .year_check = Check::kNone});
// Uses the lookup that lets the set stay blank, unlike SEL_CSET.
constexpr CodeYearScreen kMv5 = MakeCodeYear({.rows = 4,
                                              .cols = 16,
                                              .code_row = 2,
                                              .label_col = 3,
                                              .code_label = "Set :",
                                              .year_label = "Year:",
                                              .col = 9,
                                              .width = 6,
                                              .var = Var::kCode,
                                              .lookup = &kCompleteSetCodes,
                                              .year_check = Check::kNone});
constexpr CodeYearScreen kMv6 = MakeCodeYear({.rows = 4,
                                              .cols = 17,
                                              .code_row = 2,
                                              .label_col = 3,
                                              .code_label = "Rookie:",
                                              .year_label = "Year  :",
                                              .col = 12,
                                              .width = 4,
                                              .var = Var::kShortCode,
                                              .lookup = &kRookies,
                                              .year_check = Check::kNone});

// ---- SEL_INV11 -----------------------------------------------------------------------
constexpr BoxLayout kInv11Box[] = {{.rows = 4, .cols = 29, .style = BoxStyle::kDouble}};
constexpr TextLayout kInv11Texts[] = {
    {.row = 2, .col = 3, .text = "Company:"},
    {.row = 3, .col = 3, .text = "Team   :"},
};
// The letters and their order are those of kCompanyItems, two columns further left: B stands in
// column 15 here and in 17 there. The place is part of each Choice, so the screens cannot share
// one list, and a letter added to one must be added to the other too.
constexpr Choice kInv11Companies[] = {
    {.text = "B", .row = 2, .col = 15}, {.text = "D", .row = 2, .col = 17},
    {.text = "F", .row = 2, .col = 19}, {.text = "S", .row = 2, .col = 21},
    {.text = "T", .row = 2, .col = 23}, {.text = "U", .row = 2, .col = 25},
    {.text = "O", .row = 2, .col = 27},
};
constexpr FieldLayout kInv11Fields[] = {
    {.kind = FieldKind::kHidden, .row = 2, .col = 12},
    {.kind = FieldKind::kOption, .row = 2, .col = 12, .items = kInv11Companies},
    {.kind = FieldKind::kText,
     .row = 3,
     .col = 12,
     .width = 15,
     .flags = kCodeEntry},
    {.kind = FieldKind::kHidden, .row = 3, .col = 12},
};
// The letter must be chosen, while the team may stay blank. The screen has no year field and no
// resets, so ctx.year is left as it was.
constexpr SelectionField kInv11Roles[] = {
    {Var::kNone}, {Var::kCompany, Check::kLetter}, {Var::kTeam, Check::kLookup, &kTeams},
    {Var::kNone}};

// ---- SEL_AUTOHL ---------------------------------------------------------------------
constexpr BoxLayout kAutohlBox[] = {{.rows = 6, .cols = 37, .style = BoxStyle::kDouble}};
constexpr TextLayout kAutohlTexts[] = {
    {.row = 2, .col = 3, .text = "Order    :"},
    {.row = 3, .col = 3, .text = "Team     :"},
    {.row = 4, .col = 3, .text = "Guarantee:"},
    {.row = 5, .col = 3, .text = "Top      :"},
};
// The same words as kOrderItems, four columns further right to suit the longer labels: HIGH LOW
// takes columns 18 to 25 and LOW HIGH 28 to 35, in a window of 37.
constexpr Choice kAutoOrderItems[] = {
    {.text = "HIGH LOW", .row = 2, .col = 18},
    {.text = "LOW HIGH", .row = 2, .col = 28},
};
constexpr Choice kGuaranteeItems[] = {
    {.text = "YES", .row = 4, .col = 18},
    {.text = "NO", .row = 4, .col = 23},
    {.text = "ONLY", .row = 4, .col = 27},
};
constexpr FieldLayout kAutohlFields[] = {
    {.kind = FieldKind::kHidden, .row = 2, .col = 15},
    {.kind = FieldKind::kOption, .row = 2, .col = 15, .items = kAutoOrderItems},
    {.kind = FieldKind::kText,
     .row = 3,
     .col = 15,
     .width = 15,
     .flags = kCodeEntry},
    {.kind = FieldKind::kOption, .row = 4, .col = 15, .items = kGuaranteeItems},
    {.kind = FieldKind::kNumber, .row = 5, .col = 15, .mask = kTopMask, .flags = kEntry},
    {.kind = FieldKind::kHidden, .row = 5, .col = 15},
};
// The team is the one value checked here; the two choices and the count are taken as they stand.
// The list has six roles, so field 6 ends the screen.
constexpr SelectionField kAutohlRoles[] = {
    {Var::kNone},      {Var::kOrder}, {Var::kTeam, Check::kLookup, &kTeams},
    {Var::kGuarantee}, {Var::kTop},   {Var::kNone}};

// ---- SEL_CSET --------------------------------------------------------------------------
constexpr BoxLayout kCsetBox[] = {{.rows = 4, .cols = 33, .style = BoxStyle::kDouble}};
constexpr TextLayout kCsetTexts[] = {
    {.row = 2, .col = 4, .text = "Set            :"},
    {.row = 3, .col = 4, .text = "Include Missing:"},
};
constexpr Choice kMissingItems[] = {
    {.text = "NO", .row = 3, .col = 25},
    {.text = "YES", .row = 3, .col = 28},
};
constexpr FieldLayout kCsetFields[] = {
    {.kind = FieldKind::kHidden, .row = 2, .col = 22},
    {.kind = FieldKind::kText,
     .row = 2,
     .col = 22,
     .width = 6,
     .flags = kCodeEntry},
    {.kind = FieldKind::kOption, .row = 3, .col = 22, .items = kMissingItems},
    {.kind = FieldKind::kHidden, .row = 3, .col = 22},
};
// Enter does not get past field 2 while the set is blank, because kCompleteSets refuses a blank
// and CheckField's false selects the field again.
constexpr SelectionField kCsetRoles[] = {{Var::kNone},
                                         {Var::kCode, Check::kLookup, &kCompleteSets},
                                         {Var::kIncludeMissing},
                                         {Var::kNone}};

// ---- SEL_INV4 ------------------------------------------------------------------------
constexpr BoxLayout kInv4Box[] = {{.rows = 5, .cols = 33, .style = BoxStyle::kDouble}};
// The colon of the first label is a text of its own, placed in column 8 to stand above the colons
// of "Year :" and "Top  :", which start in column 3.
constexpr TextLayout kInv4Texts[] = {
    {.row = 2, .col = 3, .text = "Order"},
    {.row = 2, .col = 8, .text = ":"},
    {.row = 3, .col = 3, .text = "Year :"},
    {.row = 4, .col = 3, .text = "Top  :"},
};
constexpr Choice kOrderItems[] = {
    {.text = "HIGH LOW", .row = 2, .col = 14},
    {.text = "LOW HIGH", .row = 2, .col = 24},
};
constexpr FieldLayout kInv4Fields[] = {
    {.kind = FieldKind::kHidden, .row = 2, .col = 11},
    {.kind = FieldKind::kOption, .row = 2, .col = 11, .items = kOrderItems},
    {.kind = FieldKind::kNumber, .row = 3, .col = 11, .mask = kYearMask, .flags = kEntry},
    {.kind = FieldKind::kNumber, .row = 4, .col = 11, .mask = kTopMask, .flags = kEntry},
    {.kind = FieldKind::kHidden, .row = 4, .col = 11},
};
// The screen sets no resets, so year and count open with what the context holds from before.
constexpr SelectionField kInv4Roles[] = {
    {Var::kNone}, {Var::kOrder}, {Var::kYear, Check::kYear}, {Var::kTop}, {Var::kNone}};

// ---- SEL_INV1 ------------------------------------------------------------------------
constexpr BoxLayout kInv1Box[] = {{.rows = 4, .cols = 32, .style = BoxStyle::kDouble}};
// "Company:" starts in column 4 and has its colon in column 11, so the colon of the year is placed
// there by itself.
constexpr TextLayout kInv1Texts[] = {
    {.row = 2, .col = 4, .text = "Company:"},
    {.row = 3, .col = 4, .text = "Year"},
    {.row = 3, .col = 11, .text = ":"},
};
constexpr Choice kCompanyItems[] = {
    {.text = "B", .row = 2, .col = 17}, {.text = "D", .row = 2, .col = 19},
    {.text = "F", .row = 2, .col = 21}, {.text = "S", .row = 2, .col = 23},
    {.text = "T", .row = 2, .col = 25}, {.text = "U", .row = 2, .col = 27},
    {.text = "O", .row = 2, .col = 29},
};
constexpr FieldLayout kInv1Fields[] = {
    {.kind = FieldKind::kHidden, .row = 2, .col = 14},
    {.kind = FieldKind::kOption, .row = 2, .col = 14, .items = kCompanyItems},
    {.kind = FieldKind::kNumber, .row = 3, .col = 14, .mask = kYearMask, .flags = kEntry},
    {.kind = FieldKind::kHidden, .row = 3, .col = 14},
};
// The letter is required: a blank one is refused by kLetter with a note, and the cursor goes back
// to it.
constexpr SelectionField kInv1Roles[] = {
    {Var::kNone}, {Var::kCompany, Check::kLetter}, {Var::kYear, Check::kYear}, {Var::kNone}};

// The displays and shows_message belong together: RunScreen binds display 1 only when the flag is
// set, and the checks kStatsYear and kBatsThrows repaint that display. A screen that takes over
// one of these checks needs both.
const SelectionScreen kYrnumb{.name = "SEL_YRNUMB",
                              .layout = {.rows = 8,
                                         .cols = 34,
                                         .base = kGreen,
                                         .help_id = "VELD85",
                                         .boxes = kYrnumbBox,
                                         .texts = kYrnumbTexts,
                                         .fields = kYrnumbFields,
                                         .displays = kMessageDisplay},
                              .roles = kYrnumbRoles,
                              .resets = kResetYear | kResetTop | kResetMessage,
                              .shows_message = true};
// The top count is cleared although the screen does not show it, so a count entered on another
// screen is not carried into a run started from here.
const SelectionScreen kYrnum{.name = "SEL_YRNUM",
                             .layout = {.rows = 3,
                                        .cols = 18,
                                        .base = kGreen,
                                        .help_id = "VELD85",
                                        .boxes = kYrnumBox,
                                        .texts = kYrnumTexts,
                                        .fields = kYrnumFields},
                             .roles = kYrnumRoles,
                             .resets = kResetYear | kResetTop};
// The name is reset after the kept codes are loaded, so the company field opens blank each time,
// whatever was chosen last.
const SelectionScreen kPgyrnum{.name = "SEL_PGYRNUM",
                               .layout = {.rows = 7,
                                          .cols = 28,
                                          .base = kGreen,
                                          .help_id = "VELD110",
                                          .boxes = kPgyrnumBox,
                                          .texts = kPgyrnumTexts,
                                          .fields = kPgyrnumFields},
                               .roles = kPgyrnumRoles,
                               .resets = kResetName | kResetYear | kResetTop};
// With no resets, the screen opens with the year the context holds and with the team kept from its
// own last use.
const SelectionScreen kTyrnum{.name = "SEL_TYRNUM",
                              .layout = {.rows = 6,
                                         .cols = 29,
                                         .base = kGreen,
                                         .help_id = "VELD80",
                                         .boxes = kTyrnumBox,
                                         .texts = kTyrnumTexts,
                                         .fields = kTyrnumFields},
                              .roles = kTyrnumRoles};
const SelectionScreen kPyrnum{.name = "SEL_PYRNUM",
                              .layout = {.rows = 4,
                                         .cols = 32,
                                         .base = kGreen,
                                         .help_id = "VELD78",
                                         .boxes = kPyrnumBox,
                                         .texts = kPyrnumTexts,
                                         .fields = kPyrnumFields},
                              .roles = kPyrnumRoles};
const SelectionScreen kInv9{.name = "SEL_INV9",
                            .layout = {.rows = 4,
                                       .cols = 24,
                                       .base = kGreen,
                                       .help_id = "VELD90",
                                       .boxes = kInv9Box,
                                       .texts = kInv9Texts,
                                       .fields = kInv9Fields},
                            .roles = kInv9Roles};
// Clearing the code makes the user name a set on each opening; the code kept from the last time is
// dropped before the screen is drawn.
const SelectionScreen kCset{.name = "SEL_CSET",
                            .layout = {.rows = 4,
                                       .cols = 33,
                                       .base = kGreen,
                                       .help_id = "VELD97",
                                       .boxes = kCsetBox,
                                       .texts = kCsetTexts,
                                       .fields = kCsetFields},
                            .roles = kCsetRoles,
                            .resets = kResetCode};
// Fills in a layout that has the common colour and no displays. A screen built with it therefore
// has no message line, and its roles must not use the checks that repaint one.
constexpr ScreenLayout SmallLayout(int rows, int cols, std::string_view help,
                                   std::span<const BoxLayout> box,
                                   std::span<const TextLayout> texts,
                                   std::span<const FieldLayout> fields) {
  return {.rows = rows,
          .cols = cols,
          .base = kGreen,
          .help_id = help,
          .boxes = box,
          .texts = texts,
          .fields = fields};
}
// The result holds spans into `screen`, so the argument must be a constant that outlives the
// layout; a temporary would leave them pointing at nothing. The window size comes from the box, so
// frame and window cannot differ.
constexpr ScreenLayout CodeYearLayout(const CodeYearScreen& screen, std::string_view help) {
  return SmallLayout(screen.box[0].rows, screen.box[0].cols, help, screen.box, screen.texts,
                     screen.fields);
}
const SelectionScreen kInv3Screen{
    .name = "SEL_INV3", .layout = CodeYearLayout(kInv3, "VELD91"), .roles = kInv3.roles};
const SelectionScreen kInv6Screen{
    .name = "SEL_INV6", .layout = CodeYearLayout(kInv6, "VELD94"), .roles = kInv6.roles};
const SelectionScreen kInv7Screen{
    .name = "SEL_INV7", .layout = CodeYearLayout(kInv7, "VELD95"), .roles = kInv7.roles};
const SelectionScreen kInv8Screen{
    .name = "SEL_INV8", .layout = CodeYearLayout(kInv8, "VELD88"), .roles = kInv8.roles};
const SelectionScreen kInv10Screen{
    .name = "SEL_INV10", .layout = CodeYearLayout(kInv10, "VELD92"), .roles = kInv10.roles};
// Built straight from SmallLayout because its entries are a choice and a code, not a code and a
// year. The 4 and 29 repeat the size given in kInv11Box and must change with it.
const SelectionScreen kInv11Screen{
    .name = "SEL_INV11",
    .layout = SmallLayout(4, 29, "VELD92", kInv11Box, kInv11Texts, kInv11Fields),
    .roles = kInv11Roles};
const SelectionScreen kMv4Screen{
    .name = "SEL_MV4", .layout = CodeYearLayout(kMv4, "VELD112"), .roles = kMv4.roles};
const SelectionScreen kMv5Screen{
    .name = "SEL_MV5", .layout = CodeYearLayout(kMv5, "VELD106"), .roles = kMv5.roles};
const SelectionScreen kMv6Screen{
    .name = "SEL_MV6", .layout = CodeYearLayout(kMv6, "VELD102"), .roles = kMv6.roles};
const SelectionScreen kAutohl{.name = "SEL_AUTOHL",
                              .layout = {.rows = 6,
                                         .cols = 37,
                                         .base = kGreen,
                                         .help_id = "VELD108",
                                         .boxes = kAutohlBox,
                                         .texts = kAutohlTexts,
                                         .fields = kAutohlFields},
                              .roles = kAutohlRoles};
// Shares its help with SEL_INV10 and SEL_INV11, so a change to that help text shows on all three
// screens.
const SelectionScreen kInv4{.name = "SEL_INV4",
                            .layout = {.rows = 5,
                                       .cols = 33,
                                       .base = kGreen,
                                       .help_id = "VELD92",
                                       .boxes = kInv4Box,
                                       .texts = kInv4Texts,
                                       .fields = kInv4Fields},
                            .roles = kInv4Roles};
// The one selection screen whose base attribute is not kGreen.
const SelectionScreen kInv1{.name = "SEL_INV1",
                            .layout = {.rows = 4,
                                       .cols = 32,
                                       .base = 0x07,
                                       .help_id = "VELD87",
                                       .boxes = kInv1Box,
                                       .texts = kInv1Texts,
                                       .fields = kInv1Fields},
                            .roles = kInv1Roles};

// Gives the context variable behind a role, for binding to a field and for loading and keeping
// codes. A new Var needs a case here, and one in CodeText too when it is used with kLookup.
VarRef VarOf(RveldContext& ctx, Var var) {
  switch (var) {
    case Var::kYear:
      return VarRef::Of(ctx.year);
    case Var::kTop:
      return VarRef::Of(ctx.top);
    case Var::kName:
      return VarRef::Of(ctx.name);
    case Var::kTeam:
      return VarRef::Of(ctx.team);
    case Var::kCode:
      return VarRef::Of(ctx.code);
    case Var::kIncludeMissing:
      return VarRef::Of(ctx.include_missing);
    case Var::kGuarantee:
      return VarRef::Of(ctx.guarantee);
    case Var::kShortCode:
      return VarRef::Of(ctx.short_code);
    case Var::kLocation:
      return VarRef::Of(ctx.location);
    case Var::kDealer:
      return VarRef::Of(ctx.dealer);
    case Var::kBatsThrows:
      return VarRef::Of(ctx.bats_throws);
    case Var::kOrder:
      return VarRef::Of(ctx.order);
    case Var::kCompany:
      return VarRef::Of(ctx.company);
    case Var::kNone:
      break;
  }
  // An unbound reference: RunScreen tests bound() and leaves the hidden fields without a variable.
  return {};
}

// True when the year may be kept: 0 (every year) or four digits.
bool YearAccepted(const RveldContext& ctx) {
  int64_t year = ctx.year.scaled();
  // A year typed as 93 is refused, 1993 passes, and so does 0. Negative values fail both tests.
  return year == 0 || year >= 1000;
}

// The text of a code variable, blank padded.
std::span<char> CodeText(RveldContext& ctx, Var var) {
  // The span leads to the bytes of the variable itself, so CodeKept changes the context by writing
  // through it, and the length stays fixed.
  switch (var) {
    case Var::kName:
      return ctx.name.bytes;
    case Var::kTeam:
      return ctx.team.bytes;
    case Var::kCode:
      return ctx.code.bytes;
    case Var::kShortCode:
      return ctx.short_code.bytes;
    case Var::kLocation:
      return ctx.location.bytes;
    case Var::kDealer:
      return ctx.dealer.bytes;
    default:
      // An empty span, which CodeKept takes for a blank code. A variable missing above would thus
      // never be looked up.
      return {};
  }
}

// The code typed is kept when its code file has it (or it is blank and
// blanks are allowed); else the code's list offers one, and a pick replaces
// the typed code. The record found or picked stays in the code file's
// buffer. False: the cursor goes back to the code.
bool CodeKept(RveldContext& ctx, Var var, const FormLookup& lookup) {
  std::span<char> text = CodeText(ctx, var);
  bool blank = std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
  if (blank) {
    if (!lookup.blank_allowed) {  // only the complete set of SEL_CSET
      ctx.screens.beep();
      ShowNote(ctx.screens, "A SET MUST BE CHOSEN: TYPE ITS CODE");
    }
    // A blank ends the check here without a lookup, so the code file's buffer keeps whatever
    // record it had.
    return lookup.blank_allowed;
  }
  FieldRef code = ResolveField(ctx, lookup.key_field);
  std::optional<KeyRef> key = ResolveKey(ctx, lookup.key);
  if (!code || !key) return true;  // every lookup of the tables resolves (a test walks them)
  // The buffer is emptied before the typed code goes in, so that no field of an earlier record is
  // left beside it when the key is looked up.
  code.file->clear();
  (void)code.set_text(std::string_view(text.data(), text.size()));
  LookupResult result = LookUpCode(ctx, *code.file, *key, lookup.list);
  if (result == LookupResult::kPicked) {
    std::string picked = code.text();
    // Writes the pick over the full length of the variable. In a variable of four bytes a pick of
    // "AB" becomes "AB" and two blanks, so nothing of a longer typed code remains; a pick longer
    // than the variable is cut.
    for (size_t k = 0; k < text.size(); ++k) text[k] = k < picked.size() ? picked[k] : ' ';
  }
  // A code found in the file and one picked from the list both pass. Only leaving the list without
  // a pick sends the cursor back.
  return result != LookupResult::kNotPicked;
}

// False when the field's value cannot be kept; the screen then selects the
// field again.
bool CheckField(RveldContext& ctx, const SelectionField& field) {
  Screens& s = ctx.screens;
  // Called by RunScreen after a visible field is completed, when the typed value is already in its
  // context variable. Each refusal beeps or shows a list or note first, so the user sees why the
  // cursor stays.
  switch (field.check) {
    case Check::kNone:
      return true;
    case Check::kYear:
      if (YearAccepted(ctx)) return true;
      s.beep();
      ctx.message = "ENTER YEAR IN YYYY FORMAT";
      return false;
    case Check::kStatsYear:
      if (YearAccepted(ctx)) {
        // A good year wipes the note of an earlier refusal, which would otherwise stay on the
        // message line.
        ctx.message = "";
        s.show_display(kMessageLine);
        return true;
      }
      s.beep();
      // The text has 23 characters, so in the 30 of the line it gets 3 blanks before and 4 after.
      ctx.message = CentredField("ENTER 4 DIGITS FOR YEAR", 30);
      s.show_display(kMessageLine);
      return false;
    case Check::kBatsThrows:
      // The rule depends on the menu choice the report was started with: an odd ctx.choice refuses
      // "S" and an even one takes it. With choice 3, "S" is refused and "R" passes; with choice 4
      // both pass.
      if (ctx.choice % 2 == 0 || ctx.bats_throws != "S") return true;
      s.beep();
      // This note fills the 30 characters of the line exactly; a longer wording would be cut.
      ctx.message = CentredField("SWITCH IS INVALID FOR PITCHERS", 30);
      s.show_display(kMessageLine);
      return false;
    case Check::kLookup: {
      // The lookup is followed without a test, so each role with kLookup must name one.
      bool kept = CodeKept(ctx, field.var, *field.lookup);
      // The screen is painted again in both cases: a pick has changed the variable behind the
      // field, and a list or note may have been shown over the window.
      s.show();
      return kept;
    }
    case Check::kLetter:
      // Only a blank is tested, as the choices of the field offer nothing but the valid letters.
      if (!ctx.company.blank()) return true;
      s.beep();
      ShowNote(s, "CHOOSE A COMPANY: BLANK MATCHES NO CARD");
      return false;
  }
  return true;
}

// Several screens share one variable for different codes: ctx.code is a defect on SEL_INV7 and a
// sub-set on SEL_INV8. Keys such as "SEL_INV7:2" and "SEL_INV8:2" keep their last values apart, so
// one screen does not open with a code of the other's file.
std::string ScreenCodeKey(const SelectionScreen& screen, int field) {
  return std::string(screen.name) + ":" + std::to_string(field);
}

// Puts into the code variables the codes this screen's fields held when it
// was left last (blank the first time).
void LoadScreenCodes(RveldContext& ctx, const SelectionScreen& screen) {
  for (int n = 1; n <= static_cast<int>(screen.roles.size()); ++n) {
    if (!IsCode(screen.roles[n - 1].var)) continue;
    // A code never kept is set to blank rather than left alone, since the variable may still hold
    // a code from another screen.
    auto kept = ctx.screen_codes.find(ScreenCodeKey(screen, n));
    (void)VarOf(ctx, screen.roles[n - 1].var)
        .set_text(kept == ctx.screen_codes.end() ? "" : kept->second);
  }
}

// The counterpart of LoadScreenCodes, with the same keys and the same test for a code, so what is
// stored here is found there on the next opening. It reads the variables, not the fields, and so
// takes in codes picked from a list.
void KeepScreenCodes(RveldContext& ctx, const SelectionScreen& screen) {
  for (int n = 1; n <= static_cast<int>(screen.roles.size()); ++n)
    if (IsCode(screen.roles[n - 1].var))
      ctx.screen_codes[ScreenCodeKey(screen, n)] = VarOf(ctx, screen.roles[n - 1].var).text();
}

int RunScreen(RveldContext& ctx, const SelectionScreen& screen) {
  Screens& s = ctx.screens;
  // Loading comes before the resets, so a reset wins over a kept code, and both come before the
  // first show(), so the fields are drawn with their starting values.
  LoadScreenCodes(ctx, screen);
  if (screen.resets & kResetYear) ctx.year = {};
  if (screen.resets & kResetTop) ctx.top = {};
  if (screen.resets & kResetName) ctx.name = "";
  if (screen.resets & kResetMessage) ctx.message = "";
  if (screen.resets & kResetCode) ctx.code = "";
  s.open(screen.layout);
  s.hide_cursor();
  // The number of the hidden last field as well as the count, since fields are numbered from 1.
  const int fields = static_cast<int>(screen.roles.size());
  for (int n = 1; n <= fields; ++n)
    if (VarRef v = VarOf(ctx, screen.roles[n - 1].var); v.bound()) s.bind(n, v);
  if (screen.shows_message) s.bind_display(kMessageLine, VarRef::Of(ctx.message));
  s.show();
  for (;;) {
    // The alerts are set anew on each pass, since a list or note shown by a check may have used
    // alerts of its own.
    s.clear_alerts();
    s.alert(key::kAccept);
    s.alert(key::kReject);
    s.accept();
    const int key = s.key();
    const int field = s.field();
    // CheckField is not called on this way out, and ctx.action is not set to kDone; the returned
    // key is what tells the caller.
    if (key == key::kReject) {
      // The report goes on with the values on the screen, those typed
      // without Enter too.
      s.update();
      break;
    }
    if (key == key::kAccept) {
      // The value typed so far is stored, the current field is selected and the loop goes on; no
      // check runs in this pass.
      s.update();
      s.select_current();
      continue;
    }
    if (field == kLeadingField) {
      // Esc counts as leaving only here. Any other key on the hidden field just goes round the
      // loop again, on to the first entry.
      if (key == key::kEsc) break;
      continue;
    }
    // Getting here means the user went past the last visible field, so the selection is complete.
    if (field == fields) {
      ctx.action = action::kDone;
      break;
    }
    // A refused value keeps the cursor on its field; without the select() the next accept() would
    // move on with the value in place.
    if (!CheckField(ctx, screen.roles[field - 1])) s.select(field);
  }
  // Read before close(), while the screen it belongs to is still open.
  const int key = s.key();
  s.close();
  // Codes are kept however the screen was left, Esc included, so the next opening shows the last
  // ones entered.
  KeepScreenCodes(ctx, screen);
  return key;
}

}  // namespace

// The entry points differ only in the table they hand to RunScreen. The key they return tells how
// the screen was left: kEsc from the leading field, kReject to go on at once with the values as
// they stand, or the key that took the cursor past the last entry.
int SEL_YRNUMB(RveldContext& ctx) { return RunScreen(ctx, kYrnumb); }
int SEL_YRNUM(RveldContext& ctx) { return RunScreen(ctx, kYrnum); }
int SEL_PGYRNUM(RveldContext& ctx) { return RunScreen(ctx, kPgyrnum); }
int SEL_INV4(RveldContext& ctx) { return RunScreen(ctx, kInv4); }
int SEL_INV1(RveldContext& ctx) { return RunScreen(ctx, kInv1); }
int SEL_TYRNUM(RveldContext& ctx) { return RunScreen(ctx, kTyrnum); }
int SEL_PYRNUM(RveldContext& ctx) { return RunScreen(ctx, kPyrnum); }
int SEL_INV9(RveldContext& ctx) { return RunScreen(ctx, kInv9); }
int SEL_CSET(RveldContext& ctx) { return RunScreen(ctx, kCset); }
int SEL_AUTOHL(RveldContext& ctx) { return RunScreen(ctx, kAutohl); }
int SEL_INV3(RveldContext& ctx) { return RunScreen(ctx, kInv3Screen); }
int SEL_INV6(RveldContext& ctx) { return RunScreen(ctx, kInv6Screen); }
int SEL_INV7(RveldContext& ctx) { return RunScreen(ctx, kInv7Screen); }
int SEL_INV8(RveldContext& ctx) { return RunScreen(ctx, kInv8Screen); }
int SEL_INV10(RveldContext& ctx) { return RunScreen(ctx, kInv10Screen); }
int SEL_INV11(RveldContext& ctx) { return RunScreen(ctx, kInv11Screen); }
int SEL_MV4(RveldContext& ctx) { return RunScreen(ctx, kMv4Screen); }
int SEL_MV5(RveldContext& ctx) { return RunScreen(ctx, kMv5Screen); }
int SEL_MV6(RveldContext& ctx) { return RunScreen(ctx, kMv6Screen); }

// The list of the screens for code that walks them all. It is kept by hand: a new screen runs
// without being named here, but would be missing from SelectionScreenLayouts. The array is static,
// so the span stays valid after the return.
std::span<const SelectionScreen* const> SelectionScreens() {
  static constexpr const SelectionScreen* kScreens[] = {
      &kYrnumb,     &kYrnum,      &kPgyrnum,    &kInv4,        &kInv1,
      &kTyrnum,     &kPyrnum,     &kInv9,       &kCset,        &kAutohl,
      &kInv3Screen, &kInv6Screen, &kInv7Screen, &kInv8Screen,  &kInv10Screen,
      &kInv11Screen, &kMv4Screen, &kMv5Screen,  &kMv6Screen};
  return kScreens;
}

// Pairs each layout with the name of its screen, in the order of SelectionScreens.
std::vector<NamedLayout> SelectionScreenLayouts() {
  std::vector<NamedLayout> layouts;
  for (const SelectionScreen* screen : SelectionScreens())
    layouts.push_back(Named(std::string(screen->name), screen->layout));
  return layouts;
}

// Lets the user pick a player through the list SEL_MV1, called by name in look-up mode, and
// answers with a key as the selection screens do, so a report can use it in the same place.
int SelectPlayer(RveldContext& ctx) {
  int saved = ctx.action;
  ctx.action = action::kLookUp;
  (void)ctx.call("SEL_MV1");
  // Only kDone counts as a pick. The action still standing at kLookUp, or changed to anything
  // else, gives kEsc.
  bool picked = ctx.action == action::kDone;
  // The caller's action is put back after the answer has been read from it; in the other order the
  // outcome of the list would be lost.
  ctx.action = saved;
  return picked ? key::kEnter : key::kEsc;
}

}  // namespace dk::rveld
