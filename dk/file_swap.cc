/*
 * Swaps a set of files by renames and keeps its progress on disk, so that an interrupted swap can
 * be reversed later. SwapInFiles writes the list, clears the old files away, brings the new ones
 * in and marks the end; UndoSwap works out from the folder alone how far that got, by the two
 * marker files and by where each file now lies. The same undo serves a step that fails during the
 * run and a later run that finds the leftovers. The order of the steps is what makes that
 * deduction valid.
 */
#include "dk/file_swap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

namespace dk::housekeeping {

namespace fs = std::filesystem;

namespace {

constexpr const char kMovesName[] = "MOVES";
constexpr const char kDoneName[] = "DONE";
constexpr const char kAsideName[] = "old";
// The empty suffix is the data file itself, so one loop covers it and its side files. A side file
// left behind would end up beside a new file it does not belong to.
const char* const kWithSideFiles[] = {"", "-wal", "-shm", "-journal"};

// Writes `text` to `path` and makes it and its folder's entry durable.
bool WriteDurably(const fs::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A short write counts as a failure, since a cut list of moves could not be undone in full.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  // Syncing the file covers its contents; the folder needs a sync of its own, or the new name
  // could be lost in a crash.
  const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ok = ::fsync(folder) == 0 && ok;
    ::close(folder);
  }
  return ok;
}

// Looks at the entry itself, so a link whose target is gone still counts as present.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// "" when `path` is absent or a plain file, else why it cannot be replaced.
std::string CheckReplaceable(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0)
    return errno == ENOENT ? "" : path.string() + ": " + std::strerror(errno);
  if (S_ISREG(st.st_mode)) return "";
  return path.string() + " cannot be replaced: it is not a plain file (" +
         (S_ISDIR(st.st_mode) ? "a folder" : S_ISLNK(st.st_mode) ? "a link" : "a special file") +
         "); move it away, then try again";
}

std::string Rename(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) return to.string() + ": " + ec.message();
  return "";
}

}  // namespace

std::string SwapInFiles(const std::string& scratch, const DataDir& dir,
                        const std::vector<std::string>& put, const std::vector<std::string>& drop,
                        const BetweenMoves& between_moves) {
  const fs::path folder = scratch;
  const fs::path target = dir.path().empty() ? "." : dir.path();
  // Replaced and dropped files are moved aside alike; a dropped one simply gets no successor.
  std::vector<std::string> going = put;
  going.insert(going.end(), drop.begin(), drop.end());
  for (const std::string& name : going)
    for (const char* side : kWithSideFiles)
      if (std::string e = CheckReplaceable(target / (name + side)); !e.empty()) return e;

  std::error_code ec;
  fs::create_directory(folder / kAsideName, ec);
  if (ec) return (folder / kAsideName).string() + ": " + ec.message();
  std::string moves;
  for (const std::string& name : put) moves += "put " + name + "\n";
  for (const std::string& name : drop) moves += "drop " + name + "\n";
  // Must be on disk before the first rename: UndoSwap does nothing without this list, and files
  // already moved aside would stay there.
  if (!WriteDurably(folder / kMovesName, moves))
    return (folder / kMovesName).string() + ": cannot be written";

  auto fail = [&](const std::string& error) {
    UndoSwap(folder);
    return error;
  };
  auto step = [&]() { return !between_moves || between_moves(); };
  for (const std::string& name : going)
    for (const char* side : kWithSideFiles) {
      const fs::path from = target / (name + side);
      if (!Exists(from)) continue;
      if (!step()) return fail(from.string() + ": stopped before it was moved aside");
      if (std::string e = Rename(from, folder / kAsideName / (name + side)); !e.empty())
        return fail(e);
    }
  // Starts only when every old file is aside. UndoSwap relies on this: one new file in place
  // proves that whatever lies under its name is new.
  for (const std::string& name : put) {
    if (!step()) return fail((target / name).string() + ": stopped before it was put in place");
    if (std::string e = Rename(folder / name, target / name); !e.empty()) return fail(e);
  }
  if (!WriteDurably(folder / kDoneName, "")) return fail((folder / kDoneName).string() + ": cannot be written");
  return "";
}

void UndoSwap(const fs::path& scratch) {
  if (!Exists(scratch / kMovesName) || Exists(scratch / kDoneName)) return;
  // The data folder is taken to be the scratch folder's parent, so a scratch folder must lie
  // directly inside the folder it swaps into.
  const fs::path target = scratch.parent_path();
  std::ifstream moves(scratch / kMovesName);
  std::string line;
  // A new file is in place when it is no longer in the scratch folder:
  // then every old file had gone aside, and what is at its name is new.
  while (std::getline(moves, line)) {
    // Dropped files need no step here, as the last loop brings them back from old/.
    if (!line.starts_with("put ")) continue;
    const std::string name = line.substr(4);
    if (name.empty() || name.find('/') != std::string::npos || Exists(scratch / name)) continue;
    // Moves new files out, along with side files they have gained, before the old ones return to
    // the same names.
    for (const char* side : kWithSideFiles)
      if (Exists(target / (name + side))) (void)Rename(target / (name + side), scratch / (name + side));
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(scratch / kAsideName, ec))
    (void)Rename(entry.path(), target / entry.path().filename());
}

}  // namespace dk::housekeeping
