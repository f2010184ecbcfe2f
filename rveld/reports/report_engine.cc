#include "rveld/reports/report_engine.h"

#include <cstring>
#include <vector>

#include "data/players.h"
#include "runtime/record/field_types.h"
#include "runtime/record/key_codec.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/screens.h"
#include "rveld/reports/report_format.h"
#include "rveld/reports/tie_sorter.h"

namespace dk::rveld {

namespace {

// The "Building report" window: 6 rows by 38 columns in colour 71 hex with a
// double frame, centred. Keys are read past the screens while it stands
// (Esc cancels), so it has no help of its own.
constexpr Attr kBuildingColour = 0x71;
constexpr BoxLayout kBuildingFrame[] = {{.rows = 6, .cols = 38, .style = BoxStyle::kDouble}};
constexpr TextLayout kBuildingTexts[] = {{.row = 3, .col = 11, .text = "Building report ...."},
                                         {.row = 5, .col = 10, .text = "(Press ESC to Cancel)"}};
constexpr ScreenLayout kBuildingWindow{.rows = 6,
                                       .cols = 38,
                                       .base = kBuildingColour,
                                       .boxes = kBuildingFrame,
                                       .texts = kBuildingTexts};

// Shows the window while it lives; what it covers comes back when it closes.
class BuildingWindow {
 public:
  explicit BuildingWindow(Screens& screens) : screens_(screens), window_(screens, kBuildingWindow) {
    screens_.refresh();
  }
  ~BuildingWindow() { screens_.refresh(); }
  BuildingWindow(const BuildingWindow&) = delete;
  BuildingWindow& operator=(const BuildingWindow&) = delete;

 private:
  Screens& screens_;
  ScopedScreen window_;
};

// The report file name carries "+" while this run appends to the file; the
// name is restored from a copy, so a name of the full 30 characters does not
// lose its last one to the prefix.
class AppendingName {
 public:
  explicit AppendingName(String<30>& name) : name_(name), original_(name.str()) {
    appending_ = original_.empty() || original_.front() != '+';
    if (appending_) name_ = "+" + original_;
  }
  ~AppendingName() {
    if (appending_) name_ = original_;
  }
  AppendingName(const AppendingName&) = delete;
  AppendingName& operator=(const AppendingName&) = delete;
  std::string body_name() const { return appending_ ? "+" + original_ : original_; }

 private:
  String<30>& name_;
  std::string original_;
  bool appending_;
};

// A record buffer with its memo, as bytes, and back.
std::string SavedBuffer(RecordFile& file) {
  std::span<const std::byte> record = file.record();
  std::span<const char> memo = file.memo();
  std::string out(reinterpret_cast<const char*>(record.data()), record.size());
  return out.append(memo.data(), memo.size());
}

void RestoreBuffer(RecordFile& file, const std::string& saved) {
  std::span<std::byte> record = file.record();
  std::span<char> memo = file.memo();
  std::memcpy(record.data(), saved.data(), record.size());
  std::memcpy(memo.data(), saved.data() + record.size(), memo.size());
}

ReportOutcome Unreported(const Status& s) {
  return {.end = ReportEnd::kFailed, .status = s, .unreported = true};
}

class Engine {
 public:
  Engine(ReportRun& run, RecordFile& file, size_t tie_buffer)
      : run_(run), ctx_(run.ctx), file_(file), ties_(tie_buffer) {}

  ReportOutcome Build(const ReadPlan& plan);

 private:
  const ReportMember& m() const { return run_.member; }
  bool Cancelled() const { return cancelled_; }
  // After each print: every waiting key is read; Esc or reject cancels.
  void CheckKeyboard();
  // Step of every read: one waiting key is read; Esc cancels.
  void CheckOneKey();
  void ReadNext();
  // The record read next from the sequence; Esc cancels.
  Status ReadRaw();
  // ReadNext of a member that orders ties (ties_by).
  void ReadTied();
  // Reads the run of equal values that starts at the record in the buffer
  // and hands its qualifying records to ties_.
  void GatherTies();
  std::string KeyOf(const KeyCodec& codec, const RecordFile& file) const;
  void StartGroup(ReportLayout& body);
  // `last_printed`: the buffer of the group's last printed record.
  void GroupFooter(ReportLayout& body, const std::string& last_printed);

  ReportRun& run_;
  RveldContext& ctx_;
  RecordFile& file_;
  ReadPlan plan_;
  bool done_ = false;
  bool cancelled_ = false;
  std::string group_;

  // The records of the current run of ties, given back in tie order.
  TieSorter ties_;
  // after_: no record after the run (end of the sequence, or a record
  // that ends the report).
  static constexpr Pointer kNoneAfter = 0;
  // after_: nothing read yet; the next record comes from the sequence.
  static constexpr Pointer kUnread = -1;
  KeyCodec run_codec_, tie_codec_;
  RecordFile* tie_file_ = nullptr;
  std::string run_key_;      // the key value of the current run
  Pointer after_ = kUnread;  // the record read after the run
  std::string after_bytes_;  // its buffer
  Status tie_status_;        // a failed scratch file ends the report in an error
};

void Engine::CheckKeyboard() {
  while (!cancelled_ && ctx_.terminal.key_waiting() != 0) {
    int key = ctx_.terminal.read_key(0);
    if (key == key::kEsc || key == key::kReject) cancelled_ = true;
  }
}

void Engine::CheckOneKey() {
  if (ctx_.terminal.key_waiting() != 0 && ctx_.terminal.read_key(0) == key::kEsc) cancelled_ = true;
}

Status Engine::ReadRaw() {
  Status s = plan_.backward ? file_.previous() : file_.next();
  if (s.ok()) CheckOneKey();
  return s;
}

std::string Engine::KeyOf(const KeyCodec& codec, const RecordFile& file) const {
  std::string out(static_cast<size_t>(codec.size()), '\0');
  codec.encode(file.record().data(), reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

void Engine::GatherTies() {
  ties_.start();
  after_ = kNoneAfter;
  for (int64_t place = 0;; ++place) {
    Verdict verdict = m().qualify(run_);
    if (verdict == Verdict::kEnd) break;
    if (verdict == Verdict::kKeep &&
        !ties_.add({.order = KeyOf(tie_codec_, *tie_file_),
                    .place = place,
                    .bytes = SavedBuffer(file_),
                    .tie_bytes = SavedBuffer(*tie_file_),
                    .values = run_.values,
                    .value_text = run_.value_text}))
      break;
    if (!ReadRaw().ok() || cancelled_) break;
    if (KeyOf(run_codec_, file_) != run_key_) {
      after_ = file_.pointer();
      after_bytes_ = SavedBuffer(file_);
      break;
    }
  }
  (void)ties_.finish();  // a failure is in ties_.status()
}

void Engine::ReadTied() {
  Tie tie;
  while (!cancelled_ && ties_.status().ok()) {
    if (ties_.next(&tie)) {
      RestoreBuffer(file_, tie.bytes);
      RestoreBuffer(*tie_file_, tie.tie_bytes);
      run_.values = tie.values;
      run_.value_text = tie.value_text;
      return;
    }
    if (!ties_.status().ok() || after_ == kNoneAfter) break;
    // The record after the run was the last read: the sequence stands at
    // it, and its buffer comes back as it was read.
    if (after_ == kUnread) {
      if (!ReadRaw().ok() || cancelled_) break;
    } else {
      RestoreBuffer(file_, after_bytes_);
    }
    run_key_ = KeyOf(run_codec_, file_);
    GatherTies();
  }
  tie_status_ = ties_.status();
  done_ = true;
}

void Engine::ReadNext() {
  if (m().ties_by.file != nullptr) return ReadTied();
  for (;;) {
    Status s = ReadRaw();
    if (!s.ok()) {
      done_ = true;
      return;
    }
    if (cancelled_) return;
    switch (m().qualify(run_)) {
      case Verdict::kKeep:
        return;
      case Verdict::kSkip:
        continue;
      case Verdict::kEnd:
        done_ = true;
        return;
    }
  }
}

void Engine::StartGroup(ReportLayout& body) {
  run_.group = {};
  ++run_.groups;
  // A group header stays on the page of its group's first line.
  if (!m().group_header.empty()) body.print_kept_with_next(Render(run_, m().group_header));
  CheckKeyboard();
  if (m().group_value) group_ = m().group_value(run_);
}

// The footer shows the group's last printed record, copied into the
// buffer; the record that opened the next group is copied back afterwards.
// The sequence is not moved, so reading goes on where it was.
void Engine::GroupFooter(ReportLayout& body, const std::string& last_printed) {
  if (m().group_footer.empty()) return;
  const std::string current = SavedBuffer(file_);
  if (!last_printed.empty()) RestoreBuffer(file_, last_printed);
  body.print(Render(run_, m().group_footer));
  CheckKeyboard();
  RestoreBuffer(file_, current);
}

ReportOutcome Engine::Build(const ReadPlan& plan) {
  plan_ = plan;
  // Step 6: the title block, into a file created anew.
  {
    int line = 0, page = 0;
    ReportLayout title({}, line, page);
    Status s = title.open(ctx_.dir, ctx_.report_file.text());
    if (!s.ok()) return Unreported(s);
    title.print(Render(run_, m().title));
    s = title.close();
    if (!s.ok()) return Unreported(s);
  }
  // Step 7: the main file in the order of its key; the first record.
  if (plan_.build) {
    Status s = file_.build(plan_.key);
    if (!s.ok()) return Unreported(s);
  }
  if (plan_.also_build.file != nullptr) {
    Status s = ctx_.file(plan_.also_build.file->prefix)->build(plan_.also_build);
    if (!s.ok()) return Unreported(s);
  }
  // From here on the run only reads: one consistent state of every file,
  // without a transaction for each look-up.
  if (m().ties_by.file != nullptr) {
    tie_file_ = ctx_.file(m().ties_by.file->prefix);
    Status made = KeyCodec::Make(*plan_.key.file, plan_.key.decl(), run_codec_);
    if (made.ok()) made = KeyCodec::Make(*m().ties_by.file, m().ties_by.decl(), tie_codec_);
    if (made.ok() && tie_file_ == nullptr) made = Status::Error(ErrorCode::kBadRequest);
    if (!made.ok()) return Unreported(made);
  }
  GroupedReads reads(ctx_.collection_files());
  Status s = plan_.at_buffer ? file_.set_from_buffer(plan_.key) : file_.set(plan_.key);
  if (!s.ok()) return {ReportEnd::kFailed, s};
  ReadNext();

  // Steps 8 and 9: the body, appended after the title block.
  AppendingName name(ctx_.report_file);
  ctx_.page_counter = 1;
  ReportLayout body({.length = m().page_length,
                     .header = Render(run_, m().page_header),
                     .footer_col = m().footer_col},
                    ctx_.line_counter, ctx_.page_counter);
  s = body.open(ctx_.dir, name.body_name());
  if (!s.ok()) return Unreported(s);
  if (cancelled_) {
    body.abandon();
    return {ReportEnd::kCancelled, Status::Ok()};
  }
  // A report without a qualifying record has no group: no group header or
  // footer is printed for it (only the page and the zero totals).
  const bool any = !done_;
  if (any) StartGroup(body);
  run_.running = 1;
  std::string last_printed;
  const std::vector<const ReportColumn*> detail_columns = DetailColumns(m());
  ctx_.details = {};
  for (const ReportColumn* c : detail_columns) ctx_.details.columns.push_back(ColumnName(*c));
  // Step 10.
  while (!done_ && !cancelled_) {
    if (!m().group_footer.empty()) last_printed = SavedBuffer(file_);
    int64_t top = ctx_.top.scaled();
    if (m().top_count && top != 0 && run_.running >= top) done_ = true;
    if (m().print_detail)
      m().print_detail(run_, body);
    else
      body.print(Render(run_, m().detail));
    if (!detail_columns.empty()) ctx_.details.rows.add(DetailRow(run_, detail_columns));
    if (run_.stop) done_ = true;
    ++run_.running;
    CheckKeyboard();
    if (cancelled_) break;
    if (m().amounts) {
      const Amounts a = m().amounts(run_);
      run_.group.add(a);
      run_.total.add(a);
    }
    if (!done_) ReadNext();
    if (cancelled_) break;
    if (!done_ && m().group_value && m().group_value(run_) != group_) {
      GroupFooter(body, last_printed);
      if (cancelled_) break;
      StartGroup(body);
    }
  }
  if (cancelled_) {
    body.abandon();
    return {ReportEnd::kCancelled, Status::Ok()};
  }
  if (!tie_status_.ok()) {
    body.abandon();
    return Unreported(tie_status_);
  }
  // Step 11.
  if (m().finish) m().finish(run_, body);
  if (any) GroupFooter(body, last_printed);
  if (!m().totals.empty()) body.print(Render(run_, m().totals));
  CheckKeyboard();
  if (cancelled_) {
    body.abandon();
    return {ReportEnd::kCancelled, Status::Ok()};
  }
  s = body.close();
  if (!s.ok()) return Unreported(s);
  return {ReportEnd::kRouted, Status::Ok()};
}

}  // namespace

namespace {

// The report's name as its title line prints it: the label beside the
// time, or the run's title where the line prints that.
std::string ReportTitle(const ReportMember& member, const RveldContext& ctx) {
  for (const ReportLine& line : member.title) {
    if (line.size() != 3 || line[0].value != ColumnValue::kRunTime) continue;
    const ReportColumn& name = line[1];
    std::string text = name.value == ColumnValue::kLabel ? std::string(name.name)
                       : name.name == "TITLE"            ? ctx.title.str()
                                                         : std::string();
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
  }
  return "";
}

}  // namespace

ReportOutcome RunReport(RveldContext& ctx, const ReportMember& member,
                        const ReportServices& services) {
  ReportRun run{.ctx = ctx, .member = member, .choice = ctx.choice};
  if (services.ask_selection && member.select && member.select(run) == key::kEsc) return {};
  RecordFile* main = ctx.file(member.main_file);
  if (main == nullptr) return {ReportEnd::kFailed, Status::Error(ErrorCode::kBadRequest)};
  ReportOutcome outcome;
  {
    BuildingWindow window(ctx.screens);
    main->clear(-1);
    run.run_date = services.today ? services.today() : 0;
    run.run_time = ctx.terminal.time_of_day();
    ReadPlan plan = member.start(run);
    // The file read is the one of the key the run reads by.
    RecordFile* file = ctx.file(plan.key.file->prefix);
    Engine engine(run, *file, services.tie_buffer);
    outcome = engine.Build(plan);
  }
  if (outcome.end == ReportEnd::kRouted && services.route) {
    ctx.port_settings.job_title = ReportTitle(member, ctx);
    services.route(ctx, ctx.report_file.text());
  }
  return outcome;
}

Amounts ValuesAsAmounts(ReportRun& run) { return run.values; }

std::vector<NamedLayout> ReportEngineLayouts() {
  return {Named("building report window", kBuildingWindow)};
}

bool FailsYearRule(const ReportRun& run, int64_t year) {
  int64_t selected = run.ctx.year.scaled();
  return selected != 0 && year != selected;
}

int YearOfDate(int32_t day_number) {
  auto ymd = DateOf(day_number);
  return ymd ? ymd->year : 0;
}

bool FailsCode(std::string_view value, std::string_view selected, bool blank_skipped) {
  auto trimmed = [](std::string_view v) {
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  };
  value = trimmed(value);
  selected = trimmed(selected);
  if (blank_skipped && value.empty()) return true;
  return !selected.empty() && value != selected;
}

void LookUpPlayer(RveldContext& ctx, int32_t namenum) {
  ctx.PLA->NAMENUM = namenum;
  if (!ctx.PLA.get(PLA::PLA_KEY).ok()) ctx.PLA.clear();
}

std::string NameOfPlayer(const RveldContext& ctx) {
  return PlayerName(ctx.PLA->LAST.text(), ctx.PLA->FIRST.text());
}

}  // namespace dk::rveld
