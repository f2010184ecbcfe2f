// The state of one run of the main program: its data files with their
// record buffers, the values that its procedures share, and the screen.
//
// Procedures take the context and nothing else. Files are reached through
// their prefix: ctx.PLA->LAST, ctx.CAR.get(CAR::CARD_UNIQUE).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "data/collection_files.h"
#include "data/printer_files.h"
#include "runtime/record/record_file.h"
#include "runtime/screen/screens.h"
#include "runtime/screen/terminal.h"

namespace dk::veld {

// How the main program starts the other programs (see run_program.h).
struct ProgramSettings {
  // The folder of the running program, where the other programs lie.
  std::string program_dir;
  // The command interpreter: COMSPEC when set ("" otherwise).
  std::string comspec;
  // After another program failed, wait for a key on the terminal so that
  // its last words can be read. Only the program on a real terminal sets
  // it: a test has no one to press the key.
  bool pause_after_failed_run = false;
};

class VeldContext : public CollectionFiles {
 public:
  VeldContext(std::string data_dir, Terminal& terminal, ProgramSettings settings = {});
  VeldContext(const VeldContext&) = delete;
  VeldContext& operator=(const VeldContext&) = delete;

  // The reports program's printer files that have keys: declared here only
  // so that "Rebuild Files" can rebuild them.
  File<Vu3portRecord> POR{kVu3portDecl, dir};
  File<Vu3pntrRecord> PRN{kVu3pntrDecl, dir};

  // ---- Values shared by the procedures ----------------------------------------------
  int action = 0;        // 0 done or picked, 1 add, 2 change, 3 delete, 4 look up
  int choice = 0;        // item number chosen in the last menu worked; 0 none
  String<30> message;    // the entry forms' message line
  String<45> heading;    // the heading a lookup list shows
  int delete_scope = 0;  // where DEL_PROC starts (see members/delete_passes.h)

  Terminal& terminal;
  Screens screens;
  ProgramSettings settings;
  // Ends the program when the user quits at a stop message during work:
  // closes the files and gives the terminal back. Tests leave it empty (the
  // stop message then returns to its caller).
  std::function<void()> quit;

  // The collection files in the order of the start-up check.
  std::span<RecordFile* const> files() const { return collection_files(); }
  // The file with that prefix ("PLA") or file name ("PLAYER.DAT"), printer
  // files included; nullptr when the program declares none.
  RecordFile* file(std::string_view prefix) const;
  RecordFile* file_named(std::string_view file_name) const;
  // Closes every file, printer files included.
  void close_all();

 private:
  std::array<RecordFile*, 23> all_files_;
};

}  // namespace dk::veld
