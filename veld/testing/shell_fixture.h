// Test support for the shell: a fresh data folder, a context on a virtual
// terminal and a builder of its records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/testing/collection_builder.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/scratch_dir.h"
#include "veld/context.h"

namespace dk::veld::testing {

// The scratch folder of every test.
using ::dk::testing::ScratchDir;

// The value of a LONG field of the record in the file's buffer.
int32_t LongField(const RecordFile& file, std::string_view field);
// Records of `file` whose LONG `field` equals `value`, read in record order.
int CountWhere(RecordFile& file, std::string_view field, int32_t value);
// The whole content of a file ("" when it cannot be read).
std::string ReadBytes(const std::string& path);

// A virtual terminal that keeps a copy of the screen each time a key is
// read (and, on request, at each refresh), so a test sees every screen the
// user saw, and counts the hand-overs of the terminal to another program.
class RecordingTerminal : public VirtualTerminal {
 public:
  int read_key(int timeout_ms = -1) override {
    shots.push_back(static_cast<const VirtualTerminal&>(*this));
    return VirtualTerminal::read_key(timeout_ms);
  }
  void refresh() override {
    if (keep_refreshes) refreshed.push_back(static_cast<const VirtualTerminal&>(*this));
    VirtualTerminal::refresh();
  }
  void suspend() override {
    ++suspends;
    VirtualTerminal::suspend();
  }
  void resume() override {
    ++resumes;
    VirtualTerminal::resume();
  }
  // The screen at the n-th key read (from 0).
  const VirtualTerminal& shot(size_t n) const { return shots.at(n); }

  std::vector<VirtualTerminal> shots;
  // The screen at each refresh, while keep_refreshes is set.
  bool keep_refreshes = false;
  std::vector<VirtualTerminal> refreshed;
  int suspends = 0;
  int resumes = 0;
};

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() : ctx(folder.path(), term) {}
  // Creates every collection file, empty, and closes it.
  void CreateAllFiles();

  ScratchDir folder;
  RecordingTerminal term;
  VeldContext ctx;
  dk::testing::CollectionBuilder build{ctx};
};

}  // namespace dk::veld::testing
