#include "rveld/printer_setup.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "families/code_lookup.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/stop_message.h"
#include "rveld/printer_store.h"
#include "rveld/printer_test.h"
#include "rveld/rveld_menus.h"

namespace dk::rveld {
namespace {

// ---- UPDCNFG --------------------------------------------------------------------------
constexpr std::array kCnfgBoxes = {BoxLayout{.rows = 14, .cols = 43}};
constexpr std::array kCnfgTexts = {
    TextLayout{.row = 1, .col = 14, .text = "Setup Printer/Port"},
    TextLayout{.row = 4, .col = 10, .text = "Printer                Port"},
    TextLayout{.row = 6, .col = 7, .text = "A:"},
    TextLayout{.row = 7, .col = 7, .text = "B:"},
    TextLayout{.row = 8, .col = 7, .text = "C:"},
    TextLayout{.row = 9, .col = 7, .text = "D:"},
    TextLayout{.row = 11, .col = 12, .text = "Press ENTER to accept"},
};
constexpr FieldLayout SlotPrinterField(int row) {
  return {.kind = FieldKind::kText,
          .row = row,
          .col = 10,
          .width = 20,
          .flags = FieldFlag::kLeftJustify};
}
constexpr FieldLayout SlotPortField(int row) {
  return {.kind = FieldKind::kText,
          .row = row,
          .col = 33,
          .width = 4,
          .flags = FieldFlag::kUpper | FieldFlag::kLeftJustify};
}
constexpr std::array kCnfgFields = {
    FieldLayout{.kind = FieldKind::kHidden, .row = 6, .col = 10},
    SlotPrinterField(6),
    SlotPortField(6),
    SlotPrinterField(7),
    SlotPortField(7),
    SlotPrinterField(8),
    SlotPortField(8),
    SlotPrinterField(9),
    SlotPortField(9),
    FieldLayout{.kind = FieldKind::kPause, .row = 11, .col = 33},
    FieldLayout{.kind = FieldKind::kHidden, .row = 11, .col = 33},
};
constexpr std::array kCnfgDisplays = {
    FieldLayout{.kind = FieldKind::kText, .row = 2, .col = 7, .width = 30},
};
constexpr ScreenLayout kCnfgForm{.rows = 14,
                                 .cols = 43,
                                 .base = 0x5F,
                                 .help_id = "UPDCNFG",
                                 .boxes = kCnfgBoxes,
                                 .texts = kCnfgTexts,
                                 .fields = kCnfgFields,
                                 .displays = kCnfgDisplays};
constexpr int kCnfgPause = 10;
constexpr int kCnfgClosing = 11;

// Field n of the slot form: 2 + 2 * slot is a printer, one more its port.
bool IsSlotPrinter(int n) { return n >= 2 && n <= 9 && n % 2 == 0; }
int SlotOf(int n) { return (n - 2) / 2; }

// ---- The setup menu -----------------------------------------------------------------------
// A window of 10 by 30 in the middle of the screen.
// The rest of the screen is shaded like the reports menus behind it.
constexpr std::array kMainFills = {menus::MenuFill{1, 1, 25, 80, '\xB2', 0x0A},
                                   menus::MenuFill{8, 26, 17, 55, ' ', 0x3F}};
constexpr std::array kMainFrames = {
    menus::MenuFrame{.top = 8, .left = 26, .bottom = 17, .right = 55, .colour = 0x3F}};
constexpr std::array kMainTexts = {
    menus::MenuText{9, 32, "Printer Setup", 0x3F},
    menus::MenuText{9, 46, "Menu", 0x3E},
};
constexpr std::array kMainItems = {
    menus::MenuItem{" Quit ", 12, 30, 0x3F, menus::Leave()},
    menus::MenuItem{" Setup Printers ", 13, 30, 0x3F, menus::Call("SHOPNTR")},
    menus::MenuItem{" Setup Ports ", 14, 30, 0x3F, menus::Call("SHOPORT")},
    menus::MenuItem{" Test a Printer Setup ", 15, 30, 0x3F, menus::Call("SELPRINTER")},
};
constexpr menus::MenuDecl kSetupMenu{.name = "MAIN",
                                     .help_id = "SETUP1",
                                     .base_colour = 0x07,
                                     .shape = menus::MenuShape::kLeadingFields,
                                     .fills = kMainFills,
                                     .frames = kMainFrames,
                                     .texts = kMainTexts,
                                     .items = kMainItems};

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The printer or port `name` is on file, or the user picked one from `list`,
// which then replaces it; false when the list was left without a pick. The
// record found or picked stays in the file's buffer.
template <class Rec, int N>
bool OnFile(RveldContext& ctx, File<Rec>& file, String<N> Rec::*member, KeyRef key,
            std::string_view list, String<N>& name) {
  file.clear();
  file.rec().*member = name.text();
  families::LookupResult result = families::LookUpCode(ctx, file, key, list);
  if (result == families::LookupResult::kPicked) name = (file.rec().*member).text();
  return result != families::LookupResult::kNotPicked;
}

}  // namespace

void PrSetup(RveldContext& ctx) {
  std::string name;
  do {
    name = "VU3" + std::to_string(ctx.random_number()) + ".TMP";
  } while (FileExists(ctx.path(name)));
  ctx.report_file = name;
  RunRveldMenu(ctx, kSetupMenu);
  std::remove(ctx.path(name).c_str());
}

void UpdCnfg(RveldContext& ctx) {
  Screens& screens = ctx.screens;
  ScopedScreen form(screens, kCnfgForm);
  Vu3cnfgRecord& cfg = ctx.CFG.rec();
  Vu3cnfgRecord kept = cfg;
  std::array<String<20>*, 4> printers = {&cfg.PNTRA, &cfg.PNTRB, &cfg.PNTRC, &cfg.PNTRD};
  std::array<String<4>*, 4> ports = {&cfg.PORTA, &cfg.PORTB, &cfg.PORTC, &cfg.PORTD};
  for (int slot = 0; slot < 4; ++slot) {
    screens.bind(2 + 2 * slot, VarRef::Of(*printers[slot]));
    screens.bind(3 + 2 * slot, VarRef::Of(*ports[slot]));
  }
  screens.bind_display(1, VarRef::Of(ctx.message));
  ctx.message = "Record will be Changed";
  screens.show();

  // The check of field n; false when the field is to be edited again.
  auto check = [&](int n) {
    if (IsSlotPrinter(n)) {
      int slot = SlotOf(n);
      String<20>& printer = *printers[slot];
      if (slot > 0 && printer.blank()) {
        ports[slot]->set("");
        screens.show(n + 1);
        screens.select(n + 2);  // the next slot's printer (or the pause field)
        return true;
      }
      if (!OnFile(ctx, ctx.PRN, &Vu3pntrRecord::ID, PRN::PNTR_KEY, "VUPNTR", printer)) return false;
      screens.show(n);
      return true;
    }
    if (n >= 3 && n <= 9) {
      String<4>& port = *ports[SlotOf(n)];
      if (!OnFile(ctx, ctx.POR, &Vu3portRecord::NAME, POR::PORT_KEY, "VUPORT", port)) return false;
      screens.show(n);
      return true;
    }
    return true;
  };
  // Writes record 1 unless another station changed it since the form read
  // it; false when it did (the stored record is shown instead).
  auto write = [&] {
    Vu3cnfgRecord mine = cfg;
    if (!ReadRecord1(ctx.CFG).ok()) return false;
    if (std::memcmp(&cfg, &kept, sizeof kept) != 0) {
      kept = cfg;
      ctx.message = "CHANGED BY ANOTHER STATION";
      screens.show();
      screens.select(2);
      screens.beep();
      return false;
    }
    cfg = mine;
    if (Status s = ctx.CFG.put(); !s.ok()) {
      StopMessage(screens, s.text(), ctx.quit);
      return false;
    }
    return true;
  };

  for (;;) {
    screens.clear_alerts();
    screens.alert(key::kReject);
    screens.alert(key::kAccept);
    int k = screens.accept();
    if (k == key::kReject) return;
    int from = screens.field();
    bool pass = k == key::kAccept;
    if (pass) screens.update();
    if (!pass && from == 1) {
      if (k == key::kEsc) return;
      continue;
    }
    if (!pass && from == kCnfgPause && k != key::kEnter) {
      screens.beep();
      screens.select(kCnfgPause);
      continue;
    }
    // Without the accept key only the field just completed is checked.
    int last = pass ? kCnfgClosing : from;
    bool stopped = false;
    for (int n = from; n <= last && !stopped; ++n) {
      if (n == kCnfgClosing) break;
      bool skip_port = IsSlotPrinter(n) && SlotOf(n) > 0 && printers[SlotOf(n)]->blank();
      if (!check(n)) {
        screens.beep();
        screens.select(n);
        stopped = true;
      } else if (skip_port) {
        ++n;  // the port of a slot without a printer is not checked
      }
    }
    if (stopped) continue;
    if (last == kCnfgClosing || from == kCnfgClosing) {
      if (write()) {
        ctx.action = action::kDone;
        return;
      }
    }
  }
}

bool CallPrinterSetupProcedure(RveldContext& ctx, std::string_view name) {
  if (name == "SELPRINTER") {
    SelPrinter(ctx);
    return true;
  }
  return false;
}

}  // namespace dk::rveld
