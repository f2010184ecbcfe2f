#include "veld/housekeeping.h"

#include <algorithm>
#include <optional>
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
    {.row = 8, .col = 35, .text = "OF 30"},
};
static_assert(kRebuildOrder.size() == 30, "the window's count names every file rebuilt");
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

using FieldBytes = std::vector<std::byte>;

// A pass made ready on the context's files: the dependent file, its key,
// its field, and the values its records are removed for (the starting
// record's value, or the values read through the middle file).
struct ReadyPass {
  const DeletePass* pass;
  RecordFile* to;
  KeyRef key;
  const FieldDecl* target;
  FieldBytes start;
  // The middle file read by `through_key` for `start` in `through_field`,
  // taking `through_value` of each record; null when the pass has none.
  RecordFile* through = nullptr;
  KeyRef through_key{};
  const FieldDecl* through_field = nullptr;
  const FieldDecl* through_value = nullptr;
};

// Calls each(record) for every record of `file` whose `field` holds
// `value`, reading by `key` (led by the field) from the first one.
template <class Each>
Status ForEachHolding(RecordFile& file, KeyRef key, const FieldDecl& field,
                      std::span<const std::byte> value, Each each) {
  auto field_bytes = [&] { return file.record().subspan(field.offset, field.size); };
  file.clear(0);
  std::ranges::copy(value, field_bytes().begin());
  if (Status st = file.set_from_buffer(key); !st.ok()) return st;
  Status read;
  while ((read = file.next()).ok() && std::ranges::equal(field_bytes(), value)) each();
  return read.is(ErrorCode::kNotAvailable) ? Status::Ok() : read;
}

// The values the pass removes records for, as the files hold them now.
Status ValuesOf(const ReadyPass& p, std::vector<FieldBytes>* values) {
  values->clear();
  if (p.through == nullptr) {
    values->push_back(p.start);
    return Status::Ok();
  }
  RecordFile& middle = *p.through;
  return ForEachHolding(middle, p.through_key, *p.through_field, p.start, [&] {
    auto v = middle.record().subspan(p.through_value->offset, p.through_value->size);
    values->emplace_back(v.begin(), v.end());
  });
}

// The key of `file` named `name`; none when the file has no such key.
std::optional<KeyRef> KeyNamed(RecordFile& file, std::string_view name) {
  int key = file.decl().key_index(name);
  if (key < 0) return std::nullopt;
  return KeyRef{&file.decl(), static_cast<uint8_t>(key)};
}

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
    std::optional<KeyRef> key = KeyNamed(*to, pass.key);
    if (source == nullptr || target == nullptr || !key) continue;
    // The value is copied first: a pass reads into the target's buffer.
    auto start = from->record().subspan(source->offset, source->size);
    ReadyPass p{&pass, to, *key, target, FieldBytes(start.begin(), start.end())};
    const FieldDecl* held = source;
    if (!pass.through.file.empty()) {
      p.through = ctx.file(pass.through.file);
      if (p.through == nullptr) continue;
      std::optional<KeyRef> through_key = KeyNamed(*p.through, pass.through.key);
      p.through_field = p.through->decl().field(pass.through.field);
      p.through_value = p.through->decl().field(pass.through.value);
      if (!through_key || p.through_field == nullptr || p.through_value == nullptr ||
          p.through_field->size != source->size)
        continue;
      p.through_key = *through_key;
      held = p.through_value;
    }
    if (held->size != target->size) continue;
    ready.push_back(std::move(p));
  }
  return ready;
}

}  // namespace

void DelProc(VeldContext& ctx) {
  for (const ReadyPass& p : PassesOfScope(ctx)) {
    std::vector<FieldBytes> values;
    Status st = ValuesOf(p, &values);
    if (!st.ok() && p.through->is_open()) ctx.dir.stop(p.through->decl(), st);
    for (size_t v = 0; st.ok() && v < values.size(); ++v) {
      st = DeletePassRecords(*p.to, p.key, *p.target, values[v]);
      // A file that could not be opened was shown by its first use; any
      // other failure is shown here, before closing rolls the pass back.
      if (!st.ok() && p.to->is_open()) ctx.dir.stop(p.to->decl(), st);
    }
    p.to->close();
  }
}

Status CountDependents(VeldContext& ctx, std::vector<DependentCount>* counts) {
  std::vector<DependentCount> found;
  for (const ReadyPass& p : PassesOfScope(ctx)) {
    std::vector<FieldBytes> values;
    if (Status st = ValuesOf(p, &values); !st.ok()) return st;
    int count = 0;
    for (const FieldBytes& value : values)
      if (Status st = ForEachHolding(*p.to, p.key, *p.target, value, [&] { ++count; }); !st.ok())
        return st;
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
  // The search index may show what was changed in the files behind the
  // programs' back: it goes, and the next search makes it anew from the
  // rebuilt files (a collector who does not search does not wait for it).
  if (Status st = SearchIndex::Discard(ctx.dir.path()); !st.ok())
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
