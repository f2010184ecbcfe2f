// Converting a file of an earlier format to the current one when it is
// opened (see file_schema.h for the formats).
#include <string>
#include <vector>

#include "runtime/record/file_schema.h"
#include "runtime/record/pc_text.h"
#include "runtime/record/record_file_impl.h"

namespace dk {

namespace {

constexpr char kToUtf8[] = "dk_pc_to_utf8";

// dk_pc_to_utf8(x): the UTF-8 of a text in the PC character set; other
// values (NULL, numbers) as they are.
void PcToUtf8Function(sqlite3_context* ctx, int /*argc*/, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
    sqlite3_result_value(ctx, argv[0]);
    return;
  }
  const auto* p = static_cast<const char*>(sqlite3_value_blob(argv[0]));
  const int n = sqlite3_value_bytes(argv[0]);
  const std::string utf8 = PcToUtf8(std::string_view(p ? p : "", static_cast<size_t>(n)));
  sqlite3_result_text(ctx, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

}  // namespace

Status RecordFile::Impl::convert_format() {
  int64_t format = 0;
  if (Status st = db_.query_int("PRAGMA user_version", format); !st.ok()) return st;
  if (format != schema::kPcTextFormat) return Status::Ok();

  // The texts of the stored columns: those of byte fields become BLOBs of
  // the same bytes, every other one UTF-8 (dk_pc_to_utf8 passes numbers and
  // NULLs on). A column that is no longer declared is converted as text; a
  // build drops it. The key columns hold BLOBs already.
  Stmt info;
  if (Status st = db_.prepare(
          "SELECT name FROM pragma_table_info('records') "
          "WHERE name <> 'pointer' AND substr(name, 1, 4) <> 'key_'",
          info);
      !st.ok())
    return st;
  std::vector<std::string> columns;
  int rc;
  while ((rc = info.step()) == SQLITE_ROW) columns.emplace_back(info.column_bytes(0));
  if (rc != SQLITE_DONE) return sql_error(rc);
  info = {};
  auto holds_bytes = [&](std::string_view column) {
    for (const auto& f : decl_.fields)
      if (f.bytes && f.name.size() == column.size() &&
          sqlite3_strnicmp(f.name.data(), column.data(), static_cast<int>(column.size())) == 0)
        return true;
    return false;
  };
  std::string sets;
  for (const auto& c : columns) {
    const std::string q = sqlite::Quote(c);
    sets += (sets.empty() ? "" : ", ") + q + " = " +
            (holds_bytes(c) ? "CASE typeof(" + q + ") WHEN 'text' THEN CAST(" + q +
                                  " AS BLOB) ELSE " + q + " END"
                            : std::string(kToUtf8) + "(" + q + ")");
  }

  if (sqlite3_create_function_v2(db_.get(), kToUtf8, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 nullptr, PcToUtf8Function, nullptr, nullptr,
                                 nullptr) != SQLITE_OK)
    return sql_error(sqlite3_errcode(db_.get()));
  Transaction t(*this);
  Status st = t.begin();
  if (st.ok() && !sets.empty()) st = db_.exec("UPDATE records SET " + sets);
  if (st.ok()) st = db_.exec("PRAGMA user_version=" + std::to_string(schema::kFormatVersion));
  if (st.ok()) st = t.commit();
  return st;
}

}  // namespace dk
