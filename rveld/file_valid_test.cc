/*
 * Checks the file name rules at two levels: tables of typed names run through the text check
 * alone, and through the full check against a scratch folder holding real files, a link, a folder
 * and a pipe. The list of program names and the comparison without regard to case have tests of
 * their own.
 */
#include "rveld/file_valid.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "rveld/testing/rveld_fixture.h"

namespace dk::rveld {
namespace {

TEST(FileValid, AcceptsPlainDosNamesOnly) {
  constexpr std::array<std::string_view, 2> kReserved = {"PLAYER.DAT", "VU3CNFG.DAT"};
  struct Case {
    std::string_view typed;
    bool valid;
  };
  // The name player.dat is well formed and is refused only through kReserved, in spite of its
  // case. "NAME." fails although NAME alone would pass, because a point must be followed by an
  // extension.
  const Case cases[] = {
      {"REPORT.TXT", true},       {"  stats  ", true},    {"A_1-$~.PR", true}, {"", false},
      {"TOOLONGNAME.TXT", false}, {"NAME.TEXT", false},   {"NAME.", false},    {".TXT", false},
      {"a b.txt", false},         {"../x.txt", false},    {"/tmp/x", false},   {"C:X.TXT", false},
      {"DIR\\X.TXT", false},      {"con", false},         {"LPT1.TXT", false}, {"COM3", false},
      {"player.dat", false},      {"VU3CNFG.DAT", false}, {"a*b", false},      {"A.B.C", false},
  };
  for (const Case& c : cases) {
    FileNameCheck check = FileValid(c.typed, kReserved);
    EXPECT_EQ(check.error.empty(), c.valid) << "'" << c.typed << "' " << check.error;
  }
  // Blanks are trimmed but the letters keep the case they were typed in.
  EXPECT_EQ(FileValid("  stats  ").name, "stats");
}

TEST(CheckDiskName, RefusesProgramFilesTheReportAndWhatIsNoPlainFile) {
  testing::ScratchDir folder;
  testing::WriteBytes(folder.file("OLD.TXT"), "old");
  // The target is a plain file that is itself accepted below, so the refusal of LINK.TXT must come
  // from the link and not from what it points to.
  std::filesystem::create_symlink(folder.file("OLD.TXT"), folder.file("LINK.TXT"));
  std::filesystem::create_directory(folder.file("SUB"));
  mkfifo(folder.file("PIPE.TXT").c_str(), 0644);
  struct Case {
    std::string_view typed;
    std::string_view error;  // the start of the message; "" accepted
  };
  const Case cases[] = {
      {"YRSTATS.DAT", "USED BY THE PROGRAMS"},  // a statistics update waiting
      {"upteams.dat", "USED BY THE PROGRAMS"},
      {"VU3PNTR.DAT", "USED BY THE PROGRAMS"},
      {"VELD.HLP", "USED BY THE PROGRAMS"},
      {"rveld.bat", "USED BY THE PROGRAMS"},
      {"PORTS.CFG", "USED BY THE PROGRAMS"},
      {"device.prn", "THE REPORT FILE ITSELF"},
      {"LINK.TXT", "A SYMBOLIC LINK"},
      {"SUB", "A FOLDER"},
      {"PIPE.TXT", "NOT A PLAIN FILE"},
      {"OLD.TXT", ""},  // a plain file is replaced
      {"NEW.TXT", ""},
      {"REPORT.PDF", ""},
      {"REPORT.CSV", ""},
  };
  for (const Case& c : cases) {
    // The report name is given in capitals while the table types device.prn, so that row also
    // covers the comparison without regard to case.
    FileNameCheck check = CheckDiskName(c.typed, "DEVICE.PRN", folder.path());
    EXPECT_EQ(check.error.substr(0, c.error.size()), c.error) << c.typed << ": " << check.error;
    // Needed beside the prefix test: with an empty expected error that test compares two empty
    // strings and would pass whatever the message.
    EXPECT_EQ(check.error.empty(), c.error.empty()) << c.typed << ": " << check.error;
  }
}

TEST(ProgramFileNames, EveryDataFileWithItsSideFiles) {
  std::vector<std::string> names = ProgramFileNames();
  for (std::string_view name : {"PLAYER.DAT", "PLAYER.DAT-wal", "CARD.DAT-shm",
                                "YRSTATS.DAT-journal", "UPTEAMS.DAT", "VU3TOKN.DAT", "COMPSET.DAT",
                                "YEARLOAD.HLP", "YEARLOAD.BAT", "VU3PLUS.HLP", "VALHIST.DAT", "WANT.DAT",
                                "PHOTOS.DAT", "PHOTOJPG.DAT"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  // 34 declared data files with four names each, plus six other program files, make 142. Declaring
  // another data file changes the total, so the 34 must be changed with it.
  EXPECT_EQ(names.size(), 34u * 4 + 6);
}

TEST(FileValid, SameFileNameIgnoresCase) {
  EXPECT_TRUE(SameFileName("device.prn", "DEVICE.PRN"));
  EXPECT_FALSE(SameFileName("device.prn", "device.prn2"));
}

}  // namespace
}  // namespace dk::rveld
