#include "yearload/yearload_program.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "runtime/record/database_setting.h"
#include "runtime/record/merge_lock.h"
#include "runtime/screen/message_window.h"
#include "runtime/screen/screens.h"
#include "runtime/screen/stop_message.h"
#include "runtime/text/text_fit.h"
#include "yearload/open_files.h"
#include "yearload/stat_merge.h"
#include "yearload/yearload_screens.h"

namespace dk::yearload {
namespace {

// Program state: the screens and the record buffers of the data files.
struct Yearload {
  Yearload(Terminal& terminal, const std::string& data_dir)
      : screens(terminal), dir(ChosenDataDir(data_dir)), files(dir) {}
  Screens screens;
  DataDir dir;
  UpdateFiles files;
  bool stop_shown = false;  // the stop message was shown for an implicit open
  std::string rebuilding;   // the line shown while a file's keys are rebuilt
};

// Opens a window, waits for any key and closes it again.
void ShowWindowAndWait(Screens& screens, const ScreenLayout& window) {
  screens.open(window);
  screens.hide_cursor();
  screens.refresh();
  (void)screens.terminal().read_key();
  screens.close();
  screens.refresh();
}

// Shows the rebuild of a file's keys on row 25 in black on white, in a line
// of its own that gives the row back as it was when the rebuild is done.
RebuildHooks RebuildOnRow25(Yearload& y) {
  Screens& screens = y.screens;
  std::string& line = y.rebuilding;
  return {.before =
              [&screens, &line](const FileDecl& decl) {
                screens.open(kRebuildLine);
                line = CentredIn("REBUILDING KEYS OF " + std::string(decl.file_name), kScreenCols);
                screens.bind_display(kRebuildDisplay, VarRef::Of(line));
                screens.show_display(kRebuildDisplay);
                screens.refresh();
              },
          .after =
              [&screens](const FileDecl&) {
                screens.close();
                screens.refresh();
              }};
}

// Shows the stop message, unless the failing operation's own open has shown
// it already, and ends the run.
int Stop(Yearload& y, const std::string& text, const std::function<void()>& quit) {
  if (!y.stop_shown) StopMessage(y.screens, text, quit);
  return 1;
}

// G_OPENFILES: true when the run goes on.
bool OpenCollection(Yearload& y, const std::function<void()>& quit, int* status) {
  OpenResult r = OpenFiles(y.files, RebuildOnRow25(y));
  // Enter goes on; Esc ends the program.
  for (const std::string& notice : r.notices) StopMessage(y.screens, notice, quit);
  switch (r.outcome) {
    case OpenOutcome::kOpened:
      return true;
    case OpenOutcome::kCollectionMissing:
    case OpenOutcome::kDisketteMissing:
      y.screens.blank(1, 1, kScreenRows, kScreenCols);
      ShowWindowAndWait(y.screens, r.outcome == OpenOutcome::kCollectionMissing
                                       ? kMissingFilesWindow
                                       : kNotLoadedWindow);
      *status = 0;
      return false;
    case OpenOutcome::kStop:
      *status = Stop(y, r.stop_text, quit);
      return false;
  }
  return false;
}

// The year and player of the line being merged, in the processing window.
void ShowProgress(Screens& screens, std::string_view name, int32_t year) {
  char year_text[12];
  std::snprintf(year_text, sizeof year_text, "%04d", static_cast<int>(year));
  std::string year_shown = year_text;
  std::string name_shown(name);
  screens.bind_display(kYearDisplay, VarRef::Of(year_shown));
  screens.bind_display(kNameDisplay, VarRef::Of(name_shown));
  screens.show_display(kYearDisplay);
  screens.show_display(kNameDisplay);
  screens.refresh();
}

// The terminal's clock, so that tests decide when a redraw is due.
ProgressThrottle::Clock TerminalClock(Terminal& term) {
  return [&term] {
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(term.monotonic_ms()));
  };
}

// PRO_STAT.
int ProcessStatistics(Yearload& y, const std::function<void()>& quit) {
  Screens& screens = y.screens;
  OpenResult yst = OpenYrstats(y.files, RebuildOnRow25(y));
  if (yst.outcome == OpenOutcome::kDisketteMissing) {
    ShowWindowAndWait(screens, kNoStatisticsWindow);
    return 0;
  }
  if (yst.outcome == OpenOutcome::kStop) return Stop(y, yst.stop_text, quit);

  screens.blank(1, 1, kScreenRows, kScreenCols);
  ScopedScreen processing(screens, kProcessingWindow);
  screens.hide_cursor();
  screens.refresh();

  Terminal& term = screens.terminal();
  MergeOptions options{
      .progress = [&screens](std::string_view name,
                             int32_t year) { ShowProgress(screens, name, year); },
      .throttle = ProgressThrottle(std::chrono::milliseconds(40), TerminalClock(term))};
  MergeResult merged = MergeDiskette(y.files, std::move(options));
  if (!merged.status.ok()) return Stop(y, merged.stop_text(), quit);
  if (!merged.notice.empty()) StopMessage(screens, merged.notice, quit);

  ShowMessageAndWait(
      screens, kCompleteLines, kRepeatsDisplay,
      "REPEATED DISKETTE LINES SKIPPED: " + std::to_string(merged.counts.repeats_skipped),
      kScreenCols);
  screens.refresh();
  return 0;
}

}  // namespace

int RunYearload(Terminal& terminal, const std::string& data_dir,
                const std::function<void()>& quit) {
  Yearload y(terminal, data_dir);
  y.dir.set_stop_handler([&y, quit](const FileDecl& decl, const Status& error) {
    y.stop_shown = true;
    StopMessage(y.screens, std::string(decl.label) + error.text(), quit);
  });
  ScopedScreen verify(y.screens, kVerifyScreen);
  y.screens.set_help_file("YEARLOAD.HLP", data_dir);
  y.screens.hide_cursor();
  y.screens.refresh();

  // Taken before any file is opened: a second update leaves the collection
  // as it is, stale keys included.
  MergeLock lock;
  switch (lock.take(data_dir)) {
    case LockOutcome::kHeld:
      break;
    case LockOutcome::kRunning:
      y.screens.blank(1, 1, kScreenRows, kScreenCols);
      ShowWindowAndWait(y.screens, kAlreadyRunningWindow);
      return 1;
    case LockOutcome::kFailed:
      StopMessage(y.screens, "ACCESS DENIED (" + lock.error() + ")", quit);
      return 1;
  }
  int status = 0;
  if (!OpenCollection(y, quit, &status)) return status;
  y.screens.reset_colors();
  return ProcessStatistics(y, quit);
}

std::vector<NamedLayout> YearloadLayouts() {
  return {Named("kVerifyScreen", kVerifyScreen),
          Named("kMissingFilesWindow", kMissingFilesWindow),
          Named("kAlreadyRunningWindow", kAlreadyRunningWindow),
          Named("kNotLoadedWindow", kNotLoadedWindow),
          Named("kNoStatisticsWindow", kNoStatisticsWindow),
          Named("kProcessingWindow", kProcessingWindow),
          Named("kCompleteLines", kCompleteLines)};
}

}  // namespace dk::yearload
