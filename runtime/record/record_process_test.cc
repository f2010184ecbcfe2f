// Record files under other processes: killed writers and writers at the same
// time. The children are forked while the parent holds no open file.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime/record/record_file.h"
#include "runtime/record/record_test_util.h"
#include "runtime/testing/status_check.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk {
namespace {

using testing::ItemFile;
using testing::kIdKey;
using testing::kItemDecl;
using testing::ScratchDir;
using testing::SetItem;

// The database of the test on the server ("" on the files); the children
// forked by a test inherit it.
std::string g_database;

// The data directory of `path` on the test's backend.
DataDir Dir(const std::string& path) {
  DataDir dir(path);
  dir.set_database(g_database);
  return dir;
}

// Every test here runs on the files and on the server.
class OnBackend : public ::testing::TestWithParam<testing::Backend> {
 protected:
  void SetUp() override {
    DK_REQUIRE_BACKEND(GetParam());
    fresh_database();
  }
  // A new empty database on the server (nothing to do on the files).
  void fresh_database() {
    g_database = GetParam() == testing::Backend::kServer
                     ? testing::TestServer::Shared().fresh_database()
                     : "";
  }
};
using KilledWriter = OnBackend;
using KilledCreate = OnBackend;
using TwoCreators = OnBackend;
using TwoWriters = OnBackend;
using Locking = OnBackend;

// id -> name of every record of a file, read in record order, and checked
// against the ID_KEY order when the keys are current.
std::map<int, std::string> Contents(ItemFile& f, bool check_keys) {
  // The key is the ID in both maps; the name tells only in what order the file was read. A record
  // missing from ID_KEY, or stored with another name, shows as a difference between them.
  std::map<int, std::string> by_pointer;
  EXPECT_TRUE(IsOk(f.set_record_order()));
  Status st;
  while ((st = f.next()).ok()) {
    EXPECT_TRUE(by_pointer.emplace(f->ID, f->NAME.str()).second) << "ID twice: " << f->ID;
  }
  // The loop ends on any failure. This check tells the normal end from a read error, which would
  // otherwise pass for a shorter file.
  EXPECT_TRUE(HasCode(st, ErrorCode::kNotAvailable)) << st.text();
  if (check_keys) {
    std::map<int, std::string> by_key;
    int last = INT32_MIN;
    EXPECT_TRUE(IsOk(f.set(kIdKey)));
    while ((st = f.next()).ok()) {
      EXPECT_LT(last, f->ID) << "ID_KEY out of order";
      last = f->ID;
      by_key.emplace(f->ID, f->NAME.str());
    }
    EXPECT_TRUE(HasCode(st, ErrorCode::kNotAvailable)) << st.text();
    EXPECT_EQ(by_key, by_pointer) << "ID_KEY does not hold every record";
  }
  return by_pointer;
}

// ---- Killed writer ---------------------------------------------------------------

// What the child tells the parent, one fixed-size message per write(), so
// that a message is either wholly in the pipe or not at all.
struct Message {
  // Calls are made one at a time, so at most the last 'I' in the pipe has no 'D' after it. That is
  // the one call whose outcome the parent cannot know.
  char phase;  // 'I' about to call, 'D' the call returned success
  char op;     // 'A' add, 'P' put, 'E' erase, 'X' append, 'B' build,
               // 'T' a batch adding ids id, id + 1 and id + 2
  int32_t id;
  char name[12];
};

void Send(int fd, char phase, char op, int id, const std::string& name) {
  // Zeroed first, and at most 11 characters are copied, so name ends in a NUL whatever the length
  // given.
  Message m{};
  m.phase = phase;
  m.op = op;
  m.id = id;
  std::strncpy(m.name, name.c_str(), sizeof m.name - 1);
  // _exit and not exit: a forked child must not run the test program's exit handlers or flush its
  // copied output buffers.
  if (::write(fd, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(3);
}

// The child: writes at random until killed. Exits with 2 on an unexpected error.
[[noreturn]] void Writer(const std::string& path, int fd, unsigned seed) {
  DataDir dir = Dir(path);
  ItemFile f(kItemDecl, dir);
  Status st = f.open();
  if (st.is(ErrorCode::kRebuildKeys)) st = f.build();
  if (!st.ok()) _exit(2);
  std::map<int, Pointer> pointers;  // the records and where they are
  int next_id = 1;
  if (!f.set_record_order().ok()) _exit(2);
  while (f.next().ok()) {
    pointers[f->ID] = f.pointer();
    next_id = std::max(next_id, f->ID + 1);
  }
  std::mt19937 rng(seed);
  for (int n = 0; n < 100000; ++n) {
    const int dice = static_cast<int>(rng() % 20);
    const std::string name = "N" + std::to_string(rng() % 100000);
    auto pick = [&]() {
      auto it = pointers.begin();
      std::advance(it, rng() % pointers.size());
      return it;
    };
    if (dice < 8 || pointers.size() < 3) {
      const int id = next_id++;
      const bool append = dice == 7;
      Send(fd, 'I', append ? 'X' : 'A', id, name);
      SetItem(f, id, name, 2000, std::to_string(id));
      if (!(append ? f.append() : f.add()).ok()) _exit(2);
      pointers[id] = f.pointer();
      Send(fd, 'D', append ? 'X' : 'A', id, name);
    } else if (dice < 15) {
      auto it = pick();
      Send(fd, 'I', 'P', it->first, name);
      if (!f.get(it->second).ok()) _exit(2);
      f->NAME = name;
      if (!f.put().ok()) _exit(2);
      Send(fd, 'D', 'P', it->first, name);
    } else if (dice < 19) {
      auto it = pick();
      Send(fd, 'I', 'E', it->first, "");
      if (!f.get(it->second).ok() || !f.erase().ok()) _exit(2);
      Send(fd, 'D', 'E', it->first, "");
      pointers.erase(it);
    } else if (dice == 19 && rng() % 2) {
      const int first = next_id;
      Send(fd, 'I', 'T', first, name);
      if (!f.begin_batch().ok()) _exit(2);
      for (int id = first; id < first + 3; ++id) {
        SetItem(f, id, name, 2000, std::to_string(id));
        if (!f.add().ok()) _exit(2);
        pointers[id] = f.pointer();
      }
      if (!f.end_batch().ok()) _exit(2);
      next_id += 3;
      Send(fd, 'D', 'T', first, name);
    } else {
      Send(fd, 'I', 'B', 0, "");
      if (!f.build().ok()) _exit(2);
      Send(fd, 'D', 'B', 0, "");
    }
  }
  _exit(0);
}

void Apply(const Message& m, std::map<int, std::string>& model) {
  switch (m.op) {
    case 'A':
    case 'X':
    case 'P':
      model[m.id] = m.name;
      break;
    case 'E':
      model.erase(m.id);
      break;
    case 'T':
      for (int id = m.id; id < m.id + 3; ++id) model[id] = m.name;
      break;
    // A build changes keys and no record, so 'B' leaves the model as it is.
    default:
      break;
  }
}

int KillRuns() {
  const char* env = std::getenv("DK_KILL_RUNS");
  // atoi gives 0 for text that is no number; max turns that, and negative values, into one run.
  return env ? std::max(1, std::atoi(env)) : 20;
}

TEST_P(KilledWriter, FileHoldsExactlyTheReturnedWrites) {
  ScratchDir scratch;
  {
    DataDir dir = Dir(scratch.path());
    ItemFile f(kItemDecl, dir);
    ASSERT_TRUE(IsOk(f.create()));
  }
  std::map<int, std::string> model;
  std::mt19937 rng(12345);
  int opened_stale = 0, in_flight_done = 0;
  for (int run = 0; run < KillRuns(); ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      Writer(scratch.path(), fds[1], static_cast<unsigned>(run));
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 60000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << WEXITSTATUS(status);

    std::optional<Message> in_flight;
    Message m;
    while (::read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) {
      if (m.phase == 'I') {
        in_flight = m;
      } else {
        Apply(m, model);
        in_flight.reset();
      }
    }
    ::close(fds[0]);

    DataDir dir = Dir(scratch.path());
    ItemFile f(kItemDecl, dir);
    Status st = f.open();
    if (st.is(ErrorCode::kRebuildKeys)) {
      ++opened_stale;
      st = f.build();
    }
    ASSERT_TRUE(IsOk(st)) << st.text();
    std::map<int, std::string> found = Contents(f, true);
    if (found != model && in_flight) {
      Apply(*in_flight, model);  // the call was made but had not returned
      ++in_flight_done;
    }
    ASSERT_EQ(found, model);
  }
  // Not a check: shows that the loop met the interesting cases.
  std::printf("kill runs: %d, opened with 46: %d, unreported write found: %d, records: %zu\n",
              KillRuns(), opened_stale, in_flight_done, model.size());
}

// ---- Killed first start ----------------------------------------------------------

// Everything in `path` but the data file and its side files.
std::vector<std::string> Leftovers(const std::string& path) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(path)) {
    const std::string name = e.path().filename().string();
    // A "-journal" file is not excused here, so one left behind counts as a leftover.
    if (name != "ITEMS.DAT" && name != "ITEMS.DAT-wal" && name != "ITEMS.DAT-shm")
      found.push_back(name);
  }
  return found;
}

TEST_P(KilledCreate, LeavesNoFileOrAWholeEmptyOne) {
  std::mt19937 rng(777);
  int absent = 0, whole = 0;
  for (int run = 0; run < KillRuns(); ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ScratchDir scratch;
    fresh_database();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      DataDir dir = Dir(scratch.path());
      ItemFile f(kItemDecl, dir);
      _exit(f.create().ok() ? 0 : 2);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 12000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "create failed by itself";

    DataDir dir = Dir(scratch.path());
    ItemFile f(kItemDecl, dir);
    Status st = f.open();
    if (st.is(ErrorCode::kFileNotFound)) {
      ++absent;
      ASSERT_TRUE(IsOk(f.create()));
    } else {
      ASSERT_TRUE(IsOk(st)) << st.text();
      ++whole;
    }
    EXPECT_EQ(f.records(), 0);
    SetItem(f, 1, "ONE");
    EXPECT_TRUE(IsOk(f.add()));
    f.close();
    EXPECT_THAT(Leftovers(scratch.path()), ::testing::IsEmpty());
  }
  std::printf("killed creates: %d, no file after: %d, whole empty file after: %d\n", KillRuns(),
              absent, whole);
}

TEST_P(TwoCreators, BothEndWithOneFileHoldingBothRecords) {
  ScratchDir scratch;
  pid_t pids[2];
  for (int w = 0; w < 2; ++w) {
    pids[w] = ::fork();
    ASSERT_GE(pids[w], 0);
    if (pids[w] == 0) {
      DataDir dir = Dir(scratch.path());
      ItemFile f(kItemDecl, dir);
      Status st = f.open();
      if (st.is(ErrorCode::kFileNotFound)) st = f.create_missing();
      if (!st.ok()) {
        std::fprintf(stderr, "writer %d: %s\n", w, st.text().c_str());
        _exit(2);
      }
      SetItem(f, 10 + w, "W" + std::to_string(w));
      _exit(f.add().ok() ? 0 : 3);
    }
  }
  for (pid_t p : pids) {
    int status = 0;
    ::waitpid(p, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  DataDir dir = Dir(scratch.path());
  ItemFile f(kItemDecl, dir);
  ASSERT_TRUE(IsOk(f.open()));
  EXPECT_EQ(Contents(f, true), (std::map<int, std::string>{{10, "W0"}, {11, "W1"}}));
  f.close();
  EXPECT_THAT(Leftovers(scratch.path()), ::testing::IsEmpty());
}

// A program that found the file missing while another made it and added a
// record meanwhile opens that file: the record stays.
TEST_P(TwoCreators, FileMadeMeanwhileIsOpenedNotEmptied) {
  ScratchDir scratch;
  DataDir dir = Dir(scratch.path());
  ItemFile late(kItemDecl, dir);
  ASSERT_TRUE(HasCode(late.open(), ErrorCode::kFileNotFound));
  {
    DataDir other_dir = Dir(scratch.path());
    ItemFile first(kItemDecl, other_dir);
    ASSERT_TRUE(IsOk(first.create()));
    SetItem(first, 7, "FIRST");
    ASSERT_TRUE(IsOk(first.add()));
  }
  ASSERT_TRUE(IsOk(late.create_missing()));
  EXPECT_EQ(Contents(late, true), (std::map<int, std::string>{{7, "FIRST"}}));
}

// ---- Two writers ----------------------------------------------------------------

// Each writer adds its own records (ids from `base`), renames each, and
// tries to add the shared records 1..kShared, which only one of the two
// may get. Exits with 0, or 2 on an error other than 40 or a lock timeout.
constexpr int kOwn = 150;
// The shared ids 1 to 40 stay clear of the writers' own, 1000 to 1149 and 2000 to 2149, so the two
// compete for these alone.
constexpr int kShared = 40;

[[noreturn]] void TwoWriter(const std::string& path, int base, int report_fd) {
  DataDir dir = Dir(path);
  dir.set_lock_timeout_ms(10000);
  ItemFile f(kItemDecl, dir);
  int32_t got_shared[kShared] = {};
  int locked = 0;
  auto retry = [&](auto op) {
    for (;;) {
      Status st = op();
      if (!st.is(ErrorCode::kLocked)) return st;
      ++locked;
    }
  };
  for (int i = 0; i < kOwn; ++i) {
    const int id = base + i;
    SetItem(f, id, "W" + std::to_string(id), 2000, std::to_string(id));
    if (!retry([&] { return f.add(); }).ok()) _exit(2);
    if (i < kShared) {
      SetItem(f, i + 1, "SHARED", 2000, std::to_string(i + 1));
      Status st = retry([&] { return f.add(); });
      if (st.ok())
        got_shared[i] = 1;
      else if (!st.is(ErrorCode::kDuplicateKey))
        _exit(2);
    }
    f->ID = id;
    if (!retry([&] { return f.get(kIdKey); }).ok()) _exit(2);
    f->NAME = "R" + std::to_string(id);
    if (!retry([&] { return f.put(); }).ok()) _exit(2);
  }
  if (::write(report_fd, got_shared, sizeof got_shared) != sizeof got_shared) _exit(3);
  if (::write(report_fd, &locked, sizeof locked) != sizeof locked) _exit(3);
  _exit(0);
}

TEST_P(TwoWriters, NoLostRecordNoCorruption) {
  ScratchDir scratch;
  {
    DataDir dir = Dir(scratch.path());
    ItemFile f(kItemDecl, dir);
    ASSERT_TRUE(IsOk(f.create()));
  }
  const int bases[2] = {1000, 2000};
  pid_t pids[2];
  int fds[2][2];
  for (int w = 0; w < 2; ++w) {
    ASSERT_EQ(::pipe(fds[w]), 0);
    pids[w] = ::fork();
    ASSERT_GE(pids[w], 0);
    if (pids[w] == 0) {
      ::close(fds[w][0]);
      TwoWriter(scratch.path(), bases[w], fds[w][1]);
    }
    ::close(fds[w][1]);
  }

  // Meanwhile this process reads: always in order, never an error.
  DataDir dir = Dir(scratch.path());
  ItemFile reader(kItemDecl, dir);
  int passes = 0;
  for (;;) {
    int alive = 0;
    for (pid_t p : pids) alive += ::waitpid(p, nullptr, WNOHANG) == 0 ? 1 : 0;
    if (alive < 2) break;
    ASSERT_TRUE(IsOk(reader.set(kIdKey)));
    int last = INT32_MIN;
    Status st;
    while ((st = reader.next()).ok()) {
      ASSERT_LT(last, reader->ID);
      last = reader->ID;
    }
    ASSERT_TRUE(HasCode(st, ErrorCode::kNotAvailable)) << st.text();
    ++passes;
  }
  reader.close();

  int shared_total[kShared] = {};
  int locked_total = 0;
  for (int w = 0; w < 2; ++w) {
    int status = 0;
    ::waitpid(pids[w], &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << w << " failed";
    int32_t got[kShared];
    int locked = 0;
    ASSERT_EQ(::read(fds[w][0], got, sizeof got), static_cast<ssize_t>(sizeof got));
    ASSERT_EQ(::read(fds[w][0], &locked, sizeof locked), static_cast<ssize_t>(sizeof locked));
    ::close(fds[w][0]);
    for (int i = 0; i < kShared; ++i) shared_total[i] += got[i];
    locked_total += locked;
  }
  for (int i = 0; i < kShared; ++i) EXPECT_EQ(shared_total[i], 1) << "shared record " << i + 1;

  ItemFile f(kItemDecl, dir);
  ASSERT_TRUE(IsOk(f.open()));
  std::map<int, std::string> found = Contents(f, true);
  EXPECT_EQ(found.size(), static_cast<size_t>(2 * kOwn + kShared));
  for (int base : bases)
    for (int i = 0; i < kOwn; ++i) EXPECT_EQ(found[base + i], "R" + std::to_string(base + i));
  std::printf("reader passes while writing: %d, lock timeouts retried: %d\n", passes, locked_total);
}

// Another program's transaction holds the file: a write waits the lock
// timeout, fails with kLocked and leaves nothing behind; reads go on.
TEST_P(Locking, WriteThatCannotLockFailsAndWritesNothing) {
  ScratchDir scratch;
  DataDir dir = Dir(scratch.path());
  dir.set_lock_timeout_ms(150);
  ItemFile holder(kItemDecl, dir);
  ItemFile waiter(kItemDecl, dir);
  ASSERT_TRUE(IsOk(holder.create()));
  SetItem(holder, 1, "ONE", 2000, "1");
  ASSERT_TRUE(IsOk(holder.add()));

  ASSERT_TRUE(IsOk(holder.begin_batch()));
  SetItem(holder, 2, "TWO", 2000, "2");
  ASSERT_TRUE(IsOk(holder.add()));
  SetItem(waiter, 3, "THREE", 2000, "3");
  const auto start = std::chrono::steady_clock::now();
  Status st = waiter.add();
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(HasCode(st, ErrorCode::kLocked));
  EXPECT_EQ(st.text(), "FILE IS IN USE BY ANOTHER PROGRAM");
  EXPECT_GE(waited, std::chrono::milliseconds(140));
  EXPECT_TRUE(HasCode(waiter.begin_batch(), ErrorCode::kLocked));
  EXPECT_EQ(waiter.records(), 1) << "reads see the last commit";
  ASSERT_TRUE(IsOk(holder.end_batch()));

  EXPECT_EQ(waiter.records(), 2);
  SetItem(waiter, 3, "THREE", 2000, "3");
  EXPECT_TRUE(IsOk(waiter.add()));
  ASSERT_TRUE(IsOk(waiter.set(kIdKey)));
  EXPECT_THAT(testing::ReadIds(waiter), ::testing::ElementsAre(1, 2, 3));
}

DK_BACKEND_TESTS(KilledWriter);
DK_BACKEND_TESTS(KilledCreate);
DK_BACKEND_TESTS(TwoCreators);
DK_BACKEND_TESTS(TwoWriters);
DK_BACKEND_TESTS(Locking);

}  // namespace
}  // namespace dk
