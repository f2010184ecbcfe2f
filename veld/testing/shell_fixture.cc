/*
 * Implements the fixture's helpers, which make the empty data files and read records and raw bytes
 * back, so that tests can compare what a procedure left on disk.
 */
#include "veld/testing/shell_fixture.h"

#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "runtime/testing/status_check.h"

using dk::testing::IsOk;

namespace dk::veld::testing {

int32_t LongField(const RecordFile& file, std::string_view field) {
  const FieldDecl* decl = file.decl().field(field);
  if (decl == nullptr || decl->type != FieldType::kLong) {
    ADD_FAILURE() << file.decl().file_name << " has no LONG field " << field;
    return 0;
  }
  Long value;
  // Copies the field's four bytes from the record buffer, so a record must have been read or
  // filled in before.
  std::memcpy(value.bytes.data(), file.record().data() + decl->offset, 4);
  return value.get();
}

int CountWhere(RecordFile& file, std::string_view field, int32_t value) {
  int count = 0;
  // -1 can never be mistaken for a count, not even for zero matches.
  if (!file.set_record_order().ok()) return -1;
  while (file.next().ok())
    if (LongField(file, field) == value) ++count;
  return count;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void ShellTest::CreateAllFiles() {
  for (RecordFile* file : ctx.files()) {
    ASSERT_TRUE(IsOk(file->create())) << file->decl().file_name;
    file->close();
  }
}

}  // namespace dk::veld::testing
