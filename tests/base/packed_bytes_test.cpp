// Length-prefixed zlib blocks and whole-base64 decoding: the forms stored code and compiled
// shaders come in, and the broken forms game data may hold.
#include "base/base64.h"
#include "base/packed_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Broken blocks here are made from one good block: WithLength overwrites the little-endian length
// in its first four bytes and leaves the zlib data alone. The unpacking test feeds those blocks in
// and expects a reason and an empty output for each. The base64 test works from two tables, texts
// that decode and texts that don't.
std::string WithLength(std::string block, int32_t length) {
  for (size_t i = 0; i < 4; ++i) block[i] = static_cast<char>(static_cast<uint32_t>(length) >> (8 * i));
  return block;
}

TEST(PackedBytes, UnpacksWhatItPacksAndRefusesEveryOtherLength) {
  const std::string bytes(1000, 'q');
  const std::string block = PackBytes(bytes);
  std::string out, reason;
  ASSERT_TRUE(UnpackBytes(block, 1000, out, reason));
  EXPECT_EQ(out, bytes);
  ASSERT_TRUE(UnpackBytes(PackBytes(""), 0, out, reason));
  EXPECT_TRUE(out.empty());
  const std::pair<std::string, const char*> refused[] = {
      {block.substr(0, 3), "the block holds no length"},
      {WithLength(block, -1), "a stated length of -1 bytes"},
      {WithLength(block, 999), "999 bytes stated, the data does not inflate to them"},
      {WithLength(block, 1001), "a stated length of 1001 bytes"},
      {block.substr(0, block.size() - 2), "1000 bytes stated, the data does not inflate to them"},
  };
  for (const auto& [broken, why] : refused) {
    // With the limit at 1000, a stated 1001 is refused for its length alone, while 999 passes that
    // check and fails only in inflating.
    EXPECT_FALSE(UnpackBytes(broken, 1000, out, reason)) << why;
    EXPECT_EQ(reason, why);
    EXPECT_TRUE(out.empty());
  }
  // A length the data could never inflate to is refused before room is made for it.
  EXPECT_FALSE(UnpackBytes(WithLength(block, INT32_MAX), SIZE_MAX, out, reason));
  // Skips the four length bytes to hand over bare zlib data, which holds 1000 bytes and not 1001.
  EXPECT_FALSE(InflateExactly(reinterpret_cast<const unsigned char*>(block.data()) + 4, block.size() - 4, 1001, out));
}

TEST(Base64DecodeChecked, AcceptsOnlyWholeBase64) {
  const std::pair<const char*, const char*> accepted[] = {
      {"", ""}, {"TWFu", "Man"}, {"TWE=", "Ma"}, {"TQ==", "M"}, {"TWE", "Ma"}, {"TW\r\nFu", "Man"}};
  for (const auto& [text, bytes] : accepted) {
    std::string out;
    EXPECT_TRUE(Base64DecodeChecked(text, out)) << text;
    EXPECT_EQ(out, bytes) << text;
  }
  // "TWFuT" leaves one character over, six bits, too few for a byte. Line breaks are skipped, a
  // space isn't.
  for (const char* text : {"TWF*", "TQ=a", "T===", "TWFuT", "TW=E", "====", "TWFu TWFu"}) {
    std::string out;
    EXPECT_FALSE(Base64DecodeChecked(text, out)) << text;
  }
}

}  // namespace
