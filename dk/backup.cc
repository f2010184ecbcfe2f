/*
 * Packs the declared data files of a folder into one gzip-compressed tar with a manifest, and puts
 * such an archive back. A backup copies each file into a scratch folder, measures the copy and
 * packs that same copy, so the manifest describes the bytes in the archive even while the live
 * file changes. A restore runs Unpack, which measures what it reads, then Verify, which compares
 * those measurements with the manifest. Data files of the target are removed or replaced only
 * after both succeed. Errors travel as strings, and an empty string means success.
 */
#include "dk/backup.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "dk/collection_decls.h"
#include "dk/scratch_folder.h"
#include "runtime/record/file_copy.h"
#include "runtime/record/record_file.h"
#include "runtime/text/regular_file.h"

namespace dk::housekeeping {

namespace fs = std::filesystem;

namespace {

constexpr int kFileMode = 0644;
constexpr size_t kReadBlock = 64 * 1024;

// Frees a write handle on every return path. archive_write_free also closes an archive still open,
// but its result is dropped here, so WriteArchive closes explicitly first.
struct ArchiveFree {
  void operator()(archive* a) const {
    if (a) archive_write_free(a);
  }
};
struct ArchiveReadFree {
  void operator()(archive* a) const {
    if (a) archive_read_free(a);
  }
};
// For entries made with archive_entry_new only. The entry that archive_read_next_header hands out
// belongs to the reader and must not be freed this way.
struct EntryFree {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// One line of the manifest. A backup fills it from the scratch copy, a restore from the manifest's
// JSON, and Verify passes on only those that match the unpacked file.
struct FileCopy {
  std::string name;
  int64_t records = 0;
  int64_t bytes = 0;
  std::string crc32;  // of the file's bytes, 8 hex digits
};

std::string Crc32(const std::string& bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  size_t at = 0;
  while (at < bytes.size()) {
    const auto n = static_cast<uInt>(std::min<size_t>(bytes.size() - at, 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), n);
    at += n;
  }
  char text[16];
  // Zero padding and lower case matter, because Verify compares checksums as text: 0x1c29 must
  // come out as 00001c29.
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
  return text;
}

std::string NowIso() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Holds the whole file in memory, so a backup needs room for its largest data file. Binary mode
// keeps the bytes unchanged for the size and checksum.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// libarchive returns null when it has recorded no message, and a null pointer must not be appended
// to a string.
std::string ArchiveError(archive* a, const std::string& path) {
  const char* text = archive_error_string(a);
  return path + ": " + (text ? text : "archive error");
}

// Adds one plain file to the archive. `path` serves only the error text, and the entry's time is
// that of packing, not that of the data file.
std::string WriteEntry(archive* a, const std::string& name, const std::string& bytes,
                       const std::string& path) {
  std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
  archive_entry_set_pathname(entry.get(), name.c_str());
  // A tar header precedes its data and states the length, so the size has to be known before
  // archive_write_header.
  archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), kFileMode);
  archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
  if (archive_write_header(a, entry.get()) != ARCHIVE_OK) return ArchiveError(a, path);
  // The call returns the number of bytes taken. A short count is treated as a failure just like a
  // negative one.
  if (archive_write_data(a, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()))
    return ArchiveError(a, path);
  return "";
}

// Puts the manifest first, so a reader can learn the contents without going through the data, then
// loads and writes one file at a time from `folder`.
std::string WriteArchive(const std::string& path, const std::string& manifest,
                         const std::string& folder, const std::vector<FileCopy>& files) {
  std::unique_ptr<archive, ArchiveFree> a(archive_write_new());
  if (archive_write_add_filter_gzip(a.get()) != ARCHIVE_OK ||
      archive_write_set_format_pax_restricted(a.get()) != ARCHIVE_OK ||
      archive_write_open_filename(a.get(), path.c_str()) != ARCHIVE_OK)
    return ArchiveError(a.get(), path);
  if (std::string e = WriteEntry(a.get(), kManifestName, manifest, path); !e.empty()) return e;
  for (const FileCopy& f : files)
    if (std::string e = WriteEntry(a.get(), f.name, ReadWhole(folder + "/" + f.name), path);
        !e.empty())
      return e;
  // Closing flushes the compressor and writes the end of the archive, so a full disk may show up
  // only here. Leaving it to the deleter would lose that error.
  if (archive_write_close(a.get()) != ARCHIVE_OK) return ArchiveError(a.get(), path);
  return "";
}

// Needs an exact match, so "../PLAYER.DAT" does not find PLAYER.DAT. Callers get null for an
// undeclared name and must test for it unless the name was already checked.
const FileDecl* FindDecl(std::string_view name) {
  for (const FileDecl* decl : AllDecls())
    if (decl->file_name == name) return decl;
  return nullptr;
}

// Unpacks the archive into `folder`; "" or why it is refused.
std::string Unpack(const std::string& path, const std::string& folder,
                   std::map<std::string, int64_t>& sizes, std::map<std::string, std::string>& crcs,
                   std::string& manifest) {
  // Opened without waiting: a FIFO at the name is refused, not waited on.
  std::string error;
  // Declared before the reader, so that the reader is destroyed first, while the stream it reads
  // from is still open.
  FilePtr in = OpenRegularFile(path, &error);
  if (in == nullptr) return path + ": " + error;
  std::unique_ptr<archive, ArchiveReadFree> a(archive_read_new());
  // Any compression is accepted, including none, but the next call limits the container to tar.
  archive_read_support_filter_all(a.get());
  archive_read_support_format_tar(a.get());
  if (archive_read_open_FILE(a.get(), in.get()) != ARCHIVE_OK) return ArchiveError(a.get(), path);
  const std::string damaged = path + ": damaged archive or not a backup: ";
  archive_entry* entry = nullptr;
  int rc;
  while ((rc = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
    const std::string name = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
    // Only the manifest and data files of declared names: nothing in the
    // archive chooses a path outside the folder.
    if (name != kManifestName && FindDecl(name) == nullptr)
      return damaged + "unexpected entry \"" + name + "\"";
    // A link or folder is refused by its type. A repeated name is refused because the second would
    // overwrite the first while both maps hold one entry per name.
    if (archive_entry_filetype(entry) != AE_IFREG || sizes.count(name))
      return damaged + "entry \"" + name + "\" is no single plain file";
    std::string bytes;
    std::vector<char> block(kReadBlock);
    la_ssize_t n;
    while ((n = archive_read_data(a.get(), block.data(), block.size())) > 0)
      bytes.append(block.data(), static_cast<size_t>(n));
    // The loop ends on 0, the end of the entry, and on a negative error code alike, so the two are
    // told apart here.
    if (n < 0) return damaged + ArchiveError(a.get(), name);
    sizes[name] = static_cast<int64_t>(bytes.size());
    crcs[name] = Crc32(bytes);
    // The manifest stays in memory and is not written to the folder, yet it is counted in `sizes`.
    // Verify allows for this with its + 1.
    if (name == kManifestName) {
      manifest = std::move(bytes);
      continue;
    }
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return folder + "/" + name + ": cannot be written";
  }
  // The loop stops at any code but ARCHIVE_OK, so a warning or a cut-off archive also lands here;
  // only ARCHIVE_EOF is a proper end.
  if (rc != ARCHIVE_EOF) return damaged + ArchiveError(a.get(), "archive");
  if (manifest.empty()) return damaged + "no " + std::string(kManifestName);
  return "";
}

// Checks the unpacked files against the manifest; "" or what is wrong.
std::string Verify(const std::string& path, const std::string& folder,
                   const std::map<std::string, int64_t>& sizes,
                   const std::map<std::string, std::string>& crcs, const std::string& manifest_text,
                   std::vector<FileCopy>& files) {
  const std::string damaged = path + ": damaged archive or not a backup: ";
  // With exceptions turned off, text that does not parse gives a discarded value. The tests below
  // run in order: the members may be looked up only once the value is known to be an object.
  auto manifest = nlohmann::json::parse(manifest_text, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("files") ||
      !manifest["files"].is_array() || manifest.value("format", 0) != kManifestFormat)
    return damaged + std::string(kManifestName) + " is not a manifest of format " +
           std::to_string(kManifestFormat);
  DataDir dir(folder);
  for (const auto& f : manifest["files"]) {
    FileCopy copy;
    // Types are checked before the get calls, which throw on a mismatch.
    if (!f.is_object() || !f.contains("name") || !f["name"].is_string() ||
        !f.contains("records") || !f["records"].is_number_integer() || !f.contains("bytes") ||
        !f["bytes"].is_number_integer() || !f.contains("crc32") || !f["crc32"].is_string())
      return damaged + "a file of the manifest lacks its name, records, bytes or crc32";
    copy.name = f["name"].get<std::string>();
    copy.records = f["records"].get<int64_t>();
    copy.bytes = f["bytes"].get<int64_t>();
    copy.crc32 = f["crc32"].get<std::string>();
    const FileDecl* decl = FindDecl(copy.name);
    auto size = sizes.find(copy.name);
    if (decl == nullptr || size == sizes.end()) return damaged + copy.name + " is missing";
    // Size and checksum come before the storage check and the opening of the file, so altered
    // bytes are reported as such. crcs.at finds its key because Unpack fills both maps together.
    if (size->second != copy.bytes)
      return damaged + copy.name + " has " + std::to_string(size->second) +
             " bytes, the manifest says " + std::to_string(copy.bytes);
    if (crcs.at(copy.name) != copy.crc32)
      return damaged + copy.name + " has the CRC-32 " + crcs.at(copy.name) +
             ", the manifest says " + copy.crc32;
    if (Status st = CheckFileStorage(dir, *decl); !st.ok())
      return damaged + copy.name + ": " + st.text();
    RecordFile file(*decl, dir);
    Status st = file.open();
    // A status of kRebuildKeys does not refuse the file; its record count is still read and
    // compared.
    if (!st.ok() && !st.is(ErrorCode::kRebuildKeys)) return damaged + copy.name + ": " + st.text();
    const int64_t records = file.records();
    file.close();
    if (records != copy.records)
      return damaged + copy.name + " holds " + std::to_string(records) +
             " records, the manifest says " + std::to_string(copy.records);
    files.push_back(copy);
  }
  // Each listed file was found above, so a surplus is unlisted. With the manifest, PLAYER.DAT and
  // CARD.DAT unpacked but only PLAYER.DAT listed, 1 + 1 differs from 3.
  if (files.size() + 1 != sizes.size())
    return damaged + "it holds files that its manifest does not list";
  return "";
}

// Looks for declared names only, so unrelated files do not make a folder count as holding a
// collection.
std::vector<std::string> DataFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const FileDecl* decl : AllDecls())
    if (fs::exists(fs::path(dir) / decl->file_name)) names.emplace_back(decl->file_name);
  return names;
}

}  // namespace

std::string BackupCollection(const std::string& data_dir, const std::string& archive_path,
                             std::ostream& out) {
  // Made absolute so that a bare name such as "b.tar.gz" has a parent folder. The scratch folder
  // goes there too, which keeps the final rename within one folder tree.
  fs::path target = fs::absolute(archive_path);
  ScratchFolder scratch(target.parent_path().string(), ".dk-backup-");
  if (!scratch.ok()) return scratch.error();
  DataDir dir(data_dir);
  std::vector<FileCopy> files;
  // The ordered variant keeps the keys as inserted; plain json would sort them and put "created"
  // before "format".
  nlohmann::ordered_json manifest = {{"format", kManifestFormat}, {"created", NowIso()}};
  manifest["files"] = nlohmann::ordered_json::array();
  for (const FileDecl* decl : AllDecls()) {
    if (!fs::exists(dir.file_path(decl->file_name))) continue;
    FileCopy copy{.name = std::string(decl->file_name)};
    const std::string to = scratch.path() + "/" + copy.name;
    if (Status st = CopyFileConsistently(dir, *decl, to, &copy.records); !st.ok())
      return dir.file_path(decl->file_name) + ": " + st.text();
    // Measured on the copy, since the live file may have changed by now.
    const std::string bytes = ReadWhole(to);
    copy.bytes = static_cast<int64_t>(bytes.size());
    copy.crc32 = Crc32(bytes);
    manifest["files"].push_back({{"name", copy.name},
                                 {"records", copy.records},
                                 {"bytes", copy.bytes},
                                 {"crc32", copy.crc32}});
    files.push_back(copy);
  }
  if (files.empty()) return (data_dir.empty() ? "." : data_dir) + ": no data file to back up";
  const std::string part = scratch.path() + "/backup.part";
  if (std::string e = WriteArchive(part, manifest.dump(1) + "\n", scratch.path(), files);
      !e.empty())
    return e;
  std::error_code ec;
  // Replaces an older archive in one step. Any error before this leaves that archive untouched.
  fs::rename(part, target, ec);
  if (ec) return archive_path + ": " + ec.message();
  for (const FileCopy& f : files)
    out << f.name << ": " << f.records << " records\n";
  out << archive_path << ": " << files.size() << " files\n";
  return "";
}

std::string RestoreCollection(const std::string& archive_path, const std::string& to_dir,
                              RestoreOptions options, std::ostream& out) {
  std::error_code ec;
  fs::create_directories(to_dir, ec);
  if (ec) return to_dir + ": " + ec.message();
  // Taken before anything changes, and used twice: to refuse without force, and later to find old
  // files that the backup lacks.
  const std::vector<std::string> present = DataFilesIn(to_dir);
  if (!present.empty() && !options.force)
    return to_dir + " already holds a collection (" + present.front() +
           (present.size() > 1 ? ", ..." : "") +
           "): restore into an empty folder (--to DIR), or add --force to replace it";

  ScratchFolder scratch(to_dir, ".dk-restore-");
  if (!scratch.ok()) return scratch.error();
  std::map<std::string, int64_t> sizes;
  std::map<std::string, std::string> crcs;
  std::string manifest;
  if (std::string e = Unpack(archive_path, scratch.path(), sizes, crcs, manifest); !e.empty())
    return e;
  std::vector<FileCopy> files;
  if (std::string e = Verify(archive_path, scratch.path(), sizes, crcs, manifest, files);
      !e.empty())
    return e;

  DataDir dir(to_dir);
  // If the target holds PLAYER.DAT and CARD.DAT and the backup only PLAYER.DAT, CARD.DAT is
  // removed here and PLAYER.DAT is left for the move below. FindDecl cannot return null, as
  // `present` was built from declared names.
  for (const std::string& name : present) {
    bool kept = false;
    for (const FileCopy& f : files) kept = kept || f.name == name;
    if (kept) continue;
    RecordFile old_file(*FindDecl(name), dir);
    if (Status st = old_file.remove(); !st.ok()) return dir.file_path(name) + ": " + st.text();
  }
  // Verify let only declared names through, so FindDecl finds each one. A line is printed after
  // each move, so the output shows how far the restore got.
  for (const FileCopy& f : files) {
    if (std::string e = scratch.move_into(dir, *FindDecl(f.name)); !e.empty()) return e;
    out << f.name << ": " << f.records << " records\n";
  }
  return "";
}

}  // namespace dk::housekeeping
