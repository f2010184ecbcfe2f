#include "runtime/record/database_setting.h"

#include <libpq-fe.h>
#include <sys/vfs.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace dk {

namespace {

std::string Trimmed(std::string s) {
  const char* blanks = " \t\r\n";
  s.erase(0, s.find_first_not_of(blanks));
  const size_t end = s.find_last_not_of(blanks);
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}

Status Refused(const std::string& source, const std::string& why) {
  return Status::Error(ErrorCode::kAccessDenied,
                       std::string(ErrorText(ErrorCode::kAccessDenied)) + " (" + source + ": " + why +
                           ")");
}

}  // namespace

Status CheckDatabaseSetting(const DatabaseSetting& setting) {
  char* error = nullptr;
  PQconninfoOption* parsed = PQconninfoParse(setting.conninfo.c_str(), &error);
  if (parsed == nullptr) {
    std::string why = error != nullptr ? Trimmed(error) : "out of memory";
    PQfreemem(error);
    return Refused(setting.source, "not a connection string: " + why);
  }
  std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(parsed, PQconninfoFree);
  for (const PQconninfoOption* o = parsed; o->keyword != nullptr; ++o)
    if (std::string(o->keyword) == "password" && o->val != nullptr && *o->val != '\0')
      return Refused(setting.source,
                     "holds a password; keep it in ~/.pgpass or in the file PGPASSFILE names");
  return Status::Ok();
}

Status ReadDatabaseSetting(const std::string& folder, DatabaseSetting* setting) {
  DatabaseSetting found;
  if (const char* env = std::getenv(kDatabaseVariable); env != nullptr && *env != '\0') {
    found = {Trimmed(env), kDatabaseVariable};
  } else {
    DataDir dir(folder);
    const std::string path = dir.file_path(kDatabaseFile);
    std::ifstream in(path);
    for (std::string line; in && std::getline(in, line);) {
      line = Trimmed(line);
      if (line.empty() || line[0] == '#') continue;
      found = {line, path};
      break;
    }
  }
  if (!found.conninfo.empty())
    if (Status st = CheckDatabaseSetting(found); !st.ok()) return st;
  *setting = std::move(found);
  return Status::Ok();
}

std::string NetworkFileSystemName(int64_t type, const std::string& fuse_type) {
  struct Known {
    int64_t type;
    const char* name;
  };
  static constexpr Known kNetwork[] = {
      {0x6969, "NFS"},           {0x517B, "SMB"},  {0xFF534D42, "CIFS"},
      {0xFE534D42, "SMB2"},      {0x00C36400, "Ceph"}, {0x5346414F, "AFS"},
      {0x6B414653, "AFS"},       {0x73757245, "Coda"}, {0x564C, "NCP"},
  };
  for (const Known& k : kNetwork)
    if (k.type == type) return k.name;
  constexpr int64_t kFuse = 0x65735546;
  if (type != kFuse) return "";
  static const char* const kNetworkFuse[] = {"sshfs", "rclone", "s3fs", "gcsfuse", "davfs",
                                             "glusterfs", "curlftpfs", "smbnetfs", "cifs"};
  const std::string sub = fuse_type.rfind("fuse.", 0) == 0 ? fuse_type.substr(5) : "";
  for (const char* n : kNetworkFuse)
    if (sub == n) return sub;
  return "";
}

std::string NetworkFileSystem(const std::string& folder) {
  struct statfs fs {};
  if (::statfs(folder.empty() ? "." : folder.c_str(), &fs) != 0) return "";
  // A FUSE file system tells its kind only in the mount table: the type of
  // the longest mount point the folder lies in.
  std::string fuse_type;
  std::error_code ec;
  const std::string path =
      std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec).string();
  std::ifstream mounts("/proc/self/mounts");
  size_t best = 0;
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string device, point, type;
    fields >> device >> point >> type;
    const bool inside = path == point || point == "/" ||
                        (path.rfind(point, 0) == 0 && path.size() > point.size() &&
                         path[point.size()] == '/');
    if (inside && point.size() >= best) {
      best = point.size();
      fuse_type = type;
    }
  }
  return NetworkFileSystemName(static_cast<int64_t>(fs.f_type), fuse_type);
}

Status NetworkFolderRefusal(const std::string& folder, const std::string& name) {
  return Refused(folder.empty() ? "the data folder" : folder,
                 "the folder is on a network drive (" + name +
                     "), which must not share these files; name a database server in " +
                     kDatabaseVariable + " or " + kDatabaseFile +
                     ", or run the other stations as terminals (for instance over SSH) on the "
                     "computer that holds the folder; " +
                     kAllowNetworkVariable + "=1 opens it anyway");
}

DataDir ChosenDataDir(std::string folder) {
  DatabaseSetting setting;
  Status st = ReadDatabaseSetting(folder, &setting);
  if (st.ok() && setting.conninfo.empty()) {
    const char* allow = std::getenv(kAllowNetworkVariable);
    const std::string network = NetworkFileSystem(folder);
    if (!network.empty() && (allow == nullptr || std::string(allow) != "1"))
      st = NetworkFolderRefusal(folder, network);
  }
  DataDir dir(std::move(folder));
  if (!st.ok())
    dir.refuse(st);
  else
    dir.set_database(setting.conninfo);
  return dir;
}

}  // namespace dk
