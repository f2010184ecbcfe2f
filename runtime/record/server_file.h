// The inside of RecordFile when the data directory names a database server
// (DataDir::set_database): the same operations as RecordFile::Impl, on
// tables of the server. server_file.cc holds opening, creating and the
// sequences, server_write.cc the writes and builds.
//
// Tables: the records of a data file are the table named as the file
// ("PLAYER.DAT"): `pointer` (the record pointer, bigint, the row's key),
// one column per stored field and the memo (row_codec.h: integers as
// bigint, reals as double precision, texts as text, byte strings as
// bytea), then one bytea column `key_NAME` per key with its index; bytea
// compares bytewise, so every key reads in the order of the file's own.
// "PLAYER.DAT meta" (name, value) holds what the file's dk_meta holds, and
// "PLAYER.DAT set aside" the records a build set aside, "PLAYER.DAT
// changed" the change log: each write's pointers with the count of its change.
//
// Every file has a connection of its own, so that its transactions are its
// own as a file's are. Every write of a file updates its 'changes' entry
// first, so writers of one file take their turns as on a file's lock, and a
// statement that waits for another station's lock longer than the lock
// timeout fails with kLocked. A lost connection is made again at the next
// operation; the operation that met the loss fails with kServerLost.
//
// Sequences read a page of rows per query; while the page is younger than
// kLiveCursor (any time inside grouped reads) next() and previous() go on
// through it, as the SQLite file goes on through its open query.
#pragma once

#include <chrono>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/record/key_codec.h"
#include "runtime/record/record_file.h"
#include "runtime/record/record_file_impl.h"
#include "runtime/record/row_codec.h"
#include "runtime/record/server_db.h"

namespace dk {

class RecordFile::Server {
 public:
  using Repeats = RecordFile::Repeats;
  using SetAsideRecord = RecordFile::SetAsideRecord;
  using ChangesSince = RecordFile::ChangesSince;
  using Query = record_impl::Query;

  explicit Server(RecordFile& file);

  // Files.
  Status open();
  Status create();
  Status create_missing();
  Status remove();
  void close();
  Status ensure_open(bool sequential = false);
  void drop_live();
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
  const unsigned char* encode(int k, const std::byte* record);
  bool is_open() const { return open_; }
  void clear(std::byte* record, char* memo, int mode) const { rows_.clear(record, memo, mode); }

 private:
  struct Position {
    int seq;
    bool at_start;
    std::vector<unsigned char> key;
    int64_t pointer;
    bool inclusive;
  };
  Position position() const { return {seq_, at_start_, pos_key_, pos_pointer_, pos_inclusive_}; }
  void restore(Position p);

  // The connection, made again when it was lost.
  Status connect();
  Status check_tables(bool& exists);
  Status read_meta();
  Status create_tables();
  Status drop_tables();
  Status create_new();
  Status opened_empty();
  // The statements of every write, prepared once per connection.
  Status prepare_writes();
  Status prepared(const std::string& name, const std::string& sql);
  // A failure of the connection closes the file's transaction state: a
  // batch or a group of reads is gone with it.
  Status failed(Status st);

  // Query q of sequence seq from the position: its first `limit` rows.
  Status run_query(int seq, Query q, int limit, server::Result& out);
  std::string query_sql(int seq, Query q) const;
  int start(Query q, bool forward, bool read, Status& error);
  void take_row(const server::Result& r, int row, int seq, bool read);

  // Writes.
  // Binds the stored columns (and the kept keys) from parameter `first` on.
  Status bind_row(server::Params& p, int first, bool with_keys);
  std::string logged(bool count, const std::string& write) const;
  Status restart_change_log();
  // Parameters of a row with its kept keys.
  int row_params() const;
  Status insert(bool counted, Pointer& pointer);
  Status count_change();
  Status set_meta(const std::string& name, const std::string& value);
  Status meta_value(const std::string& name, std::string& out);
  Status refuse_in_reads() const;
  void position_at_written(int64_t pointer);
  Status begin_write();
  Status end_write(Status st);

  // Builds.
  Status migrate();
  Status fill_keys(int only_key, std::vector<SetAsideRecord>* set_aside);
  Status drop_indexes(const std::vector<int>& keys);
  Status compute_keys(const std::vector<int>& keys, bool appended_only);
  Status make_indexes(const std::vector<int>& keys, std::vector<SetAsideRecord>* set_aside);
  Status set_aside_repeats(int key, std::vector<SetAsideRecord>& set_aside);
  Status mark_built(const std::vector<int>& keys);
  Status index_present(int key, bool& present);
  std::vector<int> all_keys() const;
  int kept_key() const;
  Status maybe_set_indexes_aside();
  Status start_reads();
  Status begin_build();
  Status end_build(Status st);

  std::string key_column(int k) const;
  std::string index_name(int k) const;
  // ORDER BY of a key's sequence.
  std::string order(int k, bool forward) const;

  RecordFile& file_;
  const FileDecl& decl_;
  RowCodec rows_;
  std::vector<KeyCodec> codecs_;
  Status layout_;
  std::vector<int> key_offset_;
  std::vector<unsigned char> key_scratch_;
  std::vector<std::byte> build_buffer_;
  std::string table_, meta_, aside_, changed_;  // quoted names

  server::Conn conn_;
  std::set<std::string> prepared_;
  bool open_ = false;
  bool lost_ = false;  // open when the server went away: reconnecting keeps the position
  bool needs_migration_ = false;
  bool stale_ = false;
  bool in_batch_ = false;
  bool stale_in_batch_ = false;
  bool reads_grouped_ = false;
  bool in_reads_ = false;
  record_impl::GotMemo got_{record_impl::kGotRecordsBudget};
  int64_t appended_ = 0;
  int64_t held_before_appends_ = 0;
  bool indexes_aside_ = false;

  int seq_ = -1;
  bool at_start_ = true;
  std::vector<unsigned char> pos_key_;
  int64_t pos_pointer_ = 0;
  bool pos_inclusive_ = false;

  // The page of the live query: its rows, the one taken last, the limit it
  // was asked with (fewer rows: the query is done), its direction and age.
  bool live_ = false;
  server::Result page_;
  int page_row_ = 0;
  int page_limit_ = 0;
  int next_limit_ = 0;
  bool live_forward_ = false;
  bool live_same_key_ = false;
  std::chrono::steady_clock::time_point live_since_;
};

}  // namespace dk
