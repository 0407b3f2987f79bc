/*
 * Tests the growing byte buffer and the fixed memory block: appending in big-endian and UTF-8
 * form, capacity rules, zlib compression, XOR with a key, and refused sizes. Compressed data is
 * checked both ways against Python's zlib, which runs as a separate process. The fixture hooks the
 * log listener, so tests can check the error line as well as the false result of a failed call.
 */
#include "base/membuffer.h"

#include "base/filename.h"
#include "base/log.h"
#include "base/tstring.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;

constexpr uint64_t kMiB4 = 4u << 20;

// Global because the listener is a plain function. It is emptied before each test, so a line from
// an earlier test can't satisfy a check.
std::vector<std::string> gLogLines;
void RecordLine(int, const std::string& line) { gLogLines.push_back(line); }

// Collects the error lines of one test.
class MemoryBufferTest : public testing::Test {
protected:
  void SetUp() override {
    gLogLines.clear();
    gLogListener = RecordLine;
  }
  void TearDown() override { gLogListener = nullptr; }

  // Compares only the end of each line, since the log puts a time prefix before the text.
  static bool Logged(const std::string& text) {
    for (const auto& line : gLogLines) {
      if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) return true;
    }
    return false;
  }
};

std::string Contents(const TMemoryBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetDataLen());
}

TMemoryBuffer BufferOf(const std::string& bytes) {
  TMemoryBuffer buffer;
  buffer.AppendData(bytes.data(), bytes.size());
  return buffer;
}

std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Runs a Python zlib snippet over in.bin, answering the bytes it writes to standard output.
std::string PythonZlib(const testsupport::TempDir& dir, const std::string& bytes, const std::string& expression) {
  testsupport::WriteFileBytes(dir.File("in.bin"), bytes);
  // The expression sees the input as d. The result goes to sys.stdout.buffer because the text
  // layer would encode it and change the bytes.
  std::string script = "import sys, zlib; d = open(sys.argv[1], 'rb').read(); sys.stdout.buffer.write(" +
                       expression + ")";
  auto result =
      RunCommand(std::string(testsupport::DebianPython()) + " -c " + ShellQuote(script) + " " + ShellQuote(dir.File("in.bin")));
  EXPECT_EQ(result.exitCode, 0) << expression;
  return result.output;
}

TEST_F(MemoryBufferTest, AppendsBigEndianAndUtf8) {
  TMemoryBuffer buffer;
  buffer.AppendUInt32BE(0x01020304).AppendUInt16BE(0x0102).AppendByte(0xFF).AppendString("abc");
  buffer.AppendText(L"\u00e9t\u00e9").AppendCountedText(L"d\u00e9").AppendPath(wxFileName(L"/d/\u00e9.txt"));
  // The length is given because the literal contains a zero byte, where it would otherwise end.
  // The count before the last text but one is in UTF-8 bytes: two characters, three bytes, so 00
  // 03.
  EXPECT_EQ(Contents(buffer), std::string("\x01\x02\x03\x04\x01\x02\xFF" "abc" "\xC3\xA9t\xC3\xA9" "\x00\x03" "d\xC3\xA9"
                                          "/d/\xC3\xA9.txt", 29));
}

TEST_F(MemoryBufferTest, GrowthKeepsHeadroomAndContents) {
  TMemoryBuffer ten;
  ten.AppendData("0123456789", 10);
  EXPECT_EQ(ten.GetDataLen(), 10u);
  // A block append reserves its own size plus 4 MiB, while a single byte appended to an empty
  // buffer gives exactly 4 MiB.
  EXPECT_EQ(ten.GetCapacity(), 10 + kMiB4);
  TMemoryBuffer one;
  one.AppendByte(7);
  EXPECT_EQ(one.GetCapacity(), kMiB4);

  // Across several reallocations, mixing the two growth paths.
  TMemoryBuffer buffer;
  std::string expected;
  std::string piece = RandomBytes(1000, 1);
  // Adds 5750000 bytes in all, which is more than the first 4 MiB of headroom, so the contents
  // must survive being moved. The pieces are at most 536 bytes long and fit in the 1000.
  for (int i = 0; i < 20000; ++i) {
    buffer.AppendData(piece.data(), 37 + i % 500);
    expected.append(piece, 0, 37 + i % 500);
    buffer.AppendByte(static_cast<uint8_t>(i));
    expected += static_cast<char>(i);
    ASSERT_GE(buffer.GetCapacity(), buffer.GetDataLen());
  }
  EXPECT_EQ(Contents(buffer), expected);
}

TEST_F(MemoryBufferTest, ReserveAllocateAndEnsureCapacity) {
  TMemoryBuffer buffer = BufferOf("abcdef");
  uint64_t capacity = buffer.GetCapacity();
  ASSERT_TRUE(buffer.Allocate(100));  // large enough: nothing changes
  EXPECT_EQ(Contents(buffer), "abcdef");
  // Unlike appending, this adds no headroom.
  ASSERT_TRUE(buffer.EnsureCapacity(capacity + 1));  // grows to exactly n, contents kept
  EXPECT_EQ(buffer.GetCapacity(), capacity + 1);
  EXPECT_EQ(Contents(buffer), "abcdef");
  // This is the difference from Allocate, which left length and contents alone when the block was
  // large enough.
  ASSERT_TRUE(buffer.Reserve(10));  // large enough, but the length goes to 0
  EXPECT_EQ(buffer.GetDataLen(), 0u);
  EXPECT_EQ(buffer.GetCapacity(), capacity + 1);
  ASSERT_TRUE(buffer.Allocate(capacity + 5));
  EXPECT_EQ(buffer.GetCapacity(), capacity + 5);
  buffer.AppendString("xy");
  // Clear drops the length but keeps the block; Free gives up the block too.
  buffer.Clear();
  EXPECT_EQ(buffer.GetDataLen(), 0u);
  EXPECT_NE(buffer.GetData(), nullptr);
  buffer.Free();
  EXPECT_EQ(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 0u);
}

TEST_F(MemoryBufferTest, CompressMatchesPythonZlib) {
  testsupport::TempDir dir;
  std::string repeated;
  for (int i = 0; i < 20000; ++i) repeated += "line " + std::to_string(i % 97) + "\n";
  // Empty, a single byte, highly repetitive and hardly compressible input. The output must equal
  // Python's byte for byte, so a change of compression level or strategy would fail here.
  for (const std::string& input : {std::string(), std::string("a"), repeated, RandomBytes(100000, 2)}) {
    TMemoryBuffer buffer = BufferOf(input);
    ASSERT_TRUE(buffer.Compress());
    EXPECT_EQ(Contents(buffer), PythonZlib(dir, input, "zlib.compress(d)")) << input.size();
    ASSERT_TRUE(buffer.DecompressInPlace(input.size()));
    EXPECT_EQ(Contents(buffer), input);
  }
  TMemoryBuffer fresh;  // no block at all
  ASSERT_TRUE(fresh.Compress());
  EXPECT_EQ(Contents(fresh), PythonZlib(dir, "", "zlib.compress(d)"));
  TMemoryBuffer same = BufferOf(std::string(300, 'z'));
  ASSERT_TRUE(same.Compress());
  // Source and destination are the same object, so the compressed bytes must stay readable until
  // the result is complete.
  ASSERT_TRUE(same.Decompress(same, 300));  // into itself
  EXPECT_EQ(Contents(same), std::string(300, 'z'));
}

TEST_F(MemoryBufferTest, DecompressesStreamsOfOtherSettings) {
  testsupport::TempDir dir;
  std::string input;
  for (int i = 0; i < 5000; ++i) input += "word" + std::to_string(i * 7919 % 1000) + " ";
  // Stored blocks, the highest level, a small window with Huffman coding only, and a stream with a
  // full flush in the middle.
  const char* encoders[] = {
      "zlib.compress(d, 0)",
      "zlib.compress(d, 9)",
      "(lambda c: c.compress(d) + c.flush())(zlib.compressobj(1, zlib.DEFLATED, 9, 1, zlib.Z_HUFFMAN_ONLY))",
      "(lambda c: c.compress(d[:999]) + c.flush(zlib.Z_FULL_FLUSH) + c.compress(d[999:]) + c.flush())"
      "(zlib.compressobj(6, zlib.DEFLATED, 15, 9, zlib.Z_FILTERED))",
  };
  for (const char* encoder : encoders) {
    std::string stream = PythonZlib(dir, input, encoder);
    TMemoryBuffer packed = BufferOf(stream);
    TMemoryBuffer destination;
    // The size is only an upper limit here: 100 bytes too many must not show up in the length of
    // the result.
    ASSERT_TRUE(packed.Decompress(destination, input.size() + 100)) << encoder;
    EXPECT_EQ(Contents(destination), input);
    // Decompressing into another buffer leaves the source compressed, which the in-place call
    // below relies on.
    EXPECT_EQ(Contents(packed), stream);
    ASSERT_TRUE(packed.DecompressInPlace(input.size())) << encoder;
    EXPECT_EQ(Contents(packed), input);
  }
}

TEST_F(MemoryBufferTest, FailedUncompressionLeavesTheBufferAndLogs) {
  std::string input(1000, 'q');
  TMemoryBuffer buffer = BufferOf(input);
  ASSERT_TRUE(buffer.Compress());
  std::string stream = Contents(buffer);
  int srclen = static_cast<int>(stream.size());

  // One byte less than the 1000 needed. The buffer must keep the compressed stream, so that a
  // caller can try again with more room.
  EXPECT_FALSE(buffer.DecompressInPlace(999));
  EXPECT_EQ(Contents(buffer), stream);
  EXPECT_TRUE(Logged("TMemoryBuffer::Deompress failed (srclen: " + std::to_string(srclen) + ", destlen: 999)"));

  TMemoryBuffer destination = BufferOf("old");
  EXPECT_FALSE(buffer.Decompress(destination, 500));
  EXPECT_EQ(Contents(buffer), stream);
  EXPECT_TRUE(Logged("TMemoryBuffer::Decompress failed (srclen: " + std::to_string(srclen) + ", destlen: 500)"));

  // A zlib stream ends with a four-byte checksum. Cutting three bytes leaves the compressed data
  // whole but the checksum incomplete, and that must fail too.
  TMemoryBuffer corrupt = BufferOf(stream.substr(0, stream.size() - 3));
  EXPECT_FALSE(corrupt.DecompressInPlace(1000));
  EXPECT_EQ(corrupt.GetDataLen(), stream.size() - 3);
  TMemoryBuffer notZlib = BufferOf("plain text, not a stream");
  EXPECT_FALSE(notZlib.DecompressInPlace(1000));
}

// Sizes such as these come from lengths stored in files.
TEST_F(MemoryBufferTest, AbsurdSizesFailWithoutAllocating) {
  // 2 to the power of 60, which is the 1152921504606846976 in the messages below.
  const uint64_t absurd = uint64_t(1) << 60;
  TMemoryBuffer buffer = BufferOf("data");
  EXPECT_FALSE(buffer.DecompressInPlace(absurd));
  EXPECT_EQ(Contents(buffer), "data");
  EXPECT_FALSE(buffer.EnsureCapacity(absurd));
  EXPECT_EQ(Contents(buffer), "data");
  TMemoryBuffer destination;
  EXPECT_FALSE(buffer.Decompress(destination, absurd));
  EXPECT_FALSE(destination.Reserve(absurd));
  EXPECT_EQ(destination.GetData(), nullptr);
  TMemoryFile file;
  // The size is signed here, so a negative one has to be refused as well.
  EXPECT_FALSE(file.Allocate(static_cast<int64_t>(absurd)));
  EXPECT_FALSE(file.Allocate(-1));
  EXPECT_EQ(file.GetSize(), 0);
  EXPECT_TRUE(Logged("TMemoryBuffer::DecompressInPlace: cannot allocate 1152921504606846976 bytes"));
  EXPECT_TRUE(Logged("TMemoryFile::Allocate: cannot allocate 1152921504606846976 bytes"));
}

TEST_F(MemoryBufferTest, CountedTextRefusesMoreThan65535Bytes) {
  TMemoryBuffer buffer;
  buffer.AppendCountedText(TString(65535, L'a'));
  // The text plus its two count bytes, both 0xFF since 65535 is the largest count that fits.
  ASSERT_EQ(buffer.GetDataLen(), 65537u);
  EXPECT_EQ(buffer.GetData()[0], 0xFF);
  EXPECT_EQ(buffer.GetData()[1], 0xFF);
  // The limit is on encoded bytes, not characters: 32768 characters of two bytes each are one byte
  // too many. Neither the count nor any of the text may be appended.
  buffer.AppendCountedText(TString(32768, L'\u00e9'));  // 65536 UTF-8 bytes
  EXPECT_EQ(buffer.GetDataLen(), 65537u);
  EXPECT_TRUE(Logged("TMemoryBuffer::AppendCountedText: text of 65536 bytes is longer than 65535"));
}

TEST_F(MemoryBufferTest, KeyDigestXorFromAnOffset) {
  std::string input = RandomBytes(50, 3);
  TMemoryBuffer buffer = BufferOf(input);
  int counter = 0;
  EXPECT_TRUE(buffer.XorWithKey(L"secret", &counter, 0));
  EXPECT_EQ(counter, 2);
  EXPECT_NE(Contents(buffer), input);
  // XOR undoes itself only if the second pass starts at the same place in the key, so the counter,
  // left at 2 by the first pass, goes back to 0.
  counter = 0;
  EXPECT_TRUE(buffer.XorWithKeyDigest(L"secret", &counter, 0));
  EXPECT_EQ(Contents(buffer), input);

  // Only the bytes from the offset on change; an offset past the end changes nothing.
  EXPECT_TRUE(buffer.XorWithKeyDigest(L"secret", nullptr, 45));
  EXPECT_EQ(Contents(buffer).substr(0, 45), input.substr(0, 45));
  EXPECT_NE(Contents(buffer).substr(45), input.substr(45));
  // Undoes the change to the last five bytes, so the final comparison shows that the offset of 500
  // changed nothing. Without a counter each call starts afresh.
  EXPECT_TRUE(buffer.XorWithKeyDigest(L"secret", nullptr, 45));
  EXPECT_TRUE(buffer.XorWithKeyDigest(L"secret", nullptr, 500));
  EXPECT_EQ(Contents(buffer), input);
}

TEST_F(MemoryBufferTest, MemoryFileBlock) {
  TMemoryFile file;
  // Asking for the block before there is one gives null and logs an error.
  EXPECT_EQ(file.GetData(), nullptr);
  EXPECT_TRUE(Logged("Accessing buffer of memory file but buffer does not exist"));
  ASSERT_TRUE(file.Allocate(16));
  unsigned char* block = file.GetData();
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(file.Allocate(8));  // large enough: the same block
  EXPECT_EQ(file.GetData(), block);
  // The size stays 16 although only 8 were asked for, since the block isn't shrunk.
  EXPECT_EQ(file.GetSize(), 16);
  EXPECT_TRUE(file.Allocate(32));
  EXPECT_EQ(file.GetSize(), 32);
  file.Free();
  EXPECT_EQ(file.GetSize(), 0);
}

}  // namespace
