// The database schema of a data file, derived from its declaration.
//
// One table `records` holds one row per record: `pointer` (the record
// pointer, the row id), one column per stored field and the memo (see
// row_codec.h), then one BLOB column `key_NAME` per key holding the key's
// byte-comparable value (key_codec.h), each with an index `index_NAME`
// (UNIQUE for unique keys). A key column is NULL while the record is not
// in that key: for every key, rows appended since the last build; for an
// index, also rows added since its last build. A row changed since an
// index's last build keeps its old value in that index.
//
// A table `dk_meta` (name, value) records which file this is, the
// fingerprint of the declaration it was built with, the count of its
// changes ("changes"), a random "file id" given when the file is made, and
// from which count on the change log holds every change ("changes logged
// from"). The change log `dk_changed` (pointer, change) holds, for each
// record written or deleted since then, the count of its last change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/record/decl.h"
#include "runtime/record/row_codec.h"
#include "runtime/record/status.h"

namespace dk::schema {

// The header fields that mark a database file as one of ours.
inline constexpr uint32_t kApplicationId = 0x444B5246;  // "DKRF"
// Format 2 stores texts in UTF-8 and byte fields as BLOBs (row_codec.h).
inline constexpr int kFormatVersion = 2;
// Format 1 stored texts in the PC character set and byte fields as TEXT;
// such a file is converted to the current format when it is opened.
inline constexpr int kPcTextFormat = 1;

// kBadRequest when the declaration cannot be stored: two columns with the
// same name (names compare without case, as in SQL), or a name that is
// taken by the schema itself ("pointer", "key_...").
Status CheckNames(const FileDecl& file);

// A text that changes whenever anything of the declaration changes that the
// stored file depends on (fields, keys, memo, names, sizes).
std::string Fingerprint(const FileDecl& file);

std::string KeyColumn(const KeyDecl& key);  // quoted: "key_PLA_KEY"
std::string KeyIndex(const KeyDecl& key);   // quoted: "index_PLA_KEY"

// CREATE TABLE records (...) under `table`, without indexes.
std::string CreateRecordsTable(const FileDecl& file, const RowCodec& rows,
                               std::string_view table = "records");
// CREATE [UNIQUE] INDEX of one key.
std::string CreateKeyIndex(const FileDecl& file, const KeyDecl& key);
// The whole schema of an empty file: meta table with its values, records
// table, key indexes, header fields.
std::string CreateAll(const FileDecl& file, const RowCodec& rows);

// CREATE TABLE dk_changed (when absent) with its index on the change.
std::string CreateChangeLog();

// "" when the schema object (`type` and `name` as sqlite_schema holds them,
// on table `table`) is one that a data file of `file` holds: the tables
// records, dk_meta, dk_changed and dk_set_aside, the index of each key on
// records, the change log's index and SQLite's own index of dk_meta's
// primary key. Else the object as named to the user ("trigger wipe").
// A file built with another declaration (`other_declaration`) may still
// hold indexes of keys it had then: any "index_" index on records is taken.
std::string UndeclaredObject(const FileDecl& file, std::string_view type, std::string_view name,
                             std::string_view table, bool other_declaration);

// The select list "pointer, \"NAMENUM\", ..." of every stored column.
std::string SelectList(const RowCodec& rows);

}  // namespace dk::schema
