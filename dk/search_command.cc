/*
 * Runs a query against a collection's search index and tells how far that index lags behind the
 * files. Both entry points first check that the player file is held, then open their own
 * SearchIndex. A search catches the index up before it reads hits page by page, while the state
 * check only asks which files it is behind on. Failures travel as text, with "" for success.
 */
#include "dk/search_command.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "data/search/search_index.h"
#include "runtime/record/collection_copy.h"
#include "runtime/record/database_setting.h"
#include "runtime/record/pc_text.h"
#include "runtime/text/csv_writer.h"

namespace dk::housekeeping {

namespace {

// "" when the collection's players are there (files, or a server's
// tables), else why not.
std::string MissingCollection(const std::string& data_dir) {
  DataDir dir = ChosenDataDir(data_dir);
  constexpr const FileDecl* kPlayer[] = {&kPlayerDecl};
  std::vector<const FileDecl*> held;
  if (Status st = HeldFiles(dir, kPlayer, &held); !st.ok())
    return std::string(kPlayerDecl.file_name) + ": " + st.text();
  if (held.empty())
    return data_dir + " holds no collection (" + std::string(kPlayerDecl.file_name) +
           " is missing)";
  return "";
}

}  // namespace

std::string SearchCollection(const std::string& data_dir, const std::string& query,
                             const SearchOptions& options, std::ostream& out,
                             std::ostream& progress, int64_t* hits) {
  *hits = 0;
  // Stops before a SearchIndex is opened on a folder without players; *hits is already 0 by then.
  if (std::string e = MissingCollection(data_dir); !e.empty()) return e;
  SearchIndex index(data_dir);
  bool shown = false;
  Status st = index.catch_up([&](int64_t done, int64_t total) {
    if (total < kSearchProgressFrom) return;
    progress << "Building the search index: " << done << " of " << total << " records\n";
    shown = true;
  });
  if (shown) progress.flush();
  // The index takes the query and gives its descriptions in PC text, so both are converted here,
  // at the edges.
  std::string pc_query;
  (void)AppendUtf8AsPc(pc_query, query);
  // Pages of a screenful keep memory flat however many hits there are.
  constexpr int kPage = 500;
  if (options.csv) out << CsvRecord({"kind", "file", "pointer", "description"});
  // With a limit of 1200 and enough hits, want is 500, 500, 200 and then 0, which ends the loop.
  for (int64_t offset = 0; st.ok();) {
    int want = kPage;
    if (options.limit > 0)
      want = static_cast<int>(std::min<int64_t>(kPage, options.limit - offset));
    if (want <= 0) break;
    SearchPage page;
    if (!(st = index.search(pc_query, offset, want, &page)).ok()) break;
    for (const SearchHit& h : page.hits) {
      const std::string description = PcToUtf8(h.description);
      const std::string file(h.kind->file->file_name);
      if (options.csv) {
        out << CsvRecord({std::string(h.kind->kind), file, std::to_string(h.pointer), description});
      } else {
        char head[64];
        std::snprintf(head, sizeof head, "%-11s %-12s %8lld  ", std::string(h.kind->kind).c_str(),
                      file.c_str(), static_cast<long long>(h.pointer));
        out << head << description << "\n";
      }
    }
    // Counted after each printed page, so *hits stays right if a later page fails.
    offset += static_cast<int64_t>(page.hits.size());
    *hits = offset;
    // A short page is the last one. Exactly 500 hits cost a second search, whose empty page ends
    // the loop.
    if (static_cast<int>(page.hits.size()) < want) break;
  }
  if (!st.ok()) return std::string(kSearchIndexName) + ": " + st.text();
  return "";
}

std::string SearchIndexState(const std::string& data_dir) {
  const std::string name(kSearchIndexName);
  // A missing collection gives no line here.
  if (!MissingCollection(data_dir).empty()) return "";
  if (!std::filesystem::exists(DataDir(data_dir).file_path(kSearchIndexName)))
    return name + ": not made yet; the first search makes it";
  SearchIndex index(data_dir);
  std::vector<std::string> behind;
  if (Status st = index.behind(&behind); !st.ok()) return name + ": " + st.text();
  if (behind.empty()) return "";
  std::string files;
  for (const std::string& f : behind) files += (files.empty() ? "" : ", ") + f;
  return name + ": behind the changes of " + files + "; the next search takes them in";
}

}  // namespace dk::housekeeping
