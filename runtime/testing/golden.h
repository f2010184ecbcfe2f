// Whole screens compared with golden text kept beside the tests.
//
//   EXPECT_TRUE(MatchesGolden(session.capture(), "veld/testdata/screens/main_menu.txt"));
//
// The golden file is found under the source tree (DK_SOURCE, which the
// build sets). With DK_UPDATE_GOLDEN=1 in the environment a mismatch
// writes the screen as the new golden text instead and says so: look at
// the files it wrote before committing them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/testing/tmux_session.h"

namespace dk::testing {

// The lines of `text`, without their trailing blanks; a last line without
// a line end counts.
inline std::vector<std::string> ScreenLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

inline ::testing::AssertionResult MatchesGolden(const std::string& screen,
                                                std::string_view relative) {
  const char* source = std::getenv("DK_SOURCE");
  if (source == nullptr) return ::testing::AssertionFailure() << "DK_SOURCE is not set";
  const std::string path = std::string(source) + "/" + std::string(relative);
  std::ifstream in(path, std::ios::binary);
  const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<std::string> want = ScreenLines(golden), got = ScreenLines(screen);
  if (want == got) return ::testing::AssertionSuccess();
  const char* update = std::getenv("DK_UPDATE_GOLDEN");
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : got) out << line << "\n";
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "the screen differs from " << path << " (- golden, + screen):\n";
  const size_t rows = std::max(want.size(), got.size());
  for (size_t r = 0; r < rows; ++r) {
    const std::string w = r < want.size() ? want[r] : "";
    const std::string g = r < got.size() ? got[r] : "";
    if (w == g) continue;
    failure << "row " << r + 1 << "\n- " << w << "\n+ " << g << "\n";
  }
  return failure;
}

// The pane once it has stopped changing: two captures alike 50 ms apart,
// looked at for up to `timeout`; the last capture when it never settles.
inline std::string SettledCapture(TmuxSession& session,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::string last = session.capture();
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string now = session.capture();
    if (now == last) return now;
    last = std::move(now);
  }
  return last;
}

}  // namespace dk::testing
