// For tests: a virtual terminal that keeps a picture of the screen each
// time a key is read, so a test can look at windows that are up only while
// a procedure waits for keys (help windows, the stop message, menus).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/virtual_terminal.h"

namespace dk {

class SnapshotTerminal : public VirtualTerminal {
 public:
  int read_key(int timeout_ms = -1) override {
    shots_.push_back(dump());
    return VirtualTerminal::read_key(timeout_ms);
  }
  // The screen as it was at each key read, in order.
  const std::vector<std::string>& shots() const { return shots_; }
  // True if the screen at some key read showed `text`.
  bool ever_showed(std::string_view text) const {
    for (const auto& s : shots_)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  std::vector<std::string> shots_;
};

}  // namespace dk
