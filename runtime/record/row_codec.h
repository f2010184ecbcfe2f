// The columns of a record's row, and the conversion between a record buffer
// and those columns.
//
// Every field except a GROUP is one column named as the field; the memo is
// one more column named as the memo. Numbers are stored as numbers (INTEGER,
// or REAL for REAL and for DECIMAL with decimals), strings as TEXT without
// their trailing blanks; the bytes of a string come back exactly, padded
// with blanks to the field's size again.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "runtime/record/decl.h"
#include "runtime/record/sqlite_db.h"

namespace dk {

class RowCodec {
 public:
  explicit RowCodec(const FileDecl& file);

  struct Column {
    std::string_view name;
    std::string_view sql_type;  // "INTEGER", "REAL" or "TEXT"
  };
  // The stored fields in declaration order, then the memo (if any).
  const std::vector<Column>& columns() const { return columns_; }

  // Binds every column's value to parameters first, first + 1, ... Strings
  // are bound without copying: `record` and `memo` must stay unchanged until
  // the statement is reset.
  void bind(sqlite::Stmt& stmt, int first, const std::byte* record, const char* memo) const;
  // Reads columns first, first + 1, ... of the current row into the buffer.
  // A value that does not fit its field is clamped to the field's range.
  void read(const sqlite::Stmt& stmt, int first, std::byte* record, char* memo) const;
  // Buffer to blanks and zeros (0), lowest (-1) or highest (1) values; the
  // memo to blanks.
  void clear(std::byte* record, char* memo, int mode) const;

 private:
  const FileDecl& file_;
  std::vector<const FieldDecl*> fields_;  // stored fields, in column order
  std::vector<Column> columns_;
};

}  // namespace dk
