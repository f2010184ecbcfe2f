/*
 * Streams a report to a sink block by block, switching between plain runs and single code bytes.
 * CopyReport hands plain runs straight to the sink, since they never exceed a block, while control
 * strings of unknown length go through WritePieces.
 */
#include "rveld/report_copy.h"

#include <array>

namespace dk::rveld {
namespace {

// Writes bytes in pieces of at most one block.
bool WritePieces(ByteSink& out, std::string_view bytes) {
  while (!bytes.empty()) {
    std::string_view piece = bytes.substr(0, kBlockSize);
    if (!out.write(piece)) return false;
    bytes.remove_prefix(piece.size());
  }
  return true;
}

}  // namespace

std::string CancelTrailer() {
  std::string trailer = "((Cancelled))";
  trailer += '\x12';
  trailer += '\x0C';
  // The text and two control bytes make 15, so 240 blanks follow.
  trailer.resize(kBlockSize, ' ');
  return trailer;
}

CopyEnd CopyReport(std::FILE* report, ByteSink& out,
                   const std::function<std::string(int code)>& control,
                   const std::function<bool()>& cancelled) {
  std::rewind(report);
  std::array<char, kBlockSize> block{};
  // Declared outside the block loop so that a byte 7 ending one block still applies to the next
  // block's first byte. If the report ends there, nothing is written for it.
  bool token_pending = false;
  size_t n = std::fread(block.data(), 1, block.size(), report);
  // An empty report writes nothing, not even a trailer.
  if (n == 0) return std::ferror(report) != 0 ? CopyEnd::kFailed : CopyEnd::kDone;
  while (n > 0) {
    if (cancelled()) return out.write(CancelTrailer()) ? CopyEnd::kCancelled : CopyEnd::kFailed;
    std::string_view rest(block.data(), n);
    while (!rest.empty()) {
      if (token_pending) {
        token_pending = false;
        // Without the unsigned cast, codes above 127 could arrive negative.
        std::string str = control(static_cast<unsigned char>(rest.front()));
        if (!WritePieces(out, str)) return CopyEnd::kFailed;
        rest.remove_prefix(1);
        continue;
      }
      size_t at = rest.find(kTokenByte);
      if (at == 0) {
        token_pending = true;
        rest.remove_prefix(1);
        continue;
      }
      // A token at position 0 was handled above, so this run is never empty and the loop always
      // advances.
      std::string_view plain = rest.substr(0, at);  // all of it when not found
      if (!out.write(plain)) return CopyEnd::kFailed;
      rest.remove_prefix(plain.size());
    }
    n = std::fread(block.data(), 1, block.size(), report);
  }
  if (std::ferror(report) != 0) return CopyEnd::kFailed;
  if (cancelled()) return out.write(CancelTrailer()) ? CopyEnd::kCancelled : CopyEnd::kFailed;
  return CopyEnd::kDone;
}

}  // namespace dk::rveld
