#include "dk/transfer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "data/starting_records.h"
#include "dk/collection_decls.h"
#include "dk/field_text.h"
#include "dk/import_references.h"
#include "runtime/record/collection_copy.h"
#include "runtime/record/database_setting.h"
#include "runtime/record/file_users.h"
#include "runtime/record/record_file.h"
#include "runtime/record/scratch_folder.h"
#include "runtime/text/csv_reader.h"
#include "runtime/text/csv_writer.h"

namespace dk::housekeeping {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The exported columns of a file: its stored fields, then the memo.
std::vector<std::string> ColumnNames(const FileDecl& decl) {
  std::vector<std::string> names;
  for (const FieldDecl& f : decl.fields)
    if (f.type != FieldType::kGroup) names.emplace_back(f.name);
  if (!decl.memo.name.empty()) names.emplace_back(decl.memo.name);
  return names;
}

// Walks the fields in the same order and with the same GROUP test as ColumnNames, so that value n
// stands under name n; change the two together.
std::vector<std::string> RecordValues(RecordFile& file) {
  std::vector<std::string> values;
  for (const FieldDecl& f : file.decl().fields)
    if (f.type != FieldType::kGroup) values.push_back(FieldValueText(f, file.record()));
  if (!file.decl().memo.name.empty()) values.push_back(MemoText(file.memo()));
  return values;
}

nlohmann::ordered_json JsonRecord(RecordFile& file) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const FieldDecl& f : file.decl().fields) {
    if (f.type == FieldType::kGroup) continue;
    std::string text = FieldValueText(f, file.record());
    auto value = nlohmann::ordered_json(text);
    // Number fields go through their decimal text, so an amount stored as 123456 with two decimals
    // becomes the JSON number 1234.56. With exceptions off, parse marks a bad text as discarded
    // instead of throwing.
    if (f.type != FieldType::kString && !f.date) {
      // A REAL that is no finite number stays a text: JSON has no such number.
      auto number = nlohmann::ordered_json::parse(text, nullptr, false);
      if (!number.is_discarded()) value = std::move(number);
    }
    object[std::string(f.name)] = std::move(value);
  }
  if (!file.decl().memo.name.empty()) object[std::string(file.decl().memo.name)] = MemoText(file.memo());
  return object;
}

std::string FileError(const FileDecl& decl, const Status& st) {
  return std::string(decl.file_name) + ": " + st.text();
}

// Exports one file; "" or the error. *records is the count written.
std::string ExportFile(RecordFile& file, const std::string& path, ExportFormat format,
                       int64_t* records) {
  // Binary mode keeps the line ends as the CSV writer makes them on each platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return path + ": cannot be written";
  // CSV records go out as they are read, but the JSON array is held in memory whole and written
  // after the last record.
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  if (format == ExportFormat::kCsv) out << CsvRecord(ColumnNames(file.decl()));
  if (Status st = file.set_record_order(); !st.ok()) return FileError(file.decl(), st);
  *records = 0;
  for (;;) {
    Status st = file.next();
    // kNotAvailable is the normal end of the records; other failures end the export with an error.
    if (st.is(ErrorCode::kNotAvailable)) break;
    if (!st.ok()) return FileError(file.decl(), st);
    if (format == ExportFormat::kCsv)
      out << CsvRecord(RecordValues(file));
    else
      array.push_back(JsonRecord(file));
    ++*records;
  }
  if (format == ExportFormat::kJson) out << array.dump(1) << "\n";
  // Closing flushes what is still buffered, so a full disk may show only here; the stream is
  // tested after it, not before.
  out.close();
  if (!out) return path + ": cannot be written";
  return "";
}

// What the header of an exported file holds: for each CSV column the field
// it fills (nullptr for the memo).
struct ColumnMap {
  std::vector<const FieldDecl*> fields;
};

// Columns may stand in any order, but each exported column must be there exactly once. A header
// starting "LAST,NAMENUM" puts LAST's declaration in map.fields[0] and NAMENUM's in map.fields[1],
// and ImportFile then stores by that index.
std::string MapHeader(const FileDecl& decl, const CsvReader& csv, ColumnMap& map) {
  const std::string where = csv.label() + ": line 1: ";
  std::map<std::string, int> seen;
  for (const std::string& name : csv.header()) {
    // The count before the increment is 0 at the first sight of a name, so the second one is
    // refused.
    if (seen[name]++) return where + "column " + name + " appears twice";
    const FieldDecl* f = decl.field(name);
    // A GROUP is not exported, so its name is treated as unknown.
    if (f != nullptr && f->type == FieldType::kGroup) f = nullptr;
    if (f == nullptr && (decl.memo.name.empty() || name != decl.memo.name))
      return where + "column " + name + " is no field of " + std::string(decl.file_name);
    map.fields.push_back(f);
  }
  for (const std::string& name : ColumnNames(decl))
    if (!seen.count(name)) return where + "missing column " + name;
  return "";
}

// The values of the key's fields in the buffer: "NAMENUM=3".
std::string KeyValues(RecordFile& file, const KeyDecl& key) {
  std::string text;
  for (int c = 0; c < key.component_count(); ++c) {
    const FieldDecl* f = file.decl().field(key.components[c]);
    if (!text.empty()) text += ", ";
    text += std::string(f->name) + "=" + FieldValueText(*f, file.record());
  }
  return text;
}

// The unique key whose value the buffer's record repeats, read by key so
// that the record added last counts too (the buffer is kept); null when
// it repeats none.
const KeyDecl* RepeatedUniqueKey(RecordFile& file) {
  const std::vector<std::byte> held(file.record().begin(), file.record().end());
  const KeyDecl* repeated = nullptr;
  for (size_t k = 0; k < file.decl().keys.size() && repeated == nullptr; ++k) {
    const KeyDecl& key = file.decl().keys[k];
    if (key.unique && key.kind == KeyKind::kKey &&
        file.get(KeyRef{&file.decl(), static_cast<uint8_t>(k)}).ok())
      repeated = &key;
    std::ranges::copy(held, file.record().begin());
  }
  return repeated;
}

// Reads one CSV file into the (new, empty) `file`; "" or the first problem.
std::string ImportFile(RecordFile& file, const std::string& path, const std::string& label,
                       ImportReferences& references, int64_t* records) {
  CsvReader csv(path, label);
  if (!csv.ok()) return csv.error();
  ColumnMap map;
  if (std::string e = MapHeader(file.decl(), csv, map); !e.empty()) return e;
  if (Status st = file.create(); !st.ok()) return FileError(file.decl(), st);
  if (Status st = file.begin_batch(); !st.ok()) return FileError(file.decl(), st);
  *records = 0;
  while (csv.next()) {
    if (csv.fields().size() != map.fields.size())
      return csv.error_at("has " + std::to_string(csv.fields().size()) + " fields, the header " +
                          std::to_string(map.fields.size()));
    file.clear(0);
    for (size_t c = 0; c < map.fields.size(); ++c) {
      const FieldDecl* f = map.fields[c];
      std::string problem = f ? SetFieldFromText(*f, csv.field(static_cast<int>(c)), file.record())
                              : SetMemoFromText(csv.field(static_cast<int>(c)), file.memo());
      if (!problem.empty())
        return csv.error_at("field " + csv.header()[c] + ": " + problem);
    }
    if (std::string problem = references.check(file); !problem.empty())
      return csv.error_at(problem);
    if (Status st = file.add(); !st.ok()) {
      const KeyDecl* key = st.is(ErrorCode::kDuplicateKey) ? RepeatedUniqueKey(file) : nullptr;
      if (key == nullptr) return csv.error_at(st.text());
      return csv.error_at("repeats the unique key " + std::string(key->name) + " (" +
                          KeyValues(file, *key) + ")");
    }
    ++*records;
  }
  if (!csv.ok()) return csv.error();
  if (Status st = file.end_batch(); !st.ok()) return FileError(file.decl(), st);
  file.close();
  return "";
}

// The exported CSV file of each collection file in `dir`, its name
// compared without case ("player.csv" is PLAYER.csv). Whatever is at such
// a name counts, so that a link to nothing or a folder is refused as the
// import reads it, never passed over as a file that is not there. "" or
// why the folder cannot be read, or two names of one file.
std::string FindExportedFiles(const std::string& dir, std::map<const FileDecl*, std::string>& names) {
  std::map<std::string, const FileDecl*> by_upper;
  for (const FileDecl* decl : CollectionDecls()) by_upper[Upper(ExportName(*decl, "csv"))] = decl;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    auto decl = by_upper.find(Upper(name));
    if (decl == by_upper.end()) continue;
    std::error_code link_ec;
    if (entry.is_symlink(link_ec) && !fs::exists(entry.path(), link_ec))
      return entry.path().string() + ": a link to a file that is not there";
    if (auto [at, added] = names.emplace(decl->second, name); !added)
      return dir + ": both " + at->second + " and " + name + " hold " +
             std::string(decl->second->file_name) + ": keep one";
  }
  if (ec) return dir + ": " + ec.message();
  return "";
}

// "" when no collection file of `dir` holds a record, else what does.
std::string CheckEmpty(DataDir& dir) {
  for (const FileDecl* decl : CollectionDecls()) {
    RecordFile file(*decl, dir);
    Status st = file.open();
    if (st.is(ErrorCode::kFileNotFound)) continue;
    // A file whose keys need rebuilding may still hold records, so it is counted like the others
    // instead of being refused for its keys.
    if (!st.ok() && !st.is(ErrorCode::kRebuildKeys)) return FileError(*decl, st);
    const int64_t n = file.records();
    if (n > 0)
      return dir.file_path(decl->file_name) + " holds " + std::to_string(n) +
             " records: import only into an empty collection (a new folder, or --data DIR)";
  }
  return "";
}

}  // namespace

std::string ExportFiles(const std::string& data_dir, const std::string& to_dir,
                        std::span<const FileDecl* const> files, ExportFormat format,
                        std::ostream& out) {
  std::error_code ec;
  fs::create_directories(to_dir, ec);
  if (ec) return to_dir + ": " + ec.message();
  DataDir dir = ChosenDataDir(data_dir);
  const char* extension = format == ExportFormat::kCsv ? "csv" : "json";
  for (const FileDecl* decl : files) {
    RecordFile file(*decl, dir);
    Status st = file.open();
    if (st.is(ErrorCode::kFileNotFound)) {
      out << decl->file_name << ": no such file, nothing exported\n";
      continue;
    }
    if (!st.ok())
      return FileError(*decl, st) +
             (st.is(ErrorCode::kRebuildKeys) ? " (choose Rebuild Files in veld's set-up menu)" : "");
    const std::string path = (fs::path(to_dir) / ExportName(*decl, extension)).string();
    int64_t records = 0;
    if (std::string e = ExportFile(file, path, format, &records); !e.empty()) return e;
    out << decl->file_name << ": " << records << " records to " << path << "\n";
  }
  return "";
}

std::string ImportFiles(const std::string& data_dir, const std::string& from_dir,
                        std::ostream& out, const BetweenMoves& between_moves) {
  // First what a killed import or restore left is undone: the folder then
  // holds the collection it held before that run.
  ScratchFolder scratch(data_dir, kImportStem, {kRestoreStem, kMigrateStem}, UndoSwap);
  if (!scratch.ok()) return scratch.error();
  DataDir dir = ChosenDataDir(data_dir);
  if (std::string e = CheckNoFileUser(dir, AllDecls()); !e.empty()) return e;
  if (std::string e = CheckEmpty(dir); !e.empty()) return e;
  std::vector<const FileDecl*> held;
  if (Status st = HeldFiles(dir, CollectionDecls(), &held); !st.ok()) return st.text();
  std::map<const FileDecl*, std::string> names;
  if (std::string e = FindExportedFiles(from_dir, names); !e.empty()) return e;
  // The files that others refer to are read first.
  std::vector<const FileDecl*> found;
  for (const FileDecl* decl : CollectionDecls())
    if (names.count(decl)) found.push_back(decl);
  found = TargetsFirst(std::move(found));
  if (found.empty()) return from_dir + ": no exported file (PLAYER.csv, CARD.csv, ...)";

  DataDir staged(scratch.path());
  ImportReferences references(found);
  std::vector<int64_t> counts;
  for (const FileDecl* decl : found) {
    RecordFile file(*decl, staged);
    const std::string& name = names.at(decl);
    int64_t records = 0;
    if (std::string e = ImportFile(file, (fs::path(from_dir) / name).string(), name, references,
                                   &records);
        !e.empty())
      return e;
    counts.push_back(records);
  }
  // The files without a CSV file that the folder lacks are made with the
  // others, empty or with a new collection's starting records, so that the
  // programs' first start finds every file and has none to make.
  std::vector<const FileDecl*> put;
  for (const FileDecl* decl : CollectionDecls()) {
    if (std::find(found.begin(), found.end(), decl) != found.end() ||
        std::find(held.begin(), held.end(), decl) != held.end())
      continue;
    RecordFile file(*decl, staged);
    if (Status st = file.create(); !st.ok()) return FileError(*decl, st);
    if (Status st = AddStartingRecords(file); !st.ok()) return FileError(*decl, st);
    file.close();
    put.push_back(decl);
  }
  put.insert(put.end(), found.begin(), found.end());
  if (!dir.database().empty()) {
    // The server's files were found empty: one transaction puts the
    // imported ones in their place.
    std::vector<CopiedFile> copied;
    if (Status st = CopyCollection(staged, dir, put, {.replace = CollectionCopy::Replace::kEmpty}, &copied); !st.ok())
      return st.text() + "; nothing was imported";
  } else {
    std::vector<std::string> put_names;
    for (const FileDecl* decl : put) put_names.emplace_back(decl->file_name);
    // Asked again just before the moves: a program may have started since.
    if (std::string e = CheckNoFileUser(dir, AllDecls()); !e.empty()) return e;
    if (std::string e = SwapInFiles(scratch.path(), dir, put_names, {}, between_moves); !e.empty())
      return e;
  }
  for (size_t k = 0; k < found.size(); ++k) {
    out << found[k]->file_name << ": " << counts[k] << " records from "
        << (fs::path(from_dir) / names.at(found[k])).string() << "\n";
  }
  return "";
}

}  // namespace dk::housekeeping

