// The binary project file's value encodings, structure tree and file image, and their bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <functional>
#include <memory>

#include "base/membuffer.h"
#include "data/fieldvalue.h"
#include "files/filestream.h"
#include "files/qbinformat.h"
#include "files/qbininflate.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

// Writes two lower-case digits per byte, high half first, so 0xFE becomes "fe". The expected
// strings in kEncodings have to be lower case to match.
std::string Hex(const unsigned char* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) s += {digits[p[i] >> 4], digits[p[i] & 15]};
  return s;
}

// The inverse of Hex. The loop needs a full pair of digits, so an odd last digit is dropped, and
// std::stoi throws if a pair does not start with a hex digit.
std::string Unhex(const std::string& hex) {
  std::string s;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) s.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return s;
}

// One stored value of a type, built and destroyed as field storage is.
class Value {
public:
  // The size is rounded up to whole 64-bit words plus one spare: 12 bytes give (12 + 7) / 8 + 1 =
  // 3 words. Using uint64_t keeps the storage aligned for 8-byte members. new leaves the words
  // unset, so InitFieldValue has to run before anything touches the value.
  explicit Value(int32_t type) : type_(type), storage_(new uint64_t[(FieldTypeSize(type) + 7) / 8 + 1]) {
    InitFieldValue(type, storage_.get());
  }
  // The destructor body runs before storage_ is released, so the value is torn down while its
  // memory still exists.
  ~Value() { DestroyFieldValue(type_, storage_.get(), TObjectKey(), nullptr); }
  void* Get() { return storage_.get(); }

private:
  int32_t type_;
  std::unique_ptr<uint64_t[]> storage_;
};

// Sets every sprite member these tests look at to something other than a plain zero or empty text,
// so that a member lost in the encoding is noticed.
TSprite Sprite() {
  TSprite s;
  s.GetPath().Assign("pics/hero.png");
  s.GetName().Assign("hero");
  s.SetPosition(TPoint(-3, 40));
  s.SetPause(120);
  s.SetTransparency(eTransparencyColorKey);
  s.SetTransparentColor(0xFF00FF);
  return s;
}

struct EncodingCase {
  const char* name;
  int32_t type;
  // Receives storage already initialised for the type; a fill that does nothing therefore tests
  // the type's initial value.
  std::function<void(void*)> fill;
  const char* hex;  // the exact encoding where it is worth pinning; null otherwise
};

// Numbers are little-endian, so -2 is feffffff. A text's length counts its closing zero: "abc" is
// 04000000 616263 00, while an empty text is just length 0. A link is two ints and two flag bytes,
// first the any flag, then the parent flag; its field id is not in the bytes.
const EncodingCase kEncodings[] = {
    {"empty text", ftString, [](void*) {}, "00000000"},
    {"text abc", ftString, [](void* v) { ValueAsString(v).Assign("abc"); }, "0400000061626300"},
    {"utf-8 path", ftPath, [](void* v) { ValueAsPath(v).Assign("r\xC3\xA4ume/a.png"); }, nullptr},
    {"bool", ftBool, [](void* v) { ValueAsBool(v) = true; }, "01"},
    {"int", ftInt, [](void* v) { ValueAsInt(v) = -2; }, "feffffff"},
    {"float", ftFloat, [](void* v) { ValueAsFloat(v) = 1.5f; }, "0000c03f"},
    {"point", ftPoint, [](void* v) { ValueAsPoint(v) = TPoint(-1, 2); }, "ffffffff02000000"},
    {"rect", ftRect, [](void* v) { ValueAsRect(v) = TRect(1, 2, 3, 4); }, "01000000020000000300000004000000"},
    {"sprite", ftSprite, [](void* v) { ValueAsSprite(v) = Sprite(); }, nullptr},
    {"link", ftLink, [](void* v) { ValueAsLink(v).Init(5, 4, 77, true, false); }, "05000000040000000001"},
    {"any link", ftLink, [](void* v) { ValueAsLink(v).Init(-1, -1, 77, false, true); }, "ffffffffffffffff0100"},
    {"bool list", ftBoolList,
     [](void* v) {
       // In the file each bit takes a whole byte after the count, hence 03000000 01 00 01.
       for (bool b : {true, false, true}) {
         ValueAsBoolList(v).PushBack(b);
       }
     },
     "03000000010001"},
    {"rect list", ftRectList, [](void* v) { ValueAsRectList(v) = {TRect(1, 2, 3, 4), TRect(-5, 6, 7, 8)}; }, nullptr},
    {"sprite list", ftSpriteList, [](void* v) { ValueAsSpriteList(v) = {Sprite(), TSprite()}; }, nullptr},
    {"point list", ftPointList, [](void* v) { ValueAsPointList(v) = {TPoint(1, 2), TPoint(3, 4)}; }, nullptr},
    {"string list", ftStringList, [](void* v) { ValueAsStringList(v) = {TCharString("a"), TCharString()}; },
     "0200000002000000610000000000"},
    {"int list", ftIntList, [](void* v) { ValueAsIntList(v) = {7, -7}; }, "0200000007000000f9ffffff"},
    {"path list", ftPathList, [](void* v) { ValueAsPathList(v) = {TCharString("a\\b")}; }, nullptr},
    {"float list", ftFloatList, [](void* v) { ValueAsFloatList(v) = {0.25f, -2.0f}; }, nullptr},
    {"link list", ftLinkList,
     [](void* v) {
       ValueAsLinkList(v).resize(2);
       // One parent link and one plain link, so the flag is seen to be kept per element. The field
       // id 77 is the one the test passes when reading back.
       ValueAsLinkList(v)[0].Init(3, 9, 77, true, false);
       ValueAsLinkList(v)[1].Init(4, 2, 77, false, false);
     },
     nullptr},
    {"record list", ftRecordList,
     [](void* v) { ValueAsRecordList(v) = {{TCharString("Hallo"), TCharString("speech/1.ogg"), 3}}; }, nullptr},
    {"empty list", ftIntList, [](void*) {}, "00000000"},
};

TEST(QbinValues, EveryTypeEncodesAndReadsBack) {
  for (const auto& c : kEncodings) {
    SCOPED_TRACE(c.name);
    Value written(c.type);
    c.fill(written.Get());
    TMemoryBuffer buffer;
    TQbinOutput out(buffer);
    WriteFieldValueBinary(out, written.Get(), c.type);
    // The round trip alone would also pass if writer and reader shared the same mistake; the
    // pinned bytes rule that out for these cases.
    if (c.hex) {
      EXPECT_EQ(Hex(buffer.GetData(), buffer.GetDataLen()), c.hex);
    }

    Value read(c.type);
    TQbinInput in(buffer.GetData(), buffer.GetDataLen());
    ASSERT_TRUE(ReadFieldValueBinary(in, read.Get(), c.type, 77));
    // Nothing may be left over, since in a real file the next value starts right where this one
    // ends.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(CompareFieldValues(c.type, written.Get(), read.Get()), 0);

    // Skipping must consume exactly as many bytes as reading does, or everything after a skipped
    // field would be misread.
    TQbinInput skip(buffer.GetData(), buffer.GetDataLen());
    EXPECT_TRUE(SkipFieldValueBinary(skip, c.type));
    EXPECT_EQ(skip.Remaining(), 0u);
  }
}

TEST(QbinValues, SpriteFieldsAndLinkFieldIdSurvive) {
  // The sprite comparison leaves some members out, so they are checked one by one here.
  Value written(ftSprite), read(ftSprite);
  ValueAsSprite(written.Get()) = Sprite();
  TMemoryBuffer buffer;
  TQbinOutput out(buffer);
  WriteFieldValueBinary(out, written.Get(), ftSprite);
  TQbinInput in(buffer.GetData(), buffer.GetDataLen());
  ASSERT_TRUE(ReadFieldValueBinary(in, read.Get(), ftSprite, 1));
  const TSprite& s = ValueAsSprite(read.Get());
  EXPECT_STREQ(s.GetPath().CStr(), "pics/hero.png");
  EXPECT_STREQ(s.GetName().CStr(), "hero");
  EXPECT_EQ(s.GetPosition(), TPoint(-3, 40));
  EXPECT_EQ(s.GetPause(), 120);
  EXPECT_EQ(s.GetTransparentColor(), 0xFF00FF);

  const std::string link = Unhex("05000000040000000001");
  Value target(ftLink);
  TQbinInput linkIn(reinterpret_cast<const unsigned char*>(link.data()), link.size());
  // The bytes hold no field id, so the link takes the one passed in, here 321. The last byte, 01,
  // is the parent flag checked below.
  ASSERT_TRUE(ReadFieldValueBinary(linkIn, target.Get(), ftLink, 321));
  EXPECT_EQ(ValueAsLink(target.Get()).GetFieldId(), 321);
  EXPECT_TRUE(ValueAsLink(target.Get()).IsParentLink());
}

TEST(QbinValues, LengthsAndFlagsOutsideTheDataFailWithAMessage) {
  // Each case breaks one length, count or flag. "Text longer than the rest" claims 5 bytes with 4
  // left. The short rect list claims 2 elements, but after the first 16 bytes only one byte
  // follows. Flag and bool bytes other than 0 and 1 are refused too.
  const struct {
    const char* name;
    int32_t type;
    const char* hex;
  } cases[] = {
      {"text length -1", ftString, "ffffffff41"},
      {"text length 2^31", ftString, "0000008041"},
      {"text longer than the rest", ftPath, "0500000041420000"},
      {"cut int", ftInt, "0100"},
      {"list count -1", ftIntList, "ffffffff"},
      {"list count beyond the data", ftStringList, "ffffff7f00000000"},
      {"rect list one element short", ftRectList, "020000000100000002000000030000000400000005"},
      {"flag byte 2", ftLink, "05000000040000000200"},
      {"bool 7", ftBool, "07"},
      {"bool list element 3", ftBoolList, "0100000003"},
      {"record with cut speech path", ftRecordList, "01000000020000004100ff000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TLogCapture log;
    // Held in a named string because the input gets only a pointer and a size, so the bytes must
    // outlive it.
    const std::string bytes = Unhex(c.hex);
    Value value(c.type);
    TQbinInput in(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_FALSE(ReadFieldValueBinary(in, value.Get(), c.type, 1));
    EXPECT_TRUE(in.Failed());
    // Every later read fails as well, so one bad value cannot be misread into the next.
    int32_t next = 0;
    EXPECT_FALSE(in.Int32(next));
    EXPECT_NE(log.Bytes().find("Binary project file is corrupt"), std::string::npos);
  }
}

// Builds a valid tree of four levels: root, table, element, fields. Its last field id, 916, is the
// highest the reader accepts, which the bounds test uses by raising it to 917.
TQbinNode Tree() {
  TQbinNode root(100);
  for (uint16_t id : {53, 54, 17}) root.children.emplace_back(id);
  TQbinNode table(101), element(129);
  for (uint16_t id : {12, 13, 14, 55, 300, 916}) element.children.emplace_back(id);
  // push_back stores a copy, so the element must have all its fields before it goes into the
  // table, and the table must be complete before it goes into the root.
  table.children.push_back(element);
  root.children.push_back(table);
  return root;
}

bool SameTree(const TQbinNode& a, const TQbinNode& b) {
  // Checking the child counts first also keeps the index into b.children within range in the loop
  // below.
  if (a.id != b.id || a.children.size() != b.children.size()) return false;
  for (size_t i = 0; i < a.children.size(); ++i)
    if (!SameTree(a.children[i], b.children[i])) return false;
  return true;
}

std::string TreeBytes(const TQbinNode& node) {
  TMemoryBuffer buffer;
  TQbinOutput out(buffer);
  WriteStructureNode(out, node);
  return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetDataLen());
}

TEST(QbinTree, ReadsBackAndRefusesNodesOutOfBounds) {
  const std::string good = TreeBytes(Tree());
  // A node starts with its id and its number of children, two little-endian bytes each: 100 is
  // 6400 and 4 is 0400.
  EXPECT_EQ(Hex(reinterpret_cast<const unsigned char*>(good.data()), 4), "64000400");
  TQbinNode read;
  TQbinInput in(reinterpret_cast<const unsigned char*>(good.data()), good.size());
  ASSERT_TRUE(ReadStructureNode(in, read));
  EXPECT_TRUE(SameTree(read, Tree()));

  TQbinNode wide(100);
  // 999 children is the most a node may have; the next tree has one more and must be refused.
  wide.children.assign(999, TQbinNode(13));
  TQbinNode tooWide(100);
  tooWide.children.assign(1000, TQbinNode(13));
  TQbinNode bigId = Tree();
  // Follows the path laid out in Tree(): the fourth child of the root is the table, its only child
  // the element, and the sixth field there is 916.
  bigId.children[3].children[0].children[5].id = 917;
  // The chain 100, 101, 129, 300, 301 is one level deeper than the four that Tree() uses, and is
  // refused for that alone.
  TQbinNode deep(100);
  deep.children.emplace_back(101);
  deep.children[0].children.emplace_back(129);
  deep.children[0].children[0].children.emplace_back(300);
  deep.children[0].children[0].children[0].children.emplace_back(301);
  const struct {
    const char* name;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"999 children", TreeBytes(wide), true},
      {"1000 children", TreeBytes(tooWide), false},
      {"id 917", TreeBytes(bigId), false},
      {"five levels", TreeBytes(deep), false},
      {"cut", good.substr(0, good.size() - 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TLogCapture log;
    TQbinNode node;
    TQbinInput input(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(ReadStructureNode(input, node), c.ok);
    // Checks both directions: a refused tree has to leave a message, and an accepted one must
    // leave the log empty.
    EXPECT_EQ(log.Bytes().empty(), c.ok);
  }
}

// The file image read back whole, inflated piece by piece as the walk reads it, and inflated
// so while the stored block streams from the file.
enum class TImageRead { kWhole, kPiecewise, kStreamed };

// Every test of this fixture runs once per way of reading, so all three routes have to agree on
// good images and on broken ones.
class QbinImage : public ::testing::TestWithParam<TImageRead> {
protected:
  // The multiplication scatters the numbers so that neighbouring entries differ: i = 13 gives
  // 102947 % 100003 = 2944. The largest product, 89999 * 7919, still fits an int.
  void SetUp() override {
    // Several inflation windows long, so that reads cross the window's end.
    for (int i = 0; i < 90000; ++i) block_ += "value " + std::to_string(i * 7919 % 100003) + ";";
  }
  std::string Image() {
    TMemoryBuffer block, image;
    // BuildQbinImage works on a fresh copy, so block_ stays the plain text that the results are
    // compared with.
    block.AppendData(block_.data(), block_.size());
    BuildQbinImage(block, 42, image);
    return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetDataLen());
  }
  // Writes the image to a file and reads it back the way the test parameter says. It returns false
  // as soon as any stage refuses the image, and out is only worth checking after true.
  bool Read(const std::string& image, std::string& out) {
    const std::string path = dir_.File("image.qeb");
    testsupport::WriteFileBytes(path, image);
    TFile stream;
    EXPECT_TRUE(stream.OpenRead(FromUTF8(path)));
    TMemoryBuffer block;
    if (GetParam() == TImageRead::kWhole) {
      if (!ReadQbinBlock(stream, block)) return false;
      out.assign(reinterpret_cast<const char*>(block.GetData()), block.GetDataLen());
      return true;
    }
    uint32_t rawSize = 0, storedSize = 0;
    // Declared after stream and block, so it is destroyed before them. It draws its input from one
    // of the two, so both must stay alive and block must stay unchanged while it is in use.
    std::unique_ptr<TQbinInflater> inflater;
    if (GetParam() == TImageRead::kStreamed) {
      if (!ReadQbinHeader(stream, rawSize, storedSize)) return false;
      // Equal sizes mark a block stored raw. There is nothing to inflate, so the body is read
      // directly and inflater stays empty.
      if (storedSize == rawSize) {
        if (!ReadQbinBody(stream, block, storedSize)) return false;
      } else {
        // Rejects a raw size that this many stored bytes could not produce, before an inflater is
        // set up for it.
        if (!QbinRawSizePlausible(rawSize, storedSize)) return false;
        inflater = std::make_unique<TQbinInflater>(stream, storedSize, rawSize);
      }
    } else {
      if (!ReadQbinStored(stream, block, rawSize)) return false;
      if (block.GetDataLen() != rawSize)
        inflater = std::make_unique<TQbinInflater>(block.GetData(), block.GetDataLen(), rawSize);
    }
    if (!inflater) {
      out.assign(reinterpret_cast<const char*>(block.GetData()), block.GetDataLen());
      return true;
    }
    // The limit is the raw size, since the input counts inflated bytes, not stored ones.
    TQbinInput in(*inflater, rawSize);
    out.clear();
    // Small reads, reads across the window's end and one longer than the window.
    const uint64_t steps[] = {1, 3, 4096, 300000, 17, 65536};
    for (size_t i = 0; in.Remaining() > 0; ++i) {
      // The step sizes repeat in a cycle, and the last read is trimmed to what remains. One round
      // takes 369653 bytes, so the block needs several rounds and the reads fall at different
      // places in the window.
      const uint64_t n = std::min(steps[i % std::size(steps)], in.Remaining());
      const unsigned char* bytes = in.Take(n);
      if (!bytes) return false;
      // Copied out before the next Take, so the loop does not rely on an earlier pointer staying
      // valid.
      out.append(reinterpret_cast<const char*>(bytes), n);
    }
    // The loop stops after rawSize bytes and does not look further. Finish covers the rest: data
    // beyond the claimed size, or a bad checksum at the end of the stream.
    return inflater->Finish();
  }
  // Overwrites four bytes in place, lowest byte first, as the header stores them: 0xFFFFFFF0
  // becomes F0 FF FF FF. The string must already reach at least to at + 4.
  static void PutU32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
  }

  std::string block_;
  testsupport::TempDir dir_;
};

INSTANTIATE_TEST_SUITE_P(WholePiecewiseAndStreamed, QbinImage,
                         ::testing::Values(TImageRead::kWhole, TImageRead::kPiecewise, TImageRead::kStreamed));

TEST_P(QbinImage, HeaderAndBlockReadBack) {
  const std::string image = Image();
  ASSERT_EQ(image.substr(0, 4), "QBIN");
  uint32_t count, raw, stored;
  std::memcpy(&count, image.data() + 4, 4);
  std::memcpy(&raw, image.data() + 8, 4);
  std::memcpy(&stored, image.data() + 12, 4);
  EXPECT_EQ(count, 42u);
  EXPECT_EQ(raw, block_.size());
  // The header takes 16 bytes: the magic, then count, raw size and stored size at offsets 4, 8 and
  // 12. All the rest is the stored block.
  EXPECT_EQ(stored, image.size() - 16);
  // Confirms that the block really was compressed; otherwise the routes with an inflater would not
  // be exercised.
  EXPECT_LT(stored, raw);
  std::string read;
  ASSERT_TRUE(Read(image, read));
  EXPECT_EQ(read, block_);

  // Equal sizes mean the block is stored raw.
  std::string plain = image.substr(0, 16) + block_;
  // The raw size at offset 8 already matches block_, so only the stored size has to be changed.
  PutU32(plain, 12, static_cast<uint32_t>(block_.size()));
  ASSERT_TRUE(Read(plain, read));
  EXPECT_EQ(read, block_);
}

TEST_P(QbinImage, BrokenImagesFailWithAMessage) {
  const std::string good = Image();
  std::string corrupt = good, corruptLate = good;
  // Byte 40 lies behind the 16-byte header, 24 bytes into the compressed data.
  corrupt[40] ^= 0x5A;
  corruptLate[good.size() - 2] ^= 0x01;  // the checksum at the stream's end
  std::string rawTooBig = good, rawTooSmall = good, rawHuge = good, storedTooBig = good, badMagic = good;
  // With 10 bytes too many claimed, the data runs out before the reader is satisfied. With 10 too
  // few, every read succeeds and the surplus has to be noticed at the end.
  PutU32(rawTooBig, 8, static_cast<uint32_t>(block_.size() + 10));
  PutU32(rawTooSmall, 8, static_cast<uint32_t>(block_.size() - 10));
  PutU32(rawHuge, 8, 0xFFFFFFF0u);
  // The whole image length is 16 more than the real stored size, so the header promises 16 bytes
  // that the file does not have.
  PutU32(storedTooBig, 12, static_cast<uint32_t>(good.size()));
  badMagic[3] = 'X';
  const struct {
    const char* name;
    std::string image;
  } cases[] = {
      {"cut block", good.substr(0, good.size() - 20)},
      {"cut header", good.substr(0, 10)},
      {"corrupt zlib data", corrupt},
      {"corrupt checksum", corruptLate},
      {"raw size larger than the data", rawTooBig},
      {"raw size smaller than the data", rawTooSmall},
      {"raw size no stream can reach", rawHuge},
      {"stored size beyond the file", storedTooBig},
      {"bad magic", badMagic},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TLogCapture log;
    std::string read;
    EXPECT_FALSE(Read(c.image, read));
    // Failing is not enough: each broken image must also leave something in the log, so that a
    // user can learn why a project did not load.
    EXPECT_FALSE(log.Bytes().empty());
  }
}

}  // namespace
