// Test support for the reports program: a fresh data folder and a context
// on a virtual terminal.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/keys.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/scratch_dir.h"
#include "rveld/context.h"

namespace dk::rveld::testing {

// The scratch folder of every test.
using ::dk::testing::ScratchDir;

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);

// A virtual terminal without type-ahead: the keys of a script are read one
// by one, never seen waiting (so a copy's keyboard check does not eat the
// keys meant for the screens after it). With `esc_after_checks` set, the
// keyboard check sees Esc waiting at that check (1 the first).
class ScriptTerminal : public VirtualTerminal {
 public:
  int key_waiting() override {
    ++checks;
    if ((esc_after_checks != 0 && checks == esc_after_checks) || (esc_when && esc_when())) {
      esc_when = nullptr;
      pending_esc = true;
      return key::kEsc;
    }
    return 0;
  }
  int read_key(int timeout_ms = -1) override {
    shots.push_back(dump());
    if (before_read && before_read(static_cast<int>(shots.size()))) before_read = nullptr;
    if (pending_esc) {
      pending_esc = false;
      return key::kEsc;
    }
    return VirtualTerminal::read_key(timeout_ms);
  }
  // True when `text` was on the screen as some key was read.
  bool seen(std::string_view text) const {
    for (const std::string& shot : shots)
      if (shot.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> shots;  // the screen as each key was read
  // Called before each read with its number (1 the first) until it
  // returns true: what another station does meanwhile.
  std::function<bool(int)> before_read;
  int checks = 0;
  int esc_after_checks = 0;
  // Asked at each keyboard check until it answers true: then Esc waits.
  std::function<bool()> esc_when;
  bool pending_esc = false;
};

// Creates the printer files, adds the printer LASER (setup ESC E, pica
// ESC P) and puts it in slot A, on LPT1, as the slot used last.
void AddLaserInSlotA(RveldContext& ctx);

// A context on a fresh folder; the printer port LPT1 writes to the file
// LPT1.OUT of that folder.
struct RveldFixture : public ::testing::Test {
  RveldFixture();
  std::string printed() const { return ReadBytes(folder.file("LPT1.OUT")); }

  ScratchDir folder;
  ScriptTerminal term;
  std::unique_ptr<RveldContext> ctx;
};

}  // namespace dk::rveld::testing
