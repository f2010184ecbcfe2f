// The main of every benchmark program: runs the benchmarks as Google
// Benchmark's own main does, then ends with status 1 when a case failed or
// could not run (its data missing, a step of its work failing), so that
// `make bench` stops there instead of reporting success.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

class FailureCountingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) ++failed_;
    ConsoleReporter::ReportRuns(runs);
  }
  int failed() const { return failed_; }

 private:
  int failed_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  FailureCountingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.failed() > 0) {
    std::fprintf(stderr, "%s: %d benchmark case(s) failed or could not run\n", argv[0],
                 reporter.failed());
    return 1;
  }
  return 0;
}
