// Word of the writes that other programs, on any station, make to a
// collection kept on a database server.
//
// Every write on the server names the file it wrote in a notification on
// the channel kChangesChannel, which the server hands to the sessions that
// listen when the write commits. A ChangeWatch listens on a connection of
// its own and tells which files were written, without waiting for any.
// On a folder's files it hears nothing (on_server() is false).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "runtime/record/record_file.h"

namespace dk {

inline constexpr const char kChangesChannel[] = "dk_changes";

class ChangeWatch {
 public:
  explicit ChangeWatch(const DataDir& dir);
  ~ChangeWatch();
  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;

  bool on_server() const { return !conninfo_.empty(); }
  // Adds to `files` the name of each file written since the last call (by
  // this program too). Listening starts at the first call. When the
  // connection was lost, word of what was written meanwhile is lost with
  // it: once it is made again, "" is added, for any file. A connection is
  // tried again at most every few seconds.
  void take(std::set<std::string>& files);
  // The connection's socket, readable when word came; -1 when none.
  int socket() const;

 private:
  struct Listener;
  std::string conninfo_;
  int lock_timeout_ms_;
  std::unique_ptr<Listener> listener_;
  bool listened_ = false;  // a connection listened before: one made again lost word
  int64_t next_try_ms_ = 0;
};

}  // namespace dk
