/*
 * Splits a comma-separated file into records, one per call, taking single characters from a stdio
 * stream. The constructor opens the file, passes a byte order mark and reads the header with the
 * same read_record that next() uses for data. A set error_ is final: next() and require() then do
 * nothing more, so callers can loop on next() and check ok() afterwards.
 */
#include "runtime/text/csv_reader.h"

#include <cstdio>

namespace dk {

namespace {

// One reader per file and thread: the stream's lock is not needed.
int Get(std::FILE* f) { return getc_unlocked(f); }

int Peek(std::FILE* f) {
  const int c = Get(f);
  if (c != EOF) std::ungetc(c, f);
  return c;
}

}  // namespace

CsvReader::CsvReader(const std::string& path, std::string label) : label_(std::move(label)) {
  std::string why;
  in_ = OpenRegularFile(path, &why);
  if (in_ == nullptr) {
    error_ = label_ + ": cannot open " + path + " (" + why + ")";
    return;
  }
  // The byte is only peeked at, so a file without the mark loses nothing; one that starts with
  // 0xEF but lacks the rest is rewound.
  if (Peek(in_.get()) == 0xEF) {
    char bom[3] = {};
    const size_t got = std::fread(bom, 1, 3, in_.get());
    if (got != 3 || !(bom[0] == '\xEF' && bom[1] == '\xBB' && bom[2] == '\xBF'))
      std::fseek(in_.get(), 0, SEEK_SET);
  }
  if (!read_record(header_)) {
    // read_record also returns false after fail(), whose more exact message must be kept.
    if (error_.empty()) error_ = label_ + ": the file is empty (no header line)";
  }
}

std::optional<int> CsvReader::column(std::string_view name) const {
  for (size_t k = 0; k < header_.size(); ++k)
    if (header_[k] == name) return static_cast<int>(k);
  return std::nullopt;
}

std::vector<int> CsvReader::require(const std::vector<std::string_view>& names) {
  std::vector<int> out;
  if (!ok()) return out;
  for (auto name : names) {
    auto c = column(name);
    if (!c) {
      error_ = label_ + ": line 1: missing column " + std::string(name);
      return {};
    }
    out.push_back(*c);
  }
  return out;
}

bool CsvReader::next() {
  if (!ok()) return false;
  for (;;) {
    if (!read_record(fields_)) return false;
    if (fields_.size() == 1 && fields_[0].empty()) continue;  // blank line
    if (fields_.size() < header_.size())
      return fail("has " + std::to_string(fields_.size()) + " fields, the header " +
                  std::to_string(header_.size()));
    return true;
  }
}

std::string CsvReader::error_at(std::string_view text) const {
  return label_ + ": line " + std::to_string(record_line_) + ": " + std::string(text);
}

bool CsvReader::fail(std::string_view text) {
  error_ = error_at(text);
  return false;
}

bool CsvReader::read_record(std::vector<std::string>& out) {
  out.clear();
  std::FILE* in = in_.get();
  int c = Get(in);
  if (c == EOF) return false;
  record_line_ = next_line_;
  std::string field;
  size_t bytes = 0;     // of this record so far
  bool quoted = false;  // inside a quoted part
  for (;; c = Get(in)) {
    if (++bytes > kMaxRecordBytes)
      return fail("a record longer than " + std::to_string(kMaxRecordBytes) +
                  " bytes (is this a CSV file?)");
    if (c == EOF) {
      if (quoted) return fail("a quoted field is not closed");
      break;
    }
    char ch = static_cast<char>(c);
    if (quoted) {
      if (ch == '"') {
        // Inside quotes a doubled quote stands for one character; a lone one ends the quoted part,
        // and the field goes on until a comma or line end.
        if (Peek(in) == '"') {
          Get(in);
          field += '"';
        } else {
          quoted = false;
        }
      } else {
        if (ch == '\n') ++next_line_;
        field += ch;
      }
      continue;
    }
    if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      out.push_back(std::move(field));
      field.clear();
    } else if (ch == '\n') {
      ++next_line_;
      break;
    } else if (ch == '\r' && Peek(in) == '\n') {
      // part of a CRLF line end
    } else {
      field += ch;
    }
  }
  // No comma follows the last field, so it is added here; an empty line thus yields one empty
  // field, which next() passes over.
  out.push_back(std::move(field));
  return true;
}

}  // namespace dk
