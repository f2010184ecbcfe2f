#include "yearload/diskette_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "runtime/record/scratch_folder.h"
#include "yearload/test_files.h"

namespace dk::yearload {
namespace {

namespace fs = std::filesystem;
using std::chrono::hours;

TEST(StaleScratch, RemovesOnlyItsOwnFoldersFromBeforeTheRun) {
  ScratchDir data, elsewhere;
  const auto started = fs::file_time_type::clock::now();
  const auto before = started - hours(1), after = started + hours(1);
  const fs::path dir = data.path();
  auto folder = [&](const std::string& name, fs::file_time_type changed) {
    fs::create_directory(dir / name);
    fs::last_write_time(dir / name, changed);
  };

  // Left by killed runs: one in the middle of writing, one just created.
  fs::create_directory(dir / ".statdisk-Ab12Cd");
  data.write(".statdisk-Ab12Cd/YRSTATS.DAT", "half a file");
  fs::create_directory(dir / ".statdisk-Ab12Cd/inner");
  fs::last_write_time(dir / ".statdisk-Ab12Cd", before);
  folder(".statdisk-zz9ZZ0", before);

  // Not scratch folders of a run before this one.
  const char* kept_folders[] = {
      ".statdisk-Ab12C", ".statdisk-Ab12Cde", ".statdisk-Ab-2Cd", ".statdisk-Ab12\xC3\xA9",
      "statdisk-Ab12Cd", ".STATDISK-Ab12Cd",  ".statdisk-"};
  for (const char* name : kept_folders) folder(name, before);
  folder(".statdisk-New001", after);  // made after the run began
  data.write(".statdisk-File01", "a file, not a folder");
  fs::last_write_time(dir / ".statdisk-File01", before);
  // A link to a folder elsewhere: neither the link nor what it leads to goes.
  elsewhere.write("keep.txt", "x");
  fs::last_write_time(elsewhere.path(), before);
  fs::create_directory_symlink(elsewhere.path(), dir / ".statdisk-Link01");

  EXPECT_EQ(RemoveStaleScratchFolders(data.path(), kScratchStem, started), 2);
  EXPECT_FALSE(fs::exists(dir / ".statdisk-Ab12Cd"));
  EXPECT_FALSE(fs::exists(dir / ".statdisk-zz9ZZ0"));
  for (const char* name : kept_folders) EXPECT_TRUE(fs::is_directory(dir / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir / ".statdisk-New001"));
  EXPECT_TRUE(fs::is_regular_file(dir / ".statdisk-File01"));
  EXPECT_TRUE(fs::is_symlink(dir / ".statdisk-Link01"));
  EXPECT_TRUE(fs::exists(elsewhere.path() + "/keep.txt"));

  // Nothing stale is left: a second pass removes nothing.
  EXPECT_EQ(RemoveStaleScratchFolders(data.path(), kScratchStem, started), 0);
}

TEST(StaleScratch, KeepsTheFolderOfARunStillWriting) {
  ScratchDir data;
  const auto started = fs::file_time_type::clock::now();
  const fs::path busy = fs::path(data.path()) / ".statdisk-Busy01";
  fs::create_directory(busy);
  fs::last_write_time(busy, started - hours(1));

  // The lock a writing run holds on its scratch folder.
  int fd = open(busy.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  EXPECT_EQ(RemoveStaleScratchFolders(data.path(), kScratchStem, started), 0);
  EXPECT_TRUE(fs::is_directory(busy));
  // The run ends without removing its folder (killed): now it is stale.
  close(fd);
  EXPECT_EQ(RemoveStaleScratchFolders(data.path(), kScratchStem, started), 1);
  EXPECT_FALSE(fs::exists(busy));
}

TEST(StaleScratch, WritingADisketteClearsLeftoversAndLeavesNoScratchOfItsOwn) {
  ScratchDir data;
  const fs::path leftover = fs::path(data.path()) / ".statdisk-Old123";
  fs::create_directory(leftover);
  data.write(".statdisk-Old123/YRSTATS.DAT", "half a file");
  fs::last_write_time(leftover, fs::file_time_type::clock::now() - hours(1));

  ASSERT_EQ(WriteDiskette({{}, {{"GIANTS", "San Francisco Giants", true}}}, data.path()), "");
  EXPECT_FALSE(fs::exists(leftover));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(data.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"UPTEAMS.DAT", "YRSTATS.DAT"}));
}

TEST(StaleScratch, RunsOnOneFolderTakeTurnsUntilEachHoldsItsScratchFolder) {
  ScratchDir real, links;
  // The data folder named through a link, as a user may give it.
  const std::string linked = links.path() + "/cards";
  fs::create_directory_symlink(real.path(), linked);

  // Another run is making its scratch folder: it holds the data folder.
  int fd = open(real.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  std::string error = "not run";
  std::thread writer([&] { error = WriteDiskette({}, linked); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(fs::is_empty(real.path())) << "the writer did not wait for its turn";
  close(fd);
  writer.join();
  EXPECT_EQ(error, "");
  EXPECT_TRUE(fs::exists(real.path() + "/YRSTATS.DAT"));
}

}  // namespace
}  // namespace dk::yearload
