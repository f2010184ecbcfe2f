// The collections of the search benchmarks: n cards, each with a highlights
// memo, and one player for every 20 cards, made once under $DK_BENCH_DIR
// (default: the system's temporary folder, dk_search_bench/) and reused by
// later runs and by every benchmark program that searches them.
#pragma once

#include <string>

#include "runtime/record/status.h"

namespace dk {

// The folder `name` under the benchmarks' folder, made when missing.
std::string SearchBenchDir(const std::string& name);

// Aborts with the error's text when `st` is not ok.
void CheckBench(const Status& st);

// The folder of the collection of n cards, made when it does not hold
// them yet; every other file of the collection is empty.
std::string EnsureSearchCollection(int n);

// The same folder with its search index made whole.
std::string EnsureSearchIndexed(int n);

}  // namespace dk
