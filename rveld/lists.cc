// The selection lists of the reports program as members of the selection
// list family: file, key, rows, title, headings and row fields.
#include "rveld/lists.h"

#include <algorithm>

#include "rveld/family_names.h"

namespace dk::rveld {
namespace {

// ---- Row fields --------------------------------------------------------------------

constexpr ListColumn kPlayerColumns[] = {
    {.heading = "Last", .field = "PLA:LAST", .col = 3, .width = 20},
    {.heading = "First", .field = "PLA:FIRST", .col = 25, .width = 20},
    {.heading = "Middle", .field = "PLA:MIDDLE", .col = 47, .width = 15},
    {.heading = "Nickname", .field = "PLA:NICKNAME", .col = 64, .width = 15},
};
// The columns and the bar in SEL_ABR's entry must change together: Description ends at 38 + 20 - 1
// = 57, and the bar, 32 wide from column 27, ends at 58.
constexpr ListColumn kAbbreviationColumns[] = {
    {.heading = "Code", .field = "ABR:CODE", .col = 28, .width = 6},
    {.heading = "Description", .field = "ABR:DESCRIP", .col = 38, .width = 20},
};
// The suffix is not part of the width. Percent's six columns are filled by the mask and end at 61,
// "%" stands in 62, and the bar ends at 23 + 41 - 1 = 63. A longer suffix needs a wider bar.
constexpr ListColumn kConditionColumns[] = {
    {.heading = "Code", .field = "CON:CODE", .col = 24, .width = 4},
    {.heading = "Description", .field = "CON:DESCRIP", .col = 32, .width = 20},
    {.heading = "Percent",
     .field = "CON:PERCENT",
     .col = 56,
     .width = 6,
     .kind = ColumnKind::kNumber,
     .mask = "zz9.99",
     .suffix = "%"},
};
// The set's first and last card numbers stand under "Start" and "End".
constexpr ListColumn kSetColumns[] = {
    {.heading = "Set Name", .field = "STI:CODE", .col = 30, .width = 6},
    {.heading = "Start",
     .field = "STI:STNUM",
     .col = 40,
     .width = 3,
     .kind = ColumnKind::kNumber,
     .mask = "zz9"},
    {.heading = "End",
     .field = "STI:ENDNUM",
     .col = 47,
     .width = 3,
     .kind = ColumnKind::kNumber,
     .mask = "zz9"},
};
// Description takes columns 37 to 61, so SEL_DEF's bar, 38 wide from column 25, reaches 62.
constexpr ListColumn kDefectColumns[] = {
    {.heading = "Defect", .field = "DEF:CODE", .col = 26, .width = 6},
    {.heading = "Description", .field = "DEF:DESC", .col = 37, .width = 25},
};
// The list has a window of its own, so columns count from the window's left edge, not the
// screen's: with the window starting at screen column 23, column 4 here is screen column 26. The
// text ends at 33 and the bar at 34, inside the 36 columns.
constexpr ListColumn kDealerColumns[] = {
    {.field = "MVA:PLACE", .col = 4, .width = 30},
};
// Without a heading the entry's heading_row is simply the title's row, 3, and the rows start at 4.
// The bar must still start below heading_row.
constexpr ListColumn kPositionColumns[] = {
    {.field = "POS:POSITION", .col = 32, .width = 15},
};
// The prefix ties a field or key to its file. SEL_PRG's key PRG:CON_KEY and SEL_COND's key
// CON:CON_KEY differ in nothing else, so a wrong prefix would name the key of another file.
constexpr ListColumn kGuideColumns[] = {
    {.field = "PRG:CONAME", .col = 34, .width = 15},
};
// SEL_ROOK's bar width follows from both ends: it starts at 25, Description ends at 35 + 25 - 1 =
// 59, and columns 25 to 60 make 36.
constexpr ListColumn kRookieColumns[] = {
    {.heading = "Code", .field = "ROO:CODE", .col = 26, .width = 4},
    {.heading = "Description", .field = "ROO:DESC", .col = 35, .width = 25},
};
// Code ends at column 29 and Description starts at 32, so Code can grow by two columns at most
// before the fields touch; beyond that, Description and the bar have to move too.
constexpr ListColumn kLocationColumns[] = {
    {.heading = "Code", .field = "STR:CODE", .col = 20, .width = 10},
    {.heading = "Description", .field = "STR:DESC", .col = 32, .width = 30},
};
// Description ends at column 56 and SEL_SUBSET's bar, 38 wide from column 20, at 57.
constexpr ListColumn kSubsetColumns[] = {
    {.heading = "Code", .field = "SUB:CODE", .col = 21, .width = 6},
    {.heading = "Description", .field = "SUB:DESC", .col = 32, .width = 25},
};
// The heading "Team" stands over TEA:LOCATION, which is also where a lookup finds its starting
// point: with "BR" in that field the list opens on BRAVES.
constexpr ListColumn kTeamColumns[] = {
    {.heading = "Team", .field = "TEA:LOCATION", .col = 18, .width = 15},
    {.heading = "Nickname", .field = "TEA:NICKNAME", .col = 41, .width = 25},
};

// The printer setup's lists: one name per row.
constexpr ListColumn kPrinterColumn[] = {{.field = "PRN:ID", .col = 6, .width = 20}};
// A separate array from kPrinterColumn because VUPNTR's bar starts at 7 instead of 5; the field
// moves along with it, to columns 8 to 27.
constexpr ListColumn kPrinterLookupColumn[] = {{.field = "PRN:ID", .col = 8, .width = 20}};
// Columns 6 to 9 lie within SHOPORT's bar, 5 to 10, in a window of only 15 columns.
constexpr ListColumn kPortColumn[] = {{.field = "POR:NAME", .col = 6, .width = 4}};
// The same field four columns further right, for VUPORT's wider window, where the bar covers
// columns 9 to 14.
constexpr ListColumn kPortLookupColumn[] = {{.field = "POR:NAME", .col = 10, .width = 4}};
// Each text gives its row, then its column, within the window. "Locate:" fills columns 4 to 10 of
// row 3, the entry's locator_row, and so ends clear of locator_col, 12. The list's 11 rows run
// from 5 to 15, which leaves 17 and 18 free for the key hints; more rows would run into them.
constexpr ListText kPrinterLookupTexts[] = {
    {3, 4, "Locate:"}, {17, 9, "F1 Help   ESC Quit"}, {18, 12, "ENTER Select"}};
// There is no "Locate:" here, as VUPORT has no locator. Its five rows end at 8, above the hints in
// rows 10 and 11.
constexpr ListText kPortLookupTexts[] = {{10, 3, "F1 Help   ESC Quit"}, {11, 6, "ENTER Select"}};
// Shared by the windows of SHOPNTR, SHOPNTR2 and SHOPORT, so a change here recolours all three;
// the lookups VUPNTR and VUPORT set their own colours.
constexpr Attr kSetupColour = 0x3F;

// ---- The lists -----------------------------------------------------------------------
// Rows start one row below the headings (below the title where there are
// none); the highlight bar runs one column either side of the row fields.
// A lookup list with nothing to pick says where the records are added, so
// that a report item never returns without a word.

// clang-format off
constexpr ListMember kLists[] = {
    {.name = "SEL_MV1", .help_id = "VELD61", .title = "PLAYER SELECTION", .title_col = 33,
     .file = "PLAYER.DAT", .key = "PLA:PLA_NAME",
     .rows = 21, .bar_row = 4, .bar_col = 2, .bar_width = 78, .heading_row = 3,
     .columns = kPlayerColumns, .locator = true,
     .empty_notice = "NO PLAYERS: ADD ONE UNDER PLAYER INFORMATION"},
    {.name = "SEL_ABR", .help_id = "VELD83", .title = "ABBREVIATION SELECTION", .title_col = 32,
     .title_row = 3, .file = "ABREV.DAT", .key = "ABR:ABR_KEY",
     .rows = 19, .bar_row = 5, .bar_col = 27, .bar_width = 32, .heading_row = 4,
     .columns = kAbbreviationColumns,
     .empty_notice = "NO ABBREVIATIONS: ADD ONE UNDER SET UP"},
    {.name = "SEL_COND", .help_id = "VELD05", .title = "CONDITION SELECTION", .title_col = 32,
     .title_row = 4, .file = "CONDIT.DAT", .key = "CON:CON_KEY",
     .rows = 15, .bar_row = 6, .bar_col = 23, .bar_width = 41, .heading_row = 5,
     .columns = kConditionColumns,
     .empty_notice = "NO CARD CONDITIONS: ADD ONE UNDER SET UP"},
    {.name = "SEL_CPSET", .help_id = "VELD98", .title = "COMPLETE SET SELECTION", .title_col = 29,
     .title_row = 3, .file = "STINF.DAT", .key = "STI:SET_KEY",
     .rows = 19, .bar_row = 5, .bar_col = 29, .bar_width = 22, .heading_row = 4,
     .columns = kSetColumns,
     .empty_notice = "NO COMPLETE SETS: ADD ONE UNDER COMPLETE SET"},
    {.name = "SEL_DEF", .help_id = "VELD10", .title = "DEFECT SELECTION", .title_col = 37,
     .title_row = 4, .file = "DEFECTS.DAT", .key = "DEF:DEF_KEY",
     .rows = 18, .bar_row = 6, .bar_col = 25, .bar_width = 38, .heading_row = 5,
     .columns = kDefectColumns,
     .empty_notice = "NO DEFECTS: ADD ONE UNDER SET UP"},
    {.name = "SEL_PLACE", .help_id = "VELD113", .title = "SELECT DEALER", .title_col = 13,
     .title_row = 3, .window = ListWindow{.rows = 22, .cols = 36, .colour = 0x0A},
     .file = "MVALUE.DAT", .key = "MVA:MVAL_KEY6",
     .rows = 18, .bar_row = 4, .bar_col = 3, .bar_width = 32, .heading_row = 3,
     .columns = kDealerColumns,
     .empty_notice = "NO DEALERS: ENTER A VALUE UNDER VALUE"},
    {.name = "SEL_POS", .help_id = "VELD79", .title = "POSITION SELECTION", .title_col = 30,
     .title_row = 3, .colour = 0x4F, .file = "POSITION.DAT", .key = "POS:POS_KEY",
     .rows = 21, .bar_row = 4, .bar_col = 31, .bar_width = 17, .heading_row = 3,
     .columns = kPositionColumns,
     .empty_notice = "NO POSITIONS: ADD ONE UNDER SET UP"},
    {.name = "SEL_PRG", .help_id = "PRGSEL", .title = "SELECT PRICE GUIDE COMPANY", .title_col = 28,
     .title_row = 4, .colour = 0x02, .file = "PRGUIDES.DAT", .key = "PRG:CON_KEY",
     .rows = 18, .bar_row = 5, .bar_col = 33, .bar_width = 17, .heading_row = 4,
     .columns = kGuideColumns,
     .empty_notice = "NO PRICE GUIDES: ADD ONE UNDER PRICE GUIDES"},
    {.name = "SEL_ROOK", .help_id = "VELD19", .title = "ROOKIE SELECTION", .title_col = 35,
     .title_row = 4, .file = "ROOKIE.DAT", .key = "ROO:RO_KEY",
     .rows = 18, .bar_row = 6, .bar_col = 25, .bar_width = 36, .heading_row = 5,
     .columns = kRookieColumns,
     .empty_notice = "NO ROOKIE CODES: ADD ONE UNDER SET UP"},
    {.name = "SEL_STOLOC", .help_id = "VELD35", .title = "STORED LOCATION SELECTION",
     .title_col = 29, .title_row = 2, .file = "STRLOC.DAT", .key = "STR:STR_KEY",
     .rows = 20, .bar_row = 4, .bar_col = 19, .bar_width = 44, .heading_row = 3,
     .columns = kLocationColumns,
     .empty_notice = "NO STORED LOCATIONS: ADD ONE UNDER SET UP"},
    {.name = "SEL_SUBSET", .help_id = "VELD13", .title = "SUB-SET SELECTION", .title_col = 31,
     .title_row = 3, .file = "SUBSET.DAT", .key = "SUB:SUB_KEY",
     .rows = 19, .bar_row = 5, .bar_col = 20, .bar_width = 38, .heading_row = 4,
     .columns = kSubsetColumns,
     .empty_notice = "NO SUB SETS: ADD ONE UNDER SET UP"},
    {.name = "SEL_TEAM", .help_id = "VELD81", .title = "TEAM SELECTION", .title_col = 34,
     .title_row = 4, .file = "TEAMS.DAT", .key = "TEA:TEAM_KEY",
     .rows = 19, .bar_row = 6, .bar_col = 17, .bar_width = 50, .heading_row = 5,
     .columns = kTeamColumns,
     .empty_notice = "NO TEAMS: ADD ONE UNDER SET UP"},

    // The printer setup.
    {.name = "SHOPNTR", .help_id = "SETUP2", .title = "Printers", .title_col = 12,
     .window = ListWindow{.rows = 17, .cols = 31, .colour = kSetupColour},
     .file = "VU3PNTR.DAT", .key = "PRN:PNTR_KEY",
     .rows = 11, .bar_row = 4, .bar_col = 5, .bar_width = 22, .heading_row = 3,
     .columns = kPrinterColumn, .target = ListTarget::kForm, .next = "UPD_PRN"},
    {.name = "SHOPNTR2", .help_id = "SETUP6", .title = "Printers", .title_col = 12,
     .window = ListWindow{.rows = 16, .cols = 31, .colour = kSetupColour},
     .file = "VU3PNTR.DAT", .key = "PRN:PNTR_KEY",
     .rows = 10, .bar_row = 4, .bar_col = 5, .bar_width = 22, .heading_row = 3,
     .columns = kPrinterColumn},
    {.name = "SHOPORT", .help_id = "SETUP5", .title = "Port", .title_col = 6,
     .window = ListWindow{.rows = 12, .cols = 15, .colour = kSetupColour},
     .file = "VU3PORT.DAT", .key = "POR:PORT_KEY",
     .rows = 6, .bar_row = 4, .bar_col = 5, .bar_width = 6, .heading_row = 3,
     .columns = kPortColumn, .target = ListTarget::kForm, .next = "UPDPORT"},
    {.name = "VUPNTR", .help_id = "VUPNTR", .title = "Select a Printer", .title_col = 10,
     .title_row = 1, .window = ListWindow{.rows = 20, .cols = 35, .colour = 0x47},
     .file = "VU3PNTR.DAT", .key = "PRN:PNTR_KEY",
     .rows = 11, .bar_row = 5, .bar_col = 7, .bar_width = 22, .heading_row = 4,
     .columns = kPrinterLookupColumn, .locator = true, .locator_row = 3, .locator_col = 12,
     .texts = kPrinterLookupTexts},
    {.name = "VUPORT", .help_id = "VUPORT", .title = "Select a Port", .title_col = 5,
     .title_row = 1, .window = ListWindow{.rows = 13, .cols = 23, .colour = 0x4F},
     .file = "VU3PORT.DAT", .key = "POR:PORT_KEY",
     .rows = 5, .bar_row = 4, .bar_col = 9, .bar_width = 6, .heading_row = 3,
     .columns = kPortLookupColumn, .texts = kPortLookupTexts},
};
// clang-format on

}  // namespace

// The span views the constant table itself, without a copy, so it stays valid for the whole run. A
// list added to kLists reaches RveldLayouts and FindRveldList with no further step, but the test's
// count of 17 must be raised.
std::span<const ListMember> RveldLists() { return kLists; }

// The result points into kLists, so the caller neither frees it nor has to worry about its
// lifetime, but must test it for nullptr before use.
const ListMember* FindRveldList(std::string_view name) {
  // Compares whole names, with case, in table order: "SHOPNTR" does not stop at SHOPNTR2, and
  // "sel_team" finds nothing. The first match wins, so a second entry of the same name could never
  // be reached; names must be unique.
  auto it = std::find_if(std::begin(kLists), std::end(kLists),
                         [&](const ListMember& m) { return m.name == name; });
  // The end iterator refers to no element, so it has to be ruled out before the dereference; &*
  // then turns the iterator into a plain pointer to the entry.
  return it == std::end(kLists) ? nullptr : &*it;
}

}  // namespace dk::rveld
