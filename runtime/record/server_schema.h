// The tables of a data file on a database server, derived from its
// declaration (server_file.h tells what each holds).
#pragma once

#include <string>

#include "runtime/record/decl.h"
#include "runtime/record/row_codec.h"

namespace dk::server_schema {

// The quoted names of a file's tables: "PLAYER.DAT", "PLAYER.DAT meta",
// "PLAYER.DAT changed", "PLAYER.DAT set aside".
std::string RecordsName(const FileDecl& file);
std::string MetaName(const FileDecl& file);
std::string ChangedName(const FileDecl& file);
std::string AsideName(const FileDecl& file);

std::string KeyColumn(const KeyDecl& key);                     // "key_PLA_KEY"
std::string KeyIndex(const FileDecl& file, const KeyDecl& key);  // "PLAYER.DAT PLA_KEY"

// CREATE TABLE of the records table under the (quoted) name, without indexes.
std::string CreateRecordsTable(const FileDecl& file, const RowCodec& rows,
                               const std::string& name);
// CREATE [UNIQUE] INDEX of one key: unique kept keys on their value, the
// others on (value, pointer).
std::string CreateKeyIndex(const FileDecl& file, const KeyDecl& key);
// Every table and index of an empty file, with its meta entries.
std::string CreateAll(const FileDecl& file, const RowCodec& rows);

}  // namespace dk::server_schema
