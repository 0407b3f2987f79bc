/*
 * Compares encoding and decoding with the base64 command on pseudo-random bytes, then pins down
 * where decoding stops.
 */
#include "base/base64.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;

// The fixed seed gives the same bytes on each run, so a failing size can be repeated.
std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::string Encode(const std::string& bytes) {
  return Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

TEST(Base64, MatchesCoreutilsBothWays) {
  testsupport::TempDir dir;
  // Sizes 0 to 6 cover each remainder of 3; 57 bytes make exactly one line of 57 / 3 * 4 = 76
  // characters, and 58 begin a second.
  for (size_t size : {0, 1, 2, 3, 4, 5, 6, 57, 58, 59, 1000}) {
    std::string bytes = RandomBytes(size, static_cast<unsigned>(size) + 1);
    std::string path = dir.File("in");
    testsupport::WriteFileBytes(path, bytes);
    auto encoded = RunCommand("base64 -w0 " + ShellQuote(path));
    ASSERT_EQ(encoded.exitCode, 0);
    EXPECT_EQ(Encode(bytes), encoded.output) << size;
    // base64 wraps at 76 columns by default; the line breaks are skipped.
    auto wrapped = RunCommand("base64 " + ShellQuote(path));
    EXPECT_EQ(Base64Decode(wrapped.output), bytes) << size;
    std::string crlf;
    for (char c : wrapped.output) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Base64Decode(crlf), bytes) << size;
  }
}

TEST(Base64, DecodingStopsAtPaddingOrForeignCharacters) {
  struct Case {
    std::string text, bytes;
  };
  // Missing padding is accepted: QUJDRA still yields D. A single leftover character, as in QUJDR,
  // carries only 6 bits and yields no byte.
  const Case cases[] = {
      {"QUJD=RUZH", "ABC"},  {"QUJD RUZH", "ABC"}, {"QUJD\tRUZH", "ABC"}, {"QUJD*RUZH", "ABC"},
      {"QUJDRA", "ABCD"},    {"QUJDREU", "ABCDE"}, {"QUJDR", "ABC"},      {"", ""},
      {"QUJD\nRA==", "ABCD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
}

}  // namespace
