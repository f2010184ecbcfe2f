// How long the logo display takes to read a picture and to turn it into
// terminal output in each mode.
#include <benchmark/benchmark.h>

#include "logoshow/logo_art.h"
#include "logoshow/pcx_decoder.h"
#include "logoshow/pcx_encoder.h"
#include "logoshow/picture_scale.h"
#include "logoshow/terminal_image.h"

namespace dk::logo {
namespace {

// Times the two halves of showing a logo: decoding a PCX file held in memory, and scaling a
// picture and turning it into terminal output. The benchmarks share pictures cached here, both
// drawn on the first call whichever width is asked for. The output benchmarks also report the byte
// count of their last image.
const Picture& Logo(int width) {
  static const Picture small = DrawLogo("PV", 320, 200);
  static const Picture large = DrawLogo("PV", 640, 400);
  return width == 320 ? small : large;
}

void BM_DecodePcx(benchmark::State& state) {
  const auto kind = static_cast<PcxKind>(state.range(0));
  // Encoded before the loop, so only decoding is timed.
  const std::vector<uint8_t> file = EncodePcx(Logo(640), kind);
  for (auto _ : state) benchmark::DoNotOptimize(DecodePcx(file));
  // Throughput counts encoded file bytes, not pixels, so kinds that pack differently show
  // different rates for the same picture.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_DecodePcx)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"kind"});

void BM_HalfBlocks(benchmark::State& state) {
  const auto colours = static_cast<CellColours>(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    // A half-block cell stacks two pixels, so 80 x 50 pixels fill 80 x 25 cells.
    const std::string out =
        HalfBlockImage(CentreOnBlack(ScaleToFit(Logo(320), 80, 50), 80, 50), colours);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["output_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HalfBlocks)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"colours"});

void BM_Sixel(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = SixelImage(CentreOnBlack(ScaleToFit(Logo(640), 800, 480), 800, 480));
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["output_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Sixel)->Unit(benchmark::kMillisecond);

void BM_Kitty(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    // 800 x 500 has the logo's 8:5 shape (640 x 400 times 1.25), so no centring is needed.
    const std::string out = KittyImage(ScaleToFit(Logo(640), 800, 500), 80, 25);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["output_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Kitty)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dk::logo
