/*
 * Checks MD5 and SHA-1 against published values and the md5sum and sha1sum tools, and an XOR
 * stream made from the MD5 of a key. Small helpers turn each digest into a hex string so that it
 * can be compared with the tools' output. The same bytes go through the in-memory and the file
 * functions, which must agree. The XOR tests run over zero bytes, so the result is the stream
 * itself.
 */
#include "base/digest.h"

#include "base/tstring.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;

std::string Md5(const std::string& bytes) {
  // The returned text is allocated with malloc and belongs to the caller, hence free as the
  // deleter.
  std::unique_ptr<char, decltype(&free)> hex(
      MD5OfData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size())), free);
  return hex.get();
}

std::string Sha1(const std::string& bytes) {
  unsigned char digest[20];
  SHA1Digest(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), digest);
  // 20 bytes make 40 digits, plus the closing NUL.
  char hex[41];
  SHA1ToHex(digest, hex);
  return hex;
}

// A fixed seed gives the same bytes on every run, so a mismatch can be repeated.
std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// The first column of each line of md5sum / sha1sum output.
std::vector<std::string> Sums(const std::string& tool, const std::vector<std::string>& paths) {
  // One run covers all the paths, and the sums come back in the order of the paths, so callers can
  // match them by index.
  std::string command = tool;
  for (const auto& p : paths) command += " " + ShellQuote(p);
  auto result = RunCommand(command);
  EXPECT_EQ(result.exitCode, 0) << command;
  std::vector<std::string> sums;
  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) sums.push_back(line.substr(0, line.find(' ')));
  return sums;
}

TEST(Digest, PublishedTestVectors) {
  struct Case {
    std::string input, md5, sha1;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"a", "0cc175b9c0f1b6a831c399e269772661", "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b",
       "32d10c7b8cf96570ca04ce37f2a19d84240d3a89"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f",
       "761c457bf73b14d27e9e9265c46f4b4dda11f940"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a", "50abf5706a150990a08b2c5ea40fa0e585554732"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    EXPECT_EQ(Md5(c.input), c.md5) << c.input.substr(0, 20);
    EXPECT_EQ(Sha1(c.input), c.sha1) << c.input.substr(0, 20);
    // The same file is rewritten for each vector. Left-over bytes would show when the 56-byte
    // input follows the 80-byte one.
    std::string path = dir.File("vector");
    testsupport::WriteFileBytes(path, c.input);
    std::unique_ptr<char, decltype(&free)> fileHex(MD5OfFile(path.c_str()), free);
    // MD5OfFile gives null on failure, and comparing a null pointer as text would crash.
    ASSERT_TRUE(fileHex);
    EXPECT_EQ(fileHex.get(), c.md5);
  }
}

// Sizes around the 64-byte block and the 128 KiB read, and one large file.
TEST(Digest, FilesMatchMd5sumAndSha1sum) {
  // Padding needs at least nine bytes, one marker and an eight-byte length. So 55 bytes still fit
  // one block (55 + 9 = 64) and 56 need a second; 119 and 120 are the same edge one block later.
  const size_t sizes[] = {0, 1, 55, 56, 63, 64, 65, 119, 120, 1023, 1024, 1025, 4097,
                          (128u << 10) - 1, 128u << 10, (128u << 10) + 1, 16u << 20};
  testsupport::TempDir dir;
  std::vector<std::string> paths, contents;
  for (size_t size : sizes) {
    paths.push_back(dir.File("f" + std::to_string(size)));
    contents.push_back(RandomBytes(size, static_cast<unsigned>(size)));
    testsupport::WriteFileBytes(paths.back(), contents.back());
  }
  auto md5 = Sums("md5sum", paths);
  auto sha1 = Sums("sha1sum", paths);
  // A failed tool run gives too few lines; stopping here keeps the loop from reading past the end.
  ASSERT_EQ(md5.size(), paths.size());
  ASSERT_EQ(sha1.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    std::unique_ptr<char, decltype(&free)> fileHex(MD5OfFile(paths[i].c_str()), free);
    ASSERT_TRUE(fileHex);
    EXPECT_EQ(fileHex.get(), md5[i]) << sizes[i];
    EXPECT_EQ(Md5(contents[i]), md5[i]) << sizes[i];
    EXPECT_EQ(Sha1(contents[i]), sha1[i]) << sizes[i];
  }
}

TEST(Digest, MissingFileGivesNull) {
  testsupport::TempDir dir;
  EXPECT_EQ(MD5OfFile(dir.File("absent").c_str()), nullptr);
}

TEST(Digest, KeyDigestXorUsesFirstSixteenDigitsOfMd5sum) {
  // The second key has a non-ASCII letter, which shows that the digest is taken over the UTF-8
  // bytes.
  const TString keys[] = {L"Quenvaline", L"cl\u00e9"};
  for (const TString& key : keys) {
    // printf %s adds no newline; a newline would be hashed too and change the digest.
    auto ref = RunCommand("printf %s " + ShellQuote(ToUTF8(key)) + " | md5sum");
    ASSERT_EQ(ref.exitCode, 0);
    // The stream is the hex digits as characters, not the bytes they stand for.
    std::string stream = ref.output.substr(0, 16);

    // 20 zero bytes from counter 0: digits 1 to 16, then 1 to 4; the counter ends at 4.
    std::vector<unsigned char> bytes(20, 0);
    int counter = 0;
    XorWithKeyDigest(bytes.data(), bytes.size(), key, &counter);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), stream + stream.substr(0, 4));
    EXPECT_EQ(counter, 4);

    // XOR with the same stream from the same counter undoes itself, so the zeros return.
    counter = 0;
    XorWithKeyDigest(bytes.data(), bytes.size(), key, &counter);
    EXPECT_EQ(bytes, std::vector<unsigned char>(20, 0));
  }
}

TEST(Digest, KeyDigestXorCarriesTheCounterAcrossCalls) {
  const TString key = L"Quenvaline";
  auto ref = RunCommand("printf %s Quenvaline | md5sum");
  std::string d = ref.output.substr(0, 16);
  // A run continued from counter 10 restarts at the first digit and completes the cycle
  // of 16 after six bytes.
  std::vector<unsigned char> bytes(10, 0);
  int counter = 10;
  XorWithKeyDigest(bytes.data(), bytes.size(), key, &counter);
  // The counter decides when the cycle ends, not which digit comes first. Bytes 0 to 5 take digits
  // 0 to 5 while the counter goes from 10 to 16, then bytes 6 to 9 take digits 0 to 3. Data split
  // at a point that isn't a multiple of 16 therefore gets a different stream than in one call.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), d.substr(0, 6) + d.substr(0, 4));
  EXPECT_EQ(counter, 4);

  // No counter: starts at 0. An empty key changes nothing.
  std::vector<unsigned char> plain(3, 0);
  XorWithKeyDigest(plain.data(), plain.size(), key, nullptr);
  EXPECT_EQ(std::string(plain.begin(), plain.end()), d.substr(0, 3));
  // Starts at 7 to show that an empty key leaves the counter alone as well as the bytes.
  counter = 7;
  XorWithKeyDigest(plain.data(), plain.size(), TString(), &counter);
  EXPECT_EQ(std::string(plain.begin(), plain.end()), d.substr(0, 3));
  EXPECT_EQ(counter, 7);
}

}  // namespace
