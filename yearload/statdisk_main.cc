// statdisk: writes the files of a statistics diskette (YRSTATS.DAT and
// UPTEAMS.DAT) from public season data in CSV files.
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "runtime/cli/program_info.h"
#include "runtime/text/shown_text.h"
#include "yearload/diskette_writer.h"
#include "yearload/season_import.h"

namespace {

// Turns a command line into one import and one write, and reports the outcome through the exit
// status. ParseArgs fills an Args from the words, using ParseYear for the years, and hands back an
// error text that main shows as a usage error. main passes the folder and the years to
// ImportSeasons, and gives the resulting diskette to WriteDiskette only if the import succeeded.
// Errors found after parsing go to standard error with status 1, and the two record counts go to
// standard output.
constexpr dk::OptionHelp kStatdiskOptions[] = {
    {"--csv DIR", "folder with People.csv, Teams.csv and the batting and pitching\n"
                  "lines: Batting-YYYY.csv / Pitching-YYYY.csv for a season where\n"
                  "they exist, else Batting.csv / Pitching.csv"},
    {"--year Y", "a season to take; may be repeated; FIRST-LAST takes a range"},
    {"--to DATADIR", "where to write the two files (default: the current folder)"},
};

// What --help says of statdisk (also its manual page).
constexpr dk::ProgramInfo kStatdiskInfo{
    .name = "statdisk",
    .summary = "write a yearly statistics file set from public season CSV files",
    .usage = "--csv DIR --year YEAR [--year YEAR | --year FIRST-LAST ...] [--to DATADIR]",
    .description =
        "Writes the statistics diskette files YRSTATS.DAT (one season line per player\n"
        "and year) and UPTEAMS.DAT (the teams) into DATADIR, from season data in the\n"
        "Lahman / Baseball Databank CSV layout. Then run yearload in DATADIR to merge\n"
        "them into the collection. Nothing is written when the input is bad; errors\n"
        "name the file and the line.",
    .options = kStatdiskOptions,
    .exit_status = "0 when done, 1 for bad input or a file that could not be written,\n"
                   "2 for a wrong command line.",
};

struct Args {
  std::string csv_dir;
  std::string data_dir = ".";
  std::vector<int> years;
  bool help = false;
};

// Accepts exactly four digits with a value from 1801 to 9999. The length and digit checks come
// first, so std::stoi cannot throw here or meet a sign or a blank. *year is also written when the
// value is below 1801, so callers must go by the result alone.
bool ParseYear(const std::string& text, int* year) {
  if (text.size() != 4) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  *year = std::stoi(text);
  return *year >= 1801;
}

// Parses the command line; returns "" or what is wrong with it.
std::string ParseArgs(int argc, char** argv, Args& args) {
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    if (a == "--help" || a == "-h") {
      args.help = true;
      return "";
    }
    if (a != "--csv" && a != "--year" && a != "--to") return "unknown option " + a;
    if (k + 1 >= argc) return a + " needs a value";
    // The next word is the value whatever it looks like: "--csv --year" makes --year the folder
    // name.
    std::string v = argv[++k];
    if (a == "--csv") {
      args.csv_dir = v;
    } else if (a == "--to") {
      args.data_dir = v;
    } else {
      int first = 0, last = 0;
      // In 1992-1993 the dash is at index 4, which gives 1992 and 1993. An empty side or a second
      // dash fails ParseYear's length check.
      auto dash = v.find('-');
      if (dash == std::string::npos) {
        if (!ParseYear(v, &first)) return "--year " + v + ": not a year";
        last = first;
      } else if (!ParseYear(v.substr(0, dash), &first) || !ParseYear(v.substr(dash + 1), &last) ||
                 last < first) {
        return "--year " + v + ": not a range of years such as 1992-1993";
      }
      // Years are added in the order given and repeats are kept: --year 1992 --year 1992-1993
      // yields 1992, 1992, 1993.
      for (int y = first; y <= last; ++y) args.years.push_back(y);
    }
  }
  if (args.csv_dir.empty()) return "--csv DIR is required";
  if (args.years.empty()) return "at least one --year is required";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = dk::AnswerStandardOptions(argc, argv, kStatdiskInfo)) return *answered;
  Args args;
  if (std::string error = ParseArgs(argc, argv, args); !error.empty())
    return dk::UsageError(kStatdiskInfo, error);
  if (args.help) {
    std::cout << dk::HelpText(kStatdiskInfo);
    return 0;
  }
  dk::yearload::ImportResult imported;
  try {
    imported = dk::yearload::ImportSeasons(args.csv_dir, args.years);
  } catch (const std::bad_alloc&) {
    // Every record is bounded; only inputs of this size in total get here.
    std::cerr << "statdisk: " << dk::ShownText(args.csv_dir) << ": the input is too large to read\n";
    return 1;
  }
  // Returning before the writer runs means that a failed import leaves an earlier diskette in
  // data_dir as it was.
  if (!imported.ok()) {
    std::cerr << "statdisk: " << dk::ShownText(args.csv_dir + ": " + imported.error) << "\n";
    return 1;
  }
  if (std::string error = dk::yearload::WriteDiskette(imported.diskette, args.data_dir);
      !error.empty()) {
    std::cerr << "statdisk: " << dk::ShownText(error) << "\n";
    return 1;
  }
  std::cout << "YRSTATS.DAT: " << imported.diskette.lines.size() << " season lines\n"
            << "UPTEAMS.DAT: " << imported.diskette.teams.size() << " teams\n";
  return 0;
}
