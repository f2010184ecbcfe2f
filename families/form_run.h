// One run of an entry form: the engine behind every FormMember, and what a
// form's hooks may do while it runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "families/entry_form.h"
#include "families/field_ref.h"
#include "runtime/record/record_file.h"
#include "runtime/screen/owned_layout.h"

namespace dk::families {

// Runs form `member` as a procedure (see the family's behaviour in
// entry_form.h). On return the action code is 0 when the record was
// written, else as it came.
void RunForm(ProgramContext& ctx, const FormMember& member);

// The screen of form `member` as RunForm shows it: field 1 the hidden
// opening field, the data fields, then the closing and confirmation (or
// pause and closing) fields; display 1 the message line, then the form's
// displays. REQUIRES: the form has a data field.
OwnedLayout FormLayout(const FormMember& member);

// The message line's text centred in its 30 characters.
std::string CentredMessage(std::string_view text);

class FormRun {
 public:
  FormRun(ProgramContext& ctx, const FormMember& member);
  FormRun(const FormRun&) = delete;
  FormRun& operator=(const FormRun&) = delete;

  void run();

  ProgramContext& ctx() const { return ctx_; }
  const FormMember& member() const { return m_; }
  RecordFile& file() const { return *file_; }

  // ---- For hooks -------------------------------------------------------------------
  // Puts `text` into the message line (shown before the next field).
  void message(std::string_view text);
  // The next field edited: field `n`, or the current one plus `delta`.
  void select(int n);
  void select_relative(int delta);
  // A hook's check failed: message, beep, the field edited again.
  void fail(std::string_view text, int field);
  // Ends the form at once; the action code stays as the hook leaves it.
  void finish() { finished_ = true; }
  // After a write: the form goes on at field `n` instead of ending.
  void resume(int n) {
    finished_ = false;
    select(n);
  }
  // True while a completion pass moves through the fields: the display step
  // before each field is then skipped (the message line stays as it is).
  bool passing() const { return passing_; }
  // A few numbers that a form's rules keep from one hook to the next
  // within one run (a quantity read on entry, a flag); all 0 at the start.
  std::array<int64_t, 8>& locals() { return locals_; }

 private:
  void bind_fields();
  void show_displays();
  void data_field(int n);
  // False when the lookup left the field to be edited again.
  bool lookup(const FormLookup& l, int n, bool* blank_skipped);
  bool is_duplicate();
  // The declared skip of data field `n`, when its value matches one.
  void skip_after(int n);
  void closing_field();
  // The write of a guarded change or delete (FormMember::guard_changes);
  // false when another station changed the record since the form read it.
  bool guarded_write(Write write, Status* status);
  void confirmation_field(int key);
  const FormLookup* lookup_of(std::string_view field) const;
  const FormKeyCall* key_call(int key) const;

  ProgramContext& ctx_;
  const FormMember& m_;
  RecordFile* file_ = nullptr;
  bool finished_ = false;
  bool passing_ = false;
  bool refusal_shown_ = false;   // the message line tells why a key was refused
  std::string before_refusal_;  // what it showed before
  std::array<int64_t, 8> locals_{};
  std::vector<std::byte> kept_;  // guard_changes: the record as last read
  Pointer kept_at_ = 0;
};

}  // namespace dk::families
