/*
 * Drives the outputs against real files, links, a FIFO and shell commands. The tests check both
 * what an open returns and what the files hold afterwards, so a refusal that still touched a
 * link's target would show. Device output has to add to a file and disk output has to replace it,
 * while a command that started and then failed is seen at close().
 */
#include "rveld/output_device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "rveld/testing/rveld_fixture.h"

namespace dk::rveld {
namespace {

namespace fs = std::filesystem;

TEST(OpenDevice, RefusesLinksFoldersAndFifosAndAppendsToFiles) {
  testing::ScratchDir folder;
  testing::WriteBytes(folder.file("target"), "keep");
  fs::create_symlink(folder.file("target"), folder.file("LPT1.PRN"));
  fs::create_directory(folder.file("folder"));
  // The FIFO has no reader, so a blocking open for writing would wait here instead of returning.
  mkfifo(folder.file("fifo").c_str(), 0644);
  for (std::string_view name : {"LPT1.PRN", "folder", "fifo"}) {
    SCOPED_TRACE(name);
    PortDevice device{.path = folder.file(name)};
    EXPECT_NE(DeviceProblem(device), "");
    std::string error;
    EXPECT_EQ(OpenDevice(device, &error), nullptr);
    EXPECT_NE(error, "");
  }
  EXPECT_EQ(testing::ReadBytes(folder.file("target")), "keep");

  PortDevice file{.path = folder.file("LPT2.PRN")};
  EXPECT_EQ(DeviceProblem(file), "");
  // The first round creates the file; the second must continue at its end, or only "two" would be
  // left.
  for (std::string_view part : {"one ", "two"}) {
    std::string error;
    auto out = OpenDevice(file, &error);
    ASSERT_NE(out, nullptr) << error;
    EXPECT_TRUE(out->write(part));
    EXPECT_TRUE(out->close());
  }
  EXPECT_EQ(testing::ReadBytes(folder.file("LPT2.PRN")), "one two");
}

TEST(OpenDevice, FailedCommandGivesItsOwnTextOrItsStatus) {
  struct Case {
    std::string script;
    std::string failure;
  };
  const Case cases[] = {
      {"cat >/dev/null; echo 'lp: Error - Destination not accepting jobs.' >&2; exit 1",
       "lp: Error - Destination not accepting jobs."},
      {"exit 3", "sh ENDED WITH STATUS 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string error;
    auto out = OpenDevice(PortDevice{.command = {"/bin/sh", "-c", c.script}}, &error);
    ASSERT_NE(out, nullptr) << error;
    // The result is not checked: "exit 3" reads no input, so whether this write succeeds depends
    // on timing.
    out->write("report");
    EXPECT_FALSE(out->close());
    EXPECT_EQ(out->failure(), c.failure);
  }
  std::string error;
  EXPECT_EQ(OpenDevice(PortDevice{.command = {"no-such-spooler"}}, &error), nullptr);
  EXPECT_EQ(error, "PRINT COMMAND NOT FOUND: no-such-spooler");
}

TEST(OpenDiskFile, RefusesLinksAndTruncatesPlainFiles) {
  testing::ScratchDir folder;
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

}  // namespace
}  // namespace dk::rveld
