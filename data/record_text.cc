/*
 * Turns raw record bytes into one line of readable text, guided by the field table of a FileDecl.
 * FieldText picks a decoder by field type and gives an empty string for blank or zero. RecordText
 * uses that to leave out empty fields, while KeyText still names each key component that it finds.
 * SetAsideNotice builds its message from the set-aside records of a RecordFile and calls KeyText
 * for the first few. The record passed in must cover the offsets and sizes in the table, as no
 * length is checked.
 */
#include "data/record_text.h"

#include <cstdio>
#include <cstring>

#include "runtime/record/field_types.h"

namespace dk {
namespace {

// Reads n bytes, lowest first, with n from 1 to 8. The bytes FE FF give 0xFFFE; shifting that up
// by 48 and back down copies the sign bit, giving -2.
int64_t Little(const unsigned char* p, int n) {
  uint64_t u = 0;
  for (int i = n - 1; i >= 0; --i) u = (u << 8) | p[i];
  // Sign-extend from n bytes.
  const int shift = 64 - 8 * n;
  return static_cast<int64_t>(u << shift) >> shift;
}

std::string DecimalText(int64_t scaled, int decimals) {
  if (decimals == 0) return std::to_string(scaled);
  uint64_t unit = 1;
  for (int k = 0; k < decimals; ++k) unit *= 10;
  // Negating as unsigned also works for the smallest int64_t, whose positive value does not fit
  // the signed type.
  const uint64_t magnitude =
      scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string fraction = std::to_string(magnitude % unit);
  // Restores leading zeros: -5 with two decimals has the remainder "5", padded to "05", and gives
  // "-0.05".
  fraction.insert(fraction.begin(), static_cast<size_t>(decimals) - fraction.size(), '0');
  return (scaled < 0 ? "-" : "") + std::to_string(magnitude / unit) + "." + fraction;
}

std::string StringText(const unsigned char* p, int n) {
  while (n > 0 && p[n - 1] == ' ') --n;
  std::string text;
  for (int i = 0; i < n; ++i) {
    // Other bytes become \x and two hex digits, so control strings stay visible.
    if (p[i] >= 0x20 && p[i] < 0x7F) {
      text += static_cast<char>(p[i]);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", p[i]);
      text += hex;
    }
  }
  return text;
}

// The field's value as text; "" when it is blank or zero.
std::string FieldText(const FieldDecl& f, const unsigned char* p) {
  switch (f.type) {
    case FieldType::kLong:
    case FieldType::kShort:
    case FieldType::kByte: {
      // A BYTE is unsigned: 200 stays 200, where Little would give -56.
      const int64_t v = f.type == FieldType::kByte ? p[0] : Little(p, f.size);
      return v == 0 ? "" : std::to_string(v);
    }
    case FieldType::kReal: {
      double v;
      const int64_t bits = Little(p, 8);
      std::memcpy(&v, &bits, sizeof v);
      if (v == 0) return "";
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.17g", v);
      return buf;
    }
    case FieldType::kDecimal: {
      const int64_t scaled = DecodeDecimal(p, f.size);
      return scaled == 0 ? "" : DecimalText(scaled, f.decimals);
    }
    case FieldType::kString:
      return StringText(p, f.size);
    case FieldType::kGroup:
      return "";
  }
  return "";
}

constexpr size_t kNamedRepeats = 3;  // what a notice window has room for

const FieldDecl* FindField(const FileDecl& decl, std::string_view name) {
  for (const FieldDecl& f : decl.fields)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace

std::string KeyText(const FileDecl& decl, size_t key, std::span<const std::byte> record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
  const KeyDecl& k = decl.keys[key];
  std::string text;
  for (int c = 0; c < k.component_count(); ++c) {
    const FieldDecl* f = FindField(decl, k.components[c]);
    if (f == nullptr) continue;
    std::string value = FieldText(*f, bytes + f->offset);
    // Zero is a real key value and is shown as 0; a blank STRING leaves "NAME=".
    if (value.empty()) value = f->type == FieldType::kString ? "" : "0";
    if (!text.empty()) text += ' ';
    text.append(f->name).append("=").append(value);
  }
  return text;
}

std::string SetAsideNotice(const RecordFile& file) {
  const auto& set_aside = file.set_aside();
  if (set_aside.empty()) return "";
  const FileDecl& decl = file.decl();
  const KeyDecl& key = decl.keys[static_cast<size_t>(set_aside.front().key)];
  const bool one = set_aside.size() == 1;
  std::string text = std::to_string(set_aside.size()) +
                     (one ? " RECORD REPEATED" : " RECORDS REPEATED") + " THE KEY " +
                     std::string(decl.prefix) + ":" + std::string(key.name) +
                     (one ? " AND WAS" : " AND WERE") + " SET ASIDE IN TABLE dk_set_aside OF " +
                     std::string(decl.file_name) + ":";
  for (size_t i = 0; i < set_aside.size() && i < kNamedRepeats; ++i)
    text += (i ? "; " : " ") +
            KeyText(decl, static_cast<size_t>(set_aside[i].key), set_aside[i].record);
  // With five records, three are named and "; AND 2 MORE" follows.
  if (set_aside.size() > kNamedRepeats)
    text += "; AND " + std::to_string(set_aside.size() - kNamedRepeats) + " MORE";
  return text;
}

std::string RecordText(const FileDecl& decl, std::span<const std::byte> record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
  std::string text;
  for (const FieldDecl& f : decl.fields) {
    std::string value = FieldText(f, bytes + f.offset);
    if (value.empty()) continue;
    if (!text.empty()) text += ' ';
    text.append(f.name).append("=").append(value);
  }
  return text.empty() ? "(blank)" : text;
}

}  // namespace dk
