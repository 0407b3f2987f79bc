/*
 * Tests file streams on whole files and on a member window inside a larger file, then the chunked
 * form that AppendFile writes. The window tests share a stream opened on 10 bytes in the middle of
 * a patterned file, so a read or seek that strays outside returns recognisably different bytes.
 * The remaining tests create their own files and compare the bytes on disk or the stream's state.
 */
#include "files/filestream.h"

#include <gtest/gtest.h>

#include "base/membuffer.h"
#include "tests/support/support.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

std::string Pattern(size_t n, unsigned seed = 1) {
  std::string s(n, '\0');
  // The i >> 8 term keeps the pattern from repeating every 256 bytes: with seed 1, byte 0 is 7 and
  // byte 256 is 8. Without it, data shifted by 256 would compare equal.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
  return s;
}

TString Wide(const std::string& utf8) { return FromUTF8(utf8); }

// A 10-byte member at offset 1000 of a 2000-byte file.
class MemberWindow : public testing::Test {
protected:
  void SetUp() override {
    bytes_ = Pattern(2000);
    WriteFileBytes(dir_.File("c.bin"), bytes_);
    ASSERT_TRUE(stream_.OpenMember(Wide(dir_.File("c.bin")), L"", 1000, 10));
  }
  TempDir dir_;
  std::string bytes_;
  TFile stream_;
};

TEST_F(MemberWindow, ReadsStopAtTheMemberEnd) {
  char buffer[64];
  ASSERT_EQ(stream_.Read(buffer, 64), 10);
  EXPECT_EQ(std::string(buffer, 10), bytes_.substr(1000, 10));
  EXPECT_EQ(stream_.Read(buffer, 64), 0);
  EXPECT_TRUE(stream_.Eof());
}

TEST_F(MemberWindow, SeeksStayInsideTheMember) {
  struct Case {
    int64_t offset;
    int whence;
    int64_t position;
  };
  // The cases run in order on one stream, and some depend on the position left by the one before.
  // From the end, the offset is subtracted: 4 gives 10 - 4 = 6, and -3 is held at 10. The unknown
  // whence 7 leaves the position at 6, and -20 from position 10 is held at 0.
  const Case cases[] = {
      {0, 2, 10}, {4, 2, 6}, {3, 7, 6}, {-5, 0, 0}, {100, 0, 10}, {-20, 1, 0}, {-3, 2, 10}, {2, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << "," << c.whence);
    stream_.Seek(c.offset, c.whence);
    EXPECT_EQ(stream_.Tell(), c.position);
    unsigned char byte;
    if (c.position < 10) {
      ASSERT_TRUE(stream_.ReadByte(&byte));
      EXPECT_EQ(byte, static_cast<unsigned char>(bytes_[1000 + c.position]));
      // Steps back over the byte just read, so the next case starts from the position checked
      // here.
      stream_.Seek(-1, 1);
    } else {
      EXPECT_FALSE(stream_.ReadByte(&byte));
    }
  }
}

TEST_F(MemberWindow, ShortBigEndianReadKeepsTheBytesItGot) {
  stream_.Seek(8, 0);
  uint32_t value = 0;
  EXPECT_FALSE(stream_.ReadUInt32BE(&value));
  auto b = [&](int i) { return uint32_t(static_cast<unsigned char>(bytes_[1000 + i])); };
  // Two of the four bytes exist. They land in the high half, where a full read would put them, and
  // the low half stays zero.
  EXPECT_EQ(value, b(8) << 24 | b(9) << 16);
}

TEST_F(MemberWindow, ReadIntoTakesExactlyTheMember) {
  TMemoryBuffer buffer;
  // A length of 0 asks for everything up to the member's end. Below, 8 bytes are asked for from
  // position 5 and the 5 remaining ones arrive.
  EXPECT_EQ(stream_.ReadInto(buffer, 0), 10);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetData()), buffer.GetDataLen()), bytes_.substr(1000, 10));
  stream_.Seek(5, 0);
  EXPECT_EQ(stream_.ReadInto(buffer, 8), 5);
}

TEST(FileStream, ClosedStreamRefusesToSeek) {
  TFile stream;
  EXPECT_FALSE(stream.Seek(0, 0));
  EXPECT_EQ(stream.Tell(), 0);
  EXPECT_FALSE(stream.OpenRead(L"/nonexistent/file"));
  char byte;
  EXPECT_EQ(stream.Read(&byte, 1), 0);
}

TEST(FileStream, DetectBinaryRewinds) {
  TempDir dir;
  WriteFileBytes(dir.File("q.qeb"), "QBIN rest");
  WriteFileBytes(dir.File("q.qed"), "<?xml");
  TQedFile binary, text;
  ASSERT_TRUE(binary.OpenRead(Wide(dir.File("q.qeb"))));
  ASSERT_TRUE(text.OpenRead(Wide(dir.File("q.qed"))));
  binary.DetectBinary();
  text.DetectBinary();
  EXPECT_TRUE(binary.IsBinary());
  EXPECT_FALSE(text.IsBinary());
  // Detection has to look at the leading bytes, yet a reader that follows must still find them.
  EXPECT_EQ(binary.Tell(), 0);
  EXPECT_EQ(text.Tell(), 0);
}

TEST(FileStream, VersionRangeIsHalfOpen) {
  TempDir dir;
  WriteFileBytes(dir.File("q.qed"), "x");
  TQedFile file;
  ASSERT_TRUE(file.OpenRead(Wide(dir.File("q.qed"))));
  for (int version : {4, 5, 6, 200}) {
    file.SetVersions(version, -1);
    // The lower bound is included and -1 means no upper bound. The upper bound is excluded, so 5
    // to 5 matches no version, not even 5.
    EXPECT_EQ(file.IsVersionInRange(5, -1), version >= 5) << version;
    EXPECT_FALSE(file.IsVersionInRange(5, 5)) << version;
  }
}

TEST(FileStream, XorFileHeadTogglesTheFirst300Bytes) {
  TempDir dir;
  const std::string original = Pattern(1000);
  WriteFileBytes(dir.File("m.qv000"), original);
  ASSERT_TRUE(XorFileHead(Wide(dir.File("m.qv000")), L"MOVIEKEY"));
  std::string once = ReadFileBytes(dir.File("m.qv000"));
  EXPECT_NE(once.substr(0, 300), original.substr(0, 300));
  EXPECT_EQ(once.substr(300), original.substr(300));
  ASSERT_TRUE(XorFileHead(Wide(dir.File("m.qv000")), L"MOVIEKEY"));
  EXPECT_EQ(ReadFileBytes(dir.File("m.qv000")), original);
  WriteFileBytes(dir.File("empty"), "");
  EXPECT_FALSE(XorFileHead(Wide(dir.File("empty")), L"MOVIEKEY"));
  EXPECT_EQ(ReadFileBytes(dir.File("empty")), "");
}

TEST(ChunkedForm, EmptyFileIsTheEndMarkerAlone) {
  TempDir dir;
  WriteFileBytes(dir.File("empty"), "");
  TFile out;
  ASSERT_TRUE(out.OpenWrite(Wide(dir.File("out"))));
  // Starts at -1 so that the 8 checked below must have been set by AppendFile.
  int64_t stored = -1;
  ASSERT_TRUE(out.AppendFile(Wide(dir.File("empty")), L"", kMemberChunked, stored));
  out.Close();
  EXPECT_EQ(stored, 8);
  EXPECT_EQ(ReadFileBytes(dir.File("out")), std::string("\xFF\xEE\xFF\xEE\0\0\0\0", 8));
}

TEST(ChunkedForm, ChunksHoldAtMost8MiB) {
  TempDir dir;
  const size_t size = 2 * 8388608 + 1234;
  WriteFileBytes(dir.File("big"), Pattern(size));
  TFile out;
  ASSERT_TRUE(out.OpenWrite(Wide(dir.File("out"))));
  int64_t stored = 0;
  ASSERT_TRUE(out.AppendFile(Wide(dir.File("big")), L"", kMemberChunked, stored));
  out.Close();
  const std::string form = ReadFileBytes(dir.File("out"));
  EXPECT_EQ(stored, static_cast<int64_t>(form.size()));
  auto word = [&](size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(form.data() + at);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  };
  std::vector<uint32_t> raws;
  size_t at = 0;
  // Walks the chunks by their headers: a raw length, a stored length, then that many stored bytes.
  // The end marker stands where a raw length would.
  while (word(at) != 0xFFEEFFEE) {
    raws.push_back(word(at));
    at += 8 + word(at + 4);
  }
  EXPECT_EQ(raws, (std::vector<uint32_t>{8388608, 8388608, 1234}));
  // The marker and its zero word are the last 8 bytes, with nothing after them.
  EXPECT_EQ(at + 8, form.size());
  EXPECT_EQ(word(at + 4), 0u);
}

}  // namespace
