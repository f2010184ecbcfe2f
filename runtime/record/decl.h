// Declarations of data files: what the record file services know of a file.
//
// A declaration lists the file's fields (name, type, offset, size, digits),
// its keys (kind, uniqueness, components in order) and its memo. The record
// file services work on the bytes of a record buffer through it alone; the
// typed record structs of data/ are checked against it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace dk {

enum class FieldType : uint8_t {
  kLong,     // 32-bit signed integer
  kShort,    // 16-bit signed integer
  kByte,     // 8-bit unsigned integer
  kReal,     // 8-byte float
  kDecimal,  // packed decimal; digits and decimals say which
  kString,   // blank-padded text
  kGroup,    // overlays the fields that follow it within its size; not stored itself
};

struct FieldDecl {
  std::string_view name;  // without the prefix: "LAST" for PLA:LAST
  FieldType type;
  uint16_t offset;        // byte offset in the record
  uint16_t size;          // bytes
  uint8_t digits = 0;     // kDecimal: integer digits (i of DECIMAL(i,d))
  uint8_t decimals = 0;   // kDecimal: decimal digits (d of DECIMAL(i,d))
  bool bytes = false;     // kString: holds bytes (control strings), not text; stored as
                          // they are, never converted between character sets
  bool date = false;      // kLong: holds a day number (see field_types.h), 0 = no date
};

enum class KeyKind : uint8_t {
  kKey,    // kept current on every add, put and delete
  kIndex,  // brought up to date only by a build
};

inline constexpr int kMaxKeyComponents = 8;

struct KeyDecl {
  std::string_view name;  // without the prefix: "PLA_KEY" for PLA:PLA_KEY
  KeyKind kind;
  bool unique;            // a second record with the same value is refused (40)
  std::array<std::string_view, kMaxKeyComponents> components;  // field names in order; "" ends
  uint16_t length;        // sum of the component sizes, as the layout states it

  int component_count() const {
    int n = 0;
    while (n < kMaxKeyComponents && !components[n].empty()) ++n;
    return n;
  }
};

struct MemoDecl {
  std::string_view name;  // "" when the file has no memo
  uint16_t size = 0;      // characters
};

struct FileDecl {
  std::string_view file_name;  // "PLAYER.DAT"
  std::string_view prefix;     // "PLA"
  std::string_view label;      // "PLAYER: ", put before error texts
  uint16_t record_size;
  std::span<const FieldDecl> fields;
  std::span<const KeyDecl> keys;
  MemoDecl memo;

  const FieldDecl* field(std::string_view name) const {
    for (const auto& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
  int key_index(std::string_view name) const {
    for (size_t k = 0; k < keys.size(); ++k)
      if (keys[k].name == name) return static_cast<int>(k);
    return -1;
  }
};

// Names one key of one file: what the keyed operations take. Declared beside
// each file as PLA::PLA_KEY and so on.
struct KeyRef {
  const FileDecl* file;
  uint8_t index;
  const KeyDecl& decl() const { return file->keys[index]; }
};

}  // namespace dk
