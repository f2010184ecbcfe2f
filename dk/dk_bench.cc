// How fast the housekeeping command works on a large collection, beside
// the stock tools doing the same work on the same files in the same run:
// the CSV export beside the sqlite3 shell writing the same files (the
// first iteration compares them byte for byte), the check beside the
// shell's integrity checks and reference queries, the backup beside the
// shell's online backup of each file packed by tar and gzip, the restore
// beside tar unpacking the archive, and the import on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/collection_files.h"
#include "data/testing/bench_names.h"
#include "data/testing/collection_records.h"
#include "dk/backup.h"
#include "dk/collection_check.h"
#include "dk/transfer.h"
#include "runtime/bench/side_by_side.h"
#include "runtime/record/field_types.h"

namespace dk::housekeeping {
namespace {

namespace fs = std::filesystem;

// A collection of size n: 0.15 n players, n cards (every tenth with
// highlights holding a comma and quotes), one copy of each.
constexpr int kMemoEvery = 10;

bool MakeCollection(const std::string& dir, int64_t n) {
  const int players = static_cast<int>(n * 15 / 100);
  const int cards = static_cast<int>(n);
  // The teams of one word: the shell's CSV quotes a text with a blank,
  // which the export (as RFC 4180 asks) does not.
  std::vector<std::string_view> teams;
  for (std::string_view t : dk::testing::BenchTeams())
    if (t.find(' ') == std::string_view::npos) teams.push_back(t);
  CollectionFiles files(dir);
  for (RecordFile* f : std::initializer_list<RecordFile*>{&files.PLA, &files.CAR, &files.INV})
    if (!f->create().ok()) return false;
  if (!files.PLA.begin_batch().ok()) return false;
  for (int p = 1; p <= players; ++p) {
    const std::string last = dk::testing::BenchLastName(p),
                      middle = dk::testing::BenchMiddleName(p);
    if (!Fill(files.PLA,
              testing::Player{.NAMENUM = p,
                              .LAST = last,
                              .FIRST = dk::testing::BenchFirstName(p),
                              .MIDDLE = middle,
                              .HEIGHT = static_cast<int16_t>(600 + p % 12),
                              .BORNDATE = *DayNumber(1940 + p % 50, 1 + p % 12, 1 + p % 28)})
             .ok() ||
        !files.PLA.append().ok())
      return false;
  }
  if (!files.PLA.end_batch().ok() || !files.CAR.begin_batch().ok() || !files.INV.begin_batch().ok())
    return false;
  for (int u = 1; u <= cards; ++u) {
    const std::string set = "S" + std::to_string(u % 40), label = "L" + std::to_string(u % 1000),
                      box = "BOX" + std::to_string(u % 20);
    const std::string memo =
        u % kMemoEvery == 0 ? "Rookie card, \"the kid\" #" + std::to_string(u) : "";
    if (!Fill(files.CAR, testing::Card{.UNIQUENUM = u,
                                       .NAMENUM = u % players + 1,
                                       .YEAR = static_cast<int16_t>(1950 + u % 50),
                                       .MANUFACTURER = "T",
                                       .CARDNUMB = u % 800 + 1,
                                       .TEAM = teams[static_cast<size_t>(u) % teams.size()],
                                       .SET = set,
                                       .memo = memo})
             .ok() ||
        !Fill(files.INV, testing::Item{.NAMENUM = u % players + 1,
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

// The collection of size n, made once (kept under $DK_BENCH_DIR).
const std::string& Collection(int64_t n) {
  return bench::Collection("housekeeping", n,
                           [n](const std::string& dir) { return MakeCollection(dir, n); });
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
  const std::string& dir = Collection(state.range(0));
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
  state.counters["records"] = static_cast<double>(state.range(0)) * 2.15;
}
BENCHMARK(BM_ExportCsv)
    ->Arg(bench::kSmallCollection)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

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

// In the cases below each run of ours is a process of its own, so that its
// peak memory is its own; the baseline's (the largest of its processes) is
// measured beside it.

void BM_Check(benchmark::State& state) {
  const std::string& dir = Collection(state.range(0));
  bench::RunSideBySide(state, {.ours =
                                   [&] {
                                     std::ostringstream out;
                                     return CheckCollection(dir, out) == 0;
                                   },
                               .ours_in_child = true,
                               .measured_baseline =
                                   [&](double* cpu, double* rss) {
                                     return bench::RunSqliteShell(dir, "PLAYER.DAT", kCheckScript,
                                                                  true, cpu, rss);
                                   },
                               .failure = "the check failed or found a problem"});
  bench::NoteGrowth(state, "check", state.range(0));
}
BENCHMARK(BM_Check)
    ->Apply(bench::CollectionSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_Backup(benchmark::State& state) {
  const std::string& dir = Collection(state.range(0));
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
              .ours_in_child = true,
              .measured_baseline =
                  [&](double* cpu, double* rss) {
                    double tar_cpu = 0, tar_rss = 0;
                    const bool ok =
                        bench::RunSqliteShell(dir, "PLAYER.DAT", script, false, cpu, rss) &&
                        bench::RunProgram({"tar", "czf", dir + "/shell.tar.gz", "-C", copies, "."},
                                          dir, "", &tar_cpu, &tar_rss);
                    *cpu += tar_cpu;
                    *rss = std::max(*rss, tar_rss);
                    return ok;
                  },
              .failure = "a backup failed (are the sqlite3 shell and tar installed?)"});
  state.counters["archive_kb"] = static_cast<double>(fs::file_size(dir + "/ours.tar.gz")) / 1024;
  state.counters["base_archive_kb"] =
      static_cast<double>(fs::file_size(dir + "/shell.tar.gz")) / 1024;
  bench::NoteGrowth(state, "backup", state.range(0));
}
BENCHMARK(BM_Backup)
    ->Apply(bench::CollectionSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The restore of our archive into an empty folder (its checks, the files
// put in place) beside tar unpacking the same archive into another.
void BM_Restore(benchmark::State& state) {
  const std::string& dir = Collection(state.range(0));
  const std::string archive = dir + "/restore_from.tar.gz";
  std::ostringstream lines;
  if (!fs::exists(archive) && !BackupCollection(dir, archive, lines).empty()) {
    state.SkipWithError("the backup to restore failed");
    return;
  }
  const std::string ours = dir + "/restored", theirs = dir + "/unpacked";
  bench::RunSideBySide(
      state,
      {.prepare =
           [&] {
             fs::remove_all(ours);
             fs::remove_all(theirs);
             fs::create_directories(theirs);
             return true;
           },
       .ours = [&] { return RestoreCollection(archive, ours, {}, lines).empty(); },
       .ours_in_child = true,
       .measured_baseline =
           [&](double* cpu, double* rss) {
             return bench::RunProgram({"tar", "xzf", archive, "-C", theirs}, dir, "", cpu, rss);
           },
       .failure = "a restore failed (is tar installed?)"});
  bench::NoteGrowth(state, "restore", state.range(0));
}
BENCHMARK(BM_Restore)
    ->Apply(bench::CollectionSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The import of the collection's CSV export into an empty folder. There is
// no baseline: nothing else reads these files into the same keys; the
// figure to watch is its growth from 100,000 to 1,000,000.
void BM_Import(benchmark::State& state) {
  const std::string& dir = Collection(state.range(0));
  const std::string csv = dir + "/import_from", to = dir + "/imported";
  std::ostringstream lines;
  if (!fs::exists(csv + "/INVENTR.csv") &&
      !ExportFiles(dir, csv, kExported, ExportFormat::kCsv, lines).empty()) {
    state.SkipWithError("the export to import failed");
    return;
  }
  std::vector<double> wall, cpu;
  double rss = 0;
  for (auto _ : state) {
    fs::remove_all(to);
    fs::create_directories(to);
    const auto start = std::chrono::steady_clock::now();
    double run_cpu = 0, run_rss = 0;
    if (!bench::RunInChild([&] { return ImportFiles(to, csv, lines).empty(); }, &run_cpu,
                           &run_rss)) {
      state.SkipWithError("the import failed");
      return;
    }
    wall.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    cpu.push_back(run_cpu);
    rss = std::max(rss, run_rss);
    state.SetIterationTime(wall.back());
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  state.counters["ours_ms"] = wall[wall.size() / 2] * 1000;
  state.counters["ours_cpu_ms"] = cpu[cpu.size() / 2] * 1000;
  state.counters["base_ms"] = 0;
  state.counters["ours_rss_mb"] = rss;
  bench::NoteGrowth(state, "import", state.range(0));
}
BENCHMARK(BM_Import)
    ->Apply(bench::CollectionSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace dk::housekeeping
