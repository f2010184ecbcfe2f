/*
 * Keeps one PostgreSQL session listening and empties its notifications into the caller's set.
 * take() does the work: it drops a lost connection, makes a new one once the retry time has come,
 * then collects what arrived.
 */
#include "runtime/record/change_watch.h"

#include <chrono>

#include "runtime/record/server_db.h"

namespace dk {

namespace {

constexpr int64_t kRetryMs = 5000;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct ChangeWatch::Listener {
  server::Conn conn;
};

// A refused directory leaves conninfo_ empty, so take() does nothing.
ChangeWatch::ChangeWatch(const DataDir& dir)
    : conninfo_(dir.refusal().ok() ? dir.database() : std::string()),
      lock_timeout_ms_(dir.lock_timeout_ms()) {}

ChangeWatch::~ChangeWatch() = default;

int ChangeWatch::socket() const {
  return listener_ && listener_->conn.valid() ? PQsocket(listener_->conn.get()) : -1;
}

void ChangeWatch::take(std::set<std::string>& files) {
  if (!on_server()) return;
  if (listener_ && listener_->conn.lost()) listener_.reset();
  if (!listener_) {
    if (NowMs() < next_try_ms_) return;
    auto made = std::make_unique<Listener>();
    if (!made->conn.connect(conninfo_, lock_timeout_ms_).ok() ||
        !made->conn.exec(std::string("LISTEN ") + kChangesChannel).ok()) {
      next_try_ms_ = NowMs() + kRetryMs;
      return;
    }
    listener_ = std::move(made);
    if (listened_) files.insert("");
    listened_ = true;
  }
  PGconn* conn = listener_->conn.get();
  // PQnotifies reads nothing from the socket itself, so input must be taken in first.
  if (PQconsumeInput(conn) == 0) {
    listener_.reset();
    next_try_ms_ = NowMs() + kRetryMs;
    return;
  }
  while (PGnotify* word = PQnotifies(conn)) {
    files.insert(word->extra != nullptr ? word->extra : "");
    // libpq allocates each notification and leaves freeing it to the caller.
    PQfreemem(word);
  }
}

}  // namespace dk
