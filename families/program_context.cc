/*
 * Keeps the collection's files and those the program declares in one table, which the lookups and
 * close_all() go through, and ties the change watch to the screens' key wait when the data is on a
 * server.
 */
#include "families/program_context.h"

#include "runtime/screen/stop_message.h"

namespace dk::families {

ProgramContext::ProgramContext(std::string data_dir, Terminal& term)
    : CollectionFiles(std::move(data_dir)),
      terminal(term),
      screens(term),
      change_watch(dir),
      program_files_(collection_files().begin(), collection_files().end()) {
  if (change_watch.on_server())
    screens.set_watch(
        [this] {
          change_watch.take(changed_files);
          // True while the set holds a name; the list that looks at the set empties it again
          // (ListRun::shows_changes).
          return !changed_files.empty();
        },
        kChangeWatchMs);
}

void ProgramContext::declare_files(std::initializer_list<RecordFile*> own) {
  program_files_.insert(program_files_.end(), own.begin(), own.end());
}

RecordFile* ProgramContext::file(std::string_view prefix) const {
  return FindFileByPrefix(program_files_, prefix);
}

RecordFile* ProgramContext::file_named(std::string_view file_name) const {
  return FindFileByName(program_files_, file_name);
}

void ProgramContext::show_failure(const RecordFile& file, const Status& st) {
  (void)StopMessage(screens, std::string(file.decl().label) + st.text(), quit ? quit : [] {});
}

void ProgramContext::close_all() {
  for (RecordFile* f : program_files_) f->close();
}

}  // namespace dk::families
