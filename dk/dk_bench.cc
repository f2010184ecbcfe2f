// How fast the housekeeping command works on a large collection, beside
// the stock tools doing the same work on the same files in the same run:
// the CSV export beside the sqlite3 shell writing the same files (the
// first iteration compares them byte for byte), the check beside the
// shell's integrity checks and reference queries, and the backup beside
// the shell's online backup of each file packed by tar and gzip.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/collection_files.h"
#include "data/testing/collection_records.h"
#include "dk/backup.h"
#include "dk/collection_check.h"
#include "dk/transfer.h"
#include "runtime/bench/side_by_side.h"
#include "runtime/record/field_types.h"
#include "runtime/testing/scratch_dir.h"

namespace dk::housekeeping {
namespace {

namespace fs = std::filesystem;

constexpr int kPlayers = 15000;
constexpr int kCards = 100000;  // one copy each
constexpr int kMemoEvery = 10;  // every tenth card has highlights

bool MakeCollection(const std::string& dir) {
  CollectionFiles files(dir);
  for (RecordFile* f : std::initializer_list<RecordFile*>{&files.PLA, &files.CAR, &files.INV})
    if (!f->create().ok()) return false;
  if (!files.PLA.begin_batch().ok()) return false;
  for (int n = 1; n <= kPlayers; ++n) {
    const std::string last = "PLAYER" + std::to_string(100000 + n);
    if (!Fill(files.PLA,
              testing::Player{.NAMENUM = n,
                              .LAST = last,
                              .FIRST = "SYNTH",
                              .HEIGHT = static_cast<int16_t>(600 + n % 12),
                              .BORNDATE = *DayNumber(1940 + n % 50, 1 + n % 12, 1 + n % 28)})
             .ok() ||
        !files.PLA.append().ok())
      return false;
  }
  if (!files.PLA.end_batch().ok() || !files.CAR.begin_batch().ok() || !files.INV.begin_batch().ok())
    return false;
  for (int u = 1; u <= kCards; ++u) {
    const std::string set = "S" + std::to_string(u % 40), label = "L" + std::to_string(u % 1000),
                      box = "BOX" + std::to_string(u % 20);
    const std::string memo =
        u % kMemoEvery == 0 ? "Rookie card, \"the kid\" #" + std::to_string(u) : "";
    if (!Fill(files.CAR, testing::Card{.UNIQUENUM = u,
                                       .NAMENUM = u % kPlayers + 1,
                                       .YEAR = static_cast<int16_t>(1950 + u % 50),
                                       .MANUFACTURER = "T",
                                       .CARDNUMB = u % 800 + 1,
                                       .TEAM = u % 2 ? "YANKEES" : "TIGERS",
                                       .SET = set,
                                       .memo = memo})
             .ok() ||
        !Fill(files.INV, testing::Item{.NAMENUM = u % kPlayers + 1,
                                       .UNIQUENUM = u,
                                       .INVUNIQUE = u,
                                       .LABEL = label,
                                       .COND = "EX",
                                       .STORED = box,
                                       .QUANTITY = u * 7 % 50 + 1})
             .ok())
      return false;
    if (!files.CAR.append().ok() || !files.INV.append().ok()) return false;
  }
  return files.CAR.end_batch().ok() && files.INV.end_batch().ok() && files.PLA.build().ok() &&
         files.CAR.build().ok() && files.INV.build().ok();
}

// The collection, made once.
const std::string& Collection() {
  static dk::testing::ScratchDir folder;
  static const bool made = MakeCollection(folder.path());
  if (!made) std::abort();
  return folder.path();
}

const FileDecl* const kExported[] = {&kPlayerDecl, &kCardDecl, &kInventrDecl};
constexpr const char* kSchemas[] = {"main", "c", "i"};

// The shell's expression for one exported column, giving the text the
// export writes: dates as YYYY-MM-DD (empty for none; day 4 is 1 January
// 1801), amounts with all their decimals, numbers and texts as stored.
std::string ColumnExpression(const FieldDecl& f) {
  const std::string name = "\"" + std::string(f.name) + "\"";
  if (f.date)
    return "CASE WHEN " + name + " = 0 THEN NULL ELSE date(julianday('1801-01-01') + " + name +
           " - 4) END AS " + name;
  if (f.type == FieldType::kDecimal)
    return "printf('%." + std::to_string(f.decimals) + "f', " + name + ") AS " + name;
  // The shell quotes an empty text and leaves a null bare, as the export
  // writes an empty text.
  if (f.type == FieldType::kString) return "nullif(" + name + ", '') AS " + name;
  return name;
}

// The shell's script writing PLAYER.csv, CARD.csv and INVENTR.csv into
// `to`: the same header, columns, quoting and line ends as the export.
std::string ExportScript(const std::string& to) {
  std::string script = ".mode csv\n.headers on\n";
  for (size_t k = 1; k < std::size(kExported); ++k)
    script += "ATTACH '" + std::string(kExported[k]->file_name) + "' AS " + kSchemas[k] + ";\n";
  for (size_t k = 0; k < std::size(kExported); ++k) {
    const FileDecl& decl = *kExported[k];
    std::string columns;
    for (const FieldDecl& f : decl.fields) {
      if (f.type == FieldType::kGroup) continue;
      columns += (columns.empty() ? "" : ", ") + ColumnExpression(f);
    }
    if (!decl.memo.name.empty())
      columns += ", nullif(\"" + std::string(decl.memo.name) + "\", '') AS \"" +
                 std::string(decl.memo.name) + "\"";
    std::string stem(decl.file_name.substr(0, decl.file_name.find('.')));
    script += ".output " + to + "/" + stem + ".csv\nSELECT " + columns + " FROM " + kSchemas[k] +
              ".records ORDER BY pointer;\n";
  }
  return script;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "" when the two folders hold the same exported files, or where they differ.
std::string CompareExports(const std::string& ours, const std::string& theirs) {
  for (const FileDecl* decl : kExported) {
    std::string name(decl->file_name.substr(0, decl->file_name.find('.')));
    name += ".csv";
    const std::string a = FileText(ours + "/" + name);
    const std::string b = FileText(theirs + "/" + name);
    if (a.empty()) return name + ": not written";
    if (a == b) continue;
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    auto line_at = [at](const std::string& text) {
      const size_t start = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
      return text.substr(start, text.find('\r', start) - start);
    };
    return name + ": the files differ at byte " + std::to_string(at) + ": \"" + line_at(a) +
           "\" against the shell's \"" + line_at(b) + "\"";
  }
  return "";
}

void BM_ExportCsv(benchmark::State& state) {
  const std::string& dir = Collection();
  const std::string ours = dir + "/export_ours";
  const std::string theirs = dir + "/export_shell";
  fs::create_directories(theirs);
  std::ostringstream lines;
  bench::RunSideBySide(
      state,
      {.ours = [&] { return ExportFiles(dir, ours, kExported, ExportFormat::kCsv, lines).empty(); },
       .baseline =
           [&](double* cpu) {
             return bench::RunSqliteShell(dir, "PLAYER.DAT", ExportScript(theirs), true, cpu);
           },
       .compare = [&] { return CompareExports(ours, theirs); },
       .failure = "an export failed (is the sqlite3 shell installed?)"});
  state.counters["records"] = kPlayers + 2.0 * kCards;
}
BENCHMARK(BM_ExportCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The shell's check of the same files: each file's storage, then the
// records that refer to nothing, counted.
const char* const kCheckScript =
    "ATTACH 'CARD.DAT' AS c; ATTACH 'INVENTR.DAT' AS i;\n"
    "PRAGMA main.integrity_check(10); PRAGMA c.integrity_check(10);"
    " PRAGMA i.integrity_check(10);\n"
    "SELECT count(*) FROM main.records; SELECT count(*) FROM c.records;"
    " SELECT count(*) FROM i.records;\n"
    "SELECT count(*) FROM c.records WHERE NAMENUM NOT IN (SELECT NAMENUM FROM main.records);\n"
    "SELECT count(*) FROM i.records WHERE UNIQUENUM NOT IN (SELECT UNIQUENUM FROM c.records);\n";

void BM_Check(benchmark::State& state) {
  const std::string& dir = Collection();
  bench::RunSideBySide(state, {.ours =
                                   [&] {
                                     std::ostringstream out;
                                     return CheckCollection(dir, out) == 0;
                                   },
                               .baseline =
                                   [&](double* cpu) {
                                     return bench::RunSqliteShell(dir, "PLAYER.DAT", kCheckScript,
                                                                  true, cpu);
                                   },
                               .failure = "the check failed or found a problem"});
}
BENCHMARK(BM_Check)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Backup(benchmark::State& state) {
  const std::string& dir = Collection();
  const std::string copies = dir + "/backup_copies";
  fs::create_directories(copies);
  const std::string script =
      "ATTACH 'CARD.DAT' AS c; ATTACH 'INVENTR.DAT' AS i;\n"
      ".backup main " +
      copies +
      "/PLAYER.DAT\n"
      ".backup c " +
      copies +
      "/CARD.DAT\n"
      ".backup i " +
      copies + "/INVENTR.DAT\n";
  std::ostringstream lines;
  bench::RunSideBySide(
      state, {.ours = [&] { return BackupCollection(dir, dir + "/ours.tar.gz", lines).empty(); },
              .baseline =
                  [&](double* cpu) {
                    double tar_cpu = 0;
                    const bool ok =
                        bench::RunSqliteShell(dir, "PLAYER.DAT", script, false, cpu) &&
                        bench::RunProgram({"tar", "czf", dir + "/shell.tar.gz", "-C", copies, "."},
                                          dir, "", &tar_cpu);
                    *cpu += tar_cpu;
                    return ok;
                  },
              .failure = "a backup failed (are the sqlite3 shell and tar installed?)"});
  state.counters["archive_kb"] = static_cast<double>(fs::file_size(dir + "/ours.tar.gz")) / 1024;
  state.counters["base_archive_kb"] =
      static_cast<double>(fs::file_size(dir + "/shell.tar.gz")) / 1024;
}
BENCHMARK(BM_Backup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace dk::housekeeping
