// Record file services: indexed record files with one record buffer each.
//
// A RecordFile is one data file of the data directory together with its
// record buffer (the record's bytes followed by the memo's characters). Every
// operation returns a Status: code 0 is success; the application tests 2
// (file not found), 33 (record not available: past either end of a
// sequence), 35 (record not found), 40 (creates duplicate key) and 46 (key
// file must be rebuilt). An operation on a closed file opens it first; if
// that open fails (46 included: a file whose keys are stale must not be
// read as if they were current), the data directory's stop handler is
// called with the error before the operation returns that error.
//
// Order: keys order records by their components in turn; numbers by value
// (negative below positive), strings compared in upper case as blank-padded
// fixed-length text; records with equal key values by record pointer.
// A record's pointer never changes while the record exists. A key of
// another file's declaration gives 95 (and duplicate() false).
//
// Keys of kind KEY are current after every add, put and delete. Keys of kind
// INDEX change only on a build: a read by an index sees the records that it
// held at its last build, in the order of their values then, with their
// contents as they are now (records deleted since are passed over, records
// added since are not seen). A new file counts as built; an index never
// built since records were added holds none of them. The file counts its
// changes (every write transaction, or batch, is one), so that a build of
// one index knows whether anything changed since that index was last built,
// and logs which records each change wrote or deleted (changes_since).
//
// Texts: the record buffer holds the PC character set (pc_text.h); the
// files store texts as UTF-8 and byte fields as they are (row_codec.h).
//
// Storage: each file is one SQLite database (see file_schema.h), or, when
// the folder names a database server, tables of that server (see
// server_file.h); every add, put, erase and append is one transaction,
// durable when it returns.
// Several programs may use a file at once; a write that cannot get the lock
// within the lock timeout fails with kLocked and writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/record/decl.h"
#include "runtime/record/status.h"

namespace dk {

using Pointer = int64_t;  // a record's pointer; 0 is none

class RecordFile;

// The folder that holds a program's data files, and what happens when a file
// cannot be opened on first use.
class DataDir {
 public:
  static constexpr double kDefaultAppendShare = 0.25;
  // Called with the failing file's declaration and the error; it may end
  // the program. When it returns, the operation returns the error.
  using StopHandler = std::function<void(const FileDecl&, const Status&)>;

  explicit DataDir(std::string path);
  const std::string& path() const { return path_; }
  // The full path of a file of this folder ("dir/PLAYER.DAT").
  std::string file_path(std::string_view file_name) const;

  void set_stop_handler(StopHandler handler) { stop_ = std::move(handler); }
  void stop(const FileDecl& decl, const Status& error) const;

  // How long a write waits for another program's lock before it fails with
  // kLocked (and writes nothing).
  void set_lock_timeout_ms(int ms) { lock_timeout_ms_ = ms; }
  int lock_timeout_ms() const { return lock_timeout_ms_; }

  // How appends keep a file's indexes out of their way. While the records
  // appended since the last build are at most this share of the records
  // the file held before them, every index stays and takes the new records
  // in (each append adds an empty entry, filled in by build_appended()).
  // Past it, the indexes of kind INDEX are set aside at once and every
  // index is made anew by the build, from sorted values. 0: always set
  // aside; a negative share: never.
  void set_append_share(double share) { append_share_ = share; }
  double append_share() const { return append_share_; }

  // The name of a registered SQLite VFS to open this folder's files
  // through; "" (the default) is SQLite's own. Tests use it to make
  // storage calls fail.
  void set_sqlite_vfs(std::string name) { vfs_ = std::move(name); }
  const std::string& sqlite_vfs() const { return vfs_; }

  // The database server that holds the collection in place of this
  // folder's files: a connection string in libpq's form ("host=shop
  // dbname=cards"); "" (the default) for the files. Every RecordFile made
  // on this folder afterwards uses it.
  void set_database(std::string conninfo) { database_ = std::move(conninfo); }
  const std::string& database() const { return database_; }
  // A folder whose setting was refused (database_setting.h): every file
  // made on it afterwards fails with `why` at its first use.
  void refuse(Status why) { refusal_ = std::move(why); }
  const Status& refusal() const { return refusal_; }

 private:
  std::string path_;
  StopHandler stop_;
  int lock_timeout_ms_ = 5000;
  double append_share_ = kDefaultAppendShare;
  std::string vfs_;
  std::string database_;
  Status refusal_;
};

class RecordFile {
 public:
  RecordFile(const FileDecl& decl, DataDir& dir);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  const FileDecl& decl() const { return decl_; }
  DataDir& dir() const { return dir_; }

  // The record buffer: decl().record_size bytes.
  std::span<std::byte> record() { return {buffer_.data(), decl_.record_size}; }
  std::span<const std::byte> record() const { return {buffer_.data(), decl_.record_size}; }
  // The memo text: decl().memo.size characters, blank padded (empty span
  // when the file has no memo).
  std::span<char> memo();

  // ---- Files -----------------------------------------------------------------
  // Opens the file. 2 when it does not exist (an empty file counts as
  // none); 46 when its keys are stale (appends since the last build, or a
  // failed build) or its declaration changed (the file is open and a build
  // repairs it; with a changed declaration every other operation gives 46
  // until then); 90 or 91 when it is damaged, not a data file or of another
  // layout (the file is left unchanged byte for byte and stays closed).
  // A file of an earlier storage format (texts in the PC character set) is
  // converted to the current one first, in one transaction; when that
  // fails, open returns the error and the file holds what it held.
  Status open();
  // Makes an empty file and leaves it open. An existing file of this
  // declaration is emptied; a file that open() would refuse with 90 or 91
  // is left alone and create returns that error.
  Status create();
  // Makes an empty file when no file of that name exists and leaves it
  // open. When one exists, for instance made by another program since this
  // one found it missing, it is opened instead and never emptied: the
  // result is then what open() gives for it.
  Status create_missing();
  // Closes the file; forgets the sequence and the record last read (the
  // buffer keeps its contents). An unfinished batch is rolled back.
  void close();
  bool is_open() const;
  // Deletes the (closed) file with every side file. 2 when there is none.
  Status remove();
  // What a build does when a unique key meets records of equal value
  // (records appended without a check, by two updates at once or by hand).
  enum class Repeats {
    kFail,      // fails with 40 naming the key; the file stays as it was
                // (stale, nothing lost)
    kSetAside,  // every record after the first of each value (in record
                // order) is moved into the table dk_set_aside of the same
                // file, the build goes on, and set_aside() lists them
  };
  // A record that the last build set aside, and the key it repeated.
  struct SetAsideRecord {
    int key;                        // index into decl().keys
    std::vector<std::byte> record;  // decl().record_size bytes
  };
  // Rebuilds every key and index and clears a 46; with a changed
  // declaration it first moves every column still declared (by name) into
  // the new layout. One transaction: on failure the file stays as it was.
  Status build(Repeats repeats = Repeats::kFail);
  // The records the last build() or build_appended() set aside; empty when
  // it set none aside or failed.
  const std::vector<SetAsideRecord>& set_aside() const { return set_aside_; }
  // Rebuilds one index when records were added, changed or deleted since
  // its last build (by any program); otherwise, and for a key of kind KEY,
  // which is current already, there is nothing to do.
  Status build(KeyRef index);
  // The build after appends: computes the keys of the records appended
  // since the last build and keeps every other key value (so an index
  // keeps what it held for the other records; build(index) renews it).
  // Clears a 46 and meets repeats of a unique key as build() does (with
  // kSetAside by a whole build). A file whose declaration changed, or that
  // has no key of kind KEY to tell the appended records by, gets build().
  Status build_appended(Repeats repeats = Repeats::kFail);

  // ---- Sequences ---------------------------------------------------------------
  // Next reads start at the first record in key order, previous at the last.
  Status set(KeyRef key);
  // Positions at the first record whose key is not less than the buffer's
  // key fields; with a pointer, at that record among records of equal key.
  Status set_from_buffer(KeyRef key);
  Status set_from_buffer(KeyRef key, Pointer pointer);
  // Record order (by pointer), from the first record or from `pointer`.
  Status set_record_order();
  Status set_record_order(Pointer pointer);
  // Reads the next / previous record of the sequence into the buffer; 33
  // past either end (buffer and position unchanged). Both continue from the
  // record last got or read, and after an add or put from the record
  // written (when the sequence holds it). 96 when no sequence was set.
  Status next();
  Status previous();
  // Moves n records on (negative: back) without reading, as n calls of
  // next() (previous()) would; 33 past either end, and then nothing moved.
  Status skip(int n);
  // True when a next() / previous() would give 33.
  bool eof();
  bool bof();

  // ---- Reads by key or pointer --------------------------------------------------
  // Reads the first record whose key equals the buffer's key fields (the
  // lowest pointer among equals) and makes that key the sequence, placed
  // at the record. 35 when there is none; buffer and sequence unchanged.
  Status get(KeyRef key);
  // Reads the record at a pointer; the sequence stays and is placed at it
  // (record order when none was set). 35 when there is none.
  Status get(Pointer pointer);

  // ---- Writes ------------------------------------------------------------------
  // Adds the buffer as a new record, which becomes the record last read;
  // 40 (nothing written) when it repeats a unique key value. Durable when
  // the call returns.
  Status add();
  // Adds the buffer as a new record numbered inside the add's transaction:
  // the first component of `key` (a LONG, kind KEY) gets one above the
  // highest number among the file's records, among the numbers this call
  // ever gave in this file (kept in the file, so the number of a deleted
  // record is not given again) and `above`. Two programs adding at once
  // thus get different numbers. On success the buffer holds the number
  // given; on an error nothing is written and the buffer's number is as it
  // came. 40 as for add, and when no higher number is left.
  Status add_numbered(KeyRef key, int32_t above = 0);
  // Sets *number to what add_numbered(key, above) would give now; writes
  // nothing. On an error *number is unchanged.
  Status next_number(KeyRef key, int32_t above, int32_t* number);
  // Sets *highest to the largest value of number field `field` among the
  // records (0 in an empty file); reads every record. On an error *highest
  // is unchanged. 95 for a field of another declaration.
  Status highest(const FieldDecl& field, int64_t* highest);
  // Rewrites the record last read with the buffer; 40 as for add; 94 when
  // no record was read; 35 when another program deleted it.
  Status put();
  // Removes the record last read (pointer() is 0 afterwards; the sequence
  // goes on after it). 94 when no record was read.
  Status erase();
  // Adds the buffer without updating keys: the file's keys are stale (46 on
  // the next open) until a build. No unique key is checked.
  Status append();
  // Groups the writes up to end_batch() into one transaction (durable when
  // end_batch returns; close() or a killed program rolls it back). The
  // file is locked for other programs' writes until then. A nested
  // begin_batch, or end_batch without one, gives 96.
  Status begin_batch();
  Status end_batch();

  // Groups the reads up to end_reads() into one read transaction: every
  // read sees the file as it was at begin_reads() (a closed file: at its
  // opening), whatever other programs write meanwhile. No write, batch or
  // build is done meanwhile: they give 96. begin_reads on an open batch or
  // an open group gives 96; when it fails otherwise the reads go on one
  // transaction each. close() ends the group. Meanwhile a get of a key
  // value got before is answered from memory (up to a few MB of records),
  // and the file's page cache is larger.
  Status begin_reads();
  void end_reads();

  // What changed since change `since` (a count `changes` gave before), for
  // those who keep something derived from the file's records current.
  struct ChangesSince {
    int64_t changes = 0;    // the file's count of changes now
    std::string file_id;    // given when the file was made; a file made anew has another
    bool complete = false;  // the pointers are every record written or deleted since
                            // `since`; false when the log does not reach back that far
                            // (or `since` is above the count): take every record anew
    std::vector<Pointer> pointers;  // in no particular order; those of deleted records too
  };
  Status changes_since(int64_t since, ChangesSince* out);

  // True if the buffer would repeat a unique key value of `key` held by a
  // record other than the one last read; without a key, of any unique key.
  bool duplicate(KeyRef key);
  bool duplicate();

  // Number of records (counts them: time grows with the file); pointer of
  // the record last read (0 if none).
  int64_t records();
  Pointer pointer() const { return pointer_; }

  // Buffer to blanks and zeros (0), lowest (-1) or highest (1) values:
  // numbers to their smallest or largest value, strings to all 0x00 or all
  // 0xFF bytes. The memo is cleared to blanks in all three.
  void clear(int mode = 0);
  // A hint; no result depends on it.
  void cache(int /*amount*/) {}

 private:
  class Impl;
  class Server;
  // Runs op on the implementation in use: the server's or the file's.
  template <class Op>
  auto on_store(Op&& op);
  const FileDecl& decl_;
  DataDir& dir_;
  std::vector<std::byte> buffer_;
  Pointer pointer_ = 0;
  std::vector<SetAsideRecord> set_aside_;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Server> server_;
};

// The reads of several files grouped for the lifetime of this object, each
// file's into one read transaction (see RecordFile::begin_reads): what a
// report reads from them is one consistent state of each file.
class GroupedReads {
 public:
  explicit GroupedReads(std::span<RecordFile* const> files);
  ~GroupedReads();
  GroupedReads(const GroupedReads&) = delete;
  GroupedReads& operator=(const GroupedReads&) = delete;

 private:
  std::vector<RecordFile*> grouped_;
};

// A record file whose buffer is reached as a typed record struct:
// File<PlayerRecord> PLA; PLA->LAST = "RUTH"; PLA.add().
// A record struct of data/ names its declaration with a static decl(), so
// File<PlayerRecord> PLA(dir) needs no declaration argument.
template <class Rec>
class File : public RecordFile {
 public:
  // Aborts when the declaration's record size is not the size of Rec: the
  // typed view would reach past the buffer.
  File(const FileDecl& decl, DataDir& dir) : RecordFile(CheckedDecl(decl), dir) {}
  explicit File(DataDir& dir) : File(Rec::decl(), dir) {}
  Rec& rec() { return *reinterpret_cast<Rec*>(record().data()); }
  const Rec& rec() const { return *reinterpret_cast<const Rec*>(record().data()); }
  Rec* operator->() { return &rec(); }
  const Rec* operator->() const { return &rec(); }

 private:
  static const FileDecl& CheckedDecl(const FileDecl& decl) {
    if (sizeof(Rec) != decl.record_size) {
      std::fprintf(stderr, "%.*s: record type of %zu bytes for records of %u bytes\n",
                   static_cast<int>(decl.file_name.size()), decl.file_name.data(), sizeof(Rec),
                   static_cast<unsigned>(decl.record_size));
      std::abort();
    }
    return decl;
  }
};

}  // namespace dk
