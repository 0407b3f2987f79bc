// The walk over a binary project file: the passes, old forms without markers, skipped unknown
// tables, cut blocks, and an independent Python reader of the same file.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "base/log.h"
#include "base/membuffer.h"
#include "files/filestream.h"
#include "files/qbinformat.h"
#include "tests/files/fixture.h"
#include "tests/files/qbin_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

using qbinfixture::TTarget;

// Field ids of the fixture schema and their types.
enum : int32_t { kInt = 300, kText = 301, kLink = 302, kPoints = 303 };
const std::map<int32_t, int32_t> kTypes = {{kInt, ftInt}, {kText, ftString}, {kLink, ftLink}, {kPoints, ftPointList}};
// Table XML ids: 150 the loading screens (table 21), 101 scenes (table 4), 160 one the schema lacks.
const std::map<int32_t, int32_t> kTables = {{150, 21}, {101, 4}};

struct Options {
  bool markers = true;
  bool unknownTable = false;
  size_t scenePoints = 0;  // else scene i has i points
};

// Builds a block by the format's description: the game object, two loading screens, an
// optional unknown table and three scenes.
std::string Block(const Options& o) {
  TQbinNode root(100);
  for (uint16_t id : {53, 54, 17}) root.children.emplace_back(id);
  TQbinNode game(116);
  game.children = {TQbinNode(kInt), TQbinNode(kText)};
  root.children.push_back(game);
  auto table = [](uint16_t id, uint16_t element, std::initializer_list<uint16_t> fields) {
    TQbinNode t(id), e(element);
    for (uint16_t f : fields) e.children.emplace_back(f);
    t.children.push_back(e);
    return t;
  };
  root.children.push_back(table(150, 151, {12, 13, 14, 55, kInt}));
  if (o.unknownTable) root.children.push_back(table(160, 161, {13, 14, kText, kPoints}));
  root.children.push_back(table(101, 129, {12, 13, 14, 55, kInt, kLink, kPoints}));

  TMemoryBuffer buffer;
  TQbinOutput out(buffer);
  WriteStructureNode(out, root);
  if (o.markers) out.U32(kQbinSectionMarker);
  out.Int32(3);    // project type
  out.Int32(17);   // revision
  out.Int32(200);  // version
  if (o.markers) out.Int32(0xABCDE);
  out.Int32(600);
  out.Text(TCharString("Gr\xC3\xBC\xC3\x9F" "e"));
  auto section = [&](int32_t versionedId, int32_t count) {
    out.U32(o.markers ? kQbinSectionMarker : 0);
    if (o.markers) out.Int32(versionedId);
    out.Int32(count);
  };
  section(5, 2);
  for (int32_t i = 1; i <= 2; ++i) {
    out.Text(TCharString(("Loading" + std::to_string(i)).c_str()));
    out.Int32(i);
    out.Int32(i);
    out.Int32(100 + i);
    out.Int32(40 * i);
  }
  if (o.unknownTable) {
    section(1, 2);
    for (int32_t i = 1; i <= 2; ++i) {
      out.Int32(i);
      out.Int32(i);
      out.Text(TCharString("not for us"));
      out.Int32(1);
      out.Int32(7);
      out.Int32(8);
    }
  }
  section(9, 3);
  for (int32_t i = 1; i <= 3; ++i) {
    out.Text(i == 2 ? TCharString() : TCharString(("Scene" + std::to_string(i)).c_str()));
    out.Int32(10 * i);
    out.Int32(4 - i);
    out.Int32(0x7FFFFF);
    out.Int32(-i);
    TLink link;
    link.Init(i, 4, kLink, i == 1, false);
    WriteFieldValueBinary(out, &link, ftLink);
    std::vector<TPoint> points(o.scenePoints ? o.scenePoints : size_t(i), TPoint(i, -i));
    WriteFieldValueBinary(out, &points, ftPointList);
  }
  return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetDataLen());
}

bool Walk(const std::string& block, int32_t pass, TTarget& target) {
  return ReadQbinBlockData(reinterpret_cast<const unsigned char*>(block.data()), block.size(), pass, target, nullptr);
}

std::string WriteImage(const testsupport::TempDir& dir, const std::string& block) {
  TMemoryBuffer data, image;
  data.AppendData(block.data(), block.size());
  BuildQbinImage(data, 5, image);
  const std::string path = dir.File("game.qeb");
  testsupport::WriteFileBytes(path, std::string(reinterpret_cast<const char*>(image.GetData()), image.GetDataLen()));
  return path;
}

TEST(QbinWalk, WholeReadGivesEveryObjectAndValue) {
  TTarget target(kTables, kTypes);
  ASSERT_TRUE(Walk(Block({}), 2, target));
  EXPECT_EQ(target.header, std::make_tuple(3, 17, 200));
  EXPECT_EQ(target.game.stamp, 0xABCDE);
  EXPECT_EQ(ValueAsInt(target.game.fields[kInt]->Get()), 600);
  EXPECT_STREQ(ValueAsString(target.game.fields[kText]->Get()).CStr(), "Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_EQ(target.objects.size(), 5u);
  EXPECT_EQ(target.versionedIds[21], 5);
  EXPECT_EQ(target.versionedIds[4], 9);
  auto& scene = target.objects[std::make_pair(4, 30)];
  EXPECT_STREQ(scene.name.CStr(), "Scene3");
  EXPECT_EQ(scene.order, 1);
  EXPECT_EQ(scene.stamp, 0x7FFFFF);
  EXPECT_EQ(ValueAsPointList(scene.fields[kPoints]->Get()).size(), 3u);
  const TLink& link = ValueAsLink(target.objects[std::make_pair(4, 10)].fields[kLink]->Get());
  EXPECT_TRUE(link.IsParentLink());
  EXPECT_EQ(link.GetFieldId(), kLink);
  EXPECT_FALSE(target.objects[std::make_pair(4, 20)].name.IsSet());
}

TEST(QbinWalk, PreloadThenRestFromTheKeptBlock) {
  testsupport::TempDir dir;
  const std::string path = WriteImage(dir, Block({}));
  TFile stream;
  ASSERT_TRUE(stream.OpenRead(FromUTF8(path)));
  TTarget preload(kTables, kTypes);
  int32_t version = 0;
  TMemoryBuffer block;
  ASSERT_TRUE(ReadQbinFile(stream, 0, preload, &version, block));
  EXPECT_EQ(version, 200);
  EXPECT_EQ(preload.objects.size(), 2u);
  EXPECT_TRUE(preload.objects.count({21, 1}) && preload.objects.count({21, 2}));
  EXPECT_TRUE(preload.game.fields.count(kInt));

  stream.Close();  // pass 1 reads no file
  TTarget rest(kTables, kTypes);
  ASSERT_TRUE(ReadQbinFile(stream, 1, rest, nullptr, block));
  EXPECT_EQ(rest.objects.size(), 3u);
  EXPECT_FALSE(rest.objects.count({21, 1}));
  EXPECT_EQ(ValueAsInt(rest.objects[std::make_pair(4, 20)].fields[kInt]->Get()), -2);

  // The block is gone after pass 1.
  testsupport::TLogCapture log;
  TTarget again(kTables, kTypes);
  EXPECT_FALSE(ReadQbinFile(stream, 1, again, nullptr, block));
  EXPECT_NE(log.Bytes().find("no block kept"), std::string::npos);
}

// The preload inflates only as far as it reads; the continuation inflates the kept block again
// and checks the stream to its end.
TEST(QbinWalk, AContinuationFindsAStreamBrokenPastThePreload) {
  testsupport::TempDir dir;
  // Raw bytes past the first inflation window, so that the preload never inflates the end.
  const std::string path = WriteImage(dir, Block({.scenePoints = 20000}));
  std::string image = testsupport::ReadFileBytes(path);
  image[image.size() - 2] ^= 0x01;  // the checksum at the stream's end
  testsupport::WriteFileBytes(path, image);
  TFile stream;
  ASSERT_TRUE(stream.OpenRead(FromUTF8(path)));
  TMemoryBuffer block;
  TTarget preload(kTables, kTypes);
  ASSERT_TRUE(ReadQbinFile(stream, 0, preload, nullptr, block));
  EXPECT_EQ(preload.objects.size(), 2u);
  testsupport::TLogCapture log;
  TTarget rest(kTables, kTypes);
  EXPECT_FALSE(ReadQbinFile(stream, 1, rest, nullptr, block));
  EXPECT_NE(log.Bytes().find("Binary project file is corrupt"), std::string::npos) << log.Bytes();
  EXPECT_EQ(block.GetDataLen(), 0u);
}

TEST(QbinWalk, BlockWithoutMarkersHasNoStamps) {
  TTarget target(kTables, kTypes);
  ASSERT_TRUE(Walk(Block({.markers = false}), 2, target));
  EXPECT_EQ(target.header, std::make_tuple(3, 17, 200));
  EXPECT_EQ(target.game.stamp, 0);
  EXPECT_EQ(target.versionedIds[4], -1);
  // Without the marker the name and stamp children still shape the records.
  EXPECT_EQ(target.objects[std::make_pair(4, 10)].stamp, 0x7FFFFF);
  EXPECT_EQ(target.objects.size(), 5u);
}

TEST(QbinWalk, UnknownTableIsSkippedAndReported) {
  testsupport::TLogCapture log;
  TTarget target(kTables, kTypes);
  EXPECT_FALSE(Walk(Block({.unknownTable = true}), 2, target));
  // Its section was consumed whole: the scenes after it are read right.
  EXPECT_EQ(target.objects.size(), 5u);
  EXPECT_EQ(ValueAsPointList(target.objects[std::make_pair(4, 30)].fields[kPoints]->Get()), std::vector<TPoint>(3, TPoint(3, -3)));

  // A field that no table has cannot be skipped: the read stops with a message.
  std::map<int32_t, int32_t> noPoints = kTypes;
  noPoints.erase(kPoints);
  TTarget lacking(kTables, noPoints);
  EXPECT_FALSE(Walk(Block({}), 2, lacking));
  EXPECT_NE(log.Bytes().find("names field 303"), std::string::npos);
}

TEST(QbinWalk, EveryCutOfTheBlockFails) {
  const std::string block = Block({.unknownTable = true});
  int32_t logLevel = gLogLevel;
  gLogLevel = -1;
  for (size_t n = 0; n < block.size(); ++n) {
    TTarget target(kTables, kTypes);
    EXPECT_FALSE(Walk(block.substr(0, n), 2, target)) << n;
  }
  gLogLevel = logLevel;
}

TEST(QbinWalk, IndependentPythonReaderAgrees) {
  testsupport::TempDir dir;
  const std::string path = WriteImage(dir, Block({}));
  std::vector<std::string> args = {path};
  for (auto [id, type] : kTypes) args.push_back(std::to_string(id) + ":" + std::to_string(type));
  auto result = testsupport::RunPythonScript(testsupport::SourceDir() + "/tests/files/qbin_reader.py", args);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::set<std::string> lines;
  std::istringstream in(result.output);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  TTarget target(kTables, kTypes);
  ASSERT_TRUE(Walk(Block({}), 2, target));
  auto has = [&](const std::string& line) { EXPECT_TRUE(lines.count(line)) << line << "\n" << result.output; };
  has("header 3 17 200 5");
  has("table 150 2");
  has("table 101 3");
  has("object 116 1 1 " + std::to_string(target.game.stamp) + " \"\"");
  has("field 116 1 301 \"Grüße\"");
  has("object 101 30 1 8388607 \"Scene3\"");
  has("field 101 10 302 [1, 4, 0, 1]");
  has("field 101 20 303 [[2, -2], [2, -2]]");
  has("field 150 2 300 80");
}

}  // namespace

// A file of 1 MB whose header claims a raw size of 512 MB, and a list count that fits that
// claim: the one-pass read fails at the end of the real data, with memory in proportion to
// the file rather than to the claim.
TEST(QbinWalk, ListCountsClaimedBeyondTheDataAllocateNothing) {
  constexpr int32_t kList = 310;
  constexpr uint32_t kClaimedRaw = 512u << 20;
  const struct {
    int32_t type;
    int32_t count;  // as many as the claimed raw size holds at the smallest encoding (a text's length)
  } cases[] = {{ftPointList, kClaimedRaw / 8 - 64}, {ftStringList, kClaimedRaw / 4 - 64},
               {ftRecordList, kClaimedRaw / 12 - 64}, {ftBoolList, kClaimedRaw - 256},
               {ftString, kClaimedRaw - 256}};
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TQbinNode root(100), game(116);
    for (uint16_t id : {53, 54, 17}) root.children.emplace_back(id);
    game.children.emplace_back(static_cast<uint16_t>(kList));
    root.children.push_back(game);
    TMemoryBuffer block;
    TQbinOutput out(block);
    WriteStructureNode(out, root);
    out.U32(kQbinSectionMarker);
    for (int32_t value : {3, 17, 200, 1}) out.Int32(value);  // type, revision, version, stamp
    out.Int32(c.count);
    out.Int32(0);  // one element's worth, then the stream ends
    out.Int32(0);
    out.Int32(0);
    block.Compress();
    std::string stored(reinterpret_cast<const char*>(block.GetData()), block.GetDataLen());
    stored += fixture::Bytes(kClaimedRaw / 1000, 7);  // after the end of the zlib stream
    std::string image = "QBIN";
    for (uint32_t word : {1u, kClaimedRaw, static_cast<uint32_t>(stored.size())})
      for (int shift : {0, 8, 16, 24}) image.push_back(static_cast<char>(word >> shift));
    const std::string path = dir.File("claims.qeb");
    testsupport::WriteFileBytes(path, image + stored);

    TTarget target(kTables, {{kList, c.type}});
    TFile stream;
    ASSERT_TRUE(stream.OpenRead(FromUTF8(path)));
    testsupport::TLogCapture log;
    testsupport::PeakMemory memory;
    TMemoryBuffer readBlock;
    EXPECT_FALSE(ReadQbinFile(stream, 2, target, nullptr, readBlock));
    EXPECT_LT(memory.GrowthBytes(), 64u << 20);
    EXPECT_NE(log.Bytes().find("Binary project file is corrupt"), std::string::npos) << log.Bytes();
  }
}
