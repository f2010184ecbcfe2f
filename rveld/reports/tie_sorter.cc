/*
 * Sorts one run of records, in memory while the run stays below the buffer size and otherwise by
 * an external merge sort over a temporary file. A run goes start(), add() per record, finish(),
 * then next() until it returns false. A full buffer becomes one sorted chunk of the file; finish()
 * puts the first record of each chunk on a heap, and next() gives back the smallest and refills
 * from the chunk it came from. An empty chunks_ is what tells finish() and next() that the run
 * never left memory.
 */
#include "rveld/reports/tie_sorter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <type_traits>

namespace dk::rveld {

namespace {

// Bytes read ahead per chunk while merging.
constexpr size_t kChunkReadAhead = 64 * 1024;

// Eight bytes in the machine's own byte order, which Reader::number() copies back unchanged.
void PutNumber(std::string& out, int64_t n) {
  out.append(reinterpret_cast<const char*>(&n), sizeof n);
}

void PutText(std::string& out, const std::string& text) {
  PutNumber(out, static_cast<int64_t>(text.size()));
  out += text;
}

// The scratch file lives only as long as the run, in this process: the
// amounts go into it as they are in memory.
static_assert(std::is_trivially_copyable_v<Amounts>);

// A record as the scratch file holds it: its length, then its parts.
std::string Encoded(const Tie& tie) {
  // The parts must go in here in the order read_head() takes them out; change both together.
  std::string body;
  PutText(body, tie.order);
  PutNumber(body, tie.place);
  PutText(body, tie.bytes);
  PutText(body, tie.tie_bytes);
  body.append(reinterpret_cast<const char*>(&tie.values), sizeof tie.values);
  PutText(body, tie.value_text);
  std::string out;
  PutNumber(out, static_cast<int64_t>(body.size()));
  return out + body;
}

// Takes the parts of one record out of bytes[at, end). A read that would pass the end returns
// false. The string is held by reference, so it must not change while a Reader is in use.
class Reader {
 public:
  Reader(const std::string& bytes, size_t at, size_t end) : bytes_(bytes), at_(at), end_(end) {}
  bool bytes(void* out, size_t size) {
    if (end_ - at_ < size) return false;
    std::memcpy(out, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  bool number(int64_t* n) { return bytes(n, sizeof *n); }
  bool text(std::string* out) {
    int64_t size = 0;
    // The sign is tested before the cast, which would turn a negative length into a huge one.
    if (!number(&size) || size < 0 || static_cast<size_t>(size) > end_ - at_) return false;
    out->assign(bytes_, at_, static_cast<size_t>(size));
    at_ += static_cast<size_t>(size);
    return true;
  }

 private:
  const std::string& bytes_;
  size_t at_;
  const size_t end_;
};

}  // namespace

// A buffer of 0 counts as 1: each record then becomes a chunk of its own.
TieSorter::TieSorter(size_t buffer) : buffer_(std::max<size_t>(buffer, 1)) {}

void TieSorter::start() {
  ties_.clear();
  next_ = 0;
  // The scratch file stays open; with written_ at 0 the next spill overwrites it from the start.
  written_ = 0;
  chunks_.clear();
  heap_.clear();
}

bool TieSorter::fail(std::string_view what) {
  // Saved first, since building the message below may change errno.
  const int error = errno;
  status_ =
      Status::Error(error == ENOSPC ? ErrorCode::kDiskFull : ErrorCode::kDiskError,
                    "report scratch file: " + std::string(what) + ": " + std::strerror(error));
  return false;
}

bool TieSorter::add(Tie tie) {
  ties_.push_back(std::move(tie));
  // Spills as the buffer fills, not one record later: with a buffer of 3, nine records make three
  // chunks and leave finish() nothing to spill.
  return ties_.size() < buffer_ || spill();
}

// Writes the records in memory to the scratch file as one sorted chunk.
bool TieSorter::spill() {
  std::sort(ties_.begin(), ties_.end());
  if (!file_) {
    file_.reset(std::tmpfile());
    if (!file_) return fail("cannot be made");
  }
  // Only the first chunk of a run rewinds; later ones follow on from the last write.
  if (written_ == 0 && std::fseek(file_.get(), 0, SEEK_SET) != 0) return fail("cannot be written");
  Chunk chunk{.offset = written_};
  for (const Tie& tie : ties_) {
    const std::string bytes = Encoded(tie);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
      return fail("cannot be written");
    written_ += static_cast<int64_t>(bytes.size());
  }
  chunk.end = written_;
  chunks_.push_back(std::move(chunk));
  ties_.clear();
  return true;
}

bool TieSorter::finish() {
  if (chunks_.empty()) {
    std::sort(ties_.begin(), ties_.end());
    return true;
  }
  if (!ties_.empty() && !spill()) return false;
  // pread() goes past the stdio buffer, so bytes still waiting there would be missing from the
  // merge.
  if (std::fflush(file_.get()) != 0) return fail("cannot be written");
  for (size_t k = 0; k < chunks_.size(); ++k)
    if (!advance(k)) return false;
  return true;
}

// Reversed on purpose: the heap functions keep the largest in front, and the merge needs the
// smallest there.
bool TieSorter::later(size_t a, size_t b) const { return chunks_[b].head < chunks_[a].head; }

// Reads chunk k's next record into its head and puts it on the heap; a
// chunk read to its end leaves the heap.
bool TieSorter::advance(size_t k) {
  bool got = false;
  if (!read_head(chunks_[k], &got)) return false;
  if (got) {
    heap_.push_back(k);
    std::push_heap(heap_.begin(), heap_.end(), [this](size_t a, size_t b) { return later(a, b); });
  }
  return true;
}

// Makes `bytes` bytes of the chunk available from chunk.at on.
bool TieSorter::fill(Chunk& chunk, size_t bytes) {
  chunk.buffered.erase(0, chunk.at);
  chunk.at = 0;
  while (chunk.buffered.size() < bytes) {
    const size_t want = std::max(bytes - chunk.buffered.size(), kChunkReadAhead);
    // Read-ahead stops at the chunk's end, where the next chunk's records begin.
    const size_t take = static_cast<size_t>(
        std::min<int64_t>(static_cast<int64_t>(want), chunk.end - chunk.offset));
    if (take == 0) return fail("cut short");
    const size_t had = chunk.buffered.size();
    chunk.buffered.resize(had + take);
    const ssize_t got = pread(fileno(file_.get()), chunk.buffered.data() + had, take, chunk.offset);
    if (got <= 0) return fail("cannot be read");
    // pread() may give less than asked; the string is cut to what came and the loop reads on.
    chunk.buffered.resize(had + static_cast<size_t>(got));
    chunk.offset += got;
  }
  return true;
}

bool TieSorter::read_head(Chunk& chunk, bool* got) {
  *got = false;
  const bool drained = chunk.at == chunk.buffered.size() && chunk.offset == chunk.end;
  if (drained) return true;
  int64_t size = 0;
  if (!fill(chunk, sizeof size)) return false;
  std::memcpy(&size, chunk.buffered.data() + chunk.at, sizeof size);
  // The first fill() left chunk.at at the length, so this one asks for length and body together.
  if (size < 0 || !fill(chunk, sizeof size + static_cast<size_t>(size))) return false;
  const size_t from = chunk.at + sizeof size, end = from + static_cast<size_t>(size);
  Reader in(chunk.buffered, from, end);
  Tie& t = chunk.head;
  const bool whole = in.text(&t.order) && in.number(&t.place) && in.text(&t.bytes) &&
                     in.text(&t.tie_bytes) && in.bytes(&t.values, sizeof t.values) &&
                     in.text(&t.value_text);
  if (!whole) {
    errno = EIO;
    return fail("damaged");
  }
  chunk.at = end;
  *got = true;
  return true;
}

bool TieSorter::next(Tie* tie) {
  if (chunks_.empty()) {
    if (next_ >= ties_.size()) return false;
    *tie = std::move(ties_[next_++]);
    return true;
  }
  if (heap_.empty()) return false;
  // The chunk leaves the heap before its head is moved out and replaced, so no comparison sees a
  // head in between.
  std::pop_heap(heap_.begin(), heap_.end(), [this](size_t a, size_t b) { return later(a, b); });
  const size_t k = heap_.back();
  heap_.pop_back();
  *tie = std::move(chunks_[k].head);
  return advance(k);
}

}  // namespace dk::rveld
