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

uint32_t BigEndian(const unsigned char* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// A write-ahead log with content: the database may live there until its
// first checkpoint, so an empty main file is not yet an empty database.
bool HasLog(const std::string& path) {
  struct stat st {};
  return ::stat((path + "-wal").c_str(), &st) == 0 && st.st_size > 0;
}

}  // namespace

HeaderResult CheckFileHeader(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {HeaderCheck::kMissing, {}};
    if (errno == EACCES || errno == EPERM) return {HeaderCheck::kDenied, std::strerror(errno)};
    return {HeaderCheck::kDamaged, std::strerror(errno)};
  }
  struct stat st {};
  unsigned char h[kHeaderSize];
  ssize_t got = -1;
  if (::fstat(fd, &st) == 0) got = ::pread(fd, h, sizeof h, 0);
  ::close(fd);
  if (got < 0) return {HeaderCheck::kDamaged, "cannot be read"};
  if (st.st_size == 0) return {HasLog(path) ? HeaderCheck::kOurs : HeaderCheck::kEmpty, {}};
  if (got < kHeaderSize || std::memcmp(h, kMagic, sizeof kMagic) != 0)
    return {HeaderCheck::kDamaged, "not a database"};

  uint32_t page_size = BigEndian(h + 16, 2);
  if (page_size == 1) page_size = 65536;
  if (page_size < 512 || page_size > 65536 || (page_size & (page_size - 1)) != 0)
    return {HeaderCheck::kDamaged, "bad page size"};
  // With a log that holds content, the main file may be in the middle of a
  // checkpoint: its size and page count are settled by the log on open.
  const bool log = HasLog(path);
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
    if (app_id == 0 && schema_cookie == 0)
      return {HasLog(path) ? HeaderCheck::kOurs : HeaderCheck::kEmpty, {}};
    return {HeaderCheck::kForeign, "not one of our data files"};
  }
  const uint32_t format = BigEndian(h + 60, 4);  // the user version
  if (format != static_cast<uint32_t>(schema::kFormatVersion))
    return {HeaderCheck::kForeign, "stored in format " + std::to_string(format) +
                                       " of our data files, not " +
                                       std::to_string(schema::kFormatVersion)};
  return {HeaderCheck::kOurs, {}};
}

}  // namespace dk
