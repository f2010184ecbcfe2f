/*
 * Holds the built-in first records of collection files as raw bytes and adds them through the
 * file's own buffer. CreateMissingFile makes the file, then calls AddStartingRecords if the file
 * is empty and its declaration is in the table. The records go in as one batch, so an error part
 * way does not leave half of them.
 */
#include "data/starting_records.h"

#include <cstring>
#include <span>
#include <vector>

#include "data/grading.h"

namespace dk {
namespace {

using RecordBytes = std::vector<std::byte>;

// Copies the object's bytes as they lie in memory, so Rec must be trivially copyable.
template <class Rec>
RecordBytes BytesOf(const Rec& rec) {
  RecordBytes bytes(sizeof(Rec));
  std::memcpy(bytes.data(), &rec, sizeof(Rec));
  return bytes;
}

std::vector<RecordBytes> StartingGraderRecords() {
  std::vector<RecordBytes> records;
  for (const StartingGrader& g : kStartingGraders) {
    GradersRecord rec;
    rec.CODE = g.code;
    rec.NAME = g.name;
    rec.GRADES = g.grades;
    rec.SUBGRADES = g.subgrades;
    rec.LABELS = g.labels;
    rec.QUALIFIERS = g.qualifiers;
    rec.CERTDIGITS.set_clamped(g.cert_digits);
    records.push_back(BytesOf(rec));
  }
  return records;
}

// The files that start with records, and their records.
struct StartingRecords {
  const FileDecl* file;
  std::vector<RecordBytes> (*records)();
};
constexpr StartingRecords kStartingRecords[] = {
    {.file = &kGradersDecl, .records = &StartingGraderRecords},
};

const StartingRecords* StartingRecordsOf(const FileDecl& decl) {
  // Compares addresses, not contents: a copy of a declaration would find no starting records.
  for (const StartingRecords& s : kStartingRecords)
    if (s.file == &decl) return &s;
  return nullptr;
}

}  // namespace

Status AddStartingRecords(RecordFile& file) {
  const StartingRecords* starting = StartingRecordsOf(file.decl());
  if (starting == nullptr) return Status::Ok();
  if (Status st = file.begin_batch(); !st.ok()) return st;
  for (const RecordBytes& rec : starting->records()) {
    std::memcpy(file.record().data(), rec.data(), rec.size());
    Status st = file.add();
    // The batch is rolled back when the file is closed.
    if (!st.ok() && !st.is(ErrorCode::kDuplicateKey)) return st;
  }
  return file.end_batch();
}

Status CreateMissingFile(RecordFile& file) {
  if (Status st = file.create_missing(); !st.ok()) return st;
  if (StartingRecordsOf(file.decl()) == nullptr || file.records() > 0) return Status::Ok();
  return AddStartingRecords(file);
}

}  // namespace dk
