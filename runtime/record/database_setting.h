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
//
// A folder of files on a network file system (NFS, SMB/CIFS, a network
// FUSE file system such as sshfs, ...) is refused the same way: SQLite's
// log does not work there, and two computers writing one file through it
// damage the file. The refusal says to name a server, or to run the other
// stations as terminals on the computer that holds the folder;
// DK_ALLOW_NETWORK_FOLDER=1 opens such a folder anyway.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/record/record_file.h"
#include "runtime/record/status.h"

namespace dk {

inline constexpr const char kDatabaseVariable[] = "DK_DATABASE";
inline constexpr const char kDatabaseFile[] = "DATABASE.CFG";
inline constexpr const char kAllowNetworkVariable[] = "DK_ALLOW_NETWORK_FOLDER";

struct DatabaseSetting {
  std::string conninfo;  // "" for the folder's files
  std::string source;    // "DK_DATABASE" or the path of DATABASE.CFG; "" for none
};

// Ok when the setting is a connection string that names no password;
// otherwise the refusal, naming its source.
Status CheckDatabaseSetting(const DatabaseSetting& setting);

// Reads the setting of `folder`; an error names the source and what is wrong.
Status ReadDatabaseSetting(const std::string& folder, DatabaseSetting* setting);

// The data directory of `folder` as the setting chooses it.
DataDir ChosenDataDir(std::string folder);

// The network file system of a file system type (statfs's f_type) and,
// for FUSE, the mount's type ("fuse.sshfs"); "" for a local one.
std::string NetworkFileSystemName(int64_t type, const std::string& fuse_type);
// The network file system that holds `folder`; "" when it is local or
// cannot be told.
std::string NetworkFileSystem(const std::string& folder);
// Why a folder on network file system `name` is not opened.
Status NetworkFolderRefusal(const std::string& folder, const std::string& name);

}  // namespace dk
