// Drives the real yearload program in a terminal of 80 by 25 (tmux).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "runtime/testing/built_program.h"
#include "runtime/testing/status_check.h"
#include "yearload/diskette_writer.h"
#include "yearload/test_files.h"
#include "yearload/update_files.h"

using dk::testing::IsOk;

namespace dk::yearload {
namespace {

// Runs the built program inside a private tmux server and checks what a user would see. The test
// prepares a small collection and a one-line diskette, starts the program, polls the pane until
// the final prompt shows, compares rows, then sends a key and waits for the exit status. Pane and
// status pass through files in the scratch directory, which must therefore outlive the tmux
// session.
class Tmux {
 public:
  // The process id gives each test process its own server, so parallel runs don't meet and
  // kill-server ends only this one.
  Tmux() : socket_("yearload_test_" + std::to_string(getpid())) {}
  ~Tmux() { (void)run("kill-server"); }
  int run(const std::string& args) const {
    return std::system(("tmux -L " + socket_ + " " + args + " >/dev/null 2>&1").c_str());
  }
  std::string capture(const std::string& scratch) const {
    std::string file = scratch + "/pane.txt";
    // A failed capture returns an empty string, which wait_for treats as text not yet there and
    // tries again.
    if (std::system(("tmux -L " + socket_ + " capture-pane -p -t t > " + file).c_str()) != 0)
      return "";
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Waits up to 10 seconds for `text` on the pane; returns the pane.
  std::string wait_for(const std::string& text, const std::string& scratch) const {
    std::string pane;
    for (int k = 0; k < 200; ++k) {
      pane = capture(scratch);
      if (pane.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // On a timeout this is the last pane captured, so callers must still check its contents.
    return pane;
  }

 private:
  std::string socket_;
};

std::vector<std::string> Lines(const std::string& pane) {
  std::vector<std::string> out;
  std::stringstream ss(pane);
  for (std::string line; std::getline(ss, line);) out.push_back(line);
  return out;
}

TEST(YearloadTmux, MergesADisketteOnARealTerminal) {
  DK_REQUIRE_PROGRAM("yearload");
  ScratchDir scratch;
  {
    // The inner block ends the life of these objects before the program opens the same files.
    DataDir dir(scratch.path());
    UpdateFiles f(dir);
    for (RecordFile* file : {static_cast<RecordFile*>(&f.PLA), static_cast<RecordFile*>(&f.POS),
                             static_cast<RecordFile*>(&f.STA), static_cast<RecordFile*>(&f.TEA)})
      ASSERT_TRUE(IsOk(file->create()));
  }
  DisketteLine line;
  line.last = "MAYS";
  line.first = "WILLIE";
  line.mid = "HOWARD";
  line.year = 1954;
  line.team = "GIANTS";
  line.sb[0] = 151;
  ASSERT_EQ(WriteDiskette({{line}, {{"GIANTS", "New York Giants", true}}}, scratch.path()), "");

  Tmux tmux;
  // The status is written after the program ends, whatever it returned; the sleep then keeps the
  // session alive for a while.
  std::string command = "cd " + scratch.path() + " && " + dk::testing::BuiltProgram("yearload") +
                        "; echo EXIT=$? > " + scratch.path() + "/exit.txt; sleep 10";
  ASSERT_EQ(tmux.run("new-session -d -s t -x 80 -y 25 '" + command + "'"), 0);
  std::string pane = tmux.wait_for(" PRESS ANY KEY TO EXIT TO MENU", scratch.path());
  auto rows = Lines(pane);
  // Guards the indexes below, the highest of which is 23.
  ASSERT_GE(rows.size(), 24u) << pane;
  // Indexes count from 0: window row 3 is screen row 9, hence rows[8].
  EXPECT_EQ(rows[8], "                   ║      STATSITICS PROCESSING SCREEN      ║") << pane;
  EXPECT_EQ(rows[13], "                   ║   YEAR: 1954                           ║");
  EXPECT_EQ(rows[15], "                   ║ PLAYER: MAYS, WILLIE                   ║");
  EXPECT_EQ(rows[22], "                        UPDATING STATISTICS IS COMPLETE");
  EXPECT_EQ(rows[23], "                          PRESS ANY KEY TO EXIT TO MENU");

  ASSERT_EQ(tmux.run("send-keys -t t Space"), 0);
  std::string exit_text;
  // The string stays empty until the status file has content, so this polls for about 10 seconds
  // at most.
  for (int k = 0; k < 200 && exit_text.empty(); ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream(scratch.path() + "/exit.txt") >> exit_text;
  }
  EXPECT_EQ(exit_text, "EXIT=0");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/YRSTATS.DAT"));
}

}  // namespace
}  // namespace dk::yearload
