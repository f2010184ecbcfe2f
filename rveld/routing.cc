#include "rveld/routing.h"

#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/help_file.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/stop_message.h"
#include "rveld/code_text.h"
#include "rveld/file_valid.h"
#include "families/note.h"
#include "rveld/output_device.h"
#include "rveld/port_settings.h"
#include "rveld/printer_features.h"
#include "rveld/printer_setup.h"
#include "rveld/printer_store.h"
#include "rveld/report_copy.h"
#include "rveld/report_details.h"
#include "rveld/report_pdf.h"
#include "rveld/viewer.h"
#include "runtime/text/regular_file.h"
#include "runtime/text/shown_text.h"

namespace dk::rveld {
namespace {

// ---- A menu field whose items have descriptions --------------------------------------
// The description of the item under the bar shows in a display of its own
// while the user moves the bar, so the procedure moves the bar itself.

struct DescribedChoices {
  std::span<const Choice> items;
  std::span<const std::string_view> descriptions;
};

// The windows of a described menu show the description as display 1.
constexpr int kDescriptionDisplay = 1;

// The description of item `choice` ("" for none) into the display's variable.
void ShowDescription(Screens& screens, const DescribedChoices& menu, int choice,
                     std::string* shown) {
  shown->clear();
  if (choice >= 1 && choice <= static_cast<int>(menu.descriptions.size()))
    *shown = menu.descriptions[choice - 1];
  screens.show_display(kDescriptionDisplay);
}

// The choice a moving key leads to, or 0 when the key moves nothing.
int MovedChoice(const DescribedChoices& menu, int choice, int k) {
  const int n = static_cast<int>(menu.items.size());
  if (choice < 1) choice = 1;
  switch (k) {
    case key::kLeft:
    case key::kShiftTab:
      return choice > 1 ? choice - 1 : n;
    case key::kRight:
    case key::kTab:
      return choice < n ? choice + 1 : 1;
    case key::kHome:
      return 1;
    case key::kEnd:
      return n;
    default:
      break;
  }
  if (key::IsPrintable(k)) {
    for (int step = 1; step <= n; ++step) {
      int c = (choice - 1 + step) % n + 1;
      std::string_view text = menu.items[c - 1].text;
      size_t first = text.find_first_not_of(' ');
      if (first != std::string_view::npos &&
          std::toupper(static_cast<unsigned char>(text[first])) ==
              std::toupper(static_cast<unsigned char>(k)))
        return c;
    }
  }
  return 0;
}

void AlertMovingKeys(Screens& screens) {
  for (int k : {key::kLeft, key::kRight, key::kTab, key::kShiftTab, key::kHome, key::kEnd})
    screens.alert(k);
  screens.alert(32, 126);
}

// The windows of a described menu (the route and not-ready windows): a
// hidden leading field, then the menu.
enum MenuWindowField { kMenuLeading = 1, kMenuChoices = 2 };
// What working such a window gives when no item was chosen; an item
// chosen gives its number, counted from 1 in the order of its choices.
constexpr int kNoChoice = 0;

// ---- ROUTE_FILE's window ----------------------------------------------------------------
enum RouteChoice { kToScreen = 1, kToPrinter = 2, kToDisk = 3 };
constexpr std::array kRouteChoices = {
    Choice{.text = "Screen", .row = 3, .col = 23},
    Choice{.text = "Printer", .row = 3, .col = 31},
    Choice{.text = "Disk", .row = 3, .col = 40},
};
constexpr std::array<std::string_view, 3> kRouteDescriptions = {
    "Send Report to Screen for Viewing",
    " Print the Report on the Printer",
    "   Print the report to a file",
};
static_assert(kRouteChoices[kToScreen - 1].text == "Screen" &&
              kRouteChoices[kToPrinter - 1].text == "Printer" &&
              kRouteChoices[kToDisk - 1].text == "Disk");
constexpr DescribedChoices kRouteMenu{kRouteChoices, kRouteDescriptions};
constexpr std::array kRouteBoxes = {BoxLayout{.rows = 7, .cols = 47}};
constexpr std::array kRouteTexts = {
    TextLayout{.row = 3, .col = 6, .text = "Send report to:"},
    TextLayout{.row = 3, .col = 29, .text = ","},
    TextLayout{.row = 3, .col = 38, .text = ","},
    TextLayout{.row = 6, .col = 10, .text = "F1", .attr = 0x2E},
    TextLayout{.row = 6, .col = 13, .text = "Help"},
    TextLayout{.row = 6, .col = 30, .text = "ESC", .attr = 0x2E},
    TextLayout{.row = 6, .col = 34, .text = "Quit"},
};
constexpr std::array kRouteFields = {
    FieldLayout{.kind = FieldKind::kHidden, .row = 3, .col = 23},
    FieldLayout{.kind = FieldKind::kMenu, .row = 3, .col = 23, .items = kRouteChoices},
};
constexpr std::array kRouteDisplays = {
    FieldLayout{.kind = FieldKind::kText, .row = 4, .col = 8, .width = 35}};
constexpr ScreenLayout kRouteWindow{.rows = 7,
                                    .cols = 47,
                                    .base = 0x2F,
                                    .help_id = "ROUTE",
                                    .boxes = kRouteBoxes,
                                    .texts = kRouteTexts,
                                    .fields = kRouteFields,
                                    .displays = kRouteDisplays};

// ---- The "Printing report" windows --------------------------------------------------
constexpr std::array kPrintingBoxes = {BoxLayout{.rows = 6, .cols = 38}};
constexpr std::array kPrintingTexts = {
    TextLayout{.row = 3, .col = 12, .text = "Printing report ...."},
    TextLayout{.row = 5, .col = 10, .text = "(Press ESC to Cancel)"},
};
constexpr ScreenLayout kPrintingWindow{
    .rows = 6, .cols = 38, .base = 0x71, .boxes = kPrintingBoxes, .texts = kPrintingTexts};
constexpr std::array kDiskBoxes = {BoxLayout{.rows = 5, .cols = 38}};
constexpr std::array kDiskTexts = {TextLayout{.row = 3, .col = 12, .text = "Printing report ...."}};
constexpr ScreenLayout kDiskWindow{
    .rows = 5, .cols = 38, .base = 0x71, .boxes = kDiskBoxes, .texts = kDiskTexts};

// ---- The copies and file name windows ------------------------------------------------
// The slot letters are the items of the letter field, standing in the
// list of slots, so the chosen slot is highlighted there.
constexpr std::array kSlotLetters = {
    Choice{.text = "A", .row = 5, .col = 18},
    Choice{.text = "B", .row = 6, .col = 18},
    Choice{.text = "C", .row = 7, .col = 18},
    Choice{.text = "D", .row = 8, .col = 18},
};
constexpr std::array kCopiesBoxes = {BoxLayout{.rows = 13, .cols = 51}};
constexpr std::array kCopiesTexts = {
    TextLayout{.row = 2, .col = 3, .text = "How Many Copies?"},
    TextLayout{.row = 2, .col = 25, .text = "(1 to 9)"},
    TextLayout{.row = 3, .col = 3, .text = "Use Printer    :"},
    TextLayout{.row = 4, .col = 22, .text = "Printer             Port"},
    TextLayout{.row = 10, .col = 15, .text = "Press ENTER to Continue"},
    TextLayout{.row = 11, .col = 5, .text = "F1", .attr = 0x2E},
    TextLayout{.row = 11, .col = 8, .text = "Help"},
    TextLayout{.row = 11, .col = 15, .text = "F4", .attr = 0x2E},
    TextLayout{.row = 11, .col = 18, .text = "Setup Printer/Port"},
    TextLayout{.row = 11, .col = 39, .text = "ESC", .attr = 0x2E},
    TextLayout{.row = 11, .col = 43, .text = "Quit"},
};
constexpr std::array kCopiesFields = {
    FieldLayout{.kind = FieldKind::kHidden, .row = 2, .col = 20},
    FieldLayout{.kind = FieldKind::kNumber,
                .row = 2,
                .col = 20,
                .mask = "9",
                .flags = FieldFlag::kRequired | FieldFlag::kNumLock},
    FieldLayout{.kind = FieldKind::kOption, .row = 3, .col = 20, .width = 1, .items = kSlotLetters},
    FieldLayout{.kind = FieldKind::kPause, .row = 10, .col = 38},
    FieldLayout{.kind = FieldKind::kHidden, .row = 10, .col = 38},
};
// The slots' printers and ports beside their letters, then the window's
// last row: where the port prints, or why a file name is refused.
constexpr int kSlots = 4, kFirstSlotRow = 5;
constexpr int kPrinterDisplay = 1, kPortDisplay = kPrinterDisplay + kSlots;
constexpr int kMessageDisplay = kPortDisplay + kSlots;
constexpr int kMessageWidth = 47;
constexpr std::array<FieldLayout, 2 * kSlots + 1> SlotDisplays() {
  std::array<FieldLayout, 2 * kSlots + 1> d{};
  for (int i = 0; i < kSlots; ++i) {
    d[kPrinterDisplay - 1 + i] = {
        .kind = FieldKind::kText, .row = kFirstSlotRow + i, .col = 21, .width = 20};
    d[kPortDisplay - 1 + i] = {
        .kind = FieldKind::kText, .row = kFirstSlotRow + i, .col = 42, .width = 4};
  }
  d[kMessageDisplay - 1] = {.kind = FieldKind::kText, .row = 12, .col = 3, .width = kMessageWidth};
  return d;
}
constexpr std::array kSlotDisplays = SlotDisplays();
constexpr ScreenLayout kCopiesWindow{.rows = 13,
                                     .cols = 51,
                                     .base = 0x2F,
                                     .help_id = "GET_CPY2",
                                     .boxes = kCopiesBoxes,
                                     .texts = kCopiesTexts,
                                     .fields = kCopiesFields,
                                     .displays = kSlotDisplays};

constexpr std::array kNameTexts = {
    TextLayout{.row = 2, .col = 3, .text = "File Name  :"},
    TextLayout{.row = 3, .col = 3, .text = "Use Printer:"},
    TextLayout{.row = 4, .col = 22, .text = "Printer             Port"},
    TextLayout{.row = 10, .col = 15, .text = "Press ENTER to Continue"},
    TextLayout{.row = 11, .col = 5, .text = "F1", .attr = 0x2E},
    TextLayout{.row = 11, .col = 8, .text = "Help"},
    TextLayout{.row = 11, .col = 15, .text = "F4", .attr = 0x2E},
    TextLayout{.row = 11, .col = 18, .text = "Setup Printer/Port"},
    TextLayout{.row = 11, .col = 39, .text = "ESC", .attr = 0x2E},
    TextLayout{.row = 11, .col = 43, .text = "Quit"},
};
constexpr std::array kNameFields = {
    FieldLayout{.kind = FieldKind::kHidden, .row = 2, .col = 16},
    FieldLayout{.kind = FieldKind::kText,
                .row = 2,
                .col = 16,
                .width = 30,
                .flags = FieldFlag::kRequired | FieldFlag::kReplace},
    FieldLayout{.kind = FieldKind::kOption, .row = 3, .col = 16, .width = 1, .items = kSlotLetters},
    FieldLayout{.kind = FieldKind::kPause, .row = 10, .col = 38},
    FieldLayout{.kind = FieldKind::kHidden, .row = 10, .col = 38},
};
constexpr ScreenLayout kNameWindow{.rows = 13,
                                   .cols = 51,
                                   .base = 0x2F,
                                   .help_id = "GET_CPY2",
                                   .boxes = kCopiesBoxes,
                                   .texts = kNameTexts,
                                   .fields = kNameFields,
                                   .displays = kSlotDisplays};

enum SlotField { kLeading = 1, kFirstValue = 2, kLetter = 3, kPauseField = 4, kClosing = 5 };


String<20>& SlotPrinter(Vu3cnfgRecord& cfg, char letter) {
  switch (letter) {
    case 'B':
      return cfg.PNTRB;
    case 'C':
      return cfg.PNTRC;
    case 'D':
      return cfg.PNTRD;
    default:
      return cfg.PNTRA;
  }
}
String<4>& SlotPort(Vu3cnfgRecord& cfg, char letter) {
  switch (letter) {
    case 'B':
      return cfg.PORTB;
    case 'C':
      return cfg.PORTC;
    case 'D':
      return cfg.PORTD;
    default:
      return cfg.PORTA;
  }
}

// The report file's name without the "+" of a report appending to it.
std::string ReportName(const RveldContext& ctx) {
  std::string name(ctx.report_file.text());
  if (!name.empty() && name.front() == '+') name.erase(0, 1);
  return name;
}

// The device of `port` as the settings give it, refused (with the reason
// as its error) when it is a file the programs use or the report file
// itself: appending a report there would spoil a data file, or feed the
// copy its own output.
PortDevice DeviceForPort(RveldContext& ctx, std::string_view port) {
  PortDevice device = DeviceOfPort(ctx.port_settings, ctx.dir.path(), port);
  if (!device.path.empty() && device.error.empty())
    device.error = ProgramFileProblem(device.path, ctx.dir.path(), ReportName(ctx));
  return device;
}

// What the check of a field found.
enum class Check { kPass, kFail, kDone };

// Runs the checks from `from` to the closing field, as a completion pass;
// returns the first that does not pass, or kDone.
template <class CheckField>
Check RunChecks(Screens& screens, int from, CheckField check) {
  for (int n = std::max(from, static_cast<int>(kFirstValue)); n <= kClosing; ++n) {
    Check c = check(n);
    if (c == Check::kFail) {
      screens.select(n);
      return c;
    }
    if (c != Check::kPass) return c;
  }
  return Check::kDone;
}

// The window shared by GET_CPY and GET_FILENAME: the slot list, the slot
// letter and the write back of record 1.
class SlotWindow {
 public:
  // With `show_port` the window's last row says where the chosen slot's
  // port prints.
  SlotWindow(RveldContext& ctx, const ScreenLayout& layout, bool show_port)
      : ctx_(ctx), window_(ctx.screens, layout), show_port_(show_port) {
    load();
    ctx_.screens.bind(kLetter, VarRef::Of(letter_));
    ctx_.screens.hide_cursor();
  }

  // Shows `text` on the window's last row.
  void message(std::string text) {
    message_ = std::move(text);
    ctx_.screens.show_display(kMessageDisplay);
  }

  // Works the fields until the closing field is reached with every check
  // passed (true; record 1 is written back then), or the user leaves with
  // the reject key or with Esc on the leading field (false). F4 edits the
  // slots. `check_value` checks the first value field; with
  // `pause_takes_enter` the pause field beeps at any key but Enter.
  template <class CheckValue>
  bool work(CheckValue check_value, bool pause_takes_enter) {
    Screens& screens = ctx_.screens;
    auto check = [&](int n) {
      switch (n) {
        case kFirstValue:
          return check_value();
        case kLetter:
          return take_letter() ? Check::kPass : Check::kFail;
        case kClosing:
          write_back();
          return Check::kDone;
        default:
          return Check::kPass;
      }
    };
    for (;;) {
      screens.clear_alerts();
      screens.alert(key::kAccept);
      screens.alert(key::kReject);
      screens.alert(key::F(4));
      int k = screens.accept();
      if (k == key::kReject) return false;
      if (k == key::F(4)) {
        edit_slots();
        screens.select_current();
        continue;
      }
      Check result;
      if (k == key::kAccept) {
        screens.update();
        result = RunChecks(screens, screens.field(), check);
      } else if (screens.field() == kLeading) {
        if (k == key::kEsc) return false;
        continue;
      } else if (pause_takes_enter && screens.field() == kPauseField && k != key::kEnter) {
        screens.beep();
        screens.select(kPauseField);
        continue;
      } else {
        result = check(screens.field());
        if (result == Check::kFail) screens.select(screens.field());
      }
      if (result == Check::kFail) screens.beep();
      if (result == Check::kDone) return true;
    }
  }

 private:
  // Reads record 1 again and shows the list.
  void load() {
    have_record_ = ReadRecord1(ctx_.CFG).ok();
    if (!have_record_) ctx_.CFG.clear();
    if (letter_.blank())
      letter_ = have_record_ && !ctx_.CFG->LASTPNTR.blank() ? ctx_.CFG->LASTPNTR.text()
                                                            : std::string_view("A");
    Screens& screens = ctx_.screens;
    for (int i = 0; i < kSlots; ++i) {
      char letter = static_cast<char>('A' + i);
      screens.bind_display(kPrinterDisplay + i, VarRef::Of(SlotPrinter(ctx_.CFG.rec(), letter)));
      screens.bind_display(kPortDisplay + i, VarRef::Of(SlotPort(ctx_.CFG.rec(), letter)));
      screens.show_display(kPrinterDisplay + i);
      screens.show_display(kPortDisplay + i);
    }
    screens.bind_display(kMessageDisplay, VarRef::Of(message_));
    show_destination();
  }

  // "LPT1 = system default printer": where the chosen slot's port prints.
  void show_destination() {
    if (!show_port_) return;
    char letter = letter_.blank() ? 'A' : letter_.text().front();
    std::string port(SlotPort(ctx_.CFG.rec(), letter).text());
    std::string line;
    if (!port.empty()) {
      PortDevice device = DeviceForPort(ctx_, port);
      // The settings' words, shown as text: a control character in them
      // must not reach the terminal.
      line = ShownText(port + " = " + (device.error.empty() ? device.description : device.error),
                       TextCharset::kPc);
    }
    message(std::move(line));
  }

  // The letter's check: a slot with a printer becomes the one in use.
  bool take_letter() {
    char letter = letter_.blank() ? 'A' : letter_.text().front();
    const String<20>& printer = SlotPrinter(ctx_.CFG.rec(), letter);
    if (printer.blank()) return false;
    ctx_.printer = printer.text();
    ctx_.port = SlotPort(ctx_.CFG.rec(), letter).text();
    show_destination();
    return true;
  }

  // Writes record 1 back with the letter as the slot used last.
  void write_back() {
    if (!have_record_) return;
    if (!ReadRecord1(ctx_.CFG).ok()) return;
    ctx_.CFG->LASTPNTR = letter_.text();
    Status s = ctx_.CFG.put();
    if (!s.ok()) StopMessage(ctx_.screens, s.text(), ctx_.quit);
  }

  // F4: the slot form on record 1, then the list again.
  void edit_slots() {
    ctx_.action = action::kChange;
    if (ReadRecord1(ctx_.CFG).ok()) UpdCnfg(ctx_);
    load();
    ctx_.screens.show();
  }

  RveldContext& ctx_;
  ScopedScreen window_;
  bool show_port_;
  String<1> letter_;
  bool have_record_ = false;
  std::string message_;  // the window's last row
};

// ---- Printing and disk output ---------------------------------------------------------

// Reads the printer in use into the PRN buffer; when it has no record the
// stop message reports it and the cleared buffer answers (no control
// strings at all).
void ReadCurrentPrinter(RveldContext& ctx) {
  ctx.PRN->ID = ctx.printer.text();
  if (Status s = ctx.PRN.get(PRN::PNTR_KEY); !s.ok()) {
    ctx.PRN.clear();
    StopMessage(ctx.screens, "VU3PNTR: " + s.text(), ctx.quit);
  }
}

// The control strings of the current printer, read once per output: a
// missing printer shows the stop message once and gives blank strings.
std::array<std::string, 36> LoadControlStrings(RveldContext& ctx) {
  std::array<std::string, 36> strings;
  ReadCurrentPrinter(ctx);
  for (int code = 1; code <= 35; ++code) strings[code] = FeatureBytes(ctx.PRN.rec(), code);
  return strings;
}

using ReportFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The finished report file, read as bytes; null when it cannot be opened
// or is not a regular file (a FIFO in its place is not waited on).
ReportFile OpenReportFile(const std::string& path) {
  std::string error;
  return ReportFile(OpenRegularFile(path, &error).release(), &std::fclose);
}

// True when Esc (or the reject key) was typed; any other key typed is
// taken and dropped.
bool EscWaiting(Terminal& term) {
  if (term.key_waiting() == 0) return false;
  const int k = term.read_key();
  return k == key::kEsc || k == key::kReject;
}

// Copies the report `copies` times to the output.
CopyEnd CopyToOutput(RveldContext& ctx, std::FILE* report, Output& out, int copies) {
  std::array<std::string, 36> strings = LoadControlStrings(ctx);
  auto control = [&](int code) { return code >= 1 && code <= 35 ? strings[code] : std::string(); };
  auto cancelled = [&] { return EscWaiting(ctx.terminal); };
  for (int copy = 0; copy < copies; ++copy) {
    CopyEnd end = CopyReport(report, out, control, cancelled);
    if (end != CopyEnd::kDone) return end;
  }
  return CopyEnd::kDone;
}

bool ReportIsEmpty(const std::string& path) {
  std::error_code ec;
  return std::filesystem::file_size(path, ec) == 0 && !ec;
}

// How long a print command may take to end after the copy was cancelled.
constexpr std::chrono::seconds kCancelledCommandWait{2};

// Returns true when the routing ends (printed, cancelled).
bool PrintReport(RveldContext& ctx, const std::string& report_path) {
  if (ReportIsEmpty(report_path)) {
    ShowNote(ctx.screens, "THE REPORT IS EMPTY: NOTHING TO PRINT");
    return false;
  }
  int copies = GetCopies(ctx);
  if (copies < 1) return false;
  if (!PrinterReady(ctx)) return false;
  ScopedScreen window(ctx.screens, kPrintingWindow);
  ctx.screens.hide_cursor();
  ctx.screens.refresh();
  ReportFile report = OpenReportFile(report_path);
  if (report == nullptr) {
    StopMessage(ctx.screens, "REPORT FILE NOT FOUND", ctx.quit);
    return false;
  }
  const std::string printer = "PRINTER " + ctx.port.str() + ": ";
  std::string error;
  std::unique_ptr<Output> out =
      OpenDevice(DeviceForPort(ctx, ctx.port.text()), &error);
  if (out == nullptr) {
    FailureMessage(ctx.screens, printer + error);
    return false;
  }
  // A command that does not take the report, or does not end, is given up
  // with Esc: the routing menu comes back.
  out->set_stop_check([&] { return EscWaiting(ctx.terminal); });
  CopyEnd end = CopyToOutput(ctx, report.get(), *out, copies);
  if (end == CopyEnd::kCancelled) {
    // Esc was typed already: the command gets a moment to take the rest and
    // end, and is stopped when it does not.
    const auto deadline = std::chrono::steady_clock::now() + kCancelledCommandWait;
    out->set_stop_check([&ctx, deadline] {
      return EscWaiting(ctx.terminal) || std::chrono::steady_clock::now() >= deadline;
    });
  }
  const bool closed = out->close();
  if (out->stopped()) {
    ShowNote(ctx.screens, "PRINTING STOPPED: " + out->failure());
    return false;
  }
  // A printer or spooler that refused the report is no failure of the
  // program: the routing menu comes back, to print again or copy to disk.
  if (!closed) {
    FailureMessage(ctx.screens, printer + out->failure());
    return false;
  }
  if (end == CopyEnd::kFailed) {
    FailureMessage(ctx.screens, printer + "NOT ALL OF THE REPORT WAS SENT");
    return false;
  }
  return true;
}

// What a disk copy writes, by the extension of its name.
enum class DiskFormat {
  kReport,  // the report file's bytes with the printer's control strings
  kPdf,     // ".PDF": the pages as a PDF (report_pdf.h)
  kCsv,     // ".CSV": the detail lines as CSV rows (report_details.h)
};

DiskFormat FormatOfName(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return DiskFormat::kReport;
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (extension == "PDF") return DiskFormat::kPdf;
  if (extension == "CSV") return DiskFormat::kCsv;
  return DiskFormat::kReport;
}

// Collects what a copy writes.
class TextSink : public ByteSink {
 public:
  bool write(std::string_view bytes) override {
    text_.append(bytes);
    return true;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The report's pages as a PDF: its text without any printer's control
// strings (a PDF reader is no printer).
CopyEnd CopyAsPdf(RveldContext& ctx, std::FILE* report, Output& out) {
  TextSink text;
  auto no_control = [](int) { return std::string(); };
  auto cancelled = [&] { return EscWaiting(ctx.terminal); };
  const CopyEnd end = CopyReport(report, text, no_control, cancelled);
  if (end == CopyEnd::kFailed) return end;
  return WriteReportPdf(text.text(), LocalePaper(), out) ? end : CopyEnd::kFailed;
}

// Returns true when the routing ends (cancelled).
bool CopyToDisk(RveldContext& ctx, const std::string& report_path) {
  std::string name = GetFileName(ctx);
  if (name.empty()) return false;  // left with Esc or the reject key
  const DiskFormat format = FormatOfName(name);
  if (format == DiskFormat::kCsv && ctx.details.columns.empty()) {
    ShowNote(ctx.screens, "THIS REPORT HAS NO COLUMNS FOR A CSV FILE");
    return false;
  }
  ScopedScreen window(ctx.screens, kDiskWindow);
  ctx.screens.hide_cursor();
  ctx.screens.refresh();
  std::string error;
  std::unique_ptr<Output> out = OpenDiskFile(ctx.path(name), &error);
  if (out == nullptr) {
    StopMessage(ctx.screens, name + ": " + error, ctx.quit);
    return false;
  }
  ReportFile report = OpenReportFile(report_path);
  if (report == nullptr) return false;  // nothing to copy: the file stays empty
  CopyEnd end = CopyEnd::kDone;
  switch (format) {
    case DiskFormat::kReport:
      end = CopyToOutput(ctx, report.get(), *out, 1);
      break;
    case DiskFormat::kPdf:
      end = CopyAsPdf(ctx, report.get(), *out);
      break;
    case DiskFormat::kCsv:
      end = WriteDetailsCsv(ctx.details, *out) ? CopyEnd::kDone : CopyEnd::kFailed;
      break;
  }
  if (!out->close()) {
    StopMessage(ctx.screens, name + ": " + out->failure(), ctx.quit);
  } else if (end == CopyEnd::kFailed) {
    StopMessage(ctx.screens, name + ": NOT ALL OF THE REPORT WAS WRITTEN", ctx.quit);
  }
  return end == CopyEnd::kCancelled;
}

// ---- PRINTR_READY's window --------------------------------------------------------------
constexpr int kRetry = 1;
constexpr std::array kReadyChoices = {
    Choice{.text = "Retry", .row = 5, .col = 20},
    Choice{.text = "Cancel", .row = 5, .col = 29},
};
static_assert(kReadyChoices[kRetry - 1].text == "Retry");
constexpr std::array<std::string_view, 2> kReadyDescriptions = {
    "Attempt to print the report",
    "Cancel the report and quit",
};
constexpr DescribedChoices kReadyMenu{kReadyChoices, kReadyDescriptions};
constexpr std::array kReadyBoxes = {BoxLayout{.rows = 10, .cols = 37}};
constexpr std::array kReadyTexts = {
    TextLayout{.row = 2, .col = 8, .text = "PRINTER"},
    TextLayout{.row = 2, .col = 23, .text = "NOT"},
    TextLayout{.row = 2, .col = 27, .text = "READY"},
    TextLayout{.row = 5, .col = 5, .text = "Select Action:"},
    TextLayout{.row = 5, .col = 26, .text = "or"},
    TextLayout{.row = 9, .col = 8, .text = "F1", .attr = 0x4E},
    TextLayout{.row = 9, .col = 11, .text = "Help"},
    TextLayout{.row = 9, .col = 22, .text = "ESC", .attr = 0x4E},
    TextLayout{.row = 9, .col = 26, .text = "Cancel"},
};
constexpr std::array kReadyFields = {
    FieldLayout{.kind = FieldKind::kHidden, .row = 5, .col = 20},
    FieldLayout{.kind = FieldKind::kMenu, .row = 5, .col = 20, .items = kReadyChoices},
};
// The description, then the port in brackets and why it is not ready, on
// two rows.
enum ReadyDisplay { kReadyPortDisplay = 2, kReadyReasonDisplay = 3 };
constexpr int kReadyPortWidth = 6;  // "(LPT1)"
constexpr int kReasonWidth = 35;
constexpr int kReasonRows = 2;
constexpr std::array kReadyDisplays = {
    FieldLayout{.kind = FieldKind::kText, .row = 7, .col = 7, .width = 28},
    FieldLayout{.kind = FieldKind::kText, .row = 2, .col = 16, .width = kReadyPortWidth},
    FieldLayout{.kind = FieldKind::kText, .row = 3, .col = 2, .width = kReasonWidth},
    FieldLayout{.kind = FieldKind::kText, .row = 4, .col = 2, .width = kReasonWidth},
};
constexpr ScreenLayout kReadyWindow{.rows = 10,
                                    .cols = 37,
                                    .row = 9,
                                    .col = 23,
                                    .base = 0x47,
                                    .help_id = "PRNT_ERR",
                                    .boxes = kReadyBoxes,
                                    .texts = kReadyTexts,
                                    .fields = kReadyFields,
                                    .displays = kReadyDisplays};

// Why the printer is not ready, broken at blanks over the window's two
// reason rows.
std::array<std::string, kReasonRows> ReasonRows(const std::string& why) {
  std::vector<std::string> lines = WrapHelpLines({why}, kReasonWidth);
  std::array<std::string, kReasonRows> rows;
  for (size_t k = 0; k < rows.size() && k < lines.size(); ++k) rows[k] = lines[k];
  return rows;
}

// Works a window with a leading field and a described menu until an item
// is chosen; kNoChoice when the user went back to the leading field (Esc)
// or pressed the reject key.
int WorkDescribedMenu(Screens& screens, const DescribedChoices& menu, int& choice) {
  std::string description;
  screens.bind(kMenuChoices, VarRef::Of(choice));
  screens.bind_display(kDescriptionDisplay, VarRef::Of(description));
  screens.show();
  screens.select(kMenuChoices);
  for (;;) {
    ShowDescription(screens, menu, choice, &description);
    screens.hide_cursor();
    screens.clear_alerts();
    screens.alert(key::kReject);
    screens.alert(key::kAccept);
    AlertMovingKeys(screens);
    int k = screens.accept();
    if (screens.field() == kMenuLeading || k == key::kReject) return kNoChoice;
    if (k == key::kAccept) {
      if (choice < 1) choice = 1;
      return choice;
    }
    if (int moved = MovedChoice(menu, choice, k); moved != 0) {
      choice = moved;
      screens.show(kMenuChoices);
      screens.select(kMenuChoices);
      continue;
    }
    if (screens.field() == kMenuChoices && choice >= 1) return choice;
    screens.select(kMenuChoices);
  }
}

}  // namespace

int GetCopies(RveldContext& ctx) {
  Screens& screens = ctx.screens;
  SlotWindow window(ctx, kCopiesWindow, true);
  int copies = 1;
  screens.bind(kFirstValue, VarRef::Of(copies));
  screens.show();
  auto check_copies = [&] { return copies >= 1 && copies <= 9 ? Check::kPass : Check::kFail; };
  return window.work(check_copies, false) ? copies : 0;
}

// Asks on the window's message row whether the file `name` that is there
// already may be replaced: true for Y; N, Esc and the reject key keep it.
bool ReplaceAsked(RveldContext& ctx, SlotWindow& window, const std::string& name) {
  std::string question = name + " EXISTS: REPLACE IT? (Y/N)";
  if (question.size() > static_cast<size_t>(kMessageWidth))
    question = "THE FILE EXISTS: REPLACE IT? (Y/N)";
  window.message(question);
  ctx.screens.hide_cursor();
  ctx.screens.refresh();
  for (;;) {
    const int k = ctx.terminal.read_key();
    if (k == 'Y' || k == 'y') {
      window.message("");
      return true;
    }
    if (k == 'N' || k == 'n' || k == key::kEsc || k == key::kReject) {
      window.message("");
      return false;
    }
    ctx.screens.beep();
  }
}

std::string GetFileName(RveldContext& ctx) {
  Screens& screens = ctx.screens;
  SlotWindow window(ctx, kNameWindow, false);
  String<30>& name = ctx.disk_file;
  screens.bind(kFirstValue, VarRef::Of(name));
  screens.show();
  const std::string report_name = ReportName(ctx);
  auto check_name = [&] {
    window.message("");
    FileNameCheck valid = CheckDiskName(name.text(), report_name, ctx.dir.path());
    name = valid.name;
    screens.show(kFirstValue);
    if (!valid.error.empty()) {
      window.message(valid.error);
      return Check::kFail;
    }
    std::error_code ec;
    if (std::filesystem::exists(ctx.path(valid.name), ec) && !ReplaceAsked(ctx, window, valid.name))
      return Check::kFail;  // back to the name
    return Check::kPass;
  };
  if (!window.work(check_name, true)) return "";
  ctx.action = action::kDone;
  return name.str();
}

bool PrinterReady(RveldContext& ctx) {
  // The settings are read again at each check, so that Retry sees a
  // setting the user has just corrected.
  auto problem = [&] {
    return DeviceProblem(DeviceForPort(ctx, ctx.port.text()));
  };
  std::string why = problem();
  if (why.empty()) return true;
  ScopedScreen window(ctx.screens, kReadyWindow);
  std::string port = "(" + ctx.port.str() + ")";
  for (char& c : port) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ctx.screens.bind_display(kReadyPortDisplay, VarRef::Of(port));
  std::array<std::string, kReasonRows> reason = ReasonRows(ShownText(why, TextCharset::kPc));
  for (int k = 0; k < kReasonRows; ++k)
    ctx.screens.bind_display(kReadyReasonDisplay + k, VarRef::Of(reason[static_cast<size_t>(k)]));
  int choice = 1;
  for (;;) {
    ctx.screens.show_display(kReadyPortDisplay);
    for (int k = 0; k < kReasonRows; ++k) ctx.screens.show_display(kReadyReasonDisplay + k);
    int chosen = WorkDescribedMenu(ctx.screens, kReadyMenu, choice);
    if (chosen != kRetry) return false;
    why = problem();
    if (why.empty()) return true;
    reason = ReasonRows(ShownText(why, TextCharset::kPc));
    ctx.screens.beep();
  }
}

std::string ControlString(RveldContext& ctx, int code) {
  if (code < 1 || code > 35) return "";
  ReadCurrentPrinter(ctx);
  return FeatureBytes(ctx.PRN.rec(), code);
}

void RouteFile(RveldContext& ctx, std::string_view file_name) {
  std::string name(file_name);
  if (!name.empty() && name.front() == '+') name.erase(0, 1);
  const std::string path = ctx.path(name);
  // The detail lines belong to this report only.
  struct ForgetDetails {
    RveldContext& ctx;
    ~ForgetDetails() { ctx.details = {}; }
  } forget{ctx};
  ScopedScreen window(ctx.screens, kRouteWindow);
  int choice = 1;
  for (;;) {
    int chosen = WorkDescribedMenu(ctx.screens, kRouteMenu, choice);
    switch (chosen) {
      case kNoChoice:
        std::remove(path.c_str());
        return;
      case kToScreen:
        ShowFile(ctx.screens, path);
        break;
      case kToPrinter:
        if (PrintReport(ctx, path)) return;
        break;
      case kToDisk:
        if (CopyToDisk(ctx, path)) return;
        break;
      default:
        break;
    }
  }
}

std::vector<NamedLayout> RoutingLayouts() {
  return {Named("kRouteWindow", kRouteWindow),   Named("kPrintingWindow", kPrintingWindow),
          Named("kDiskWindow", kDiskWindow),     Named("kCopiesWindow", kCopiesWindow),
          Named("kNameWindow", kNameWindow),     Named("kReadyWindow", kReadyWindow)};
}

}  // namespace dk::rveld
