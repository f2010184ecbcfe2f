// A throwaway database server for the tests that run on a server: one
// cluster per test process, made in a scratch folder on first use, listening
// on 127.0.0.1 at a free port and on a private socket folder, stopped and
// removed when the process ends. The server refuses to run as root, so as
// root its folders belong to `nobody` and its commands run as that user.
//
//   TEST(ServerSide, ...) {
//     DK_REQUIRE_SERVER();  // skips only where the server package is missing
//     std::string conninfo = TestServer::Shared().fresh_database();
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace dk::testing {

class TestServer {
 public:
  // The folder of the server's programs (initdb, pg_ctl); "" when the
  // server package is not installed.
  static std::string ProgramFolder();

  // The process's server, started on first use.
  static TestServer& Shared();

  // "" when the server runs; otherwise what went wrong starting it.
  const std::string& failure() const { return failure_; }
  bool running() const { return failure_.empty(); }

  // Makes a new empty database and returns its connection string.
  std::string fresh_database();
  // The connection string of database `name`.
  std::string conninfo(const std::string& name) const;
  // Runs SQL on the database of a connection string through psql; false
  // when it fails (the error is added to `error`).
  bool sql(const std::string& conninfo, const std::string& command, std::string* error = nullptr);
  // The rows a query gives, one line each, columns separated by '|'; "" on
  // an error (which the test is told of).
  std::string query(const std::string& conninfo, const std::string& command);
  // Stops the server at once, as a crash or a power cut would; start()
  // starts it again on the same folder and port.
  void kill();
  bool start();

  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

 private:
  TestServer();
  bool init();
  // Runs a command line (as the server's user when we are root); its
  // output goes to the server's log file.
  bool run(const std::string& command) const;
  // The command line that runs `command` (a shell line without single
  // quotes) as the server's user.
  std::string as_server_user(const std::string& command) const;
  bool psql(const std::string& conninfo, const std::string& command, bool rows, std::string& out);

  std::string folder_;  // holds data/, sockets/ and server.log
  std::string bin_;
  int port_ = 0;
  int databases_ = 0;
  std::string failure_;
};

// Puts the collections of what is made after it on a fresh database of the
// test server, as a station's setting would: DK_DATABASE names it for the
// life of the object. As the first base of a fixture, the fixture's own
// collection is on the server; DK_REQUIRE_SERVER() in its SetUp then skips
// or fails where the server cannot run.
class OnTestServer {
 protected:
  OnTestServer();
  ~OnTestServer();
  OnTestServer(const OnTestServer&) = delete;
  OnTestServer& operator=(const OnTestServer&) = delete;
};

}  // namespace dk::testing

// Skips the test when the server package is not installed; fails it when
// the server is installed but does not start.
#define DK_REQUIRE_SERVER()                                                                  \
  do {                                                                                       \
    if (::dk::testing::TestServer::ProgramFolder().empty())                                  \
      GTEST_SKIP() << "the database server package (postgresql) is not installed";           \
    ASSERT_TRUE(::dk::testing::TestServer::Shared().running())                               \
        << "the test database server did not start: "                                        \
        << ::dk::testing::TestServer::Shared().failure();                                    \
  } while (0)
