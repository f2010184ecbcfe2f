#include "yearload/open_files.h"

#include <utility>

#include "data/record_text.h"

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
  // The collection must stay usable when two updates once appended the
  // same lines; the diskette's own repeats are the merge's to skip.
  Status built = file.build(record_order_only ? RecordFile::Repeats::kFail
                                              : RecordFile::Repeats::kSetAside);
  if (hooks.after) hooks.after(file.decl());
  if (built.is(ErrorCode::kDuplicateKey) && record_order_only) return {};
  if (!built.ok()) return Stop(file, built);
  OpenResult opened;
  if (!file.set_aside().empty())
    opened.notices.push_back(std::string(file.decl().label) + SetAsideNotice(file));
  return opened;
}

}  // namespace

OpenResult OpenFiles(UpdateFiles& files, const RebuildHooks& hooks) {
  const std::pair<RecordFile*, OpenOutcome> order[] = {
      {&files.PLA, OpenOutcome::kCollectionMissing}, {&files.POS, OpenOutcome::kCollectionMissing},
      {&files.STA, OpenOutcome::kCollectionMissing}, {&files.TEA, OpenOutcome::kCollectionMissing},
      {&files.UPT, OpenOutcome::kDisketteMissing},
  };
  std::vector<std::string> notices;
  for (auto [file, missing] : order) {
    OpenResult r = OpenOne(*file, missing, hooks);
    notices.insert(notices.end(), r.notices.begin(), r.notices.end());
    if (r.outcome != OpenOutcome::kOpened) {
      r.notices = std::move(notices);
      return r;
    }
  }
  return {.notices = std::move(notices)};
}

OpenResult OpenYrstats(UpdateFiles& files, const RebuildHooks& hooks) {
  // The merge reads the diskette in record order only, and a diskette that
  // repeats a player and year despite its key must still be merged.
  return OpenOne(files.YST, OpenOutcome::kDisketteMissing, hooks, /*record_order_only=*/true);
}

}  // namespace dk::yearload
