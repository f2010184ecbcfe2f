// The entry form family: one engine that adds, changes or deletes one record
// of one file on its own screen, checks codes against the code tables,
// refuses duplicate keys and writes when the user passes the last field.
//
// Every form of a program is a `FormMember`, declared data in the program's
// table of forms; a form's own rules come in through `FormHooks`.
// Fields and keys are named as the data files name them ("PLA:LAST").
//
// Screen fields are numbered from 1: field 1 is the hidden opening field,
// the data fields follow in table order (2, 3, ...), then the hidden closing
// field (writes the record) and the confirmation field (delete mode only).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/record/record_file.h"
#include "runtime/screen/screen_layout.h"

namespace dk::families {

class ProgramContext;
class FormRun;

// A data field's kind and attributes are the screen services' own
// (dk::FieldKind: kText, kNumber, kDate, kHeight, kZip, kPhone, kOption,
// kMemo, and kHidden for a hidden field that a hook handles). A kMemo field
// names the file's memo, or a text field of the record too long for one
// row, edited over `memo_lines` lines of `width`. Short names of
// the attributes, for the tables:
//   kRequired  a text left all blank is not accepted; a completion pass stops there
//   kUpper     typed letters become capitals, and so does the text already there
//   kLeft      leading blanks are removed when the field is left
//   kNumLock   the keyboard's NumLock is on while the field is edited
//   kInsert    editing starts in insert mode (else overwrite mode)
inline constexpr FieldFlag kRequired = FieldFlag::kRequired;
inline constexpr FieldFlag kUpper = FieldFlag::kUpper;
inline constexpr FieldFlag kLeft = FieldFlag::kLeftJustify;
inline constexpr FieldFlag kNumLock = FieldFlag::kNumLock;
inline constexpr FieldFlag kInsert = FieldFlag::kInsert;
inline constexpr FieldFlags kNoAttr{};

inline constexpr int kMaxOptionItems = 7;
// The number of the hidden field a form opens on, and of the first data
// field after it.
inline constexpr int kOpeningField = 1;
inline constexpr int kFirstDataField = kOpeningField + 1;

struct FormField {
  uint8_t row, col;         // first character of the field
  std::string_view prompt;  // text left of the field (shown with a colon); "" none
  std::string_view field;   // "PLA:LAST"; "" for a hidden field
  FieldKind kind;
  uint8_t width = 0;           // kText, kMemo: characters per line
  std::string_view mask = "";  // kNumber
  FieldFlags attrs = kNoAttr;
  std::array<std::string_view, kMaxOptionItems> items = {};  // kOption, in screen order; "" ends
  uint8_t memo_lines = 0;                                    // kMemo
};

// Other texts of a form's screen.
struct FormText {
  uint8_t row, col;
  std::string_view text;
};

// A value copied from the code file's record into the form's record after a
// successful lookup.
struct FieldCopy {
  std::string_view to;    // "PLA:POSITION"; "" unused
  std::string_view from;  // "POS:POSITION"
};

// A data field whose value is checked against a code file: the value goes
// into the code file's `key_field`, the file is read by `key`; an unknown
// value opens `list` in lookup mode, and a choice is copied back by `copies`.
struct FormLookup {
  std::string_view field;      // the form's field, "PLA:POSITION"
  bool blank_allowed;          // a blank value is left as it is, unread
  std::string_view key;        // "POS:POS_KEY"
  std::string_view key_field;  // "POS:POSITION"; "" when the field is the key's own field
  std::string_view list;       // "POSITION"
  std::array<FieldCopy, 3> copies;
};

// A value that a form shows without editing it: a detail of a record the
// form works on, or a value the form computes. Every display is shown from
// its field before each data field is edited, after the form's
// `before_field` hook has filled it.
struct FormDisplay {
  uint8_t row, col;        // first character
  std::string_view field;  // "PLA:FIRST"
  FieldKind kind = FieldKind::kText;
  uint8_t width = 0;           // kText: characters (0: the field's size)
  std::string_view mask = "";  // kNumber
};

// A form shown in a framed window of its own instead of the full screen: its
// rows and columns are then counted inside the window, which stands centred.
// Texts, prompts and the message line take the window's colour.
struct FormWindow {
  uint8_t rows = 0;  // 0: the full screen
  uint8_t cols = 0;
  Attr colour = 0x07;
};

// A pause field ("Press ENTER to accept", a text of the form) after the data
// fields, in every mode.
struct FormPause {
  uint8_t row = 0;  // 0: none
  uint8_t col = 0;
};

// A field completed with the value `when` sends the cursor to the field
// `to` instead of the next one; the fields passed over keep what they hold.
// Moving back from a field does not complete it, so a skip never runs on
// the way back; a completion pass goes on from the field skipped to.
struct FieldSkip {
  std::string_view field;  // the field completed, "AUT:PURYN"
  std::string_view when;   // the value it holds, "N"; "" any value
  std::string_view to;     // "AUT:GUARENT"
};

// A key that calls a procedure on the record the form changes (F6 of the
// item form: the copy's grade), then goes on at the field it was pressed
// on, with what was typed there kept. Only a change takes it: an added
// record is not on file yet, and the key beeps.
struct FormKeyCall {
  int key = 0;
  std::string_view procedure;
};

// What the closing field does per action code 1, 2, 3.
enum class Write : uint8_t { kAdd, kPut, kDelete };

// The rules of a form beyond its declared data. Every hook is optional.
struct FormHooks {
  // Entry steps, before the fields are shown (delete scope, owner number,
  // records the form shows).
  void (*on_entry)(ProgramContext&, FormRun&) = nullptr;
  // Before each field is edited, after the message line (display fields).
  void (*before_field)(ProgramContext&, FormRun&) = nullptr;
  // After data field `number` was completed and the engine's own lookup and
  // duplicate test passed; may put a message, select a field, skip.
  void (*after_field)(ProgramContext&, FormRun&, int number) = nullptr;
  // A lookup finished (`chosen`: the list picked a record; `read`: the code
  // was found by the read; both false: the value was blank and allowed).
  void (*after_lookup)(ProgramContext&, FormRun&, const FormLookup&, bool read,
                       bool chosen) = nullptr;
  // Delete confirmed on the confirmation field; return true to go on to the
  // closing field, false to return with the action code unchanged.
  bool (*confirm_delete)(ProgramContext&, FormRun&) = nullptr;
  // Just before the closing field writes (sold flags, computed values).
  void (*before_write)(ProgramContext&, FormRun&) = nullptr;
  // The closing field's write in place of the engine's own, for a record
  // written together with records of other files (a sale and the item it
  // takes copies from): all of them or none. Returns the status of the
  // write and sets *failed to the file that gave an error (the form's file
  // when left alone), whose label the stop message shows.
  Status (*write)(ProgramContext&, FormRun&, Write, const RecordFile** failed) = nullptr;
  // After a successful write (inventory written back, totals). The form
  // ends afterwards unless the hook calls FormRun::resume.
  void (*after_write)(ProgramContext&, FormRun&) = nullptr;
};

struct FormMember {
  std::string_view name;       // "ENT_NAME"
  std::string_view help_id;    // "VELD09"
  uint8_t msg_row, msg_col;    // the 30-character message field
  std::string_view file;       // "PLAYER.DAT", the file written
  // A second file some fields belong to ("SALEKIND.DAT"); the form's write
  // hook writes it together with the record. "" none.
  std::string_view companion = "";
  std::array<Write, 3> write = {Write::kAdd, Write::kPut, Write::kDelete};
  std::string_view duplicate_key = "";    // "PLA:PLA_NAME"; "" no test
  std::string_view duplicate_after = "";  // the field after which it runs, "PLA:NICKNAME"
  std::span<const FormText> texts;        // the title first, then the labels
  std::span<const FormField> fields;      // the data fields, numbered from 2
  std::span<const FormLookup> lookups = {};
  // Where the cursor goes after a field, by what it holds: the first skip
  // of the field completed whose value matches, after the form's
  // after_field hook.
  std::span<const FieldSkip> skips = {};
  const FormHooks* hooks = nullptr;
  std::span<const FormDisplay> displays = {};
  FormWindow window = {};
  // With a pause field, the fields after the data fields are the pause field
  // then the closing field, and the pause field is the confirmation field of
  // every mode: it takes Enter, the accept key or a completion pass and
  // beeps on any other key. Without one, the closing field follows the data
  // fields and only a delete asks on the confirmation field after it.
  FormPause pause = {};
  // Guards a change or delete against other stations: the form keeps a copy
  // of the record as it opened; the closing field holds the file, reads the
  // record again and, when it differs from the copy, shows "CHANGED BY
  // ANOTHER STATION" with the stored record (the new copy) at the first data
  // field instead of writing. A change of a record gone meanwhile adds it.
  bool guard_changes = false;
  std::span<const FormKeyCall> key_calls = {};

  bool has_pause() const { return pause.row != 0; }
  // The number of the field that edits `field` ("CDS:SOLD_DATE"), as the
  // hooks see it: the data fields count from kFirstDataField, after the
  // opening field; 0 when no field of the form edits it.
  int field_number(std::string_view field) const {
    for (size_t k = 0; k < fields.size(); ++k)
      if (fields[k].field == field) return data_field_number(k);
    return 0;
  }
  // The data field numbered `number`; nullptr for a number that is no data
  // field (the opening, closing and confirmation fields).
  const FormField* field_numbered(int number) const {
    const int k = number - kFirstDataField;
    return k >= 0 && static_cast<size_t>(k) < fields.size() ? &fields[static_cast<size_t>(k)]
                                                            : nullptr;
  }
  // The number of the data field at `index` of `fields` (0 the first).
  static constexpr int data_field_number(size_t index) {
    return kFirstDataField + static_cast<int>(index);
  }
  // The number of the last data field (of the opening field when there is
  // none).
  int last_data_field() const { return kFirstDataField + static_cast<int>(fields.size()) - 1; }
  // The two fields after the data fields: the closing field then the
  // confirmation field, or with a pause the pause field (the confirmation
  // field) then the closing field.
  int closing_field() const { return last_data_field() + (has_pause() ? 2 : 1); }
  int confirmation_field() const { return last_data_field() + (has_pause() ? 1 : 2); }
};

// The message line's action prompts.
inline constexpr std::string_view kPromptAdd = "Record will be Added";
inline constexpr std::string_view kPromptChange = "Record will be Changed";
inline constexpr std::string_view kPromptDelete = "Press Enter to Delete";
inline constexpr std::string_view kDuplicateEntry = "CREATES DUPLICATE ENTRY";
inline constexpr std::string_view kDiskFullRetry = "DISK IS FULL: MAKE ROOM, RETRY";
inline constexpr std::string_view kServerLostRetry = "SERVER NOT ANSWERING: RETRY";
inline constexpr std::string_view kChangedByAnotherStation = "CHANGED BY ANOTHER STATION";

}  // namespace dk::families
