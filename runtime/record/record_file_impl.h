// The inside of RecordFile, shared by the files that implement it:
// record_file.cc (opening, creating, closing), record_sequence.cc (sequences
// and reads), record_write.cc (writes and builds), record_convert.cc (files
// of an earlier format).
//
// Record files are SQLite databases; the schema is described in
// file_schema.h.
//
// Sequences are kept as a position between records (a key value and a
// pointer): next() reads the first record after the position, previous() the
// last one before it. Records written or deleted in between, by this or
// another program, are therefore seen or passed over as they are now.
//
// Reading on record by record with a fresh query each time costs a seek per
// record, so the query that gave the last record stays open for the next
// call in the same direction while it is younger than kLiveCursor. Any other
// operation, a change of direction or its age closes it (and its read
// transaction), and the next call starts afresh from the position. What a
// program reads through one query is the snapshot taken at its start, so
// no read sees the file as it was more than kLiveCursor earlier. Inside
// grouped reads the whole group is one snapshot, and the query stays open
// whatever its age.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/record/got_memo.h"
#include "runtime/record/key_codec.h"
#include "runtime/record/record_file.h"
#include "runtime/record/row_codec.h"
#include "runtime/record/sqlite_db.h"

namespace dk {

namespace record_impl {

inline constexpr int64_t kBeforeAll = INT64_MIN;  // a pointer below every record's
inline constexpr std::chrono::milliseconds kLiveCursor{20};
// What grouped reads keep of the records got by key (see get_by_key).
inline constexpr size_t kGotRecordsBudget = size_t{8} << 20;
// The page cache of a file, in KiB (SQLite's own default), and while its
// reads are grouped: a report walks a file by an index and comes back to
// the same pages again and again.
inline constexpr int kPageCacheKiB = 2000;
inline constexpr int kGroupedPageCacheKiB = 8 * 1024;

// The queries of one sequence (a key, or record order). ?1 is a key value,
// ?2 a pointer. Each returns the pointer, the stored columns and (for a key)
// the key column, in sequence order.
enum Query {
  kFirst,      // every record of the sequence
  kLast,       // every record, backwards
  kEqAfter,    // key = ?1, pointer > ?2
  kGreater,    // key > ?1
  kEqBefore,   // key = ?1, pointer < ?2, backwards
  kLess,       // key < ?1, backwards
  kNotLess,    // key >= ?1
  kByPointer,  // pointer = ?1
  // Every record, forwards or backwards, read in file order and sorted:
  // inside grouped reads a whole sequence costs one pass over the file
  // instead of a seek per record.
  kSortedFirst,
  kSortedLast,
  kQueryCount
};

// Every key of a file by index; the first key of kind KEY (-1: none), whose
// empty values tell the records appended since the last build.
inline std::vector<int> AllKeys(const FileDecl& decl) {
  std::vector<int> keys;
  for (size_t k = 0; k < decl.keys.size(); ++k) keys.push_back(static_cast<int>(k));
  return keys;
}
inline int KeptKey(const FileDecl& decl) {
  for (size_t k = 0; k < decl.keys.size(); ++k)
    if (decl.keys[k].kind == KeyKind::kKey) return static_cast<int>(k);
  return -1;
}

// The code's own text with a detail: "NO SUCH KEY OR FIELD (no sequence was set)".
inline Status ErrorWith(ErrorCode code, const std::string& detail) {
  return Status::Error(code, std::string(ErrorText(code)) + " (" + detail + ")");
}

}  // namespace record_impl

class RecordFile::Impl {
 public:
  using Stmt = sqlite::Stmt;
  using Repeats = RecordFile::Repeats;
  using SetAsideRecord = RecordFile::SetAsideRecord;
  using ChangesSince = RecordFile::ChangesSince;
  using Query = record_impl::Query;
  static constexpr int kQueryCount = record_impl::kQueryCount;

  explicit Impl(RecordFile& file);

  // Files.
  Status open();
  Status create();
  Status create_missing();
  Status create_new(const std::string& path);
  void close();
  // Opens the file on first use (calling the stop handler when that fails).
  // Closes the open sequence query unless `sequential` (next and previous).
  Status ensure_open(bool sequential = false);
  void drop_live();
  // A build of every key; with Repeats::kSetAside the records set aside
  // are added to `set_aside` once the build is committed.
  Status build_all(Repeats repeats, std::vector<SetAsideRecord>& set_aside);
  Status build_index(int key);
  Status build_appended();
  Status begin_reads();
  void end_reads();
  Status changes_since(int64_t since, ChangesSince* out);

  // Sequences.
  void set_sequence(int seq);
  Status set_bound(int seq, const unsigned char* key, int64_t pointer);
  Status move(bool forward, bool read);
  Status skip(int n);
  bool at_end(bool forward);
  Status get_by_key(int key);
  Status get_by_pointer(Pointer pointer);

  // Writes.
  Status add();
  // The insert of add(), inside the caller's transaction.
  Status insert_row();
  Status add_numbered(int key, int32_t above);
  Status next_number(int key, int32_t above, int64_t* number);
  Status highest(const FieldDecl& field, int64_t* highest);
  Status put();
  Status erase();
  Status append();
  Status begin_batch();
  Status end_batch();
  bool duplicate(int key);
  int64_t count();

  int key_count() const { return static_cast<int>(decl_.keys.size()); }
  int record_order() const { return key_count(); }
  // Encodes key k of the record buffer into its scratch space.
  const unsigned char* encode(int k, const std::byte* record);
  bool has_sequence() const { return seq_ >= 0; }
  bool in_batch() const { return in_batch_; }
  bool is_open() const { return db_.valid(); }
  void clear(std::byte* record, char* memo, int mode) const { rows_.clear(record, memo, mode); }

 private:
  // The transaction of a multi-statement write: BEGIN IMMEDIATE, or a
  // savepoint inside an open batch, so that a failed step never leaves half
  // its work in the batch; rolled back unless commit() succeeds.
  class Transaction {
   public:
    explicit Transaction(Impl& impl) : impl_(impl), nested_(impl.in_batch_) {}
    ~Transaction() {
      if (!begun_) return;
      if (nested_)
        (void)impl_.db_.exec("ROLLBACK TO dk_step; RELEASE dk_step");
      else
        (void)impl_.db_.exec("ROLLBACK");
    }
    Status begin() {
      Status st = impl_.db_.exec(nested_ ? "SAVEPOINT dk_step" : "BEGIN IMMEDIATE");
      begun_ = st.ok();
      return st;
    }
    Status commit() {
      Status st = impl_.db_.exec(nested_ ? "RELEASE dk_step" : "COMMIT");
      if (st.ok()) begun_ = false;
      return st;
    }

   private:
    Impl& impl_;
    bool nested_;
    bool begun_ = false;
  };

  struct Position {
    int seq;
    bool at_start;
    std::vector<unsigned char> key;
    int64_t pointer;
    bool inclusive;
  };
  Position position() const { return {seq_, at_start_, pos_key_, pos_pointer_, pos_inclusive_}; }
  void restore(Position p);

  Status check_readonly(const std::string& path);
  // The schema objects of the file that its declaration does not make, as
  // "trigger wipe, view v" into `out` ("" when none).
  Status find_undeclared(bool other_declaration, std::string& out);
  // The file's pages fit together (through its log); kNotADataFile if not.
  Status check_structure();
  Status connect(const std::string& path, int flags);
  Status prepare_all();
  Status read_meta(std::string& file, std::string& prefix, std::string& fingerprint, bool& stale);
  Status migrate();
  // Brings a file of an earlier format to the current one in one
  // transaction (record_convert.cc); a file of the current format is left
  // alone. On failure the file is as it was.
  Status convert_format();
  // With `set_aside` (Repeats::kSetAside), a unique key that meets equal
  // values moves the later records into dk_set_aside and adds them there.
  Status fill_keys(int only_key, std::vector<SetAsideRecord>* set_aside = nullptr);
  Status set_aside_repeats(int key, std::vector<SetAsideRecord>& set_aside);
  // The parts of a build: dropping the indexes of `keys`, computing their
  // key values (of every record, or only of those appended since the last
  // build), and making those of their indexes that are absent.
  Status drop_indexes(const std::vector<int>& keys);
  Status compute_keys(const std::vector<int>& keys, bool appended_only);
  Status make_indexes(const std::vector<int>& keys,
                      std::vector<SetAsideRecord>* set_aside = nullptr);
  // 40 naming the unique key of `keys` whose value of the record in
  // build_buffer_ (at `pointer`) another record holds.
  Status duplicate_in_build(const std::vector<int>& keys, int64_t pointer);
  std::vector<int> all_keys() const;
  // The first key of kind KEY (-1: none): its empty values tell the
  // records appended since the last build.
  int kept_key() const;
  // Sets the indexes of kind INDEX aside when the appends of this session
  // have passed the share of the directory.
  Status maybe_set_indexes_aside();
  Status set_stale_flag(bool stale);
  // One write statement counted as a change of the file: outside a batch
  // in a transaction of its own together with the count; inside one, the
  // batch's first write counts for the whole batch.
  template <class Write>
  Status counted(Write&& write);
  Status count_change();
  // The change log (dk_changed): each write logs the pointer it wrote or
  // deleted with the count of its change. The log is made on the first
  // write of a file that has none; forget_change_log() drops its
  // statement after a rollback, which may have taken the log along.
  Status ensure_change_log();
  void forget_change_log();
  Status log_change(int64_t pointer);
  Status restart_change_log();
  // The value of a dk_meta entry; "" when it has none.
  Status meta_value(const std::string& name, std::string& out);
  // Records that the indexes of `keys` were built at the current count.
  Status mark_built(const std::vector<int>& keys);
  Status refuse_in_reads() const;
  Status start_reads();
  // Inside grouped reads the file cannot change under a read, so a get of a
  // key value got before gives what it gave then: it is answered from
  // got_ (the buffer and pointer, or 0 for none), without a query.
  enum class Got { kUnknown, kFound, kNone };
  Got get_from_group(int key, const unsigned char* value);
  void keep_got(int key, const unsigned char* value, bool found);
  // Query q of sequence seq, prepared on first use: SQLITE_OK and the
  // statement in `out`, or the SQLite error.
  int query(int seq, Query q, Stmt*& out);
  void write_query_sql();
  // Runs a sequence query; on a row, reads it (when `read`) and moves the
  // position to it. SQLITE_ROW, SQLITE_DONE or an error code.
  int run(Stmt& stmt, int seq, bool read);
  void take_row(const Stmt& stmt, int seq, bool read);
  // Starts query q of the current sequence from the position and takes its
  // first row, keeping the query open as the live cursor.
  int start(Query q, bool forward, bool read);
  void position_at_written(int64_t pointer);
  Status sql_error(int rc) {
    return sqlite::ToStatus(rc, db_.error_text(), db_.get() != nullptr ? sqlite3_system_errno(db_.get()) : 0);
  }

  RecordFile& file_;
  const FileDecl& decl_;
  RowCodec rows_;
  std::vector<KeyCodec> codecs_;
  Status layout_;  // an error of the declaration itself
  std::vector<int> key_offset_;
  std::vector<unsigned char> key_scratch_;
  std::vector<std::byte> build_buffer_;  // record and memo read by a build

  sqlite::Db db_;
  bool needs_migration_ = false;  // opened with another declaration: only build works
  bool stale_ = false;            // keys stale on disk (appends since the last build)
  bool in_batch_ = false;
  bool stale_in_batch_ = false;  // this batch has marked the file stale
  bool counted_in_batch_ = false;  // this batch has counted its change
  bool reads_grouped_ = false;     // begin_reads() without end_reads()
  bool in_reads_ = false;          // the group's read transaction is open
  record_impl::GotMemo got_{record_impl::kGotRecordsBudget};
  // Appends of this session since the last build, the records the file held
  // at the first of them, and whether the indexes were set aside for them.
  int64_t appended_ = 0;
  int64_t held_before_appends_ = 0;
  bool indexes_aside_ = false;

  Stmt insert_, append_, update_, delete_, count_, count_change_, log_change_;
  std::vector<Stmt> duplicate_;  // per key, prepared on first use
  std::vector<std::string> duplicate_sql_;
  std::vector<std::array<Stmt, kQueryCount>> queries_;  // per key, then record order
  std::vector<std::array<std::string, kQueryCount>> query_sql_;

  // The sequence: seq_ is a key index, record_order(), or -1 (none). When
  // at_start_, next() starts at the first record and previous() at the
  // last; otherwise next() reads the first record after (pos_key_,
  // pos_pointer_) (at or after it when pos_inclusive_), previous() the last
  // before it.
  int seq_ = -1;
  bool at_start_ = true;
  std::vector<unsigned char> pos_key_;
  int64_t pos_pointer_ = 0;
  bool pos_inclusive_ = false;

  // The live cursor: the query that gave the last record, not yet reset.
  Stmt* live_ = nullptr;
  bool live_forward_ = false;
  bool live_same_key_ = false;  // a kEqAfter / kEqBefore query
  std::chrono::steady_clock::time_point live_since_;
  std::vector<unsigned char> bound_key_;  // the key value bound to the live query
};

}  // namespace dk
