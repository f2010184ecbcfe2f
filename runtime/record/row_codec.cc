/*
 * Moves values between a fixed-layout record buffer and database columns, driven by a field list.
 * The constructor walks the declaration once and fixes the column order; bind and read then step
 * through that same list with a running index, so the two directions and columns() stay aligned.
 * Text passes through two scratch members, one string per column when binding and a single one
 * when reading, so one codec must not be used by two threads at once. Numbers on their way into
 * the buffer are clamped first, because the byte writers simply drop high bits.
 */
#include "runtime/record/row_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/record/field_types.h"
#include "runtime/record/pc_text.h"
#include "runtime/record/server_db.h"

namespace dk {

namespace {

// Assembles n bytes from the last down, then shifts the value to the top of the word and back so
// its sign bit fills the upper bits: FE FF with n = 2 gives 0xFFFE, then -2. n must be 1 to 8,
// since 0 would shift by 64.
int64_t ReadLittle(const unsigned char* p, int n) {
  uint64_t u = 0;
  for (int i = n - 1; i >= 0; --i) u = (u << 8) | p[i];
  const int shift = 64 - n * 8;
  return static_cast<int64_t>(u << shift) >> shift;
}

// Keeps only the low n bytes of v, so callers must bring v into range beforehand.
void WriteLittle(int64_t v, int n, unsigned char* p) {
  auto u = static_cast<uint64_t>(v);
  for (int i = 0; i < n; ++i) {
    p[i] = static_cast<unsigned char>(u & 0xFF);
    u >>= 8;
  }
}

double ReadDouble(const unsigned char* p) {
  auto u = static_cast<uint64_t>(ReadLittle(p, 8));
  double v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

void WriteDouble(double v, unsigned char* p) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  WriteLittle(static_cast<int64_t>(u), 8, p);
}

double Pow10(int d) {
  double s = 1;
  for (int k = 0; k < d; ++k) s *= 10;
  return s;
}

std::string_view TrimmedText(const char* p, size_t n) {
  while (n > 0 && p[n - 1] == ' ') --n;
  // Text of nothing but blanks gives an empty view that still points at p. Leading blanks and zero
  // bytes stay.
  return {p, n};
}

void PutText(std::string_view v, char* out, size_t size) {
  // Longer values are cut at size bytes. The copy is skipped for an empty view, whose data pointer
  // may be null.
  const size_t n = std::min(v.size(), size);
  if (n > 0) std::memcpy(out, v.data(), n);
  std::memset(out + n, ' ', size - n);
}

void WriteDecimal(const FieldDecl& f, int64_t scaled, unsigned char* p) {
  const int64_t max = DecimalMaxScaled(f.digits, f.decimals);
  (void)EncodeDecimal(p, f.digits, f.decimals, std::clamp(scaled, -max, max));
}

}  // namespace

RowCodec::RowCodec(const FileDecl& file) : file_(file) {
  for (const auto& f : file.fields) {
    if (f.type == FieldType::kGroup) continue;
    // Points into the caller's declaration, which must therefore outlive this codec and keep its
    // field list unchanged.
    fields_.push_back(&f);
    std::string_view type = "INTEGER";
    if (f.type == FieldType::kReal || (f.type == FieldType::kDecimal && f.decimals > 0))
      type = "REAL";
    if (f.type == FieldType::kString) type = f.bytes ? "BLOB" : "TEXT";
    columns_.push_back({f.name, type});
  }
  if (file.memo.size > 0) columns_.push_back({file.memo.name, "TEXT"});
  // Sized once here so that binding never moves the strings whose data a statement still refers
  // to.
  utf8_.resize(columns_.size());
}

template <class Stmt>
void RowCodec::bind(Stmt& stmt, int first, const std::byte* record, const char* memo) {
  const auto* rec = reinterpret_cast<const unsigned char*>(record);
  int param = first;
  for (const FieldDecl* f : fields_) {
    const unsigned char* p = rec + f->offset;
    switch (f->type) {
      case FieldType::kLong:
      case FieldType::kShort:
        stmt.bind_int(param, ReadLittle(p, f->size));
        break;
      case FieldType::kByte:
        // A byte is unsigned: ReadLittle would sign-extend it and turn 200 into -56.
        stmt.bind_int(param, p[0]);
        break;
      case FieldType::kReal:
        stmt.bind_double(param, ReadDouble(p));
        break;
      case FieldType::kDecimal: {
        // The decoded integer carries the decimals implicitly: 12345 with 2 decimals is bound as
        // 123.45.
        const int64_t scaled = DecodeDecimal(p, f->size);
        if (f->decimals == 0)
          stmt.bind_int(param, scaled);
        else
          stmt.bind_double(param, static_cast<double>(scaled) / Pow10(f->decimals));
        break;
      }
      case FieldType::kString: {
        std::string_view t = TrimmedText(reinterpret_cast<const char*>(p), f->size);
        if (f->bytes)
          stmt.bind_blob_static(param, t.data(), static_cast<int>(t.size()));
        else
          bind_text(stmt, param, param - first, t);
        break;
      }
      case FieldType::kGroup:
        break;
    }
    // Groups were left out of fields_, so each pass uses up exactly one parameter and param -
    // first is the column index.
    ++param;
  }
  if (file_.memo.size > 0)
    bind_text(stmt, param, param - first, TrimmedText(memo, file_.memo.size));
}

template <class Stmt>
void RowCodec::bind_text(Stmt& stmt, int param, int column, std::string_view pc) {
  // ASCII bytes are the same in both character sets, so the buffer itself can be bound without
  // conversion.
  if (IsAscii(pc)) {
    stmt.bind_text_static(param, pc.data(), static_cast<int>(pc.size()));
    return;
  }
  // Each column has its own string because the statement keeps a pointer to it; a shared one would
  // be overwritten by the next non-ASCII column.
  std::string& utf8 = utf8_[static_cast<size_t>(column)];
  utf8 = PcToUtf8(pc);
  stmt.bind_text_static(param, utf8.data(), static_cast<int>(utf8.size()));
}

void RowCodec::read_text(std::string_view utf8, char* out, size_t size) {
  if (IsAscii(utf8)) {
    PutText(utf8, out, size);
    return;
  }
  // Converting before cutting makes size count PC characters, so a text whose UTF-8 form is longer
  // than the field may still fit whole.
  pc_.clear();
  (void)AppendUtf8AsPc(pc_, utf8);
  PutText(pc_, out, size);
}

template <class Row>
void RowCodec::read(const Row& stmt, int first, std::byte* record, char* memo) {
  auto* rec = reinterpret_cast<unsigned char*>(record);
  int col = first;
  for (const FieldDecl* f : fields_) {
    unsigned char* p = rec + f->offset;
    switch (f->type) {
      case FieldType::kLong:
        WriteLittle(std::clamp<int64_t>(stmt.column_int(col), INT32_MIN, INT32_MAX), 4, p);
        break;
      case FieldType::kShort:
        // Without the clamp 70000 would be stored as its low 16 bits, 4464; with it the field gets
        // 32767.
        WriteLittle(std::clamp<int64_t>(stmt.column_int(col), INT16_MIN, INT16_MAX), 2, p);
        break;
      case FieldType::kByte:
        p[0] = static_cast<unsigned char>(std::clamp<int64_t>(stmt.column_int(col), 0, 255));
        break;
      case FieldType::kReal:
        WriteDouble(stmt.column_double(col), p);
        break;
      case FieldType::kDecimal:
        if (f->decimals == 0) {
          WriteDecimal(*f, stmt.column_int(col), p);
        } else {
          const double v = stmt.column_double(col);
          // Wide enough to see an out-of-range value, which is then clamped.
          auto scaled = ScaleDecimal(v, f->digits + 18, f->decimals);
          // With no scaled value the sign of v decides: the extremes are cut to the field's limit
          // by WriteDecimal, and a NaN, failing both comparisons, becomes 0.
          if (!scaled) scaled = v > 0 ? INT64_MAX : (v < 0 ? -INT64_MAX : 0);
          WriteDecimal(*f, *scaled, p);
        }
        break;
      case FieldType::kString:
        if (f->bytes)
          PutText(stmt.column_bytes(col), reinterpret_cast<char*>(p), f->size);
        else
          read_text(stmt.column_bytes(col), reinterpret_cast<char*>(p), f->size);
        break;
      case FieldType::kGroup:
        break;
    }
    ++col;
  }
  if (file_.memo.size > 0) read_text(stmt.column_bytes(col), memo, file_.memo.size);
}

void RowCodec::clear(std::byte* record, char* memo, int mode) const {
  auto* rec = reinterpret_cast<unsigned char*>(record);
  // Zeroes the whole record, including bytes no field covers; the numeric cases below rely on it
  // when mode is 0.
  std::memset(rec, 0, file_.record_size);
  for (const FieldDecl* f : fields_) {
    unsigned char* p = rec + f->offset;
    switch (f->type) {
      case FieldType::kLong:
        if (mode != 0) WriteLittle(mode < 0 ? INT32_MIN : INT32_MAX, 4, p);
        break;
      case FieldType::kShort:
        if (mode != 0) WriteLittle(mode < 0 ? INT16_MIN : INT16_MAX, 2, p);
        break;
      case FieldType::kByte:
        p[0] = mode > 0 ? 255 : 0;
        break;
      case FieldType::kReal:
        if (mode != 0)
          WriteDouble(
              mode < 0 ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max(),
              p);
        break;
      case FieldType::kDecimal:
        if (mode != 0) {
          const int64_t max = DecimalMaxScaled(f->digits, f->decimals);
          WriteDecimal(*f, mode < 0 ? -max : max, p);
        }
        break;
      case FieldType::kString:
        // 0x00 and 0xFF are the extremes in unsigned byte order, so such a string sorts before or
        // after others compared that way.
        std::memset(p, mode == 0 ? ' ' : (mode < 0 ? 0x00 : 0xFF), f->size);
        break;
      case FieldType::kGroup:
        break;
    }
  }
  if (file_.memo.size > 0) std::memset(memo, ' ', file_.memo.size);
}

// The template bodies live in this source file, so every statement or row type used elsewhere
// needs its instantiation here, or linking fails.
template void RowCodec::bind(sqlite::Stmt&, int, const std::byte*, const char*);
template void RowCodec::bind(server::Params&, int, const std::byte*, const char*);
template void RowCodec::read(const sqlite::Stmt&, int, std::byte*, char*);
template void RowCodec::read(const server::Row&, int, std::byte*, char*);

}  // namespace dk
