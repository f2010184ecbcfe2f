/*
 * Judges whether output may go to a given file, starting either from a name typed for a disk copy
 * or from a complete path. A typed name goes through FileValid, which looks at the text alone, and
 * then CheckDiskName, which adds the report's name and what the folder holds. ProgramFileProblem
 * takes a path and compares it by name and by file identity. Both routes draw on the same two
 * sources of program names, and both answer in text, where an empty string means accepted. No
 * state is kept between calls.
 */
#include "rveld/file_valid.h"

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <filesystem>

#include "data/catalog.h"
#include "rveld/port_settings.h"

namespace dk::rveld {
namespace {

constexpr std::string_view kNameChars = "_-$~!#%&()@'`";

bool NameChar(char c) {
  // The cast is needed because isalnum is undefined for negative values, which a byte above 127
  // has where char is signed.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
         kNameChars.find(c) != std::string_view::npos;
}

// Takes the name without its extension, so LPT1.TXT is refused just like LPT1.
bool IsDeviceName(std::string_view base) {
  constexpr std::array<std::string_view, 5> kDevices = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  for (std::string_view d : kDevices)
    if (SameFileName(base, d)) return true;
  // Exactly four characters ending in 1 to 9: COM3 is a device, COM0 and COM10 are not.
  if (base.size() == 4 &&
      (SameFileName(base.substr(0, 3), "COM") || SameFileName(base.substr(0, 3), "LPT")))
    return base[3] >= '1' && base[3] <= '9';
  return false;
}

// The files the programs use that hold no data.
constexpr std::array<std::string_view, 6> kOtherProgramFiles = {
    "VU3PLUS.HLP", "VELD.HLP", "YEARLOAD.HLP", "RVELD.BAT", "YEARLOAD.BAT", kPortsFileName};

// Every data file the programs declare with its -wal, -shm and -journal.
std::vector<std::string> DataFileNames() {
  constexpr std::array<std::string_view, 3> kSideFiles = {"-wal", "-shm", "-journal"};
  std::vector<std::string> names;
  for (const FileDecl* decl : kAllFiles) {
    names.emplace_back(decl->file_name);
    for (std::string_view side : kSideFiles)
      names.push_back(std::string(decl->file_name) + std::string(side));
  }
  return names;
}

}  // namespace

bool SameFileName(std::string_view a, std::string_view b) {
  // Equal lengths let the loop index b by a's positions.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

FileNameCheck FileValid(std::string_view typed, std::span<const std::string_view> reserved) {
  size_t first = typed.find_first_not_of(' ');
  size_t last = typed.find_last_not_of(' ');
  FileNameCheck check;
  // For "  stats  " first is 2 and last is 6, so five characters are kept. A text of blanks only
  // leaves the name empty.
  if (first != std::string_view::npos) check.name = typed.substr(first, last - first + 1);
  std::string_view name = check.name;
  // Splits at the first point: A.B.C gives the extension B.C, which fails because a point is not a
  // name character. Without a point, dot is npos and the base is the whole name.
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  bool chars_ok = true;
  for (char c : base) chars_ok = chars_ok && NameChar(c);
  for (char c : ext) chars_ok = chars_ok && NameChar(c);
  if (name.empty()) {
    check.error = "NO FILE NAME";
  } else if (name.find_first_of("/\\:") != std::string_view::npos) {
    check.error = "NO FOLDER OR DRIVE ALLOWED";
  } else if (!chars_ok || base.empty() || base.size() > 8 ||
             (dot != std::string_view::npos && (ext.empty() || ext.size() > 3))) {
    check.error = "INVALID FILE NAME";
  } else if (IsDeviceName(base)) {
    check.error = "NAME OF A DEVICE";
  } else {
    for (std::string_view r : reserved)
      if (SameFileName(name, r)) check.error = "USED BY THE PROGRAMS: CHOOSE ANOTHER NAME";
  }
  return check;
}

std::vector<std::string> ProgramFileNames() {
  std::vector<std::string> names(kOtherProgramFiles.begin(), kOtherProgramFiles.end());
  for (std::string& name : DataFileNames()) names.push_back(std::move(name));
  return names;
}

FileNameCheck CheckDiskName(std::string_view typed, std::string_view report_name,
                            const std::string& dir) {
  const std::vector<std::string> names = ProgramFileNames();
  // These views point into the strings of `names`, which must stay alive and unchanged while they
  // are used.
  const std::vector<std::string_view> reserved(names.begin(), names.end());
  FileNameCheck check = FileValid(typed, reserved);
  if (!check.error.empty()) return check;
  if (SameFileName(check.name, report_name)) {
    check.error = "THE REPORT FILE ITSELF: CHOOSE ANOTHER NAME";
    return check;
  }
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and report a link to a plain file as a
  // plain file.
  if (lstat((dir + "/" + check.name).c_str(), &st) != 0) return check;  // a new file
  if (S_ISLNK(st.st_mode))
    check.error = "A SYMBOLIC LINK: CHOOSE ANOTHER NAME";
  else if (S_ISDIR(st.st_mode))
    check.error = "A FOLDER: CHOOSE ANOTHER NAME";
  else if (!S_ISREG(st.st_mode))
    check.error = "NOT A PLAIN FILE: CHOOSE ANOTHER NAME";
  return check;
}

std::string ProgramFileProblem(const std::string& path, const std::string& dir,
                               std::string_view report_name) {
  namespace fs = std::filesystem;
  auto resolved = [](const fs::path& p, bool* ok) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
    *ok = *ok && !ec;
    return r;
  };
  bool resolved_ok = true;
  // A bare file name has no parent path, so "." stands for it. The && reads resolved_ok only after
  // both calls, either of which may have cleared it.
  const bool in_data_folder =
      resolved(fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path(),
               &resolved_ok) == resolved(dir, &resolved_ok) &&
      resolved_ok;
  const std::string name = fs::path(path).filename().string();
  struct stat target {};
  // stat follows links here, so a link to a data file yields that file's device and inode.
  const bool exists = stat(path.c_str(), &target) == 0;
  auto is = [&](std::string_view used) {
    struct stat st {};
    // A name match counts even when neither file exists yet; the identity test below needs both to
    // exist.
    if (in_data_folder && SameFileName(name, used)) return true;
    return exists && stat((dir + "/" + std::string(used)).c_str(), &st) == 0 &&
           st.st_dev == target.st_dev && st.st_ino == target.st_ino;
  };
  for (const std::string& used : DataFileNames())
    if (is(used)) return used + " IS A DATA FILE";
  for (std::string_view used : kOtherProgramFiles)
    if (is(used)) return std::string(used) + " IS A PROGRAM FILE";
  // An empty report name must be skipped, since `is` would then look up the folder itself.
  if (!report_name.empty() && is(report_name)) return std::string(report_name) + " IS THE REPORT FILE";
  return "";
}

}  // namespace dk::rveld
