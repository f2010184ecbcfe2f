/*
 * Runs the whole start once on a single scripted key and checks the context, the first screen and
 * the files left in the folder.
 */
#include "rveld/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/screen/keys.h"
#include "rveld/testing/rveld_fixture.h"

namespace dk::rveld {
namespace {

namespace fs = std::filesystem;

class StartupTest : public testing::RveldFixture {};

TEST_F(StartupTest, StartsOnTheReportsMainMenuAndCreatesNoCollectionFile) {
  // Another name first, so the check below proves that Rveld sets it.
  ctx->report_file = "other.prn";
  // Queued before the call, since Rveld returns only once the menu is left.
  term.type(key::kReject);
  Rveld(*ctx);
  EXPECT_EQ(ctx->report_file.text(), "device.prn");
  ASSERT_FALSE(term.shots.empty());
  EXPECT_NE(term.shots[0].find("REPORTS MAIN MENU"), std::string::npos) << term.shots[0];
  for (std::string_view name : {"VU3CNFG.DAT", "VU3PNTR.DAT", "VU3PORT.DAT", "VU3TOKN.DAT"})
    EXPECT_TRUE(fs::exists(folder.file(name))) << name;
  for (std::string_view name : {"PLAYER.DAT", "CARD.DAT", "STATS.DAT"})
    EXPECT_FALSE(fs::exists(folder.file(name))) << name;
}

}  // namespace
}  // namespace dk::rveld
