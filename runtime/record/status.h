// Error codes and texts of the record file services.
//
// Every record operation returns a Status. Code 0 with an empty text is
// success; every other code is declared below, and its text once, in
// kErrorTexts. The application tests 2, 33, 35, 40 and 46 by number; the
// rest are reported to the user through the stop message.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace dk {

enum class ErrorCode : int {
  kOk = 0,
  kFileNotFound = 2,
  kAccessDenied = 5,
  kNotAvailable = 33,  // past either end of the file
  kNotFound = 35,
  kDuplicateKey = 40,
  kRebuildKeys = 46,
  kNotADataFile = 90,  // the file is not one of ours or is damaged
  kOtherLayout = 91,   // the file holds another file's records
  kLocked = 92,        // another program holds the file too long
  kDiskError = 93,     // the disk refused a read or a write
  kNoRecord = 94,      // put or delete with no record read before
  kBadRequest = 95,    // a key or field that the file does not have
  kOutOfOrder = 96,    // next() before any set, a batch inside a batch, ...
  kServerLost = 97,    // the database server does not answer
  kDiskFull = 98,      // the disk (or the user's quota) has no room for a write
};

// The fixed text of each code: the one place it is written.
struct ErrorCodeText {
  ErrorCode code;
  std::string_view text;
};
inline constexpr ErrorCodeText kErrorTexts[] = {
    {ErrorCode::kOk, ""},
    {ErrorCode::kFileNotFound, "FILE NOT FOUND"},
    {ErrorCode::kAccessDenied, "ACCESS DENIED"},
    {ErrorCode::kNotAvailable, "RECORD NOT AVAILABLE"},
    {ErrorCode::kNotFound, "RECORD NOT FOUND"},
    {ErrorCode::kDuplicateKey, "CREATES DUPLICATE KEY"},
    {ErrorCode::kRebuildKeys, "KEY FILE MUST BE REBUILT"},
    {ErrorCode::kNotADataFile, "FILE IS DAMAGED OR NOT A DATA FILE"},
    {ErrorCode::kOtherLayout, "FILE HOLDS ANOTHER LAYOUT"},
    {ErrorCode::kLocked, "FILE IS IN USE BY ANOTHER PROGRAM"},
    {ErrorCode::kDiskError, "DISK READ OR WRITE FAILED"},
    {ErrorCode::kNoRecord, "NO RECORD WAS READ"},
    {ErrorCode::kBadRequest, "NO SUCH KEY OR FIELD"},
    {ErrorCode::kOutOfOrder, "OPERATION OUT OF ORDER"},
    {ErrorCode::kServerLost, "THE SERVER IS NOT ANSWERING"},
    {ErrorCode::kDiskFull, "THE DISK IS FULL"},
};

constexpr bool EachCodeHasOneText() {
  for (size_t i = 0; i < std::size(kErrorTexts); ++i)
    for (size_t j = i + 1; j < std::size(kErrorTexts); ++j)
      if (kErrorTexts[i].code == kErrorTexts[j].code) return false;
  return true;
}
static_assert(EachCodeHasOneText(), "a code is given two texts in kErrorTexts");

// The text of kAccessDenied when reading is allowed and only writing is not.
inline constexpr std::string_view kReadOnlyText = "READ ONLY";

// The fixed text of a code ("RECORD NOT FOUND"); "" for kOk, "UNKNOWN ERROR"
// for a number that is no code.
constexpr std::string_view ErrorText(ErrorCode code) {
  for (const ErrorCodeText& entry : kErrorTexts)
    if (entry.code == code) return entry.text;
  return "UNKNOWN ERROR";
}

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
