/*
 * Gives new records their running numbers. A fixed table ties a file to the key that numbers it
 * and to the sale field that may still hold its numbers. The highest number found in the sales
 * becomes a floor, which the record file combines with its own numbers, either to show a number
 * beforehand or to take one at the write.
 */
#include "data/numbering.h"

#include <cstring>
#include <string>

#include "data/cards.h"
#include "data/holdings.h"
#include "data/players.h"
#include "data/values.h"
#include "data/wants.h"
#include "runtime/record/field_types.h"

namespace dk {
namespace {

// A sale_field that is not empty must name a field of kCardsoldDecl, because HighestKeptBySales
// dereferences the lookup.
constexpr RunningNumber kRunningNumbers[] = {
    {.file_name = "PLAYER.DAT", .key = PLA::PLA_KEY, .sale_field = "NAMENUM"},
    {.file_name = "CARD.DAT", .key = CAR::CARD_UNIQUE, .sale_field = "UNIQUENUM"},
    {.file_name = "INVENTR.DAT", .key = INV::INV_KEY2, .sale_field = "INVUNIQUE"},
    {.file_name = "WANT.DAT", .key = WAN::WANT_NUM, .sale_field = ""},
};

Status NotNumbered(const FileDecl& file) {
  return Status::Error(ErrorCode::kBadRequest, std::string(file.file_name) + " has no running number");
}

}  // namespace

Status HighestKeptBySales(RecordFile& sales, const FileDecl& numbered, int32_t* kept) {
  const RunningNumber* rn = RunningNumberOf(numbered);
  if (rn == nullptr) return NotNumbered(numbered);
  int64_t highest = 0;
  // Wants end here before the sales are touched, so they can be numbered without a sales file.
  if (rn->sale_field.empty()) {
    *kept = 0;
    return Status::Ok();
  }
  if (Status s = sales.highest(*kCardsoldDecl.field(rn->sale_field), &highest); !s.ok())
    return s;
  *kept = static_cast<int32_t>(highest);
  return Status::Ok();
}

const RunningNumber* RunningNumberOf(const FileDecl& file) {
  for (const RunningNumber& rn : kRunningNumbers)
    if (rn.file_name == file.file_name) return &rn;
  return nullptr;
}

Status NextNumber(RecordFile& sales, RecordFile& file, int32_t* number) {
  const RunningNumber* rn = RunningNumberOf(file.decl());
  if (rn == nullptr) return NotNumbered(file.decl());
  int32_t kept = 0, next = 0;
  if (Status s = HighestKeptBySales(sales, file.decl(), &kept); !s.ok()) return s;
  // With 57 the highest in the file and 80 kept by a sale, next becomes 81.
  if (Status s = file.next_number(rn->key, kept, &next); !s.ok()) return s;
  // Clearing waits until both fallible steps have succeeded, so an error leaves the caller's
  // buffer intact.
  file.clear();
  Long value;
  value.set(next);
  const FieldDecl& field = *file.decl().field(rn->key.decl().components[0]);
  std::memcpy(file.record().data() + field.offset, value.bytes.data(), sizeof value.bytes);
  *number = next;
  return Status::Ok();
}

Status AddNumbered(RecordFile& sales, RecordFile& file) {
  const RunningNumber* rn = RunningNumberOf(file.decl());
  if (rn == nullptr) return NotNumbered(file.decl());
  int32_t kept = 0;
  if (Status s = HighestKeptBySales(sales, file.decl(), &kept); !s.ok()) return s;
  return file.add_numbered(rn->key, kept);
}

}  // namespace dk
