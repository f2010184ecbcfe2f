// Help files: the text of the help windows, one section per help id.
//
// A help file is plain text in CP437 (one file per program: VELD.HLP,
// VU3PLUS.HLP, YEARLOAD.HLP). A section starts with a header line holding
// one or more help ids in square brackets, separated by blanks, and runs to
// the next header or the end of the file:
//
//   # A line starting with '#' is a comment.
//   [VELD1]
//   MAIN MENU
//   Move the bar with the arrow keys and press Enter.
//   [VELD22 VELD24]
//   A section may serve several screens.
//
// Ids match without regard to case; blank lines inside a section stay,
// blank lines at its end are dropped; tabs become blanks to the next
// multiple of 8; line ends may be LF or CR LF. The window is 66 characters
// wide (longer lines are wrapped, see WrapHelpLines) and shows up to 17
// lines at a time (the rest scrolls). A header that repeats an id
// adds a second section which is never shown (the first one wins).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

// The width of the help window's lines: longer ones are wrapped.
inline constexpr int kHelpTextWidth = 66;

// The lines every help window ends with: the accept and reject keys and
// their alternates, and how to leave the window.
inline constexpr std::string_view kHelpKeysFooter[] = {
    "Accept: Ctrl+Enter, Ctrl+S or F10    Reject: Ctrl+Esc or Ctrl+C",
    "Esc closes this window; PgUp, PgDn and the arrows scroll it.",
};

class HelpFile {
 public:
  // Parses the text of a help file.
  static HelpFile Parse(std::string_view text);
  // Reads and parses a file; nullopt when it cannot be read, is not a
  // regular file (a FIFO is not waited on) or is larger than 4 MiB.
  static std::optional<HelpFile> Load(const std::string& path);

  // The lines of the section of `id`; nullptr when there is none.
  const std::vector<std::string>* section(std::string_view id) const;
  // Every id that has a section, in file order.
  std::vector<std::string> ids() const;

 private:
  struct Section {
    std::vector<std::string> ids;  // upper case
    std::vector<std::string> lines;
  };
  std::vector<Section> sections_;
};

// The lines broken to at most `width` characters: a longer line breaks at
// its last blank that leaves no more than `width` characters on the row (a
// word longer than the row is cut), the blanks at the break are dropped, and
// the rest goes on the next row with the line's own indentation (when that
// leaves room for text).
std::vector<std::string> WrapHelpLines(const std::vector<std::string>& lines, int width);

// Where the help file `name` is read from: `data_dir`/name when that file
// exists, else the first of ProgramDataDirs() that holds it; "" when none
// does.
std::string FindHelpFile(const std::string& name, const std::string& data_dir);

// The folder of the running program; "" when it cannot be told.
std::string ProgramDir();

// Where an installation keeps the programs' own files (help files, logo
// pictures), from the programs' folder: PREFIX/bin beside PREFIX/share.
inline constexpr std::string_view kInstalledDataDir = "../share/dugout-keeper";

// The folders that may hold the programs' own files, in the order they are
// tried: the program's folder (a build), then kInstalledDataDir from it
// (an installation). Empty when the program's folder cannot be told.
std::vector<std::string> ProgramDataDirs();

}  // namespace dk
