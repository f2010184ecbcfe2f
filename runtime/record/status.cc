/*
 * Supplies the fixed upper-case text that the one-argument Status::Error copies into the Status it
 * builds.
 */
#include "runtime/record/status.h"

namespace dk {

std::string_view ErrorText(ErrorCode code) {
  switch (code) {
    case ErrorCode::kOk: return "";
    case ErrorCode::kFileNotFound: return "FILE NOT FOUND";
    case ErrorCode::kAccessDenied: return "ACCESS DENIED";
    case ErrorCode::kNotAvailable: return "RECORD NOT AVAILABLE";
    case ErrorCode::kNotFound: return "RECORD NOT FOUND";
    case ErrorCode::kDuplicateKey: return "CREATES DUPLICATE KEY";
    case ErrorCode::kRebuildKeys: return "KEY FILE MUST BE REBUILT";
    case ErrorCode::kNotADataFile: return "FILE IS DAMAGED OR NOT A DATA FILE";
    case ErrorCode::kOtherLayout: return "FILE HOLDS ANOTHER LAYOUT";
    case ErrorCode::kLocked: return "FILE IS IN USE BY ANOTHER PROGRAM";
    case ErrorCode::kDiskError: return "DISK READ OR WRITE FAILED";
    case ErrorCode::kNoRecord: return "NO RECORD WAS READ";
    case ErrorCode::kBadRequest: return "NO SUCH KEY OR FIELD";
    case ErrorCode::kOutOfOrder: return "OPERATION OUT OF ORDER";
  }
  // Reached only by a value that is none of the enumerators, such as a number cast to ErrorCode.
  // With no default label, a compiler that checks switches can report a new code left without a
  // text.
  return "UNKNOWN ERROR";
}

}  // namespace dk
