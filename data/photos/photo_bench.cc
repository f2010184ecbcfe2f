// How fast a card photo is attached and shown.
//
// Attaching a 12-megapixel JPEG (decode shrunk, two JPEG copies, SHA-256,
// the records written durably) beside `djpeg -scale 1/2` decoding the same
// file plus the sqlite3 shell inserting the two copies into a table in one
// durable transaction. Showing a stored display copy: reading its parts,
// decoding it and turning it into terminal output written to a file, as
// true-colour half blocks for the 80 x 25 screen, and as sixel and kitty
// images at 1600 pixels, beside djpeg decoding the same copy at the same
// scale (the work of the decoding alone).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/photos/photo_store.h"
#include "runtime/bench/side_by_side.h"
#include "runtime/picture/picture_codec.h"
#include "runtime/picture/picture_scale.h"
#include "runtime/picture/terminal_image.h"
#include "runtime/testing/scratch_dir.h"

namespace dk {
namespace {

namespace fs = std::filesystem;

constexpr PhotoOwner kOwner{.player = 1, .card = 1};

// A 4000 x 3000 picture of smooth colour with fine grain, which compresses
// about as a phone picture does (a few MB as JPEG).
picture::Picture PhonePicture() {
  picture::Picture pic(4000, 3000);
  uint32_t grain = 12345;
  for (int y = 0; y < pic.height; ++y) {
    for (int x = 0; x < pic.width; ++x) {
      grain = grain * 1103515245u + 12345u;
      const int g = static_cast<int>((grain >> 16) % 24) - 12;
      auto channel = [&](int v) { return static_cast<uint8_t>(std::clamp(v + g, 0, 255)); };
      pic.at(x, y) = {channel(x * 255 / 4000), channel(y * 255 / 3000),
                      channel((x + y) * 255 / 7000), 255};
    }
  }
  return pic;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

// The folder of the runs: the 12-megapixel JPEG, a collection holding it
// as picture 1, and its two copies as files for the baselines.
struct Setup {
  dk::testing::ScratchDir dir;
  std::string original;
  std::vector<uint8_t> display;
  Setup() {
    original = dir.file("IMG_0001.JPG");
    if (!WriteFile(original, picture::EncodeJpeg(PhonePicture(), 92).bytes)) std::abort();
    CollectionFiles files(dir.file(""));
    int32_t photonum = 0;
    if (!files.PHO.create().ok() || !files.PHJ.create().ok() ||
        !AttachPhoto(files, kOwner, kPhotoFront, original, 1, &photonum).empty())
      std::abort();
    std::vector<uint8_t> thumbnail;
    if (!ReadPhotoCopy(files, photonum, kDisplayCopy, &display).ok() ||
        !ReadPhotoCopy(files, photonum, kThumbnailCopy, &thumbnail).ok() ||
        !WriteFile(dir.file("display.jpg"), display) ||
        !WriteFile(dir.file("thumbnail.jpg"), thumbnail))
      std::abort();
  }
};

Setup& TheSetup() {
  static Setup* setup = new Setup;
  return *setup;
}

void BM_AttachTwelveMegapixelJpeg(benchmark::State& state) {
  Setup& s = TheSetup();
  const std::string dir = s.dir.file("attach");
  fs::create_directories(dir);
  const std::string script =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;\n"
      "CREATE TABLE IF NOT EXISTS photos(copy TEXT, jpeg BLOB);\n"
      "BEGIN; INSERT INTO photos VALUES ('D', readfile('" + s.dir.file("display.jpg") +
      "')), ('T', readfile('" + s.dir.file("thumbnail.jpg") + "')); COMMIT;\n";
  bench::RunSideBySide(
      state,
      {.prepare =
           [&] {
             CollectionFiles files(dir);
             return files.PHO.create().ok() && files.PHJ.create().ok();
           },
       .ours =
           [&] {
             CollectionFiles files(dir);
             int32_t photonum = 0;
             return AttachPhoto(files, kOwner, kPhotoFront, s.original, 1, &photonum).empty();
           },
       .ours_in_child = true,
       .measured_baseline =
           [&](double* cpu, double* rss) {
             double shell_cpu = 0, shell_rss = 0;
             const bool ok = bench::RunProgram({"djpeg", "-scale", "1/2", "-outfile",
                                                dir + "/scaled.ppm", s.original},
                                               dir, "", cpu, rss) &&
                             bench::RunSqliteShell(dir, "baseline.db", script, false, &shell_cpu,
                                                   &shell_rss);
             *cpu += shell_cpu;
             *rss = std::max(*rss, shell_rss);
             return ok;
           },
       .failure = "an attach failed (are djpeg and the sqlite3 shell installed?)"});
  state.counters["original_mb"] = static_cast<double>(fs::file_size(s.original)) / (1 << 20);
}
BENCHMARK(BM_AttachTwelveMegapixelJpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Output to the terminal: here a file, written whole.
bool WriteOut(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  return ::close(fd) == 0 && at == bytes.size();
}

enum Shown { kHalfBlocks, kSixel, kKitty };

// From the stored parts to the last byte written: the display copy read and
// decoded at the size shown, then its terminal output.
bool ShowStored(const std::string& dir, Shown shown, size_t* bytes) {
  CollectionFiles files(dir);
  std::vector<uint8_t> jpeg;
  if (!ReadPhotoCopy(files, 1, kDisplayCopy, &jpeg).ok()) return false;
  // Half blocks: 80 columns by 24 rows of two pixels each.
  const picture::DecodeResult decoded =
      picture::DecodePicture(jpeg, shown == kHalfBlocks ? 80 : kPhotoDisplaySide);
  if (!decoded.ok()) return false;
  std::string out;
  switch (shown) {
    case kHalfBlocks: {
      const picture::Picture fitted = picture::ScaleToFit(*decoded.picture, 80, 48);
      out = picture::HalfBlockImage(picture::CentreOnBlack(fitted, 80, 48),
                                    picture::CellColours::kTrue);
      break;
    }
    case kSixel:
      out = picture::SixelImage(*decoded.picture);
      break;
    case kKitty:
      out = picture::KittyImage(*decoded.picture, 80, 24);
      break;
  }
  *bytes = out.size();
  return WriteOut(dir + "/terminal.out", out);
}

void BM_ShowStoredPhoto(benchmark::State& state) {
  Setup& s = TheSetup();
  const auto shown = static_cast<Shown>(state.range(0));
  size_t bytes = 0;
  // djpeg at the scale the decoder picks for the size shown.
  const std::string scale = shown == kHalfBlocks ? "1/8" : "1/1";
  bench::RunSideBySide(
      state, {.ours = [&] { return ShowStored(s.dir.path(), shown, &bytes); },
              .baseline =
                  [&](double* cpu) {
                    return bench::RunProgram({"djpeg", "-scale", scale, "-outfile",
                                              s.dir.file("shown.ppm"), s.dir.file("display.jpg")},
                                             s.dir.path(), "", cpu);
                  },
              .failure = "showing failed (is djpeg installed?)"});
  state.counters["output_kb"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_ShowStoredPhoto)
    ->Arg(kHalfBlocks)
    ->Arg(kSixel)
    ->Arg(kKitty)
    ->ArgNames({"halfblocks0_sixel1_kitty2"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
}  // namespace dk
