/*
 * Turns a file's declaration into the SQL text of its database, and into a fingerprint that tells
 * one declaration from another. The functions keep no state and run nothing themselves; the caller
 * executes the text. CreateAll joins the pieces in the order they depend on each other, with the
 * tables ahead of the indexes on them. Table and select list both take their columns from the same
 * RowCodec, which keeps names and order in step. CheckNames refuses names that would collide in
 * that SQL, and UndeclaredObject goes the other way, judging objects found in an existing
 * database.
 */
#include "runtime/record/file_schema.h"

#include <cctype>
#include <cstdio>
#include <set>

#include "runtime/record/sqlite_db.h"

namespace dk::schema {

namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  // toupper is undefined for negative values, which a plain char above 127 may have, hence the
  // cast to unsigned char.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

std::string SqlString(std::string_view s) {
  std::string q = "'";
  for (char c : s) {
    // A quote inside the text is doubled, as SQL asks: O'K becomes 'O''K'.
    if (c == '\'') q += '\'';
    q += c;
  }
  q += '\'';
  return q;
}

// FNV-1a, 64 bits: a fingerprint, not a security measure.
struct Hash {
  uint64_t h = 0xcbf29ce484222325ULL;
  void add(std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ULL;
    // The length closes each text. Without it "AB" then "C" would feed the same bytes as "A" then
    // "BC".
    add_int(s.size());
  }
  void add_int(uint64_t v) {
    // Taking the bytes by shifts, lowest first, gives the same hash on machines of either byte
    // order.
    for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 0x100000001b3ULL;
  }
};

}  // namespace

Status CheckNames(const FileDecl& file) {
  std::set<std::string> taken = {"POINTER"};
  auto claim = [&](std::string_view name) -> Status {
    // rfind at position 0 is a prefix test: "key_date" is refused, "MY_KEY_" is not. The insert
    // both tests for a duplicate and records the name, so it stands last.
    std::string u = Upper(name);
    if (u.empty() || u.rfind("KEY_", 0) == 0 || u.rfind("INDEX_", 0) == 0 ||
        !taken.insert(u).second) {
      return Status::Error(ErrorCode::kBadRequest, std::string(ErrorText(ErrorCode::kBadRequest)) +
                                                       " (" + std::string(file.prefix) + ":" +
                                                       std::string(name) + " cannot be stored)");
    }
    return Status::Ok();
  };
  // Groups are passed over, so a group may share its name with a field.
  for (const auto& f : file.fields)
    if (f.type != FieldType::kGroup)
      if (Status st = claim(f.name); !st.ok()) return st;
  if (file.memo.size > 0)
    if (Status st = claim(file.memo.name); !st.ok()) return st;
  // Keys have a set of their own, since their columns carry a prefix: a key may be named like a
  // field, but not like another key in other case.
  std::set<std::string> keys;
  for (const auto& k : file.keys)
    if (!keys.insert(Upper(k.name)).second)
      return Status::Error(ErrorCode::kBadRequest, "TWO KEYS NAMED " + std::string(k.name));
  return Status::Ok();
}

// dk_meta keeps this value, so changing what is hashed, or its order, gives an unchanged
// declaration a different fingerprint from the one already stored.
std::string Fingerprint(const FileDecl& file) {
  Hash h;
  h.add(file.file_name);
  h.add(file.prefix);
  h.add_int(file.record_size);
  for (const auto& f : file.fields) {
    h.add(f.name);
    // Packs the numbers side by side: type in bits 0 to 7, offset from 8, size from 24, digits
    // from 40, decimals from 48. Offset 4 and size 10 add 1024 and 167772160.
    h.add_int(static_cast<uint64_t>(f.type) | (uint64_t{f.offset} << 8) | (uint64_t{f.size} << 24) |
              (uint64_t{f.digits} << 40) | (uint64_t{f.decimals} << 48));
  }
  for (const auto& k : file.keys) {
    h.add(k.name);
    h.add_int(static_cast<uint64_t>(k.kind) | (uint64_t{k.unique} << 8));
    for (int c = 0; c < k.component_count(); ++c) h.add(k.components[c]);
  }
  h.add(file.memo.name);
  h.add_int(file.memo.size);
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h.h));
  return text;
}

std::string KeyColumn(const KeyDecl& key) { return sqlite::Quote("key_" + std::string(key.name)); }
std::string KeyIndex(const KeyDecl& key) { return sqlite::Quote("index_" + std::string(key.name)); }

std::string CreateRecordsTable(const FileDecl& file, const RowCodec& rows, std::string_view table) {
  std::string sql = "CREATE TABLE " + std::string(table) + "(pointer INTEGER PRIMARY KEY";
  for (const auto& c : rows.columns())
    sql += ", " + sqlite::Quote(c.name) + " " + std::string(c.sql_type);
  for (const auto& k : file.keys) sql += ", " + KeyColumn(k) + " BLOB";
  sql += ");\n";
  return sql;
}

std::string CreateKeyIndex(const FileDecl& /*file*/, const KeyDecl& key) {
  // Unique only for kept keys: an index admits equal values.
  const bool unique = key.unique && key.kind == KeyKind::kKey;
  // SQLite treats NULLs as distinct in a unique index, so rows not yet in the key do not clash.
  // The index always goes on `records`, even if the table was first created under another name.
  return std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + KeyIndex(key) +
         " ON records(" + KeyColumn(key) + ");\n";
}

std::string CreateAll(const FileDecl& file, const RowCodec& rows) {
  std::string sql = "PRAGMA application_id=" + std::to_string(kApplicationId) + ";\n";
  sql += "PRAGMA user_version=" + std::to_string(kFormatVersion) + ";\n";
  sql += "CREATE TABLE dk_meta(name TEXT PRIMARY KEY, value TEXT);\n";
  // The values are stored as text, counts included. The file id is drawn when the SQL runs, as 16
  // hex digits from 8 random bytes, so running the same text twice gives two ids.
  sql += "INSERT INTO dk_meta VALUES ('file', " + SqlString(file.file_name) + "), ('prefix', " +
         SqlString(file.prefix) + "), ('fingerprint', " + SqlString(Fingerprint(file)) +
         "), ('keys_stale', '0'), ('changes', '0'), ('changes logged from', '0'), ('file id', "
         "lower(hex(randomblob(8))));\n";
  sql += CreateChangeLog();
  sql += CreateRecordsTable(file, rows);
  for (const auto& k : file.keys) sql += CreateKeyIndex(file, k);
  return sql;
}

std::string CreateChangeLog() {
  return "CREATE TABLE IF NOT EXISTS dk_changed(pointer INTEGER PRIMARY KEY, change INTEGER NOT "
         "NULL);\n"
         "CREATE INDEX IF NOT EXISTS dk_changed_order ON dk_changed(change);\n";
}

std::string UndeclaredObject(const FileDecl& file, std::string_view type, std::string_view name,
                             std::string_view table, bool other_declaration) {
  if (type == "table" &&
      (name == "records" || name == "dk_meta" || name == "dk_changed" || name == "dk_set_aside"))
    return "";
  if (type == "index") {
    if (name == "sqlite_autoindex_dk_meta_1" && table == "dk_meta") return "";
    if (name == "dk_changed_order" && table == "dk_changed") return "";
    if (table == "records") {
      if (other_declaration && name.starts_with("index_")) return "";
      // Compared with the bare name, not KeyIndex(), because sqlite_schema holds names without
      // quotes.
      for (const auto& k : file.keys)
        if (name == "index_" + std::string(k.name)) return "";
    }
  }
  // Views, triggers and other tables end here, and so does an index with a declared name on the
  // wrong table.
  return std::string(type) + " " + std::string(name);
}

// The pointer comes first, so stored column i of the codec, counted from 0, is result column i +
// 1.
std::string SelectList(const RowCodec& rows) {
  std::string sql = "pointer";
  for (const auto& c : rows.columns()) sql += ", " + sqlite::Quote(c.name);
  return sql;
}

}  // namespace dk::schema
