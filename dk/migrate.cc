/*
 * Copies a whole collection between a data folder and a database server, one function for each
 * direction. Both refuse a destination that already holds data files and a source that holds none,
 * leave the copying to CopyCollection, and report the record counts at the end. Towards the server
 * the copy goes directly into the database; towards a folder it is built in a scratch folder first
 * and then swapped in.
 */
#include "dk/migrate.h"

#include <filesystem>
#include <vector>

#include "dk/collection_decls.h"
#include "dk/file_swap.h"
#include "runtime/record/collection_copy.h"
#include "runtime/record/database_setting.h"
#include "runtime/record/file_users.h"
#include "runtime/record/scratch_folder.h"

namespace dk::housekeeping {

namespace {

// The data directory of the server `conninfo` names; "" or why it is refused.
std::string ServerDir(const std::string& conninfo, const std::string& option, DataDir& dir) {
  // The setting is checked before it is given to `dir`, so a refused one leaves `dir` as it was.
  if (Status st = CheckDatabaseSetting({.conninfo = conninfo, .source = option}); !st.ok())
    return st.text();
  dir.set_database(conninfo);
  return "";
}

std::string Names(const std::vector<const FileDecl*>& files) {
  std::string names;
  for (const FileDecl* decl : files)
    names += (names.empty() ? "" : ", ") + std::string(decl->file_name);
  return names;
}

void Report(const std::vector<CopiedFile>& copied, const std::string& where, std::ostream& out) {
  for (const CopiedFile& f : copied)
    out << f.decl->file_name << ": " << f.records << " records to " << where << "\n";
}

}  // namespace

std::string MigrateToServer(const std::string& data_dir, const std::string& conninfo,
                            std::ostream& out) {
  DataDir folder(data_dir);
  // Both objects start from the same folder; set_database, called through ServerDir, is what turns
  // this one into the server's side.
  DataDir server(data_dir);
  if (std::string e = ServerDir(conninfo, "--to", server); !e.empty()) return e;
  if (std::string e = CheckNoFileUser(folder, AllDecls()); !e.empty()) return e;
  std::vector<const FileDecl*> held;
  if (Status st = HeldFiles(folder, AllDecls(), &held); !st.ok()) return st.text();
  if (held.empty()) return (data_dir.empty() ? "." : data_dir) + ": no data file to migrate";
  std::vector<const FileDecl*> there;
  if (Status st = HeldFiles(server, AllDecls(), &there); !st.ok()) return st.text();
  if (!there.empty())
    return "the database holds a collection (" + Names(there) +
           "): migrate only into an empty database";
  std::vector<CopiedFile> copied;
  if (Status st = CopyCollection(folder, server, AllDecls(), {}, &copied); !st.ok())
    return st.text() + "; nothing was copied";
  Report(copied, "the server", out);
  out << "The folder's files are left as they were. Name the database in " << kDatabaseVariable
      << " or in " << kDatabaseFile << " of each station's data folder to work on it.\n";
  return "";
}

std::string MigrateFromServer(const std::string& conninfo, const std::string& to_dir,
                              std::ostream& out) {
  std::error_code ec;
  // Has to exist before the scratch folder, which is made inside it.
  std::filesystem::create_directories(to_dir, ec);
  if (ec) return to_dir + ": " + ec.message();
  DataDir server(to_dir);
  if (std::string e = ServerDir(conninfo, "--from", server); !e.empty()) return e;
  // First what a killed run left is undone.
  ScratchFolder scratch(to_dir, kMigrateStem, {kImportStem, kRestoreStem}, UndoSwap);
  if (!scratch.ok()) return scratch.error();
  DataDir folder(to_dir);
  std::vector<const FileDecl*> held;
  // Looks only after the scratch folder is set up, because files left in place by a killed run
  // would otherwise pass for a collection and block the new run.
  if (Status st = HeldFiles(folder, AllDecls(), &held); !st.ok()) return st.text();
  if (!held.empty())
    return to_dir + " already holds a collection (" + Names(held) +
           "): migrate into an empty folder";
  // The copy lands in the scratch folder, so a failure halfway leaves no partial collection in
  // to_dir.
  DataDir staged(scratch.path());
  std::vector<CopiedFile> copied;
  if (Status st = CopyCollection(server, staged, AllDecls(), {}, &copied); !st.ok())
    return st.text();
  // An empty database shows only here, as a copy that succeeded with no files.
  if (copied.empty()) return "the database holds no collection";
  std::vector<std::string> put;
  for (const CopiedFile& f : copied) put.emplace_back(f.decl->file_name);
  // Asked just before the swap and not before the copy, since SwapInFiles needs the files to be
  // closed at that moment.
  if (std::string e = CheckNoFileUser(folder, AllDecls()); !e.empty()) return e;
  // The drop list is empty because the folder was found to hold no data files.
  if (std::string e = SwapInFiles(scratch.path(), folder, put, {}); !e.empty()) return e;
  // Printed after the swap, so counts appear only for files that are in place.
  Report(copied, to_dir, out);
  return "";
}

}  // namespace dk::housekeeping
