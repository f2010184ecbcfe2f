// How fast reports are built and go out. The reports over a large
// collection run beside the sqlite3 shell producing the same rows in the
// same order (each iteration times both, in turns; the first also checks
// that the rows are the same; the run before them, after a change, also
// builds the report's index); then token replacement on a large report
// and the viewer's reading of a full file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/testing/bench_names.h"
#include "data/testing/collection_records.h"
#include "runtime/bench/side_by_side.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/scratch_dir.h"
#include "rveld/context.h"
#include "rveld/report_copy.h"
#include "rveld/reports/report_engine.h"
#include "rveld/reports/reports.h"
#include "rveld/viewer.h"

namespace dk::rveld {
namespace {

// ---- Reports over a large collection ------------------------------------------------

// A collection of size n holds 0.15 n players (every third a pitcher) with
// ten seasons each, so the home run report prints n lines of 1.5 n; n
// cards, and n inventory lines, one card each (see bench::CollectionSizes).
constexpr int kSeasons = 10;        // per player
constexpr int kHomeRunChoice = 16;  // PRT_STAT: home runs, batters, highest first
constexpr int kByQuantityChoice = 7;

bool Ok(const Status& s) {
  if (!s.ok()) std::fprintf(stderr, "rveld_bench: %s\n", s.text().c_str());
  return s.ok();
}

bool MakeCollection(RveldContext& ctx, int64_t n) {
  const int players = static_cast<int>(n * 15 / 100);
  const int items = static_cast<int>(n);
  const auto teams = dk::testing::BenchTeams();
  auto team = [&](int64_t k) { return teams[static_cast<size_t>(k) % teams.size()]; };
  for (std::string_view p : {"TEA", "PLA", "STA", "CAR", "INV"})
    if (!Ok(ctx.file(p)->create())) return false;
  for (std::string_view location : teams) {
    if (!Ok(Fill(ctx.TEA, testing::Team{.LOCATION = location, .MAJORYN = "Y"})) ||
        !Ok(ctx.TEA.add()))
      return false;
  }
  if (!Ok(ctx.PLA.begin_batch())) return false;
  for (int p = 1; p <= players; ++p) {
    const std::string last = dk::testing::BenchLastName(p),
                      middle = dk::testing::BenchMiddleName(p);
    if (!Ok(Fill(ctx.PLA, testing::Player{.NAMENUM = p,
                                          .LAST = last,
                                          .FIRST = dk::testing::BenchFirstName(p),
                                          .MIDDLE = middle,
                                          .PITCHYN = p % 3 == 1 ? "Y" : "N"})) ||
        !Ok(ctx.PLA.append()))
      return false;
  }
  if (!Ok(ctx.PLA.end_batch()) || !Ok(ctx.PLA.build()) || !Ok(ctx.STA.begin_batch()))
    return false;
  for (int64_t k = 0; k < int64_t{players} * kSeasons; ++k) {
    const auto home_runs = static_cast<int16_t>(k * 37 % 61);
    if (!Ok(Fill(ctx.STA,
                 testing::Season{.NAMENUM = static_cast<int32_t>(k / kSeasons + 1),
                                 .YEAR = static_cast<int32_t>(1980 + k % kSeasons),
                                 .TEAM = team(k * 11 + k / kSeasons),
                                 .more = [&](StatsRecord& r) { r.SB7 = home_runs; }})) ||
        !Ok(ctx.STA.append()))
      return false;
  }
  if (!Ok(ctx.STA.end_batch()) || !Ok(ctx.STA.build()) || !Ok(ctx.CAR.begin_batch()) ||
      !Ok(ctx.INV.begin_batch()))
    return false;
  for (int u = 1; u <= items; ++u) {
    const std::string set = "S" + std::to_string(u % 40), label = "L" + std::to_string(u % 1000),
                      box = "BOX" + std::to_string(u % 20);
    if (!Ok(Fill(ctx.CAR, testing::Card{.UNIQUENUM = u,
                                        .NAMENUM = u % players + 1,
                                        .YEAR = static_cast<int16_t>(1950 + u % 50),
                                        .MANUFACTURER = "T",
                                        .CARDNUMB = u % 800 + 1,
                                        .TEAM = team(u),
                                        .SET = set})) ||
        !Ok(Fill(ctx.INV, testing::Item{.NAMENUM = u % players + 1,
                                        .UNIQUENUM = u,
                                        .INVUNIQUE = u,
                                        .LABEL = label,
                                        .COND = "EX",
                                        .STORED = box,
                                        .QUANTITY = u * 7 % 50 + 1})))
      return false;
    if (!Ok(ctx.CAR.append()) || !Ok(ctx.INV.append())) return false;
  }
  return Ok(ctx.CAR.end_batch()) && Ok(ctx.INV.end_batch()) && Ok(ctx.CAR.build()) &&
         Ok(ctx.INV.build());
}

// The collection of size n, made once (kept under $DK_BENCH_DIR).
const std::string& Collection(int64_t n) {
  return bench::Collection("reports", n, [n](const std::string& dir) {
    VirtualTerminal term;
    RveldContext ctx(dir, term);
    const bool done = MakeCollection(ctx, n);
    ctx.close_all();
    return done;
  });
}

struct ReportCase {
  const char* member;  // its name
  int choice;
  const char* order;  // ctx.order
  // The shell's script: its rows, one report line each, into out.txt.
  const char* script;
  // Whether a line of our report file is one of the rows compared.
  bool (*compared)(const std::string& line);
};

// The stat report's detail line: the running number right-aligned in
// columns 2 to 6 ("#####" once it passes 99,999), then two blanks.
bool StatDetail(const std::string& line) {
  const size_t digits = line.find_first_not_of(' ');
  if (digits == std::string::npos || digits == 0) return false;
  const size_t end = line.find_first_not_of("0123456789#", digits);
  return end != digits && end != std::string::npos && line.compare(end, 2, "  ") == 0;
}

// The inventory report's player line (the group's number right-aligned in
// columns 1 to 5, the name from column 8), card line (from column 11) and
// line of copies (from column 13), not its page header.
bool InventoryDetail(const std::string& line) {
  auto from = [&](size_t col) { return line.size() > col && line.find_first_not_of(' ') == col; };
  if (line.find("TEAM             YEAR  COMP") == 10 || line.find("LABEL   CONDITION") == 12)
    return false;
  const size_t digits = line.find_first_not_of(' ');
  const bool player = digits < 5 && line.size() > 7 &&
                      line.find_first_not_of("0123456789#", digits) == 5 &&
                      line.compare(5, 2, "  ") == 0 && line[7] != ' ';
  return player || from(10) || from(12);
}

// The teams are read once into a list the scan of the seasons probes; the
// players are joined by number (the shell makes an index for it).
const char* const kStatScript =
    "ATTACH 'PLAYER.DAT' AS p; ATTACH 'TEAMS.DAT' AS t;\n"
    ".output out.txt\n"
    "SELECT rtrim(printf(' %5s  %-30.30s  %4d   %-15.15s    %10d',"
    "  CASE WHEN n > 99999 THEN '#####' ELSE n END, name, YEAR, TEAM, SB7)) FROM"
    " (SELECT row_number() OVER (ORDER BY s.SB7 DESC, upper(ifnull(pl.LAST, '')),"
    "   upper(ifnull(pl.FIRST, '')), upper(ifnull(pl.MIDDLE, '')), upper(ifnull(pl.NICKNAME, '')),"
    "   s.pointer DESC) AS n,"
    "   ifnull(pl.LAST, '') || ', ' || ifnull(pl.FIRST, '') AS name, s.YEAR, s.TEAM, s.SB7"
    "  FROM records s LEFT JOIN p.records pl ON pl.NAMENUM = s.NAMENUM"
    "  WHERE upper(s.TEAM) IN"
    "   (SELECT upper(LOCATION) FROM t.records WHERE MAJORYN NOT IN ('', 'N'))"
    "   AND ifnull(pl.PITCHYN, '') <> 'Y')"
    " ORDER BY n;\n";

// Each line of copies with its card; a new player (the line before was
// another's) first prints the player line with the group's number, the
// count of new players so far.
const char* const kInventoryScript =
    "ATTACH 'PLAYER.DAT' AS p; ATTACH 'CARD.DAT' AS c;\n"
    ".output out.txt\n"
    "SELECT CASE WHEN opens THEN"
    "   rtrim(printf('%5s  %-30.30s', CASE WHEN groups > 99999 THEN '#####' ELSE groups END,"
    "     ifnull(LAST, '') || ', ' || ifnull(FIRST, ''))) || char(10) ELSE '' END ||"
    " rtrim(printf('          %-15.15s  %4d    %-1.1s    %4d  %-6.6s  %-6.6s  %-6.6s   %-4.4s',"
    "   TEAM, YEAR, MANUFACTURER, CARDNUMB, \"SET\", SUBSET, ABR, ROOKIE)) || char(10) ||"
    " rtrim(printf('            %-5.5s      %-4.4s     %-6.6s    %-10.10s                     %3d',"
    "   LABEL, COND, DEFECTS, STORED, QUANTITY)) FROM"
    " (SELECT *, sum(opens) OVER (ORDER BY QUANTITY DESC, pointer DESC) AS groups FROM"
    "  (SELECT i.pointer, i.QUANTITY, i.LABEL, i.COND, i.DEFECTS, i.STORED, car.TEAM, car.YEAR,"
    "    car.MANUFACTURER, car.CARDNUMB, car.\"SET\", car.SUBSET, car.ABR, car.ROOKIE, pl.LAST,"
    "    pl.FIRST, i.NAMENUM IS NOT lag(i.NAMENUM) OVER (ORDER BY i.QUANTITY DESC,"
    "    i.pointer DESC) AS opens"
    "   FROM records i JOIN c.records car ON car.UNIQUENUM = i.UNIQUENUM"
    "   LEFT JOIN p.records pl ON pl.NAMENUM = i.NAMENUM))"
    " ORDER BY QUANTITY DESC, pointer DESC;\n";

// The next line of `in` that `keep` keeps (every line without one), its
// line end and a leading form feed taken off; false at the end.
bool NextLine(std::ifstream& in, bool (*keep)(const std::string&), std::string& line) {
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '\f') line.erase(0, 1);
    if (!keep || keep(line)) return true;
  }
  return false;
}

// "" when our report's compared lines are the shell's rows, or where they
// differ. Both files are read line by line, so that this process stays
// small for the memory figures of the runs it starts.
std::string CompareRows(const std::string& dir, const ReportCase& c, double* rows) {
  std::ifstream mine(dir + "/device.prn", std::ios::binary), theirs(dir + "/out.txt");
  std::string report, row;
  int64_t n = 0;
  for (;;) {
    const bool more_mine = NextLine(mine, c.compared, report);
    const bool more_theirs = NextLine(theirs, nullptr, row);
    if (!more_mine && !more_theirs) break;
    ++n;
    if (more_mine && more_theirs && report == row) continue;
    return "the shell's rows differ from the report's at row " + std::to_string(n) + ": \"" +
           (more_mine ? report : "(none)") + "\" against \"" + (more_theirs ? row : "(none)") +
           "\"";
  }
  *rows = static_cast<double>(n);
  return n == 0 ? "neither printed a row" : "";
}

void ReportSideBySide(benchmark::State& state, const ReportCase& c) {
  const int64_t n = state.range(0);
  const std::string& dir = Collection(n);
  const ReportMember* member = FindReport(c.member);
  if (member == nullptr) {
    state.SkipWithError("no such report");
    return;
  }
  // One whole run of the report as rveld does it after the selection, in a
  // process of its own: opening the files, the index check, every line.
  // `changed`: a record of the main file is first written back as it was,
  // so that the run also builds the index the report reads by.
  auto ours_once = [&](bool changed) {
    VirtualTerminal term;
    RveldContext ctx(dir, term);
    ReportServices services{.route = nullptr, .today = [] { return 70000; }, .ask_selection = false};
    RecordFile& main = *ctx.file(member->main_file);
    if (changed && (!main.set_record_order().ok() || !main.next().ok() || !main.put().ok()))
      return false;
    ctx.choice = c.choice;
    ctx.order = c.order;
    ctx.report_file = "device.prn";
    return RunReport(ctx, *member, services).end == ReportEnd::kRouted;
  };
  const auto t0 = std::chrono::steady_clock::now();
  double cpu = 0, rss = 0;
  if (!bench::RunInChild([&] { return ours_once(true); }, &cpu, &rss)) {
    state.SkipWithError("the report failed");
    return;
  }
  state.counters["first_run_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::string main_file;
  {
    VirtualTerminal term;
    RveldContext ctx(dir, term);
    main_file = ctx.file(member->main_file)->decl().file_name;
  }
  bench::RunSideBySide(
      state, {.ours = [&] { return ours_once(false); },
              .ours_in_child = true,
              .measured_baseline =
                  [&](double* cpu, double* rss) {
                    return bench::RunSqliteShell(dir, main_file, c.script, true, cpu, rss);
                  },
              .compare = [&]() -> std::string {
                double rows = 0;
                std::string differ = CompareRows(dir, c, &rows);
                state.counters["rows"] = rows;
                return differ;
              },
              .failure = "a run failed (is the sqlite3 shell installed?)"});
  if (state.counters.find("ours_ms") == state.counters.end()) return;
  state.counters["parent_rss_mb"] = bench::ProcessMaxRssMb();
  bench::NoteGrowth(state, c.member, n);
}

void BM_StatReport(benchmark::State& state) {
  ReportSideBySide(state, {"PRT_STAT", kHomeRunChoice, "H", kStatScript, StatDetail});
}
BENCHMARK(BM_StatReport)
    ->Apply(bench::CollectionSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_InventoryReport(benchmark::State& state) {
  ReportSideBySide(state, {"PRT_INV2", kByQuantityChoice, "H", kInventoryScript, InventoryDetail});
}
BENCHMARK(BM_InventoryReport)
    ->Apply(bench::CollectionSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// ---- Copying and viewing ----------------------------------------------------------------

// A report of `lines` lines of 80 characters, each with a token pair.
std::string Report(int lines) {
  std::string line = std::string("\x07\x0F", 2) + std::string(30, 'x') + "\x07\x10" +
                     std::string(44, 'y') + "\r\n";
  std::string report;
  for (int i = 0; i < lines; ++i) report += line;
  return report;
}

struct CountingSink : ByteSink {
  bool write(std::string_view bytes) override {
    written += bytes.size();
    return true;
  }
  size_t written = 0;
};

void BM_CopyReport(benchmark::State& state) {
  std::string report = Report(static_cast<int>(state.range(0)));
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  std::fwrite(report.data(), 1, report.size(), file.get());
  auto control = [](int) { return std::string("\x1B\x45"); };
  for (auto _ : state) {
    CountingSink sink;
    CopyReport(file.get(), sink, control, [] { return false; });
    benchmark::DoNotOptimize(sink.written);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(report.size()));
}
BENCHMARK(BM_CopyReport)->Arg(1000)->Arg(6000);

void BM_ViewerLines(benchmark::State& state) {
  std::string report = Report(6000);
  for (auto _ : state) {
    bool cut = false;
    benchmark::DoNotOptimize(ViewerLines(report, &cut));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(report.size()));
}
BENCHMARK(BM_ViewerLines);

}  // namespace
}  // namespace dk::rveld
