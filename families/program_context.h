// What every program that runs the family engines (menus, selection lists,
// entry forms) holds for them: the collection's data files with their record
// buffers, the values that lists, forms and procedures share, the screen,
// the quit handler, and the calling of a procedure by name.
//
// Each program derives its own context from this one and adds its extras
// (its own files, settings and values). The engines and the members' hooks
// take a ProgramContext; files are reached through their prefix:
// ctx.PLA->LAST, ctx.CAR.get(CAR::CARD_UNIQUE).
#pragma once

#include <functional>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/collection_files.h"
#include "runtime/record/change_watch.h"
#include "runtime/record/field_types.h"
#include "runtime/record/record_file.h"
#include "runtime/screen/screens.h"
#include "runtime/screen/terminal.h"

namespace dk {

// The action codes of ProgramContext::action: what a list asks of the form
// it calls, and what the form or a lookup list gives back.
namespace action {
inline constexpr int kDone = 0;    // the work is done, or a row was picked
inline constexpr int kAdd = 1;     // add a record
inline constexpr int kChange = 2;  // change the record in the buffer
inline constexpr int kDelete = 3;  // delete the record in the buffer
inline constexpr int kLookUp = 4;  // a lookup list is to pick a record
}  // namespace action

}  // namespace dk

namespace dk::families {

class ProgramContext : public CollectionFiles {
 public:
  ProgramContext(std::string data_dir, Terminal& terminal);
  ProgramContext(const ProgramContext&) = delete;
  ProgramContext& operator=(const ProgramContext&) = delete;
  virtual ~ProgramContext() = default;

  // ---- Values shared by the engines and procedures --------------------------------
  int action = action::kDone;  // one of the action codes above
  int choice = 0;      // item number chosen in the menu worked last (rows first); 0 none
  String<30> message;  // the message line of forms and selection screens
  String<45> heading;  // the heading a lookup list shows (ListTitle::kListHeading)
  // The record of its file that the next list to open puts its bar on, at
  // the top of its first page: the list takes the pointer (setting it back
  // to 0) and reads the record; one that is gone or that the list does not
  // show (another owner's, filtered out) leaves it at its first record, as
  // 0 does.
  Pointer list_opens_at = 0;

  Terminal& terminal;
  Screens screens;
  // On a server: the files that programs of any station wrote since the
  // screen showing them last looked ("" for any file: word was lost). The
  // screens' key wait asks for word every kChangeWatchMs; a list whose
  // records are among them reads its page again.
  static constexpr int kChangeWatchMs = 250;
  ChangeWatch change_watch;
  std::set<std::string> changed_files;
  // Ends the program when the user quits at a stop message during work:
  // closes the files and gives the terminal back. Tests leave it empty (the
  // stop message then returns to its caller).
  std::function<void()> quit;

  // Runs the procedure named `name` (a list, a form, a menu or any other
  // procedure of the program). Returns false, running nothing, when the
  // program has none of that name.
  virtual bool call(std::string_view name) = 0;

  // Every file of the program: the collection's in the order of the start-up
  // check, then the program's own in the order it declared them.
  std::span<RecordFile* const> program_files() const { return program_files_; }
  // The file with that prefix ("PLA") or file name ("PLAYER.DAT") among the
  // program's files; nullptr when the program declares none.
  RecordFile* file(std::string_view prefix) const;
  RecordFile* file_named(std::string_view file_name) const;
  // Closes every file of the program.
  void close_all();
  // Shows the stop message for a failed record operation on `file` (its
  // label, then the error text), from which the user goes on or quits.
  void show_failure(const RecordFile& file, const Status& st);

 protected:
  // Adds the program's own files after the collection's. REQUIRES: the files
  // are members of the derived context (they live as long as it does).
  void declare_files(std::initializer_list<RecordFile*> own);

 private:
  std::vector<RecordFile*> program_files_;
};

}  // namespace dk::families
