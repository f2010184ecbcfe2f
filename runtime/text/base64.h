// Base64 (RFC 4648, with padding): bytes as text of 64 safe characters.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

std::string Base64(std::span<const uint8_t> bytes);

// The bytes of `text`; nullopt when it is no base64 (a character outside
// the alphabet, a length not a multiple of 4, padding inside).
std::optional<std::vector<uint8_t>> FromBase64(std::string_view text);

}  // namespace dk
