// Copying a collection's data files between a folder and a database
// server, whole: each file's records with their pointers and stored key
// values, its meta entries (the count of changes, the numbers given, the
// file id, when each index was built), its change log and the records a
// build set aside. A file copied reads and numbers as the original did.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/record/decl.h"
#include "runtime/record/record_file.h"
#include "runtime/record/status.h"

namespace dk {

struct CopiedFile {
  const FileDecl* decl;
  int64_t records;
};

struct CollectionCopy {
  // Onto a server, what becomes of the tables of a copied file that are
  // there already: kNone, such a table stops the copy with 40 ("holds a
  // collection") and nothing is written; kEmpty, they are replaced when
  // they hold no record (else 40 as for kNone); kAll, they are replaced.
  enum class Replace { kNone, kEmpty, kAll };
  Replace replace = Replace::kNone;
  // Onto a server: the tables of these files are removed with the copy.
  std::vector<const FileDecl*> remove;
};

// Copies every file of `files` that `from` holds into `to`; one of the two
// names a database server (DataDir::database), the other is a folder.
// A file of `from` that is not of its declaration (90, 91) or whose keys
// must be rebuilt first (46) stops the copy, with the file's name.
// Onto a server the copy is one transaction: all of it, or nothing.
// Into a folder the server is read in one transaction (one moment of every
// file) and each file is made in `to`, which must hold none of them (a
// scratch folder: the caller puts the files in place); on a failure the
// files made are removed again.
// `copied` gets each copied file with its count of records, in the order
// of `files`.
Status CopyCollection(DataDir& from, DataDir& to, std::span<const FileDecl* const> files,
                      const CollectionCopy& how, std::vector<CopiedFile>* copied);

// The files of `files` that `dir` holds (a data file, or a file's tables
// on the server), in the order of `files`.
Status HeldFiles(DataDir& dir, std::span<const FileDecl* const> files,
                 std::vector<const FileDecl*>* held);

}  // namespace dk
