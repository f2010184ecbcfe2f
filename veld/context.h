// The state of one run of the main program: the engines' program context
// (families/program_context.h) with the main program's extras: the printer
// files it rebuilds, the scope of the delete passes and how it starts the
// other programs.
//
// Procedures take the context and nothing else.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "data/printer_files.h"
#include "families/program_context.h"
#include "runtime/record/record_file.h"
#include "runtime/screen/terminal.h"
#include "veld/family_names.h"

namespace dk::veld {

// How the main program starts the other programs (see run_program.h).
struct ProgramSettings {
  // The folder of the running program, where the other programs lie.
  std::string program_dir;
  // Run the data folder's batch files (RVELD.BAT, YEARLOAD.BAT) through the
  // command interpreter instead of starting the programs from program_dir:
  // DK_RUN_BATCH_FILES=1. Off unless asked for, as whatever lies in a shared
  // data folder would run.
  bool run_batch_files = false;
  // The command interpreter of the batch files: COMSPEC when set ("" otherwise).
  std::string comspec;
  // After another program failed, wait for a key on the terminal so that
  // its last words can be read. Only the program on a real terminal sets
  // it: a test has no one to press the key.
  bool pause_after_failed_run = false;
};

class VeldContext : public families::ProgramContext {
 public:
  VeldContext(std::string data_dir, Terminal& terminal, ProgramSettings settings = {});

  // The reports program's printer files that have keys: declared here only
  // so that "Rebuild Files" can rebuild them.
  File<Vu3portRecord> POR{kVu3portDecl, dir};
  File<Vu3pntrRecord> PRN{kVu3pntrDecl, dir};

  int delete_scope = 0;  // where DEL_PROC starts (see members/delete_passes.h)
  // The inventory item a card sale added from the copies list takes its
  // copies from (F9, LEAVE_COPY), in place of a chosen market value; 0 none.
  int32_t leaving_item = 0;
  ProgramSettings settings;

  // A list or form of the tables, a menu, or a procedure of the registry
  // (procedures.h).
  bool call(std::string_view name) override;

  // The collection files in the order of the start-up check.
  std::span<RecordFile* const> files() const { return collection_files(); }
};

// The main program's context behind the engines' one. REQUIRES: `ctx` is a
// VeldContext, as it is for every member of the main program's tables.
inline VeldContext& Veld(families::ProgramContext& ctx) { return static_cast<VeldContext&>(ctx); }

}  // namespace dk::veld
