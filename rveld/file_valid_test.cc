#include "rveld/file_valid.h"

#include <gtest/gtest.h>

#include <array>

namespace dk::rveld {
namespace {

TEST(FileValid, AcceptsPlainDosNamesOnly) {
  constexpr std::array<std::string_view, 2> kReserved = {"PLAYER.DAT", "VU3CNFG.DAT"};
  struct Case {
    std::string_view typed;
    bool valid;
  };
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
  EXPECT_EQ(FileValid("  stats  ").name, "stats");
}

TEST(FileValid, SameFileNameIgnoresCase) {
  EXPECT_TRUE(SameFileName("device.prn", "DEVICE.PRN"));
  EXPECT_FALSE(SameFileName("device.prn", "device.prn2"));
}

}  // namespace
}  // namespace dk::rveld
