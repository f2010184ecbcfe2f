// How fast a finished report goes out: token replacement on a large report
// and the viewer's reading of a full file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "rveld/report_copy.h"
#include "rveld/viewer.h"

namespace dk::rveld {
namespace {

// A report of `lines` lines of 80 characters, each with a token pair.
std::string Report(int lines) {
  std::string line = std::string("\x07\x0F", 2) + std::string(30, 'x') + "\x07\x10" +
                     std::string(44, 'y') + "\r\n";
  std::string report;
  for (int i = 0; i < lines; ++i) report += line;
  return report;
}

struct CountingSink : ByteSink {
  bool write(std::string_view bytes) override {
    written += bytes.size();
    return true;
  }
  size_t written = 0;
};

void BM_CopyReport(benchmark::State& state) {
  std::string report = Report(static_cast<int>(state.range(0)));
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  std::fwrite(report.data(), 1, report.size(), file.get());
  auto control = [](int) { return std::string("\x1B\x45"); };
  for (auto _ : state) {
    CountingSink sink;
    CopyReport(file.get(), sink, control, [] { return false; });
    benchmark::DoNotOptimize(sink.written);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(report.size()));
}
BENCHMARK(BM_CopyReport)->Arg(1000)->Arg(6000);

void BM_ViewerLines(benchmark::State& state) {
  std::string report = Report(6000);
  for (auto _ : state) {
    bool cut = false;
    benchmark::DoNotOptimize(ViewerLines(report, &cut));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(report.size()));
}
BENCHMARK(BM_ViewerLines);

}  // namespace
}  // namespace dk::rveld
