// The entries of a backup archive: its manifest and its data files, written
// and read in blocks so that memory stays the same whatever the files hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dk::housekeeping {

inline constexpr const char kManifestName[] = "MANIFEST.json";
inline constexpr int kManifestFormat = 1;

// One data file as the manifest lists it.
struct BackupFile {
  std::string name;
  int64_t records = 0;
  int64_t bytes = 0;
  std::string crc32;  // of the file's bytes, 8 hex digits
};

// The CRC-32 of the file at `path` as 8 hex digits, read in blocks; "" when
// it cannot be read.
std::string FileCrc32(const std::string& path);

// Writes a gzip-compressed tar at `path`: the manifest first, then each
// file of `files` from `folder`. "" or what went wrong; a disk that fills
// is named as `disk_folder`.
std::string WriteBackupArchive(const std::string& path, const std::string& manifest,
                               const std::string& folder, const std::vector<BackupFile>& files,
                               const std::string& disk_folder);

// Reads the archive at `path`, whose first entry must be the manifest, and
// writes each data file it lists into `folder` (empty). Refused, as a
// damaged archive, are: a manifest that names a file twice, a name that is
// no data file, an entry the manifest does not list or lists with another
// size, an entry longer than the manifest says (it is cut off there, never
// read to its end), a listed file with no entry, and a CRC-32 that differs.
// A manifest whose files do not fit the free space of `folder`'s disk is
// refused before anything is written, naming `target` (the folder the
// user named) as full, as is a write that fills it. "" or the refusal;
// `*files` is the manifest's list on success.
std::string UnpackBackupArchive(const std::string& path, const std::string& folder,
                                const std::string& target, std::vector<BackupFile>* files);

// "FOLDER: the disk is full".
std::string DiskFullError(const std::string& folder);

// "" when the disk of `folder` has `needed` bytes free (or cannot be asked),
// else DiskFullError of `named` with what is needed and what is free.
std::string RoomError(const std::string& folder, const std::string& named, uint64_t needed);

}  // namespace dk::housekeeping
