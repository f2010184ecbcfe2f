// The check of a disk file name typed by the user for a copy of a report.
//
// A valid name is a plain DOS file name: a name of 1 to 8 characters and an
// optional extension of 1 to 3 after one point, made of letters, digits and
// the characters _ - $ ~ ! # % & ( ) @ ' `; no folder, no drive, not a
// device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CLOCK$). The copy lands
// in the data folder. A name is compared without regard to case.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dk::rveld {

struct FileNameCheck {
  std::string name;   // the name to use: as typed, without surrounding blanks
  std::string error;  // "" when the name is valid
};

// FILEVALID. `reserved` are names the copy must never overwrite (the
// program's data and printer files): such a name is refused as well.
FileNameCheck FileValid(std::string_view typed, std::span<const std::string_view> reserved = {});

// True when a and b name the same file (DOS names ignore case).
bool SameFileName(std::string_view a, std::string_view b);

// The names a disk copy must never take: every data file the programs
// declare (collection, printer and statistics update files) with its
// -wal, -shm and -journal side files, the help files, the batch files and
// the port settings file.
std::vector<std::string> ProgramFileNames();

// The whole check of a disk copy's name as typed: FileValid against the
// program files, not the report file `report_name` itself, and, in the
// folder `dir`, not a symbolic link, a folder or anything else that is not
// a plain file (a name not yet there passes). `error` says why a name is
// refused, in words the user can act on.
FileNameCheck CheckDiskName(std::string_view typed, std::string_view report_name,
                            const std::string& dir);

// Why output appended to `path` (a printer port's file) would harm the
// programs' files: "" when it would not; else the reason, led by the
// file's name ("PLAYER.DAT IS A DATA FILE"). Refused are the names of
// ProgramFileNames and the report file `report_name` in the folder `dir`,
// however the path reaches that folder and whatever the case of its
// letters, and any path that is the same file as one of them there (a
// link to it).
std::string ProgramFileProblem(const std::string& path, const std::string& dir,
                               std::string_view report_name = "");

}  // namespace dk::rveld
