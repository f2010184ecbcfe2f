/*
 * Decides whether a typed name may be used for a disk copy in the data folder. CheckDiskName first
 * has FileValid trim the name and test its 8.3 form, device names and the programs' own files,
 * then compares it with the report being copied, and last looks at what already stands under that
 * name. The first failing stage supplies the message; an empty error means the name is accepted.
 * Names are compared without regard to case throughout.
 */
#include "rveld/file_valid.h"

#include <sys/stat.h>

#include <array>
#include <cctype>

#include "data/catalog.h"
#include "rveld/port_settings.h"

namespace dk::rveld {
namespace {

constexpr std::string_view kNameChars = "_-$~!#%&()@'`";

// The cast matters: isalnum is undefined for a negative char, such as an accented letter where
// char is signed.
bool NameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
         kNameChars.find(c) != std::string_view::npos;
}

// Takes the part before the dot, so "PRN.TXT" is refused like "PRN". "LPT1" to "LPT9" are devices,
// while "LPT0" and "LPT10" are not.
bool IsDeviceName(std::string_view base) {
  constexpr std::array<std::string_view, 5> kDevices = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  for (std::string_view d : kDevices)
    if (SameFileName(base, d)) return true;
  if (base.size() == 4 &&
      (SameFileName(base.substr(0, 3), "COM") || SameFileName(base.substr(0, 3), "LPT")))
    return base[3] >= '1' && base[3] <= '9';
  return false;
}

}  // namespace

bool SameFileName(std::string_view a, std::string_view b) {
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
  // For an all-blank text the name stays empty and is refused below.
  if (first != std::string_view::npos) check.name = typed.substr(first, last - first + 1);
  std::string_view name = check.name;
  size_t dot = name.find('.');
  // The split is at the first dot: "A.B.C" gives "A" and "B.C", and the second dot then fails
  // NameChar. Without a dot the whole name is the base.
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

// Besides each data file, its "-wal", "-shm" and "-journal" companions are reserved, so a copy
// cannot overwrite a database's side files.
std::vector<std::string> ProgramFileNames() {
  constexpr std::array<std::string_view, 3> kSideFiles = {"-wal", "-shm", "-journal"};
  std::vector<std::string> names = {"VU3PLUS.HLP", "VELD.HLP", "YEARLOAD.HLP", "RVELD.BAT",
                                    "YEARLOAD.BAT", std::string(kPortsFileName)};
  for (const FileDecl* decl : kAllFiles) {
    names.emplace_back(decl->file_name);
    for (std::string_view side : kSideFiles) names.push_back(std::string(decl->file_name) + std::string(side));
  }
  return names;
}

FileNameCheck CheckDiskName(std::string_view typed, std::string_view report_name,
                            const std::string& dir) {
  const std::vector<std::string> names = ProgramFileNames();
  // These views point into `names`, which must live until FileValid returns.
  const std::vector<std::string_view> reserved(names.begin(), names.end());
  FileNameCheck check = FileValid(typed, reserved);
  if (!check.error.empty()) return check;
  if (SameFileName(check.name, report_name)) {
    check.error = "THE REPORT FILE ITSELF: CHOOSE ANOTHER NAME";
    return check;
  }
  struct stat st {};
  // lstat looks at a link itself; stat would follow it, and a link to a missing file would pass as
  // new. An existing plain file is accepted.
  if (lstat((dir + "/" + check.name).c_str(), &st) != 0) return check;  // a new file
  if (S_ISLNK(st.st_mode))
    check.error = "A SYMBOLIC LINK: CHOOSE ANOTHER NAME";
  else if (S_ISDIR(st.st_mode))
    check.error = "A FOLDER: CHOOSE ANOTHER NAME";
  else if (!S_ISREG(st.st_mode))
    check.error = "NOT A PLAIN FILE: CHOOSE ANOTHER NAME";
  return check;
}

}  // namespace dk::rveld
