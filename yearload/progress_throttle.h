// Limits how often the merge reports its progress, so that drawing the
// processing window never slows the merge down.
#pragma once

#include <chrono>
#include <functional>

namespace dk::yearload {

class ProgressThrottle {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // At most one report per `interval`; the first is always due.
  explicit ProgressThrottle(
      std::chrono::milliseconds interval = std::chrono::milliseconds(40),
      Clock clock = [] { return std::chrono::steady_clock::now(); })
      : interval_(interval), clock_(std::move(clock)) {}

  // True when a report is due now; the caller then reports, and the next
  // one is due `interval` later.
  bool due() {
    auto now = clock_();
    if (started_ && now - last_ < interval_) return false;
    started_ = true;
    last_ = now;
    return true;
  }

 private:
  std::chrono::milliseconds interval_;
  Clock clock_;
  bool started_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace dk::yearload
