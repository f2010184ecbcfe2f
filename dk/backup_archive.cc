/*
 * Packs a JSON manifest and data files into a gzip-compressed tar, and unpacks such an archive
 * while checking it. The manifest goes first, so that unpacking knows the names, sizes and
 * checksums before it meets a data file and can compare the room on the disk early. Unpacking is
 * one forward pass: parse the manifest, then match, stream and sum each entry, and last look for
 * listed files that had no entry. The steps that can fail return an empty string for success and
 * otherwise a text for the user; FileCrc32 is the reverse, its empty string means failure.
 */
#include "dk/backup_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "dk/collection_decls.h"
#include "runtime/text/regular_file.h"

namespace dk::housekeeping {

namespace fs = std::filesystem;

namespace {

// Used both for the archive's entries and for the unpacked files, where the process's umask may
// take bits away.
constexpr int kFileMode = 0644;
constexpr size_t kBlock = 64 * 1024;
// A manifest lists some twenty files: anything much longer is no manifest.
constexpr size_t kManifestLimit = 1 << 20;

// Deleters for unique_ptr, so that an early return frees the handle. archive_write_free also
// closes an archive still open, but its result is dropped here, which is why WriteBackupArchive
// closes explicitly before it reports success.
struct ArchiveWriteFree {
  void operator()(archive* a) const {
    if (a) archive_write_free(a);
  }
};
struct ArchiveReadFree {
  void operator()(archive* a) const {
    if (a) archive_read_free(a);
  }
};
struct EntryFree {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// Closes a file descriptor when the scope ends.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Checksums are compared as text, so the form must stay fixed: lower case, padded with zeros to 8
// digits. A sum of 255 gives "000000ff".
std::string CrcText(uLong crc) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
  return text;
}

// libarchive may have no text for a failure; the null pointer must not reach the string. `path` is
// just the label in front, and some callers pass an entry's name instead.
std::string ArchiveError(archive* a, const std::string& path) {
  const char* text = archive_error_string(a);
  return path + ": " + (text ? text : "archive error");
}

// An exact match against the declared file names. Both the manifest's names and the entries' names
// pass through it, and RestoreCollection relies on that: it looks the names up again and uses the
// declarations without a null check.
bool Declared(std::string_view name) {
  for (const FileDecl* decl : AllDecls())
    if (decl->file_name == name) return true;
  return false;
}

// Starts an entry; the caller must then write its data. The header goes out ahead of the data, so
// `size` has to be known beforehand and match what follows.
std::string WriteEntry(archive* a, const std::string& name, int64_t size,
                       const std::string& archive_path) {
  std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
  archive_entry_set_pathname(entry.get(), name.c_str());
  archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), kFileMode);
  archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
  if (archive_write_header(a, entry.get()) != ARCHIVE_OK) return ArchiveError(a, archive_path);
  return "";
}

// Asks libarchive for the errno of its last failure, so call it before anything else is done with
// `a`. A full disk is reported by the folder the user knows, not by the scratch path being
// written.
std::string WriteFailed(archive* a, const std::string& path, const std::string& disk_folder) {
  if (archive_errno(a) == ENOSPC) return DiskFullError(disk_folder);
  return ArchiveError(a, path);
}

// The manifest's files, each name declared and listed once.
std::string ParseManifest(const std::string& text, std::vector<BackupFile>* files) {
  // The third argument turns parse exceptions off: broken text gives a discarded value. The tests
  // after it are in a needed order, as looking up a key is only valid once the value is known to
  // be an object.
  auto manifest = nlohmann::json::parse(text, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("files") ||
      !manifest["files"].is_array() || manifest.value("format", 0) != kManifestFormat)
    return std::string(kManifestName) + " is not a manifest of format " +
           std::to_string(kManifestFormat);
  std::set<std::string> names;
  for (const auto& f : manifest["files"]) {
    // Each key is tested for presence before its type, because `f` is const and operator[] on a
    // const object requires the key to exist.
    if (!f.is_object() || !f.contains("name") || !f["name"].is_string() ||
        !f.contains("records") || !f["records"].is_number_integer() || !f.contains("bytes") ||
        !f["bytes"].is_number_integer() || !f.contains("crc32") || !f["crc32"].is_string())
      return "a file of the manifest lacks its name, records, bytes or crc32";
    BackupFile copy{.name = f["name"].get<std::string>(),
                    .records = f["records"].get<int64_t>(),
                    .bytes = f["bytes"].get<int64_t>(),
                    .crc32 = f["crc32"].get<std::string>()};
    if (!Declared(copy.name)) return "the manifest lists \"" + copy.name + "\", no data file";
    if (!names.insert(copy.name).second) return "the manifest lists " + copy.name + " twice";
    // This also stops integers too large for int64_t: 9223372036854775808 counts as an integer in
    // JSON but becomes negative in the conversion. The sum of sizes in UnpackBackupArchive needs
    // sizes that are not negative.
    if (copy.bytes < 0 || copy.records < 0)
      return "the manifest gives " + copy.name + " a negative size";
    files->push_back(std::move(copy));
  }
  return "";
}

// Reads the entry now open into a string of at most `limit` bytes.
std::string ReadSmallEntry(archive* a, size_t limit, std::string* out, bool* too_long) {
  std::vector<char> block(kBlock);
  la_ssize_t n;
  while ((n = archive_read_data(a, block.data(), block.size())) > 0) {
    out->append(block.data(), static_cast<size_t>(n));
    // Tested after each block is added, so memory stays within the limit plus one block. Too long
    // is not an error here: the function returns "" and the caller must look at `too_long` as
    // well.
    if (out->size() > limit) {
      *too_long = true;
      return "";
    }
  }
  if (n < 0) return ArchiveError(a, kManifestName);
  return "";
}

// Streams the entry now open to `to`, refusing more than `expected` bytes.
// `damaged` starts the texts that blame the archive.
std::string StreamEntry(archive* a, const BackupFile& file, const std::string& to,
                        const std::string& target, const std::string& damaged,
                        std::string* crc_text) {
  // O_EXCL makes an existing file or link at the name an error instead of writing over it, so the
  // folder must not hold the name yet. If a later step fails, the part written so far stays for
  // the owner of the folder to remove.
  Fd out{::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode)};
  if (out.fd < 0) return to + ": " + std::strerror(errno);
  std::vector<char> block(kBlock);
  uLong crc = crc32(0L, Z_NULL, 0);
  int64_t written = 0;
  la_ssize_t n;
  while ((n = archive_read_data(a, block.data(), block.size())) > 0) {
    // Counted before the block is written, so the block that passes the listed size never reaches
    // the disk. With 100 bytes listed and 150 arriving in one block, nothing is written.
    written += n;
    if (written > file.bytes)
      return damaged + file.name + " is longer than the manifest says (" + std::to_string(file.bytes) +
             " bytes)";
    crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(n));
    // write() may take less than it was given: the loop goes on from `at` until the block is out,
    // and repeats a call that a signal interrupted.
    for (la_ssize_t at = 0; at < n;) {
      const ssize_t w = ::write(out.fd, block.data() + at, static_cast<size_t>(n - at));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0 && errno == ENOSPC) return DiskFullError(target);
      if (w < 0) return to + ": " + std::strerror(errno);
      at += w;
    }
  }
  if (n < 0) return damaged + ArchiveError(a, file.name);
  // Some file systems report a full disk or a failed write only when the data is forced out, so
  // success is not claimed before this.
  if (::fsync(out.fd) != 0) {
    if (errno == ENOSPC) return DiskFullError(target);
    return to + ": " + std::strerror(errno);
  }
  // Longer data was refused in the loop, so what remains to catch here is an entry that ended
  // early.
  if (written != file.bytes)
    return damaged + file.name + " has " + std::to_string(written) + " bytes, the manifest says " +
           std::to_string(file.bytes);
  *crc_text = CrcText(crc);
  return "";
}

}  // namespace

// An empty folder stands for the current one and is shown as ".".
std::string DiskFullError(const std::string& folder) {
  return (folder.empty() ? std::string(".") : folder) + ": the disk is full";
}

std::string RoomError(const std::string& folder, const std::string& named, uint64_t needed) {
  struct statvfs disk {};
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &disk) != 0) return "";  // the writes will tell
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize; the cast makes
  // the product 64 bits wide. With 1000 blocks of 4096 bytes, 4096000 bytes fit and 4096001 are
  // refused.
  const uint64_t free_bytes = static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
  if (needed <= free_bytes) return "";
  return DiskFullError(named) + ": the backup needs " + std::to_string(needed) + " bytes, " +
         std::to_string(free_bytes) + " are free";
}

std::string FileCrc32(const std::string& path) {
  std::string error;
  FilePtr in = OpenRegularFile(path, &error);
  if (in == nullptr) return "";
  std::vector<char> block(kBlock);
  uLong crc = crc32(0L, Z_NULL, 0);
  size_t n;
  while ((n = std::fread(block.data(), 1, block.size(), in.get())) > 0)
    crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(n));
  // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart. An
  // empty file is no failure: it gives "00000000".
  if (std::ferror(in.get())) return "";
  return CrcText(crc);
}

// On failure an incomplete file may stay at `path`. BackupCollection therefore passes a name in
// its scratch folder and renames it to the target only after "" comes back.
std::string WriteBackupArchive(const std::string& path, const std::string& manifest,
                               const std::string& folder, const std::vector<BackupFile>& files,
                               const std::string& disk_folder) {
  std::unique_ptr<archive, ArchiveWriteFree> a(archive_write_new());
  // The filter and the format must be set before the file is opened; the || chain keeps that order
  // and stops at the first failure.
  if (archive_write_add_filter_gzip(a.get()) != ARCHIVE_OK ||
      archive_write_set_format_pax_restricted(a.get()) != ARCHIVE_OK ||
      archive_write_open_filename(a.get(), path.c_str()) != ARCHIVE_OK)
    return WriteFailed(a.get(), path, disk_folder);
  if (std::string e = WriteEntry(a.get(), kManifestName, static_cast<int64_t>(manifest.size()), path);
      !e.empty())
    return e;
  if (archive_write_data(a.get(), manifest.data(), manifest.size()) !=
      static_cast<la_ssize_t>(manifest.size()))
    return WriteFailed(a.get(), path, disk_folder);
  std::vector<char> block(kBlock);
  for (const BackupFile& f : files) {
    const std::string from = folder + "/" + f.name;
    std::string error;
    FilePtr in = OpenRegularFile(from, &error);
    if (in == nullptr) return from + ": " + error;
    // The size comes from the list, not from the open file, so `f.bytes` must be the file's
    // present size. BackupCollection measures it just before, on copies in its scratch folder.
    if (std::string e = WriteEntry(a.get(), f.name, f.bytes, path); !e.empty()) return e;
    size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), in.get())) > 0)
      if (archive_write_data(a.get(), block.data(), n) != static_cast<la_ssize_t>(n))
        return WriteFailed(a.get(), path, disk_folder);
    if (std::ferror(in.get())) return from + ": cannot be read";
  }
  // Closing writes the end of the tar and what gzip still holds back, so a full disk may show only
  // here.
  if (archive_write_close(a.get()) != ARCHIVE_OK) return WriteFailed(a.get(), path, disk_folder);
  return "";
}

std::string UnpackBackupArchive(const std::string& path, const std::string& folder,
                                const std::string& target, std::vector<BackupFile>* files) {
  // Opened without waiting: a FIFO at the name is refused, not waited on.
  std::string error;
  // Declared before `a` on purpose: locals are destroyed in reverse order, so the reader is freed
  // while the FILE it reads from is still open.
  FilePtr in = OpenRegularFile(path, &error);
  if (in == nullptr) return path + ": " + error;
  std::unique_ptr<archive, ArchiveReadFree> a(archive_read_new());
  // Any compression libarchive knows is accepted, but only tar inside it.
  archive_read_support_filter_all(a.get());
  archive_read_support_format_tar(a.get());
  if (archive_read_open_FILE(a.get(), in.get()) != ARCHIVE_OK) return ArchiveError(a.get(), path);
  const std::string damaged = path + ": damaged archive or not a backup: ";

  archive_entry* entry = nullptr;
  int rc = archive_read_next_header(a.get(), &entry);
  // `entry` may be looked at only when the header was read, hence the test of `rc` before the
  // name. Anything but ARCHIVE_OK, a warning included, is refused on the next lines.
  if (rc == ARCHIVE_EOF ||
      (rc == ARCHIVE_OK && (archive_entry_pathname(entry) == nullptr ||
                            std::string(archive_entry_pathname(entry)) != kManifestName)))
    return damaged + "no " + kManifestName + " as its first entry";
  if (rc != ARCHIVE_OK) return damaged + ArchiveError(a.get(), "archive");
  std::string manifest;
  bool too_long = false;
  if (std::string e = ReadSmallEntry(a.get(), kManifestLimit, &manifest, &too_long); !e.empty())
    return damaged + e;
  if (too_long) return damaged + kManifestName + " is longer than any manifest";
  std::vector<BackupFile> listed;
  if (std::string e = ParseManifest(manifest, &listed); !e.empty()) return damaged + e;
  uint64_t needed = 0;
  for (const BackupFile& f : listed) needed += static_cast<uint64_t>(f.bytes);
  if (std::string e = RoomError(folder, target, needed); !e.empty()) return e;

  // The map points into `listed`, which must not grow or shrink while entries are read.
  std::map<std::string, BackupFile*> expected;
  for (BackupFile& f : listed) expected[f.name] = &f;
  std::set<std::string> seen;
  while ((rc = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
    const std::string name = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
    // Only data files of declared names: nothing in the archive chooses a
    // path outside the folder.
    if (!Declared(name)) return damaged + "unexpected entry \"" + name + "\"";
    // Links and folders are refused even under a declared name, and so is a second entry of a name
    // already unpacked.
    if (archive_entry_filetype(entry) != AE_IFREG || seen.count(name))
      return damaged + "entry \"" + name + "\" is no single plain file";
    auto listed_as = expected.find(name);
    if (listed_as == expected.end())
      return damaged + "it holds files that its manifest does not list (" + name + ")";
    const BackupFile& file = *listed_as->second;
    // A size in the header that differs is refused before any data is read. When the header gives
    // none, StreamEntry's own count decides.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) != file.bytes)
      return damaged + name + " has " + std::to_string(archive_entry_size(entry)) +
             " bytes, the manifest says " + std::to_string(file.bytes);
    seen.insert(name);
    std::string crc;
    if (std::string e = StreamEntry(a.get(), file, folder + "/" + name, target, damaged, &crc);
        !e.empty())
      return e;
    if (crc != file.crc32)
      return damaged + name + " has the CRC-32 " + crc + ", the manifest says " + file.crc32;
  }
  // The loop ends on anything but a good header; only the true end of the archive may go on to the
  // search for missing files.
  if (rc != ARCHIVE_EOF) return damaged + ArchiveError(a.get(), "archive");
  for (const BackupFile& f : listed)
    if (!seen.count(f.name)) return damaged + f.name + " is missing";
  *files = std::move(listed);
  return "";
}

}  // namespace dk::housekeeping
