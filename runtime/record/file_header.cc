#include "runtime/record/file_header.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/record/file_schema.h"

namespace dk {

namespace {

constexpr int kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

uint32_t BigEndian(const unsigned char* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// A write-ahead log with content: the database may live there until its
// first checkpoint, so an empty main file is not yet an empty database.
bool HasLog(const std::string& path) { return HasLogContent(path); }

// Whether this process may write `path`, judged from its mode bits as well
// as by the system: a file or folder its owner marked read-only counts as
// read-only even for the superuser, who would otherwise only meet it at the
// first write (or never, and change what the owner meant to keep).
bool Writable(const std::string& path, const struct stat& st) {
  if ((st.st_mode & kAnyWrite) == 0) return false;
  return ::access(path.c_str(), W_OK) == 0 || errno != EACCES;
}

// The folder holds the file's log and lock index beside it.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

HeaderResult WriteCheck(const std::string& path, const struct stat& st) {
  if (!Writable(path, st))
    return {HeaderCheck::kReadOnly, "the file may not be written; allow writing to it"};
  const std::string folder = FolderOf(path);
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) == 0 && !Writable(folder, dir))
    return {HeaderCheck::kReadOnly, "its folder may not be written; allow writing to it"};
  return {HeaderCheck::kOurs, {}};
}

}  // namespace

bool HasLogContent(const std::string& path) {
  struct stat st {};
  return ::stat((path + "-wal").c_str(), &st) == 0 && st.st_size > 0;
}

bool NameExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

HeaderResult CheckFileHeader(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno == ENOENT) return {HeaderCheck::kMissing, {}};
    if (errno == EACCES || errno == EPERM) return {HeaderCheck::kDenied, std::strerror(errno)};
    return {HeaderCheck::kDamaged, std::strerror(errno)};
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {HeaderCheck::kDamaged, "a link to a file that does not exist"};
    if (errno == EACCES || errno == EPERM) return {HeaderCheck::kDenied, std::strerror(errno)};
    return {HeaderCheck::kDamaged, std::strerror(errno)};
  }
  // Opening a FIFO for reading would wait for a writer.
  if (!S_ISREG(st.st_mode)) return {HeaderCheck::kDamaged, "not a regular file"};
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM) return {HeaderCheck::kDenied, std::strerror(errno)};
    return {HeaderCheck::kDamaged, std::strerror(errno)};
  }
  unsigned char h[kHeaderSize];
  ssize_t got = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) got = ::pread(fd, h, sizeof h, 0);
  ::close(fd);
  if (got < 0) return {HeaderCheck::kDamaged, "cannot be read"};
  const bool log = HasLog(path);
  if (st.st_size == 0) {
    if (!log) return {HeaderCheck::kDamaged, "an empty file"};
    return WriteCheck(path, st);
  }
  if (got < kHeaderSize || std::memcmp(h, kMagic, sizeof kMagic) != 0)
    return {HeaderCheck::kDamaged, "not a database"};

  uint32_t page_size = BigEndian(h + 16, 2);
  if (page_size == 1) page_size = 65536;
  if (page_size < 512 || page_size > 65536 || (page_size & (page_size - 1)) != 0)
    return {HeaderCheck::kDamaged, "bad page size"};
  // With a log that holds content, the main file may be in the middle of a
  // checkpoint: its size and page count are settled by the log on open.
  if (!log && st.st_size % page_size != 0) return {HeaderCheck::kDamaged, "truncated"};
  // The page count is valid when its "valid for" counter matches the change
  // counter; a file shorter than that count has lost its end.
  const uint32_t change_counter = BigEndian(h + 24, 4);
  const uint32_t page_count = BigEndian(h + 28, 4);
  if (!log && BigEndian(h + 92, 4) == change_counter &&
      static_cast<uint64_t>(st.st_size) < uint64_t{page_count} * page_size)
    return {HeaderCheck::kDamaged, "truncated"};

  const uint32_t app_id = BigEndian(h + 68, 4);
  const uint32_t schema_cookie = BigEndian(h + 40, 4);
  if (app_id != schema::kApplicationId) {
    // Every file we make carries our id from its first page on: a database
    // without id and schema is a header whose fields were lost.
    if (app_id == 0 && schema_cookie == 0 && !log)
      return {HeaderCheck::kDamaged, "its header is damaged"};
    if (app_id != 0 || schema_cookie != 0)
      return {HeaderCheck::kForeign, "not one of our data files"};
  } else {
    const uint32_t format = BigEndian(h + 60, 4);  // the user version
    if (format != static_cast<uint32_t>(schema::kFormatVersion) &&
        format != static_cast<uint32_t>(schema::kPcTextFormat))
      return {HeaderCheck::kForeign, "stored in format " + std::to_string(format) +
                                         " of our data files, not " +
                                         std::to_string(schema::kFormatVersion)};
  }
  return WriteCheck(path, st);
}

}  // namespace dk
