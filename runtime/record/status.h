// Error codes and texts of the record file services.
//
// Every record operation returns a Status. Code 0 with an empty text is
// success; every other code is declared once below, beside its text. The
// application tests 2, 33, 35, 40 and 46 by number; the rest are reported
// to the user through the stop message.
#pragma once

#include <string>
#include <string_view>

namespace dk {

enum class ErrorCode : int {
  kOk = 0,
  kFileNotFound = 2,        // "FILE NOT FOUND"
  kAccessDenied = 5,        // "ACCESS DENIED"
  kNotAvailable = 33,       // "RECORD NOT AVAILABLE" (past either end)
  kNotFound = 35,           // "RECORD NOT FOUND"
  kDuplicateKey = 40,       // "CREATES DUPLICATE KEY"
  kRebuildKeys = 46,        // "KEY FILE MUST BE REBUILT"
  kNotADataFile = 90,       // the file is not one of ours or is damaged
  kOtherLayout = 91,        // the file holds another file's records
  kLocked = 92,             // another program holds the file too long
  kDiskError = 93,          // the disk refused a read or a write
  kNoRecord = 94,           // put or delete with no record read before
  kBadRequest = 95,         // a key or field that the file does not have
  kOutOfOrder = 96,         // next() before any set, a batch inside a batch, ...
};

// The text of kAccessDenied when reading is allowed and only writing is not.
inline constexpr std::string_view kReadOnlyText = "READ ONLY";

// The fixed text of a code ("RECORD NOT FOUND"); "" for kOk.
std::string_view ErrorText(ErrorCode code);

class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(ErrorCode code) { return Status(code, std::string(ErrorText(code))); }
  // An error with a more specific text than the code's own (a damaged file
  // names what is wrong with it).
  static Status Error(ErrorCode code, std::string text) { return Status(code, std::move(text)); }

  bool ok() const { return code_ == ErrorCode::kOk; }
  ErrorCode code() const { return code_; }
  int number() const { return static_cast<int>(code_); }
  const std::string& text() const { return text_; }

  bool is(ErrorCode code) const { return code_ == code; }
  bool operator==(ErrorCode code) const { return code_ == code; }

 private:
  Status(ErrorCode code, std::string text) : code_(code), text_(std::move(text)) {}
  ErrorCode code_ = ErrorCode::kOk;
  std::string text_;
};

}  // namespace dk
