#include "veld/housekeeping.h"

#include <algorithm>
#include <vector>

#include "data/record_text.h"
#include "data/search/search_index.h"
#include "runtime/screen/stop_message.h"
#include "veld/context.h"
#include "veld/members/delete_passes.h"
#include "veld/members/file_lists.h"

namespace dk::veld {
namespace {

// Deletes every record of `file` whose `field` holds `value`, reading by
// `key` from the first such record. One transaction for the whole pass: it
// is kept when the pass came to the first record of another value or to
// the end of the file; a failed read, delete or commit is returned, and
// closing the file then rolls the pass back, so that the file holds the
// pass wholly done or not at all.
Status DeletePassRecords(RecordFile& file, KeyRef key, const FieldDecl& field,
                         std::span<const std::byte> value) {
  auto field_bytes = [&] { return file.record().subspan(field.offset, field.size); };
  std::ranges::copy(value, field_bytes().begin());
  Status st = file.set_from_buffer(key);
  if (st.ok()) st = file.begin_batch();
  if (!st.ok()) return st;
  Status read;
  while ((read = file.next()).ok() && std::ranges::equal(field_bytes(), value))
    if (st = file.erase(); !st.ok()) return st;
  if (!read.ok() && !read.is(ErrorCode::kNotAvailable)) return read;
  return file.end_batch();
}

// The rebuild window: 14 rows by 43 columns, double frame, the count in
// its number field.
constexpr BoxLayout kRebuildFrame[] = {
    {.row = 1, .col = 1, .rows = 14, .cols = 43, .style = BoxStyle::kDouble}};
constexpr TextLayout kRebuildTexts[] = {
    {.row = 4, .col = 10, .text = "THIS PROCESS WILL TAKE A"},
    {.row = 6, .col = 10, .text = "FEW MINUTES.  BE PATIENT."},
    {.row = 8, .col = 6, .text = "CURRENTLY REBUILDING FILE"},
    {.row = 8, .col = 35, .text = "OF 25"},
};
// Display 1: the number of the file being rebuilt.
constexpr int kRebuildCountDisplay = 1;
constexpr FieldLayout kRebuildCount[] = {
    {.kind = FieldKind::kNumber, .row = 8, .col = 32, .mask = "z9"}};
constexpr ScreenLayout kRebuildWindow{.rows = 14,
                                      .cols = 43,
                                      .base = 0x07,
                                      .help_id = "VELD02",
                                      .boxes = kRebuildFrame,
                                      .texts = kRebuildTexts,
                                      .displays = kRebuildCount};

}  // namespace

std::vector<NamedLayout> HousekeepingLayouts() { return {Named("kRebuildWindow", kRebuildWindow)}; }

namespace {

// A pass made ready on the context's files: the dependent file, its key,
// its field, and the starting record's value.
struct ReadyPass {
  const DeletePass* pass;
  RecordFile* to;
  KeyRef key;
  const FieldDecl* target;
  std::vector<std::byte> value;
};

// The passes of the context's delete scope, in table order.
std::vector<ReadyPass> PassesOfScope(VeldContext& ctx) {
  std::vector<ReadyPass> ready;
  for (const DeletePass& pass : DeletePasses()) {
    if (pass.scope != ctx.delete_scope) continue;
    RecordFile* from = ctx.file(pass.from_file);
    RecordFile* to = ctx.file(pass.file);
    // The table is checked against the declarations by a test; a name that
    // is missing here would be a declaration out of step with it.
    if (from == nullptr || to == nullptr) continue;
    const FieldDecl* source = from->decl().field(pass.from_field);
    const FieldDecl* target = to->decl().field(pass.field);
    int key = to->decl().key_index(pass.key);
    if (source == nullptr || target == nullptr || key < 0 || source->size != target->size) continue;
    // The value is copied first: a pass reads into the target's buffer.
    auto start = from->record().subspan(source->offset, source->size);
    ready.push_back({&pass, to, KeyRef{&to->decl(), static_cast<uint8_t>(key)}, target,
                     std::vector<std::byte>(start.begin(), start.end())});
  }
  return ready;
}

}  // namespace

void DelProc(VeldContext& ctx) {
  for (const ReadyPass& p : PassesOfScope(ctx)) {
    Status st = DeletePassRecords(*p.to, p.key, *p.target, p.value);
    // A file that could not be opened was shown by its first use; any other
    // failure is shown here, before closing rolls the pass back.
    if (!st.ok() && p.to->is_open()) ctx.dir.stop(p.to->decl(), st);
    p.to->close();
  }
}

Status CountDependents(VeldContext& ctx, std::vector<DependentCount>* counts) {
  std::vector<DependentCount> found;
  for (const ReadyPass& p : PassesOfScope(ctx)) {
    RecordFile& file = *p.to;
    auto field_bytes = [&] { return file.record().subspan(p.target->offset, p.target->size); };
    file.clear(0);
    std::ranges::copy(p.value, field_bytes().begin());
    if (Status st = file.set_from_buffer(p.key); !st.ok()) return st;
    int count = 0;
    Status read;
    while ((read = file.next()).ok() && std::ranges::equal(field_bytes(), p.value)) ++count;
    if (!read.ok() && !read.is(ErrorCode::kNotAvailable)) return read;
    if (count > 0) found.push_back({p.pass, count});
  }
  *counts = std::move(found);
  return Status::Ok();
}

void RebuildFiles(VeldContext& ctx, const std::function<void(int count)>& on_count) {
  int count = 0;
  for (const FileDecl* decl : kRebuildOrder) {
    on_count(++count);
    RecordFile* file = ctx.file_named(decl->file_name);
    if (file == nullptr) continue;
    // Opened here rather than on first use, so that a missing file (the
    // printer files before the reports program ever ran) is passed over
    // instead of stopping the program.
    if (!file->is_open()) {
      Status opened = file->open();
      if (!opened.ok() && !opened.is(ErrorCode::kRebuildKeys)) continue;
    }
    // A failed rebuild stops with the file's label; records that repeated a
    // unique key are set aside and named, and the rebuild goes on.
    Status built = file->build(RecordFile::Repeats::kSetAside);
    if (!built.ok())
      StopMessage(ctx.screens, std::string(file->decl().label) + built.text(), ctx.quit);
    else if (!file->set_aside().empty())
      StopMessage(ctx.screens, std::string(file->decl().label) + SetAsideNotice(*file), ctx.quit);
    file->close();
  }
  // The search index is made anew from the rebuilt files, which takes in
  // whatever was changed in them behind the programs' back.
  if (Status st = SearchIndex(ctx.dir.path()).rebuild(); !st.ok())
    StopMessage(ctx.screens, std::string(kSearchIndexName) + ": " + st.text(), ctx.quit);
}

void Frebuild(VeldContext& ctx) {
  Screens& screens = ctx.screens;
  int count = 0;
  ScopedScreen window(screens, kRebuildWindow);
  screens.hide_cursor();
  screens.bind_display(kRebuildCountDisplay, VarRef::Of(count));
  RebuildFiles(ctx, [&](int n) {
    count = n;
    screens.show_display(kRebuildCountDisplay);
    screens.refresh();
  });
}

}  // namespace dk::veld
