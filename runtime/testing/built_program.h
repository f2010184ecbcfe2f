// Finding the programs of the build for the end-to-end tests. The build
// sets DK_BIN to the folder every program is built into.
//
//   TEST(VeldEndToEnd, ...) {
//     DK_REQUIRE_PROGRAM("veld");  // skips without tmux or the program
//     TmuxSession s({.command = {BuiltProgram("veld")}});
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/testing/tmux_session.h"

namespace dk::testing {

// The folder of the build's programs; "" when DK_BIN is not set.
inline std::string ProgramFolder() {
  const char* bin = std::getenv("DK_BIN");
  return bin == nullptr ? "" : std::string(bin);
}

// The path of the built program `name`; "" when it is not there.
inline std::string BuiltProgram(std::string_view name) {
  std::string folder = ProgramFolder();
  if (folder.empty()) return "";
  std::string path = folder + "/" + std::string(name);
  return std::filesystem::exists(path) ? path : "";
}

}  // namespace dk::testing

// Skips the test with the reason when tmux cannot run or the program
// `name` is not built. Only in a test body or a fixture's SetUp.
#define DK_REQUIRE_PROGRAM(name)                                                                \
  do {                                                                                          \
    if (!::dk::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";               \
    if (::dk::testing::BuiltProgram(name).empty())                                              \
      GTEST_SKIP() << "the " << (name) << " program is not built in DK_BIN ("                   \
                   << (::dk::testing::ProgramFolder().empty() ? std::string("not set")          \
                                                              : ::dk::testing::ProgramFolder()) \
                   << ")";                                                                      \
  } while (0)
