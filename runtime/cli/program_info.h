// The command-line manners every program shares: --help and --version in
// the GNU form, from one description of the program. The manual pages are
// made from the same --help text (help2man, at build time), so what a page
// says and what --help prints cannot drift apart.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dk {

// The package every program belongs to, as --version names it.
inline constexpr std::string_view kPackageName = "Dugout Keeper";

struct OptionHelp {
  std::string_view option;  // "--csv DIR"
  std::string_view text;    // what it does, one or more lines
};

// What --help says about a program.
struct ProgramInfo {
  std::string_view name;         // "veld"
  std::string_view summary;      // one line, no full stop: "keep a baseball-card collection"
  std::string_view usage;        // after the name on the usage line: "[OPTION]..."
  std::string_view description;  // paragraphs, divided by blank lines
  std::span<const OptionHelp> options = {};  // besides --help and --version
  std::string_view exit_status = "0 when done, 1 when something went wrong.";
};

// "Usage: NAME USAGE", the summary (as a sentence), the description, the options (ours,
// then --help and --version) and the exit status, in the layout help2man
// reads: option lines start with two blanks and "-", their text starts in
// column 25 or on the next line.
std::string HelpText(const ProgramInfo& info);

// "NAME (Dugout Keeper) VERSION".
std::string VersionText(const ProgramInfo& info);

// For a wrong command line: "NAME: PROBLEM" and "Try 'NAME --help' for
// more information." on standard error; returns 2, the exit status of a
// usage error.
int UsageError(const ProgramInfo& info, std::string_view problem);

// When the arguments are just --help or --version, prints its text on
// standard output and returns 0 (1 when it could not be written); any
// other arguments give nullopt and are left to the program.
std::optional<int> AnswerStandardOptions(int argc, const char* const* argv,
                                         const ProgramInfo& info);

// For a program that takes no arguments: --help and --version answered as
// AnswerStandardOptions does, any other argument a usage error (2).
// nullopt when there are no arguments and the program is to run.
std::optional<int> AnswerArgumentlessCommandLine(int argc, const char* const* argv,
                                                 const ProgramInfo& info);

}  // namespace dk
