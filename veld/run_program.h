// Starting the other programs: G_RUNPROC.
//
// A menu command names a batch file ("RVELD.BAT"); by default it starts that
// batch file's program directly, from the main program's own folder, with
// no shell and nothing of the data folder run. Only when the settings ask
// for the batch files (DK_RUN_BATCH_FILES=1) does the command run through
// the command interpreter: COMSPEC with "/C" and the command when COMSPEC is
// set, else /bin/sh -c with the command (taken from the data folder when it
// names no folder). The main program hands the terminal over for the run
// and waits for the child.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/owned_layout.h"

namespace dk::veld {

class VeldContext;

// G_RUNPROC: blank screen, cursor at row 25 column 1, every data file
// closed, the command run in the data folder with the terminal handed over;
// then the terminal is taken back and the screen restored as it was. When
// the child fails (cannot start, ends with an error or a signal) and the
// settings ask for it, the child's last words stay until a key is pressed.
void GRunProc(VeldContext& ctx, std::string_view command);
// The screen a program runs on, by name, for the walk of every layout.
std::vector<NamedLayout> RunProgramLayouts();

struct ProgramSettings;

// How the child that runs `command` through the interpreter is started: its
// argument vector.
std::vector<std::string> InterpreterCommand(std::string_view comspec, std::string_view command);

// How the child for the menu's `command` is started under `settings`: its
// argument vector, or none with `*missing` set to what to tell the user
// when the program is not there (or the command names no program).
std::vector<std::string> ChildCommand(const ProgramSettings& settings, std::string_view command,
                                      std::string* missing);

// Runs argv in folder `dir` (the caller's terminal as it is) and waits; a
// program named without a folder is looked up in PATH. The exit status,
// 128 + the signal number for a child killed by a signal, or 127 when the
// program cannot be started. SIGINT and SIGQUIT are ignored by the caller
// while it waits, as the child takes them.
int RunAndWait(const std::vector<std::string>& argv, const std::string& dir);

// The batch files that start the reports program and the statistics update
// program: file name and the program's name beside the main program.
struct BatchFile {
  std::string_view file_name;  // "RVELD.BAT"
  std::string_view program;    // "rveld"
  std::string_view what;       // "the reports program"
};
std::span<const BatchFile> BatchFiles();

// The text of a batch file that starts `program_path` in the current folder
// and returns its exit status; when the program is not there it says so and
// fails.
std::string BatchFileText(const BatchFile& batch, std::string_view program_path);

// Writes every batch file that is missing from `data_dir`, starting its
// program from `program_dir`. Files that exist are left as they are.
void WriteMissingBatchFiles(const std::string& data_dir, const std::string& program_dir);

// `text` quoted for the shell: '...' with every ' written as '\''.
std::string ShellQuote(std::string_view text);

}  // namespace dk::veld
