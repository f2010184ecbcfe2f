/*
 * Adds source rows into colour sums per result column and writes out a result row once the next
 * source row belongs to the one below it. The constructor settles which result column each source
 * column goes to. Rows must then come from top to bottom, and the last of them completes the
 * picture, so the result is taken only after that.
 */
#include "runtime/picture/picture_shrink.h"

#include "runtime/picture/terminal_colours.h"

namespace dk::picture {
namespace {

// The first source index of result index d, as Resample places it.
int SourceStart(int d, int src, int dst) { return static_cast<int>(int64_t{d} * src / dst); }

}  // namespace

RowShrinker::RowShrinker(int src_width, int src_height, int width, int height)
    : src_width_(src_width),
      src_height_(src_height),
      column_of_(size_t(src_width)),
      columns_in_(size_t(width), 0),
      sums_(size_t(width) * 3, 0),
      out_(width, height) {
  int d = 0;
  for (int x = 0; x < src_width; ++x) {
    while (d + 1 < width && SourceStart(d + 1, src_width, width) <= x) ++d;
    // For 5 columns into 2, the second box starts at 5 / 2 = 2, so columns 0-1 go to result 0 and
    // 2-4 to result 1, with counts 2 and 3.
    column_of_[size_t(x)] = d;
    ++columns_in_[size_t(d)];
  }
}

void RowShrinker::add_row(const Rgba* row) {
  if (next_row_ >= src_height_) return;
  const int height = out_.height;
  // The finished row must be written before this source row is added, or its colours would leak
  // into the row above.
  while (out_row_ + 1 < height && SourceStart(out_row_ + 1, src_height_, height) <= next_row_) {
    finish_row();
    ++out_row_;
  }
  for (int x = 0; x < src_width_; ++x) {
    const Rgba c = row[x].a == 255 ? row[x] : OverBlack(row[x]);
    uint64_t* sum = &sums_[size_t(column_of_[size_t(x)]) * 3];
    sum[0] += c.r;
    sum[1] += c.g;
    sum[2] += c.b;
  }
  ++rows_in_;
  // No later row arrives to trigger the last write, so the final source row does it itself.
  if (++next_row_ == src_height_) finish_row();
}

void RowShrinker::finish_row() {
  if (rows_in_ == 0) return;
  for (int dx = 0; dx < out_.width; ++dx) {
    const uint64_t n = uint64_t(columns_in_[size_t(dx)]) * uint64_t(rows_in_);
    const uint64_t* sum = &sums_[size_t(dx) * 3];
    out_.at(dx, out_row_) = {static_cast<uint8_t>((sum[0] + n / 2) / n),
                             static_cast<uint8_t>((sum[1] + n / 2) / n),
                             static_cast<uint8_t>((sum[2] + n / 2) / n), 255};
  }
  std::fill(sums_.begin(), sums_.end(), 0);
  rows_in_ = 0;
}

}  // namespace dk::picture
