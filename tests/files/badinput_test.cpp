// Broken containers and stored forms: each must fail with a logged message, never crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "base/digest.h"
#include "base/membuffer.h"
#include "files/composedfile.h"
#include "files/filestream.h"
#include "files/storedform.h"
#include "tests/files/fixture.h"
#include "tests/support/log_capture.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

const TString kPassword = L"BADINPUTKEY1";

// The container's bytes with its directory deciphered, to be broken and put back.
struct Image {
  // Good bytes arrive with the directory enciphered. count() works in either state because magic
  // and count, the first 8 bytes, lie outside the enciphered block; Field and MemberStart give
  // meaningful words only after Toggle.
  std::string bytes;
  int32_t count() const { return Word(4); }
  // Magic and count take 8 bytes, each entry 16, and the HDR and END tags 3 each, so three members
  // end the directory at 8 + 48 + 6 = 62.
  size_t DirectoryEnd() const { return 8 + 16 * static_cast<size_t>(count()) + 6; }
  int32_t Word(size_t at) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
  }
  void SetWord(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
  }
  // Entry i's field f (0 offset, 1 stored, 2 unpacked, 3 flags), in the deciphered block.
  size_t Field(int i, int f) const { return 8 + 3 + 16 * i + 4 * f; }
  // Stored offsets count from the end of the directory, not from the start of the file, hence the
  // sum.
  int64_t MemberStart(int i) const { return static_cast<int64_t>(DirectoryEnd()) + Word(Field(i, 0)); }
  // XOR is its own inverse, so the same call deciphers and enciphers, provided both calls cover
  // the same number of bytes.
  void Toggle(size_t count) {
    XorWithKeyDigest(reinterpret_cast<unsigned char*>(bytes.data()) + 8, count, kPassword, nullptr);
  }
};

// Reads each member both as a decoded stream and through LoadMember, and gives up at the first
// failure. A container with no members passes, since the loop has nothing to try.
bool ReadEverything(const TString& path) {
  TComposedFile container;
  if (!container.Open(path, kPassword, -1)) return false;
  for (long i = 0; i < container.GetCount(); ++i) {
    TFile stream;
    TMemoryBuffer data;
    TMemoryFile file;
    if (!container.OpenMember(stream, L"m.bin", i) || !ReadMemberData(stream, data) ||
        !container.LoadMember(file, L"m.bin", i))
      return false;
  }
  return true;
}

class BrokenContainer : public testing::Test {
protected:
  void SetUp() override {
    WriteFileBytes(dir_.File("plain.bin"), fixture::Bytes(3000, 1));
    WriteFileBytes(dir_.File("packed.bin"), fixture::Bytes(30000, 2));
    WriteFileBytes(dir_.File("chunks.bin"), fixture::Bytes(30000, 3));
    TComposedFile container;
    container.ResetForWriting(-1, kComposedGameFiles, true);
    TString memberPath;
    // The order fixes the indexes the broken cases rely on: member 0 is plain, 1 is zlib data and
    // 2 is in chunks.
    for (auto [name, flags] : {std::pair{"plain.bin", 0}, {"packed.bin", 1}, {"chunks.bin", 0x10}})
      ASSERT_TRUE(container.AddFile(FromUTF8(dir_.File(name)), &memberPath, nullptr, flags));
    ASSERT_TRUE(container.Write(FromUTF8(dir_.File("good.qo")), kPassword, nullptr));
    good_.bytes = ReadFileBytes(dir_.File("good.qo"));
    ASSERT_EQ(good_.count(), 3);
  }
  TempDir dir_;
  Image good_;
};

TEST_F(BrokenContainer, GoodOneReads) { EXPECT_TRUE(ReadEverything(FromUTF8(dir_.File("good.qo")))); }

TEST_F(BrokenContainer, EveryBreakFailsWithAMessage) {
  struct Case {
    const char* name;
    std::function<void(Image&)> breakIt;  // works on the deciphered directory
  };
  const Case cases[] = {
      {"empty file", [](Image& m) { m.bytes.clear(); }},
      {"cut in the magic", [](Image& m) { m.bytes.resize(5); }},
      {"cut in the directory", [](Image& m) { m.bytes.resize(20); }},
      {"cut in the data", [](Image& m) { m.bytes.resize(m.bytes.size() - 10); }},
      {"bad magic", [](Image& m) { m.bytes[3] = '2'; }},
      {"bad HDR", [](Image& m) { m.bytes[9] = 'X'; }},
      {"bad END", [](Image& m) { m.bytes[m.DirectoryEnd() - 1] = 'X'; }},
      {"count 100000", [](Image& m) { m.SetWord(4, 100000); }},
      {"count negative", [](Image& m) { m.SetWord(4, 0xFFFFFFFF); }},
      {"count one more", [](Image& m) { m.SetWord(4, 4); }},
      {"offset past the end", [](Image& m) { m.SetWord(m.Field(0, 0), 0x7FFFFF00); }},
      {"offset of 2 GiB or more", [](Image& m) { m.SetWord(m.Field(1, 0), 0x80000000); }},
      {"size past the end", [](Image& m) { m.SetWord(m.Field(2, 1), 0x00FFFFFF); }},
      {"negative size", [](Image& m) { m.SetWord(m.Field(0, 1), 0xFFFFFFF0); }},
      {"corrupt zlib data",
       [](Image& m) {
         for (int k = 10; k < 40; ++k) m.bytes[m.MemberStart(1) + k] ^= 0x5A;
       }},
      {"absurd unpacked size", [](Image& m) { m.SetWord(m.Field(1, 2), 0x7FFFFFFF); }},
      {"absurd chunk raw length", [](Image& m) { m.SetWord(m.MemberStart(2), 0x7FFFFFFF); }},
      {"absurd chunk stored length", [](Image& m) { m.SetWord(m.MemberStart(2) + 4, 0x7FFFFFF0); }},
      {"chunk raw length that lies", [](Image& m) { m.SetWord(m.MemberStart(2), 29000); }},
      {"chunk cut short", [](Image& m) { m.SetWord(m.Field(2, 1), m.Word(m.Field(2, 1)) - 20); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy, so one break never carries over into the next.
    Image image = good_;
    // Taken before the break, because the cases that rewrite the count would also move
    // DirectoryEnd. With three members this is 62 - 8 = 54 bytes.
    const size_t directory = image.DirectoryEnd() - 8;
    image.Toggle(directory);
    c.breakIt(image);
    // The cases that cut the file to 0, 5 or 20 bytes leave less than the whole directory, and
    // toggling 54 bytes there would write past the end of the string.
    if (image.bytes.size() >= 8 + directory) image.Toggle(directory);
    WriteFileBytes(dir_.File("broken.qo"), image.bytes);
    // Capturing starts only after the broken file is written, so the lines found below come from
    // reading it.
    testsupport::TLogCapture log;
    EXPECT_FALSE(ReadEverything(FromUTF8(dir_.File("broken.qo"))));
    EXPECT_FALSE(log.Lines().empty());
  }
}

TEST_F(BrokenContainer, MemberCutAfterTheDirectoryWasReadIsAFailure) {
  const TString path = FromUTF8(dir_.File("good.qo"));
  TComposedFile container;
  ASSERT_TRUE(container.Open(path, kPassword, -1));
  // The file on disk stays enciphered; this copy is deciphered just to learn where member 2
  // starts.
  Image plain = good_;
  plain.Toggle(plain.DirectoryEnd() - 8);
  // The container has already read an intact directory, so the entry still promises the full size
  // while just 5 bytes of the member remain. That 5 reappears in the expected message.
  std::filesystem::resize_file(dir_.File("good.qo"), plain.MemberStart(2) + 5);
  testsupport::TLogCapture log;
  TMemoryFile file;
  EXPECT_FALSE(container.LoadMember(file, L"m.bin", 2));
  EXPECT_EQ(file.GetSize(), 0);
  TFile stream;
  TMemoryBuffer data;
  // Opening a member does not notice the missing data; the failure shows up when the data is read.
  ASSERT_TRUE(container.OpenMember(stream, L"m.bin", 2));
  EXPECT_FALSE(ReadMemberData(stream, data));
  EXPECT_THAT(log.Bytes(), testing::HasSubstr("Could only read 5 of"));
}

TEST(ChunkedReader, ChunkBounds) {
  struct Case {
    const char* name;
    uint32_t raw, stored;
    int64_t bound;
    bool ok;
  };
  // The pairs sit exactly on a limit and one past it. The raw cases pass the wider stored bound,
  // so that their stored size of 2097152 cannot be what gets them refused.
  const Case cases[] = {
      {"stored at the project bound", 100, 2097152, kMaxProjectChunkStoredSize, true},
      {"stored past the project bound", 100, 2097153, kMaxProjectChunkStoredSize, false},
      {"raw of 8 MiB", 8388608, 2097152, kMaxChunkStoredSize, true},
      {"raw past 8 MiB", 8388609, 2097152, kMaxChunkStoredSize, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the header is real: a chunk that passes the bounds then fails to inflate.
    std::string form(8, '\0');
    for (int i = 0; i < 4; ++i) {
      form[i] = static_cast<char>(c.raw >> (24 - 8 * i));
      form[4 + i] = static_cast<char>(c.stored >> (24 - 8 * i));
    }
    form += std::string(c.stored, 'x');
    testsupport::TLogCapture log;
    TMemoryBuffer out;
    // Decoding fails in each case, as a run of 'x' is no zlib stream. Which message is logged
    // tells whether the bounds check let the chunk through.
    EXPECT_FALSE(DecodeChunkedForm(reinterpret_cast<const unsigned char*>(form.data()), form.size(), L"",
                                   false, out, c.bound));
    EXPECT_EQ(log.Bytes().find("Failed to uncompress") != std::string::npos, c.ok);
    EXPECT_EQ(log.Bytes().find("maximum chunk size") != std::string::npos, !c.ok);
  }
}

TEST(ChunkedReader, StopsAtTheEndMarkerAndRejectsACutHeader) {
  testsupport::TLogCapture log;
  TMemoryBuffer out;
  // The explicit length keeps the zero bytes that would otherwise end the string. The four bytes
  // after the marker and its zero word must be neither decoded nor reported as corrupt.
  const std::string endThenJunk("\xFF\xEE\xFF\xEE\0\0\0\0junk", 12);
  EXPECT_TRUE(DecodeChunkedForm(reinterpret_cast<const unsigned char*>(endThenJunk.data()), endThenJunk.size(),
                                L"", false, out));
  EXPECT_EQ(out.GetDataLen(), 0u);
  // A chunk header is two 4-byte words; here the raw length of 1 is complete but the stored length
  // has a single byte.
  const std::string cut("\0\0\0\1\0", 5);
  EXPECT_FALSE(DecodeChunkedForm(reinterpret_cast<const unsigned char*>(cut.data()), cut.size(), L"", false, out));
  EXPECT_THAT(log.Bytes(), testing::HasSubstr("Invalid chunk, file is corrupt."));
}

}  // namespace
