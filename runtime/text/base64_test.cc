/*
 * Checks both directions on inputs leaving each remainder modulo three, then the decoder alone on
 * malformed texts.
 */
#include "runtime/text/base64.h"

#include <gtest/gtest.h>

namespace dk {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesWithPaddingAndDecodesBack) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"\xFF\xD8\xFF\xD9", "/9j/2Q=="},
  };
  for (auto [bytes, text] : cases) {
    EXPECT_EQ(Base64(Bytes(bytes)), text);
    EXPECT_EQ(FromBase64(text), Bytes(bytes)) << text;
  }
}

TEST(Base64, RefusesWhatIsNoBase64) {
  // "Zg==Zm8=" has a valid length, but its padding stands in a group that is not the last, where
  // '=' counts as an outside character.
  for (std::string_view text : {"Zg=", "Zg", "Z===", "Zg==Zm8=", "Zm9*", "Zm 9v", "=Zm9"})
    EXPECT_FALSE(FromBase64(text).has_value()) << text;
}

}  // namespace
}  // namespace dk
