/*
 * Holds the menus as constant tables: for each one, arrays of frames, texts, items and, for
 * HELP_TOOLS, fills. The MenuDecl entries of kMenus tie these arrays together under a name, a help
 * id and a base colour. Callers reach them through VeldMenus, which gives the whole table, or
 * FindVeldMenu, which picks one by name. Menus open one another through the names passed to Call,
 * so a renamed menu needs its callers changed too. Items must stand in rows-first order, because
 * the choice value of an item is its place in its array.
 */
#include "veld/members/veld_menus.h"

#include <array>

namespace dk::veld {
namespace {

using menus::Call;
using menus::Centred;
using menus::FrameLine;
using menus::Leave;
using menus::MenuDecl;
using menus::MenuFill;
using menus::MenuFlag;
using menus::MenuFrame;
using menus::MenuItem;
using menus::MenuShape;
using menus::MenuText;
using menus::Run;

// Written as a byte escape so that it fits one char; the same block typed as UTF-8 would take
// several bytes. Seven of the fills of HELP_TOOLS use it for the shaded border.
constexpr char kShade = '\xB2';  // the dark shade block of the PC character set

// ---- MAINMENU -----------------------------------------------------------------------
// The printed numbers run down the columns; the choice values along the rows.

constexpr std::array kMainFrames = {
    MenuFrame{.top = 1, .left = 1, .bottom = 25, .right = 80, .divider_row = 6},
};
// Each title is written twice, once for Centred to work out the column and once as the text to
// show. Change both together, or the column will belong to a string of another length. Rows 3 and
// 4 lie above the divider on row 6.
constexpr std::array kMainTexts = {
    MenuText{3, Centred("GRANDSTAND SERIES"), "GRANDSTAND SERIES"},
    MenuText{4, Centred("DUGOUT KEEPER"), "DUGOUT KEEPER"},
};
// The place in this array decides the choice value, not the printed number: "5. Value" is the
// second entry and so choice 2, while "2. Statistics" is choice 4. A new item has to go in by row
// and then by column, and it shifts the choice of every item after it. The leading space of " 9.
// Reports" puts its digit in column 59, under which the second digits of 10, 11 and 12 line up.
constexpr std::array kMainItems = {
    MenuItem{"1. Player Information", 11, 9, 0x0D, Call("PLA_MENU")},
    MenuItem{"5. Value", 11, 35, 0x0C, Call("VALUE_MENU")},
    MenuItem{" 9. Reports", 11, 58, 0x0A, Run("RVELD.BAT")},
    MenuItem{"2. Statistics", 13, 9, 0x0E, Call("STATS")},
    MenuItem{"6. Autographs", 13, 35, 0x07, Call("AUTOGR")},
    MenuItem{"10. Modem", 13, 58, 0x03, Call("MODEM")},
    MenuItem{"3. Card Inventory", 15, 9, 0x04, Call("QUANTUPD")},
    MenuItem{"7. Memorabilia", 15, 35, 0x05, Call("MEMBIL")},
    MenuItem{"11. Helpful Tools", 15, 58, 0x06, Call("HELP_TOOLS")},
    MenuItem{"4. Complete Set", 17, 9, 0x09, Call("COMP_SET")},
    MenuItem{"8. Price Guides", 17, 35, 0x02, Call("PR_GUIDE")},
    MenuItem{"12. Set Up", 17, 58, 0x0F, Call("SET_UP")},
    MenuItem{"X. Exit Program", 21, 35, 0x30, Leave()},
};

// ---- The sub-menus with one column of items ------------------------------------------

constexpr std::array kPlaFrames = {MenuFrame{.top = 6, .left = 26, .bottom = 16, .right = 56}};
constexpr std::array kPlaTexts = {MenuText{8, 30, "PLAYER INFORMATION MENU"}};
// The end-to-end test gets to Card Detail with one Down and to the exit with End, so reordering
// these items breaks its key sequence.
constexpr std::array kPlaItems = {
    MenuItem{"1.  Player Information", 10, 30, 0, Call("SEL_NAME")},
    MenuItem{"2.  Card Detail", 12, 30, 0, Call("SEL_CARD")},
    MenuItem{"X.  Exit Player Menu", 14, 30, 0, Leave()},
};

// Encloses the title on row 10 and the items on rows 12 to 15. Row 16 is the last one free above
// the bottom edge; a further item beyond that needs a lower bottom.
constexpr std::array kValueFrames = {MenuFrame{.top = 8, .left = 26, .bottom = 17, .right = 57}};
constexpr std::array kValueTexts = {MenuText{10, 35, "VALUE MENU"}};
// With a single column the choice values agree with the printed numbers: 3 opens SOLD_MENU, and
// the exit is choice 4.
constexpr std::array kValueItems = {
    MenuItem{"1.  Sentimental/Personal", 12, 30, 0x0C, Call("VAL_PER")},
    MenuItem{"2.  Market/Street", 13, 30, 0x0C, Call("VAL_MAR")},
    MenuItem{"3.  Items Sold", 14, 30, 0, Call("SOLD_MENU")},
    MenuItem{"X.  Exit Value Menu", 15, 30, 0x0C, Leave()},
};

// The narrowest of the frames. From column 34 the longest item, "2. Complete Sets", takes 16
// characters and ends in column 49, three short of the last column inside the right edge.
constexpr std::array kSoldFrames = {MenuFrame{.top = 8, .left = 30, .bottom = 18, .right = 53}};
constexpr std::array kSoldTexts = {MenuText{10, 34, "ITEMS SOLD MENU"}};
// Each Call target must be a name that VeldNames knows; the menu test checks this, as the compiler
// sees only strings.
constexpr std::array kSoldItems = {
    MenuItem{"1. Cards", 12, 34, 0, Call("SEL_CARDSOLD")},
    MenuItem{"2. Complete Sets", 13, 34, 0, Call("SEL_CSSOLD")},
    MenuItem{"3. Memorabilia", 14, 34, 0, Call("SEL_MEMSOLD")},
    MenuItem{"4. Price Guides", 15, 34, 0, Call("SEL_PGSOLD")},
    MenuItem{"X. Exit Menu", 16, 34, 0, Leave()},
};

constexpr std::array kStatsFrames = {MenuFrame{.top = 8, .left = 27, .bottom = 16, .right = 56}};
constexpr std::array kStatsTexts = {MenuText{10, 34, "STATISTICS MENU"}};
constexpr std::array kStatsItems = {
    MenuItem{"1. Pitcher Cards", 12, 31, 0, Call("PITCH_STAT")},
    MenuItem{"2. All Other Cards", 13, 31, 0, Call("OTH_STAT")},
    MenuItem{"X. Exit Statistics Menu", 14, 31, 0, Leave()},
};

// ---- SET_UP -----------------------------------------------------------------------
// Two columns like the main menu: printed numbers down, choice values across;
// Exit Menu on a row of its own below them.

constexpr std::array kSetUpFrames = {
    MenuFrame{.top = 1, .left = 1, .bottom = 25, .right = 80, .divider_row = 5},
};
// The column is fixed by hand: 11 characters from column 35 end in column 45, leaving 34 columns
// on the left and 35 on the right. A longer title needs a new column.
constexpr std::array kSetUpTexts = {MenuText{3, 35, "SET UP MENU"}};
// Two items to a row make the left item of the sixth row, " 6. Defects", choice 11 and "12.
// Graders" choice 12, with the exit as 13. " 6. Defects" starts one column further left than its
// neighbours because of its leading space, so its digit still falls in column 16.
constexpr std::array kSetUpItems = {
    MenuItem{"1. Teams", 8, 16, 0, Call("TEAMS")},
    MenuItem{" 7. Complete Set", 8, 52, 0, Call("COM_SET")},
    MenuItem{"2. Card Conditions", 10, 16, 0, Call("SET_CARD")},
    MenuItem{" 8. Sub Sets", 10, 52, 0, Call("SUB_SET")},
    MenuItem{"3. Abbreviations", 12, 16, 0, Call("SET_ABR")},
    MenuItem{" 9. Positions", 12, 52, 0, Call("POSITION")},
    MenuItem{"4. States", 14, 16, 0, Call("STATES")},
    MenuItem{"10. Stored Location", 14, 52, 0, Call("SET_STOLOC")},
    MenuItem{"5. Rookies", 16, 16, 0, Call("ROOKIES")},
    MenuItem{"11. Rebuild Files", 16, 52, 0, Call("FREBUILD")},
    MenuItem{" 6. Defects", 18, 15, 0, Call("DEFECTS")},
    MenuItem{"12. Graders", 18, 52, 0, Call("SET_GRADER")},
    MenuItem{" X. Exit Menu", 20, 52, 0, Leave()},
};

// ---- MODEM -----------------------------------------------------------------------

constexpr std::array kModemFrames = {MenuFrame{.top = 5, .left = 14, .bottom = 20, .right = 67}};
// The sentences are wrapped by hand, one MenuText to a row, and some run over several rows. From
// column 17 there is room for 50 characters before the right edge in column 67; the longest line
// here has 46.
constexpr std::array kModemTexts = {
    MenuText{7, 38, "MODEM"},
    MenuText{9, 17, "Dugout Keeper has no bulletin board service."},
    MenuText{10, 17, "There is no number to dial and no modem to set"},
    MenuText{11, 17, "up: everything the programs need is already on"},
    MenuText{12, 17, "your computer."},
    MenuText{13, 17, "For help on any screen, press F1 there."},
    MenuText{14, 17, "The README file that comes with the programs"},
    MenuText{15, 17, "tells how to start each of them and how to"},
    MenuText{16, 17, "load a season of statistics into your files."},
};
// The screen only informs, yet it still needs this item: the menu test requires a non-empty list
// with exactly one exit.
constexpr std::array kModemItems = {
    MenuItem{"Press Enter To Exit", 18, 17, 0, Leave()},
};

// ---- HELP_TOOLS --------------------------------------------------------------------

// clang-format off
constexpr std::array kToolsFills = {
    MenuFill{1, 1, 2, 80, kShade},        MenuFill{16, 1, 16, 80, kShade},
    MenuFill{25, 1, 25, 80, kShade},      MenuFill{3, 1, 15, 12, kShade},
    MenuFill{3, 69, 15, 80, kShade},      MenuFill{17, 1, 24, 2, kShade},
    MenuFill{17, 79, 24, 80, kShade},     MenuFill{4, 13, 11, 66, ' ', 0x06},
    MenuFill{12, 14, 14, 66, ' ', 0x06}, MenuFill{17, 3, 24, 78, ' ', 0x4F},
    MenuFill{10, 15, 10, 27, ' ', 0x0F},
};
// clang-format on
constexpr std::array kToolsTexts = {
    MenuText{4, 35, "HELPFUL TOOLS", 0x06},
    MenuText{6, 15, "The statistics of a season are made with statdisk", 0x06},
    MenuText{7, 15, "from public season tables (see below); this program", 0x06},
    MenuText{8, 15, "merges them into the collection. Half a megabyte of", 0x06},
    MenuText{9, 15, "free space is needed while they are merged. It takes", 0x06},
    MenuText{10, 15, "a few seconds", 0x0F},
    MenuText{10, 29, "to a minute on most computers.", 0x06},
    // The statistics disclaimer, in the colour of its box.
    MenuText{17, 5, "ABOUT THE STATISTICS", 0x4F},
    MenuText{18, 5, "The season files can be made with statdisk from public season tables", 0x4F},
    MenuText{19, 5, "in the layout of the Lahman Baseball Database and the Baseball Databank;",
             0x4F},
    MenuText{20, 5, "it sums the teams a player played for in one season into one line.", 0x4F},
    MenuText{21, 5, "The figures keep any error of their sources; check those that matter", 0x4F},
    MenuText{22, 5, "against an official record before you rely on them. The licences of the",
             0x4F},
    MenuText{23, 5, "tables (GPL, CC BY-SA 3.0) govern any use of the figures made from them.",
             0x4F},
    MenuText{24, 5, "Season data: Sean Lahman's database and the Chadwick Baseball Bureau.", 0x4F},
};
// Here the exit is the topmost item and therefore choice 1, not the last as in the other menus;
// "Process Stats Data Disk" is choice 2. Code that takes the last item for the exit would open the
// want list instead.
constexpr std::array kToolsItems = {
    MenuItem{"Return to Main Menu", 12, 32, 0x06, Leave()},
    MenuItem{"Process Stats Data Disk", 14, 32, 0, Run("YEARLOAD.BAT")},
    MenuItem{"Card Set Completion", 15, 32, 0, Call("SEL_SETS")},
    MenuItem{"Want List", 15, 56, 0, Call("WANT_LIST")},
};

// clang-format off
constexpr std::array kMenus = {
    MenuDecl{.name = "MAINMENU", .help_id = "VELD1", .base_colour = 0x0B,
             .flags = MenuFlag::kPassHook, .frames = kMainFrames, .texts = kMainTexts,
             .items = kMainItems},
    MenuDecl{.name = "PLA_MENU", .help_id = "VELD23", .base_colour = 0x07,
             .frames = kPlaFrames, .texts = kPlaTexts, .items = kPlaItems},
    MenuDecl{.name = "VALUE_MENU", .help_id = "VELD26", .base_colour = 0x07,
             .frames = kValueFrames, .texts = kValueTexts, .items = kValueItems},
    MenuDecl{.name = "SOLD_MENU", .help_id = "VELD64", .base_colour = 0x07,
             .frames = kSoldFrames, .texts = kSoldTexts, .items = kSoldItems},
    MenuDecl{.name = "STATS", .help_id = "VELD42", .base_colour = 0x07,
             .frames = kStatsFrames, .texts = kStatsTexts, .items = kStatsItems},
    MenuDecl{.name = "SET_UP", .help_id = "VELD02", .base_colour = 0x4F,
             .frames = kSetUpFrames, .texts = kSetUpTexts, .items = kSetUpItems},
    MenuDecl{.name = "MODEM", .help_id = "VELD28", .base_colour = 0x07,
             .shape = MenuShape::kLeadingFields, .frames = kModemFrames, .texts = kModemTexts,
             .items = kModemItems},
    MenuDecl{.name = "HELP_TOOLS", .help_id = "VELD31", .base_colour = 0x07,
             .shape = MenuShape::kLeadingFields, .fills = kToolsFills, .texts = kToolsTexts,
             .items = kToolsItems},
};
// clang-format on

}  // namespace

// The span views kMenus itself without copying. The array has static storage, so the view stays
// valid for the whole run, and MAINMENU comes first.
std::span<const menus::MenuDecl> VeldMenus() { return kMenus; }

// Searches kMenus from the front and compares whole names, upper and lower case being distinct.
// The result points into the table, so the caller must not free it and may keep it.
const menus::MenuDecl* FindVeldMenu(std::string_view name) {
  // The loop variable has to be a reference: the address of a copy would dangle as soon as the
  // function returned.
  for (const auto& menu : kMenus)
    if (menu.name == name) return &menu;
  // Reached for an empty name or one in another case, such as "mainmenu"; callers must test for
  // null before using the result.
  return nullptr;
}

}  // namespace dk::veld
