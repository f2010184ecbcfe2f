/*
 * Checks a collection in three passes: the storage and keys of each declared file, then the
 * references between files, then the pictures. Each pass writes its findings to the stream and
 * returns a count, and the sum is the result. A reference check loads the target's values into a
 * set of texts, then reads the referring file once against it; both sides go through
 * ReferenceValue so that they compare alike. The file pass comes first because a reference whose
 * files cannot be read is skipped in silence, relying on the line already written for the file.
 */
#include "dk/collection_check.h"

#include <cstring>
#include <set>

#include "data/catalog.h"
#include "dk/collection_decls.h"
#include "dk/photo_command.h"
#include "runtime/record/database_setting.h"
#include "runtime/record/file_copy.h"
#include "runtime/record/pc_text.h"
#include "runtime/record/record_file.h"

namespace dk::housekeeping {

namespace {

// How many records of one kind of fault are listed; the rest are counted.
constexpr int kListedPerFault = 20;

// clang-format off
constexpr Reference kReferences[] = {
    {.file = &kCardDecl, .field = "NAMENUM", .target = &kPlayerDecl, .target_field = "NAMENUM",
     .what = "a card of no player"},
    {.file = &kStatsDecl, .field = "NAMENUM", .target = &kPlayerDecl, .target_field = "NAMENUM",
     .what = "a season line of no player"},
    {.file = &kInventrDecl, .field = "UNIQUENUM", .target = &kCardDecl, .target_field = "UNIQUENUM",
     .what = "a copy of no card"},
    {.file = &kAutogrpsDecl, .field = "INVUNIQUENUM", .target = &kInventrDecl,
     .target_field = "INVUNIQUE", .what = "an autograph of no copy"},
    {.file = &kMvalueDecl, .field = "INVUNIQUE", .target = &kInventrDecl,
     .target_field = "INVUNIQUE", .what = "a value of no copy"},
    {.file = &kPervalDecl, .field = "INVUNIQUE", .target = &kInventrDecl,
     .target_field = "INVUNIQUE", .what = "a personal value of no copy"},
    {.file = &kValhistDecl, .field = "UNIQUENUM", .target = &kCardDecl,
     .target_field = "UNIQUENUM", .what = "a value point of no card"},
    {.file = &kGradedDecl, .field = "INVUNIQUE", .target = &kInventrDecl,
     .target_field = "INVUNIQUE", .what = "a grade of no copy"},
    // A want names a player, a card and a grader only for the kinds that
    // need them; the others hold 0 or blank there.
    {.file = &kWantDecl, .field = "NAMENUM", .target = &kPlayerDecl, .target_field = "NAMENUM",
     .what = "a want of no player", .none_allowed = true},
    {.file = &kWantDecl, .field = "UNIQUENUM", .target = &kCardDecl, .target_field = "UNIQUENUM",
     .what = "a want of no card", .none_allowed = true},
    {.file = &kWantDecl, .field = "MINGRADER", .target = &kGradersDecl, .target_field = "CODE",
     .what = "a want of a grader not in GRADERS.DAT", .none_allowed = true},
    {.file = &kPhotosDecl, .field = "UNIQUENUM", .target = &kCardDecl,
     .target_field = "UNIQUENUM", .what = "a picture of no card"},
    // A picture of the card itself holds copy 0.
    {.file = &kPhotosDecl, .field = "INVUNIQUE", .target = &kInventrDecl,
     .target_field = "INVUNIQUE", .what = "a picture of no copy", .none_allowed = true},
    {.file = &kPhotojpgDecl, .field = "PHOTONUM", .target = &kPhotosDecl,
     .target_field = "PHOTONUM", .what = "a part of no picture"},
};
// clang-format on

// Every value of `field` in the file; false when it cannot be read (its
// own check reports why).
bool ReadValues(DataDir& dir, const FileDecl& decl, std::string_view field,
                std::set<std::string>& values) {
  RecordFile file(decl, dir);
  Status st = file.open();
  // A file that is not there holds no values, and the set stays empty: with no PLAYER.DAT every
  // card counts as a card of no player.
  if (st.is(ErrorCode::kFileNotFound)) return true;
  // Stale keys do no harm here, since the records are read in record order and no key is used.
  if (!st.ok() && !st.is(ErrorCode::kRebuildKeys)) return false;
  if (!file.set_record_order().ok()) return false;
  while ((st = file.next()).ok()) values.insert(ReferenceValue(file, field));
  // The loop ends on any status that is not ok, and only kNotAvailable means the end of the file.
  // After a read error the set is incomplete, and using it would report sound records as faults.
  return st.is(ErrorCode::kNotAvailable);
}

int CheckReference(DataDir& dir, const Reference& ref, std::ostream& out) {
  std::set<std::string> known;
  if (!ReadValues(dir, *ref.target, ref.target_field, known)) return 0;  // reported per file
  RecordFile file(*ref.file, dir);
  Status st = file.open();
  if (!st.ok() && !st.is(ErrorCode::kRebuildKeys)) return 0;
  if (!file.set_record_order().ok()) return 0;
  int faults = 0;
  while ((st = file.next()).ok()) {
    const std::string value = ReferenceValue(file, ref.field);
    // 0 or blank is looked up like any other value unless the reference allows it: a want with
    // UNIQUENUM 0 passes, while a card with NAMENUM 0 is a fault when no player has that number.
    if (known.count(value) || (ref.none_allowed && NamesNone(value))) continue;
    // The count goes on past the limit so that the total stays right: of 23 faults 20 are listed,
    // the summary line says 3 more, and 23 is returned.
    if (++faults <= kListedPerFault)
      out << ref.file->file_name << ": record " << file.pointer() << ": " << ref.field << " "
          << value << ": " << ref.what << " (" << ref.target->file_name << ")\n";
  }
  if (faults > kListedPerFault)
    out << ref.file->file_name << ": " << faults - kListedPerFault << " more records: " << ref.what
        << "\n";
  return faults;
}

bool IsCollectionFile(const FileDecl& decl) {
  for (const FileDecl* d : CollectionDecls())
    if (d == &decl) return true;
  return false;
}

// Storage and keys of one file; the number of problems.
int CheckFile(DataDir& dir, const FileDecl& decl, std::ostream& out) {
  RecordFile file(decl, dir);
  Status st = file.open();
  if (st.is(ErrorCode::kFileNotFound)) {
    // A missing file is no problem: one of the collection gets a line, any other is passed over in
    // silence.
    if (IsCollectionFile(decl))
      out << decl.file_name << ": not there yet (veld makes it at its next start)\n";
    return 0;
  }
  if (!st.ok() && !st.is(ErrorCode::kRebuildKeys)) {
    out << decl.file_name << ": " << st.text() << "\n";
    return 1;
  }
  const bool stale = st.is(ErrorCode::kRebuildKeys);
  // Taken while the file is still open; the checks below work from the folder and the declaration,
  // not from this object.
  const int64_t records = file.records();
  file.close();
  int problems = 0;
  if (Status storage = CheckFileStorage(dir, decl); !storage.ok()) {
    out << decl.file_name << ": damaged: " << storage.text() << "\n";
    ++problems;
  }
  // Once open has found the keys stale there is no need to compare them, and the line below is
  // written without the detail in brackets.
  Status keys = stale ? Status::Ok() : CheckKeyValues(dir, decl);
  if (stale || keys.is(ErrorCode::kRebuildKeys)) {
    out << decl.file_name << ": keys must be rebuilt"
        << (stale ? std::string() : " (" + keys.text() + ")")
        << " (choose Rebuild Files in veld's set-up menu)\n";
    ++problems;
  } else if (!keys.ok()) {
    out << decl.file_name << ": " << keys.text() << "\n";
    ++problems;
  }
  if (problems == 0) out << decl.file_name << ": " << records << " records, sound\n";
  return problems;
}

}  // namespace

std::span<const Reference> CheckedReferences() { return kReferences; }

// `name` must be a LONG field that the file declares. The bytes are copied out because an offset
// within a record need not be aligned for a number.
int32_t LongField(const RecordFile& file, std::string_view name) {
  const FieldDecl* f = file.decl().field(name);
  Long v;
  std::memcpy(v.bytes.data(), file.record().data() + f->offset, sizeof v.bytes);
  return v.get();
}

std::string ReferenceValue(const RecordFile& file, std::string_view name) {
  const FieldDecl* f = file.decl().field(name);
  // Numbers become text too, so that one set of strings serves both kinds of field.
  if (f->type == FieldType::kLong) return std::to_string(LongField(file, name));
  // The blanks that pad a field are cut off so that fields of different widths compare alike: "psa
  // " becomes "PSA".
  std::string text(reinterpret_cast<const char*>(file.record().data()) + f->offset, f->size);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  for (char& c : text) c = UpperPc(c);
  return text;
}

bool NamesNone(std::string_view value) { return value.empty() || value == "0"; }

int CheckCollection(const std::string& data_dir, std::ostream& out) {
  DataDir dir = ChosenDataDir(data_dir);
  int problems = 0;
  for (const FileDecl* decl : AllDecls()) problems += CheckFile(dir, *decl, out);
  for (const Reference& ref : kReferences) problems += CheckReference(dir, ref, out);
  problems += CheckPhotos(data_dir, out);
  return problems;
}

}  // namespace dk::housekeeping
