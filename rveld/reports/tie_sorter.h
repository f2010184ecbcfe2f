// The records of one run of ties of a report, given back in tie order
// with memory bounded whatever the run's length: up to `buffer` records
// are sorted in memory; a longer run is written to a scratch file in
// sorted chunks of that many, which are then merged. Every record is read
// from the data files once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "rveld/reports/report_engine.h"

namespace dk::rveld {

// A record of a run of ties: its tie key, its place in the run as read,
// and what its print sees as qualify left it: its record, the record of
// the tie key's file and the computed values.
struct Tie {
  std::string order;
  int64_t place = 0;
  std::string bytes;
  std::string tie_bytes;
  Amounts values;
  std::string value_text;
  bool operator<(const Tie& o) const {
    return order != o.order ? order < o.order : place < o.place;
  }
};

class TieSorter {
 public:
  explicit TieSorter(size_t buffer);

  // Starts a new run; what the last one held is dropped.
  void start();
  // Adds a record of the run. False when the scratch file could not be
  // written (see status()).
  bool add(Tie tie);
  // Ends the run's adds: the records are given back from here on.
  bool finish();
  // The run's next record in tie order; false after the last, or when the
  // scratch file could not be read (see status()).
  bool next(Tie* tie);
  Status status() const { return status_; }

 private:
  // One sorted chunk of the scratch file, read through a buffer of its own.
  struct Chunk {
    int64_t offset = 0;  // of the next record not yet in `buffered`
    int64_t end = 0;
    std::string buffered;
    size_t at = 0;  // first byte of `buffered` not yet taken
    Tie head;       // its smallest record not yet given back
  };
  bool spill();
  bool fill(Chunk& chunk, size_t bytes);
  bool read_head(Chunk& chunk, bool* got);
  bool advance(size_t k);
  bool later(size_t a, size_t b) const;
  bool fail(std::string_view what);

  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  const size_t buffer_;
  std::vector<Tie> ties_;  // in memory: the run, or the chunk being gathered
  size_t next_ = 0;        // the next of ties_ to give back (no chunks)
  std::unique_ptr<std::FILE, Close> file_;
  int64_t written_ = 0;
  std::vector<Chunk> chunks_;
  std::vector<size_t> heap_;  // chunks with a head, smallest head first
  Status status_;
};

}  // namespace dk::rveld
