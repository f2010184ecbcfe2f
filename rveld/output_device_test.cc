#include "rveld/output_device.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "rveld/testing/rveld_fixture.h"

namespace dk::rveld {
namespace {

namespace fs = std::filesystem;

TEST(DeviceOfPort, SettingOrSpoolFileAndNothingForOddNames) {
  PortSettings settings;
  settings.ports["LPT2"] = PortDevice{.command = {"lp"}};
  EXPECT_EQ(DeviceOfPort(settings, "/data", "lpt2").command.front(), "lp");
  EXPECT_EQ(DeviceOfPort(settings, "/data", "LPT1").path, "/data/LPT1.PRN");
  settings.spool_dir = "/spool";
  EXPECT_EQ(DeviceOfPort(settings, "/data", "COM1").path, "/spool/COM1.PRN");
  for (std::string_view odd : {"", "../x", "A;rm", "LPT12", "a b"}) {
    PortDevice d = DeviceOfPort(settings, "/data", odd);
    EXPECT_TRUE(d.path.empty() && d.command.empty()) << odd;
    EXPECT_FALSE(DeviceReady(d)) << odd;
  }
}

TEST(OpenDiskFile, RefusesLinksAndTruncatesPlainFiles) {
  testing::TempFolder folder;
  testing::WriteBytes(folder.file("target"), "keep me");
  fs::create_symlink(folder.file("target"), folder.file("link"));
  std::string error;
  EXPECT_EQ(OpenDiskFile(folder.file("link"), &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(testing::ReadBytes(folder.file("target")), "keep me");

  auto out = OpenDiskFile(folder.file("target"), &error);
  ASSERT_NE(out, nullptr) << error;
  EXPECT_TRUE(out->write("new"));
  EXPECT_TRUE(out->close());
  EXPECT_EQ(testing::ReadBytes(folder.file("target")), "new");
}

TEST(PortSettingsFromEnvironment, ReadsPathsAndCommands) {
  setenv("DK_PORT_LPT3", "|lp  -d office", 1);
  setenv("DK_PORT_COM9", "/dev/null", 1);
  setenv("DK_PORT_BAD;NAME", "/tmp/x", 1);
  PortSettings s = PortSettingsFromEnvironment();
  unsetenv("DK_PORT_LPT3");
  unsetenv("DK_PORT_COM9");
  unsetenv("DK_PORT_BAD;NAME");
  ASSERT_TRUE(s.ports.count("LPT3"));
  EXPECT_EQ(s.ports["LPT3"].command, (std::vector<std::string>{"lp", "-d", "office"}));
  EXPECT_EQ(s.ports["COM9"].path, "/dev/null");
  EXPECT_EQ(s.ports.size(), 2u);
}

}  // namespace
}  // namespace dk::rveld
