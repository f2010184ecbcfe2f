// The printer setup's entry forms as members of the entry form family:
// window, fields, texts, pause field and duplicate test; their own rules
// (the control string check, the page-by-page write) are hooks.
#include "rveld/forms.h"

#include <algorithm>
#include <array>

#include "families/field_ref.h"
#include "families/form_run.h"
#include "rveld/code_text.h"
#include "rveld/context.h"
#include "rveld/family_names.h"

namespace dk::rveld {
namespace {

// ---- Control strings ---------------------------------------------------------------------

// A code text field of the printer record with its control bytes and their
// number: EDIT_CODE on the three.
struct CodeTextField {
  std::string_view field;  // "PRN:PICA"
  bool (*edit)(Vu3pntrRecord&);
  std::string_view (*typed)(const Vu3pntrRecord&);  // the code text as it stands
};
#define DK_CODE_TEXT(NAME)                                                                       \
  CodeTextField {                                                                                \
    "PRN:" #NAME,                                                                                \
        [](Vu3pntrRecord& p) { return EditCode(p.NAME, p.HEX_GRP.NAME##X, p.HEX_GRP.NAME##L); }, \
        [](const Vu3pntrRecord& p) { return p.NAME.raw(); }                                      \
  }
constexpr std::array kCodeTexts = {
    DK_CODE_TEXT(SETUP),     DK_CODE_TEXT(FINISHUP), DK_CODE_TEXT(PICA),
    DK_CODE_TEXT(ELITE),     DK_CODE_TEXT(COND_BEG), DK_CODE_TEXT(COND_END),
    DK_CODE_TEXT(DBW_BEG),   DK_CODE_TEXT(DBW_END),  DK_CODE_TEXT(SUPER_BEG),
    DK_CODE_TEXT(SUPER_END), DK_CODE_TEXT(SUB_BEG),  DK_CODE_TEXT(SUB_END),
    DK_CODE_TEXT(ENH_BEG),   DK_CODE_TEXT(ENH_END),  DK_CODE_TEXT(EMP_BEG),
    DK_CODE_TEXT(EMP_END),   DK_CODE_TEXT(ITA_BEG),  DK_CODE_TEXT(ITA_END),
    DK_CODE_TEXT(UTL),       DK_CODE_TEXT(NLQ),      DK_CODE_TEXT(HSD),
    DK_CODE_TEXT(UND_BEG),   DK_CODE_TEXT(UND_END),  DK_CODE_TEXT(CHR1),
    DK_CODE_TEXT(CHR2),      DK_CODE_TEXT(CHR3),     DK_CODE_TEXT(CHR4),
    DK_CODE_TEXT(USR1_BEG),  DK_CODE_TEXT(USR1_END), DK_CODE_TEXT(USR2_BEG),
    DK_CODE_TEXT(USR2_END),  DK_CODE_TEXT(USR3_BEG), DK_CODE_TEXT(USR3_END),
    DK_CODE_TEXT(USR4_BEG),  DK_CODE_TEXT(USR4_END),
};
#undef DK_CODE_TEXT

// A control string field left forward: normalized and shown, or refused
// with a beep and edited again (the text stays as typed); a text that
// fills the field or would not fit it normalized is refused with a message.
void EditCodeText(ProgramContext& ctx, FormRun& run, int n) {
  const FormField& edited = *run.member().field_numbered(n);
  auto code = std::find_if(kCodeTexts.begin(), kCodeTexts.end(),
                           [&](const CodeTextField& c) { return c.field == edited.field; });
  if (code == kCodeTexts.end()) return;
  const std::string_view typed = code->typed(Rveld(ctx).PRN.rec());
  // The field scrolls: it takes all that the record's code text holds.
  const std::string_view refused = CodeTextFitsField(typed, typed.size());
  if (!refused.empty()) {
    run.fail(refused, n);
    return;
  }
  if (!code->edit(Rveld(ctx).PRN.rec())) {
    ctx.screens.beep();
    run.select(n);
    return;
  }
  ctx.screens.show(n);
}

// ---- Hooks ------------------------------------------------------------------------------

constexpr size_t kOpenedAs = 0;  // locals(): the action code the form opened with

// An add starts from an empty record.
void ClearForAdd(ProgramContext& ctx, FormRun& run) {
  run.locals()[kOpenedAs] = ctx.action;
  if (ctx.action == action::kAdd) run.file().clear();
}

// Page 1 is stored: page 2 changes the same record. Left without
// completing it, page 1 stays open at its pause field, its next write a
// change.
void GoOnToPage2(ProgramContext& ctx, FormRun& run) {
  if (run.locals()[kOpenedAs] == action::kDelete) return;
  ctx.action = action::kChange;
  (void)ctx.call("UPD_PRN2");
  if (ctx.action == action::kDone) return;
  ctx.action = action::kChange;
  run.resume(run.member().confirmation_field());
}

// The slots of UPDCNFG in screen order, each a printer and its port.
struct Slot {
  std::string_view printer;
  std::string_view port;
};
constexpr Slot kSlots[] = {
    {.printer = "CFG:PNTRA", .port = "CFG:PORTA"},
    {.printer = "CFG:PNTRB", .port = "CFG:PORTB"},
    {.printer = "CFG:PNTRC", .port = "CFG:PORTC"},
    {.printer = "CFG:PNTRD", .port = "CFG:PORTD"},
};

// UPDCNFG: a slot B to D left without a printer has no port: the port is
// cleared and not checked, and the cursor goes on to the next slot's
// printer (a completion pass goes on from there).
void SlotWithoutPrinter(ProgramContext& ctx, FormRun& run, const FormLookup& lookup,
                        bool read, bool chosen) {
  if (read || chosen || !lookup.blank_allowed) return;
  const auto slot = std::find_if(std::begin(kSlots), std::end(kSlots),
                                 [&](const Slot& s) { return s.printer == lookup.field; });
  if (slot == std::end(kSlots)) return;
  const FormMember& form = run.member();
  (void)ResolveField(ctx, slot->port).set_text("");
  ctx.screens.show(form.field_number(slot->port));
  // The next slot's printer; after the last slot, the pause field.
  const int next = slot + 1 != std::end(kSlots) ? form.field_number((slot + 1)->printer)
                                                : form.confirmation_field();
  if (!ctx.screens.in_completion()) {
    run.select(next);
  } else if (next == form.confirmation_field()) {
    run.select(form.closing_field());  // the pass takes the pause field as accepted
  } else {
    run.select(next);
    ctx.screens.start_completion();
  }
}

constexpr FormHooks kPrinterPage1Hooks{
    .on_entry = ClearForAdd, .after_field = EditCodeText, .after_write = GoOnToPage2};
constexpr FormHooks kPrinterPage2Hooks{.after_field = EditCodeText};
constexpr FormHooks kPortHooks{.on_entry = ClearForAdd};
constexpr FormHooks kSlotHooks{.after_lookup = SlotWithoutPrinter};

// ---- UPD_PRN ------------------------------------------------------------------------------

constexpr uint8_t kBegin = 18, kEnd = 41, kShown = 20;  // code text fields: columns, width

constexpr FormText kPrinterPage1Texts[] = {
    {2, 3, "Printer:  1  of  2"},        {6, 25, "Begin"},    {6, 49, "End"},
    {17, 21, "Press <ENTER> to accept"}, {18, 10, "F1 Help"}, {18, 40, "CTL+ESC Cancel"},
};
// clang-format off
constexpr FormField kPrinterPage1Fields[] = {
    {.row = 3, .col = 21, .prompt = "Printer Name   ", .field = "PRN:ID", .kind = FieldKind::kText, .width = 20, .attrs = kRequired | kLeft},
    {.row = 4, .col = 21, .prompt = "Setup String   ", .field = "PRN:SETUP", .kind = FieldKind::kText, .width = 40},
    {.row = 5, .col = 21, .prompt = "Finishup String", .field = "PRN:FINISHUP", .kind = FieldKind::kText, .width = 40},
    {.row = 7, .col = kBegin, .prompt = "Pica        ", .field = "PRN:PICA", .kind = FieldKind::kText, .width = kShown},
    {.row = 8, .col = kBegin, .prompt = "Elite       ", .field = "PRN:ELITE", .kind = FieldKind::kText, .width = kShown},
    {.row = 9, .col = kBegin, .prompt = "Condensed   ", .field = "PRN:COND_BEG", .kind = FieldKind::kText, .width = kShown},
    {.row = 9, .col = kEnd, .field = "PRN:COND_END", .kind = FieldKind::kText, .width = kShown},
    {.row = 10, .col = kBegin, .prompt = "Double Width", .field = "PRN:DBW_BEG", .kind = FieldKind::kText, .width = kShown},
    {.row = 10, .col = kEnd, .field = "PRN:DBW_END", .kind = FieldKind::kText, .width = kShown},
    {.row = 11, .col = kBegin, .prompt = "Super-script", .field = "PRN:SUPER_BEG", .kind = FieldKind::kText, .width = kShown},
    {.row = 11, .col = kEnd, .field = "PRN:SUPER_END", .kind = FieldKind::kText, .width = kShown},
    {.row = 12, .col = kBegin, .prompt = "Sub-script  ", .field = "PRN:SUB_BEG", .kind = FieldKind::kText, .width = kShown},
    {.row = 12, .col = kEnd, .field = "PRN:SUB_END", .kind = FieldKind::kText, .width = kShown},
    {.row = 13, .col = kBegin, .prompt = "Enhanced    ", .field = "PRN:ENH_BEG", .kind = FieldKind::kText, .width = kShown},
    {.row = 13, .col = kEnd, .field = "PRN:ENH_END", .kind = FieldKind::kText, .width = kShown},
    {.row = 14, .col = kBegin, .prompt = "Emphasized  ", .field = "PRN:EMP_BEG", .kind = FieldKind::kText, .width = kShown},
    {.row = 14, .col = kEnd, .field = "PRN:EMP_END", .kind = FieldKind::kText, .width = kShown},
    {.row = 15, .col = kBegin, .prompt = "Italics     ", .field = "PRN:ITA_BEG", .kind = FieldKind::kText, .width = kShown},
    {.row = 15, .col = kEnd, .field = "PRN:ITA_END", .kind = FieldKind::kText, .width = kShown},
    {.row = 16, .col = kBegin, .prompt = "Underline   ", .field = "PRN:UND_BEG", .kind = FieldKind::kText, .width = kShown},
    {.row = 16, .col = kEnd, .field = "PRN:UND_END", .kind = FieldKind::kText, .width = kShown},
};

// ---- UPD_PRN2 -----------------------------------------------------------------------------

constexpr FormText kPrinterPage2Texts[] = {
    {2, 3, "Printer:  2  of  2"}, {3, 4, "Printer Name:"}, {11, 8, "User"}, {11, 25, "Begin"},
    {11, 49, "End"}, {16, 21, "Press <ENTER> to accept"}, {17, 10, "F1 Help"}, {17, 40, "CTL+ESC Cancel"},
};
constexpr FormField kPrinterPage2Fields[] = {
    {.row = 4, .col = kBegin, .prompt = "Utility     ", .field = "PRN:UTL", .kind = FieldKind::kText, .width = kShown},
    {.row = 5, .col = kBegin, .prompt = "NLQ         ", .field = "PRN:NLQ", .kind = FieldKind::kText, .width = kShown},
    {.row = 6, .col = kBegin, .prompt = "High Speed  ", .field = "PRN:HSD", .kind = FieldKind::kText, .width = kShown},
    {.row = 7, .col = kBegin, .prompt = "Char. set 1 ", .field = "PRN:CHR1", .kind = FieldKind::kText, .width = kShown},
    {.row = 8, .col = kBegin, .prompt = "Char. set 2 ", .field = "PRN:CHR2", .kind = FieldKind::kText, .width = kShown},
    {.row = 9, .col = kBegin, .prompt = "Char. set 3 ", .field = "PRN:CHR3", .kind = FieldKind::kText, .width = kShown},
    {.row = 10, .col = kBegin, .prompt = "Char. set 4 ", .field = "PRN:CHR4", .kind = FieldKind::kText, .width = kShown},
    {.row = 12, .col = 4, .field = "PRN:USR1_LBL", .kind = FieldKind::kText, .width = 10},
    {.row = 12, .col = kBegin, .field = "PRN:USR1_BEG", .kind = FieldKind::kText, .width = kShown},
    {.row = 12, .col = kEnd, .field = "PRN:USR1_END", .kind = FieldKind::kText, .width = kShown},
    {.row = 13, .col = 4, .field = "PRN:USR2_LBL", .kind = FieldKind::kText, .width = 10},
    {.row = 13, .col = kBegin, .field = "PRN:USR2_BEG", .kind = FieldKind::kText, .width = kShown},
    {.row = 13, .col = kEnd, .field = "PRN:USR2_END", .kind = FieldKind::kText, .width = kShown},
    {.row = 14, .col = 4, .field = "PRN:USR3_LBL", .kind = FieldKind::kText, .width = 10},
    {.row = 14, .col = kBegin, .field = "PRN:USR3_BEG", .kind = FieldKind::kText, .width = kShown},
    {.row = 14, .col = kEnd, .field = "PRN:USR3_END", .kind = FieldKind::kText, .width = kShown},
    {.row = 15, .col = 4, .field = "PRN:USR4_LBL", .kind = FieldKind::kText, .width = 10},
    {.row = 15, .col = kBegin, .field = "PRN:USR4_BEG", .kind = FieldKind::kText, .width = kShown},
    {.row = 15, .col = kEnd, .field = "PRN:USR4_END", .kind = FieldKind::kText, .width = kShown},
};
constexpr FormDisplay kPrinterName[] = {{.row = 3, .col = 18, .field = "PRN:ID", .width = 20}};

// ---- UPDPORT ------------------------------------------------------------------------------

constexpr FormText kPortTexts[] = {{5, 9, "Press ENTER to accept"}};
constexpr FormField kPortFields[] = {
    {.row = 4, .col = 24, .prompt = "Name of Port", .field = "POR:NAME", .kind = FieldKind::kText, .width = 4, .attrs = kRequired | kUpper | kLeft},
};

// ---- UPDCNFG ------------------------------------------------------------------------------

constexpr FormText kSlotTexts[] = {
    {1, 14, "Setup Printer/Port"}, {4, 10, "Printer                Port"}, {6, 7, "A:"}, {7, 7, "B:"},
    {8, 7, "C:"}, {9, 7, "D:"}, {11, 12, "Press ENTER to accept"},
};
constexpr FormField kSlotFields[] = {
    {.row = 6, .col = 10, .field = "CFG:PNTRA", .kind = FieldKind::kText, .width = 20, .attrs = kLeft},
    {.row = 6, .col = 33, .field = "CFG:PORTA", .kind = FieldKind::kText, .width = 4, .attrs = kUpper | kLeft},
    {.row = 7, .col = 10, .field = "CFG:PNTRB", .kind = FieldKind::kText, .width = 20, .attrs = kLeft},
    {.row = 7, .col = 33, .field = "CFG:PORTB", .kind = FieldKind::kText, .width = 4, .attrs = kUpper | kLeft},
    {.row = 8, .col = 10, .field = "CFG:PNTRC", .kind = FieldKind::kText, .width = 20, .attrs = kLeft},
    {.row = 8, .col = 33, .field = "CFG:PORTC", .kind = FieldKind::kText, .width = 4, .attrs = kUpper | kLeft},
    {.row = 9, .col = 10, .field = "CFG:PNTRD", .kind = FieldKind::kText, .width = 20, .attrs = kLeft},
    {.row = 9, .col = 33, .field = "CFG:PORTD", .kind = FieldKind::kText, .width = 4, .attrs = kUpper | kLeft},
};
// Every slot's printer and port must be on file; slot A always has a
// printer, slots B to D may be left without one.
constexpr FormLookup SlotPrinter(std::string_view field, bool blank_allowed) {
  return {.field = field, .blank_allowed = blank_allowed, .key = "PRN:PNTR_KEY",
          .key_field = "PRN:ID", .list = "VUPNTR", .copies = {FieldCopy{field, "PRN:ID"}}};
}
constexpr FormLookup SlotPort(std::string_view field) {
  return {.field = field, .blank_allowed = false, .key = "POR:PORT_KEY",
          .key_field = "POR:NAME", .list = "VUPORT", .copies = {FieldCopy{field, "POR:NAME"}}};
}
// Each slot's printer and port in screen order.
constexpr auto kSlotLookups = [] {
  std::array<FormLookup, 2 * std::size(kSlots)> lookups{};
  for (size_t k = 0; k < std::size(kSlots); ++k) {
    lookups[2 * k] = SlotPrinter(kSlots[k].printer, k > 0);
    lookups[2 * k + 1] = SlotPort(kSlots[k].port);
  }
  return lookups;
}();

constexpr Attr kPrinterColour = 0x57, kPortColour = 0x5F;
// Both pages of the printer form: page 2, whose fields need a row less,
// opens over page 1 and must hide all of it, its bottom frame included.
constexpr uint8_t kPrinterRows = 19;

constexpr FormMember kForms[] = {
    {.name = "UPD_PRN", .help_id = "SETUP3",
     .msg_row = 2, .msg_col = 29, .file = "VU3PNTR.DAT",
     .duplicate_key = "PRN:PNTR_KEY", .duplicate_after = "PRN:ID",
     .texts = kPrinterPage1Texts, .fields = kPrinterPage1Fields, .hooks = &kPrinterPage1Hooks,
     .window = FormWindow{.rows = kPrinterRows, .cols = 64, .colour = kPrinterColour},
     .pause = FormPause{.row = 17, .col = 44}, .guard_changes = true},
    {.name = "UPD_PRN2", .help_id = "SETUP4",
     .msg_row = 2, .msg_col = 29, .file = "VU3PNTR.DAT",
     .texts = kPrinterPage2Texts, .fields = kPrinterPage2Fields, .hooks = &kPrinterPage2Hooks,
     .displays = kPrinterName,
     .window = FormWindow{.rows = kPrinterRows, .cols = 64, .colour = kPrinterColour},
     .pause = FormPause{.row = 16, .col = 44}, .guard_changes = true},
    {.name = "UPDPORT", .help_id = "SETUP8",
     .msg_row = 2, .msg_col = 4, .file = "VU3PORT.DAT",
     .duplicate_key = "POR:PORT_KEY", .duplicate_after = "POR:NAME",
     .texts = kPortTexts, .fields = kPortFields, .hooks = &kPortHooks,
     .window = FormWindow{.rows = 7, .cols = 37, .colour = kPortColour},
     .pause = FormPause{.row = 5, .col = 31}, .guard_changes = true},
    // Called with the action code 2 on record 1 as the caller read it.
    {.name = "UPDCNFG", .help_id = "UPDCNFG",
     .msg_row = 2, .msg_col = 7, .file = "VU3CNFG.DAT",
     .texts = kSlotTexts, .fields = kSlotFields, .lookups = kSlotLookups, .hooks = &kSlotHooks,
     .window = FormWindow{.rows = 14, .cols = 43, .colour = kPortColour},
     .pause = FormPause{.row = 11, .col = 33}, .guard_changes = true},
};
// clang-format on

}  // namespace

std::span<const FormMember> RveldForms() { return kForms; }

const FormMember* FindRveldForm(std::string_view name) {
  auto it = std::find_if(std::begin(kForms), std::end(kForms),
                         [&](const FormMember& m) { return m.name == name; });
  return it == std::end(kForms) ? nullptr : &*it;
}

}  // namespace dk::rveld
