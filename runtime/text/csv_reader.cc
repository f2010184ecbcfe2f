#include "runtime/text/csv_reader.h"

namespace dk {

CsvReader::CsvReader(const std::string& path, std::string label)
    : in_(path, std::ios::binary), label_(std::move(label)) {
  if (!in_) {
    error_ = label_ + ": cannot open " + path;
    return;
  }
  if (in_.peek() == 0xEF) {
    char bom[3];
    in_.read(bom, 3);
    if (!(bom[0] == '\xEF' && bom[1] == '\xBB' && bom[2] == '\xBF')) in_.seekg(0);
  }
  if (!read_record(header_)) {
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
  int c = in_.get();
  if (c == std::char_traits<char>::eof()) return false;
  record_line_ = next_line_;
  std::string field;
  bool quoted = false;  // inside a quoted part
  for (;; c = in_.get()) {
    if (c == std::char_traits<char>::eof()) {
      if (quoted) return fail("a quoted field is not closed");
      break;
    }
    char ch = static_cast<char>(c);
    if (quoted) {
      if (ch == '"') {
        if (in_.peek() == '"') {
          in_.get();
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
    } else if (ch == '\r' && in_.peek() == '\n') {
      // part of a CRLF line end
    } else {
      field += ch;
    }
  }
  out.push_back(std::move(field));
  return true;
}

}  // namespace dk
