/*
 * Checks the texts and exit statuses of the shared command-line handling against one made-up
 * program, kInfo. The text tests compare strings directly, while the command-line tests walk
 * tables of argument lists and capture the output streams around each call. Those tables hold the
 * program name as first element, so a vector's size serves as argc.
 */
#include "runtime/cli/program_info.h"

#include <gtest/gtest.h>

#include <string>

namespace dk {
namespace {

// One option fits beside its text; the other is too wide and has a two-line text, which covers
// both branches of the layout.
constexpr OptionHelp kOptions[] = {
    {"--csv DIR", "folder of the CSV files"},
    {"--a-very-long-option=VALUE", "text on the next line\nand a second line"},
};
// The summary is in lower case without a full stop and the description lacks a final newline, so
// the help text has to supply all three.
constexpr ProgramInfo kInfo{.name = "demo",
                            .summary = "show how help reads",
                            .usage = "[OPTION]...",
                            .description = "First paragraph.\n\nSecond paragraph.",
                            .options = kOptions,
                            .exit_status = "0 done, 2 wrong usage."};

TEST(ProgramInfo, HelpHasUsageOptionsInTheirColumnAndExitStatus) {
  // The whole text is compared, so a single moved blank or line fails the test.
  EXPECT_EQ(HelpText(kInfo),
            "Usage: demo [OPTION]...\n"
            "Show how help reads.\n"
            "\n"
            "First paragraph.\n"
            "\n"
            "Second paragraph.\n"
            "\n"
            "Options:\n"
            "  --csv DIR             folder of the CSV files\n"
            "  --a-very-long-option=VALUE\n"
            "                        text on the next line\n"
            "                        and a second line\n"
            "  --help                show this help and exit\n"
            "  --version             show the version and exit\n"
            "\n"
            "Exit status:\n"
            "0 done, 2 wrong usage.\n");
}

TEST(ProgramInfo, VersionNamesProgramPackageAndVersion) {
  const std::string v = VersionText(kInfo);
  // rfind with position 0 can match only at the start, which makes this a prefix check.
  EXPECT_EQ(v.rfind("demo (Dugout Keeper) ", 0), 0u) << v;
  EXPECT_EQ(v.back(), '\n');
  // With an empty version the two lengths would be equal, so the strict comparison demands at
  // least one more character.
  EXPECT_GT(v.size(), std::string("demo (Dugout Keeper) \n").size());  // a version number follows
}

TEST(ProgramInfo, OnlyALoneHelpOrVersionIsAnswered) {
  struct Case {
    std::vector<const char*> argv;
    bool answered;
  };
  const Case cases[] = {
      {{"demo"}, false},
      {{"demo", "--help"}, true},
      {{"demo", "--version"}, true},
      {{"demo", "--csv"}, false},
      {{"demo", "--help", "x"}, false},
      {{"demo", "--helpx"}, false},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    auto status = AnswerStandardOptions(static_cast<int>(c.argv.size()), c.argv.data(), kInfo);
    // The capture ends before the checks, so that a failure message goes to the real standard
    // output.
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status.has_value(), c.answered) << c.argv.size() << " " << c.argv.back();
    if (c.answered) {
      EXPECT_EQ(*status, 0);
      EXPECT_FALSE(out.empty());
    } else {
      // Arguments left to the program must print nothing, since standard output is then the
      // program's own.
      EXPECT_TRUE(out.empty()) << out;
    }
  }
}

TEST(ProgramInfo, UsageErrorSaysWhatAndWhereToLookAndGivesTwo) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(UsageError(kInfo, "unknown option --x"), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "demo: unknown option --x\nTry 'demo --help' for more information.\n");
}

// A program without arguments runs on none, answers --help and --version,
// and refuses anything else as a usage error.
TEST(ProgramInfo, ArgumentlessProgramRunsOnlyWithoutArguments) {
  struct Case {
    std::vector<const char*> argv;
    // nullopt stands for "the program is to run", which differs from status 0, "answered and
    // done".
    std::optional<int> status;
  };
  // "--help x" is a usage error here, although AnswerStandardOptions alone leaves the same
  // arguments unanswered.
  const Case cases[] = {
      {{"demo"}, std::nullopt},
      {{"demo", "--help"}, 0},
      {{"demo", "--csv"}, 2},
      {{"demo", "--help", "x"}, 2},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    auto status =
        AnswerArgumentlessCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), kInfo);
    (void)::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << c.argv.size() << " " << c.argv.back();
    // An empty optional also compares unequal to 2, so standard error must stay empty both when
    // the program runs and when --help is answered.
    EXPECT_EQ(err.empty(), status != 2) << err;
  }
}

}  // namespace
}  // namespace dk
