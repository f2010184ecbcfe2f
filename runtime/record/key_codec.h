// Byte-comparable encoding of key values.
//
// A key value is encoded so that comparing two encodings byte by byte
// (memcmp) orders them as the key orders records: components in turn,
// numbers by value (negative below positive), strings as blank-padded
// fixed-length text in upper case. Every component has a fixed width, so
// the encodings of one key all have the same length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/record/decl.h"
#include "runtime/record/status.h"

namespace dk {

class KeyCodec {
 public:
  // Builds the codec of `key` of `file`; a GROUP component stands for the
  // fields it overlays, in order. kBadRequest when a component names no
  // field of the file.
  static Status Make(const FileDecl& file, const KeyDecl& key, KeyCodec& out);

  // Length of every encoding of this key.
  int size() const { return size_; }
  // Writes the encoding of the key fields of `record` to out[0..size()).
  void encode(const std::byte* record, unsigned char* out) const;

 private:
  struct Part {
    FieldType type;
    uint16_t offset;
    uint16_t size;   // bytes in the record
    uint16_t width;  // bytes in the encoding
  };
  std::vector<Part> parts_;
  int size_ = 0;
};

}  // namespace dk
