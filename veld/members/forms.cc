// The entry forms of the program: every form's screen, file, writes,
// duplicate test, fields and lookups. The engine is families/entry_form.cc;
// the rules a form adds are its hooks (veld/members/*_rules.cc).
#include "veld/members/forms.h"

#include "runtime/screen/keys.h"
#include "veld/members/card_rules.h"
#include "veld/members/collectible_rules.h"
#include "veld/members/gains.h"
#include "veld/members/grader_rules.h"
#include "veld/members/grading_rules.h"
#include "veld/members/inventory_rules.h"
#include "veld/members/player_rules.h"
#include "veld/members/sale_rules.h"
#include "veld/members/stats_rules.h"
#include "veld/members/team_rules.h"
#include "veld/members/value_rules.h"
#include "veld/members/want_rules.h"

namespace dk::veld {
namespace {

// ---- Screens: the texts and the data fields of each form, one row each ----------------
// (field numbers count from 2, the opening field being 1)

// clang-format off
// ENT_NAME
constexpr FormText kNameTexts[] = {
    {4, 32, "PLAYER INFORMATION"},
    {7, 22, "Name"},
    {17, 22, "Born"},
    {20, 22, "Home"},
};
// Rows stand in entry order, which also fixes the field numbers: Last is 2, First 3, Middle 4,
// Nick 5, Position 6. ENT_NAME runs its duplicate test after PLA:NICKNAME, field 5, so the name
// parts stand ahead of it; a part moved below Nick would not be entered yet when the test runs.
// City and state share a row: the city fills columns 34 to 48, and the state stands at 51 with
// only a comma as its prompt.
constexpr FormField kNameFields[] = {
    {.row = 8, .col = 34, .prompt = "Last", .field = "PLA:LAST", .kind = FieldKind::kText, .width = 20, .attrs = kRequired | kUpper | kLeft},
    {.row = 9, .col = 34, .prompt = "First", .field = "PLA:FIRST", .kind = FieldKind::kText, .width = 20, .attrs = kRequired | kUpper | kLeft},
    {.row = 10, .col = 34, .prompt = "Middle", .field = "PLA:MIDDLE", .kind = FieldKind::kText, .width = 15, .attrs = kUpper | kLeft},
    {.row = 11, .col = 34, .prompt = "Nick", .field = "PLA:NICKNAME", .kind = FieldKind::kText, .width = 15, .attrs = kUpper | kLeft},
    {.row = 12, .col = 34, .prompt = "Position", .field = "PLA:POSITION", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 13, .col = 34, .prompt = "Height", .field = "PLA:HEIGHT", .kind = FieldKind::kHeight, .attrs = kNumLock | kInsert},
    {.row = 14, .col = 34, .prompt = "Weight", .field = "PLA:WEIGHT", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 15, .col = 34, .prompt = "Bats", .field = "PLA:BATS", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"RIGHT", "LEFT", "BOTH"}},
    {.row = 16, .col = 34, .prompt = "Throws", .field = "PLA:THROWS", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"RIGHT", "LEFT"}},
    {.row = 18, .col = 34, .prompt = "Date", .field = "PLA:BORNDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 19, .col = 34, .prompt = "City,ST", .field = "PLA:BORNCITY", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 19, .col = 51, .prompt = ",", .field = "PLA:BORNST", .kind = FieldKind::kText, .width = 2, .attrs = kUpper | kLeft},
    {.row = 21, .col = 34, .prompt = "City,ST", .field = "PLA:HOMECITY", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 21, .col = 51, .prompt = ",", .field = "PLA:HOMEST", .kind = FieldKind::kText, .width = 2, .attrs = kUpper | kLeft},
    {.row = 22, .col = 34, .prompt = "Country", .field = "PLA:HOMECNTRY", .kind = FieldKind::kText, .width = 5, .attrs = kLeft},
};

// ENT_TEAM
constexpr FormText kTeamTexts[] = {
    {11, 36, "TEAM ENTRY"},
};
// The location is the key of the team table and is what other files keep: lookups copy
// TEA:LOCATION into CAR:TEAM, CAR:DRAFTBY and STA:TEAM, which are 15 wide like this field.
// Widening it here alone would let in names that those three fields cannot hold. It is required,
// and the duplicate test of ENT_TEAM runs as soon as it is entered.
constexpr FormField kTeamFields[] = {
    {.row = 14, .col = 35, .prompt = "Team", .field = "TEA:LOCATION", .kind = FieldKind::kText, .width = 15, .attrs = kRequired | kUpper | kLeft},
    {.row = 15, .col = 35, .prompt = "Nickname", .field = "TEA:NICKNAME", .kind = FieldKind::kText, .width = 25, .attrs = kUpper | kLeft},
    {.row = 16, .col = 35, .prompt = "Big League", .field = "TEA:MAJORYN", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"YES", "NO"}},
};

// ENT_POS
constexpr FormText kPosTexts[] = {
    {11, 34, "POSITION ENTRY"},
};
// Pitcher is more than a note: when a position is chosen on ENT_NAME, the lookup copies
// POS:PITCHYN into PLA:PITCHYN along with the name of the position. The answer given here
// therefore ends up in the player's record. It is a copy, so changing the answer later does not by
// itself change the players entered before.
constexpr FormField kPosFields[] = {
    {.row = 14, .col = 39, .prompt = "Position", .field = "POS:POSITION", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 15, .col = 39, .prompt = "Pitcher", .field = "POS:PITCHYN", .kind = FieldKind::kOption, .width = 1, .attrs = kRequired, .items = {"NO", "YES"}},
};

// ENT_COND
constexpr FormText kCondTexts[] = {
    {10, 33, "CARD CONDITION ENTRY"},
};
// The code is 4 wide because the fields that hold it are too: INV:COND, WAN:MINCOND, PRG:CONDIT
// and STI:CONDITION are filled from CON:CODE by lookup. The percent mask has three digits before
// the point and two after, so 100.00 fits and 999.99 is the largest entry.
constexpr FormField kCondFields[] = {
    {.row = 13, .col = 40, .prompt = "Code", .field = "CON:CODE", .kind = FieldKind::kText, .width = 4, .attrs = kRequired | kLeft},
    {.row = 14, .col = 40, .prompt = "Description", .field = "CON:DESCRIP", .kind = FieldKind::kText, .width = 20, .attrs = kLeft},
    {.row = 15, .col = 40, .prompt = "Percent", .field = "CON:PERCENT", .kind = FieldKind::kNumber, .mask = "zz9.99", .attrs = kNumLock | kInsert},
};

// ENT_STOLOC
constexpr FormText kStolocTexts[] = {
    {10, 34, "STORED LOCATION ENTRY"},
};
// One table of places serves several forms. INV:STORED, MRB:STORED, PRG:STORED, STI:STORED and
// AUT:GAURSTORED are looked up here through STR:STR_KEY and get a copy of the code, and each is 10
// wide like STR:CODE. Only the code is copied; the description stays in this table, so it can be
// reworded without touching the records that use the code.
constexpr FormField kStolocFields[] = {
    {.row = 13, .col = 37, .prompt = "Code", .field = "STR:CODE", .kind = FieldKind::kText, .width = 10, .attrs = kRequired | kLeft},
    {.row = 14, .col = 37, .prompt = "Description", .field = "STR:DESC", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
};

// ENT_DEF
constexpr FormText kDefTexts[] = {
    {11, 38, "DEFECT ENTRY"},
};
// INV:DEFECTS is the field that takes its value from this table, and it is 6 wide like DEF:CODE. A
// full-length code fills it, so a copy carries one code from the table and not a list of them. A
// longer code would need both widths changed, and room on the forms that show INV:DEFECTS.
constexpr FormField kDefFields[] = {
    {.row = 14, .col = 38, .prompt = "Code", .field = "DEF:CODE", .kind = FieldKind::kText, .width = 6, .attrs = kRequired | kLeft},
    {.row = 15, .col = 38, .prompt = "Description", .field = "DEF:DESC", .kind = FieldKind::kText, .width = 25, .attrs = kLeft},
};

// ENT_GRADER: the grades and the conditions are longer than a row, and
// are edited over several.
constexpr FormText kGraderTexts[] = {
    {4, 35, "GRADER ENTRY"},
    {13, 18, "grades it gives, blank between: 1 1.5 2 ... 10, 0 for AUTH"},
    {23, 18, "grade=condition code, blank between: 10=GM 9=MT"},
};
// The memo heights are tied to the hint texts of kGraderTexts. Grades starts on row 11 with two
// lines, so it ends on row 12 and its hint stands on 13; Conditions starts on row 19 with four
// lines, ends on 22, and its hint stands on 23. One more memo line would run into the hint. The
// grades hold 2 x 60 characters and the conditions 4 x 40. The code is stored in upper case, as
// GRD:GRADER and WAN:MINGRADER are entered when they look it up.
constexpr FormField kGraderFields[] = {
    {.row = 8, .col = 18, .prompt = "Code", .field = "GRS:CODE", .kind = FieldKind::kText, .width = 4, .attrs = kRequired | kUpper | kLeft},
    {.row = 9, .col = 18, .prompt = "Name", .field = "GRS:NAME", .kind = FieldKind::kText, .width = 30, .attrs = kUpper | kLeft},
    {.row = 11, .col = 18, .prompt = "Grades", .field = "GRS:GRADES", .kind = FieldKind::kMemo, .width = 60, .attrs = kLeft, .memo_lines = 2},
    {.row = 15, .col = 18, .prompt = "Subgrades", .field = "GRS:SUBGRADES", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"NO", "YES"}},
    {.row = 16, .col = 18, .prompt = "Labels", .field = "GRS:LABELS", .kind = FieldKind::kText, .width = 40, .attrs = kUpper | kLeft},
    {.row = 17, .col = 18, .prompt = "Qualifiers", .field = "GRS:QUALIFIERS", .kind = FieldKind::kText, .width = 30, .attrs = kUpper | kLeft},
    {.row = 18, .col = 18, .prompt = "Cert Digits", .field = "GRS:CERTDIGITS", .kind = FieldKind::kNumber, .mask = "z9", .attrs = kNumLock | kInsert},
    {.row = 19, .col = 18, .prompt = "Conditions", .field = "GRS:CONDS", .kind = FieldKind::kMemo, .width = 40, .attrs = kUpper | kLeft, .memo_lines = 4},
};

// ENT_CSET
constexpr FormText kCsetTexts[] = {
    {11, 30, "COMPLETE SET CODE ENTRY"},
};
// These are the codes a set may have; the sets owned are records of STINF.DAT, entered with
// ENT_COMPSET. The prompt says Name, but the field is the key COM:CODE. CAR:SET, WAN:SET and
// STI:CODE are copied from it and are 6 wide as well, so the width has to change in all four
// places together.
constexpr FormField kCsetFields[] = {
    {.row = 14, .col = 37, .prompt = "Name", .field = "COM:CODE", .kind = FieldKind::kText, .width = 6, .attrs = kRequired | kLeft},
    {.row = 15, .col = 37, .prompt = "Description", .field = "COM:DESC", .kind = FieldKind::kText, .width = 25, .attrs = kLeft},
};

// ENT_ABR
constexpr FormText kAbrTexts[] = {
    {11, 31, "ABBREVIATIONS ENTRY"},
};
// CAR:ABR of the card form is looked up here by ABR:ABR_KEY and receives a copy of the code, at
// the same width of 6. The description is not copied, so it can be changed without touching a
// card; a changed code leaves the old one standing on the cards that already have it.
constexpr FormField kAbrFields[] = {
    {.row = 14, .col = 38, .prompt = "Code", .field = "ABR:CODE", .kind = FieldKind::kText, .width = 6, .attrs = kRequired | kLeft},
    {.row = 15, .col = 38, .prompt = "Description", .field = "ABR:DESCRIP", .kind = FieldKind::kText, .width = 20, .attrs = kLeft},
};

// ENT_STA
constexpr FormText kStaTexts[] = {
    {11, 39, "STATE ENTRY"},
};
// The two-letter code is the key behind the state fields of eight forms: birth and home of a
// player, the seller of an autograph, a memorabilia item or a price guide, and the buyer on the
// four sold forms. These fields are 2 wide too. The code is forced to upper case and is required,
// since a lookup needs one spelling to find.
constexpr FormField kStaFields[] = {
    {.row = 14, .col = 39, .prompt = "Abbreviation", .field = "ST:ST", .kind = FieldKind::kText, .width = 2, .attrs = kRequired | kUpper | kLeft},
    {.row = 15, .col = 39, .prompt = "State", .field = "ST:FULLNAME", .kind = FieldKind::kText, .width = 25, .attrs = kLeft},
};

// ENT_SSUB
constexpr FormText kSsubTexts[] = {
    {11, 37, "SUB-SET ENTRY"},
};
// The code goes to CAR:SUBSET, which is also 6 wide, through the lookup of the card form. This
// table is separate from the complete set codes: a card has its set from COM:CODE and its subset
// from SUB:CODE, and nothing in the two lookups ties one to the other.
constexpr FormField kSsubFields[] = {
    {.row = 14, .col = 40, .prompt = "Code", .field = "SUB:CODE", .kind = FieldKind::kText, .width = 6, .attrs = kRequired | kLeft},
    {.row = 15, .col = 40, .prompt = "Description", .field = "SUB:DESC", .kind = FieldKind::kText, .width = 25, .attrs = kLeft},
};

// ENT_ROK
constexpr FormText kRokTexts[] = {
    {11, 37, "ROOKIE ENTRY"},
};
// At 4 characters this code is shorter than the set, subset and abbreviation codes, which have 6;
// CAR:ROOKIE, which is filled from it, is 4 wide to match. The field is required and keyed by
// ROO:RO_KEY, and the duplicate test runs right after it, before the description is typed.
constexpr FormField kRokFields[] = {
    {.row = 14, .col = 37, .prompt = "Code", .field = "ROO:CODE", .kind = FieldKind::kText, .width = 4, .attrs = kRequired | kLeft},
    {.row = 15, .col = 37, .prompt = "Description", .field = "ROO:DESC", .kind = FieldKind::kText, .width = 25, .attrs = kLeft},
};

// ENT_CARDS
constexpr FormText kCardsTexts[] = {
    {4, 32, "CARD DETAIL ENTRY"},
    {7, 17, "Player"},
};
// The player the card belongs to, beside the "Player" text.
constexpr FormDisplay kCardsDisplays[] = {
    {.row = 7, .col = 24, .field = "PLA:FIRST", .width = 20},
    {.row = 7, .col = 44, .field = "PLA:LAST", .width = 20},
};
// Year, company and number come first and are required; Team is not marked so, but its lookup
// refuses a blank, which makes it needed as well. The year and number masks take four digits, so
// 9999 is the largest of each. The items of Company are the one-letter values themselves, in a
// field one character wide. The draft fields follow Drafted in plain order, and the form's row in
// kForms has no skips, so an answer of NO does not pass them over by table. Highlights takes rows
// 22 and 23.
constexpr FormField kCardsFields[] = {
    {.row = 8, .col = 34, .prompt = "Year", .field = "CAR:YEAR", .kind = FieldKind::kNumber, .mask = "zzz9", .attrs = kRequired | kNumLock | kInsert},
    {.row = 9, .col = 34, .prompt = "Company", .field = "CAR:MANUFACTURER", .kind = FieldKind::kOption, .width = 1, .attrs = kRequired, .items = {"B", "D", "F", "S", "T", "U", "O"}},
    {.row = 10, .col = 34, .prompt = "Number", .field = "CAR:CARDNUMB", .kind = FieldKind::kNumber, .mask = "zzz9", .attrs = kRequired | kNumLock | kInsert},
    {.row = 11, .col = 34, .prompt = "Team", .field = "CAR:TEAM", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 12, .col = 34, .prompt = "Abbreviation", .field = "CAR:ABR", .kind = FieldKind::kText, .width = 6, .attrs = kLeft},
    {.row = 13, .col = 34, .prompt = "Rookie", .field = "CAR:ROOKIE", .kind = FieldKind::kText, .width = 4, .attrs = kLeft},
    {.row = 14, .col = 34, .prompt = "Set", .field = "CAR:SET", .kind = FieldKind::kText, .width = 6, .attrs = kLeft},
    {.row = 15, .col = 34, .prompt = "Sub-Set", .field = "CAR:SUBSET", .kind = FieldKind::kText, .width = 6, .attrs = kLeft},
    {.row = 16, .col = 34, .prompt = "Acquired", .field = "CAR:ACQUIRED", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 17, .col = 34, .prompt = "Drafted", .field = "CAR:DRAFTYN", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"YES", "NO"}},
    {.row = 18, .col = 34, .prompt = "Date", .field = "CAR:DRAFTDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 19, .col = 34, .prompt = "By", .field = "CAR:DRAFTBY", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 20, .col = 34, .prompt = "Round", .field = "CAR:DRAFTROUND", .kind = FieldKind::kText, .width = 10, .attrs = kLeft},
    {.row = 21, .col = 34, .prompt = "Jersey #", .field = "CAR:JERSEY", .kind = FieldKind::kNumber, .mask = "z9", .attrs = kNumLock | kInsert},
    {.row = 22, .col = 34, .prompt = "Highlights", .field = "CAR:HIGHLTS", .kind = FieldKind::kMemo, .width = 30, .attrs = kLeft, .memo_lines = 2},
};

// ENT_QUANT
// The labels start at column 30 with their colons aligned.
constexpr FormText kQuantTexts[] = {
    {9, 31, "CARD INVENTORY ENTRY"},
    {12, 30, "Label    :"},
    {13, 30, "Condition:"},
    {14, 30, "Defects  :"},
    {15, 30, "Stored   :"},
    {16, 30, "Quantity :"},
    {6, 30, "Card     :"},
    {6, 49, "#"},
    {7, 30, "Player   :"},
};
// The card the item is a copy of: the form is also reached from the set
// checklist, where no card line stands above it.
constexpr FormDisplay kQuantDisplays[] = {
    {.row = 6, .col = 42, .field = "CAR:YEAR", .kind = FieldKind::kNumber, .mask = "zzz9"},
    {.row = 6, .col = 47, .field = "CAR:MANUFACTURER", .width = 1},
    {.row = 6, .col = 50, .field = "CAR:CARDNUMB", .kind = FieldKind::kNumber, .mask = "zzz9"},
    {.row = 7, .col = 42, .field = "PLA:FIRST", .width = 15},
    {.row = 7, .col = 58, .field = "PLA:LAST", .width = 20},
};
// F6: the grade of the copy, as on the copies list.
constexpr FormKeyCall kQuantKeys[] = {{key::F(6), "GRADE_COPY"}};
// These fields have no prompt of their own: the labels are drawn by kQuantTexts on the same rows
// 12 to 16, so a field that moves has to take its text along. A label of ten characters from
// column 30 ends in its colon at 39, and the entry starts at 42. Label comes first because the
// duplicate test on INV:INV_KEY runs after it. The quantity has the shared mask kQuantityMask,
// with which the value, autograph and sale forms show the same figure.
constexpr FormField kQuantFields[] = {
    {.row = 12, .col = 42, .field = "INV:LABEL", .kind = FieldKind::kText, .width = 5, .attrs = kLeft},
    {.row = 13, .col = 42, .field = "INV:COND", .kind = FieldKind::kText, .width = 4, .attrs = kLeft},
    {.row = 14, .col = 42, .field = "INV:DEFECTS", .kind = FieldKind::kText, .width = 6, .attrs = kLeft},
    {.row = 15, .col = 42, .field = "INV:STORED", .kind = FieldKind::kText, .width = 10, .attrs = kLeft},
    {.row = 16, .col = 42, .field = "INV:QUANTITY", .kind = FieldKind::kNumber, .mask = kQuantityMask, .attrs = kNumLock | kInsert},
};

// ENT_GRADE: the slab of one copy, opened by F6 of the copies list. The
// certificate follows the grade, so that a slab is entered with the
// grader, the grade and the certificate and then the accept key.
constexpr FormText kGradeTexts[] = {
    {3, 33, "SLAB GRADE ENTRY"},
    {5, 18, "Card:"},
    {5, 33, "#"},
    {5, 40, "Player:"},
    {5, 69, "Line:"},
    {14, 18, "Subgrades"},
};
// This is the heading line of the slab, for display only: it tells which copy is being graded and
// cannot be typed into. The row is packed tightly. The last name takes columns 48 to 67, the text
// "Line:" 69 to 73 and the label 75 to 79, so a wider name would run into the text beside it.
constexpr FormDisplay kGradeDisplays[] = {
    {.row = 5, .col = 24, .field = "CAR:YEAR", .kind = FieldKind::kNumber, .mask = "zzz9"},
    {.row = 5, .col = 29, .field = "CAR:MANUFACTURER", .width = 1},
    {.row = 5, .col = 34, .field = "CAR:CARDNUMB", .kind = FieldKind::kNumber, .mask = "zzz9"},
    {.row = 5, .col = 48, .field = "PLA:LAST", .width = 20},
    {.row = 5, .col = 75, .field = "INV:LABEL", .width = 5},
};
// The attributes for a code that is typed and then looked up. Upper case is needed for a match,
// since ENT_GRADER stores GRS:CODE in upper case. Among the fields of these forms only GRD:GRADER
// uses this set, and it is the only one with kReplace; the other fields with an editing flag of
// this kind have kInsert.
constexpr FieldFlags kCode = kUpper | kLeft | FieldFlag::kReplace;
// The fields run across and not down where two share a row: Centering, Corners, Edges, Surface,
// and later Population, Higher. Grade and the four subgrades have one decimal, so 9.5 can be
// entered, while the autograph grade takes whole numbers only. The certificate is text and not a
// number, which keeps leading zeros: 00123 stays five characters. The grader is checked against
// the grader table, where its code has the same width of 4, but it may be left blank.
constexpr FormField kGradeFields[] = {
    {.row = 9, .col = 34, .prompt = "Grader", .field = "GRD:GRADER", .kind = FieldKind::kText, .width = 4, .attrs = kCode},
    {.row = 10, .col = 34, .prompt = "Grade", .field = "GRD:GRADE", .kind = FieldKind::kNumber, .mask = "z9.9", .attrs = kNumLock | kInsert},
    {.row = 11, .col = 34, .prompt = "Certificate", .field = "GRD:CERT", .kind = FieldKind::kText, .width = 12, .attrs = kLeft},
    {.row = 12, .col = 34, .prompt = "Label", .field = "GRD:LABEL", .kind = FieldKind::kText, .width = 10, .attrs = kUpper | kLeft},
    {.row = 13, .col = 34, .prompt = "Qualifier", .field = "GRD:QUALIFIER", .kind = FieldKind::kText, .width = 4, .attrs = kUpper | kLeft},
    {.row = 15, .col = 34, .prompt = "Centering", .field = "GRD:SUBCENTER", .kind = FieldKind::kNumber, .mask = "z9.9", .attrs = kNumLock | kInsert},
    {.row = 15, .col = 54, .prompt = "Corners", .field = "GRD:SUBCORNERS", .kind = FieldKind::kNumber, .mask = "z9.9", .attrs = kNumLock | kInsert},
    {.row = 16, .col = 34, .prompt = "Edges", .field = "GRD:SUBEDGES", .kind = FieldKind::kNumber, .mask = "z9.9", .attrs = kNumLock | kInsert},
    {.row = 16, .col = 54, .prompt = "Surface", .field = "GRD:SUBSURFACE", .kind = FieldKind::kNumber, .mask = "z9.9", .attrs = kNumLock | kInsert},
    {.row = 18, .col = 34, .prompt = "Autograph Grade", .field = "GRD:AUTOGRADE", .kind = FieldKind::kNumber, .mask = "z9", .attrs = kNumLock | kInsert},
    {.row = 19, .col = 34, .prompt = "Date Graded", .field = "GRD:GRADEDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 20, .col = 34, .prompt = "Grading Cost", .field = "GRD:GRADECOST", .kind = FieldKind::kNumber, .mask = "zzzz9.99", .attrs = kNumLock | kInsert},
    {.row = 21, .col = 34, .prompt = "Population", .field = "GRD:POP", .kind = FieldKind::kNumber, .mask = "zzzzz9", .attrs = kNumLock | kInsert},
    {.row = 21, .col = 54, .prompt = "Higher", .field = "GRD:POPHIGHER", .kind = FieldKind::kNumber, .mask = "zzzzz9", .attrs = kNumLock | kInsert},
    {.row = 22, .col = 34, .prompt = "Population Date", .field = "GRD:POPDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
};
// clang-format on
constexpr FormLookup kGradeLookups[] = {
    {.field = "GRD:GRADER",
     .blank_allowed = true,
     .key = "GRS:GRS_KEY",
     .key_field = "GRS:CODE",
     .list = "SET_GRADER"},
};
// clang-format off
// ENT_WANT
constexpr FormText kWantTexts[] = {
    {3, 36, "WANT ENTRY"},
    {7, 20, "Player   :"},
    {8, 20, "Card     :"},
    {8, 38, "#"},
    {10, 20, "Wanted   :"},
    {11, 20, "Set Code :"},
    {12, 20, "Priority :"},
    {13, 20, "Most Paid:"},
    {14, 20, "Condition:"},
    {15, 20, "or Grader:"},
    {16, 20, "Grade    :"},
    {17, 20, "Note     :"},
    {19, 20, "Added    :"},
    {12, 42, "1 most wanted to 5"},
    {13, 42, "per card; 0 for no limit"},
    {14, 42, "the least taken, or a grader's grade"},
};
// The player and the card are shown and not entered, and so is the date the want was added:
// WAN:ADDED has no entry field on this form. The masks of year and number have a z in the last
// place as well, where the other forms have a 9, so exchanging one for the other changes how a
// zero looks. The name stands last name first, unlike on the card form.
constexpr FormDisplay kWantDisplays[] = {
    {.row = 7, .col = 31, .field = "PLA:LAST", .width = 20},
    {.row = 7, .col = 52, .field = "PLA:FIRST", .width = 15},
    {.row = 8, .col = 31, .field = "CAR:YEAR", .kind = FieldKind::kNumber, .mask = "zzzz"},
    {.row = 8, .col = 36, .field = "CAR:MANUFACTURER", .width = 1},
    {.row = 8, .col = 39, .field = "CAR:CARDNUMB", .kind = FieldKind::kNumber, .mask = "zzzz"},
    {.row = 19, .col = 31, .field = "WAN:ADDED", .kind = FieldKind::kDate},
};
// Labels and hints are separate texts in kWantTexts, on rows 10 to 17 like the fields, so a row
// moved here must be moved there too. The four kinds start with different letters, which the
// one-character field needs to tell them apart. The priority mask takes one digit of any value;
// the range 1 to 5 of the hint is not kept by the mask. The note is 40 wide from column 31 and so
// ends at column 70.
constexpr FormField kWantFields[] = {
    {.row = 10, .col = 31, .field = "WAN:KIND", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"CARD", "PLAYER", "SET", "MISSING"}},
    {.row = 11, .col = 31, .field = "WAN:SET", .kind = FieldKind::kText, .width = 6, .attrs = kUpper | kLeft},
    {.row = 12, .col = 31, .field = "WAN:PRIORITY", .kind = FieldKind::kNumber, .mask = "9", .attrs = kNumLock},
    {.row = 13, .col = 31, .field = "WAN:MAXPRICE", .kind = FieldKind::kNumber, .mask = "zzzz9.99", .attrs = kNumLock},
    {.row = 14, .col = 31, .field = "WAN:MINCOND", .kind = FieldKind::kText, .width = 4, .attrs = kUpper | kLeft},
    {.row = 15, .col = 31, .field = "WAN:MINGRADER", .kind = FieldKind::kText, .width = 6, .attrs = kUpper | kLeft},
    {.row = 16, .col = 31, .field = "WAN:MINGRADE", .kind = FieldKind::kNumber, .mask = "z9.9", .attrs = kNumLock},
    {.row = 17, .col = 31, .field = "WAN:NOTE", .kind = FieldKind::kText, .width = 40, .attrs = kLeft},
};

// ENT_AUTOCARD
constexpr FormText kAutocardTexts[] = {
    {2, 31, "AUTOGRAPH CARD ENTRY"},
    {5, 21, "Company:"},
    {5, 33, "Team:"},
    {5, 56, "Number:"},
    {6, 22, "Cond:"},
    {6, 33, "Defect:"},
    {6, 47, "Stored:"},
    {6, 65, "Qty:"},
};
// The first three fields find the copy step by step: player, then year, then label, each with a
// lookup that relies on the one before, so their order matters. After them come the signing, the
// purchase and the guarantee. The skips name fields of this table: NO at Purchased, field 8, goes
// to AUT:GUARENT, field 18, and passes nine fields, among them the value; NO there goes on to the
// story, field 22, and passes three.
constexpr FormField kAutocardFields[] = {
    {.row = 4, .col = 18, .prompt = "Player", .field = "AUT:LASTNAME", .kind = FieldKind::kText, .width = 20, .attrs = kUpper | kLeft},
    {.row = 5, .col = 15, .prompt = "Year", .field = "AUT:CARDYR", .kind = FieldKind::kNumber, .mask = "zzz9", .attrs = kNumLock | kInsert},
    {.row = 6, .col = 16, .prompt = "Label", .field = "AUT:INVLABEL", .kind = FieldKind::kText, .width = 5, .attrs = kLeft},
    {.row = 8, .col = 28, .prompt = "Date", .field = "AUT:DATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 9, .col = 28, .prompt = "Place", .field = "AUT:LOCATION", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 10, .col = 28, .prompt = "I Was With", .field = "AUT:WHO", .kind = FieldKind::kText, .width = 40, .attrs = kLeft},
    {.row = 11, .col = 28, .prompt = "Purchased", .field = "AUT:PURYN", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"YES", "NO"}},
    {.row = 11, .col = 61, .prompt = "Price", .field = "AUT:PURAMT", .kind = FieldKind::kNumber, .mask = "zzz9.99", .attrs = kNumLock | kInsert},
    {.row = 12, .col = 28, .prompt = "Date", .field = "AUT:PURDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 12, .col = 61, .prompt = "Value", .field = "AUT:CURVAL", .kind = FieldKind::kNumber, .mask = "zzz9.99", .attrs = kNumLock | kInsert},
    {.row = 13, .col = 28, .prompt = "From", .field = "AUT:PURFROM", .kind = FieldKind::kText, .width = 20, .attrs = kLeft},
    {.row = 14, .col = 28, .prompt = "Name", .field = "AUT:PURNAME", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 15, .col = 28, .prompt = "Address", .field = "AUT:PURADDRESS", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 16, .col = 28, .prompt = "City, ST", .field = "AUT:PURCITY", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 16, .col = 46, .prompt = ",", .field = "AUT:PURSTATE", .kind = FieldKind::kText, .width = 2, .attrs = kLeft},
    {.row = 17, .col = 28, .prompt = "Zip", .field = "AUT:PURZIP", .kind = FieldKind::kZip, .attrs = kNumLock},
    {.row = 18, .col = 35, .prompt = "Authenticity Guaranteed", .field = "AUT:GUARENT", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"YES", "NO"}},
    {.row = 19, .col = 28, .prompt = "By Whom", .field = "AUT:GAURBY", .kind = FieldKind::kText, .width = 40, .attrs = kLeft},
    {.row = 20, .col = 28, .prompt = "Certificate Date", .field = "AUT:GAURDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 21, .col = 28, .prompt = "Cert. Stored", .field = "AUT:GAURSTORED", .kind = FieldKind::kText, .width = 10, .attrs = kLeft},
    {.row = 22, .col = 28, .prompt = "My Story", .field = "AUT:STORY", .kind = FieldKind::kMemo, .width = 40, .attrs = kLeft, .memo_lines = 2},
};

// ENT_MEMBIL
constexpr FormText kMembilTexts[] = {
    {2, 33, "MEMORABILIA ENTRY"},
};
// The table order is not the order of work in the autograph group, where kMembilSkips leads from
// field to field. In table order these are Autographed 17, Purchased 18, Guarantee 19, Price 20,
// Date 21, Value 22 and Place 23. With YES throughout, the path is 17, 18, 20, 22, 19, 21, 23, and
// then the story, 24. An autograph that was not purchased goes from 18 to the next field, 19. A
// field added to this group needs its place in the skips too.
constexpr FormField kMembilFields[] = {
    {.row = 4, .col = 29, .prompt = "Object", .field = "MRB:OBJECT", .kind = FieldKind::kText, .width = 10, .attrs = kRequired | kLeft},
    {.row = 5, .col = 29, .prompt = "Date", .field = "MRB:DATE", .kind = FieldKind::kDate, .attrs = kRequired | kNumLock | kInsert},
    {.row = 6, .col = 29, .prompt = "Where Rec'd", .field = "MRB:LOCATION", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 7, .col = 29, .prompt = "I Was With", .field = "MRB:WHO", .kind = FieldKind::kText, .width = 40, .attrs = kLeft},
    {.row = 8, .col = 29, .prompt = "Stored", .field = "MRB:STORED", .kind = FieldKind::kText, .width = 10, .attrs = kLeft},
    {.row = 9, .col = 29, .prompt = "Purchased", .field = "MRB:PURYN", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"YES", "NO"}},
    {.row = 10, .col = 29, .prompt = "Date", .field = "MRB:PURDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 11, .col = 29, .prompt = "Price", .field = "MRB:PURAMT", .kind = FieldKind::kNumber, .mask = "zzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 12, .col = 29, .prompt = "Value", .field = "MRB:PURVALUE", .kind = FieldKind::kNumber, .mask = "zzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 13, .col = 29, .prompt = "Location", .field = "MRB:PURFROM", .kind = FieldKind::kText, .width = 20, .attrs = kLeft},
    {.row = 14, .col = 29, .prompt = "Seller", .field = "MRB:PURNAME", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 15, .col = 29, .prompt = "Address", .field = "MRB:PURADDRESS", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 16, .col = 29, .prompt = "City, ST", .field = "MRB:PURCITY", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 16, .col = 47, .prompt = ",", .field = "MRB:PURSTATE", .kind = FieldKind::kText, .width = 2, .attrs = kUpper | kLeft},
    {.row = 17, .col = 29, .prompt = "Zip", .field = "MRB:PURZIP", .kind = FieldKind::kZip, .attrs = kNumLock},
    {.row = 18, .col = 29, .prompt = "Autographed", .field = "MRB:AUTOYN", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"YES", "NO"}},
    {.row = 18, .col = 61, .prompt = "Purchased", .field = "MRB:AUTOPUR", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"YES", "NO"}},
    {.row = 19, .col = 29, .prompt = "Guarantee", .field = "MRB:GUARENT", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"YES", "NO"}},
    {.row = 19, .col = 61, .prompt = "Price", .field = "MRB:AUTOAMT", .kind = FieldKind::kNumber, .mask = "zzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 20, .col = 29, .prompt = "Date", .field = "MRB:AUTODATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 20, .col = 61, .prompt = "Value", .field = "MRB:AUTOVAL", .kind = FieldKind::kNumber, .mask = "zzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 21, .col = 29, .prompt = "Place", .field = "MRB:PLACE", .kind = FieldKind::kText, .width = 20, .attrs = kLeft},
    {.row = 22, .col = 29, .prompt = "My Story", .field = "MRB:STORY", .kind = FieldKind::kMemo, .width = 40, .attrs = kLeft, .memo_lines = 2},
};

// ENT_PRG
constexpr FormText kPrgTexts[] = {
    {2, 38, "PRICE GUIDE ENTRY"},
    {10, 24, "Received -"},
};
// Company, issue and date identify a guide and are required. Two fields have the prompt Date:
// PRG:DATE on row 7 belongs to the issue, and PRG:RECDATE on row 12 stands under the heading
// "Received -" with the source's name and address. The record also has the sold fields, which
// ENT_PRSOLD fills in the same file; this form does not show them. Comments takes rows 20 to 22.
constexpr FormField kPrgFields[] = {
    {.row = 5, .col = 39, .prompt = "Company", .field = "PRG:CONAME", .kind = FieldKind::kText, .width = 15, .attrs = kRequired | kLeft},
    {.row = 6, .col = 39, .prompt = "Issue", .field = "PRG:ISSUE", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kRequired | kNumLock | kInsert},
    {.row = 7, .col = 39, .prompt = "Date", .field = "PRG:DATE", .kind = FieldKind::kDate, .attrs = kRequired | kNumLock | kInsert},
    {.row = 8, .col = 39, .prompt = "Paid", .field = "PRG:PAID", .kind = FieldKind::kNumber, .mask = "zzz9.99", .attrs = kNumLock | kInsert},
    {.row = 9, .col = 39, .prompt = "Value", .field = "PRG:VALUE", .kind = FieldKind::kNumber, .mask = "zzz9.99", .attrs = kNumLock | kInsert},
    {.row = 11, .col = 39, .prompt = "From", .field = "PRG:RECEIVED", .kind = FieldKind::kText, .width = 20, .attrs = kLeft},
    {.row = 12, .col = 39, .prompt = "Date", .field = "PRG:RECDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 13, .col = 39, .prompt = "Name", .field = "PRG:NAME", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 14, .col = 39, .prompt = "Address", .field = "PRG:ADD1", .kind = FieldKind::kText, .width = 20, .attrs = kLeft},
    {.row = 15, .col = 39, .prompt = "City, ST", .field = "PRG:CITY", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 15, .col = 57, .prompt = ",", .field = "PRG:STATE", .kind = FieldKind::kText, .width = 2, .attrs = kUpper | kLeft},
    {.row = 16, .col = 39, .prompt = "Zip", .field = "PRG:ZIP", .kind = FieldKind::kZip, .attrs = kNumLock},
    {.row = 17, .col = 39, .prompt = "Phone", .field = "PRG:PHONE", .kind = FieldKind::kPhone, .attrs = kNumLock | kInsert},
    {.row = 18, .col = 39, .prompt = "Stored", .field = "PRG:STORED", .kind = FieldKind::kText, .width = 10, .attrs = kLeft},
    {.row = 19, .col = 39, .prompt = "Condition", .field = "PRG:CONDIT", .kind = FieldKind::kText, .width = 4, .attrs = kLeft},
    {.row = 20, .col = 39, .prompt = "Comments", .field = "PRG:COMMENTS", .kind = FieldKind::kMemo, .width = 30, .attrs = kLeft, .memo_lines = 3},
};

// ENT_COMPSET
constexpr FormText kCompsetTexts[] = {
    {6, 33, "COMPLETE SET ENTRY"},
};
// The condition stands last, after the purchase fields, because it is asked of a set whether or
// not it was purchased: NO at Purchased skips date, source and cost and lands on it. Start and end
// number take three digits each, up to 999. Value is what the set is worth and Cost what was paid,
// in separate fields. The sale fields of the same record are entered with ENT_CSSOLD.
constexpr FormField kCompsetFields[] = {
    {.row = 9, .col = 33, .prompt = "Set Name", .field = "STI:CODE", .kind = FieldKind::kText, .width = 6, .attrs = kLeft},
    {.row = 10, .col = 33, .prompt = "Start #", .field = "STI:STNUM", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 11, .col = 33, .prompt = "Ending #", .field = "STI:ENDNUM", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 12, .col = 33, .prompt = "Value", .field = "STI:VALUE", .kind = FieldKind::kNumber, .mask = "zzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 13, .col = 33, .prompt = "Complete", .field = "STI:COMPSET", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"YES", "NO"}},
    {.row = 14, .col = 33, .prompt = "Stored", .field = "STI:STORED", .kind = FieldKind::kText, .width = 10, .attrs = kLeft},
    {.row = 15, .col = 33, .prompt = "Purchased", .field = "STI:PURCHASED", .kind = FieldKind::kOption, .width = 1, .attrs = kNoAttr, .items = {"YES", "NO"}},
    {.row = 16, .col = 33, .prompt = "Date", .field = "STI:PURDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 17, .col = 33, .prompt = "From", .field = "STI:PURFROM", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 18, .col = 33, .prompt = "Cost", .field = "STI:PURCOST", .kind = FieldKind::kNumber, .mask = "zzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 19, .col = 33, .prompt = "Condition", .field = "STI:CONDITION", .kind = FieldKind::kText, .width = 4, .attrs = kLeft},
};

// ENT_PERVAL
constexpr FormText kPervalTexts[] = {
    {5, 31, "PERSONAL VALUE ENTRY"},
    {8, 34, ","},
    {8, 56, ","},
    {9, 20, "Company:"},
    {9, 32, "Team:"},
    {9, 56, "Card Number:"},
    {10, 21, "Cond:"},
    {10, 32, "Defect:"},
    {10, 47, "Stored:"},
    {10, 66, "Qty:"},
};
// Name, year and label pick the copy in that order, with the lookups of kPervalLookups behind
// them; the rest describes it. PER:VALUE is text of 30 characters and no amount, so it cannot be
// added up like the values of the market form. The name fills columns 14 to 33, which puts the
// comma of kPervalTexts at 34 directly behind it. The last field takes rows 17 to 19.
constexpr FormField kPervalFields[] = {
    {.row = 8, .col = 14, .prompt = "Name", .field = "PER:LASTNAME", .kind = FieldKind::kText, .width = 20, .attrs = kUpper | kLeft},
    {.row = 9, .col = 14, .prompt = "Year", .field = "PER:CARDYR", .kind = FieldKind::kNumber, .mask = "zzz9", .attrs = kNumLock | kInsert},
    {.row = 10, .col = 15, .prompt = "Label", .field = "PER:INVLABEL", .kind = FieldKind::kText, .width = 5, .attrs = kLeft},
    {.row = 13, .col = 31, .prompt = "Where Rec'd", .field = "PER:WHERE", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 14, .col = 31, .prompt = "How Rec'd", .field = "PER:HOW", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 16, .col = 31, .prompt = "Sentimental Value", .field = "PER:VALUE", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 17, .col = 31, .prompt = "Why It Means So Much", .field = "PER:WORTHTOME", .kind = FieldKind::kMemo, .width = 30, .attrs = kLeft, .memo_lines = 3},
};

// ENT_CARDSOLD
constexpr FormText kCardsoldTexts[] = {
    {6, 34, "CARD SOLD ENTRY"},
    {9, 14, "Player"},
    {9, 36, ","},
    {9, 53, ","},  // after the first name's 15 characters
    {10, 14, "Year"},
    {10, 25, "Company"},
    {10, 36, "Number"},
    {11, 14, "Label"},
    {11, 27, "Cond"},
    {11, 38, "Defect"},
    {11, 53, "Quantity"},
};
// Kind stands above the date on the screen, on row 12, but near the end of the table: the row
// order here and not the screen position gives the number, so Date is 2, Phone 10, Kind 11 and the
// hidden field 12. Putting Kind first would move the others up by one. It belongs to another
// record, SKD:KIND, for which the form names the companion SALEKIND.DAT. It holds whole words, and
// its width of 6 is that of the longest, TRADED.
constexpr FormField kCardsoldFields[] = {
    {.row = 13, .col = 35, .prompt = "Date", .field = "CDS:SOLD_DATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 14, .col = 35, .prompt = "Quantity Sold", .field = "CDS:CURQTY", .kind = FieldKind::kNumber, .mask = kQuantityMask, .attrs = kNumLock | kInsert},
    {.row = 15, .col = 35, .prompt = "Price Per Card", .field = "CDS:SALEPRICE", .kind = FieldKind::kNumber, .mask = "zzzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 16, .col = 35, .prompt = "To Whom", .field = "CDS:SOLDTO", .kind = FieldKind::kText, .width = 30, .attrs = kUpper | kLeft},
    {.row = 17, .col = 35, .prompt = "Address", .field = "CDS:SOLDTOADD", .kind = FieldKind::kText, .width = 25, .attrs = kUpper | kLeft},
    {.row = 18, .col = 35, .prompt = "City,St", .field = "CDS:SOLDTOCITY", .kind = FieldKind::kText, .width = 15, .attrs = kUpper | kLeft},
    {.row = 18, .col = 53, .prompt = ",", .field = "CDS:SOLDTOST", .kind = FieldKind::kText, .width = 2, .attrs = kUpper | kLeft},
    {.row = 19, .col = 35, .prompt = "Zip", .field = "CDS:SOLDTOZIP", .kind = FieldKind::kZip, .attrs = kNumLock | kInsert},
    {.row = 20, .col = 35, .prompt = "Phone", .field = "CDS:SOLDTOPHONE", .kind = FieldKind::kPhone, .attrs = kNumLock | kInsert},
    {.row = 12, .col = 35, .prompt = "Kind", .field = "SKD:KIND", .kind = FieldKind::kOption, .width = 6, .attrs = kNoAttr, .items = {"SOLD", "TRADED", "GIFT", "LOST"}},
    // Field 12: hidden, in front of the closing field; the sale's own rules handle it.
    {.row = 20, .col = 50, .prompt = "", .field = "", .kind = FieldKind::kHidden},
};

// ENT_PRSOLD
constexpr FormText kPrsoldTexts[] = {
    {8, 35, "PRICE GUIDES SOLD"},
};
// The company field is not for typing a new name but for choosing the guide that was sold; the
// issue and its date appear beside it through kPrsoldDisplays. The other fields are the sold part
// of the same PRG record, so a sale is kept with the guide and not in a file of its own, unlike a
// card's sale.
constexpr FormField kPrsoldFields[] = {
    {.row = 11, .col = 35, .prompt = "Company", .field = "PRG:CONAME", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 12, .col = 35, .prompt = "Date Sold", .field = "PRG:SOLDDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 13, .col = 35, .prompt = "Amount", .field = "PRG:SOLDAMT", .kind = FieldKind::kNumber, .mask = "zzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 14, .col = 35, .prompt = "To Whom", .field = "PRG:SOLDTO", .kind = FieldKind::kText, .width = 30, .attrs = kUpper | kLeft},
    {.row = 15, .col = 35, .prompt = "Address", .field = "PRG:SOLDADD", .kind = FieldKind::kText, .width = 30, .attrs = kUpper | kLeft},
    {.row = 16, .col = 35, .prompt = "City, ST", .field = "PRG:SOLDCITY", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 16, .col = 53, .prompt = ",", .field = "PRG:SOLDST", .kind = FieldKind::kText, .width = 2, .attrs = kUpper | kLeft},
    {.row = 17, .col = 35, .prompt = "Zip", .field = "PRG:SOLDZIP", .kind = FieldKind::kZip, .attrs = kNumLock},
    {.row = 18, .col = 35, .prompt = "Phone", .field = "PRG:SOLDPHONE", .kind = FieldKind::kPhone, .attrs = kNumLock | kInsert},
};

// ENT_CSSOLD
constexpr FormText kCssoldTexts[] = {
    {8, 35, "COMPLETE SETS SOLD"},
};
// The code chooses one of the sets on file, and the sale date, amount and buyer are then entered
// into that same STI record. The state has an empty prompt and starts at column 52, two columns
// after the end of the 15 characters of the city, so the form shows no comma between them as the
// other sold forms do.
constexpr FormField kCssoldFields[] = {
    {.row = 11, .col = 35, .prompt = "Code", .field = "STI:CODE", .kind = FieldKind::kText, .width = 6, .attrs = kLeft},
    {.row = 12, .col = 35, .prompt = "Date", .field = "STI:SALEDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 13, .col = 35, .prompt = "Amount", .field = "STI:SALEAMT", .kind = FieldKind::kNumber, .mask = "zzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 14, .col = 35, .prompt = "To Whom", .field = "STI:SALETO", .kind = FieldKind::kText, .width = 30, .attrs = kUpper | kLeft},
    {.row = 15, .col = 35, .prompt = "Address", .field = "STI:SALEADD", .kind = FieldKind::kText, .width = 30, .attrs = kUpper | kLeft},
    {.row = 16, .col = 35, .prompt = "City, ST", .field = "STI:SALECITY", .kind = FieldKind::kText, .width = 15, .attrs = kUpper | kLeft},
    {.row = 16, .col = 52, .prompt = "", .field = "STI:SALEST", .kind = FieldKind::kText, .width = 2, .attrs = kUpper | kLeft},
    {.row = 17, .col = 35, .prompt = "Zip", .field = "STI:SALEZIP", .kind = FieldKind::kZip, .attrs = kNumLock},
    {.row = 18, .col = 35, .prompt = "Phone", .field = "STI:SALEPHONE", .kind = FieldKind::kPhone, .attrs = kNumLock | kInsert},
};

// ENT_MEMSOLD
constexpr FormText kMemsoldTexts[] = {
    {6, 32, "MEMORABILIA ITEMS SOLD"},
};
// The object chooses an item of MEMORBIL.DAT, and the sale goes into the sold fields of its
// record. They are separate from the purchase fields of ENT_MEMBIL: MRB:SOLDTO is the buyer and
// MRB:PURNAME the seller, and each has an address of its own. The amount mask has room for seven
// digits before the point, up to 9,999,999.99.
constexpr FormField kMemsoldFields[] = {
    {.row = 9, .col = 33, .prompt = "Object", .field = "MRB:OBJECT", .kind = FieldKind::kText, .width = 10, .attrs = kLeft},
    {.row = 10, .col = 33, .prompt = "Date", .field = "MRB:SOLDDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 11, .col = 33, .prompt = "Amount", .field = "MRB:SOLDAMT", .kind = FieldKind::kNumber, .mask = "zzzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 12, .col = 33, .prompt = "To Whom", .field = "MRB:SOLDTO", .kind = FieldKind::kText, .width = 30, .attrs = kUpper | kLeft},
    {.row = 13, .col = 33, .prompt = "Address", .field = "MRB:SOLDADD", .kind = FieldKind::kText, .width = 30, .attrs = kUpper | kLeft},
    {.row = 14, .col = 33, .prompt = "City,ST", .field = "MRB:SOLDCITY", .kind = FieldKind::kText, .width = 15, .attrs = kUpper | kLeft},
    {.row = 14, .col = 51, .prompt = ",", .field = "MRB:SOLDST", .kind = FieldKind::kText, .width = 2, .attrs = kUpper | kLeft},
    {.row = 15, .col = 33, .prompt = "Zip", .field = "MRB:SOLDZIP", .kind = FieldKind::kZip, .attrs = kNumLock},
    {.row = 16, .col = 33, .prompt = "Phone", .field = "MRB:SOLDPHONE", .kind = FieldKind::kPhone, .attrs = kNumLock | kInsert},
};

// ENT_STATPIT
constexpr FormText kStatpitTexts[] = {
    {4, 29, "PITCHERS STATISTICS ENTRY"},
};
// The STA columns have numbers instead of meanings, since a record of STATS.DAT serves pitchers
// and other players alike; the prompt here is what gives a column its sense. SB1 is Wins on this
// form and Games on ENT_STATOTH. Code that reads a season has to know which kind it is. Innings
// Pitched takes two fields on one row: SP2 at columns 44 to 46, and the single digit SP4 at 48.
// Year and Team stand first, as the duplicate test runs after Team.
constexpr FormField kStatpitFields[] = {
    {.row = 7, .col = 44, .prompt = "Year", .field = "STA:YEAR", .kind = FieldKind::kNumber, .mask = "zzz9", .attrs = kNumLock | kInsert},
    {.row = 8, .col = 44, .prompt = "Team", .field = "STA:TEAM", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 9, .col = 44, .prompt = "ERA", .field = "STA:SP1", .kind = FieldKind::kNumber, .mask = "z9.99", .attrs = kNumLock | kInsert},
    {.row = 10, .col = 44, .prompt = "Wins", .field = "STA:SB1", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 11, .col = 44, .prompt = "Losses", .field = "STA:SB2", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 12, .col = 44, .prompt = "Innings Pitched", .field = "STA:SP2", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 12, .col = 48, .prompt = "", .field = "STA:SP4", .kind = FieldKind::kNumber, .mask = "9", .attrs = kNumLock | kInsert},
    {.row = 13, .col = 44, .prompt = "Games", .field = "STA:SB3", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 14, .col = 44, .prompt = "Complete", .field = "STA:SB4", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 15, .col = 44, .prompt = "Saves", .field = "STA:SB5", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 16, .col = 44, .prompt = "Hits", .field = "STA:SB6", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 17, .col = 44, .prompt = "Runs", .field = "STA:SB7", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 18, .col = 44, .prompt = "Earned Runs", .field = "STA:SB8", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 19, .col = 44, .prompt = "Base on Balls", .field = "STA:SB9", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 20, .col = 44, .prompt = "Strike Outs", .field = "STA:SB10", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 21, .col = 44, .prompt = "Shut Outs", .field = "STA:SB11", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 22, .col = 44, .prompt = "Games Started", .field = "STA:SP3", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
};

// ENT_STATOTH
constexpr FormText kStatothTexts[] = {
    {4, 27, "OTHER PLAYERS STATISTICS ENTRY"},
};
// The same file and many of the same columns as the pitchers' form, with other meanings: Games is
// SB1 here and SB3 there, Hits SB4 against SB6, Strike Outs SB11 against SB10. The two tables must
// not be merged or copied row by row. The averages are in SN1 and SN2, which the pitchers' form
// does not use, as this one does not use the SP columns. Both are entered like the counts.
constexpr FormField kStatothFields[] = {
    {.row = 7, .col = 44, .prompt = "Year", .field = "STA:YEAR", .kind = FieldKind::kNumber, .mask = "zzz9", .attrs = kNumLock | kInsert},
    {.row = 8, .col = 44, .prompt = "Team", .field = "STA:TEAM", .kind = FieldKind::kText, .width = 15, .attrs = kLeft},
    {.row = 9, .col = 44, .prompt = "Batting Average", .field = "STA:SN1", .kind = FieldKind::kNumber, .mask = ".999", .attrs = kNumLock | kInsert},
    {.row = 10, .col = 44, .prompt = "Games", .field = "STA:SB1", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 11, .col = 44, .prompt = "At Bats", .field = "STA:SB2", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 12, .col = 44, .prompt = "Runs", .field = "STA:SB3", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 13, .col = 44, .prompt = "Hits", .field = "STA:SB4", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 14, .col = 44, .prompt = "Doubles", .field = "STA:SB5", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 15, .col = 44, .prompt = "Triples", .field = "STA:SB6", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 16, .col = 44, .prompt = "Home Runs", .field = "STA:SB7", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 17, .col = 44, .prompt = "Runs Batted In", .field = "STA:SB8", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 18, .col = 44, .prompt = "Stolen Bases", .field = "STA:SB9", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 19, .col = 44, .prompt = "Base on Balls", .field = "STA:SB10", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 20, .col = 44, .prompt = "Strike Outs", .field = "STA:SB11", .kind = FieldKind::kNumber, .mask = "zz9", .attrs = kNumLock | kInsert},
    {.row = 21, .col = 44, .prompt = "Slugging Avg.", .field = "STA:SN2", .kind = FieldKind::kNumber, .mask = ".999", .attrs = kNumLock | kInsert},
};

// ENT_MARVAL
constexpr FormText kMarvalTexts[] = {
    {4, 32, "MARKET VALUE ENTRY"},
    {7, 34, ","},
    {7, 56, ","},
    {8, 20, "Company"},
    {8, 33, "Team"},
    {8, 57, "Card Number"},
    {9, 22, "Cond"},
    {9, 33, "Defect"},
    {9, 48, "Stored"},
    {9, 67, "Qty"},
    {11, 9, "Purchase"},
    {17, 9, "Current"},
    {17, 17, "MINT"},
};
// Two groups use the same prompts for different fields. Under "Purchase" are the date, price and
// value at the time, MVA:ORGVAL; under "Current" are today's value, MVA:CURVAL, its source and the
// date it was taken, MVA:ASOF. The group headings are texts of kMarvalTexts on rows 11 and 17,
// where each group begins. Name, year and label come first, since they choose the copy the figures
// belong to.
constexpr FormField kMarvalFields[] = {
    {.row = 7, .col = 14, .prompt = "Name", .field = "MVA:LASTNAME", .kind = FieldKind::kText, .width = 20, .attrs = kUpper | kLeft},
    {.row = 8, .col = 13, .prompt = "Year", .field = "MVA:CARDYR", .kind = FieldKind::kNumber, .mask = "zzz9", .attrs = kNumLock | kInsert},
    {.row = 9, .col = 14, .prompt = "Label", .field = "MVA:INVLABEL", .kind = FieldKind::kText, .width = 5, .attrs = kLeft},
    {.row = 11, .col = 39, .prompt = "Date", .field = "MVA:PURDATE", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
    {.row = 12, .col = 39, .prompt = "Price Per Card", .field = "MVA:PURPRICE", .kind = FieldKind::kNumber, .mask = "zzzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 13, .col = 39, .prompt = "Place", .field = "MVA:PLACE", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 14, .col = 39, .prompt = "How", .field = "MVA:HOW", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 15, .col = 39, .prompt = "Value", .field = "MVA:ORGVAL", .kind = FieldKind::kNumber, .mask = "zzzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 17, .col = 39, .prompt = "Value", .field = "MVA:CURVAL", .kind = FieldKind::kNumber, .mask = "zzzz,zz9.99", .attrs = kNumLock | kInsert},
    {.row = 18, .col = 39, .prompt = "Source", .field = "MVA:ACCORDINGTO", .kind = FieldKind::kText, .width = 30, .attrs = kLeft},
    {.row = 19, .col = 39, .prompt = "Date", .field = "MVA:ASOF", .kind = FieldKind::kDate, .attrs = kNumLock | kInsert},
};

// ---- Displays: what the value, sale and collectible forms show of the
// records they work on, and the values they compute -------------------------------
constexpr FormDisplay kMarvalDisplays[] = {
    {.row = 7, .col = 36, .field = "PLA:FIRST"},
    {.row = 7, .col = 58, .field = "PLA:MIDDLE"},
    {.row = 8, .col = 28, .field = "CAR:MANUFACTURER"},
    {.row = 8, .col = 38, .field = "CAR:TEAM"},
    {.row = 8, .col = 69, .field = "CAR:CARDNUMB", .kind = FieldKind::kNumber, .mask = "zzz9"},
    {.row = 9, .col = 27, .field = "INV:COND"},
    {.row = 9, .col = 40, .field = "INV:DEFECTS"},
    {.row = 9, .col = 55, .field = "INV:STORED"},
    {.row = 9, .col = 71, .field = "INV:QUANTITY", .kind = FieldKind::kNumber, .mask = kQuantityMask},
    {.row = 10, .col = 55, .field = "CON:CODE"},
    {.row = 20, .col = 7, .field = "MVA:GAIN1", .kind = FieldKind::kNumber, .mask = kGainMask},
    {.row = 20, .col = 18, .field = "MVA:GAIN2", .kind = FieldKind::kNumber, .mask = kGainMask},
    {.row = 20, .col = 29, .field = "MVA:GAIN3", .kind = FieldKind::kNumber, .mask = kGainMask},
};

// The card's details come from the player, card and inventory records and not from PER fields, so
// they show what the three lookups of this form have found. The columns follow the texts and the
// entry field: the name ends at 33, a comma stands at 34 and the first name starts at 36; with 20
// characters it ends at 55, before the comma at 56. The quantity is shown for information and is
// not changed here.
constexpr FormDisplay kPervalDisplays[] = {
    {.row = 8, .col = 36, .field = "PLA:FIRST"},
    {.row = 8, .col = 58, .field = "PLA:MIDDLE"},
    {.row = 9, .col = 29, .field = "CAR:MANUFACTURER"},
    {.row = 9, .col = 38, .field = "CAR:TEAM"},
    {.row = 9, .col = 69, .field = "CAR:CARDNUMB", .kind = FieldKind::kNumber, .mask = "zzz9"},
    {.row = 10, .col = 27, .field = "INV:COND"},
    {.row = 10, .col = 40, .field = "INV:DEFECTS"},
    {.row = 10, .col = 55, .field = "INV:STORED"},
    {.row = 10, .col = 71, .field = "INV:QUANTITY", .kind = FieldKind::kNumber, .mask = kQuantityMask},
};

// Each value starts two columns after the end of its text: "Company:" takes 21 to 28 and the value
// starts at 30, "Defect:" takes 33 to 39 and the value 41. There is little to spare on row 6: a
// defect code of 6 characters ends at 46, and "Stored:" starts at 47. A longer code would run into
// it.
constexpr FormDisplay kAutocardDisplays[] = {
    {.row = 4, .col = 39, .field = "PLA:FIRST"},
    {.row = 5, .col = 30, .field = "CAR:MANUFACTURER"},
    {.row = 5, .col = 39, .field = "CAR:TEAM"},
    {.row = 5, .col = 64, .field = "CAR:CARDNUMB", .kind = FieldKind::kNumber, .mask = "zzz9"},
    {.row = 6, .col = 28, .field = "INV:COND"},
    {.row = 6, .col = 41, .field = "INV:DEFECTS"},
    {.row = 6, .col = 55, .field = "INV:STORED"},
    {.row = 6, .col = 70, .field = "INV:QUANTITY", .kind = FieldKind::kNumber, .mask = kQuantityMask},
};

// The card's details here are CDS fields of the sale record itself, where the value forms read
// them from the player, card and inventory records. The line can thus be drawn from the sale
// alone. ORGQTY is the quantity the copy had, beside the quantity sold that is entered on row 14.
// The six gains stand 11 columns apart, from 8 to 63, on row 21 under the last entry row, so a
// seventh would start at 74.
constexpr FormDisplay kCardsoldDisplays[] = {
    {.row = 9, .col = 21, .field = "CDS:LASTNAME"},
    {.row = 9, .col = 38, .field = "CDS:FIRSTNAME"},
    {.row = 9, .col = 55, .field = "CDS:MIDDLE"},
    {.row = 10, .col = 19, .field = "CDS:CARDYR", .kind = FieldKind::kNumber, .mask = "zzz9"},
    {.row = 10, .col = 33, .field = "CDS:CARDCOMP"},
    {.row = 10, .col = 43, .field = "CDS:CARDNUM", .kind = FieldKind::kNumber, .mask = "zzz9"},
    {.row = 11, .col = 20, .field = "CDS:INVLABEL"},
    {.row = 11, .col = 32, .field = "CDS:COND"},
    {.row = 11, .col = 45, .field = "CDS:DEFECT"},
    {.row = 11, .col = 62, .field = "CDS:ORGQTY", .kind = FieldKind::kNumber, .mask = kQuantityMask},
    {.row = 12, .col = 15, .field = "CON:CODE"},
    {.row = 21, .col = 8, .field = "CDS:GAIN1", .kind = FieldKind::kNumber, .mask = kGainMask},
    {.row = 21, .col = 19, .field = "CDS:GAIN2", .kind = FieldKind::kNumber, .mask = kGainMask},
    {.row = 21, .col = 30, .field = "CDS:GAIN3", .kind = FieldKind::kNumber, .mask = kGainMask},
    {.row = 21, .col = 41, .field = "CDS:GAIN4", .kind = FieldKind::kNumber, .mask = kGainMask},
    {.row = 21, .col = 52, .field = "CDS:GAIN5", .kind = FieldKind::kNumber, .mask = kGainMask},
    {.row = 21, .col = 63, .field = "CDS:GAIN6", .kind = FieldKind::kNumber, .mask = kGainMask},
};

// One company has many issues, so the name alone does not tell which guide was chosen; issue
// number and date are shown next to it. The company field is 15 wide from column 35 and ends at
// 49. The issue follows at 51 with three digits, and the date at 56.
constexpr FormDisplay kPrsoldDisplays[] = {
    {.row = 11, .col = 51, .field = "PRG:ISSUE", .kind = FieldKind::kNumber, .mask = "zz9"},
    {.row = 11, .col = 56, .field = "PRG:DATE", .kind = FieldKind::kDate},
};
// clang-format on

// ---- Lookups -------------------------------------------------------------------

constexpr FormLookup kNameLookups[] = {
    {.field = "PLA:POSITION",
     .blank_allowed = true,
     .key = "POS:POS_KEY",
     .key_field = "POS:POSITION",
     .list = "POSITION",
     .copies = {{{"PLA:POSITION", "POS:POSITION"}, {"PLA:PITCHYN", "POS:PITCHYN"}}}},
    {.field = "PLA:BORNST",
     .blank_allowed = true,
     .key = "ST:ST_KEY",
     .key_field = "ST:ST",
     .list = "STATES",
     .copies = {{{"PLA:BORNST", "ST:ST"}}}},
    {.field = "PLA:HOMEST",
     .blank_allowed = true,
     .key = "ST:ST_KEY",
     .key_field = "ST:ST",
     .list = "STATES",
     .copies = {{{"PLA:HOMEST", "ST:ST"}}}},
};

// The lookups follow the order of the fields on the form. Team may not be blank, though its field
// has no kRequired: the check is made here. CAR:TEAM and CAR:DRAFTBY search the same team file by
// the same key, so the TEA record in memory is that of whichever was looked up last; this is why
// each keeps its own copy of the location, and why a card's team must be read from CAR:TEAM and
// not from TEA:LOCATION.
constexpr FormLookup kCardsLookups[] = {
    {.field = "CAR:TEAM",
     .blank_allowed = false,
     .key = "TEA:TEAM_KEY",
     .key_field = "TEA:LOCATION",
     .list = "TEAMS",
     .copies = {{{"CAR:TEAM", "TEA:LOCATION"}}}},
    {.field = "CAR:ABR",
     .blank_allowed = true,
     .key = "ABR:ABR_KEY",
     .key_field = "ABR:CODE",
     .list = "SET_ABR",
     .copies = {{{"CAR:ABR", "ABR:CODE"}}}},
    {.field = "CAR:ROOKIE",
     .blank_allowed = true,
     .key = "ROO:RO_KEY",
     .key_field = "ROO:CODE",
     .list = "ROOKIES",
     .copies = {{{"CAR:ROOKIE", "ROO:CODE"}}}},
    {.field = "CAR:SET",
     .blank_allowed = true,
     .key = "COM:COM_KEY",
     .key_field = "COM:CODE",
     .list = "COM_SET",
     .copies = {{{"CAR:SET", "COM:CODE"}}}},
    {.field = "CAR:SUBSET",
     .blank_allowed = true,
     .key = "SUB:SUB_KEY",
     .key_field = "SUB:CODE",
     .list = "SUB_SET",
     .copies = {{{"CAR:SUBSET", "SUB:CODE"}}}},
    {.field = "CAR:DRAFTBY",
     .blank_allowed = true,
     .key = "TEA:TEAM_KEY",
     .key_field = "TEA:LOCATION",
     .list = "TEAMS",
     .copies = {{{"CAR:DRAFTBY", "TEA:LOCATION"}}}},
};

// A blank team is allowed on a season; the duplicate test is then left to the write.
constexpr FormLookup kStatsLookups[] = {
    {.field = "STA:TEAM",
     .blank_allowed = true,
     .key = "TEA:TEAM_KEY",
     .key_field = "TEA:LOCATION",
     .list = "TEAMS",
     .copies = {{{"STA:TEAM", "TEA:LOCATION"}}}},
};

// A copy must have a condition, while defects and storage place may stay blank. A blank counts as
// a valid answer, but a code that is typed has to be in its table, or is chosen from the list
// named here. The label has no lookup, as it is the copy's own key part and is tested for
// duplicates instead.
constexpr FormLookup kQuantLookups[] = {
    {.field = "INV:COND",
     .blank_allowed = false,
     .key = "CON:CON_KEY",
     .key_field = "CON:CODE",
     .list = "SET_CARD",
     .copies = {{{"INV:COND", "CON:CODE"}}}},
    {.field = "INV:DEFECTS",
     .blank_allowed = true,
     .key = "DEF:DEF_KEY",
     .key_field = "DEF:CODE",
     .list = "DEFECTS",
     .copies = {{{"INV:DEFECTS", "DEF:CODE"}}}},
    {.field = "INV:STORED",
     .blank_allowed = true,
     .key = "STR:STR_KEY",
     .key_field = "STR:CODE",
     .list = "SET_STOLOC",
     .copies = {{{"INV:STORED", "STR:CODE"}}}},
};

// Condition and grader are two ways to state the least that will be taken, and so both may be
// blank; asking for one or the other is not done here. The set may be blank too, since a want for
// a single card or a player has none. WAN:MINGRADER is 6 wide, more than the 4 of GRS:CODE, so a
// code fits with room left.
constexpr FormLookup kWantLookups[] = {
    {.field = "WAN:SET",
     .blank_allowed = true,
     .key = "COM:COM_KEY",
     .key_field = "COM:CODE",
     .list = "COM_SET",
     .copies = {{{"WAN:SET", "COM:CODE"}}}},
    {.field = "WAN:MINCOND",
     .blank_allowed = true,
     .key = "CON:CON_KEY",
     .key_field = "CON:CODE",
     .list = "SET_CARD",
     .copies = {{{"WAN:MINCOND", "CON:CODE"}}}},
    {.field = "WAN:MINGRADER",
     .blank_allowed = true,
     .key = "GRS:GRS_KEY",
     .key_field = "GRS:CODE",
     .list = "SET_GRADER",
     .copies = {{{"WAN:MINGRADER", "GRS:CODE"}}}},
};

// The three lookups work as a chain, and none accepts a blank. Choosing the player also copies
// PLA:NAMENUM into CAR:NAMENUM, so the card record has the player's number before the year is
// looked up among the cards; without that copy the number of an earlier player would still stand
// there. Last names can repeat, and the number is what tells two players apart. The label then
// picks the copy. Changing the order would search for a card before its player is known.
constexpr FormLookup kMarvalLookups[] = {
    {.field = "MVA:LASTNAME",
     .blank_allowed = false,
     .key = "PLA:PLA_NAME",
     .key_field = "PLA:LAST",
     .list = "SEL_PERVAL",
     .copies = {{{"MVA:LASTNAME", "PLA:LAST"}, {"CAR:NAMENUM", "PLA:NAMENUM"}}}},
    {.field = "MVA:CARDYR",
     .blank_allowed = false,
     .key = "CAR:PRTIND",
     .key_field = "CAR:YEAR",
     .list = "SEL_PERCARD",
     .copies = {{{"MVA:CARDYR", "CAR:YEAR"}}}},
    {.field = "MVA:INVLABEL",
     .blank_allowed = false,
     .key = "INV:INV_KEY",
     .key_field = "INV:LABEL",
     .list = "SEL_INDP",
     .copies = {{{"MVA:INVLABEL", "INV:LABEL"}}}},
};

// The same chain as on the market value form, with the same three lists: SEL_PERVAL, SEL_PERCARD
// and SEL_INDP. A change to one of these lists therefore shows on both forms. Only the receiving
// fields differ, PER in place of MVA; the player's number again goes into CAR:NAMENUM, ready for
// the search by year.
constexpr FormLookup kPervalLookups[] = {
    {.field = "PER:LASTNAME",
     .blank_allowed = false,
     .key = "PLA:PLA_NAME",
     .key_field = "PLA:LAST",
     .list = "SEL_PERVAL",
     .copies = {{{"PER:LASTNAME", "PLA:LAST"}, {"CAR:NAMENUM", "PLA:NAMENUM"}}}},
    {.field = "PER:CARDYR",
     .blank_allowed = false,
     .key = "CAR:PRTIND",
     .key_field = "CAR:YEAR",
     .list = "SEL_PERCARD",
     .copies = {{{"PER:CARDYR", "CAR:YEAR"}}}},
    {.field = "PER:INVLABEL",
     .blank_allowed = false,
     .key = "INV:INV_KEY",
     .key_field = "INV:LABEL",
     .list = "SEL_INDP",
     .copies = {{{"PER:INVLABEL", "INV:LABEL"}}}},
};

// Player, year and label form a chain as on the value forms, but with lists of their own. The
// player's number goes to two places: AUT:NAMENUM, which is kept in the autograph record, and
// CAR:NAMENUM, which the search for the card needs next. Dropping either copy breaks a different
// thing, the link to the player or the choice of the card. The seller's state and the
// certificate's storage place are looked up only for their codes and may be blank.
constexpr FormLookup kAutocardLookups[] = {
    {.field = "AUT:LASTNAME",
     .blank_allowed = false,
     .key = "PLA:PLA_NAME",
     .key_field = "PLA:LAST",
     .list = "SEL_AUTO",
     .copies = {{{"AUT:LASTNAME", "PLA:LAST"},
                 {"AUT:NAMENUM", "PLA:NAMENUM"},
                 {"CAR:NAMENUM", "PLA:NAMENUM"}}}},
    {.field = "AUT:CARDYR",
     .blank_allowed = false,
     .key = "CAR:PRTIND",
     .key_field = "CAR:YEAR",
     .list = "SEL_AUTCARD",
     .copies = {{{"AUT:CARDYR", "CAR:YEAR"}}}},
    {.field = "AUT:INVLABEL",
     .blank_allowed = false,
     .key = "INV:INV_KEY",
     .key_field = "INV:LABEL",
     .list = "SEL_INDA",
     .copies = {{{"AUT:INVLABEL", "INV:LABEL"}}}},
    {.field = "AUT:PURSTATE",
     .blank_allowed = true,
     .key = "ST:ST_KEY",
     .key_field = "ST:ST",
     .list = "STATES",
     .copies = {{{"AUT:PURSTATE", "ST:ST"}}}},
    {.field = "AUT:GAURSTORED",
     .blank_allowed = true,
     .key = "STR:STR_KEY",
     .key_field = "STR:CODE",
     .list = "SET_STOLOC",
     .copies = {{{"AUT:GAURSTORED", "STR:CODE"}}}},
};

// Neither field is needed for an item, so both accept a blank. The state belongs to the purchase,
// and an answer of NO at Purchased jumps past it, from MRB:PURDATE to the zip; a blank state is
// then the usual case. The object itself is free text here, while on ENT_MEMSOLD the same field is
// looked up, as an item must exist before it can be sold.
constexpr FormLookup kMembilLookups[] = {
    {.field = "MRB:STORED",
     .blank_allowed = true,
     .key = "STR:STR_KEY",
     .key_field = "STR:CODE",
     .list = "SET_STOLOC",
     .copies = {{{"MRB:STORED", "STR:CODE"}}}},
    {.field = "MRB:PURSTATE",
     .blank_allowed = true,
     .key = "ST:ST_KEY",
     .key_field = "ST:ST",
     .list = "STATES",
     .copies = {{{"MRB:PURSTATE", "ST:ST"}}}},
};

// State, storage place and condition take codes from the shared tables, and each may be left
// blank. The company, by contrast, has no lookup: PRG:CONAME is typed freely here, and it is this
// entry that ENT_PRSOLD later searches by PRG:PRG_KEY. The condition codes are those used for
// cards, so one added for guides is offered for cards as well.
constexpr FormLookup kPrgLookups[] = {
    {.field = "PRG:STATE",
     .blank_allowed = true,
     .key = "ST:ST_KEY",
     .key_field = "ST:ST",
     .list = "STATES",
     .copies = {{{"PRG:STATE", "ST:ST"}}}},
    {.field = "PRG:STORED",
     .blank_allowed = true,
     .key = "STR:STR_KEY",
     .key_field = "STR:CODE",
     .list = "SET_STOLOC",
     .copies = {{{"PRG:STORED", "STR:CODE"}}}},
    {.field = "PRG:CONDIT",
     .blank_allowed = true,
     .key = "CON:CON_KEY",
     .key_field = "CON:CODE",
     .list = "SET_CARD",
     .copies = {{{"PRG:CONDIT", "CON:CODE"}}}},
};

// The code goes through two checks in two files. This lookup wants it to exist among the set
// codes, COM:COM_KEY; the duplicate test of the form wants it not to exist yet among the sets
// owned, STI:SET_KEY. A new set therefore needs its code entered with ENT_CSET or from the list
// first. A blank code is refused, while place and condition may be blank.
constexpr FormLookup kCompsetLookups[] = {
    {.field = "STI:CODE",
     .blank_allowed = false,
     .key = "COM:COM_KEY",
     .key_field = "COM:CODE",
     .list = "COM_SET",
     .copies = {{{"STI:CODE", "COM:CODE"}}}},
    {.field = "STI:STORED",
     .blank_allowed = true,
     .key = "STR:STR_KEY",
     .key_field = "STR:CODE",
     .list = "SET_STOLOC",
     .copies = {{{"STI:STORED", "STR:CODE"}}}},
    {.field = "STI:CONDITION",
     .blank_allowed = true,
     .key = "CON:CON_KEY",
     .key_field = "CON:CODE",
     .list = "SET_CARD",
     .copies = {{{"STI:CONDITION", "CON:CODE"}}}},
};

// The three sold forms look the item up in its own file: the chosen record
// stays in the buffer.
constexpr FormLookup kCssoldLookups[] = {
    {.field = "STI:CODE",
     .blank_allowed = false,
     .key = "STI:SET_KEY",
     .key_field = "",
     .list = "SEL_CSNSLD",
     .copies = {}},
    {.field = "STI:SALEST",
     .blank_allowed = true,
     .key = "ST:ST_KEY",
     .key_field = "ST:ST",
     .list = "STATES",
     .copies = {{{"STI:SALEST", "ST:ST"}}}},
};

// The first entry has no key field and no copies, because PRG:CONAME is already a field of the
// record that is found: the guide is loaded whole, and the sold fields are then filled in around
// it. Copying would only move a field onto itself. A blank company is refused, since without a
// chosen guide there is no record for the sale to go into.
constexpr FormLookup kPrsoldLookups[] = {
    {.field = "PRG:CONAME",
     .blank_allowed = false,
     .key = "PRG:PRG_KEY",
     .key_field = "",
     .list = "SEL_PRGNSLD",
     .copies = {}},
    {.field = "PRG:SOLDST",
     .blank_allowed = true,
     .key = "ST:ST_KEY",
     .key_field = "ST:ST",
     .list = "STATES",
     .copies = {{{"PRG:SOLDST", "ST:ST"}}}},
};

// The item has to be chosen before anything else is entered, which is why the object is the first
// field and may not be blank. Loading the record replaces the MRB fields in memory, so a sale date
// or buyer typed before the choice would be lost. The buyer's state may be left blank.
constexpr FormLookup kMemsoldLookups[] = {
    {.field = "MRB:OBJECT",
     .blank_allowed = false,
     .key = "MRB:MRB_KEY",
     .key_field = "",
     .list = "SEL_MEMNSLD",
     .copies = {}},
    {.field = "MRB:SOLDST",
     .blank_allowed = true,
     .key = "ST:ST_KEY",
     .key_field = "ST:ST",
     .list = "STATES",
     .copies = {{{"MRB:SOLDST", "ST:ST"}}}},
};

// Only the buyer's state is looked up. The form has no entry fields for player, year or label, and
// so no lookup that chooses a card, unlike the other three sold forms: the copy is already settled
// when the form opens and is shown by kCardsoldDisplays.
constexpr FormLookup kCardsoldLookups[] = {
    {.field = "CDS:SOLDTOST",
     .blank_allowed = true,
     .key = "ST:ST_KEY",
     .key_field = "ST:ST",
     .list = "STATES",
     .copies = {{{"CDS:SOLDTOST", "ST:ST"}}}},
};

// ---- Skips: the fields passed over by an answer ---------------------------------

constexpr FieldSkip kAutocardSkips[] = {
    {.field = "AUT:PURYN", .when = "N", .to = "AUT:GUARENT"},  // not purchased
    {.field = "AUT:GUARENT", .when = "N", .to = "AUT:STORY"},  // not guaranteed
};

// The autograph group stands in two columns: Autographed, Guarantee, Date
// and Place on the left, Purchased, Price and Value on the right; it is
// worked column by column.
constexpr FieldSkip kMembilSkips[] = {
    {.field = "MRB:PURYN", .when = "N", .to = "MRB:AUTOYN"},     // not purchased
    {.field = "MRB:AUTOYN", .when = "N", .to = "MRB:STORY"},     // not autographed
    {.field = "MRB:AUTOPUR", .when = "Y", .to = "MRB:AUTOAMT"},  // autograph purchased: its price
    {.field = "MRB:AUTOAMT", .when = "", .to = "MRB:AUTOVAL"},
    {.field = "MRB:AUTOVAL", .when = "", .to = "MRB:GUARENT"},    // back to the left column
    {.field = "MRB:GUARENT", .when = "Y", .to = "MRB:AUTODATE"},  // the certificate's date
    {.field = "MRB:GUARENT", .when = "N", .to = "MRB:STORY"},     // not guaranteed
    {.field = "MRB:AUTODATE", .when = "", .to = "MRB:PLACE"},
};

// NO goes from field 8 to field 12 and passes date, source and cost, fields 9 to 11. There is no
// row for YES, as the next field in the table is then the right one. The comparison value is "N"
// and not "NO", since the field is one character wide and holds the first letter of the item.
constexpr FieldSkip kCompsetSkips[] = {
    {.field = "STI:PURCHASED", .when = "N", .to = "STI:CONDITION"},  // not purchased
};

// One row per form, found by name through FindForm, so a name may occur only once. What a row
// leaves out takes its default: no .hooks means the shared behaviour alone, no .duplicate_key no
// test by the table. .duplicate_after must name a field of the same form, placed after the key
// parts that are typed. Several files have two forms; the three sold forms among them use kPut for
// both of the first writes, because the sale is added to a record that already exists. The members
// must keep the order of their declaration, as C++ requires of such initializers.
constexpr FormMember kForms[] = {
    {.name = "ENT_NAME",
     .help_id = "VELD09",
     .msg_row = 5,
     .msg_col = 26,
     .file = "PLAYER.DAT",
     .duplicate_key = "PLA:PLA_NAME",
     .duplicate_after = "PLA:NICKNAME",
     .texts = kNameTexts,
     .fields = kNameFields,
     .lookups = kNameLookups,
     .hooks = &kPlayerRules},
    {.name = "ENT_CARDS",
     .help_id = "VELD27",
     .msg_row = 5,
     .msg_col = 26,
     .file = "CARD.DAT",
     .texts = kCardsTexts,
     .fields = kCardsFields,
     .lookups = kCardsLookups,
     .hooks = &kCardRules,
     .displays = kCardsDisplays},
    {.name = "ENT_STATPIT",
     .help_id = "VELD46",
     .msg_row = 5,
     .msg_col = 27,
     .file = "STATS.DAT",
     .duplicate_key = "STA:STA_UNIQUE",
     .duplicate_after = "STA:TEAM",
     .texts = kStatpitTexts,
     .fields = kStatpitFields,
     .lookups = kStatsLookups,
     .hooks = &kSeasonRules},
    {.name = "ENT_STATOTH",
     .help_id = "VELD48",
     .msg_row = 5,
     .msg_col = 27,
     .file = "STATS.DAT",
     .duplicate_key = "STA:STA_UNIQUE",
     .duplicate_after = "STA:TEAM",
     .texts = kStatothTexts,
     .fields = kStatothFields,
     .lookups = kStatsLookups,
     .hooks = &kSeasonRules},
    {.name = "ENT_QUANT",
     .help_id = "VELD41",
     .msg_row = 10,
     .msg_col = 26,
     .file = "INVENTR.DAT",
     .duplicate_key = "INV:INV_KEY",
     .duplicate_after = "INV:LABEL",
     .texts = kQuantTexts,
     .fields = kQuantFields,
     .lookups = kQuantLookups,
     .hooks = &kQuantityRules,
     .displays = kQuantDisplays,
     .key_calls = kQuantKeys},
    {.name = "ENT_GRADE",
     .help_id = "VELDGRD",
     .msg_row = 7,
     .msg_col = 26,
     .file = "GRADED.DAT",
     .texts = kGradeTexts,
     .fields = kGradeFields,
     .lookups = kGradeLookups,
     .hooks = &kGradingRules,
     .displays = kGradeDisplays},
    {.name = "ENT_WANT",
     .help_id = "VELD91",
     .msg_row = 5,
     .msg_col = 26,
     .file = "WANT.DAT",
     .texts = kWantTexts,
     .fields = kWantFields,
     .lookups = kWantLookups,
     .hooks = &kWantFormRules,
     .displays = kWantDisplays},
    {.name = "ENT_MARVAL",
     .help_id = "VELD52",
     .msg_row = 5,
     .msg_col = 26,
     .file = "MVALUE.DAT",
     .texts = kMarvalTexts,
     .fields = kMarvalFields,
     .lookups = kMarvalLookups,
     .hooks = &kMarketValueRules,
     .displays = kMarvalDisplays},
    {.name = "ENT_PERVAL",
     .help_id = "VELD51",
     .msg_row = 6,
     .msg_col = 26,
     .file = "PERVAL.DAT",
     .texts = kPervalTexts,
     .fields = kPervalFields,
     .lookups = kPervalLookups,
     .hooks = &kPersonalValueRules,
     .displays = kPervalDisplays},
    {.name = "ENT_CARDSOLD",
     .help_id = "VELD66",
     .msg_row = 7,
     .msg_col = 26,
     .file = "CARDSOLD.DAT",
     .companion = "SALEKIND.DAT",
     .texts = kCardsoldTexts,
     .fields = kCardsoldFields,
     .lookups = kCardsoldLookups,
     .hooks = &kCardSaleRules,
     .displays = kCardsoldDisplays},
    {.name = "ENT_AUTOCARD",
     .help_id = "VELD34",
     .msg_row = 3,
     .msg_col = 26,
     .file = "AUTOGRPS.DAT",
     .texts = kAutocardTexts,
     .fields = kAutocardFields,
     .lookups = kAutocardLookups,
     .skips = kAutocardSkips,
     .hooks = &kAutographRules,
     .displays = kAutocardDisplays},
    {.name = "ENT_MEMBIL",
     .help_id = "VELD33",
     .msg_row = 3,
     .msg_col = 26,
     .file = "MEMORBIL.DAT",
     .texts = kMembilTexts,
     .fields = kMembilFields,
     .lookups = kMembilLookups,
     .skips = kMembilSkips},
    {.name = "ENT_PRG",
     .help_id = "VELD30",
     .msg_row = 3,
     .msg_col = 32,
     .file = "PRGUIDES.DAT",
     .texts = kPrgTexts,
     .fields = kPrgFields,
     .lookups = kPrgLookups,
     .hooks = &kPriceGuideRules},
    {.name = "ENT_COMPSET",
     .help_id = "VELD38",
     .msg_row = 7,
     .msg_col = 27,
     .file = "STINF.DAT",
     .duplicate_key = "STI:SET_KEY",
     .duplicate_after = "STI:CODE",
     .texts = kCompsetTexts,
     .fields = kCompsetFields,
     .lookups = kCompsetLookups,
     .skips = kCompsetSkips},
    {.name = "ENT_CSSOLD",
     .help_id = "VELD68",
     .msg_row = 9,
     .msg_col = 29,
     .file = "STINF.DAT",
     .write = {Write::kPut, Write::kPut, Write::kDelete},
     .duplicate_key = "STI:SET_KEY",
     .duplicate_after = "STI:CODE",
     .texts = kCssoldTexts,
     .fields = kCssoldFields,
     .lookups = kCssoldLookups,
     .hooks = &kSetSaleRules},
    {.name = "ENT_PRSOLD",
     .help_id = "VELD74",
     .msg_row = 9,
     .msg_col = 28,
     .file = "PRGUIDES.DAT",
     .write = {Write::kPut, Write::kPut, Write::kDelete},
     .texts = kPrsoldTexts,
     .fields = kPrsoldFields,
     .lookups = kPrsoldLookups,
     .hooks = &kGuideSaleRules,
     .displays = kPrsoldDisplays},
    {.name = "ENT_MEMSOLD",
     .help_id = "VELD71",
     .msg_row = 7,
     .msg_col = 28,
     .file = "MEMORBIL.DAT",
     .write = {Write::kPut, Write::kPut, Write::kDelete},
     .texts = kMemsoldTexts,
     .fields = kMemsoldFields,
     .lookups = kMemsoldLookups,
     .hooks = &kMemorabiliaSaleRules},
    // The code tables: shared behaviour only, and the graders' checks.
    {.name = "ENT_POS",
     .help_id = "VELD16",
     .msg_row = 12,
     .msg_col = 26,
     .file = "POSITION.DAT",
     .duplicate_key = "POS:POS_KEY",
     .duplicate_after = "POS:POSITION",
     .texts = kPosTexts,
     .fields = kPosFields},
    {.name = "ENT_COND",
     .help_id = "VELD06",
     .msg_row = 11,
     .msg_col = 28,
     .file = "CONDIT.DAT",
     .duplicate_key = "CON:CON_KEY",
     .duplicate_after = "CON:CODE",
     .texts = kCondTexts,
     .fields = kCondFields},
    {.name = "ENT_TEAM",
     .help_id = "VELD04",
     .msg_row = 12,
     .msg_col = 27,
     .file = "TEAMS.DAT",
     .duplicate_key = "TEA:TEAM_KEY",
     .duplicate_after = "TEA:LOCATION",
     .texts = kTeamTexts,
     .fields = kTeamFields,
     .hooks = &kTeamRules},
    {.name = "ENT_STOLOC",
     .help_id = "VELD36",
     .msg_row = 11,
     .msg_col = 30,
     .file = "STRLOC.DAT",
     .duplicate_key = "STR:STR_KEY",
     .duplicate_after = "STR:CODE",
     .texts = kStolocTexts,
     .fields = kStolocFields},
    {.name = "ENT_DEF",
     .help_id = "VELD11",
     .msg_row = 12,
     .msg_col = 30,
     .file = "DEFECTS.DAT",
     .duplicate_key = "DEF:DEF_KEY",
     .duplicate_after = "DEF:CODE",
     .texts = kDefTexts,
     .fields = kDefFields},
    {.name = "ENT_GRADER",
     .help_id = "VELDGRS",
     .msg_row = 6,
     .msg_col = 26,
     .file = "GRADERS.DAT",
     .duplicate_key = "GRS:GRS_KEY",
     .duplicate_after = "GRS:CODE",
     .texts = kGraderTexts,
     .fields = kGraderFields,
     .hooks = &kGraderRules},
    {.name = "ENT_CSET",
     .help_id = "VELD20",
     .msg_row = 12,
     .msg_col = 27,
     .file = "COMPSET.DAT",
     .duplicate_key = "COM:COM_KEY",
     .duplicate_after = "COM:CODE",
     .texts = kCsetTexts,
     .fields = kCsetFields},
    {.name = "ENT_ABR",
     .help_id = "VELD08",
     .msg_row = 12,
     .msg_col = 26,
     .file = "ABREV.DAT",
     .duplicate_key = "ABR:ABR_KEY",
     .duplicate_after = "ABR:CODE",
     .texts = kAbrTexts,
     .fields = kAbrFields},
    {.name = "ENT_STA",
     .help_id = "VELD18",
     .msg_row = 12,
     .msg_col = 30,
     .file = "STATES.DAT",
     .duplicate_key = "ST:ST_KEY",
     .duplicate_after = "ST:ST",
     .texts = kStaTexts,
     .fields = kStaFields},
    {.name = "ENT_SSUB",
     .help_id = "VELD14",
     .msg_row = 12,
     .msg_col = 30,
     .file = "SUBSET.DAT",
     .duplicate_key = "SUB:SUB_KEY",
     .duplicate_after = "SUB:CODE",
     .texts = kSsubTexts,
     .fields = kSsubFields},
    {.name = "ENT_ROK",
     .help_id = "VELD21",
     .msg_row = 12,
     .msg_col = 28,
     .file = "ROOKIE.DAT",
     .duplicate_key = "ROO:RO_KEY",
     .duplicate_after = "ROO:CODE",
     .texts = kRokTexts,
     .fields = kRokFields},
};

}  // namespace

// The span looks straight into kForms, which has static storage, so it stays valid for the whole
// run and nothing has to be freed. The forms come in table order: the main entry forms first, then
// the sold forms, then the code tables.
std::span<const FormMember> Forms() { return kForms; }

// Compares the names one after another until one is equal. The match is exact and depends on case:
// "ENT_CARDS" finds its form, while "ent_cards" or "ENT_CARD" finds none. The table is short and
// fixed, so there is no index to keep in step when a form is added. The pointer goes into kForms
// and remains valid; the caller does not own it.
const FormMember* FindForm(std::string_view name) {
  // The loop variable has to be a reference. With a plain copy, &f would be the address of a local
  // that is gone when the function returns.
  for (const auto& f : kForms)
    if (f.name == name) return &f;
  // An unknown or empty name ends here, since no form has an empty name. Callers must test for
  // null before using the result.
  return nullptr;
}

}  // namespace dk::veld
