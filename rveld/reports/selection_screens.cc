#include "rveld/reports/selection_screens.h"

#include <array>
#include <span>

#include "runtime/screen/keys.h"
#include "rveld/reports/report_format.h"

namespace dk::rveld {

namespace {

// The selection value an entry field edits.
enum class Var : uint8_t { kNone, kYear, kTop, kName, kBatsThrows, kOrder, kCompany };

// What a screen checks when a field is left forward.
enum class Check : uint8_t {
  kNone,
  kYear,         // 1 to 3 digits refused with a beep
  kStatsYear,    // the same, with its message shown in the window
  kBatsThrows,   // "S" refused for a pitching statistic
  kGuideCompany  // looked up in PRGUIDES.DAT by company; SEL_PRG when unknown
};

struct SelectionField {
  Var var;
  Check check = Check::kNone;
};

// The values a screen clears when it opens.
enum Reset : uint8_t { kResetYear = 1, kResetTop = 2, kResetName = 4, kResetMessage = 8 };

struct SelectionScreen {
  std::string_view name;
  ScreenLayout layout;                    // fields: leading hidden, entries, trailing hidden
  std::span<const SelectionField> roles;  // one per field of the layout, hidden ones kNone
  uint8_t resets = 0;
  bool shows_message = false;  // display 1 is the message line
};

constexpr Attr kGreen = 0x0A;
constexpr FieldFlags kEntry = FieldFlag::kInsert | FieldFlag::kNumLock;
constexpr std::string_view kYearMask = "zzz9";
constexpr std::string_view kTopMask = "zz9";

// ---- SEL_YRNUMB ------------------------------------------------------------------
constexpr BoxLayout kYrnumbBox[] = {{.rows = 8, .cols = 34, .style = BoxStyle::kDouble}};
constexpr TextLayout kYrnumbTexts[] = {
    {.row = 4, .col = 6, .text = "Year       :"},
    {.row = 5, .col = 6, .text = "Top        :"},
    {.row = 6, .col = 6, .text = "Bats/Throws:"},
};
constexpr Choice kBatsThrowsItems[] = {
    {.text = "ALL", .row = 7, .col = 7},
    {.text = "RIGHT", .row = 7, .col = 12},
    {.text = "LEFT", .row = 7, .col = 19},
    {.text = "SWITCH", .row = 7, .col = 25},
};
constexpr FieldLayout kYrnumbFields[] = {
    {.kind = FieldKind::kHidden, .row = 4, .col = 20},
    {.kind = FieldKind::kNumber, .row = 4, .col = 20, .mask = kYearMask, .flags = kEntry},
    {.kind = FieldKind::kNumber, .row = 5, .col = 20, .mask = kTopMask, .flags = kEntry},
    {.kind = FieldKind::kOption, .row = 6, .col = 20, .items = kBatsThrowsItems},
    {.kind = FieldKind::kHidden, .row = 6, .col = 20},
};
constexpr FieldLayout kMessageDisplay[] = {{.kind = FieldKind::kText, .row = 2, .col = 3, .width = 30}};
constexpr SelectionField kYrnumbRoles[] = {
    {Var::kNone}, {Var::kYear, Check::kStatsYear}, {Var::kTop},
    {Var::kBatsThrows, Check::kBatsThrows}, {Var::kNone}};

// ---- SEL_YRNUM ---------------------------------------------------------------------
constexpr BoxLayout kYrnumBox[] = {{.rows = 3, .cols = 18, .style = BoxStyle::kDouble}};
constexpr TextLayout kYrnumTexts[] = {{.row = 2, .col = 5, .text = "Year:"}};
constexpr FieldLayout kYrnumFields[] = {
    {.kind = FieldKind::kHidden, .row = 2, .col = 12},
    {.kind = FieldKind::kNumber, .row = 2, .col = 12, .mask = kYearMask, .flags = kEntry},
    {.kind = FieldKind::kHidden, .row = 2, .col = 12},
};
constexpr SelectionField kYrnumRoles[] = {{Var::kNone}, {Var::kYear, Check::kYear}, {Var::kNone}};

// ---- SEL_PGYRNUM -------------------------------------------------------------------
constexpr BoxLayout kPgyrnumBox[] = {{.rows = 7, .cols = 28, .style = BoxStyle::kDouble}};
constexpr TextLayout kPgyrnumTexts[] = {
    {.row = 2, .col = 9, .text = "PRICE GUIDES"},
    {.row = 4, .col = 3, .text = "Company:"},
    {.row = 5, .col = 3, .text = "Year   :"},
};
constexpr FieldLayout kPgyrnumFields[] = {
    {.kind = FieldKind::kHidden, .row = 4, .col = 12},
    {.kind = FieldKind::kText, .row = 4, .col = 12, .width = 15, .flags = kEntry | FieldFlag::kUpper},
    {.kind = FieldKind::kNumber, .row = 5, .col = 12, .mask = kYearMask, .flags = kEntry},
    {.kind = FieldKind::kHidden, .row = 5, .col = 12},
};
constexpr SelectionField kPgyrnumRoles[] = {
    {Var::kNone}, {Var::kName, Check::kGuideCompany}, {Var::kYear}, {Var::kNone}};

// ---- SEL_INV4 ------------------------------------------------------------------------
constexpr BoxLayout kInv4Box[] = {{.rows = 5, .cols = 33, .style = BoxStyle::kDouble}};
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
constexpr SelectionField kInv4Roles[] = {
    {Var::kNone}, {Var::kOrder}, {Var::kYear, Check::kYear}, {Var::kTop}, {Var::kNone}};

// ---- SEL_INV1 ------------------------------------------------------------------------
constexpr BoxLayout kInv1Box[] = {{.rows = 4, .cols = 32, .style = BoxStyle::kDouble}};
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
constexpr SelectionField kInv1Roles[] = {
    {Var::kNone}, {Var::kCompany}, {Var::kYear, Check::kYear}, {Var::kNone}};

const SelectionScreen kYrnumb{
    .name = "SEL_YRNUMB",
    .layout = {.rows = 8, .cols = 34, .base = kGreen, .help_id = "VELD85", .boxes = kYrnumbBox,
               .texts = kYrnumbTexts, .fields = kYrnumbFields, .displays = kMessageDisplay},
    .roles = kYrnumbRoles,
    .resets = kResetYear | kResetTop | kResetMessage,
    .shows_message = true};
const SelectionScreen kYrnum{
    .name = "SEL_YRNUM",
    .layout = {.rows = 3, .cols = 18, .base = kGreen, .help_id = "VELD85", .boxes = kYrnumBox,
               .texts = kYrnumTexts, .fields = kYrnumFields},
    .roles = kYrnumRoles,
    .resets = kResetYear | kResetTop};
const SelectionScreen kPgyrnum{
    .name = "SEL_PGYRNUM",
    .layout = {.rows = 7, .cols = 28, .base = kGreen, .help_id = "VELD110", .boxes = kPgyrnumBox,
               .texts = kPgyrnumTexts, .fields = kPgyrnumFields},
    .roles = kPgyrnumRoles,
    .resets = kResetName | kResetYear | kResetTop};
const SelectionScreen kInv4{
    .name = "SEL_INV4",
    .layout = {.rows = 5, .cols = 33, .base = kGreen, .help_id = "VELD92", .boxes = kInv4Box,
               .texts = kInv4Texts, .fields = kInv4Fields},
    .roles = kInv4Roles};
const SelectionScreen kInv1{
    .name = "SEL_INV1",
    .layout = {.rows = 4, .cols = 32, .base = 0x07, .help_id = "VELD87", .boxes = kInv1Box,
               .texts = kInv1Texts, .fields = kInv1Fields},
    .roles = kInv1Roles};

VarRef VarOf(RveldContext& ctx, Var var) {
  switch (var) {
    case Var::kYear:
      return VarRef::Of(ctx.year);
    case Var::kTop:
      return VarRef::Of(ctx.top);
    case Var::kName:
      return VarRef::Of(ctx.name);
    case Var::kBatsThrows:
      return VarRef::Of(ctx.bats_throws);
    case Var::kOrder:
      return VarRef::Of(ctx.order);
    case Var::kCompany:
      return VarRef::Of(ctx.company);
    case Var::kNone:
      break;
  }
  return {};
}

// True when the year may be kept: 0 (every year) or four digits.
bool YearAccepted(const RveldContext& ctx) {
  int64_t year = ctx.year.scaled();
  return year == 0 || year >= 1000;
}

// The company typed is kept when PRGUIDES.DAT has it (or it is blank);
// else the company list offers one. False: the cursor goes back to it.
bool GuideCompanyKept(RveldContext& ctx) {
  if (ctx.name.blank()) return true;
  ctx.PRG->CONAME = ctx.name.raw();
  if (ctx.PRG.get(PRG::CON_KEY).ok()) return true;
  int saved = ctx.action;
  ctx.action = 4;
  SEL_PRG(ctx);
  bool picked = ctx.action == 0;
  if (picked) ctx.name = ctx.PRG->CONAME.raw();
  ctx.action = saved;
  return picked;
}

// False when the field's value cannot be kept; the screen then selects the
// field again.
bool CheckField(RveldContext& ctx, Check check) {
  Screens& s = ctx.screens;
  switch (check) {
    case Check::kNone:
      return true;
    case Check::kYear:
      if (YearAccepted(ctx)) return true;
      s.beep();
      ctx.message = "ENTER YEAR IN YYYY FORMAT";
      return false;
    case Check::kStatsYear:
      if (YearAccepted(ctx)) {
        ctx.message = "";
        s.show_display(1);
        return true;
      }
      s.beep();
      ctx.message = CentredField("ENTER 4 DIGITS FOR YEAR", 30);
      s.show_display(1);
      return false;
    case Check::kBatsThrows:
      if (ctx.choice % 2 == 0 || ctx.bats_throws != "S") return true;
      s.beep();
      ctx.message = CentredField("SWITCH IS INVALID FOR PITCHERS", 30);
      s.show_display(1);
      return false;
    case Check::kGuideCompany: {
      bool kept = GuideCompanyKept(ctx);
      s.show();
      return kept;
    }
  }
  return true;
}

int RunScreen(RveldContext& ctx, const SelectionScreen& screen) {
  Screens& s = ctx.screens;
  if (screen.resets & kResetYear) ctx.year = {};
  if (screen.resets & kResetTop) ctx.top = {};
  if (screen.resets & kResetName) ctx.name = "";
  if (screen.resets & kResetMessage) ctx.message = "";
  s.open(screen.layout);
  s.hide_cursor();
  const int fields = static_cast<int>(screen.roles.size());
  for (int n = 1; n <= fields; ++n)
    if (VarRef v = VarOf(ctx, screen.roles[n - 1].var); v.bound()) s.bind(n, v);
  if (screen.shows_message) s.bind_display(1, VarRef::Of(ctx.message));
  s.show();
  for (;;) {
    s.clear_alerts();
    s.alert(key::kAccept);
    s.alert(key::kReject);
    s.accept();
    const int key = s.key();
    const int field = s.field();
    if (key == key::kReject) break;
    if (key == key::kAccept) {
      s.update();
      s.select_current();
      continue;
    }
    if (field == 1) {
      if (key == key::kEsc) break;
      continue;
    }
    if (field == fields) {
      ctx.action = 0;
      break;
    }
    if (!CheckField(ctx, screen.roles[field - 1].check)) s.select(field);
  }
  const int key = s.key();
  s.close();
  return key;
}

}  // namespace

int SEL_YRNUMB(RveldContext& ctx) { return RunScreen(ctx, kYrnumb); }
int SEL_YRNUM(RveldContext& ctx) { return RunScreen(ctx, kYrnum); }
int SEL_PGYRNUM(RveldContext& ctx) { return RunScreen(ctx, kPgyrnum); }
int SEL_INV4(RveldContext& ctx) { return RunScreen(ctx, kInv4); }
int SEL_INV1(RveldContext& ctx) { return RunScreen(ctx, kInv1); }

void SEL_PRG(RveldContext&) {}

}  // namespace dk::rveld
