// Moving a collection between a folder's files and a database server.
//
// Onto a server: every data file of the folder is copied into the
// database in one transaction, which must hold no collection yet; cut off
// anywhere, the database holds nothing of it. Back into a folder: the
// server is read at one moment, the files are made in a scratch folder of
// the target and put in place all or none (file_swap.h). Either way each
// file keeps everything it holds (collection_copy.h), and the side that
// was copied is left as it was.
#pragma once

#include <ostream>
#include <string>

namespace dk::housekeeping {

// Copies the collection of the folder `data_dir` onto the server that
// `conninfo` names; a line per file to `out`. "" or what went wrong.
std::string MigrateToServer(const std::string& data_dir, const std::string& conninfo,
                            std::ostream& out);

// Copies the collection on the server `conninfo` into the folder `to_dir`
// (made when missing), which must hold no data file. "" or what went wrong.
std::string MigrateFromServer(const std::string& conninfo, const std::string& to_dir,
                              std::ostream& out);

}  // namespace dk::housekeeping
