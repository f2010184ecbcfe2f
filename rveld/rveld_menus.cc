/*
 * Holds the reports program's menu screens as compile-time tables and turns a name into the list,
 * form, menu, procedure or report that it stands for. Each screen is built from a window
 * rectangle, which gives its fills and frame, plus its texts and items; a MenuDecl ties these to a
 * name. RveldNames gathers the names of lists, forms, menus and procedures into one registry,
 * built once and then only read. RveldContext::call looks a name up there, uses the entry's kind
 * and index to pick the table and element, and hands names it does not find to the context's
 * report callback.
 */
#include "rveld/rveld_menus.h"

#include <array>

#include "families/form_run.h"
#include "families/list_run.h"
#include "families/menu_engine.h"
#include "rveld/context.h"
#include "rveld/family_names.h"
#include "rveld/forms.h"
#include "rveld/lists.h"
#include "rveld/printer_setup.h"
#include "rveld/test_page.h"

namespace dk::rveld {
namespace {

using menus::Call;
using menus::Leave;
using menus::MenuDecl;
using menus::MenuFill;
using menus::MenuFlag;
using menus::MenuFrame;
using menus::MenuItem;
using menus::MenuText;

constexpr char kShade = '\xB2';  // the dark shade block of the PC character set

// A shaded screen with a clear window, which a frame then outlines.
struct Window {
  // Rows and columns count from 1 and both ends belong to the window. The braces fill the fields
  // in this order, so kRepWindow{5, 29, 22, 54} covers rows 5 to 22 and columns 29 to 54.
  int top;
  int left;
  int bottom;
  int right;
};
// The full 25 by 80 shade comes first and the blank window second, so that the window is cut out
// of the shade. In the other order the shade would cover the window again.
constexpr std::array<MenuFill, 2> Shaded(Window w) {
  return {MenuFill{1, 1, 25, 80, kShade}, MenuFill{w.top, w.left, w.bottom, w.right, ' '}};
}
// The frame uses the window's own edges, so its lines take the outermost cells and the text must
// stay between top + 1 and bottom - 1. The result is an array of one because a menu takes a list
// of frames.
constexpr std::array<MenuFrame, 1> Framed(Window w) {
  return {MenuFrame{.top = w.top, .left = w.left, .bottom = w.bottom, .right = w.right}};
}

// ---- REP_MENU -------------------------------------------------------------------------
constexpr Window kRepWindow{5, 29, 22, 54};
// Fills, frames, texts and items are named constants with static storage because the MenuDecl
// entries further down refer to them. Temporaries in their place would be gone before a menu is
// drawn.
constexpr auto kRepFills = Shaded(kRepWindow);
constexpr auto kRepFrames = Framed(kRepWindow);
constexpr std::array kRepTexts = {MenuText{6, 33, "REPORTS MAIN MENU"}};
// The action names do not tell what kind of thing they start: PR_ITSLD is a menu in kMenus, while
// PR_SETUP is an entry in kProcedures. The end-to-end tests walk this list by key counts, such as
// five times Down for " 6. Market Value", and look for the first and last item on rows 9 and 21,
// so moving or inserting an item means changing them too.
constexpr std::array kRepItems = {
    MenuItem{" 1. Player Information", 9, 31, 0, Call("PI_MENU")},
    MenuItem{" 2. Statistics", 10, 31, 0, Call("STA_MENU")},
    MenuItem{" 3. Inventory", 11, 31, 0, Call("INV_MENU")},
    MenuItem{" 4. Complete Set", 12, 31, 0, Call("CS_MENU")},
    MenuItem{" 5. Personal Value", 13, 31, 0, Call("PRT_PERVAL")},
    MenuItem{" 6. Market Value", 14, 31, 0, Call("MAR_MENU")},
    MenuItem{" 7. Autographs", 15, 31, 0, Call("AUTO_MENU")},
    MenuItem{" 8. Memorabilia", 16, 31, 0, Call("RPT_MEM")},
    MenuItem{" 9. Price Guides", 17, 31, 0, Call("PG_MENU")},
    MenuItem{"10. Items Sold", 18, 31, 0, Call("PR_ITSLD")},
    MenuItem{"11. Wish List", 19, 31, 0, Call("WSL_MENU")},
    MenuItem{"12. Printer Setup", 20, 31, 0, Call("PR_SETUP")},
    MenuItem{" X. Exit Reports Menu", 21, 31, 0, Leave()},
};

// ---- The single-column sub-menus -----------------------------------------------------
constexpr Window kPiWindow{9, 29, 16, 55};
constexpr auto kPiFills = Shaded(kPiWindow);
constexpr auto kPiFrames = Framed(kPiWindow);
constexpr std::array kPiTexts = {MenuText{10, 31, "PLAYER INFORMATION MENU"}};
constexpr std::array kPiItems = {
    MenuItem{"1. Position", 12, 35, 0, Call("PI_POS")},
    MenuItem{"2. Team Roster", 13, 35, 0, Call("PI_ROSTER")},
    MenuItem{"3. Abbreviation", 14, 35, 0, Call("PI_ABBR")},
    MenuItem{"X. Exit Report Menu", 15, 35, 0, Leave()},
};

constexpr Window kCsWindow{7, 29, 14, 54};
constexpr auto kCsFills = Shaded(kCsWindow);
constexpr auto kCsFrames = Framed(kCsWindow);
constexpr std::array kCsTexts = {MenuText{8, 32, "COMPLETE SET REPORTS"}};
constexpr std::array kCsItems = {
    MenuItem{"1. Individual Set", 10, 31, 0, Call("CS_INDSET")},
    MenuItem{"2. All Complete Sets", 11, 31, 0, Call("CS_ALLCS")},
    MenuItem{"3. Set Registry", 12, 31, 0, Call("PRT_REGISTRY")},
    MenuItem{"X. Exit Complete Set", 13, 31, 0, Leave()},
};

constexpr Window kWslWindow{8, 27, 16, 55};
constexpr auto kWslFills = Shaded(kWslWindow);
constexpr auto kWslFrames = Framed(kWslWindow);
constexpr std::array kWslTexts = {MenuText{9, 36, "WISH LIST MENU"}};
constexpr std::array kWslItems = {
    MenuItem{"1. Cards Without a Copy", 11, 30, 0, Call("PRT_WSL")},
    MenuItem{"2. Wants by Priority", 12, 30, 0, Call("PRT_WANTP")},
    MenuItem{"3. Wants by Player", 13, 30, 0, Call("PRT_WANTN")},
    MenuItem{"4. Wants by Set", 14, 30, 0, Call("PRT_WANTS")},
    MenuItem{"X. Exit Menu", 15, 30, 0, Leave()},
};

constexpr Window kMarWindow{10, 30, 16, 50};
constexpr auto kMarFills = Shaded(kMarWindow);
constexpr auto kMarFrames = Framed(kMarWindow);
constexpr std::array kMarTexts = {MenuText{11, 32, "MARKET VALUE MENU"}};
constexpr std::array kMarItems = {
    MenuItem{"1. Current Value", 13, 32, 0, Call("SEL_MVSORT")},
    MenuItem{"2. Gain/Loss", 14, 32, 0, Call("SEL_MVSORT2")},
    MenuItem{"X. Exit Menu", 15, 32, 0, Leave()},
};

constexpr Window kAutoWindow{7, 29, 14, 53};
constexpr auto kAutoFills = Shaded(kAutoWindow);
constexpr auto kAutoFrames = Framed(kAutoWindow);
constexpr std::array kAutoTexts = {MenuText{8, 31, "AUTOGRAPH REPORT MENU"}};
// Three items share one action, so AUTO_REP cannot tell from its name which was picked; the choice
// value has to separate them. Reordering the items changes what each one asks for.
constexpr std::array kAutoItems = {
    MenuItem{"1. Purchase Price", 10, 33, 0, Call("AUTO_REP")},
    MenuItem{"2. Current Value", 11, 33, 0, Call("AUTO_REP")},
    MenuItem{"3. Player", 12, 33, 0, Call("AUTO_REP")},
    MenuItem{"X. Exit Menu", 13, 33, 0, Leave()},
};

constexpr Window kItsldWindow{9, 31, 17, 52};
constexpr auto kItsldFills = Shaded(kItsldWindow);
constexpr auto kItsldFrames = Framed(kItsldWindow);
constexpr std::array kItsldTexts = {MenuText{10, 33, "ITEMS SOLD REPORTS"}};
// Only the cards go through a further sort menu, SLDC_MENU; the other three name their report
// directly.
constexpr std::array kItsldItems = {
    MenuItem{"1. Cards", 12, 34, 0, Call("SLDC_MENU")},
    MenuItem{"2. Complete Sets", 13, 34, 0, Call("PRT_SLDCS")},
    MenuItem{"3. Memorabilia", 14, 34, 0, Call("PRT_SLDM")},
    MenuItem{"4. Price Guides", 15, 34, 0, Call("PRT_SLDPG")},
    MenuItem{"X. Exit Menu", 16, 34, 0, Leave()},
};

constexpr Window kSldcWindow{8, 30, 17, 52};
constexpr auto kSldcFills = Shaded(kSldcWindow);
constexpr auto kSldcFrames = Framed(kSldcWindow);
constexpr std::array kSldcTexts = {MenuText{9, 32, "CARD SOLD SORT MENU"}};
// As in AUTO_MENU, the sort order is known only by the item's position, since all five sorts call
// PRT_SLDC.
constexpr std::array kSldcItems = {
    MenuItem{"1. Year", 11, 34, 0, Call("PRT_SLDC")},
    MenuItem{"2. Player", 12, 34, 0, Call("PRT_SLDC")},
    MenuItem{"3. Sale Price", 13, 34, 0, Call("PRT_SLDC")},
    MenuItem{"4. Company", 14, 34, 0, Call("PRT_SLDC")},
    MenuItem{"5. Sale/Purchase", 15, 34, 0, Call("PRT_SLDC")},
    MenuItem{"X. Exit Menu", 16, 34, 0, Leave()},
};

// ---- STA_MENU ------------------------------------------------------------------------
// Pitching down the left column, batting down the right; the choice values
// run along the rows, so they interleave the two columns.
constexpr Window kStaWindow{3, 15, 22, 65};
constexpr auto kStaFills = Shaded(kStaWindow);
constexpr auto kStaFrames = Framed(kStaWindow);
constexpr std::array kStaTexts = {
    MenuText{4, 32, "STATISTICS REPORTS"},
    MenuText{6, 21, "Pitchers"},
    MenuText{6, 48, "Batting Totals"},
};
constexpr auto kStat = Call("PRT_STAT");
// All 27 statistics share kStat, so the position in this array is what tells them apart, not the
// printed number: "15. Batting Averages" is the second entry and " 2. Wins" the third. Keep the
// pairs row by row. The exit starts at column 45, one to the right of its neighbours, so that its
// X stands under the last digit of their numbers.
constexpr std::array kStaItems = {
    MenuItem{" 1. ERA", 8, 17, 0, kStat},
    MenuItem{"15. Batting Averages", 8, 44, 0, kStat},
    MenuItem{" 2. Wins", 9, 17, 0, kStat},
    MenuItem{"16. Games Played ", 9, 44, 0, kStat},
    MenuItem{" 3. Losses", 10, 17, 0, kStat},
    MenuItem{"17. At Bats", 10, 44, 0, kStat},
    MenuItem{" 4. Innings Pitched", 11, 17, 0, kStat},
    MenuItem{"18. Runs Scored ", 11, 44, 0, kStat},
    MenuItem{" 5. Games Appearing ", 12, 17, 0, kStat},
    MenuItem{"19. Total Hits ", 12, 44, 0, kStat},
    MenuItem{" 6. Complete Games", 13, 17, 0, kStat},
    MenuItem{"20. Doubles", 13, 44, 0, kStat},
    MenuItem{" 7. Saves", 14, 17, 0, kStat},
    MenuItem{"21. Triples", 14, 44, 0, kStat},
    MenuItem{" 8. Total Hits Allowed ", 15, 17, 0, kStat},
    MenuItem{"22. Home Runs", 15, 44, 0, kStat},
    MenuItem{" 9. Total Runs Allowed ", 16, 17, 0, kStat},
    MenuItem{"23. RBI", 16, 44, 0, kStat},
    MenuItem{"10. Earned Runs Allowed ", 17, 17, 0, kStat},
    MenuItem{"24. Stolen Bases", 17, 44, 0, kStat},
    MenuItem{"11. Base on Balls", 18, 17, 0, kStat},
    MenuItem{"25. Base on Balls", 18, 44, 0, kStat},
    MenuItem{"12. Strike Outs", 19, 17, 0, kStat},
    MenuItem{"26. Strike Outs", 19, 44, 0, kStat},
    MenuItem{"13. Shut Outs", 20, 17, 0, kStat},
    MenuItem{"27. Slugging Average", 20, 44, 0, kStat},
    MenuItem{"14. Games Started", 21, 17, 0, kStat},
    MenuItem{"X. Exit Statistics", 21, 45, 0, Leave()},
};

// ---- INV_MENU ------------------------------------------------------------------------
constexpr Window kInvWindow{7, 22, 17, 60};
constexpr auto kInvFills = Shaded(kInvWindow);
constexpr auto kInvFrames = Framed(kInvWindow);
constexpr std::array kInvTexts = {MenuText{8, 28, "INVENTORY REPORT SORT MENU"}};
// The entries run along the rows here too, so "5. Player" is the ninth entry, and the tests reach
// it with four Downs from the first. Numbers of two digits start one column further left: "7." is
// at column 42 and "10." at 41, which puts the 0 under the 7. The items are split over several
// reports, so an item that moves has to keep its own action.
constexpr std::array kInvItems = {
    MenuItem{"1. Company", 10, 24, 0, Call("PRT_INV1")},
    MenuItem{"7. Defects", 10, 42, 0, Call("PRT_INV2")},
    MenuItem{"2. Year", 11, 24, 0, Call("PRT_INV1")},
    MenuItem{"8. Sub-Set", 11, 42, 0, Call("PRT_INV1")},
    MenuItem{"3. Team", 12, 24, 0, Call("PRT_INV1")},
    MenuItem{"9. Abbreviation", 12, 42, 0, Call("PRT_INV1")},
    MenuItem{"4. Quantity", 13, 24, 0, Call("PRT_INV2")},
    MenuItem{"10. Stored", 13, 41, 0, Call("PRT_INV2")},
    MenuItem{"5. Player", 14, 24, 0, Call("PRT_INV3")},
    MenuItem{"11. Both 1 & 3", 14, 41, 0, Call("PRT_INV1")},
    MenuItem{"6. Condition", 15, 24, 0, Call("PRT_INV2")},
    MenuItem{"12. Graded Copies", 15, 41, 0, Call("PRT_GRADED")},
    MenuItem{" X. Exit Menu", 16, 41, 0, Leave()},
};

// ---- SEL_MVSORT, SEL_MVSORT2 ---------------------------------------------------------
// One screen; the first calls the current value report, the second the
// gain/loss report.
constexpr Window kMvWindow{8, 21, 16, 60};
constexpr auto kMvFills = Shaded(kMvWindow);
constexpr auto kMvFrames = Framed(kMvWindow);
constexpr std::array kMvTexts = {MenuText{9, 30, "MARKET VALUE SORT MENU"}};
// Both market value menus get the same labels and positions, and only the action differs, so the
// two screens cannot drift apart. The printed numbers do not follow the array: "5. Set & Year" is
// the eighth entry, beside "4. Dealer & Year". The size is fixed at 9, the exit included, and has
// to change together with the list.
constexpr std::array<MenuItem, 9> MvItems(menus::MenuAction report) {
  return {
      MenuItem{"1. Player", 11, 23, 0, report},
      MenuItem{"6. Rookie & Year", 11, 43, 0, report},
      MenuItem{"2. Year", 12, 23, 0, report},
      MenuItem{"7. Sub-Set & Year", 12, 43, 0, report},
      MenuItem{"3. Company & Year", 13, 23, 0, report},
      MenuItem{" 8. Abbrev. & Year", 13, 42, 0, report},
      MenuItem{"4. Dealer & Year", 14, 23, 0, report},
      MenuItem{"5. Set & Year", 14, 43, 0, report},
      MenuItem{"X. Exit Menu", 15, 23, 0, Leave()},
  };
}
// Each set of items is stored once under its own name, for SEL_MVSORT and SEL_MVSORT2 to refer to;
// fills, frame, texts and help id are shared by the two.
constexpr auto kMv1Items = MvItems(Call("PRT_MV1"));
constexpr auto kMv2Items = MvItems(Call("PRT_MV2"));

// clang-format off
constexpr std::array kMenus = {
    MenuDecl{.name = "REP_MENU", .help_id = "VELD76", .base_colour = 0x0A,
             .flags = MenuFlag::kPassHook, .fills = kRepFills, .frames = kRepFrames,
             .texts = kRepTexts, .items = kRepItems},
    MenuDecl{.name = "PI_MENU", .help_id = "VELD77", .base_colour = 0x0A,
             .fills = kPiFills, .frames = kPiFrames, .texts = kPiTexts, .items = kPiItems},
    MenuDecl{.name = "STA_MENU", .help_id = "VELD84", .base_colour = 0x0A,
             .fills = kStaFills, .frames = kStaFrames, .texts = kStaTexts, .items = kStaItems},
    MenuDecl{.name = "INV_MENU", .help_id = "VELD86", .base_colour = 0x07,
             .fills = kInvFills, .frames = kInvFrames, .texts = kInvTexts, .items = kInvItems},
    MenuDecl{.name = "CS_MENU", .help_id = "VELD96", .base_colour = 0x07,
             .fills = kCsFills, .frames = kCsFrames, .texts = kCsTexts, .items = kCsItems},
    MenuDecl{.name = "WSL_MENU", .help_id = "WANTMENU", .base_colour = 0x07,
             .fills = kWslFills, .frames = kWslFrames, .texts = kWslTexts, .items = kWslItems},
    MenuDecl{.name = "MAR_MENU", .help_id = "VELD100", .base_colour = 0x07,
             .fills = kMarFills, .frames = kMarFrames, .texts = kMarTexts, .items = kMarItems},
    MenuDecl{.name = "SEL_MVSORT", .help_id = "VELD101", .base_colour = 0x07,
             .fills = kMvFills, .frames = kMvFrames, .texts = kMvTexts, .items = kMv1Items},
    MenuDecl{.name = "SEL_MVSORT2", .help_id = "VELD101", .base_colour = 0x07,
             .fills = kMvFills, .frames = kMvFrames, .texts = kMvTexts, .items = kMv2Items},
    MenuDecl{.name = "AUTO_MENU", .help_id = "VELD107", .base_colour = 0x0A,
             .fills = kAutoFills, .frames = kAutoFrames, .texts = kAutoTexts,
             .items = kAutoItems},
    MenuDecl{.name = "PR_ITSLD", .help_id = "ITEMSOLD", .base_colour = 0x0A,
             .fills = kItsldFills, .frames = kItsldFrames, .texts = kItsldTexts,
             .items = kItsldItems},
    MenuDecl{.name = "SLDC_MENU", .help_id = "SLDCSORT", .base_colour = 0x07,
             .fills = kSldcFills, .frames = kSldcFrames, .texts = kSldcTexts,
             .items = kSldcItems},
};
// clang-format on

}  // namespace

// The order of this table gives the index that the registry keeps for a menu, and call() uses that
// index on this same span. Reordering kMenus is fine as long as both go on using this function.
std::span<const MenuDecl> RveldMenus() { return kMenus; }

// Compares the whole name, upper and lower case distinct, and gives the first match or null if
// there is none. The pointer leads into the constant table, so it stays valid for the whole run
// and the caller does not own it.
const MenuDecl* FindRveldMenu(std::string_view name) {
  for (const MenuDecl& menu : kMenus)
    if (menu.name == name) return &menu;
  return nullptr;
}

// Each menu that runs gets a host of its own, which lives on the stack until RunMenu returns. A
// sub-menu started through call() comes through here again, nested inside the menu that is still
// open.
void RunRveldMenu(RveldContext& ctx, const MenuDecl& menu) {
  // The reports program starts no other program: run() beeps.
  menus::ProgramMenuHost host(ctx);
  menus::RunMenu(host, menu);
}

namespace {

// Pairs a name with a plain function, for screens that are neither a list, a form nor a menu from
// the tables. The function gets the context and returns nothing, so call() has no failure to pass
// on.
struct RveldProcedure {
  std::string_view name;
  void (*run)(RveldContext&);
};
// To add a procedure, add its pair here; the registry takes up the whole array, and call() finds
// the function by its position.
constexpr RveldProcedure kProcedures[] = {{"PR_SETUP", &PrSetup}, {"SELPRINTER", &SelPrinter}};

}  // namespace

// The function-local static is built on the first call, and the language makes that happen once
// even with several threads. Lists, forms, menus and procedures share one set of names, and find()
// gives a single entry, so a name used in two tables could reach only one of them.
const NameRegistry& RveldNames() {
  static const NameRegistry names = [] {
    NameRegistry all;
    all.add_all(NameKind::kList, RveldLists());
    all.add_all(NameKind::kForm, RveldForms());
    all.add_all(NameKind::kMenu, RveldMenus());
    // kProcedures is a plain array, not a span as RveldMenus() returns, so the element type is
    // written out instead of being deduced.
    all.add_all<RveldProcedure>(NameKind::kProcedure, kProcedures);
    return all;
  }();
  return names;
}

// Returns true when the name was found and run, which says nothing about how the user left the
// screen. For "PI_MENU" the registry gives kind kMenu and index 1, the second entry of kMenus, and
// RunRveldMenu runs it. The index counts within the table of its kind, so each case must use the
// table that RveldNames registered under that kind.
bool RveldContext::call(std::string_view procedure) {
  const NameRegistry::Entry* entry = RveldNames().find(procedure);
  // RveldNames registers no reports, so their names come this way. The null test comes first
  // because the callback may not be set; the result is then false, as it is when the callback
  // itself returns false.
  if (entry == nullptr) return call_report != nullptr && call_report(*this, procedure);
  switch (entry->kind) {
    case NameKind::kList:
      RunList(*this, RveldLists()[entry->index]);
      return true;
    case NameKind::kForm:
      RunForm(*this, RveldForms()[entry->index]);
      return true;
    case NameKind::kMenu:
      RunRveldMenu(*this, RveldMenus()[entry->index]);
      return true;
    case NameKind::kProcedure:
      kProcedures[entry->index].run(*this);
      return true;
    // Named so that the switch covers this kind as well; it leads to the false below.
    case NameKind::kReport:
      break;  // reports are called through call_report
  }
  return false;
}

}  // namespace dk::rveld
