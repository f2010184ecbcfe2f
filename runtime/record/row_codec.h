// The columns of a record's row, and the conversion between a record buffer
// and those columns.
//
// Every field except a GROUP is one column named as the field; the memo is
// one more column named as the memo. Numbers are stored as numbers (INTEGER,
// or REAL for REAL and for DECIMAL with decimals), strings as TEXT in UTF-8
// without their trailing blanks, converted from and to the PC character set
// of the record buffer (pc_text.h); strings that hold bytes (FieldDecl::bytes)
// as a BLOB of their bytes without trailing blanks. Either comes back
// exactly, padded with blanks to the field's size again; a stored text that
// is not UTF-8, or holds a character the set cannot hold, reads with
// kUnheldCharacter in its place.
//
// The same conversion fills an SQLite statement (sqlite::Stmt) or the
// parameters of a server statement (server::Params), and reads an SQLite
// row or a server result's row (server::Row).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/record/decl.h"
#include "runtime/record/sqlite_db.h"

namespace dk {

namespace server {
class Params;
class Row;
}  // namespace server

class RowCodec {
 public:
  explicit RowCodec(const FileDecl& file);

  struct Column {
    std::string_view name;
    std::string_view sql_type;  // "INTEGER", "REAL", "TEXT" or "BLOB"
  };
  // The stored fields in declaration order, then the memo (if any).
  const std::vector<Column>& columns() const { return columns_; }

  // Binds every column's value to parameters first, first + 1, ... Strings
  // are bound without copying, from the buffer or from this codec's
  // scratch space: `record` and `memo` must stay unchanged, and this codec
  // bind nothing else, until the statement is reset.
  template <class Stmt>
  void bind(Stmt& stmt, int first, const std::byte* record, const char* memo);
  // Reads columns first, first + 1, ... of the current row into the buffer.
  // A value that does not fit its field is clamped to the field's range.
  template <class Row>
  void read(const Row& stmt, int first, std::byte* record, char* memo);
  // Buffer to blanks and zeros (0), lowest (-1) or highest (1) values; the
  // memo to blanks.
  void clear(std::byte* record, char* memo, int mode) const;

 private:
  // A text of the buffer bound as UTF-8 (column: its index in columns()).
  template <class Stmt>
  void bind_text(Stmt& stmt, int param, int column, std::string_view pc);
  // A stored UTF-8 text into `size` bytes of the buffer.
  void read_text(std::string_view utf8, char* out, size_t size);

  const FileDecl& file_;
  std::vector<const FieldDecl*> fields_;  // stored fields, in column order
  std::vector<Column> columns_;
  std::vector<std::string> utf8_;  // per column: the text bound, when not ASCII
  std::string pc_;                 // a text read, in the PC character set
};

}  // namespace dk
