// logoshow and setdge end to end: the real programs in tmux at 80x25.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runtime/testing/built_program.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/tmux_session.h"

namespace dk {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A folder of its own for the setting file; the current folder of the
// programs, which holds no pictures (logoshow finds them beside itself).
class LogoShowEndToEnd : public ::testing::Test {
 protected:
  std::string SettingEnv() const { return "DK_VIDEO_SETTING=" + (dir_ / "video").string(); }

  // The colours of the top left cell: they tell the three logos apart.
  static std::pair<int, int> Corner(TmuxSession& s) {
    const StyledScreen screen = s.capture_styled();
    return {screen[0][0].fg, screen[0][0].bg};
  }
  // Waits until the top left cell changes its colours.
  static bool WaitForNewPicture(TmuxSession& s, std::pair<int, int> old) {
    for (int i = 0; i < 100; ++i) {
      if (Corner(s) != old) return true;
      std::this_thread::sleep_for(milliseconds(50));
    }
    return false;
  }

  dk::testing::ScratchDir scratch_;
  const fs::path dir_{scratch_.path()};
};

TEST_F(LogoShowEndToEnd, AfterSetdgeThreeKeysShowTheLogosAndEndInTextMode) {
  DK_REQUIRE_PROGRAM("setdge");
  {
    TmuxSession setup({.command = {dk::testing::BuiltProgram("setdge"), "5"},
                       .working_dir = dir_.string(),
                       .env = {SettingEnv()}});
    ASSERT_TRUE(setup.started()) << setup.error();
    ASSERT_TRUE(setup.wait_for_exit()) << setup.capture();
    EXPECT_EQ(setup.exit_status(), 0) << setup.capture();
    std::ifstream kept(dir_ / "video");
    std::string line;
    EXPECT_TRUE(std::getline(kept, line));
    EXPECT_EQ(line, "5");
  }
  // logoshow runs from a shell that has written to the screen before it and
  // stays alive after it: the shell's screen must come back as it was, and
  // tmux's notice of a dead pane (which scrolls the screen) never comes.
  TmuxSession s({.command = {"/bin/sh", "-c",
                             "echo 'typed before the logos'; printf '  and a second line\\n'; "
                             "\"$0\"; echo \"logoshow ended $?\"; read line",
                             dk::testing::BuiltProgram("logoshow")},
                 .working_dir = dir_.string(),
                 .env = {SettingEnv()}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("\u2580")) << s.capture();  // the first logo, in half blocks
  std::pair<int, int> corner = Corner(s);
  EXPECT_GE(corner.first, 0x1000000) << "true colour";
  // A key typed while a picture is still being drawn is thrown away, so each
  // key waits a moment after the picture shows.
  for (int logo = 2; logo <= 3; ++logo) {
    std::this_thread::sleep_for(milliseconds(200));
    ASSERT_TRUE(s.send_text("x"));
    ASSERT_TRUE(WaitForNewPicture(s, corner)) << "logo " << logo << " not shown";
    corner = Corner(s);
  }
  std::this_thread::sleep_for(milliseconds(200));
  ASSERT_TRUE(s.send_text("x"));
  ASSERT_TRUE(s.wait_for("logoshow ended 0")) << s.capture();
  // Back in text mode on the screen the shell had: its lines where they
  // were, in their own colours, no picture left, the cursor shown.
  EXPECT_EQ(s.query("#{alternate_on}"), "0");
  EXPECT_EQ(s.capture(), "typed before the logos\n  and a second line\nlogoshow ended 0" +
                             std::string(22, '\n'));
  const StyledScreen screen = s.capture_styled();
  for (const StyledCell& cell : screen[0]) {
    EXPECT_EQ(cell.fg, -1);
    EXPECT_EQ(cell.bg, -1);
  }
  EXPECT_EQ(s.query("#{cursor_flag}"), "1");
  EXPECT_EQ(s.query("#{cursor_y}"), "3");
  ASSERT_TRUE(s.send_keys({"Enter"}));
  ASSERT_TRUE(s.wait_for_exit()) << s.capture();
  EXPECT_EQ(s.exit_status(), 0);
}

// In a window too small for the 80 x 25 grid the terminal says so, and the
// pictures are not drawn over that notice; once the window is large enough
// the next logo shows.
TEST_F(LogoShowEndToEnd, InATooSmallWindowTheNoticeStaysUntilItIsLarger) {
  DK_REQUIRE_PROGRAM("logoshow");
  std::ofstream(dir_ / "video") << "5\n";
  TmuxSession s({.command = {dk::testing::BuiltProgram("logoshow")},
                 .working_dir = dir_.string(),
                 .env = {SettingEnv()},
                 .width = 70,
                 .height = 20});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("The window is too small.")) << s.capture();
  std::this_thread::sleep_for(milliseconds(300));  // the first picture is read meanwhile
  EXPECT_NE(s.capture().find("The window is too small."), std::string::npos) << s.capture();
  EXPECT_EQ(s.capture().find("\u2580"), std::string::npos) << s.capture();
  ASSERT_TRUE(s.resize(80, 25));
  // The terminal takes keys again once it has seen the new size (it then
  // draws its text screen in place of the notice).
  ASSERT_TRUE(s.wait_until_gone("The window is too small.")) << s.capture();
  ASSERT_TRUE(s.send_text("x"));
  ASSERT_TRUE(s.wait_for("\u2580")) << "the second logo: " << s.capture();
  for (int key = 0; key < 2; ++key) {
    std::this_thread::sleep_for(milliseconds(200));
    ASSERT_TRUE(s.send_text("x"));
  }
  ASSERT_TRUE(s.wait_for_exit()) << s.capture();
  EXPECT_EQ(s.exit_status(), 0);
}

TEST_F(LogoShowEndToEnd, SetdgeOnATerminalAsksItAndKeepsASetting) {
  DK_REQUIRE_PROGRAM("setdge");
  const auto start = std::chrono::steady_clock::now();
  TmuxSession s({.command = {dk::testing::BuiltProgram("setdge")},
                 .working_dir = dir_.string(),
                 .env = {SettingEnv()}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_exit()) << s.capture();
  EXPECT_EQ(s.exit_status(), 0) << s.capture();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3))
      << "the query timed out";
  std::ifstream kept(dir_ / "video");
  int setting = 0;
  EXPECT_TRUE(kept >> setting);
  // tmux (TERM tmux-256color) has 256 colours; it may also offer sixel.
  EXPECT_TRUE(setting == 4 || setting == 6) << setting;
}

TEST_F(LogoShowEndToEnd, WithoutSetdgeItSaysSoAndEndsOnAKey) {
  DK_REQUIRE_PROGRAM("logoshow");
  TmuxSession s({.command = {dk::testing::BuiltProgram("logoshow")},
                 .working_dir = dir_.string(),
                 .env = {SettingEnv()}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("Press Any Key To Exit......")) << s.capture();
  EXPECT_EQ(s.capture_row(15), std::string(20, ' ') + "SETDGE.COM has not been run .. aborting");
  EXPECT_EQ(s.capture().find("\u2580"), std::string::npos) << "no picture";
  ASSERT_TRUE(s.send_text("q"));
  ASSERT_TRUE(s.wait_for_exit()) << s.capture();
  EXPECT_EQ(s.exit_status(), 0);
}

// Runs `command` through the shell; its exit status, its output in *out.
int RunCommand(const std::string& command, std::string* out) {
  const dk::testing::ScratchDir scratch;
  const std::string capture = scratch.file("output");
  const int status = std::system((command + " >" + capture + " 2>&1").c_str());
  *out = scratch.read("output");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(LogoShowEndToEnd, ToPpmWritesTheDecodedPictureOrSaysWhyNot) {
  if (dk::testing::ProgramFolder().empty()) GTEST_SKIP() << "DK_BIN is not set: programs not found";
  const std::string ppm = (dir_ / "pv5.ppm").string();
  std::string out;
  ASSERT_EQ(RunCommand("'" + dk::testing::ProgramFolder() + "/logoshow' --to-ppm '" +
                           dk::testing::ProgramFolder() + "/PV5.PCX' '" + ppm + "'",
                       &out),
            0)
      << out;
  std::ifstream in(ppm, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string header = "P6\n320 200\n255\n";
  ASSERT_EQ(bytes.substr(0, header.size()), header);
  EXPECT_EQ(bytes.size(), header.size() + 320 * 200 * 3);

  std::ofstream(dir_ / "BAD.PCX") << "\x0a\x05\x01";
  EXPECT_EQ(RunCommand("'" + dk::testing::ProgramFolder() + "/logoshow' --to-ppm '" +
                           (dir_ / "BAD.PCX").string() + "' '" + ppm + "'",
                       &out),
            1);
  EXPECT_NE(out.find("BAD.PCX: shorter than a PCX header"), std::string::npos) << out;

  EXPECT_EQ(RunCommand("'" + dk::testing::ProgramFolder() + "/logoshow' --help", &out), 0);
  EXPECT_NE(out.find("--to-ppm"), std::string::npos) << out;
  EXPECT_EQ(RunCommand("'" + dk::testing::ProgramFolder() + "/logoshow' --bogus", &out), 2);
}

TEST_F(LogoShowEndToEnd, ToPpmRefusesToWriteOverItsInputByAnyName) {
  if (dk::testing::ProgramFolder().empty()) GTEST_SKIP() << "DK_BIN is not set: programs not found";
  const fs::path input = dir_ / "PV5.PCX";
  fs::copy_file(dk::testing::ProgramFolder() + "/PV5.PCX", input);
  fs::create_symlink(input, dir_ / "link.ppm");
  fs::create_hard_link(input, dir_ / "second.ppm");
  std::ifstream original(input, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(original)),
                           std::istreambuf_iterator<char>());
  for (const fs::path& out :
       {input, dir_ / "link.ppm", dir_ / "second.ppm", dir_ / "." / "PV5.PCX"}) {
    SCOPED_TRACE(out.string());
    std::string said;
    EXPECT_EQ(RunCommand("'" + dk::testing::ProgramFolder() + "/logoshow' --to-ppm '" +
                             input.string() + "' '" + out.string() + "'",
                         &said),
              2);
    EXPECT_NE(said.find("is the picture to read"), std::string::npos) << said;
    std::ifstream in(input, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              before);
  }
}

TEST_F(LogoShowEndToEnd, SetdgeKeepsAForcedSettingAndRefusesOthers) {
  if (dk::testing::ProgramFolder().empty()) GTEST_SKIP() << "DK_BIN is not set: programs not found";
  const std::string env = SettingEnv() + " ";
  std::string out;
  EXPECT_EQ(RunCommand(env + "'" + dk::testing::ProgramFolder() + "/setdge' 7", &out), 0) << out;
  std::ifstream kept(dir_ / "video");
  std::string line;
  EXPECT_TRUE(std::getline(kept, line));
  EXPECT_EQ(line, "7");
  for (const char* bad : {"2", "8", "x", "5x", "4294967299", "-4294967293"}) {
    EXPECT_EQ(RunCommand(env + "'" + dk::testing::ProgramFolder() + "/setdge' " + bad, &out), 2)
        << bad;
  }
  EXPECT_EQ(
      RunCommand(env + "TERM=dumb '" + dk::testing::ProgramFolder() + "/setdge' </dev/null", &out),
      1);
  EXPECT_NE(out.find("cannot show pictures"), std::string::npos) << out;
  EXPECT_EQ(RunCommand(env + "TERM=xterm-256color COLORTERM=truecolor '" +
                           dk::testing::ProgramFolder() + "/setdge' </dev/null",
                       &out),
            0);
  EXPECT_NE(out.find("Video setting 5"), std::string::npos) << out;
  EXPECT_EQ(RunCommand("'" + dk::testing::ProgramFolder() + "/setdge' --help", &out), 0);
  EXPECT_NE(out.find("dugout-keeper/video"), std::string::npos) << out;
}

}  // namespace
}  // namespace dk
