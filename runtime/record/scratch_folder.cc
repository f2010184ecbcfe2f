#include "runtime/record/scratch_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace dk {

namespace fs = std::filesystem;

namespace {

constexpr size_t kScratchTail = 6;  // the letters mkdtemp adds

bool IsScratchName(std::string_view name, std::string_view stem) {
  if (name.size() != stem.size() + kScratchTail || !name.starts_with(stem)) return false;
  for (char c : name.substr(stem.size()))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// An exclusive advisory lock (flock) on a folder, held while the object
// lives; the system drops it when the process ends, killed or not.
class FolderLock {
 public:
  enum class Mode { kWait, kTry };
  enum class Links { kFollow, kRefuse };
  // Opens `folder` (with kRefuse the folder itself, never a link to it) and
  // locks it; held() is false when the folder cannot be opened or locked
  // (kTry: another process holds it).
  FolderLock(const fs::path& folder, Mode mode, Links links) {
    fd_ = ::open(folder.c_str(),
                 O_RDONLY | O_DIRECTORY | O_CLOEXEC | (links == Links::kRefuse ? O_NOFOLLOW : 0));
    if (fd_ < 0) return;
    const int operation = LOCK_EX | (mode == Mode::kTry ? LOCK_NB : 0);
    int rc;
    do {
      rc = ::flock(fd_, operation);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) release();
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { release(); }

  bool held() const { return fd_ >= 0; }
  // Hands the open, locked descriptor to the caller.
  int take() { return std::exchange(fd_, -1); }

 private:
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

}  // namespace

int RemoveStaleScratchFolders(const std::string& parent, std::string_view stem,
                              fs::file_time_type started, const StaleFolderHook& before_removal) {
  std::vector<fs::path> candidates;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(parent.empty() ? "." : parent, ec)) {
    std::error_code entry_ec;
    if (!IsScratchName(entry.path().filename().string(), stem) ||
        entry.symlink_status(entry_ec).type() != fs::file_type::directory)
      continue;
    const auto changed = fs::last_write_time(entry.path(), entry_ec);
    if (!entry_ec && changed < started) candidates.push_back(entry.path());
  }
  int removed = 0;
  for (const fs::path& folder : candidates) {
    // A run that still writes holds its folder: only a free one is stale.
    FolderLock stale(folder, FolderLock::Mode::kTry, FolderLock::Links::kRefuse);
    if (!stale.held()) continue;
    if (before_removal) before_removal(folder);
    fs::remove_all(folder, ec);
    if (!ec) ++removed;
  }
  return removed;
}

ScratchFolder::ScratchFolder(const std::string& parent, std::string_view stem,
                             const std::vector<std::string_view>& also_stale,
                             const StaleFolderHook& before_removal) {
  const auto started = fs::file_time_type::clock::now();
  const std::string folder = parent.empty() ? "." : parent;
  FolderLock setup(folder, FolderLock::Mode::kWait, FolderLock::Links::kFollow);
  RemoveStaleScratchFolders(folder, stem, started, before_removal);
  for (std::string_view other : also_stale)
    RemoveStaleScratchFolders(folder, other, started, before_removal);
  std::string pattern = (fs::path(folder) / stem).string() + std::string(kScratchTail, 'X');
  if (::mkdtemp(pattern.data()) == nullptr) {
    error_ = pattern.substr(0, pattern.size() - kScratchTail) + "...: cannot be made: " +
             std::strerror(errno);
    return;
  }
  path_ = pattern;
  FolderLock own(path_, FolderLock::Mode::kWait, FolderLock::Links::kRefuse);
  lock_fd_ = own.take();
}

ScratchFolder::~ScratchFolder() {
  if (!path_.empty()) {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

}  // namespace dk
