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

constexpr int kPlayers = 15000;
constexpr int kSeasons = 10;        // per player: 150,000 season lines
constexpr int kItems = 100000;      // inventory lines, one card each
constexpr int kHomeRunChoice = 16;  // PRT_STAT: home runs, batters, highest first
constexpr int kByQuantityChoice = 7;

bool Ok(const Status& s) {
  if (!s.ok()) std::fprintf(stderr, "rveld_bench: %s\n", s.text().c_str());
  return s.ok();
}

// Every third player a pitcher: 10,000 batters with 10 seasons each, so the
// home run report prints 100,000 lines.
bool MakeCollection(RveldContext& ctx) {
  for (std::string_view p : {"TEA", "PLA", "STA", "CAR", "INV"})
    if (!Ok(ctx.file(p)->create())) return false;
  for (const char* team : {"YANKEES", "TIGERS"}) {
    if (!Ok(Fill(ctx.TEA, testing::Team{.LOCATION = team, .MAJORYN = "Y"})) || !Ok(ctx.TEA.add()))
      return false;
  }
  if (!Ok(ctx.PLA.begin_batch())) return false;
  for (int n = 1; n <= kPlayers; ++n) {
    const std::string last = "PLAYER" + std::to_string(100000 + n);
    if (!Ok(Fill(ctx.PLA, testing::Player{.NAMENUM = n,
                                          .LAST = last,
                                          .FIRST = "SYNTH",
                                          .PITCHYN = n % 3 == 1 ? "Y" : "N"})) ||
        !Ok(ctx.PLA.add()))
      return false;
  }
  if (!Ok(ctx.PLA.end_batch()) || !Ok(ctx.STA.begin_batch())) return false;
  for (int k = 0; k < kPlayers * kSeasons; ++k) {
    const auto home_runs = static_cast<int16_t>(k * 37 % 61);
    if (!Ok(Fill(ctx.STA, testing::Season{.NAMENUM = k / kSeasons + 1,
                                          .YEAR = 1980 + k % kSeasons,
                                          .TEAM = k % 2 ? "YANKEES" : "TIGERS",
                                          .more = [&](StatsRecord& r) { r.SB7 = home_runs; }})) ||
        !Ok(ctx.STA.append()))
      return false;
  }
  if (!Ok(ctx.STA.end_batch()) || !Ok(ctx.STA.build()) || !Ok(ctx.CAR.begin_batch()) ||
      !Ok(ctx.INV.begin_batch()))
    return false;
  for (int u = 1; u <= kItems; ++u) {
    const std::string set = "S" + std::to_string(u % 40), label = "L" + std::to_string(u % 1000),
                      box = "BOX" + std::to_string(u % 20);
    if (!Ok(Fill(ctx.CAR, testing::Card{.UNIQUENUM = u,
                                        .NAMENUM = u % kPlayers + 1,
                                        .YEAR = static_cast<int16_t>(1950 + u % 50),
                                        .MANUFACTURER = "T",
                                        .CARDNUMB = u % 800 + 1,
                                        .TEAM = u % 2 ? "YANKEES" : "TIGERS",
                                        .SET = set})) ||
        !Ok(Fill(ctx.INV, testing::Item{.NAMENUM = u % kPlayers + 1,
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

// The collection, made once.
const std::string& Collection() {
  static dk::testing::ScratchDir scratch;
  static const bool made = [] {
    VirtualTerminal term;
    RveldContext ctx(scratch.path(), term);
    const bool ok = MakeCollection(ctx);
    ctx.close_all();
    return ok;
  }();
  if (!made) std::abort();
  return scratch.path();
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

// The inventory report's card line (from column 11) and line of copies
// (from column 13), not its page header.
bool InventoryDetail(const std::string& line) {
  auto from = [&](size_t col) { return line.size() > col && line.find_first_not_of(' ') == col; };
  if (line.find("TEAM             YEAR  COMP") == 10 || line.find("LABEL   CONDITION") == 12)
    return false;
  return from(10) || from(12);
}

const char* const kStatScript =
    "ATTACH 'PLAYER.DAT' AS p; ATTACH 'TEAMS.DAT' AS t;\n"
    ".output out.txt\n"
    "SELECT rtrim(printf(' %5s  %-30.30s  %4d   %-15.15s    %10d',"
    "  CASE WHEN n > 99999 THEN '#####' ELSE n END, name, YEAR, TEAM, SB7)) FROM"
    " (SELECT row_number() OVER (ORDER BY s.SB7 DESC, s.pointer DESC) AS n,"
    "   ifnull(pl.LAST, '') || ', ' || ifnull(pl.FIRST, '') AS name, s.YEAR, s.TEAM, s.SB7"
    "  FROM records s JOIN t.records tm ON upper(tm.LOCATION) = upper(s.TEAM)"
    "  LEFT JOIN p.records pl ON pl.NAMENUM = s.NAMENUM"
    "  WHERE tm.MAJORYN NOT IN ('', 'N') AND ifnull(pl.PITCHYN, '') <> 'Y')"
    " ORDER BY n;\n";

const char* const kInventoryScript =
    "ATTACH 'PLAYER.DAT' AS p; ATTACH 'CARD.DAT' AS c;\n"
    ".output out.txt\n"
    "SELECT rtrim(printf('          %-15.15s  %4d    %-1.1s    %4d  %-6.6s  %-6.6s  %-6.6s   "
    "%-4.4s',"
    "   car.TEAM, car.YEAR, car.MANUFACTURER, car.CARDNUMB, car.\"SET\", car.SUBSET, car.ABR,"
    "   car.ROOKIE)) || char(10) ||"
    " rtrim(printf('            %-5.5s      %-4.4s     %-6.6s    %-10.10s                     %3d',"
    "   i.LABEL, i.COND, i.DEFECTS, i.STORED, i.QUANTITY))"
    " FROM records i JOIN c.records car ON car.UNIQUENUM = i.UNIQUENUM"
    " LEFT JOIN p.records pl ON pl.NAMENUM = i.NAMENUM"
    " ORDER BY i.QUANTITY DESC, i.pointer DESC;\n";

std::vector<std::string> Lines(const std::string& path, bool (*keep)(const std::string&)) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '\f') line.erase(0, 1);
    if (!keep || keep(line)) out.push_back(line);
  }
  return out;
}

void ReportSideBySide(benchmark::State& state, const ReportCase& c) {
  const std::string& dir = Collection();
  VirtualTerminal term;
  RveldContext ctx(dir, term);
  ReportServices services{.route = nullptr, .today = [] { return 70000; }, .ask_selection = false};
  const ReportMember* member = FindReport(c.member);
  if (member == nullptr) {
    state.SkipWithError("no such report");
    return;
  }
  const std::string main_file(ctx.file(member->main_file)->decl().file_name);
  auto ours_once = [&] {
    ctx.choice = c.choice;
    ctx.order = c.order;
    ctx.report_file = "device.prn";
    return RunReport(ctx, *member, services).end == ReportEnd::kRouted;
  };
  // The first run follows a change of the main file (a record written back
  // as it was), so it also builds the index the report reads by; later
  // runs find nothing changed.
  RecordFile& main = *ctx.file(member->main_file);
  if (!main.set_record_order().ok() || !main.next().ok() || !main.put().ok()) {
    state.SkipWithError("the main file could not be changed");
    return;
  }
  const auto t0 = std::chrono::steady_clock::now();
  if (!ours_once()) {
    state.SkipWithError("the report failed");
    return;
  }
  state.counters["first_run_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  bench::RunSideBySide(
      state,
      {.ours = ours_once,
       .baseline =
           [&](double* cpu) { return bench::RunSqliteShell(dir, main_file, c.script, true, cpu); },
       .compare = [&]() -> std::string {
         std::vector<std::string> mine = Lines(dir + "/device.prn", c.compared);
         std::vector<std::string> theirs = Lines(dir + "/out.txt", nullptr);
         state.counters["rows"] = static_cast<double>(theirs.size());
         if (mine == theirs && !mine.empty()) return "";
         auto differ = std::mismatch(mine.begin(), mine.end(), theirs.begin(), theirs.end());
         std::string report = differ.first == mine.end() ? "(none)" : *differ.first;
         std::string rows = differ.second == theirs.end() ? "(none)" : *differ.second;
         return "the shell's rows differ from the report's at row " +
                std::to_string(differ.first - mine.begin() + 1) + ": \"" + report +
                "\" against \"" + rows + "\"";
       },
       .failure = "a run failed (is the sqlite3 shell installed?)"});
}

void BM_StatReport(benchmark::State& state) {
  ReportSideBySide(state, {"PRT_STAT", kHomeRunChoice, "H", kStatScript, StatDetail});
}
BENCHMARK(BM_StatReport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InventoryReport(benchmark::State& state) {
  ReportSideBySide(state, {"PRT_INV2", kByQuantityChoice, "H", kInventoryScript, InventoryDetail});
}
BENCHMARK(BM_InventoryReport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
