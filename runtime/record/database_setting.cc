#include "runtime/record/database_setting.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <fstream>
#include <memory>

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

// The setting parses as a connection string and names no password.
Status CheckConninfo(const DatabaseSetting& setting) {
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

}  // namespace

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
    if (Status st = CheckConninfo(found); !st.ok()) return st;
  *setting = std::move(found);
  return Status::Ok();
}

DataDir ChosenDataDir(std::string folder) {
  DatabaseSetting setting;
  Status st = ReadDatabaseSetting(folder, &setting);
  DataDir dir(std::move(folder));
  if (!st.ok())
    dir.refuse(st);
  else
    dir.set_database(setting.conninfo);
  return dir;
}

}  // namespace dk
