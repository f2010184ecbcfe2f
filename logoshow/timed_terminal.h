// A virtual terminal whose keys arrive at set times on its monotonic clock,
// for tests of waits: a read with a timeout moves the clock to the next
// key's arrival, or by the whole timeout when no key comes in that time.
#pragma once

#include <map>

#include "runtime/screen/virtual_terminal.h"

namespace dk::logo {

class TimedTerminal : public VirtualTerminal {
 public:
  // `code` arrives when the clock reaches `at_ms`.
  void key_at(int64_t at_ms, int code) { arrivals_.emplace(at_ms, code); }

  int key_waiting() override {
    Deliver();
    return VirtualTerminal::key_waiting();
  }

  int read_key(int timeout_ms = -1) override {
    Deliver();
    if (VirtualTerminal::key_waiting() == 0 && !arrivals_.empty()) {
      const int64_t next = arrivals_.begin()->first;
      if (timeout_ms < 0 || next <= monotonic_ms() + timeout_ms) {
        advance_ms(next - monotonic_ms());
        Deliver();
      }
    }
    return VirtualTerminal::read_key(timeout_ms);
  }

 private:
  void Deliver() {
    while (!arrivals_.empty() && arrivals_.begin()->first <= monotonic_ms()) {
      type(arrivals_.begin()->second);
      arrivals_.erase(arrivals_.begin());
    }
  }

  std::multimap<int64_t, int> arrivals_;
};

}  // namespace dk::logo
