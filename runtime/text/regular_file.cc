/*
 * Opens a path without blocking, checks the opened descriptor's type and only then wraps it in a
 * stdio stream; ReadRegularFile builds on this to load a whole file.
 */
#include "runtime/text/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dk {

FilePtr OpenRegularFile(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  // The check is on the descriptor, not the path, so it describes the very file that will be read
  // even if the name changes meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = "not a regular file";
    return nullptr;
  }
  // Reads of a regular file never wait; blocking mode keeps stdio simple.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) {
    *error = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  // The stream now owns the descriptor, and closing it closes both.
  return FilePtr(f);
}

bool ReadRegularFile(const std::string& path, std::string* out, std::string* error,
                     uint64_t limit) {
  FilePtr f = OpenRegularFile(path, error);
  if (f == nullptr) return false;
  std::string bytes;
  char buffer[1 << 14];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
    // Checked before appending, so at most `limit` bytes are kept; `*out` is assigned only after a
    // complete read.
    if (bytes.size() + n > limit) {
      *error = "larger than " + std::to_string(limit) + " bytes";
      return false;
    }
    bytes.append(buffer, n);
  }
  if (std::ferror(f.get())) {
    *error = "cannot be read";
    return false;
  }
  *out = std::move(bytes);
  return true;
}

}  // namespace dk
