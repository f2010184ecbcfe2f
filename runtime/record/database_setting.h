// Where a data folder's collection is kept: the folder's own files, or a
// database server named by one setting.
//
// The setting is a connection string in libpq's form ("host=shop-server
// dbname=cards user=station1", or a postgresql:// address), taken from the
// environment variable DK_DATABASE, else from the first line of the file
// DATABASE.CFG in the data folder that is neither blank nor a '#' comment.
// Without either the collection is the folder's files.
//
// Passwords belong where libpq keeps them (~/.pgpass, or the file that
// PGPASSFILE names), never in the setting: a setting that holds one is
// refused, as is a setting that is not a connection string. A refused
// setting makes every file of the folder fail with the reason when it is
// first used (the programs' start-up check shows it with the file's label).
#pragma once

#include <string>

#include "runtime/record/record_file.h"
#include "runtime/record/status.h"

namespace dk {

inline constexpr const char kDatabaseVariable[] = "DK_DATABASE";
inline constexpr const char kDatabaseFile[] = "DATABASE.CFG";

struct DatabaseSetting {
  std::string conninfo;  // "" for the folder's files
  std::string source;    // "DK_DATABASE" or the path of DATABASE.CFG; "" for none
};

// Reads the setting of `folder`; an error names the source and what is wrong.
Status ReadDatabaseSetting(const std::string& folder, DatabaseSetting* setting);

// The data directory of `folder` as the setting chooses it.
DataDir ChosenDataDir(std::string folder);

}  // namespace dk
