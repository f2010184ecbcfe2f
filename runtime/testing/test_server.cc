/*
 * Runs a private PostgreSQL cluster by calling its command-line programs. The first Shared() call
 * builds the server: init() makes the folder and the cluster, start() tries a port, and
 * WatchOver() leaves a child behind for cleanup. An empty failure_ is what running() reports as
 * success, so a step that fails must fill it. Server commands pass through run() and
 * as_server_user(), while SQL goes through psql() as the test's own user over the socket folder.
 */
#include "runtime/testing/test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dk::testing {

namespace {

namespace fs = std::filesystem;

const char kServerUser[] = "nobody";

// A port that nothing listens on now (the kernel's choice of a free one).
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  // The port in addr is still 0, which asks the kernel to choose one; getsockname() then reads the
  // choice back. If either call fails, the result stays 0.
  if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(s);
  return port;
}

std::string ReadTail(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  // Keeps the last 2000 bytes: a 5000-byte log gives bytes 3000 to 4999.
  return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// Stops the server and removes its folder when the test process ends,
// however it ends: a child that waits for the end of a pipe whose other
// end only the test process holds.
void WatchOver(const std::string& stop_command, const std::string& folder) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  const pid_t child = ::fork();
  // The child must close its own copy of the write end, or its read would never see the end of the
  // pipe.
  if (child == 0) {
    ::close(fds[1]);
    char c;
    while (::read(fds[0], &c, 1) > 0) {
    }
    if (std::system(stop_command.c_str()) != 0) {
      // Already stopped: nothing to do but remove the folder.
    }
    // The server is stopped before its folder goes. _exit() then skips the static destructors,
    // which belong to the test process.
    std::error_code ec;
    fs::remove_all(folder, ec);
    ::_exit(0);
  }
  ::close(fds[0]);
  // The write end stays open, unused, for the life of the process.
  if (child < 0) ::close(fds[1]);
}

}  // namespace

std::string TestServer::ProgramFolder() {
  std::error_code ec;
  const fs::path versions = "/usr/lib/postgresql";
  if (!fs::is_directory(versions, ec)) return "";
  std::string best;
  for (const auto& entry : fs::directory_iterator(versions, ec)) {
    const fs::path bin = entry.path() / "bin";
    // The greatest path in string order wins, so 16/bin is taken over 15/bin. A folder lacking
    // either program is passed over.
    if (fs::exists(bin / "initdb", ec) && fs::exists(bin / "pg_ctl", ec) &&
        bin.string() > best)
      best = bin.string();
  }
  return best;
}

TestServer& TestServer::Shared() {
  static TestServer server;
  return server;
}

TestServer::TestServer() : bin_(ProgramFolder()) {
  if (bin_.empty()) {
    failure_ = "the server package is not installed";
    return;
  }
  if (!init()) return;
  // FreePort() has released the port by the time the server binds it, so another process can take
  // it in between; a new attempt asks for a new port.
  for (int attempt = 0; attempt < 3; ++attempt) {
    port_ = FreePort();
    if (start()) {
      // Drops the message of an earlier failed attempt, which would make running() false.
      failure_.clear();
      WatchOver(as_server_user(bin_ + "/pg_ctl -D " + folder_ + "/data -m immediate stop") +
                    " >/dev/null 2>&1",
                folder_);
      return;
    }
  }
}

TestServer::~TestServer() {
  // Empty when init() made no folder, so there is nothing to stop or remove.
  if (folder_.empty()) return;
  (void)run(bin_ + "/pg_ctl -D " + folder_ + "/data -m immediate stop");
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

std::string TestServer::as_server_user(const std::string& command) const {
  if (::geteuid() != 0) return command;
  return std::string("runuser -u ") + kServerUser + " -- sh -c '" + command + "'";
}

bool TestServer::run(const std::string& command) const {
  // The redirection goes inside the wrapped command, so that the server's user, who owns the
  // folder, opens the log.
  const std::string line = as_server_user(command + " >>" + folder_ + "/server.log 2>&1");
  return std::system(line.c_str()) == 0;
}

bool TestServer::init() {
  std::string pattern = (fs::temp_directory_path() / "dk_server_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    failure_ = "no scratch folder for the server";
    return false;
  }
  // Set only once the folder exists, because the destructor removes whatever it names.
  folder_ = pattern;
  std::error_code ec;
  fs::create_directory(folder_ + "/sockets", ec);
  // mkdtemp() gives mode 0700; 0711 lets other users reach paths inside without listing the
  // folder.
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                  ec);
  if (::geteuid() == 0) {
    const passwd* user = ::getpwnam(kServerUser);
    if (user == nullptr) {
      failure_ = std::string("no user ") + kServerUser + " to run the server as";
      return false;
    }
    // initdb creates data/ in the first folder and the server its socket in the second, so that
    // user must own both.
    for (const std::string& path : {folder_, folder_ + "/sockets"})
      if (::chown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
        failure_ = "cannot give the server's folder to " + std::string(kServerUser);
        return false;
      }
  }
  if (!run(bin_ + "/initdb -D " + folder_ + "/data -U dk --auth=trust -E UTF8 --locale=C.UTF-8 " +
           "--no-sync")) {
    failure_ = "initdb failed: " + ReadTail(folder_ + "/server.log");
    return false;
  }
  return true;
}

bool TestServer::start() {
  // Without fsync, kill() still loses no write already handed to the system, since it ends only
  // the server's processes.
  const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
                              " -k " + folder_ + "/sockets -c fsync=off -c max_connections=300";
  if (run(bin_ + "/pg_ctl -D " + folder_ + "/data -w -t 30 -o \"" + options + "\" start"))
    return true;
  failure_ = "the server did not start: " + ReadTail(folder_ + "/server.log");
  return false;
}

void TestServer::kill() {
  (void)run(bin_ + "/pg_ctl -D " + folder_ + "/data -m immediate stop");
}

std::string TestServer::conninfo(const std::string& name) const {
  // A host that starts with a slash is a socket folder to the client library, not a network name.
  return "host=" + folder_ + "/sockets port=" + std::to_string(port_) + " user=dk dbname=" + name;
}

bool TestServer::sql(const std::string& conninfo, const std::string& command, std::string* error) {
  std::string out;
  const bool ok = psql(conninfo, command, false, out);
  if (!ok && error != nullptr) *error += out;
  return ok;
}

std::string TestServer::query(const std::string& conninfo, const std::string& command) {
  std::string out;
  if (!psql(conninfo, command, true, out)) {
    ADD_FAILURE() << "query failed: " << command << "\n" << out;
    return "";
  }
  return out;
}

bool TestServer::psql(const std::string& conninfo, const std::string& command, bool rows,
                      std::string& out) {
  const std::string script = folder_ + "/command.sql";
  // The temporary stream closes at the end of this statement, so the script is complete before
  // psql reads it. Passing SQL in a file also spares it shell quoting. Both file names are fixed,
  // so calls must not overlap.
  std::ofstream(script) << command << "\n";
  const std::string result = folder_ + "/psql.out";
  // ON_ERROR_STOP makes psql exit with an error when a statement in the script fails; otherwise it
  // would carry on and return 0. Error text lands in the same file as the rows.
  const std::string line = bin_ + "/psql \"" + conninfo + "\" -X -q -v ON_ERROR_STOP=1 " +
                           (rows ? "-A -t " : "") + "-f " + script + " >" + result + " 2>&1";
  const bool ok = std::system(line.c_str()) == 0;
  std::ifstream in(result);
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  return ok;
}

std::string TestServer::fresh_database() {
  // The count goes up first, so the names run dk1, dk2 and so on.
  const std::string name = "dk" + std::to_string(++databases_);
  std::string error;
  if (!sql(conninfo("postgres"), "CREATE DATABASE " + name, &error))
    ADD_FAILURE() << "cannot make a test database: " << error;
  return conninfo(name);
}

OnTestServer::OnTestServer() {
  if (!TestServer::ProgramFolder().empty() && TestServer::Shared().running())
    ::setenv("DK_DATABASE", TestServer::Shared().fresh_database().c_str(), 1);
}

OnTestServer::~OnTestServer() { ::unsetenv("DK_DATABASE"); }

}  // namespace dk::testing
