/*
 * Checks how a menu command becomes an argument vector and how the child started from such a
 * vector ends, with real processes and scratch folders. The table tests compare vectors and start
 * nothing; the others run a shell and look at its exit status or at files left behind. The
 * BatchFileTest cases join the two halves: batch files are written first, then started in the data
 * folder.
 */
#include "veld/run_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "veld/context.h"
#include "veld/testing/shell_fixture.h"

namespace dk::veld {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ScratchDir;

TEST(InterpreterCommand, ComspecOrTheShell) {
  using Args = std::vector<std::string>;
  struct Case {
    std::string_view comspec, command;
    Args args;
  };
  // A name without a slash gets "./" in front, as in the first row. The slash in "bin/tool --x"
  // leaves the second row unchanged, and a command for COMSPEC is passed on without a prefix.
  const Case cases[] = {
      {"", "RVELD.BAT", {"/bin/sh", "-c", "./RVELD.BAT"}},
      {"", "bin/tool --x", {"/bin/sh", "-c", "bin/tool --x"}},
      {"/usr/bin/cmd", "YEARLOAD.BAT", {"/usr/bin/cmd", "/C", "YEARLOAD.BAT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(InterpreterCommand(c.comspec, c.command), c.args);
}

TEST(ChildCommand, TheProgramBesideVeldUnlessBatchFilesAreAsked) {
  using Args = std::vector<std::string>;
  ScratchDir programs;
  for (std::string_view name : {"rveld", "yearload"}) {
    std::ofstream(programs.file(name)) << "#!/bin/sh\n";
    // ChildCommand tests access with X_OK, so without the execute bit these programs would be
    // reported as not installed. They are never run here.
    fs::permissions(programs.file(name), fs::perms::owner_all);
  }
  // This file lies in the program folder and still starts nothing, because a command is matched
  // against the batch file names and not against the folder's content.
  std::ofstream(programs.file("not-run")) << "";
  struct Case {
    ProgramSettings settings;
    std::string_view command;
    Args args;
    std::string_view missing;  // part of what is said when nothing is started
  };
  const Case cases[] = {
      {{.program_dir = programs.path()}, "RVELD.BAT", {programs.file("rveld")}, ""},
      {{.program_dir = programs.path()}, "YEARLOAD.BAT", {programs.file("yearload")}, ""},
      // COMSPEC has no say without the setting.
      {{.program_dir = programs.path(), .comspec = "/bin/sh"}, "RVELD.BAT",
       {programs.file("rveld")}, ""},
      {{.program_dir = programs.file("elsewhere")}, "RVELD.BAT", {},
       "the reports program is not installed"},
      {{}, "YEARLOAD.BAT", {}, "the statistics update program is not installed"},
      {{.program_dir = programs.path()}, "not-run", {}, "no program is started by not-run"},
      {{.program_dir = programs.path(), .run_batch_files = true}, "RVELD.BAT",
       {"/bin/sh", "-c", "./RVELD.BAT"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command));
    std::string missing;
    EXPECT_EQ(ChildCommand(c.settings, c.command, &missing), c.args);
    // When a program is found the string must stay untouched. Otherwise only part of the message
    // is compared, since the "not installed" text ends with a path that differs from run to run.
    if (c.missing.empty()) {
      EXPECT_EQ(missing, "");
    } else {
      EXPECT_NE(missing.find(c.missing), std::string::npos) << missing;
    }
  }
}

TEST(ShellQuote, SurvivesTheShell) {
  ScratchDir folder;
  // Unquoted, the blank would split the word and $HOME, the backquotes and the star would be
  // expanded. "it's" goes to the shell as 'it'\''s'. printf %s adds no newline, so the file must
  // equal the text byte for byte.
  for (std::string_view text : {"plain", "with blank", "it's", "$HOME `x` \"q\" \\ *"}) {
    std::string script = "printf %s " + ShellQuote(text) + " > out.txt";
    ASSERT_EQ(RunAndWait({"/bin/sh", "-c", script}, folder.path()), 0) << text;
    EXPECT_EQ(ReadBytes(folder.file("out.txt")), text);
  }
}

TEST(RunAndWait, ReportsHowTheChildEnded) {
  ScratchDir folder;
  EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "exit 0"}, folder.path()), 0);
  EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "exit 3"}, folder.path()), 3);
  // $$ is the shell's own process number, so the child itself dies by signal 9 and the result is
  // 137.
  EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "kill -9 $$"}, folder.path()), 128 + 9);
  EXPECT_EQ(RunAndWait({"/nonexistent/interpreter"}, folder.path()), 127);
  // An interpreter named without a folder is found in PATH.
  EXPECT_EQ(RunAndWait({"sh", "-c", "exit 4"}, folder.path()), 4);
  EXPECT_EQ(RunAndWait({"no-such-interpreter-here"}, folder.path()), 127);
  // The command alone would give 0; the 127 comes from chdir failing in the child before anything
  // is executed.
  EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "exit 0"}, folder.file("no-such-folder")), 127);
}

class BatchFileTest : public ::testing::Test {
 protected:
  // A program folder whose name needs quoting, with stand-ins for the two
  // programs that leave a mark in the folder they run in.
  void SetUp() override {
    program_dir = programs.path() + "/it's here";
    fs::create_directory(program_dir);
    for (std::string_view name : {"rveld", "yearload"}) {
      std::string path = program_dir + "/" + std::string(name);
      std::ofstream(path) << "#!/bin/sh\necho " << name << " > started.txt\n";
      fs::permissions(path, fs::perms::owner_all);
    }
  }
  ScratchDir programs;
  ScratchDir data;
  std::string program_dir;
};

TEST_F(BatchFileTest, MissingBatchFilesStartTheProgramsBesideVeld) {
  WriteMissingBatchFiles(data.path(), program_dir);
  for (const BatchFile& batch : BatchFiles()) {
    SCOPED_TRACE(std::string(batch.file_name));
    // Without this, a program that wrote nothing would leave the mark of the round before to be
    // read.
    fs::remove(data.file("started.txt"));
    // The batch file ends in exec, so this 0 is the started program's own status.
    EXPECT_EQ(RunAndWait(InterpreterCommand("", batch.file_name), data.path()), 0);
    EXPECT_EQ(ReadBytes(data.file("started.txt")), std::string(batch.program) + "\n");
  }
}

TEST_F(BatchFileTest, ExistingBatchFileIsKept) {
  std::ofstream(data.file("RVELD.BAT")) << "mine\n";
  WriteMissingBatchFiles(data.path(), program_dir);
  EXPECT_EQ(ReadBytes(data.file("RVELD.BAT")), "mine\n");
  // The file that was kept does not end the loop: the other batch file is still written.
  EXPECT_TRUE(fs::exists(data.file("YEARLOAD.BAT")));
}

TEST_F(BatchFileTest, LinkInPlaceOfABatchFileIsNotFollowed) {
  // A link that leads nowhere holds the name: nothing is written through it.
  fs::create_symlink(programs.file("planted"), data.file("RVELD.BAT"));
  WriteMissingBatchFiles(data.path(), program_dir);
  EXPECT_FALSE(fs::exists(programs.file("planted")));
  // is_symlink looks at the link itself, while exists would follow it and say false for a link
  // that leads nowhere.
  EXPECT_TRUE(fs::is_symlink(data.file("RVELD.BAT")));
  EXPECT_TRUE(fs::exists(data.file("YEARLOAD.BAT")));
}

TEST_F(BatchFileTest, ProgramNotThereFailsWithWords) {
  // Writing does not ask whether the program is there; the batch file tests that when it runs, and
  // the 1 below is its own exit status.
  WriteMissingBatchFiles(data.path(), programs.path() + "/elsewhere");
  std::string script = "./RVELD.BAT > said.txt 2>&1";
  EXPECT_EQ(RunAndWait({"/bin/sh", "-c", script}, data.path()), 1);
  std::string said = ReadBytes(data.file("said.txt"));
  EXPECT_NE(said.find("the reports program is not installed"), std::string::npos) << said;
}

}  // namespace
}  // namespace dk::veld
