/*
 * Builds the help and version texts from a ProgramInfo and answers the command lines that ask for
 * them. AnswerArgumentlessCommandLine tries AnswerStandardOptions first and turns whatever that
 * leaves into a UsageError. An empty optional means the program should carry on; a value is the
 * status to exit with.
 */
#include "runtime/cli/program_info.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace dk {
namespace {

constexpr size_t kOptionColumn = 24;  // where an option's text starts (0-based)
constexpr int kUsageStatus = 2;

constexpr OptionHelp kStandardOptions[] = {
    {"--help", "show this help and exit"},
    {"--version", "show the version and exit"},
};

// Each line of `text` indented to the option column.
void AppendOption(std::string& out, const OptionHelp& option) {
  std::string head = "  " + std::string(option.option);
  std::string_view text = option.text;
  bool first = true;
  // `first` lets an option with an empty text through once, so its name is still printed.
  while (!text.empty() || first) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // At least two blanks must part option and text, so a head of up to 22 characters shares the
    // line. "  --csv DIR" has 11 and is padded to 24; a head of 28 gets a line of its own.
    if (first && head.size() + 2 <= kOptionColumn) {
      head.resize(kOptionColumn, ' ');
      out += head;
    } else {
      if (first) out += head + "\n";
      out += std::string(kOptionColumn, ' ');
    }
    out += std::string(line) + "\n";
    first = false;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::string HelpText(const ProgramInfo& info) {
  std::string out = "Usage: " + std::string(info.name);
  if (!info.usage.empty()) out += " " + std::string(info.usage);
  std::string summary(info.summary);
  // toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  if (!summary.empty()) summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
  out += "\n" + summary + ".\n";
  if (!info.description.empty()) {
    out += "\n" + std::string(info.description);
    // A description that already ends in a newline gets no second one.
    if (out.back() != '\n') out += '\n';
  }
  out += "\nOptions:\n";
  for (const OptionHelp& o : info.options) AppendOption(out, o);
  for (const OptionHelp& o : kStandardOptions) AppendOption(out, o);
  out += "\nExit status:\n" + std::string(info.exit_status) + "\n";
  return out;
}

std::string VersionText(const ProgramInfo& info) {
  return std::string(info.name) + " (" + std::string(kPackageName) + ") " DK_VERSION "\n";
}

int UsageError(const ProgramInfo& info, std::string_view problem) {
  const std::string name(info.name);
  // A string_view need not end in a null byte, so its length is passed with %.*s.
  std::fprintf(stderr, "%s: %.*s\nTry '%s --help' for more information.\n", name.c_str(),
               static_cast<int>(problem.size()), problem.data(), name.c_str());
  return kUsageStatus;
}

std::optional<int> AnswerStandardOptions(int argc, const char* const* argv,
                                         const ProgramInfo& info) {
  if (argc != 2) return std::nullopt;
  std::string text;
  if (std::strcmp(argv[1], "--help") == 0)
    text = HelpText(info);
  else if (std::strcmp(argv[1], "--version") == 0)
    text = VersionText(info);
  else
    return std::nullopt;
  // The flush pushes buffered text out now, so a write error such as a full disk shows in the
  // status.
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  return written ? 0 : 1;
}

std::optional<int> AnswerArgumentlessCommandLine(int argc, const char* const* argv,
                                                 const ProgramInfo& info) {
  // Only a lone --help or --version is answered here; "--help x" falls through and is reported as
  // unknown argument --help.
  if (auto answered = AnswerStandardOptions(argc, argv, info)) return answered;
  if (argc > 1) return UsageError(info, std::string("unknown argument ") + argv[1]);
  return std::nullopt;
}

}  // namespace dk
