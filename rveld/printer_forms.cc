/*
 * Runs the screens that add, change and delete printer and port records. A form binds its fields
 * to the current record of its file and hands over to WorkForm, which edits, checks and writes
 * according to ctx.action (1 add, 2 change, 3 delete). A printer takes two pages over one record:
 * page 1 is stored before page 2 opens, and page 2 is then worked as a change. Field numbers count
 * from 1 in layout order, so the binding code must follow that order; field 1 is hidden, and the
 * pause and closing fields come last.
 */
#include "rveld/printer_forms.h"

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "runtime/screen/keys.h"
#include "runtime/screen/stop_message.h"
#include "rveld/code_text.h"

namespace dk::rveld {
namespace {

// ---- What the three forms share ---------------------------------------------------------

enum class Written { kDone, kAgain };

// Holds a file for update for the length of a scope: other stations cannot
// write it meanwhile. release() ends the hold early and tells whether the
// writes made under it were kept.
class Hold {
 public:
  explicit Hold(RecordFile& file) : file_(file), held_(file.begin_batch().ok()) {}
  ~Hold() { (void)release(); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  Status release() {
    if (!held_) return Status::Ok();
    // Cleared before the batch ends, so a later call, such as the destructor's, does nothing and
    // the batch is ended once.
    held_ = false;
    return file_.end_batch();
  }

 private:
  RecordFile& file_;
  bool held_;
};

// Works a form whose field 1 is the leading field, `pause` its pause field
// and pause + 1 its closing field. `check` runs when field n is completed
// (false: beep and edit it again); `write` runs at the closing field.
// Returns true when the record was written.
template <class Rec>
bool WorkForm(RveldContext& ctx, File<Rec>& file, int pause,
              const std::function<bool(int)>& check) {
  Screens& screens = ctx.screens;
  const int closing = pause + 1;
  const int action = ctx.action;
  // The record as it was before editing, to tell at write time whether the stored one has changed
  // since.
  Rec kept = file.rec();
  // The write goes back to the record by this pointer, so it is found again even when the user has
  // changed its name.
  const Pointer where = file.pointer();
  if (action == 1) ctx.message = "Record will be Added";
  if (action == 2) ctx.message = "Record will be Changed";
  if (action == 3) ctx.message = "Press Enter to Delete";
  screens.show();
  // A delete starts at the pause field, so Enter can confirm it without a walk through the fields.
  if (action == 3) screens.select(pause);

  auto write = [&]() -> Written {
    Status s;
    if (action == 1) {
      s = file.add();
    } else {
      // The get() below refills the buffer that also holds the user's edits; they are saved here
      // and put back before the write.
      Rec mine = file.rec();
      // Held from the second read to the write: no other station writes
      // the file in between.
      Hold hold(file);
      Status again = file.get(where);
      if (again.ok() && std::memcmp(&file.rec(), &kept, sizeof kept) != 0) {
        // The other station's version becomes the new base and is what the form now shows. The
        // next attempt compares with it, so the same change is not reported twice.
        kept = file.rec();
        ctx.message = "CHANGED BY ANOTHER STATION";
        screens.show();
        screens.select(2);
        screens.beep();
        return Written::kAgain;
      }
      if (action == 3) {
        // A record another station removed already needs no delete.
        s = again.ok() ? file.erase() : Status::Ok();
      } else {
        file.rec() = mine;
        s = again.ok() ? file.put() : file.add();  // gone meanwhile: add it again
      }
      // The hold ends before the result is judged, because a failed end means the writes were not
      // kept. An earlier error stays; only a good status is replaced by that of the release.
      if (Status done = hold.release(); s.ok()) s = done;
    }
    // The forms check the name for duplicates too, but another station may add the same key
    // between that check and this write. The user is sent back to field 2, the first one that can
    // be edited.
    if (s.code() == ErrorCode::kDuplicateKey) {
      ctx.message = s.text();
      screens.show();
      screens.select(2);
      screens.beep();
      return Written::kAgain;
    }
    if (!s.ok()) {
      StopMessage(screens, s.text(), ctx.quit);
      return Written::kAgain;
    }
    return Written::kDone;
  };

  for (;;) {
    screens.clear_alerts();
    screens.alert(key::kReject);
    screens.alert(key::kAccept);
    int k = screens.accept();
    // Leaves without a write, and ctx.action keeps its value; after a success it is 0.
    if (k == key::kReject) return false;
    int from = screens.field();
    if (k == key::kAccept) {
      screens.update();
      bool failed = false;
      // Accepting early jumps over fields, so those from the current one on are checked here, up
      // to the first failure. On the port form (pause 3) an accept at field 1 checks field 2 and
      // then goes to the closing field, 4. At the pause field nothing is left to check.
      for (int n = std::max(from, 2); n < pause && !failed; ++n) {
        if (!check(n)) {
          screens.beep();
          screens.select(n);
          failed = true;
        }
      }
      if (failed) continue;
      from = closing;
    } else if (from == 1) {
      if (k == key::kEsc) return false;
      continue;
    } else if (from == pause) {
      if (k != key::kEnter) {
        screens.beep();
        screens.select(pause);
      }
      continue;
    } else if (from < pause) {
      if (!check(from)) {
        screens.beep();
        screens.select(from);
      }
      continue;
    }
    if (from == closing) {
      // kAgain leads to another pass of the loop, so the form stays open until a write succeeds or
      // the user cancels.
      if (write() == Written::kDone) {
        ctx.action = 0;
        return true;
      }
    }
  }
}

// A code text field: its text, control bytes and length, checked by
// EditCode when the field is left.
template <int T, int B>
std::function<bool()> CodeCheck(String<T>& text, String<B>& bytes, Byte& length) {
  // The references point into the record buffer: the check sees whatever the buffer holds when it
  // runs, and must not be called once that buffer is gone.
  return [&text, &bytes, &length] { return EditCode(text, bytes, length); };
}

// With a width of 20, a field at column 18 ends at 37, clear of its partner at 41, which ends at
// 60 inside the 64-column box.
FieldLayout CodeField(int row, int col) {
  return {.kind = FieldKind::kText, .row = row, .col = col, .width = 20};
}

// ---- UPD_PRN ------------------------------------------------------------------------------
constexpr std::array kPrn1Boxes = {BoxLayout{.rows = 19, .cols = 64}};
constexpr std::array kPrn1Texts = {
    TextLayout{.row = 2, .col = 3, .text = "Printer:  1  of  2"},
    TextLayout{.row = 3, .col = 4, .text = "Printer Name   :"},
    TextLayout{.row = 4, .col = 4, .text = "Setup String   :"},
    TextLayout{.row = 5, .col = 4, .text = "Finishup String:"},
    TextLayout{.row = 6, .col = 25, .text = "Begin"},
    TextLayout{.row = 6, .col = 49, .text = "End"},
    TextLayout{.row = 7, .col = 4, .text = "Pica        :"},
    TextLayout{.row = 8, .col = 4, .text = "Elite       :"},
    TextLayout{.row = 9, .col = 4, .text = "Condensed   :"},
    TextLayout{.row = 10, .col = 4, .text = "Double Width:"},
    TextLayout{.row = 11, .col = 4, .text = "Super-script:"},
    TextLayout{.row = 12, .col = 4, .text = "Sub-script  :"},
    TextLayout{.row = 13, .col = 4, .text = "Enhanced    :"},
    TextLayout{.row = 14, .col = 4, .text = "Emphasized  :"},
    TextLayout{.row = 15, .col = 4, .text = "Italics     :"},
    TextLayout{.row = 16, .col = 4, .text = "Underline   :"},
    TextLayout{.row = 17, .col = 21, .text = "Press <ENTER> to accept"},
    TextLayout{.row = 18, .col = 10, .text = "F1 Help"},
    TextLayout{.row = 18, .col = 40, .text = "CTL+ESC Cancel"},
};
// Built on first use and kept to the end of the program, so a layout can refer to the list without
// owning it.
const std::vector<FieldLayout>& Prn1Fields() {
  static const std::vector<FieldLayout> fields = [] {
    std::vector<FieldLayout> f = {
        {.kind = FieldKind::kHidden, .row = 3, .col = 21},
        {.kind = FieldKind::kText,
         .row = 3,
         .col = 21,
         .width = 20,
         .flags = FieldFlag::kRequired | FieldFlag::kLeftJustify},
        {.kind = FieldKind::kText, .row = 4, .col = 21, .width = 40},
        {.kind = FieldKind::kText, .row = 5, .col = 21, .width = 40},
        CodeField(7, 18),
        CodeField(8, 18),
    };
    // Eight rows with begin and end side by side are fields 7 to 22, which makes the pause field
    // 23 and the closing field 24.
    for (int row = 9; row <= 16; ++row) {
      f.push_back(CodeField(row, 18));
      f.push_back(CodeField(row, 41));
    }
    f.push_back({.kind = FieldKind::kPause, .row = 17, .col = 44});
    f.push_back({.kind = FieldKind::kHidden, .row = 17, .col = 44});
    return f;
  }();
  return fields;
}
constexpr std::array kMessage1 = {
    FieldLayout{.kind = FieldKind::kText, .row = 2, .col = 29, .width = 30}};

// ---- UPD_PRN2 ------------------------------------------------------------------------------
constexpr std::array kPrn2Texts = {
    TextLayout{.row = 2, .col = 3, .text = "Printer:  2  of  2"},
    TextLayout{.row = 3, .col = 4, .text = "Printer Name:"},
    TextLayout{.row = 4, .col = 4, .text = "Utility     :"},
    TextLayout{.row = 5, .col = 4, .text = "NLQ         :"},
    TextLayout{.row = 6, .col = 4, .text = "High Speed  :"},
    TextLayout{.row = 7, .col = 4, .text = "Char. set 1 :"},
    TextLayout{.row = 8, .col = 4, .text = "Char. set 2 :"},
    TextLayout{.row = 9, .col = 4, .text = "Char. set 3 :"},
    TextLayout{.row = 10, .col = 4, .text = "Char. set 4 :"},
    TextLayout{.row = 11, .col = 8, .text = "User"},
    TextLayout{.row = 11, .col = 25, .text = "Begin"},
    TextLayout{.row = 11, .col = 49, .text = "End"},
    TextLayout{.row = 16, .col = 21, .text = "Press <ENTER> to accept"},
    TextLayout{.row = 17, .col = 10, .text = "F1 Help"},
    TextLayout{.row = 17, .col = 40, .text = "CTL+ESC Cancel"},
};
constexpr std::array kPrn2Boxes = {BoxLayout{.rows = 18, .cols = 64}};
const std::vector<FieldLayout>& Prn2Fields() {
  static const std::vector<FieldLayout> fields = [] {
    std::vector<FieldLayout> f = {{.kind = FieldKind::kHidden, .row = 4, .col = 18}};
    for (int row = 4; row <= 10; ++row) f.push_back(CodeField(row, 18));
    // Each user row adds a label, a begin and an end: fields 9 to 11 for row 12, up to 18 to 20
    // for row 15. The pause field is then 21 and the closing field 22.
    for (int row = 12; row <= 15; ++row) {
      f.push_back({.kind = FieldKind::kText, .row = row, .col = 4, .width = 10});
      f.push_back(CodeField(row, 18));
      f.push_back(CodeField(row, 41));
    }
    f.push_back({.kind = FieldKind::kPause, .row = 16, .col = 44});
    f.push_back({.kind = FieldKind::kHidden, .row = 16, .col = 44});
    return f;
  }();
  return fields;
}
constexpr std::array kMessage2 = {
    FieldLayout{.kind = FieldKind::kText, .row = 2, .col = 29, .width = 30},
    FieldLayout{.kind = FieldKind::kText, .row = 3, .col = 18, .width = 20},
};

// ---- UPDPORT ---------------------------------------------------------------------------------
constexpr std::array kPortBoxes = {BoxLayout{.rows = 7, .cols = 37}};
constexpr std::array kPortTexts = {
    TextLayout{.row = 4, .col = 10, .text = "Name of Port:"},
    TextLayout{.row = 5, .col = 9, .text = "Press ENTER to accept"},
};
// Field 2 is the only one to edit, which puts the pause field at 3, the number UpdPort passes to
// WorkForm.
constexpr std::array kPortFields = {
    FieldLayout{.kind = FieldKind::kHidden, .row = 4, .col = 24},
    FieldLayout{.kind = FieldKind::kText,
                .row = 4,
                .col = 24,
                .width = 4,
                .flags = FieldFlag::kRequired | FieldFlag::kUpper | FieldFlag::kLeftJustify},
    FieldLayout{.kind = FieldKind::kPause, .row = 5, .col = 31},
    FieldLayout{.kind = FieldKind::kHidden, .row = 5, .col = 31},
};
constexpr std::array kPortMessage = {
    FieldLayout{.kind = FieldKind::kText, .row = 2, .col = 4, .width = 30}};
constexpr ScreenLayout kPortForm{.rows = 7,
                                 .cols = 37,
                                 .base = 0x5F,
                                 .help_id = "SETUP8",
                                 .boxes = kPortBoxes,
                                 .texts = kPortTexts,
                                 .fields = kPortFields,
                                 .displays = kPortMessage};

// Page 2 of a printer. It works on the record PRN already holds, and returns WorkForm's result so
// that UpdPrn can tell a stored page from a cancelled one.
bool UpdPrn2Form(RveldContext& ctx) {
  static const ScreenLayout layout{.rows = 18,
                                   .cols = 64,
                                   .base = 0x57,
                                   .help_id = "SETUP4",
                                   .boxes = kPrn2Boxes,
                                   .texts = kPrn2Texts,
                                   .fields = Prn2Fields(),
                                   .displays = kMessage2};
  Screens& screens = ctx.screens;
  ScopedScreen form(screens, layout);
  Vu3pntrRecord& p = ctx.PRN.rec();
  Vu3pntrHexGroup& h = p.HEX_GRP;
  // Indexed by field number, with room up to the closing field, 22. An empty entry means the field
  // has no check.
  std::vector<std::function<bool()>> checks(23);
  int n = 2;
  auto code = [&](auto& text, auto& bytes, auto& length) {
    screens.bind(n, VarRef::Of(text));
    // n moves on with each binding, so the calls below must keep the order of Prn2Fields; leaving
    // one out would shift the fields after it.
    checks[static_cast<size_t>(n++)] = CodeCheck(text, bytes, length);
  };
  code(p.UTL, h.UTLX, h.UTLL);
  code(p.NLQ, h.NLQX, h.NLQL);
  code(p.HSD, h.HSDX, h.HSDL);
  code(p.CHR1, h.CHR1X, h.CHR1L);
  code(p.CHR2, h.CHR2X, h.CHR2L);
  code(p.CHR3, h.CHR3X, h.CHR3L);
  code(p.CHR4, h.CHR4X, h.CHR4L);
  // A label takes a field number but leaves its entry in checks empty, so its text is accepted as
  // typed.
  auto label = [&](auto& text) { screens.bind(n++, VarRef::Of(text)); };
  label(p.USR1_LBL);
  code(p.USR1_BEG, h.USR1_BEGX, h.USR1_BEGL);
  code(p.USR1_END, h.USR1_ENDX, h.USR1_ENDL);
  label(p.USR2_LBL);
  code(p.USR2_BEG, h.USR2_BEGX, h.USR2_BEGL);
  code(p.USR2_END, h.USR2_ENDX, h.USR2_ENDL);
  label(p.USR3_LBL);
  code(p.USR3_BEG, h.USR3_BEGX, h.USR3_BEGL);
  code(p.USR3_END, h.USR3_ENDX, h.USR3_ENDL);
  label(p.USR4_LBL);
  code(p.USR4_BEG, h.USR4_BEGX, h.USR4_BEGL);
  code(p.USR4_END, h.USR4_ENDX, h.USR4_ENDL);
  screens.bind_display(1, VarRef::Of(ctx.message));
  screens.bind_display(2, VarRef::Of(p.ID));
  // Nineteen fields have been bound from 2 on, which leaves n at 21, the pause field of
  // Prn2Fields.
  const int pause = n;
  return WorkForm(ctx, ctx.PRN, pause, [&](int field) {
    const auto& c = checks[static_cast<size_t>(field)];
    if (!c) return true;
    bool ok = c();
    screens.show(field);
    return ok;
  });
}

}  // namespace

void UpdPrn(RveldContext& ctx) {
  static const ScreenLayout layout{.rows = 19,
                                   .cols = 64,
                                   .base = 0x57,
                                   .help_id = "SETUP3",
                                   .boxes = kPrn1Boxes,
                                   .texts = kPrn1Texts,
                                   .fields = Prn1Fields(),
                                   .displays = kMessage1};
  Screens& screens = ctx.screens;
  // Cleared before WorkForm takes its copy, so a new printer starts from an empty record and not
  // from the last one read.
  if (ctx.action == 1) ctx.PRN.clear();
  ScopedScreen form(screens, layout);
  Vu3pntrRecord& p = ctx.PRN.rec();
  Vu3pntrHexGroup& h = p.HEX_GRP;
  std::vector<std::function<bool()>> checks(25);
  screens.bind(2, VarRef::Of(p.ID));
  // Twenty calls follow for fields 3 to 22 and leave n at 23, the pause field. They follow the
  // screen, not the feature codes: underline comes right after italics here.
  int n = 3;
  auto code = [&](auto& text, auto& bytes, auto& length) {
    screens.bind(n, VarRef::Of(text));
    checks[static_cast<size_t>(n++)] = CodeCheck(text, bytes, length);
  };
  code(p.SETUP, h.SETUPX, h.SETUPL);
  code(p.FINISHUP, h.FINISHUPX, h.FINISHUPL);
  code(p.PICA, h.PICAX, h.PICAL);
  code(p.ELITE, h.ELITEX, h.ELITEL);
  code(p.COND_BEG, h.COND_BEGX, h.COND_BEGL);
  code(p.COND_END, h.COND_ENDX, h.COND_ENDL);
  code(p.DBW_BEG, h.DBW_BEGX, h.DBW_BEGL);
  code(p.DBW_END, h.DBW_ENDX, h.DBW_ENDL);
  code(p.SUPER_BEG, h.SUPER_BEGX, h.SUPER_BEGL);
  code(p.SUPER_END, h.SUPER_ENDX, h.SUPER_ENDL);
  code(p.SUB_BEG, h.SUB_BEGX, h.SUB_BEGL);
  code(p.SUB_END, h.SUB_ENDX, h.SUB_ENDL);
  code(p.ENH_BEG, h.ENH_BEGX, h.ENH_BEGL);
  code(p.ENH_END, h.ENH_ENDX, h.ENH_ENDL);
  code(p.EMP_BEG, h.EMP_BEGX, h.EMP_BEGL);
  code(p.EMP_END, h.EMP_ENDX, h.EMP_ENDL);
  code(p.ITA_BEG, h.ITA_BEGX, h.ITA_BEGL);
  code(p.ITA_END, h.ITA_ENDX, h.ITA_ENDL);
  code(p.UND_BEG, h.UND_BEGX, h.UND_BEGL);
  code(p.UND_END, h.UND_ENDX, h.UND_ENDL);
  screens.bind_display(1, VarRef::Of(ctx.message));
  const int pause = n;
  auto check = [&](int field) {
    if (field == 2) {
      // Returning false makes WorkForm beep and keep the user on the name.
      if (ctx.PRN.duplicate(PRN::PNTR_KEY)) {
        ctx.message = "CREATES DUPLICATE ENTRY";
        screens.show_display(1);
        return false;
      }
      return true;
    }
    const auto& c = checks[static_cast<size_t>(field)];
    if (!c) return true;
    bool ok = c();
    screens.show(field);
    return ok;
  };
  // Read before the loop because WorkForm sets ctx.action to 0 once the delete is done. A deleted
  // printer has no page 2.
  const bool deleting = ctx.action == 3;
  while (WorkForm(ctx, ctx.PRN, pause, check)) {
    if (deleting) return;
    // Page 1 is stored; page 2 changes the same record.
    ctx.action = 2;
    if (UpdPrn2Form(ctx)) {
      ctx.action = 0;
      return;
    }
    ctx.action = 2;
    // Page 2 was cancelled: page 1 comes back at its pause field, and what it stored earlier stays
    // stored.
    screens.select(pause);
  }
}

void UpdPrn2(RveldContext& ctx) { UpdPrn2Form(ctx); }

void UpdPort(RveldContext& ctx) {
  Screens& screens = ctx.screens;
  if (ctx.action == 1) ctx.POR.clear();
  ScopedScreen form(screens, kPortForm);
  screens.bind(2, VarRef::Of(ctx.POR->NAME));
  screens.bind_display(1, VarRef::Of(ctx.message));
  // There is no second page, so the result is not needed: stored or cancelled, the form closes.
  WorkForm(ctx, ctx.POR, 3, [&](int field) {
    if (field == 2 && ctx.POR.duplicate(POR::PORT_KEY)) {
      ctx.message = "CREATES DUPLICATE ENTRY";
      screens.show_display(1);
      return false;
    }
    return true;
  });
}

}  // namespace dk::rveld
