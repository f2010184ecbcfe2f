// Copying a report file to an output, replacing printer control tokens.
//
// A token is the byte 7 followed by a feature code byte; it is replaced by
// the control string for that code, byte for byte (an empty string: the
// token just disappears). Every other byte is copied as it is.
// The report is read in blocks of 255 bytes and written in pieces of at
// most 255 bytes; a token may straddle two blocks.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace dk::rveld {

inline constexpr size_t kBlockSize = 255;
inline constexpr char kTokenByte = 7;

// Where the copy goes. write() returns false when the output failed.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool write(std::string_view bytes) = 0;
};

enum class CopyEnd {
  kDone,       // the whole report was copied
  kCancelled,  // the user cancelled: the cancel trailer was written
  kFailed,     // a read or write failed; the output holds what was written
};

// The 255 bytes written when the user cancels a copy: "((Cancelled))", the
// bytes 18 and 12 (form feed), then blanks.
std::string CancelTrailer();

// Copies the report, from its start, to `out`. `control` gives the control
// string of a feature code (any code 0 to 255). `cancelled` is asked before
// each block and after the last: when it answers true the cancel trailer
// is written and the copy ends. REQUIRES: `report` is open for reading.
CopyEnd CopyReport(std::FILE* report, ByteSink& out,
                   const std::function<std::string(int code)>& control,
                   const std::function<bool()>& cancelled);

}  // namespace dk::rveld
