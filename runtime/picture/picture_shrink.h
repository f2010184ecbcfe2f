// Shrinking a picture row by row as it is decoded, so that a large picture
// is never held whole: each source row is added into the result's row it
// falls in and then forgotten.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/picture/picture.h"

namespace dk::picture {

// The box average of Resample, taken one source row at a time. The result
// is the same as Resample(whole source, width, height) for a result no
// larger than the source either way.
class RowShrinker {
 public:
  // REQUIRES: 1 <= width <= src_width, 1 <= height <= src_height.
  RowShrinker(int src_width, int src_height, int width, int height);
  // Adds the next source row (src_width pixels, from the top).
  void add_row(const Rgba* row);
  // The result, once every source row was added.
  Picture take() { return std::move(out_); }

 private:
  void finish_row();

  int src_width_;
  int src_height_;
  int next_row_ = 0;   // the source row add_row takes next
  int out_row_ = 0;    // the result row being summed
  int rows_in_ = 0;    // source rows summed into it
  std::vector<int> column_of_;  // result column of each source column
  std::vector<int> columns_in_; // source columns summed into each result column
  std::vector<uint64_t> sums_;  // red, green, blue of each result column
  Picture out_;
};

}  // namespace dk::picture
