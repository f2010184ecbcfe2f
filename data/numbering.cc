#include "data/numbering.h"

#include <cstring>
#include <limits>

#include "runtime/record/field_types.h"

namespace dk {
namespace {

const FieldDecl& NumberField(const RecordFile& file, KeyRef key) {
  return *file.decl().field(key.decl().components[0]);
}

int32_t ReadLong(const RecordFile& file, const FieldDecl& field) {
  Long value;
  std::memcpy(value.bytes.data(), file.record().data() + field.offset, sizeof value.bytes);
  return value.get();
}

void WriteLong(RecordFile& file, const FieldDecl& field, int32_t number) {
  Long value;
  value.set(number);
  std::memcpy(file.record().data() + field.offset, value.bytes.data(), sizeof value.bytes);
}

}  // namespace

Status HighestNumber(RecordFile& file, KeyRef key, int32_t* highest) {
  // A previous read right after set(key) gives the last record in key
  // order: the one with the highest number.
  if (Status s = file.set(key); !s.ok()) return s;
  Status s = file.previous();
  if (s.is(ErrorCode::kNotAvailable)) {
    *highest = 0;
    return Status::Ok();
  }
  if (!s.ok()) return s;
  *highest = ReadLong(file, NumberField(file, key));
  return Status::Ok();
}

Status NextNumber(RecordFile& file, KeyRef key, int32_t* number) {
  int32_t highest = 0;
  if (Status s = HighestNumber(file, key, &highest); !s.ok()) return s;
  if (highest == std::numeric_limits<int32_t>::max())
    return Status::Error(ErrorCode::kDuplicateKey, "NO HIGHER NUMBER LEFT");
  file.clear();
  WriteLong(file, NumberField(file, key), highest + 1);
  *number = highest + 1;
  return Status::Ok();
}

}  // namespace dk
