#include <algorithm>
#include <cstddef>
#include <vector>

#include "families/code_lookup.h"
#include "data/numbering.h"
#include "families/form_run.h"
#include "families/program_context.h"
#include "runtime/screen/field_format.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/stop_message.h"
#include "runtime/text/text_fit.h"

namespace dk::families {
namespace {

constexpr Attr kFormColor = 0x1F;
constexpr Attr kPromptColor = 0x1E;
constexpr Attr kFieldColor = 0x70;
constexpr Attr kMessageColor = 0x1C;
constexpr int kMessageWidth = 30;
// Display 1 is the message line; the form's displays follow it in order.
constexpr int kMessageDisplay = 1;
constexpr int DisplayNumber(size_t index) { return kMessageDisplay + 1 + static_cast<int>(index); }

std::string_view PromptOf(int action) {
  switch (action) {
    case action::kAdd:
      return kPromptAdd;
    case action::kChange:
      return kPromptChange;
    case action::kDelete:
      return kPromptDelete;
    default:
      return {};
  }
}

}  // namespace

std::string CentredMessage(std::string_view text) {
  return CentredIn(TrimBlanks(text), kMessageWidth);
}

void RunForm(ProgramContext& ctx, const FormMember& member) {
  FormRun run(ctx, member);
  run.run();
}

FormRun::FormRun(ProgramContext& ctx, const FormMember& member)
    : ctx_(ctx), m_(member), file_(ctx.file_named(member.file)) {}

// ---- Hooks' services -----------------------------------------------------------------

void FormRun::message(std::string_view text) { ctx_.message = text; }
void FormRun::select(int n) { ctx_.screens.select(n); }
void FormRun::select_relative(int delta) { ctx_.screens.select_relative(delta); }
void FormRun::fail(std::string_view text, int field) {
  message(text);
  ctx_.screens.beep();
  select(field);
}

// ---- Screen ----------------------------------------------------------------------------

OwnedLayout FormLayout(const FormMember& m) {
  OwnedLayout screen;
  const bool windowed = m.window.rows > 0;
  const Attr form_colour = windowed ? m.window.colour : kFormColor;
  const Attr prompt_colour = windowed ? m.window.colour : kPromptColor;
  const Attr field_colour = windowed ? 0 : kFieldColor;  // 0: the screen services' own
  screen.frame = {.base = kFormColor, .help_id = m.help_id};
  if (windowed) {
    screen.frame.rows = m.window.rows;
    screen.frame.cols = m.window.cols;
    screen.frame.base = m.window.colour;
    screen.boxes.push_back({.rows = m.window.rows, .cols = m.window.cols, .attr = m.window.colour});
  }
  for (const FormText& t : m.texts)
    screen.texts.push_back({.row = t.row, .col = t.col, .text = t.text, .attr = form_colour});

  int open_col = std::min(m.msg_col + kMessageWidth + 1, kScreenCols);
  screen.fields.push_back({.kind = FieldKind::kHidden, .row = m.msg_row, .col = open_col});
  for (const FormField& f : m.fields) {
    if (!f.prompt.empty()) {
      std::string_view p = screen.keep(std::string(f.prompt) + (f.prompt == "," ? "" : ":"));
      int col = std::max(1, f.col - 1 - static_cast<int>(p.size()));
      screen.texts.push_back({.row = f.row, .col = col, .text = p, .attr = prompt_colour});
    }
    std::vector<Choice> items;
    for (std::string_view item : f.items)
      if (!item.empty()) items.push_back({.text = item});
    screen.fields.push_back({.kind = f.kind,
                             .row = f.row,
                             .col = f.col,
                             .width = f.width,
                             .rows = f.memo_lines,
                             .mask = f.mask,
                             .flags = f.attrs,
                             .items = screen.keep(std::move(items)),
                             .attr = field_colour});
  }
  if (m.has_pause()) {
    screen.fields.push_back({.kind = FieldKind::kPause, .row = m.pause.row, .col = m.pause.col});
    screen.fields.push_back({.kind = FieldKind::kHidden, .row = m.pause.row, .col = m.pause.col});
  } else {
    const FormField& last = m.fields.back();
    int behind = std::min(last.col + std::max<int>(last.width, 1), kScreenCols);
    screen.fields.push_back({.kind = FieldKind::kHidden, .row = last.row, .col = behind});
    screen.fields.push_back({.kind = FieldKind::kPause, .row = last.row, .col = behind});
  }
  screen.displays.push_back({.kind = FieldKind::kText,
                             .row = m.msg_row,
                             .col = m.msg_col,
                             .width = kMessageWidth,
                             .attr = windowed ? m.window.colour : kMessageColor});
  for (const FormDisplay& d : m.displays) {
    // A text shown at its field's size takes that size from the declaration.
    int width = d.width;
    if (d.kind == FieldKind::kText && width == 0)
      if (const FieldDecl* field = DeclaredField(d.field);
          field && field->type == FieldType::kString)
        width = field->size;
    screen.displays.push_back({.kind = d.kind,
                               .row = d.row,
                               .col = d.col,
                               .width = width,
                               .mask = d.mask,
                               .attr = form_colour});
  }
  return screen;
}

void FormRun::bind_fields() {
  Screens& s = ctx_.screens;
  for (size_t i = 0; i < m_.fields.size(); ++i) {
    const FormField& f = m_.fields[i];
    const int n = FormMember::data_field_number(i);
    if (f.kind == FieldKind::kMemo) {
      // A memo edits the file's memo, or a long text field of the record
      // over several lines.
      FieldRef text = ResolveField(ctx_, f.field);
      s.bind(n, text ? text.var() : VarRef::Of(file_->memo()));
    } else if (f.kind != FieldKind::kHidden) {
      if (FieldRef ref = ResolveField(ctx_, f.field)) s.bind(n, ref.var());
    }
  }
  s.bind_display(kMessageDisplay, VarRef::Of(ctx_.message));
  for (size_t i = 0; i < m_.displays.size(); ++i)
    if (FieldRef ref = ResolveField(ctx_, m_.displays[i].field))
      s.bind_display(DisplayNumber(i), ref.var());
}

void FormRun::show_displays() {
  for (size_t i = 0; i < m_.displays.size(); ++i)
    ctx_.screens.show_display(DisplayNumber(i));
}

// ---- Field handlers ----------------------------------------------------------------------

const FormKeyCall* FormRun::key_call(int key) const {
  for (const FormKeyCall& call : m_.key_calls)
    if (call.key != 0 && call.key == key) return &call;
  return nullptr;
}

const FormLookup* FormRun::lookup_of(std::string_view field) const {
  for (const FormLookup& l : m_.lookups)
    if (l.field == field) return &l;
  return nullptr;
}

bool FormRun::lookup(const FormLookup& l, int n, bool* blank_skipped) {
  FieldRef field = ResolveField(ctx_, l.field);
  auto key = ResolveKey(ctx_, l.key);
  if (!field || !key) return true;
  *blank_skipped = false;
  if (l.blank_allowed && field.blank()) {
    *blank_skipped = true;
    if (m_.hooks && m_.hooks->after_lookup) m_.hooks->after_lookup(ctx_, *this, l, false, false);
    return true;
  }
  RecordFile& code_file = *ctx_.file(QualifiedName::Split(l.key).prefix);
  if (!l.key_field.empty()) {
    FieldRef key_field = ResolveField(ctx_, l.key_field);
    if (key_field) (void)CopyField(key_field, field);
  }
  LookupResult result = LookUpCode(ctx_, code_file, *key, l.list);
  if (result == LookupResult::kFound) {
    // Keys compare without case: the code is stored as its record holds
    // it, not as it was typed.
    if (FieldRef key_field = ResolveField(ctx_, l.key_field)) {
      (void)CopyField(field, key_field);
      ctx_.screens.show(n);
    }
    if (m_.hooks && m_.hooks->after_lookup) m_.hooks->after_lookup(ctx_, *this, l, true, false);
    return true;
  }
  // A form the list opened (a code added there) left its own prompt in the
  // message line.
  message(PromptOf(ctx_.action));
  if (result == LookupResult::kNotPicked) {
    select(n);
    return false;
  }
  for (const FieldCopy& c : l.copies) {
    if (c.to.empty()) continue;
    FieldRef to = ResolveField(ctx_, c.to);
    FieldRef from = ResolveField(ctx_, c.from);
    if (to && from) (void)CopyField(to, from);
  }
  ctx_.screens.show();
  if (m_.hooks && m_.hooks->after_lookup) m_.hooks->after_lookup(ctx_, *this, l, false, true);
  return true;
}

bool FormRun::is_duplicate() {
  auto key = ResolveKey(ctx_, m_.duplicate_key);
  if (!key) return false;
  // A write that rewrites the record last read (a change, or a sale marked
  // on the record that was looked up) may keep that record's own key.
  if (ctx_.action < action::kAdd || ctx_.action > action::kDelete ||
      m_.write[static_cast<size_t>(ctx_.action - action::kAdd)] != Write::kAdd)
    return file_->duplicate(*key);
  // An added record is no record of the file yet: any record with its key
  // value is a duplicate, whichever record was read last (numbering reads
  // the highest-numbered one). The buffer is kept.
  std::vector<std::byte> keep(file_->record().begin(), file_->record().end());
  std::vector<char> memo(file_->memo().begin(), file_->memo().end());
  bool found = file_->get(*key).ok();
  std::copy(keep.begin(), keep.end(), file_->record().begin());
  std::copy(memo.begin(), memo.end(), file_->memo().begin());
  return found;
}

void FormRun::data_field(int n) {
  const FormField& f = *m_.field_numbered(n);
  bool blank_skipped = false;
  if (const FormLookup* l = lookup_of(f.field)) {
    if (!lookup(*l, n, &blank_skipped)) return;
  }
  const bool tests_duplicate = !m_.duplicate_key.empty() && !m_.duplicate_after.empty() &&
                               n == m_.field_number(m_.duplicate_after);
  if (tests_duplicate && !blank_skipped && is_duplicate()) {
    fail(kDuplicateEntry, n);
    return;
  }
  if (m_.hooks && m_.hooks->after_field) m_.hooks->after_field(ctx_, *this, n);
  skip_after(n);
}

void FormRun::skip_after(int n) {
  const std::string_view field = m_.field_numbered(n)->field;
  for (const FieldSkip& s : m_.skips) {
    if (s.field != field) continue;
    if (!s.when.empty() && !FieldHolds(ResolveField(ctx_, field), s.when)) continue;
    select_relative(m_.field_number(s.to) - n);
    return;
  }
}

void FormRun::closing_field() {
  if (ctx_.action < action::kAdd || ctx_.action > action::kDelete) {
    finished_ = true;
    return;
  }
  if (m_.hooks && m_.hooks->before_write) m_.hooks->before_write(ctx_, *this);
  Status st;
  const RecordFile* failed = file_;
  const Write write = m_.write[static_cast<size_t>(ctx_.action - action::kAdd)];
  if (m_.hooks && m_.hooks->write) {
    st = m_.hooks->write(ctx_, *this, write, &failed);
  } else if (m_.guard_changes && write != Write::kAdd) {
    if (!guarded_write(write, &st)) return;
  } else {
    switch (write) {
      case Write::kAdd:
        // A running number is taken again at the write: another program may
        // have added under the number shown meanwhile.
        st = RunningNumberOf(file_->decl()) ? AddNumbered(ctx_.CDS, *file_) : file_->add();
        break;
      case Write::kPut:
        st = file_->put();
        break;
      case Write::kDelete:
        st = file_->erase();
        break;
    }
  }
  if (st.is(ErrorCode::kDuplicateKey)) {
    message(st.text());
    select(2);
    return;
  }
  if (st.is(ErrorCode::kDiskFull) || st.is(ErrorCode::kServerLost)) {
    // Nothing was written: the form stays with what was typed, to be
    // saved again once there is room or the server answers again.
    fail(st.is(ErrorCode::kDiskFull) ? kDiskFullRetry : kServerLostRetry,
         m_.has_pause() ? m_.confirmation_field() : m_.last_data_field());
    return;
  }
  if (!st.ok()) {
    std::string text = std::string(failed->decl().label) + st.text();
    (void)StopMessage(
        ctx_.screens, text, ctx_.quit ? ctx_.quit : [] {});
    finished_ = true;
    return;
  }
  if (m_.guard_changes) {
    // The record as written is the copy a later write of this run compares.
    kept_.assign(file_->record().begin(), file_->record().end());
    kept_at_ = file_->pointer();
  }
  ctx_.action = action::kDone;
  finished_ = true;
  if (m_.hooks && m_.hooks->after_write) m_.hooks->after_write(ctx_, *this);
}

bool FormRun::guarded_write(Write write, Status* status) {
  std::vector<std::byte> mine(file_->record().begin(), file_->record().end());
  std::vector<char> mine_memo(file_->memo().begin(), file_->memo().end());
  // Held from the second read to the write: no other station writes the
  // file in between.
  const bool held = file_->begin_batch().ok();
  Status again = file_->get(kept_at_);
  auto stored = file_->record();
  if (again.ok() && !std::equal(stored.begin(), stored.end(), kept_.begin(), kept_.end())) {
    kept_.assign(stored.begin(), stored.end());
    if (held) (void)file_->end_batch();
    ctx_.screens.show();  // the record as another station left it
    fail(kChangedByAnotherStation, kFirstDataField);
    return false;
  }
  Status st;
  if (write == Write::kDelete) {
    // A record another station removed already needs no delete.
    st = again.ok() ? file_->erase() : Status::Ok();
  } else {
    std::copy(mine.begin(), mine.end(), file_->record().begin());
    std::copy(mine_memo.begin(), mine_memo.end(), file_->memo().begin());
    st = again.ok() ? file_->put() : file_->add();  // gone meanwhile: added again
  }
  if (held) {
    Status done = file_->end_batch();
    if (st.ok()) st = done;
  }
  *status = st;
  return true;
}

void FormRun::confirmation_field(int key) {
  if (key == key::kEnter || key == key::kAccept) {
    if (ctx_.action == action::kDelete && m_.hooks && m_.hooks->confirm_delete &&
        !m_.hooks->confirm_delete(ctx_, *this)) {
      finished_ = true;
      return;
    }
    select(m_.closing_field());
    return;
  }
  // Esc at "Press Enter to Delete" keeps the record, as on the warnings.
  if (key == key::kEsc && ctx_.action == action::kDelete) {
    finished_ = true;
    return;
  }
  ctx_.screens.beep();
  select(m_.confirmation_field());
}

// ---- The procedure ------------------------------------------------------------------------

void FormRun::run() {
  if (file_ == nullptr || m_.fields.empty()) return;
  Screens& s = ctx_.screens;
  OwnedLayout layout = FormLayout(m_);
  ScopedScreen screen(s, layout.layout());
  s.hide_cursor();
  if (m_.hooks && m_.hooks->on_entry) m_.hooks->on_entry(ctx_, *this);
  if (finished_) return;
  bind_fields();
  if (m_.guard_changes) {
    kept_.assign(file_->record().begin(), file_->record().end());
    kept_at_ = file_->pointer();
  }
  message(PromptOf(ctx_.action));
  s.show();
  // Why a key or value was refused shows on the message line until the
  // next key is taken; then the line shows what it showed before.
  s.set_refusal_notice([this](std::string_view why) {
    if (!why.empty()) {
      if (!refusal_shown_) before_refusal_ = ctx_.message.str();
      refusal_shown_ = true;
      ctx_.message = CentredMessage(why);
    } else {
      refusal_shown_ = false;
      ctx_.message = before_refusal_;
    }
    ctx_.screens.show_display(kMessageDisplay);
  });

  int last_field = 0;
  int last_key = 0;
  while (!finished_) {
    ctx_.message = CentredMessage(ctx_.message.text());
    // A completion pass moving through the fields keeps the message as it is.
    passing_ = s.in_completion() && last_field > kOpeningField && last_key == 0;
    if (m_.has_pause() && passing_ && last_field == m_.last_data_field()) {
      // A completion pass that passed the last data field takes the pause
      // field as accepted (it would stop there for a key).
      confirmation_field(key::kAccept);
      continue;
    }
    if (!passing_) s.show_display(kMessageDisplay);
    if (m_.hooks && m_.hooks->before_field) m_.hooks->before_field(ctx_, *this);
    show_displays();
    s.clear_alerts();
    s.alert(key::kReject);
    s.alert(key::kAccept);
    for (const FormKeyCall& call : m_.key_calls) s.alert(call.key);
    s.accept();
    int key = s.key();
    int n = s.field();
    last_field = n;
    last_key = key;
    if (key == key::kReject) return;
    if (const FormKeyCall* call = key_call(key)) {
      if (ctx_.action == action::kChange) {
        (void)ctx_.call(call->procedure);
        s.show();
      } else {
        s.beep();
      }
      select(n);
      continue;
    }
    if (std::string_view prompt = PromptOf(ctx_.action); !prompt.empty()) message(prompt);
    if (key == key::kAccept && n != m_.confirmation_field()) {
      s.update();
      s.select_current();
      s.start_completion();
      continue;
    }
    if (n == kOpeningField) {
      // Moving back past the first data field stays there: only Esc and
      // the reject key leave the form.
      if (key == key::kEsc) return;
      if (key == key::kUp || key == key::kShiftTab) {
        select(kFirstDataField);
        continue;
      }
      if (ctx_.action == action::kDelete) select(m_.confirmation_field());
    } else if (n == m_.closing_field()) {
      closing_field();
    } else if (n == m_.confirmation_field()) {
      confirmation_field(key);
    } else {
      data_field(n);
    }
  }
}

}  // namespace dk::families
