// A reader of comma-separated files with a header line.
//
// Fields may be quoted ("a, b" and "say ""hi""" as usual); a quoted field
// may span lines. A UTF-8 byte order mark before the header and CR before
// LF are ignored. Every record knows the line it starts on, so that errors
// can name it. The file must be a regular file (see regular_file.h), and a
// record longer than kMaxRecordBytes is an error naming its line, so that an
// endless input neither hangs the reader nor exhausts memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/regular_file.h"

namespace dk {

class CsvReader {
 public:
  // The longest record accepted, line ends and quotes included.
  static constexpr size_t kMaxRecordBytes = size_t{1} << 20;

  // Opens `path` and reads its header line. On failure ok() is false and
  // error() says why ("People.csv: cannot open").
  // `label` is the name used in messages (usually the file's base name).
  CsvReader(const std::string& path, std::string label);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& label() const { return label_; }

  // The names of the header line, in order.
  const std::vector<std::string>& header() const { return header_; }
  // The position of a header column; nullopt when the header lacks it.
  std::optional<int> column(std::string_view name) const;
  // The positions of all `names` in order. When one is missing, returns an
  // empty vector and sets error() to "FILE: line 1: missing column NAME".
  std::vector<int> require(const std::vector<std::string_view>& names);

  // Reads the next record into fields(); false at the end of the file or
  // when the record is malformed (then error() is set). Blank lines are
  // passed over. A record with fewer fields than the header is malformed.
  bool next();
  const std::vector<std::string>& fields() const { return fields_; }
  std::string_view field(int column) const { return fields_[column]; }
  // The line on which the current record starts (the header is line 1).
  int line() const { return record_line_; }

  // "FILE: line N: text" for the current record.
  std::string error_at(std::string_view text) const;
  // Sets error() to error_at(text); returns false for use in return statements.
  bool fail(std::string_view text);

 private:
  bool read_record(std::vector<std::string>& out);

  FilePtr in_;
  std::string label_;
  std::string error_;
  std::vector<std::string> header_;
  std::vector<std::string> fields_;
  int next_line_ = 1;  // line number of the next character read
  int record_line_ = 0;
};

}  // namespace dk
