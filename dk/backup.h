// Backups of a collection: one gzip-compressed tar archive (any tar tool
// lists and unpacks it) holding a consistent copy of every data file of
// the folder and a manifest, MANIFEST.json:
//
//   {"format": 1, "created": "2026-12-25T03:10:00Z",
//    "files": [{"name": "PLAYER.DAT", "records": 812, "bytes": 131072,
//               "crc32": "1c291ca3"}, ...]}
//
// The copies are taken while other programs may be writing: each file as
// it stood at one moment (see runtime/record/file_copy.h), and all of them
// while no statistics update runs (a running one is waited for).
#pragma once

#include <ostream>
#include <string>

#include "dk/backup_archive.h"
#include "dk/file_swap.h"

namespace dk::housekeeping {

// Writes the backup of `data_dir` to `archive_path` (replacing a file of that
// name only once the new archive is complete) and a line per file to `out`,
// after a line saying it waits when a statistics update is running.
// Returns "" or what went wrong; then no archive is written.
std::string BackupCollection(const std::string& data_dir, const std::string& archive_path,
                             std::ostream& out);

struct RestoreOptions {
  bool force = false;  // replace a collection that `to_dir` already holds
  BetweenMoves between_moves;  // see SwapInFiles
};

// Puts the files of the backup at `archive_path` into `to_dir` (made when
// missing). Refuses a folder that holds any data file unless options.force,
// and an archive that is damaged or not such a backup: every entry is read
// and checked against the manifest (names, sizes, CRC-32 checksums, record counts) and each
// file's storage is checked before any file of `to_dir` changes. With
// force, the data files of `to_dir` that the backup does not hold are
// removed, so the folder holds the backup's collection exactly. The files
// are put in place all or none (file_swap.h), after what a killed restore
// or import left in `to_dir` is undone. Returns "" or what is wrong.
std::string RestoreCollection(const std::string& archive_path, const std::string& to_dir,
                              RestoreOptions options, std::ostream& out);

}  // namespace dk::housekeeping
