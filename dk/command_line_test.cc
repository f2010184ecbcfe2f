/*
 * Checks the dk command by its exit status, output and error text: argument lists go through the
 * Dk helper, which returns the three as an Outcome, mostly against a small collection filled into
 * a scratch folder. The last case starts the built program through the shell instead, covering the
 * step from a command's result to the process's exit status.
 */
#include "dk/command_line.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "dk/test_collection.h"
#include "dk/test_dk.h"
#include "runtime/testing/scratch_dir.h"

namespace dk::housekeeping {
namespace {

using testing::Dk;
using testing::Outcome;

// No collection is made here, so each list has to fail on its arguments alone. An unknown file
// name, as in export NOSUCH.DAT, counts as wrong usage (2), not as bad input (1).
TEST(CommandLine, WrongUsageExitsTwoWithAHint) {
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"frobnicate"},
      {"--data"},
      {"export", "--format", "xml"},
      {"export", "--to"},
      {"export", "NOSUCH.DAT"},
      {"import"},
      {"import", "--from", "x", "extra"},
      {"backup"},
      {"backup", "a.tar.gz", "b.tar.gz"},
      {"restore"},
      {"restore", "a.tar.gz", "--colour"},
      {"check", "now"},
      {"checklist"},
      {"checklist", "sort"},
      {"checklist", "import"},
      {"checklist", "import", "a.json", "--set"},
      {"checklist", "status", "93TOP", "92TOP"},
      {"checklist", "status", "--tsv"},
  };
  for (const auto& args : wrong) {
    Outcome r = Dk(args);
    EXPECT_EQ(r.status, kExitUsage) << ::testing::PrintToString(args);
    EXPECT_NE(r.err.find("Try 'dk --help'."), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(CommandLine, HelpAndVersion) {
  // Help has to win after a command and after a global option with its value; the test makes no
  // folder "x".
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"export", "--help"}, {"--data", "x", "-h"}}) {
    Outcome r = Dk(args);
    EXPECT_EQ(r.status, kExitOk);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.out.rfind("Usage: dk ", 0), 0u) << r.out;
  }
  Outcome v = Dk({"--version"});
  EXPECT_EQ(v.status, kExitOk);
  EXPECT_EQ(v.out.rfind("dk (Dugout Keeper) ", 0), 0u) << v.out;
}

TEST(CommandLine, CommandsRunOnTheDataFolderAndBadInputExitsOne) {
  dk::testing::ScratchDir dir;
  testing::FillCollection(dir.path());
  // The name is given in lower case, and the line expected below shows it as PLAYER.DAT.
  Outcome exported = Dk({"--data", dir.path(), "export", "--to", dir.file("out"), "player.dat"});
  EXPECT_EQ(exported.status, kExitOk) << exported.err;
  EXPECT_EQ(exported.out, "PLAYER.DAT: 3 records to " + dir.file("out") + "/PLAYER.csv\n");

  Outcome check = Dk({"--data", dir.path(), "check"});
  EXPECT_EQ(check.status, kExitOk) << check.out;

  // Only PLAYER was exported, yet the refusal names CARD.DAT: records already in the target folder
  // stop the import.
  Outcome refused = Dk({"--data", dir.path(), "import", "--from", dir.file("out")});
  EXPECT_EQ(refused.status, kExitBadInput);
  EXPECT_EQ(refused.err.rfind("dk: " + dir.path() + "/CARD.DAT holds 3 records", 0), 0u)
      << refused.err;
}

TEST(CommandLine, ControlCharactersOfTheFilesAreShownEscaped) {
  dk::testing::ScratchDir dir;
  testing::FillCollection(dir.path());
  // A card of two players is listed by name in the summary; its name
  // would clear the terminal.
  dir.write("list.json",
            R"({"name": "1993 Topps Baseball", "sets": [{"name": "Series 1", "cards": [)"
            R"({"number": "5", "name": "Barry Bonds / Joe\u001b[2J Carter"}]}]})");
  Outcome imported = Dk({"--data", dir.path(), "checklist", "import", dir.file("list.json")});
  EXPECT_EQ(imported.status, kExitOk) << imported.err;
  EXPECT_NE(imported.out.find("5 Barry Bonds / Joe\\x1b[2J Carter\n"), std::string::npos)
      << imported.out;
  EXPECT_EQ(imported.out.find('\x1b'), std::string::npos);

  // Errors too: a file named with a control character.
  Outcome missing = Dk({"--data", dir.path(), "checklist", "import", dir.file("a\x1b]0;x\x07.json")});
  EXPECT_EQ(missing.status, kExitBadInput);
  EXPECT_NE(missing.err.find("a\\x1b]0;x\\x07.json"), std::string::npos) << missing.err;
  EXPECT_EQ(missing.err.find_first_of("\x1b\x07"), std::string::npos);
}

// The installed program: exit statuses as the shell sees them.
TEST(CommandLine, ProgramExitsWithTheStatusOfItsCommand) {
  const char* bin = std::getenv("DK_BIN");
  // Must stop the test here, as building a std::string from a null pointer is undefined.
  ASSERT_NE(bin, nullptr) << "the build sets DK_BIN to its program folder";
  dk::testing::ScratchDir dir;
  testing::FillCollection(dir.path());
  auto status = [&](const std::string& args) {
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, from which WEXITSTATUS takes 2. The -1 for an abnormal end equals none of the kExit
    // values.
    const int raw = std::system((std::string(bin) + "/dk " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  EXPECT_EQ(status("--data " + dir.path() + " check"), kExitOk);
  EXPECT_EQ(status("--data " + dir.path() + " restore " + dir.file("none.tar.gz") + " --to " +
                   dir.file("x")),
            kExitBadInput);
  EXPECT_EQ(status("--data " + dir.path() + " restore"), kExitUsage);
}

}  // namespace
}  // namespace dk::housekeeping
