// Opening files for reading that must be plain files.
//
// A FIFO at a file's name makes an ordinary open wait for a writer for ever
// (no key gets out), and a device or folder there means nothing to read.
// These calls open without waiting and refuse whatever is not a regular
// file, so that every program says so instead of hanging.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace dk {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for reading in binary when it is a regular file (a link to
// one included). Returns null with `*error` saying why ("not a regular
// file", "No such file or directory") otherwise; `*error` is left alone on
// success. The open never waits, whatever is at the name.
FilePtr OpenRegularFile(const std::string& path, std::string* error);

// Reads the whole regular file `path` into `*out`. False with `*error` set
// when it cannot be opened or read, is not a regular file, or holds more
// than `limit` bytes ("larger than N bytes"); `*out` is then unchanged.
bool ReadRegularFile(const std::string& path, std::string* out, std::string* error,
                     uint64_t limit = UINT64_MAX);

}  // namespace dk
