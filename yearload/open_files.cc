#include "yearload/open_files.h"

namespace dk::yearload {
namespace {

OpenResult Stop(const RecordFile& file, const Status& s) {
  return {.outcome = OpenOutcome::kStop,
          .file = &file.decl(),
          .stop_text = std::string(file.decl().label) + s.text()};
}

// Opens one file; `missing` is what a file that does not exist means. With
// `record_order_only` the file is only ever read in record order, so keys
// that cannot be rebuilt because they meet repeated values do not matter.
OpenResult OpenOne(RecordFile& file, OpenOutcome missing, const RebuildHooks& hooks,
                   bool record_order_only = false) {
  Status s = file.open();
  if (s.ok()) return {};
  if (s.is(ErrorCode::kFileNotFound))
    return {.outcome = missing, .file = &file.decl(), .stop_text = ""};
  if (!s.is(ErrorCode::kRebuildKeys)) return Stop(file, s);
  if (hooks.before) hooks.before(file.decl());
  Status built = file.build();
  if (hooks.after) hooks.after(file.decl());
  if (built.is(ErrorCode::kDuplicateKey) && record_order_only) return {};
  if (!built.ok()) return Stop(file, built);
  return {};
}

}  // namespace

OpenResult OpenFiles(UpdateFiles& files, const RebuildHooks& hooks) {
  const std::pair<RecordFile*, OpenOutcome> order[] = {
      {&files.PLA, OpenOutcome::kCollectionMissing}, {&files.POS, OpenOutcome::kCollectionMissing},
      {&files.STA, OpenOutcome::kCollectionMissing}, {&files.TEA, OpenOutcome::kCollectionMissing},
      {&files.UPT, OpenOutcome::kDisketteMissing},
  };
  for (auto [file, missing] : order) {
    OpenResult r = OpenOne(*file, missing, hooks);
    if (r.outcome != OpenOutcome::kOpened) return r;
  }
  return {};
}

OpenResult OpenYrstats(UpdateFiles& files, const RebuildHooks& hooks) {
  // The merge reads the diskette in record order only, and a diskette that
  // repeats a player and year despite its key must still be merged.
  return OpenOne(files.YST, OpenOutcome::kDisketteMissing, hooks, /*record_order_only=*/true);
}

}  // namespace dk::yearload
