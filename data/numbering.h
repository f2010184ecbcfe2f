// Running numbers of players, cards, inventory items and wants.
//
// A new player, card or item takes one above every number its file holds,
// has ever given, or that a sale still refers to: a sale keeps the player,
// card and item it sold after they are deleted (selling every copy deletes
// the item), so a number is never given again to another record that the
// sale would then meet. The number is taken again at the write, inside the
// add's transaction, so two programs adding at once both store their
// records under different numbers.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/record/record_file.h"

namespace dk {

// A file's running number: the first component of `key`.
struct RunningNumber {
  std::string_view file_name;  // "PLAYER.DAT"
  KeyRef key;                  // PLA:PLA_KEY
  std::string_view sale_field;  // the CARDSOLD.DAT field that keeps it: "NAMENUM";
                                // "" when no sale refers to the file's records
};

// The running number of the file declared by `file`; nullptr for a file
// without one.
const RunningNumber* RunningNumberOf(const FileDecl& file);

// Sets *kept to the highest running number of `numbered` that a sale still
// refers to (0 when none); reads every sale. 95 for a file without a
// running number; on an error *kept is unchanged.
// REQUIRES: `sales` is CARDSOLD.DAT.
Status HighestKeptBySales(RecordFile& sales, const FileDecl& numbered, int32_t* kept);

// Sets *number to the number a new record of `file` (a file with a running
// number; `sales` is CARDSOLD.DAT) gets now, clears the record buffer and stores the
// number in it, so the caller fills in the rest. The add itself takes the
// number again (AddNumbered). 40 when no higher number is left, 95 for a
// file without a running number; on any error *number and the buffer are
// not set.
Status NextNumber(RecordFile& sales, RecordFile& file, int32_t* number);

// Adds the buffer of `file` as a new record under the running number taken
// inside the add's transaction (RecordFile::add_numbered); on success the
// buffer holds the number given. 95 for a file without a running number.
Status AddNumbered(RecordFile& sales, RecordFile& file);

}  // namespace dk
