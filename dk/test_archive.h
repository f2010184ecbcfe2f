// Archives made by hand for the restore tests: any entries, any manifest.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace dk::housekeeping::testing {

// Writes an uncompressed tar of (name, bytes) entries.
inline void WriteTar(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
  archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
  for (const auto& [name, bytes] : entries) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.c_str());
    archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_write_header(a, e);
    archive_write_data(a, bytes.data(), bytes.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
}

// The CRC-32 of `bytes` as the manifest writes it.
inline std::string Crc32Text(const std::string& bytes) {
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08lx",
                crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                      static_cast<uInt>(bytes.size())));
  return crc;
}

// One file of a manifest: {"name": ..., "records": ..., "bytes": ..., "crc32": ...}.
inline std::string ManifestFile(const std::string& name, int records, const std::string& bytes) {
  return "{\"name\": \"" + name + "\", \"records\": " + std::to_string(records) +
         ", \"bytes\": " + std::to_string(bytes.size()) + ", \"crc32\": \"" + Crc32Text(bytes) +
         "\"}";
}

inline std::string Manifest(const std::vector<std::string>& files) {
  std::string list;
  for (const std::string& f : files) list += (list.empty() ? "" : ", ") + f;
  return "{\"format\": 1, \"files\": [" + list + "]}";
}

}  // namespace dk::housekeeping::testing
