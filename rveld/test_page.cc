/*
 * Asks for a printer in a small window, lays out a one-page sample of its control codes and routes
 * it through the report file. SelPrinter fills ctx.PRN by a code lookup, so the lookup has to come
 * before PrtTest, which prints whatever record is there. TestPage builds the text from its
 * arguments alone, without screen or files. ctx.action carries the outcome back: SelPrinter closes
 * its window once PrtTest has left action::kDone there.
 */
#include "rveld/test_page.h"

#include <array>
#include <ctime>
#include <fstream>

#include "families/code_lookup.h"
#include "runtime/screen/keys.h"
#include "rveld/family_names.h"
#include "rveld/printer_features.h"
#include "rveld/printer_store.h"
#include "rveld/routing.h"

namespace dk::rveld {
namespace {

// A line built by placing texts at columns (from 1).
class Line {
 public:
  Line& at(int col, std::string_view text) {
    size_t start = static_cast<size_t>(col - 1);
    if (line_.size() < start) line_.resize(start, ' ');
    // Overwrites columns rather than inserting; a text that runs past the present end lengthens
    // the line. A later at() therefore wins where two texts overlap.
    line_.replace(start, std::min(text.size(), line_.size() - start), text);
    if (line_.size() < start + text.size()) line_.append(text.substr(line_.size() - start));
    return *this;
  }
  std::string str() const {
    std::string s = line_;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

 private:
  std::string line_;
};

// The token that ends a feature's example on the test page (0: none).
// Indexed by feature code.
constexpr std::array<int, 36> kExampleEnd = {
    0,  0, 0,  0, 3,  3, 0,  8, 0, 10, 0, 12, 0, 14, 0, 16, 0, 18, 0,  // 3 to 18
    2,  2, 2,                                                          // 19 to 21
    23, 0,                                                             // 22, 23
    2,  2, 2,  2,                                                      // 24 to 27
    29, 0, 31, 0, 33, 0, 35, 0,                                        // 28 to 35
};

// Valid for codes 3 to 35 only: code 3 is entry 0, and a smaller code would wrap to a huge index.
const PrinterFeature& Feature(int code) { return kShortFeatures[static_cast<size_t>(code - 3)]; }

// ---- SELPRINTER's window -------------------------------------------------------------
constexpr std::array kSelBoxes = {BoxLayout{.rows = 6, .cols = 44, .attr = 0x1F, .fill = true}};
constexpr std::array kSelTexts = {
    TextLayout{.row = 3, .col = 4, .text = "Printer to Test:", .attr = 0x1F},
    TextLayout{.row = 4, .col = 13, .text = "Press ENTER to accept", .attr = 0x1F},
};
// Fields count from 1 in this order, and SelPrinter tests these numbers: 2 is the printer entry, 3
// the pause, 4 the hidden field that starts the test. Adding or moving one means changing the
// numbers there.
constexpr std::array kSelFields = {
    FieldLayout{.kind = FieldKind::kHidden, .row = 3, .col = 21},
    FieldLayout{.kind = FieldKind::kText,
                .row = 3,
                .col = 21,
                .width = 20,
                .flags = FieldFlag::kLeftJustify,
                .attr = 0x1F},
    FieldLayout{.kind = FieldKind::kPause, .row = 4, .col = 34},
    FieldLayout{.kind = FieldKind::kHidden, .row = 4, .col = 34},
};
constexpr ScreenLayout kSelWindow{.rows = 6,
                                  .cols = 44,
                                  .base = 0x1F,
                                  .help_id = "SETUP7",
                                  .boxes = kSelBoxes,
                                  .texts = kSelTexts,
                                  .fields = kSelFields};

std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%m/%d/%y", &local);
  return buf;
}

}  // namespace

std::string TestPage(const Vu3pntrRecord& prn, const Vu3toknRecord& tokens,
                     const std::string& date) {
  auto token = [&](int code) { return std::string(tokens.TOKEN[code - 1].raw()); };
  std::vector<std::string> lines;
  auto add = [&](const Line& l) { lines.push_back(l.str()); };
  auto example = [&](Line& l, int code) {
    l.at(62, "Normal/").at(69, token(code)).at(71, "Example Text");
    // "Example Text" fills columns 71 to 82, so the ending token follows directly. Code 7 ends
    // with token 8, code 4 with token 3.
    if (kExampleEnd[code] != 0) l.at(83, token(kExampleEnd[code]));
  };
  auto feature = [&](int code) {
    Line l;
    l.at(3, Feature(code).label).at(22, (prn.*(Feature(code).text)).raw());
    example(l, code);
    add(l);
  };
  // Page header. The test page is always one page: 3 header lines and 52
  // body lines fit the page length of 55.
  add(Line()
          .at(1, token(1))
          .at(3, "Date:")
          .at(9, date)
          .at(30, "PRINTER TEST for:")
          .at(48, prn.ID.raw())
          .at(73, "Page:")
          .at(78, "  1"));
  add(Line());
  add(Line().at(3, "Feature              Printer Control String"));
  // Body.
  add(Line().at(3, "----------------   ----------------------------------------"));
  // Cut to 55 characters, columns 22 to 76; there is no example column on these two lines.
  add(Line().at(3, "Setup").at(22, prn.SETUP.raw().substr(0, 55)));
  add(Line().at(3, "Finishup").at(22, prn.FINISHUP.raw().substr(0, 55)));
  // Shorter groups are padded with 0, which the loop below skips.
  constexpr std::array<std::array<int, 4>, 11> kGroups = {{
      {3, 4},
      {5, 6},
      {7, 8},
      {9, 10},
      {11, 12},
      {13, 14},
      {15, 16},
      {17, 18},
      {19, 20, 21},
      {22, 23},
      {24, 25, 26, 27},
  }};
  for (const auto& group : kGroups) {
    add(Line());
    for (int code : group)
      if (code != 0) feature(code);
  }
  add(Line());
  add(Line().at(3, "--User Defined--"));
  const std::array<const String<10>*, 4> labels = {&prn.USR1_LBL, &prn.USR2_LBL, &prn.USR3_LBL,
                                                   &prn.USR4_LBL};
  // The four pairs take codes 28/29, 30/31, 32/33 and 34/35. With them the body comes to its 52
  // lines: 3 at the top, 11 blanks and 25 features, 2 for this heading, then 8 lines and 3 blanks.
  for (int pair = 0; pair < 4; ++pair) {
    if (pair > 0) add(Line());
    int begin = 28 + 2 * pair;
    Line b;
    b.at(1, std::string(1, static_cast<char>('1' + pair)))
        .at(3, labels[pair]->raw())
        .at(14, "begin")
        .at(22, (prn.*(Feature(begin).text)).raw());
    example(b, begin);
    add(b);
    add(Line()
            .at(3, labels[pair]->raw())
            .at(14, "end")
            .at(22, (prn.*(Feature(begin + 1).text)).raw()));
  }
  std::string page;
  for (const std::string& l : lines) page += l + "\r\n";
  // Page footer.
  page += token(2) + "\f";
  return page;
}

void PrtTest(RveldContext& ctx) {
  Vu3toknRecord tokens{};
  // If record 1 cannot be read, the page is still written, with the empty token record.
  if (ReadRecord1(ctx.TOK).ok()) tokens = ctx.TOK.rec();
  ctx.action = action::kDone;
  ctx.page_counter = 1;
  std::string name(ctx.report_file.text());
  // A leading '+' is not part of the file name, so it goes before both writing and routing.
  if (!name.empty() && name.front() == '+') name.erase(0, 1);
  {
    // The inner block closes the stream, so the whole page is in the file before RouteFile gets
    // it. Binary mode keeps the CR LF pairs as built.
    std::ofstream out(ctx.path(name), std::ios::binary | std::ios::trunc);
    out << TestPage(ctx.PRN.rec(), tokens, Today());
  }
  RouteFile(ctx, name);
}

void SelPrinter(RveldContext& ctx) {
  Screens& screens = ctx.screens;
  ScopedScreen window(screens, kSelWindow);
  screens.bind(2, VarRef::Of(ctx.printer_to_test));
  screens.show();
  for (;;) {
    screens.clear_alerts();
    screens.alert(key::kReject);
    screens.alert(key::kAccept);
    int k = screens.accept();
    if (k == key::kReject) return;
    int field = screens.field();
    bool pass = k == key::kAccept;
    if (pass) screens.update();
    if (field == 1 && !pass) {
      if (k == key::kEsc) return;
      continue;
    }
    // Field 1 gets this far only with the accept key, which then needs the same lookup as the
    // entry itself.
    if (field <= 2) {
      ctx.PRN.clear();
      ctx.PRN->ID = ctx.printer_to_test.text();
      LookupResult found = LookUpCode(ctx, ctx.PRN, PRN::PNTR_KEY, "SHOPNTR2");
      if (found == LookupResult::kNotPicked) {
        screens.select(2);
        continue;
      }
      if (found == LookupResult::kPicked) {
        ctx.printer_to_test = ctx.PRN->ID.text();
        screens.show(2);
      }
      if (!pass) continue;
      // The accept key skips the pause and goes straight to the test.
      field = 4;
    }
    if (field == 3 && k != key::kEnter) {
      screens.beep();
      screens.select(3);
      continue;
    }
    if (field == 4) {
      // Set to something other than kDone first, so the check after PrtTest cannot see a value
      // left from earlier.
      ctx.action = action::kChange;
      PrtTest(ctx);
      if (ctx.action == action::kDone) return;
      screens.select(3);
    }
  }
}

}  // namespace dk::rveld
