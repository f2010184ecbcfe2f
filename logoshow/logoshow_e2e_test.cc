// logoshow and setdge end to end: the real programs in tmux at 80x25.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "runtime/testing/tmux_session.h"

namespace dk {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

std::string Bin() {
  const char* bin = std::getenv("DK_BIN");
  return bin == nullptr ? "" : std::string(bin);
}

#define REQUIRE_TMUX()                                                          \
  do {                                                                          \
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";     \
    if (Bin().empty()) GTEST_SKIP() << "DK_BIN is not set: programs not found"; \
  } while (0)

// A folder of its own for the setting file; the current folder of the
// programs, which holds no pictures (logoshow finds them beside itself).
class LogoShowEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dk_logoshow_e2e_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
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

  fs::path dir_;
};

TEST_F(LogoShowEndToEnd, AfterSetdgeThreeKeysShowTheLogosAndLeaveTheScreenAsItWas) {
  REQUIRE_TMUX();
  {
    TmuxSession setup({.command = {Bin() + "/setdge", "5"}, .working_dir = dir_.string(), .env = {SettingEnv()}});
    ASSERT_TRUE(setup.started()) << setup.error();
    ASSERT_TRUE(setup.wait_for_exit()) << setup.capture();
    EXPECT_EQ(setup.exit_status(), 0) << setup.capture();
    EXPECT_NE(setup.capture().find("Video setting 5"), std::string::npos) << setup.capture();
  }
  TmuxSession s({.command = {"sh", "-c", "echo BEFORE THE LOGOS; exec '" + Bin() + "/logoshow'"},
                 .working_dir = dir_.string(),
                 .env = {SettingEnv()}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("\u2580")) << s.capture();  // the first logo, in half blocks
  const std::string text = "BEFORE THE LOGOS";
  std::pair<int, int> corner = Corner(s);
  EXPECT_GE(corner.first, 0x1000000) << "true colour";
  for (int logo = 2; logo <= 3; ++logo) {
    ASSERT_TRUE(s.send_text("x"));
    ASSERT_TRUE(WaitForNewPicture(s, corner)) << "logo " << logo << " not shown";
    corner = Corner(s);
  }
  ASSERT_TRUE(s.send_text("x"));
  ASSERT_TRUE(s.wait_for_exit()) << s.capture();
  EXPECT_EQ(s.exit_status(), 0);
  EXPECT_EQ(s.capture(), text) << "the text screen as it was";
  EXPECT_EQ(s.query("#{alternate_on}"), "0");
}

TEST_F(LogoShowEndToEnd, WithoutSetdgeItSaysSoAndEndsOnAKey) {
  REQUIRE_TMUX();
  TmuxSession s({.command = {Bin() + "/logoshow"}, .working_dir = dir_.string(), .env = {SettingEnv()}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("Press Any Key To Exit......")) << s.capture();
  EXPECT_EQ(s.capture_row(15), std::string(20, ' ') + "SETDGE.COM has not been run .. aborting");
  EXPECT_EQ(s.capture().find("\u2580"), std::string::npos) << "no picture";
  ASSERT_TRUE(s.send_text("q"));
  ASSERT_TRUE(s.wait_for_exit()) << s.capture();
  EXPECT_EQ(s.exit_status(), 0);
}

}  // namespace
}  // namespace dk
