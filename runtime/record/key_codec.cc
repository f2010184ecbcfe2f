/*
 * Turns the key fields of a record into bytes that memcmp can order. Make resolves the components
 * of a key once into a flat list of parts, each with its place in the record and its width in the
 * encoding. encode then walks that list and writes each part right after the one before, so Make
 * must have succeeded before encode or size means anything.
 */
#include "runtime/record/key_codec.h"

#include <cstring>

#include "runtime/record/field_types.h"

namespace dk {

namespace {

// Big-endian with the sign bit flipped: unsigned byte order is then the
// order of the signed values.
void PutOrderedInt(int64_t v, int width, unsigned char* out) {
  // With width 2, -300 is 0xFED4 and becomes 0x7ED4, while 2 becomes 0x8002, so the negative
  // number sorts first. The loop drops all bits above the width, so v must fit in width bytes.
  uint64_t u = static_cast<uint64_t>(v) ^ (uint64_t{1} << (width * 8 - 1));
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<unsigned char>(u & 0xFF);
    u >>= 8;
  }
}

void PutOrderedDouble(double v, unsigned char* out) {
  if (v == 0) v = 0;  // -0 and +0 are one value
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  // Negative numbers: all bits inverted (larger magnitude sorts lower);
  // positive: sign bit set, so that they sort above every negative.
  u = (u >> 63) ? ~u : (u | (uint64_t{1} << 63));
  for (int i = 7; i >= 0; --i) {
    out[i] = static_cast<unsigned char>(u & 0xFF);
    u >>= 8;
  }
}

int64_t ReadLittle(const unsigned char* p, int n) {
  uint64_t u = 0;
  // p[n - 1] is the most significant byte. The bytes D4 FE give 0xFED4, and the two shifts by 48
  // below make that -300.
  for (int i = n - 1; i >= 0; --i) u = (u << 8) | p[i];
  // Sign-extend from n bytes.
  const int shift = 64 - n * 8;
  return static_cast<int64_t>(u << shift) >> shift;
}

// A decimal takes 8 bytes whatever its size in the record, because encode writes its decoded value
// as a 64-bit integer.
uint16_t EncodedWidth(const FieldDecl& f) {
  switch (f.type) {
    case FieldType::kLong:
      return 4;
    case FieldType::kShort:
      return 2;
    case FieldType::kByte:
      return 1;
    case FieldType::kReal:
      return 8;
    case FieldType::kDecimal:
      return 8;
    case FieldType::kString:
      return f.size;
    case FieldType::kGroup:
      return 0;
  }
  return 0;
}

}  // namespace

Status KeyCodec::Make(const FileDecl& file, const KeyDecl& key, KeyCodec& out) {
  // Drops the parts of an earlier key, since the loop below only appends.
  out = KeyCodec();
  for (int c = 0; c < key.component_count(); ++c) {
    const FieldDecl* f = file.field(key.components[c]);
    if (f == nullptr) {
      return Status::Error(ErrorCode::kBadRequest, std::string(ErrorText(ErrorCode::kBadRequest)) +
                                                       " (" + std::string(file.prefix) + ":" +
                                                       std::string(key.name) + " names " +
                                                       std::string(key.components[c]) + ")");
    }
    std::vector<const FieldDecl*> members;
    if (f->type == FieldType::kGroup) {
      for (const auto& m : file.fields) {
        // Only fields lying wholly inside the group count. Nested groups are passed over, because
        // their own fields are found by the same test and would otherwise appear twice.
        if (m.type != FieldType::kGroup && m.offset >= f->offset &&
            m.offset + m.size <= f->offset + f->size)
          members.push_back(&m);
      }
    } else {
      members.push_back(f);
    }
    for (const FieldDecl* m : members) {
      Part p{m->type, m->offset, m->size, EncodedWidth(*m)};
      out.parts_.push_back(p);
      out.size_ += p.width;
    }
  }
  return Status::Ok();
}

void KeyCodec::encode(const std::byte* record, unsigned char* out) const {
  for (const Part& p : parts_) {
    const auto* src = reinterpret_cast<const unsigned char*>(record) + p.offset;
    switch (p.type) {
      case FieldType::kLong:
      case FieldType::kShort:
        PutOrderedInt(ReadLittle(src, p.size), p.width, out);
        break;
      case FieldType::kByte:
        // A byte is unsigned, so its plain value already sorts correctly.
        out[0] = src[0];
        break;
      case FieldType::kReal: {
        double v;
        uint64_t u = static_cast<uint64_t>(ReadLittle(src, 8));
        std::memcpy(&v, &u, sizeof v);
        PutOrderedDouble(v, out);
        break;
      }
      case FieldType::kDecimal:
        PutOrderedInt(DecodeDecimal(src, p.size), 8, out);
        break;
      case FieldType::kString:
        for (int i = 0; i < p.width; ++i) {
          unsigned char c = src[i];
          // Only ASCII letters are folded; bytes from 0x80 up keep their value.
          out[i] = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
        }
        break;
      case FieldType::kGroup:
        break;
    }
    out += p.width;
  }
}

}  // namespace dk
