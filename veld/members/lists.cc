// The selection lists of the program: file, key, list box, row fields,
// locator, range or filter, and what Ins, Enter and Del call. The engine is
// families/selection_list.cc.
#include "veld/members/lists.h"

#include <algorithm>

#include "runtime/screen/keys.h"
#include "veld/members/inventory_rules.h"
#include "veld/members/set_rules.h"
#include "veld/members/stats_rules.h"
#include "veld/members/want_rules.h"

namespace dk::veld {
namespace {

using enum ColumnKind;

// ---- Row fields --------------------------------------------------------------------

constexpr ListColumn kPlayerColumns[] = {
    {.heading = "Last", .field = "PLA:LAST", .col = 3, .width = 20},
    {.heading = "First", .field = "PLA:FIRST", .col = 25, .width = 20},
    {.heading = "Middle", .field = "PLA:MIDDLE", .col = 47, .width = 15},
    {.heading = "Nickname", .field = "PLA:NICKNAME", .col = 64, .width = 15},
};

// Columns of SEL_CARDINFO, whose bar covers screen columns 2 to 78. Where a heading is longer than
// its value, the heading sets the spacing: the company value takes one column at 9, but its
// heading runs from 9 to 15, so the number starts only at 18. In a numeric column the mask has as
// many characters as the width (zzz9 is four); change the two together.
constexpr ListColumn kCardInfoColumns[] = {
    {.heading = "Year", .field = "CAR:YEAR", .col = 3, .width = 4, .kind = kNumber, .mask = "zzz9"},
    {.heading = "Company", .field = "CAR:MANUFACTURER", .col = 9, .width = 1},
    {.heading = "Number",
     .field = "CAR:CARDNUMB",
     .col = 18,
     .width = 4,
     .kind = kNumber,
     .mask = "zzz9"},
    {.heading = "Team", .field = "CAR:TEAM", .col = 26, .width = 15},
    {.heading = "Abbrev.", .field = "CAR:ABR", .col = 43, .width = 6},
    {.heading = "Rookie", .field = "CAR:ROOKIE", .col = 52, .width = 4},
    {.heading = "Set", .field = "CAR:SET", .col = 60, .width = 6},
    {.heading = "Sub Set", .field = "CAR:SUBSET", .col = 68, .width = 6},
};

// The short card list of the inventory, autograph and value lookups.
constexpr ListColumn kCardColumns[] = {
    {.heading = "Year",
     .field = "CAR:YEAR",
     .col = 26,
     .width = 4,
     .kind = kNumber,
     .mask = "zzz9"},
    {.heading = "Company", .field = "CAR:MANUFACTURER", .col = 32, .width = 1},
    {.heading = "Number",
     .field = "CAR:CARDNUMB",
     .col = 41,
     .width = 4,
     .kind = kNumber,
     .mask = "zzz9"},
    {.heading = "Team", .field = "CAR:TEAM", .col = 49, .width = 15},
};

// Shared by DIS_QUANT, SEL_INDA and SEL_INDP, so moving a column here moves it on three screens.
// The quantity ends at column 60 (53 + 8 - 1). DIS_QUANT's bar ends at 61 and its fixed heading
// "Grade" stands at 63, which leaves no room to widen the quantity there.
constexpr ListColumn kInventoryColumns[] = {
    {.heading = "Label", .field = "INV:LABEL", .col = 17, .width = 5},
    {.heading = "Condition", .field = "INV:COND", .col = 24, .width = 4},
    {.heading = "Defect", .field = "INV:DEFECTS", .col = 34, .width = 6},
    {.heading = "Stored", .field = "INV:STORED", .col = 41, .width = 10},
    {.heading = "Quantity",
     .field = "INV:QUANTITY",
     .col = 53,
     .width = 8,
     .kind = kNumber,
     .mask = "zzzzzzz9"},
};

// A number's heading ends where its value ends, over its last digits.
constexpr ListColumn OverValue(ListColumn c) {
  // The first column past the value is col + width; stepping back by the heading's length makes
  // both end on the same column. ERA: 12 + 5 - 3 = 14, so the heading fills 14 to 16 under which
  // the value fills 12 to 16. W: 18 + 3 - 1 = 20. The subtraction is unsigned, so a heading must
  // not be longer than col + width.
  c.heading_col = static_cast<uint8_t>(c.col + c.width - c.heading.size());
  return c;
}

// The season lines; a season's team stands on the row's second line.
constexpr ListColumn kPitchingColumns[] = {
    {.heading = "Year", .field = "STA:YEAR", .col = 2, .width = 4, .kind = kNumber, .mask = "zzz9"},
    // The team whole on the row's second line: the first has no room for it.
    {.heading = "", .field = "STA:TEAM", .col = 7, .width = 15, .line = 1},
    OverValue({.heading = "ERA", .field = "STA:SP1", .col = 12, .width = 5, .kind = kNumber, .mask = "z9.99"}),
    OverValue({.heading = "W", .field = "STA:SB1", .col = 18, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "L", .field = "STA:SB2", .col = 22, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "IP", .field = "STA:SP2", .col = 27, .width = 3, .kind = kNumber, .mask = "zz9"}),
    {.heading = "", .field = "STA:SP4", .col = 31, .width = 1, .kind = kNumber, .mask = "9"},
    OverValue({.heading = "G", .field = "STA:SB3", .col = 34, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "CG", .field = "STA:SB4", .col = 38, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "SV", .field = "STA:SB5", .col = 42, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "H", .field = "STA:SB6", .col = 47, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "R", .field = "STA:SB7", .col = 52, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "ER", .field = "STA:SB8", .col = 57, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "BB", .field = "STA:SB9", .col = 62, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "SO", .field = "STA:SB10", .col = 67, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "SHO", .field = "STA:SB11", .col = 72, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "GS", .field = "STA:SP3", .col = 77, .width = 3, .kind = kNumber, .mask = "zz9"}),
};

// Read from the same STATS.DAT records as the pitching columns, but the numbered fields carry
// other figures: STA:SB1 stands under W there and under G here, STA:SB5 under SV there and under
// 2B here. A field's place in one table therefore says nothing about the other. The team again
// takes the second line of a row, which needs lines_per_row = 2 in the list. The last column ends
// at 78, the last column of the bar.
constexpr ListColumn kBattingColumns[] = {
    {.heading = "Year", .field = "STA:YEAR", .col = 2, .width = 4, .kind = kNumber, .mask = "zzz9"},
    {.heading = "", .field = "STA:TEAM", .col = 7, .width = 15, .line = 1},
    OverValue({.heading = "PCT", .field = "STA:SN1", .col = 14, .width = 4, .kind = kNumber, .mask = ".999"}),
    OverValue({.heading = "G", .field = "STA:SB1", .col = 20, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "AB", .field = "STA:SB2", .col = 25, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "R", .field = "STA:SB3", .col = 30, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "H", .field = "STA:SB4", .col = 35, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "2B", .field = "STA:SB5", .col = 40, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "3B", .field = "STA:SB6", .col = 45, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "HR", .field = "STA:SB7", .col = 50, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "RBI", .field = "STA:SB8", .col = 55, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "SB", .field = "STA:SB9", .col = 60, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "BB", .field = "STA:SB10", .col = 65, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "SO", .field = "STA:SB11", .col = 70, .width = 3, .kind = kNumber, .mask = "zz9"}),
    OverValue({.heading = "SLG%", .field = "STA:SN2", .col = 75, .width = 4, .kind = kNumber, .mask = ".999"}),
};

// The date, place, player and label come from the autograph's own record. The card number and year
// carry the CAR prefix and come from another file, so they are right only because AUTOGR also
// names kCardOfAutograph as its related read. A list that uses these columns without that read
// would show whatever card was read last.
constexpr ListColumn kAutographColumns[] = {
    {.heading = "Date", .field = "AUT:DATE", .col = 9, .width = 10, .kind = kDate},
    {.heading = "Stored", .field = "AUT:STORED", .col = 20, .width = 10},
    {.heading = "Player", .field = "AUT:LASTNAME", .col = 31, .width = 20},
    {.heading = "Card",
     .field = "CAR:CARDNUMB",
     .col = 52,
     .width = 4,
     .kind = kNumber,
     .mask = "zzz9"},
    {.heading = "Year",
     .field = "CAR:YEAR",
     .col = 57,
     .width = 4,
     .kind = kNumber,
     .mask = "zzz9"},
    {.heading = "Label", .field = "AUT:INVLABEL", .col = 63, .width = 5},
};

// Used both by MEMBIL, where a row opens a form, and by SEL_MEMNSLD, which names no target. The
// date is MRB:DATE; the sold list of the same file shows MRB:SOLDDATE under the same heading.
constexpr ListColumn kMemorabiliaColumns[] = {
    {.heading = "Object", .field = "MRB:OBJECT", .col = 14, .width = 10},
    {.heading = "Date", .field = "MRB:DATE", .col = 26, .width = 10, .kind = kDate},
    {.heading = "Where I Received It", .field = "MRB:LOCATION", .col = 38, .width = 30},
};

// Columns of PR_GUIDE. SEL_PRGNSLD shows the same three fields through a table of its own, because
// its bar starts at 26 and not at 21; a change to a field's width or mask belongs in both.
constexpr ListColumn kGuideColumns[] = {
    {.heading = "Company", .field = "PRG:CONAME", .col = 22, .width = 15},
    {.heading = "Issue",
     .field = "PRG:ISSUE",
     .col = 39,
     .width = 3,
     .kind = kNumber,
     .mask = "zz9"},
    {.heading = "Date", .field = "PRG:DATE", .col = 47, .width = 10, .kind = kDate},
};

// The fields of kGuideColumns set closer together: the bar of SEL_PRGNSLD covers 26 to 60, and the
// date ends at 59. The heading "Issue" is five characters over a three-digit value and runs from
// 44 to 48, so the date can start no earlier than 50 if a blank is to stay between them.
constexpr ListColumn kGuideUnsoldColumns[] = {
    {.heading = "Company", .field = "PRG:CONAME", .col = 27, .width = 15},
    {.heading = "Issue",
     .field = "PRG:ISSUE",
     .col = 44,
     .width = 3,
     .kind = kNumber,
     .mask = "zz9"},
    {.heading = "Date", .field = "PRG:DATE", .col = 50, .width = 10, .kind = kDate},
};

// Shared by COMP_SET and SEL_CSNSLD, which have the same bar, 29 to 50. The heading "Set Name" is
// eight characters over a six-character code and ends at 37, which is why Start stands at 39.
constexpr ListColumn kSetColumns[] = {
    {.heading = "Set Name", .field = "STI:CODE", .col = 30, .width = 6},
    {.heading = "Start",
     .field = "STI:STNUM",
     .col = 39,
     .width = 3,
     .kind = kNumber,
     .mask = "zz9"},
    {.heading = "End",
     .field = "STI:ENDNUM",
     .col = 46,
     .width = 3,
     .kind = kNumber,
     .mask = "zz9"},
};

// The card's number and year stand together under "Card Year".
constexpr ListColumn kPersonalValueColumns[] = {
    {.heading = "Value", .field = "PER:VALUE", .col = 4, .width = 30},
    {.heading = "Player", .field = "PER:LASTNAME", .col = 35, .width = 20},
    {.heading = "Card Year",
     .field = "CAR:CARDNUMB",
     .col = 56,
     .width = 4,
     .kind = kNumber,
     .mask = "zzz9"},
    {.heading = "", .field = "CAR:YEAR", .col = 61, .width = 4, .kind = kNumber, .mask = "zzz9"},
    {.heading = "Label", .field = "INV:LABEL", .col = 67, .width = 5},
    {.heading = "Cond", .field = "INV:COND", .col = 74, .width = 4},
};

// The card's number and year stand together under "Card Year".
constexpr ListColumn kMarketValueColumns[] = {
    {.heading = "Purchased", .field = "MVA:PURDATE", .col = 3, .width = 10, .kind = kDate},
    // The amount headings stand over the digits an amount usually fills.
    {.heading = "Price",
     .field = "MVA:PURPRICE",
     .col = 14,
     .width = 11,
     .kind = kNumber,
     .mask = "zzzz,zz9.99",
     .heading_col = 19},
    {.heading = "Current",
     .field = "MVA:CURVAL",
     .col = 26,
     .width = 11,
     .kind = kNumber,
     .mask = "zzzz,zz9.99",
     .heading_col = 29},
    {.heading = "Player", .field = "MVA:LASTNAME", .col = 38, .width = 20},
    {.heading = "Card Year",
     .field = "CAR:CARDNUMB",
     .col = 59,
     .width = 4,
     .kind = kNumber,
     .mask = "zzz9"},
    {.heading = "", .field = "CAR:YEAR", .col = 64, .width = 4, .kind = kNumber, .mask = "zzz9"},
    {.heading = "Label", .field = "INV:LABEL", .col = 69, .width = 5},
    {.heading = "Cond", .field = "INV:COND", .col = 75, .width = 4},
};

// Every column comes from the sold record itself, the player's name and the card's number and
// label included, so SEL_CARDSOLD needs no related read of the player, card or inventory files.
// One heading, "Player", serves the last name, first name and middle initial, at 15, 28 and 37;
// the last name gets 12 columns here against 20 in the value lists.
constexpr ListColumn kCardSoldColumns[] = {
    {.heading = "Date", .field = "CDS:SOLD_DATE", .col = 4, .width = 10, .kind = kDate},
    {.heading = "Player", .field = "CDS:LASTNAME", .col = 15, .width = 12},
    {.heading = "", .field = "CDS:FIRSTNAME", .col = 28, .width = 8},
    {.heading = "", .field = "CDS:MIDDLE", .col = 37, .width = 1},
    {.heading = "Company", .field = "CDS:CARDCOMP", .col = 39, .width = 1},
    {.heading = "Number",
     .field = "CDS:CARDNUM",
     .col = 47,
     .width = 4,
     .kind = kNumber,
     .mask = "zzz9"},
    {.heading = "Label", .field = "CDS:INVLABEL", .col = 54, .width = 5},
    {.heading = "Cond", .field = "CDS:COND", .col = 60, .width = 4},
    {.heading = "Defect", .field = "CDS:DEFECT", .col = 66, .width = 6},
};

// The date is the day of the sale, MRB:SOLDDATE, not the MRB:DATE of the unsold lists. The
// amount's mask is nine characters with a point and two decimals, which leaves six digits before
// the point: 999999.99 is the largest amount that fits.
constexpr ListColumn kMemorabiliaSoldColumns[] = {
    {.heading = "Object", .field = "MRB:OBJECT", .col = 23, .width = 10},
    {.heading = "Date", .field = "MRB:SOLDDATE", .col = 35, .width = 10, .kind = kDate},
    {.heading = "Amount",
     .field = "MRB:SOLDAMT",
     .col = 47,
     .width = 9,
     .kind = kNumber,
     .mask = "zzzzz9.99"},
};

// The amount fills 56 to 64 and ends exactly on the last column of the bar of SEL_PGSOLD (21 + 44
// - 1 = 64). Widening it means widening bar_width in that list as well.
constexpr ListColumn kGuideSoldColumns[] = {
    {.heading = "Company", .field = "PRG:CONAME", .col = 22, .width = 15},
    {.heading = "Issue",
     .field = "PRG:ISSUE",
     .col = 39,
     .width = 3,
     .kind = kNumber,
     .mask = "zz9"},
    {.heading = "Date", .field = "PRG:SOLDDATE", .col = 45, .width = 10, .kind = kDate},
    {.heading = "Amount",
     .field = "PRG:SOLDAMT",
     .col = 56,
     .width = 9,
     .kind = kNumber,
     .mask = "zzzzz9.99"},
};

// The unsold lists show the start and end numbers of a set; here the sale's date and amount take
// their place. The sale fields of this file are named STI:SALEDATE and STI:SALEAMT, unlike
// SOLDDATE and SOLDAMT in the memorabilia and price guide files.
constexpr ListColumn kSetSoldColumns[] = {
    {.heading = "Set Name", .field = "STI:CODE", .col = 26, .width = 6},
    {.heading = "Date", .field = "STI:SALEDATE", .col = 35, .width = 10, .kind = kDate},
    {.heading = "Amount",
     .field = "STI:SALEAMT",
     .col = 47,
     .width = 9,
     .kind = kNumber,
     .mask = "zzzzz9.99"},
};

// ---- Code tables ---------------------------------------------------------------------

constexpr ListColumn kTeamColumns[] = {
    {.heading = "Team", .field = "TEA:LOCATION", .col = 19, .width = 15},
    {.heading = "Nickname", .field = "TEA:NICKNAME", .col = 37, .width = 25},
};
// The percent sign is a suffix and not part of the mask, so the six characters of zz9.99 remain
// for the number: 100.00 fills them exactly.
constexpr ListColumn kConditionColumns[] = {
    {.heading = "Code", .field = "CON:CODE", .col = 25, .width = 4},
    {.heading = "Description", .field = "CON:DESCRIP", .col = 31, .width = 20},
    {.heading = "Percent",
     .field = "CON:PERCENT",
     .col = 53,
     .width = 6,
     .kind = kNumber,
     .mask = "zz9.99",
     .suffix = "%"},
};
// The code and description run from 29 to 56, inside the bar of SET_ABR, which covers 27 to 58.
// The code has the six characters that CAR:ABR gets in the card detail list.
constexpr ListColumn kAbbreviationColumns[] = {
    {.heading = "Code", .field = "ABR:CODE", .col = 29, .width = 6},
    {.heading = "Description", .field = "ABR:DESCRIP", .col = 37, .width = 20},
};
// ST is both the prefix of the file and the name of its code field, hence "ST:ST". The heading
// "Ab." is one character wider than the two-letter value.
constexpr ListColumn kStateColumns[] = {
    {.heading = "Ab.", .field = "ST:ST", .col = 27, .width = 2},
    {.heading = "State", .field = "ST:FULLNAME", .col = 31, .width = 25},
};
// The code is four characters wide, the width that CAR:ROOKIE gets in kCardInfoColumns. Should
// codes grow, both tables need the room.
constexpr ListColumn kRookieColumns[] = {
    {.heading = "Code", .field = "ROO:CODE", .col = 27, .width = 4},
    {.heading = "Description", .field = "ROO:DESC", .col = 33, .width = 25},
};
// The code is shown in six columns, as are INV:DEFECTS in the inventory lists and CDS:DEFECT in
// the sold cards list; keep the three widths in step.
constexpr ListColumn kDefectColumns[] = {
    {.heading = "Defect", .field = "DEF:CODE", .col = 27, .width = 6},
    {.heading = "Description", .field = "DEF:DESC", .col = 35, .width = 25},
};
// The subgrades value is a single character at 57, but its heading reaches to 65. The bar of
// SET_GRADER runs to 66 to cover the heading's span, not just the value's.
constexpr ListColumn kGraderColumns[] = {
    {.heading = "Code", .field = "GRS:CODE", .col = 19, .width = 4},
    {.heading = "Name", .field = "GRS:NAME", .col = 25, .width = 30},
    {.heading = "Subgrades", .field = "GRS:SUBGRADES", .col = 57, .width = 1},
};
// Columns of COM_SET, the set-up list. SEL_SETS reads the same file by the same key, but has its
// own table further left to make room for its counts.
constexpr ListColumn kSetNameColumns[] = {
    {.heading = "Set Name", .field = "COM:CODE", .col = 24, .width = 6},
    {.heading = "Description", .field = "COM:DESC", .col = 33, .width = 25},
};
// The set completion screens: the counts and the held mark beside the
// rows are the hooks' (veld/members/set_rules.h).
constexpr ListColumn kSetCompletionColumns[] = {
    {.heading = "Set", .field = "COM:CODE", .col = 10, .width = 6},
    {.heading = "Description", .field = "COM:DESC", .col = 18, .width = 25},
};
// The heading of the counts that the rules show. It stands on the list's heading row 5, right of
// the bar, which ends at 44: Cards starts at 47, Held at 55 and Complete at 61. Moving a word here
// does not move the numbers under it, since they are placed by the rules.
constexpr ListText kSetCompletionTexts[] = {{5, 47, "Cards   Held  Complete"}};
// The number and team come from the card, the names from the player, which kPlayerOfCard reads for
// each card. SEL_SETCARDS takes its bar's column and width from kSetCardBarCol and
// kSetCardBarWidth, so compare those with the columns here, 10 to 70, before moving one.
constexpr ListColumn kSetCardColumns[] = {
    {.heading = "Number", .field = "CAR:CARDNUMB", .col = 10, .width = 4, .kind = kNumber,
     .mask = "zzz9"},
    {.heading = "Last", .field = "PLA:LAST", .col = 17, .width = 20},
    {.heading = "First", .field = "PLA:FIRST", .col = 39, .width = 15},
    {.heading = "Team", .field = "CAR:TEAM", .col = 56, .width = 15},
};
// Stands on the heading row two columns past the team, which ends at 70 (56 + 15 - 1). The mark
// below it is not a column of the list.
constexpr ListText kSetCardTexts[] = {{5, 73, "Held"}};
// A range pairs a field of the listed file with the field that gives its value. Here the value is
// COM:CODE of the set highlighted in SEL_SETS, so that record must still be in its buffer when
// SEL_SETCARDS runs. The array holds two pairs; the one not given is value-initialised and thus
// empty.
constexpr std::array<ListRange, 2> kCardsOfSet = {{{"CAR:SET", "COM:CODE"}}};
// A related read names the key to read by, the field of that key and the field of the listed row
// that supplies its value: the player whose PLA:NAMENUM equals the card's CAR:NAMENUM. Without it
// the names beside a card would be those of whichever player was read last.
constexpr std::array<RelatedRead, 2> kPlayerOfCard = {
    {{"PLA:PLA_KEY", "PLA:NAMENUM", "CAR:NAMENUM"}}};
// SEL_SETCARDS names no form and no next list, so Ins is given a call of its own here: it adds a
// copy of the highlighted card, not a new card. The list's footer spells out both keys and has to
// change with this table.
constexpr ListKeyCall kSetCardKeys[] = {{key::kIns, "ADD_SET_COPY"}, {key::F(2), "WANT_CARD"}};

// The code and description run from 22 to 54, inside the bar of SUB_SET, which covers 20 to 57.
constexpr ListColumn kSubsetColumns[] = {
    {.heading = "Code", .field = "SUB:CODE", .col = 22, .width = 6},
    {.heading = "Description", .field = "SUB:DESC", .col = 30, .width = 25},
};
// One column without a heading; the list's title already says what it holds. The value fills 32 to
// 46 and the bar 31 to 47, one column more on either side.
constexpr ListColumn kPositionColumns[] = {
    {.heading = "", .field = "POS:POSITION", .col = 32, .width = 15},
};
// The code has ten characters, as INV:STORED has in the inventory lists and AUT:STORED in the
// autograph list; a narrower column there would cut what is entered here.
constexpr ListColumn kStoredColumns[] = {
    {.heading = "Code", .field = "STR:CODE", .col = 21, .width = 10},
    {.heading = "Description", .field = "STR:DESC", .col = 32, .width = 30},
};

// The want list: what is wanted, by priority; the state right of each
// row is the hooks' (veld/members/want_rules.h).
constexpr ListColumn kWantColumns[] = {
    {.heading = "Pri", .field = "WAN:PRIORITY", .col = 3, .width = 3, .kind = kNumber,
     .mask = "zz9"},
    {.heading = "Kind", .field = "WAN:KIND", .col = 8, .width = 1},
    {.heading = "Player", .field = "PLA:LAST", .col = 13, .width = 14},
    {.heading = "Year", .field = "CAR:YEAR", .col = 28, .width = 4, .kind = kNumber,
     .mask = "zzzz"},
    {.heading = "Co", .field = "CAR:MANUFACTURER", .col = 33, .width = 1},
    {.heading = "Num", .field = "CAR:CARDNUMB", .col = 36, .width = 4, .kind = kNumber,
     .mask = "zzzz"},
    {.heading = "Set", .field = "WAN:SET", .col = 41, .width = 6},
    {.heading = "Cond", .field = "WAN:MINCOND", .col = 48, .width = 4},
    {.heading = "Grader", .field = "WAN:MINGRADER", .col = 53, .width = 6},
    {.heading = "Most", .field = "WAN:MAXPRICE", .col = 60, .width = 8, .kind = kNumber,
     .mask = "zzzz9.99"},
};
// On the heading row, one blank past the bar of WANT_LIST, which ends at 68 (2 + 67 - 1).
constexpr ListText kWantTexts[] = {{5, 70, "Held"}};
// Both reads start from the want itself: the player by WAN:NAMENUM and the card by WAN:UNIQUENUM.
// The player is thus not looked up through the card, and the order of the two reads does not
// matter to the values they use.
constexpr std::array<RelatedRead, 2> kPlayerAndCardOfWant = {
    {{"PLA:PLA_KEY", "PLA:NAMENUM", "WAN:NAMENUM"},
     {"CAR:CARD_UNIQUE", "CAR:UNIQUENUM", "WAN:UNIQUENUM"}}};
// A numbering names the field that numbers a new record and the key over that field. The order is
// the reverse of a related read, which puts the key first; as both are plain strings, the compiler
// does not notice a swap.
constexpr Numbering kNewWant = {"WAN:WANTNUM", "WAN:WANT_NUM"};

// F2 on a player, a card or a set wants it (veld/members/want_rules.h).
constexpr ListKeyCall kWantPlayerKey[] = {{key::F(2), "WANT_PLAYER"}};
constexpr ListKeyCall kWantCardKey[] = {{key::F(2), "WANT_CARD"}};
// Used by SEL_SETS, where the highlighted row is a whole set: the call wants the set's missing
// cards, as the footer of that list tells the user.
constexpr ListKeyCall kWantSetKey[] = {{key::F(2), "WANT_SET"}};

// ---- Headers: the player and card above a list of theirs ------------------------------

// The player's names with commas between (a blank one leaves no comma), and
// the card's year, company, number and team, each spanning the box inside
// the frame.
constexpr int kHeaderCol = 3, kHeaderWidth = 76;
// The order here is the order on the screen. The commas are not part of the names; they come from
// the separator of kPlayerLine.
constexpr HeaderPart kPlayerNames[] = {
    {.field = "PLA:LAST"}, {.field = "PLA:FIRST"}, {.field = "PLA:MIDDLE"}, {.field = "PLA:NICKNAME"}};
// Each label carries its own trailing blank, because the separator goes between parts and not
// between a label and its value. Joined with two blanks the line reads, for example, "Year 1990
// Company T  Number 12  Team BOSTON".
constexpr HeaderPart kCardLine[] = {{.label = "Year ", .field = "CAR:YEAR"},
                                    {.label = "Company ", .field = "CAR:MANUFACTURER"},
                                    {.label = "Number ", .field = "CAR:CARDNUMB"},
                                    {.label = "Team ", .field = "CAR:TEAM"}};
// One definition for both headers, so the player stands on row 4 whether or not a card line
// follows. With skip_blank a player without middle name and nickname reads "RUTH, BABE"; without
// it the separators of the blank parts would trail behind. The line covers columns 3 to 78 (3 + 76
// - 1).
constexpr HeaderValue kPlayerLine{.row = 4,
                                  .col = kHeaderCol,
                                  .width = kHeaderWidth,
                                  .shows = HeaderShows::kJoined,
                                  .parts = kPlayerNames,
                                  .separator = ", ",
                                  .skip_blank = true};
// For the lists of a player's cards. It uses row 4 alone and leaves row 5 free, where kCardTexts
// puts its key label.
constexpr HeaderValue kPlayerValues[] = {kPlayerLine};
// For the lists of a card's copies: the player on row 4 and the card on row 5. Their headings
// stand on row 7, one row lower than in the card lists, to make room for the second line.
constexpr HeaderValue kPlayerCardValues[] = {kPlayerLine,
                                             {.row = 5,
                                              .col = kHeaderCol,
                                              .width = kHeaderWidth,
                                              .shows = HeaderShows::kJoined,
                                              .parts = kCardLine,
                                              .separator = "  "}};
// Row 3 of the season lists: "Player:" and the last, first and middle name.
constexpr TextLayout kSeasonPlayerTexts[] = {
    {.row = 3, .col = 5, .text = "Player:", .attr = kListHeadingColour},
    {.row = 3, .col = 33, .text = ",", .attr = kListTitleColour},
    {.row = 3, .col = 55, .text = ",", .attr = kListTitleColour}};
// Unlike kPlayerLine, each name has a fixed place, and the commas are fixed texts in
// kSeasonPlayerTexts. They fit exactly: 13 + 20 = 33 is the first comma and 35 + 20 = 55 the
// second. Changing a width here means moving its comma there. A blank name still leaves its comma.
constexpr HeaderValue kSeasonPlayerValues[] = {
    {.row = 3, .col = 13, .width = 20, .field = "PLA:LAST", .colour = kListTitleColour},
    {.row = 3, .col = 35, .width = 20, .field = "PLA:FIRST", .colour = kListTitleColour},
    {.row = 3, .col = 57, .width = 15, .field = "PLA:MIDDLE", .colour = kListTitleColour}};

// A header shows fields of other files than the listed one, here the player's. The values are
// those of the player chosen in the list before, the same record whose PLA:NAMENUM limits the
// rows, so header and rows agree as long as nothing reads another player in between.
constexpr ListHeader kPlayerHeader{.values = kPlayerValues};
// Needs the player and the card both in their buffers. DIS_QUANT gets them from the chain
// QUANTUPD, QUANTCARD, DIS_QUANT, where each list leaves its highlighted record for the next.
constexpr ListHeader kPlayerCardHeader{.values = kPlayerCardValues};
// Stands on row 3, not row 4, because the season lists start higher: their headings are on row 5
// and their rows begin at 6.
constexpr ListHeader kSeasonPlayerHeader{.texts = kSeasonPlayerTexts, .values = kSeasonPlayerValues};

// ---- Shared pieces ---------------------------------------------------------------------

constexpr std::array<ListRange, 2> kCardsOfPlayer = {{{"CAR:NAMENUM", "PLA:NAMENUM"}}};
// Used by both season lists with the same key and without a filter, so the range does not tell a
// pitching season from a batting one. Which columns a player's seasons are shown under depends on
// the list he was chosen from: PITCH_STAT takes PLA:PITCHYN = Y, OTH_STAT takes N.
constexpr std::array<ListRange, 2> kSeasonsOfPlayer = {{{"STA:NAMENUM", "PLA:NAMENUM"}}};
// Both pairs are in use: the copy's player and its card. PLA:NAMENUM and CAR:UNIQUENUM must come
// from records already read, the card being one of that player's; a mismatched pair would find no
// copies.
constexpr std::array<ListRange, 2> kItemsOfCard = {
    {{"INV:NAMENUM", "PLA:NAMENUM"}, {"INV:UNIQUENUM", "CAR:UNIQUENUM"}}};

// PLA:PLA_KEY is the key over the player's number, the one related reads use to find a player. The
// player lists themselves run by PLA:PLA_NAME, so a new player's number and his place in the list
// are unrelated.
constexpr Numbering kNewPlayer = {"PLA:NAMENUM", "PLA:PLA_KEY"};
// CAR:UNIQUENUM identifies the card record, and autographs, values, wants and copies refer to it.
// It is not the number printed on the card, which is CAR:CARDNUMB and can repeat.
constexpr Numbering kNewCard = {"CAR:UNIQUENUM", "CAR:CARD_UNIQUE"};
// PER:INVUNIQUE and MVA:INVUNIQUE point at this number, so a duplicate would show one copy's label
// and condition beside another copy's value.
constexpr Numbering kNewItem = {"INV:INVUNIQUE", "INV:INV_KEY2"};

// What an empty list that cannot add says is missing.
constexpr std::string_view kNoPlayers = "NO PLAYERS: ADD ONE UNDER PLAYER INFORMATION";
// PITCH_STAT shows a filtered file, so it can be empty while the file has players. The text names
// pitchers for that reason, where kNoPlayers would mislead.
constexpr std::string_view kNoPitchers = "NO PITCHERS: ADD ONE UNDER PLAYER INFORMATION";
// The counterpart for OTH_STAT, whose filter leaves the pitchers out.
constexpr std::string_view kNoOtherPlayers =
    "NO PLAYERS BUT PITCHERS: ADD ONE UNDER PLAYER INFORMATION";
// For QUANTCARD, which leads to a further list and has no form to add a card with. SEL_CARDINFO
// shows the same cards but opens ENT_CARDS, and so carries no notice.
constexpr std::string_view kNoCards = "NO CARDS OF THIS PLAYER: ADD ONE UNDER CARD DETAIL";
// For SEL_INDA and SEL_INDP. DIS_QUANT has the same rows but opens a form for a new copy, so it
// does without.
constexpr std::string_view kNoCopies = "NO COPIES OF THIS CARD: ADD ONE UNDER CARD INVENTORY";

// Despite its name, AUT:CARDNUM is matched with CAR:UNIQUENUM, the record number of the card, and
// not with CAR:CARDNUMB, the number that the list shows in its Card column.
constexpr std::array<RelatedRead, 2> kCardOfAutograph = {
    {{"CAR:CARD_UNIQUE", "CAR:UNIQUENUM", "AUT:CARDNUM"}}};
// The card gives the number and year, the copy its label and condition; the value and the player's
// last name are in the listed record. Both reads take their number from that record, so neither
// depends on the other.
constexpr std::array<RelatedRead, 2> kCardAndItemOfPersonalValue = {
    {{"CAR:CARD_UNIQUE", "CAR:UNIQUENUM", "PER:UNIQUENUM"},
     {"INV:INV_KEY2", "INV:INVUNIQUE", "PER:INVUNIQUE"}}};
// The same two reads as for personal values, with the numbers taken from the MVA record. The field
// names differ only in their prefix, and with the wrong prefix each row would show the card of
// another file's record.
constexpr std::array<RelatedRead, 2> kCardAndItemOfMarketValue = {
    {{"CAR:CARD_UNIQUE", "CAR:UNIQUENUM", "MVA:UNIQUENUM"},
     {"INV:INV_KEY2", "INV:INVUNIQUE", "MVA:INVUNIQUE"}}};

// The unsold and sold lists of memorabilia read one file by one key and are told apart by the
// filter on MRB:SOLDYN alone; price guides and complete sets work the same way. Cards differ:
// SEL_CARDSOLD has no filter, because sold cards have a file of their own, CARDSOLD.DAT.
constexpr ListFilter kUnsoldMemorabilia = {"MRB:SOLDYN", ""};
constexpr ListFilter kSoldMemorabilia = {"MRB:SOLDYN", "Y"};
constexpr ListFilter kUnsoldGuides = {"PRG:SOLDYN", ""};
constexpr ListFilter kSoldGuides = {"PRG:SOLDYN", "Y"};
constexpr ListFilter kUnsoldSets = {"STI:SOLDYN", ""};
constexpr ListFilter kSoldSets = {"STI:SOLDYN", "Y"};

// The inventory list's F4 and F5 raise and lower an item's quantity by one;
// F6 opens the grade of a copy in a grader's holder; F7 the chart of its
// value; F9 records copies of it that leave (sold, traded, given, lost).
constexpr ListKeyCall kInventoryKeys[] = {{key::F(4), "UP_ONE"},
                                          {key::F(5), "DOWN_ONE"},
                                          {key::F(6), "GRADE_COPY"},
                                          {key::F(7), "CHART_COPY"},
                                          {key::F(9), "LEAVE_COPY"}};
// The label of the card's total copies (its rules show the number) and
// the line of the two keys.
constexpr Attr kInventoryKeysColour = 0x3E;
// Rows 23 and 24 are free only because DIS_QUANT has 15 rows: starting at row 8 they end at 22.
// SEL_INDA and SEL_INDP show the same columns with 17 rows, down to 24, so these texts would
// overwrite their last two. The label of the total ends at column 52 and the next text starts at
// 69; the number has to fit between them.
constexpr ListText kInventoryTexts[] = {
    {7, 63, "Grade", kListHeadingColour},
    {23, 4, "<F6> GRADE", kInventoryKeysColour},
    {23, 15, "<F7> CHART", kInventoryKeysColour},
    {23, 28, "Total number of this card"},
    {23, 69, "<F9> LEAVE", kInventoryKeysColour},
    {24, 4, "<F4> TO INCREASE", kInventoryKeysColour},
    {24, 21, "QUANTITY BY ONE", kInventoryKeysColour},
    {24, 46, "<F5>", kInventoryKeysColour},
    {24, 51, "TO DECREASE", kInventoryKeysColour},
    {24, 63, "QUANTITY BY ONE", kInventoryKeysColour}};

// F7 of a card list opens the chart of the card's value; its label
// stands above the headings. Card Detail's list wants a card with F2 too.
constexpr ListKeyCall kCardKeys[] = {{key::F(7), "CHART_CARD"}};
// A list holds one table of key calls, so the chart key is repeated here beside the want key; a
// change to F7 in kCardKeys does not reach this list.
constexpr ListKeyCall kCardDetailKeys[] = {{key::F(2), "WANT_CARD"}, {key::F(7), "CHART_CARD"}};
// Row 5 is free only under kPlayerHeader, which SEL_CARDINFO and QUANTCARD both use. Under
// kPlayerCardHeader the card line covers row 5 from column 3 to 78 and would collide with this
// label.
constexpr ListText kCardTexts[] = {{5, 68, "<F7> CHART", kInventoryKeysColour}};

// The label of a season list's totals line, on row 24 shown in the
// screen's base colour; the list's rules show the totals.
constexpr uint8_t kSeasonTotalsRow = 24;
constexpr Attr kTotalsLabelColour = 0x1E;
// Row 24 stays free for the totals because the season lists have 9 rows of 2 lines from row 6 on:
// 18 lines, ending at row 23. A tenth row would run over the totals.
constexpr ListText kPitchingTotalsTexts[] = {
    {kSeasonTotalsRow, 2, "Totals", kTotalsLabelColour}};
// The batting label starts one column further right than the pitching one. Both lists also give
// kSeasonTotalsRow as their plain_row, so the label and the row's colouring move together when
// that constant changes.
constexpr ListText kBattingTotalsTexts[] = {{kSeasonTotalsRow, 3, "Totals", kTotalsLabelColour}};

// The locator takes columns 3 to 22 of the title row; a title starts
// right of it.
constexpr size_t kPastLocator = 24;

// The player list pattern: PLAYER.DAT by name, 21 rows, with the locator.
// The title is centred, or moved right where centring would meet the locator.
constexpr ListMember PlayerList(std::string_view name, std::string_view help_id,
                                std::string_view title) {
  // Half of the free columns of an 80-column screen, counted from 1. A title of 26 characters
  // gives (80 - 26) / 2 + 1 = 28. The 38 characters of OTH_STAT give 22, which would touch the
  // locator, so the larger value, 24, is taken below. The length is unsigned: a title over 80
  // characters would wrap to a huge number.
  size_t centred = (80 - title.size()) / 2 + 1;
  // Sets no target, next list, numbering, filter or key calls; the helpers below add those.
  // SEL_AUTO uses the result as it is. The 21 rows from row 4 reach down to row 24.
  return ListMember{.name = name,
                    .help_id = help_id,
                    .title = title,
                    .title_col = static_cast<uint8_t>(std::max(centred, kPastLocator)),
                    .file = "PLAYER.DAT",
                    .key = "PLA:PLA_NAME",
                    .rows = 21,
                    .bar_row = 4,
                    .bar_col = 2,
                    .bar_width = 78,
                    .heading_row = 3,
                    .columns = kPlayerColumns,
                    .locator = true};
}

// Takes the member by value and returns the changed copy, which lets these helpers nest inside the
// constexpr table. It sets all three fields each time: leaving out the notice clears one the
// member already had. With, Keyed and Filtered touch different fields, so their nesting order
// makes no difference.
constexpr ListMember With(ListMember m, ListTarget target, std::string_view next,
                          std::string_view empty_notice = "") {
  m.target = target;
  m.next = next;
  m.empty_notice = empty_notice;
  return m;
}

// Keeps a span, not a copy, so the table passed must live as long as the list; the ones used here
// are at namespace scope. The calls replace those the member had and do not add to them.
constexpr ListMember Keyed(ListMember m, std::span<const ListKeyCall> key_calls) {
  m.key_calls = key_calls;
  return m;
}

// Replaces the member's filter, so filters do not combine. PITCH_STAT and OTH_STAT use it to split
// one player file by PLA:PITCHYN, with Y and N.
constexpr ListMember Filtered(ListMember m, ListFilter filter) {
  m.filter = filter;
  return m;
}

// For lists whose title is not fixed in the table: SEL_PERVAL, SEL_PERCARD and SEL_INDP. As the
// text's length is not known here it cannot be centred, so the caller gives the starting column.
// It has to wrap PlayerList from outside, since that computes a column for the title it is given;
// an empty title would give 41, which this overwrites.
constexpr ListMember HeadingTitled(ListMember m, uint8_t col) {
  m.title_kind = ListTitle::kListHeading;
  m.title = "";
  m.title_col = col;
  return m;
}

// ---- The lists -----------------------------------------------------------------------

constexpr ListMember kLists[] = {
    // SEL_NAME: the player list that every player list follows.
    {.name = "SEL_NAME",
     .help_id = "VELD22",
     .title = "PLAYER INFORMATION DISPLAY",
     .title_col = 28,
     .file = "PLAYER.DAT",
     .key = "PLA:PLA_NAME",
     .rows = 21,
     .bar_row = 4,
     .bar_col = 2,
     .bar_width = 78,
     .heading_row = 3,
     .columns = kPlayerColumns,
     .locator = true,
     .target = ListTarget::kForm,
     .next = "ENT_NAME",
     .numbering = kNewPlayer,
     .key_calls = kWantPlayerKey},
    Keyed(With(PlayerList("SEL_CARD", "VELD24", "PLAYER CARD DETAIL DISPLAY"),
               ListTarget::kNextList, "SEL_CARDINFO", kNoPlayers),
          kWantPlayerKey),
    {.name = "SEL_CARDINFO",
     .help_id = "VELD25",
     .title = "CARD DETAIL DISPLAY",
     .file = "CARD.DAT",
     .key = "CAR:PRTIND",
     .rows = 18,
     .bar_row = 7,
     .bar_col = 2,
     .bar_width = 77,
     .heading_row = 6,
     .columns = kCardInfoColumns,
     .header = kPlayerHeader,
     .ranges = kCardsOfPlayer,
     .target = ListTarget::kForm,
     .next = "ENT_CARDS",
     .numbering = kNewCard,
     .key_calls = kCardDetailKeys,
     .texts = kCardTexts},
    With(PlayerList("QUANTUPD", "VELD39", "CARD INVENTORY PLAYER SELECTION"), ListTarget::kNextList,
         "QUANTCARD", kNoPlayers),
    {.name = "QUANTCARD",
     .help_id = "VELD40",
     .title = "CARD INVENTORY DISPLAY",
     .file = "CARD.DAT",
     .key = "CAR:PRTIND",
     .rows = 18,
     .bar_row = 7,
     .bar_col = 24,
     .bar_width = 43,
     .heading_row = 6,
     .columns = kCardColumns,
     .header = kPlayerHeader,
     .ranges = kCardsOfPlayer,
     .target = ListTarget::kNextList,
     .next = "DIS_QUANT",
     .key_calls = kCardKeys,
     .texts = kCardTexts,
     .empty_notice = kNoCards},
    {.name = "DIS_QUANT",
     .help_id = "VELD53",
     .title = "INVENTORY DISPLAY OF INDIVIDUAL CARDS",
     .file = "INVENTR.DAT",
     .key = "INV:INV_KEY",
     .rows = 15,
     .bar_row = 8,
     .bar_col = 16,
     .bar_width = 46,
     .heading_row = 7,
     .columns = kInventoryColumns,
     .header = kPlayerCardHeader,
     .ranges = kItemsOfCard,
     .target = ListTarget::kForm,
     .next = "ENT_QUANT",
     .numbering = kNewItem,
     .key_calls = kInventoryKeys,
     .texts = kInventoryTexts,
     .hooks = &kInventoryListRules},
    With(Filtered(PlayerList("PITCH_STAT", "VELD44", "PITCHER STATISTICS SELECTION"),
                  {"PLA:PITCHYN", "Y"}),
         ListTarget::kNextList, "ENT_PITSTAT", kNoPitchers),
    With(Filtered(PlayerList("OTH_STAT", "VELD43", "ALL OTHER PLAYERS STATISTICS SELECTION"),
                  {"PLA:PITCHYN", "N"}),
         ListTarget::kNextList, "ENT_OTHNON", kNoOtherPlayers),
    // The season lists, with the career totals on row 24.
    {.name = "ENT_PITSTAT",
     .help_id = "VELD45",
     .title = "PITCHERS STATISTICS DISPLAY",
     .title_col = 28,
     .file = "STATS.DAT",
     .key = "STA:STA_UNIQUE",
     .rows = 9,
     .lines_per_row = 2,
     .bar_row = 6,
     .bar_col = 2,
     .bar_width = 78,
     .heading_row = 5,
     .columns = kPitchingColumns,
     .header = kSeasonPlayerHeader,
     .ranges = kSeasonsOfPlayer,
     .target = ListTarget::kForm,
     .next = "ENT_STATPIT",
     .texts = kPitchingTotalsTexts,
     .plain_row = kSeasonTotalsRow,
     .hooks = &kPitchingListRules},
    {.name = "ENT_OTHNON",
     .help_id = "VELD47",
     .title = "OTHER PLAYER STATISTICS DISPLAY",
     .title_col = 26,
     .file = "STATS.DAT",
     .key = "STA:STA_UNIQUE",
     .rows = 9,
     .lines_per_row = 2,
     .bar_row = 6,
     .bar_col = 2,
     .bar_width = 77,
     .heading_row = 5,
     .columns = kBattingColumns,
     .header = kSeasonPlayerHeader,
     .ranges = kSeasonsOfPlayer,
     .target = ListTarget::kForm,
     .next = "ENT_STATOTH",
     .texts = kBattingTotalsTexts,
     .plain_row = kSeasonTotalsRow,
     .hooks = &kBattingListRules},
    {.name = "AUTOGR",
     .help_id = "VELD57",
     .title = "AUTOGRAPH CARD DISPLAY",
     .file = "AUTOGRPS.DAT",
     .key = "AUT:AUTO_KEY2",
     .rows = 20,
     .bar_row = 5,
     .bar_col = 8,
     .bar_width = 65,
     .heading_row = 4,
     .columns = kAutographColumns,
     .related = kCardOfAutograph,
     .target = ListTarget::kForm,
     .next = "ENT_AUTOCARD"},
    {.name = "MEMBIL",
     .help_id = "VELD32",
     .title = "MEMORABILIA  SELECTION",
     .file = "MEMORBIL.DAT",
     .key = "MRB:MRB_KEY",
     .rows = 19,
     .bar_row = 6,
     .bar_col = 12,
     .bar_width = 58,
     .heading_row = 5,
     .columns = kMemorabiliaColumns,
     .filter = kUnsoldMemorabilia,
     .target = ListTarget::kForm,
     .next = "ENT_MEMBIL"},
    {.name = "PR_GUIDE",
     .help_id = "VELD29",
     .title = "PRICE GUIDE SELECTION",
     .file = "PRGUIDES.DAT",
     .key = "PRG:PRG_KEY",
     .rows = 20,
     .bar_row = 5,
     .bar_col = 21,
     .bar_width = 40,
     .heading_row = 4,
     .columns = kGuideColumns,
     .filter = kUnsoldGuides,
     .target = ListTarget::kForm,
     .next = "ENT_PRG"},
    {.name = "COMP_SET",
     .help_id = "VELD37",
     .title = "COMPLETE SET SELECTION",
     .file = "STINF.DAT",
     .key = "STI:SET_KEY",
     .rows = 19,
     .bar_row = 5,
     .bar_col = 29,
     .bar_width = 22,
     .heading_row = 4,
     .columns = kSetColumns,
     .filter = kUnsoldSets,
     .target = ListTarget::kForm,
     .next = "ENT_COMPSET"},
    {.name = "VAL_PER",
     .help_id = "VELD55",
     .title = "PERSONAL VALUE SELECTION",
     .file = "PERVAL.DAT",
     .key = "PER:PER_KEY2",
     .rows = 20,
     .bar_row = 5,
     .bar_col = 3,
     .bar_width = 76,
     .heading_row = 4,
     .columns = kPersonalValueColumns,
     .related = kCardAndItemOfPersonalValue,
     .target = ListTarget::kForm,
     .next = "ENT_PERVAL"},
    {.name = "VAL_MAR",
     .help_id = "VELD56",
     .title = "MARKET VALUE SELECTION",
     .file = "MVALUE.DAT",
     .key = "MVA:MVAL_KEY2",
     .rows = 19,
     .bar_row = 6,
     .bar_col = 2,
     .bar_width = 78,
     .heading_row = 5,
     .columns = kMarketValueColumns,
     .related = kCardAndItemOfMarketValue,
     .target = ListTarget::kForm,
     .next = "ENT_MARVAL"},
    {.name = "SEL_CARDSOLD",
     .help_id = "VELD65",
     .title = "CARDS SOLD SELECTION",
     .over_title = "ITEMS SOLD",
     .file = "CARDSOLD.DAT",
     .key = "CDS:CDS_KEY",
     .rows = 20,
     .bar_row = 5,
     .bar_col = 3,
     .bar_width = 76,
     .heading_row = 4,
     .columns = kCardSoldColumns,
     .target = ListTarget::kForm,
     .next = "ENT_CARDSOLD"},
    {.name = "SEL_MEMSOLD",
     .help_id = "VELD70",
     .title = "MEMORABILIA  SELECTION",
     .over_title = "ITEMS SOLD",
     .file = "MEMORBIL.DAT",
     .key = "MRB:MRB_KEY",
     .rows = 20,
     .bar_row = 5,
     .bar_col = 22,
     .bar_width = 39,
     .heading_row = 4,
     .columns = kMemorabiliaSoldColumns,
     .filter = kSoldMemorabilia,
     .target = ListTarget::kForm,
     .next = "ENT_MEMSOLD"},
    {.name = "SEL_PGSOLD",
     .help_id = "VELD73",
     .title = "PRICE GUIDE SELECTION",
     .over_title = "ITEMS SOLD",
     .file = "PRGUIDES.DAT",
     .key = "PRG:PRG_KEY",
     .rows = 20,
     .bar_row = 5,
     .bar_col = 21,
     .bar_width = 44,
     .heading_row = 4,
     .columns = kGuideSoldColumns,
     .filter = kSoldGuides,
     .target = ListTarget::kForm,
     .next = "ENT_PRSOLD"},
    {.name = "SEL_CSSOLD",
     .help_id = "VELD67",
     .title = "COMPLETE SET SELECTION",
     .over_title = "ITEMS SOLD",
     .file = "STINF.DAT",
     .key = "STI:SET_KEY",
     .rows = 19,
     .bar_row = 5,
     .bar_col = 25,
     .bar_width = 35,
     .heading_row = 4,
     .columns = kSetSoldColumns,
     .filter = kSoldSets,
     .target = ListTarget::kForm,
     .next = "ENT_CSSOLD"},
    {.name = "SEL_MEMNSLD",
     .help_id = "VELD72",
     .title = "MEMORABILIA  SELECTION",
     .file = "MEMORBIL.DAT",
     .key = "MRB:MRB_KEY",
     .rows = 19,
     .bar_row = 6,
     .bar_col = 12,
     .bar_width = 58,
     .heading_row = 5,
     .columns = kMemorabiliaColumns,
     .filter = kUnsoldMemorabilia},
    {.name = "SEL_PRGNSLD",
     .help_id = "VELD75",
     .title = "PRICE GUIDE SELECTION",
     .over_title = "ITEMS SOLD",
     .file = "PRGUIDES.DAT",
     .key = "PRG:PRG_KEY",
     .rows = 20,
     .bar_row = 5,
     .bar_col = 26,
     .bar_width = 35,
     .heading_row = 4,
     .columns = kGuideUnsoldColumns,
     .filter = kUnsoldGuides},
    {.name = "SEL_CSNSLD",
     .help_id = "VELD69",
     .title = "COMPLETE SET SELECTION",
     .file = "STINF.DAT",
     .key = "STI:SET_KEY",
     .rows = 19,
     .bar_row = 5,
     .bar_col = 29,
     .bar_width = 22,
     .heading_row = 4,
     .columns = kSetColumns,
     .filter = kUnsoldSets},
    PlayerList("SEL_AUTO", "VELD61", "AUTOGRAPH PLAYER SELECTION"),
    {.name = "SEL_AUTCARD",
     .help_id = "VELD62",
     .title = "AUTOGRAPH CARD DETAIL DISPLAY",
     .file = "CARD.DAT",
     .key = "CAR:PRTIND",
     .rows = 18,
     .bar_row = 7,
     .bar_col = 24,
     .bar_width = 43,
     .heading_row = 6,
     .columns = kCardColumns,
     .header = kPlayerHeader,
     .ranges = kCardsOfPlayer},
    {.name = "SEL_INDA",
     .help_id = "VELD63",
     .title = "AUTOGRAPH SELECTION OF INDIVIDUAL CARDS",
     .file = "INVENTR.DAT",
     .key = "INV:INV_KEY",
     .rows = 17,
     .bar_row = 8,
     .bar_col = 16,
     .bar_width = 47,
     .heading_row = 7,
     .columns = kInventoryColumns,
     .header = kPlayerCardHeader,
     .ranges = kItemsOfCard,
     .empty_notice = kNoCopies},
    HeadingTitled(PlayerList("SEL_PERVAL", "VELD49", ""), 23),
    HeadingTitled({.name = "SEL_PERCARD",
                   .help_id = "VELD50",
                   .file = "CARD.DAT",
                   .key = "CAR:PRTIND",
                   .rows = 18,
                   .bar_row = 7,
                   .bar_col = 24,
                   .bar_width = 43,
                   .heading_row = 6,
                   .columns = kCardColumns,
                   .header = kPlayerHeader,
                   .ranges = kCardsOfPlayer},
                  19),
    HeadingTitled({.name = "SEL_INDP",
                   .help_id = "VELD54",
                   .file = "INVENTR.DAT",
                   .key = "INV:INV_KEY",
                   .rows = 17,
                   .bar_row = 8,
                   .bar_col = 16,
                   .bar_width = 47,
                   .heading_row = 7,
                   .columns = kInventoryColumns,
                   .header = kPlayerCardHeader,
                   .ranges = kItemsOfCard,
                   .empty_notice = kNoCopies},
                  19),
    // The code tables of the set-up menu, each with the locator of its code.
    {.name = "TEAMS",
     .help_id = "VELD03",
     .title = "TEAM SELECTION",
     .file = "TEAMS.DAT",
     .key = "TEA:TEAM_KEY",
     .rows = 19,
     .bar_row = 6,
     .bar_col = 17,
     .bar_width = 50,
     .heading_row = 5,
     .columns = kTeamColumns,
     .locator = true,
     .target = ListTarget::kForm,
     .next = "ENT_TEAM"},
    {.name = "SET_CARD",
     .help_id = "VELD05",
     .title = "CONDITION SELECTION",
     .file = "CONDIT.DAT",
     .key = "CON:CON_KEY",
     .rows = 15,
     .bar_row = 6,
     .bar_col = 23,
     .bar_width = 39,
     .heading_row = 5,
     .columns = kConditionColumns,
     .locator = true,
     .target = ListTarget::kForm,
     .next = "ENT_COND"},
    {.name = "SET_ABR",
     .help_id = "VELD07",
     .title = "ABBREVIATION SELECTION",
     .file = "ABREV.DAT",
     .key = "ABR:ABR_KEY",
     .rows = 19,
     .bar_row = 5,
     .bar_col = 27,
     .bar_width = 32,
     .heading_row = 4,
     .columns = kAbbreviationColumns,
     .locator = true,
     .target = ListTarget::kForm,
     .next = "ENT_ABR"},
    {.name = "STATES",
     .help_id = "VELD17",
     .title = "STATE SELECTION",
     .file = "STATES.DAT",
     .key = "ST:ST_KEY",
     .rows = 19,
     .bar_row = 5,
     .bar_col = 25,
     .bar_width = 32,
     .heading_row = 4,
     .columns = kStateColumns,
     .locator = true,
     .target = ListTarget::kForm,
     .next = "ENT_STA",
     .footer = "If State Not Listed Press INS"},
    {.name = "ROOKIES",
     .help_id = "VELD19",
     .title = "ROOKIE SELECTION",
     .file = "ROOKIE.DAT",
     .key = "ROO:RO_KEY",
     .rows = 18,
     .bar_row = 6,
     .bar_col = 25,
     .bar_width = 36,
     .heading_row = 5,
     .columns = kRookieColumns,
     .locator = true,
     .target = ListTarget::kForm,
     .next = "ENT_ROK"},
    {.name = "DEFECTS",
     .help_id = "VELD10",
     .title = "DEFECT SELECTION",
     .file = "DEFECTS.DAT",
     .key = "DEF:DEF_KEY",
     .rows = 18,
     .bar_row = 6,
     .bar_col = 25,
     .bar_width = 38,
     .heading_row = 5,
     .columns = kDefectColumns,
     .locator = true,
     .target = ListTarget::kForm,
     .next = "ENT_DEF"},
    {.name = "COM_SET",
     .help_id = "VELD12",
     .title = "COMPLETE SET SELECTION",
     .file = "COMPSET.DAT",
     .key = "COM:COM_KEY",
     .rows = 19,
     .bar_row = 5,
     .bar_col = 22,
     .bar_width = 37,
     .heading_row = 4,
     .columns = kSetNameColumns,
     .locator = true,
     .target = ListTarget::kForm,
     .next = "ENT_CSET"},
    {.name = "SUB_SET",
     .help_id = "VELD13",
     .title = "SUB-SET SELECTION",
     .file = "SUBSET.DAT",
     .key = "SUB:SUB_KEY",
     .rows = 19,
     .bar_row = 5,
     .bar_col = 20,
     .bar_width = 38,
     .heading_row = 4,
     .columns = kSubsetColumns,
     .locator = true,
     .target = ListTarget::kForm,
     .next = "ENT_SSUB"},
    {.name = "POSITION",
     .help_id = "VELD15",
     .title = "POSITION SELECTION",
     .file = "POSITION.DAT",
     .key = "POS:POS_KEY",
     .rows = 21,
     .bar_row = 4,
     .bar_col = 31,
     .bar_width = 17,
     .heading_row = 3,
     .columns = kPositionColumns,
     .locator = true,
     .target = ListTarget::kForm,
     .next = "ENT_POS"},
    {.name = "SET_STOLOC",
     .help_id = "VELD35",
     .title = "STORED LOCATION SELECTION",
     .file = "STRLOC.DAT",
     .key = "STR:STR_KEY",
     .rows = 20,
     .bar_row = 4,
     .bar_col = 19,
     .bar_width = 44,
     .heading_row = 3,
     .columns = kStoredColumns,
     .locator = true,
     .target = ListTarget::kForm,
     .next = "ENT_STOLOC"},
    {.name = "SET_GRADER",
     .help_id = "VELD03",
     .title = "GRADER SELECTION",
     .file = "GRADERS.DAT",
     .key = "GRS:GRS_KEY",
     .rows = 18,
     .bar_row = 6,
     .bar_col = 18,
     .bar_width = 49,
     .heading_row = 5,
     .columns = kGraderColumns,
     .locator = true,
     .target = ListTarget::kForm,
     .next = "ENT_GRADER"},
    // Set completion, from the Helpful Tools menu.
    {.name = "SEL_SETS",
     .help_id = "VELD76",
     .title = "SET COMPLETION",
     .file = "COMPSET.DAT",
     .key = "COM:COM_KEY",
     .rows = 16,
     .bar_row = 6,
     .bar_col = 9,
     .bar_width = 36,
     .heading_row = 5,
     .columns = kSetCompletionColumns,
     .target = ListTarget::kNextList,
     .next = "SEL_SETCARDS",
     .key_calls = kWantSetKey,
     .footer = "<ENTER> SHOWS THE CARDS OF THE SET   <F2> WANTS ITS MISSING CARDS",
     .texts = kSetCompletionTexts,
     .empty_notice = "NO SET CODES: ADD ONE UNDER SET-UP OR IMPORT A CHECKLIST",
     .hooks = &kSetListRules},
    {.name = "SEL_SETCARDS",
     .help_id = "VELD77",
     .title = "SET CHECKLIST",
     .file = "CARD.DAT",
     .key = "CAR:SET_KEY",
     .rows = 16,
     .bar_row = 6,
     .bar_col = kSetCardBarCol,
     .bar_width = kSetCardBarWidth,
     .heading_row = 5,
     .columns = kSetCardColumns,
     .ranges = kCardsOfSet,
     .related = kPlayerOfCard,
     .key_calls = kSetCardKeys,
     .footer = "<INS> ADDS A COPY OF THE HIGHLIGHTED CARD   <F2> WANTS IT",
     .texts = kSetCardTexts,
     .empty_notice = "NO CARDS CARRY THIS SET CODE",
     .hooks = &kSetCardListRules},
    // The want list, from the Helpful Tools menu.
    {.name = "WANT_LIST",
     .help_id = "VELD90",
     .title = "WANT LIST",
     .file = "WANT.DAT",
     .key = "WAN:WANT_PRIO",
     .rows = 17,
     .bar_row = 6,
     .bar_col = 2,
     .bar_width = 67,
     .heading_row = 5,
     .columns = kWantColumns,
     .locator = true,
     .related = kPlayerAndCardOfWant,
     .target = ListTarget::kForm,
     .next = "ENT_WANT",
     .numbering = kNewWant,
     .footer = "<INS> WANTS A SET BY ITS CODE   <F2> ON A CARD, PLAYER OR SET WANTS IT",
     .texts = kWantTexts,
     .hooks = &kWantListRules},
};

}  // namespace

// The span refers to the constant table itself, which lives as long as the program, so callers may
// keep it and pointers to its members.
std::span<const ListMember> Lists() { return kLists; }

// Looks a list up by its exact name, case included, with a linear search over the table. The
// prefix of a name does not tell what it is: ENT_PITSTAT and ENT_OTHNON are lists and are found
// here, while ENT_NAME and ENT_CARDS are targets of kind kForm and are not in the table.
const ListMember* FindList(std::string_view name) {
  // The loop variable must stay a reference: its address is returned, and with a copy the pointer
  // would dangle. The first match wins, so a second list with the same name could never be reached
  // by name.
  for (const auto& l : kLists)
    if (l.name == name) return &l;
  // A name that is in no entry, the empty one included, gives null, so a caller has to test the
  // result before using it.
  return nullptr;
}

}  // namespace dk::veld
