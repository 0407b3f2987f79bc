// Tests of reading a description on a bare Lua 5.3 state, and of the text it is written back as.
#include "assets/particles/particle_description.h"
#include "assets/particles/particle_images.h"
#include "assets/particles/particle_random.h"
#include "assets/particles/particles.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>

namespace {

const std::string kGolden = testsupport::SourceDir() + "/tests/assets/particles/golden/description.txt";

// Every kind of key once, with an emitter whose maximum life curve is empty.
const std::string kFixture =
    "{warmup=0,creationRate=10,maximum=100,transferMode='blend',imageChoice=0.25,"
    "emitter={emitterType='circle',center={3,4},radius=5,innerRadius=1.5,duration=2,loops=3,"
    "directionToRotation=true,directionToRotationOffset=0.5,life={0,1,-10000},velocity={0,1,0,3},"
    "sizeOverLife={0,1,1,2},visibilityOverLife={0,1},numberOfEmitted={0,2},"
    "colorOverLife={0,0xFF,1,0xFF00}}}";

// Gives each test its own Lua state and restores the process-wide generator afterwards. The stack
// check in TearDown covers every test here, including those whose text fails to load.
class Description : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = GetParticleRandom();
    L_ = luaL_newstate();
    luaL_openlibs(L_);
  }
  void TearDown() override {
    // This must not be an assertion: returning here would leave the state open and the generator
    // changed for later tests.
    EXPECT_EQ(lua_gettop(L_), 0) << "the stack is left as it was";
    lua_close(L_);
    GetParticleRandom() = saved_;
  }
  std::unique_ptr<TParticles> Read(const std::string& text) { return ReadParticleDescriptionText(L_, text); }
  static std::string Written(const TParticles& particles) {
    std::string text;
    particles.WriteDescription(text);
    return text;
  }
  /// Square PNG pictures of these sides in the test's folder, as a Lua list of paths.
  std::string Pictures(const std::vector<int>& sides) {
    // The comma after the last path is allowed in a Lua table, and no sides at all give an empty
    // table.
    std::string list = "{";
    for (size_t i = 0; i < sides.size(); ++i) {
      const std::string name = dir_.File("p" + std::to_string(i) + ".png");
      const std::string side = std::to_string(sides[i]);
      EXPECT_EQ(testsupport::RunCommand("convert -size " + side + "x" + side + " xc:red " + testsupport::ShellQuote(name)).exitCode, 0);
      list += "'qelpath:" + name + "',";
    }
    return list + "}";
  }

  lua_State* L_ = nullptr;
  testsupport::TempDir dir_;
  ParticleRandom saved_;
};

TEST_F(Description, WritesTheGoldenTextWhichLuacAcceptsAndReadsBackTheSame) {
  auto particles = Read(kFixture);
  ASSERT_TRUE(particles);
  const std::string text = Written(*particles);
  // The written text has no final line break while the golden file ends in one, hence the one
  // added here.
  EXPECT_EQ(text + "\n", testsupport::ReadFileBytes(kGolden));
  const std::string chunk = dir_.File("description.lua");
  // A table constructor alone is not a Lua statement, so luac needs the return in front. Read
  // takes the text without it.
  testsupport::WriteFileBytes(chunk, "return " + text);
  const auto luac = testsupport::RunCommand("luac5.3 -p " + testsupport::ShellQuote(chunk) + " 2>&1");
  EXPECT_EQ(luac.exitCode, 0) << luac.output;
  auto again = Read(text);
  ASSERT_TRUE(again);
  // Comparing the second text with the first shows that a round trip loses nothing the writer puts
  // out.
  EXPECT_EQ(Written(*again), text);
}

// Checks the fixture's values one by one, since a round trip alone would not notice two settings
// exchanged on both reading and writing.
TEST_F(Description, ReadsEachKeyIntoItsSetting) {
  auto p = Read(kFixture);
  ASSERT_TRUE(p && p->emitter);
  EXPECT_EQ(p->creationRate, 10);
  EXPECT_EQ(p->maximum, 100);
  EXPECT_FALSE(p->additive);
  EXPECT_EQ(p->imageInterval, 0.25);
  const Emitter& e = *p->emitter;
  EXPECT_STREQ(e.GetTypeName(), "circle");
  EXPECT_EQ(e.centerX, 3);
  EXPECT_EQ(e.centerY, 4);
  EXPECT_EQ(e.loops, 3);
  EXPECT_TRUE(e.directionToRotation);
  // In {0,1,-10000} the -10000 ends the minimum curve, which gets key 0 and value 1, and nothing
  // follows for the maximum.
  EXPECT_EQ(e.life.first.values, std::vector<float>{1});
  EXPECT_TRUE(e.life.second.keys.empty());
  EXPECT_EQ(e.velocity.second.values, std::vector<float>{3}) << "an even list is split in halves";
  // Keys and colours alternate in the list: 0 goes with 0xFF and 1 with 0xFF00.
  EXPECT_EQ(e.colorOverLife.colors, (std::vector<uint32_t>{0xFF, 0xFF00}));
  EXPECT_TRUE(Read("{transferMode='ADD'}")->additive == false) << "the comparison is exact";
  // The same key takes a number, as in the fixture, or this word for a random choice.
  EXPECT_TRUE(Read("{imageChoice='rnd'}")->randomImage);
}

// A life list holds key and value pairs for a minimum and a maximum curve. With -10000 the list is
// cut there; without it an even list is halved, so {0,1,0,3} gives {0,1} and {0,3}.
TEST_F(Description, MinMaxListsInEveryForm) {
  const struct {
    const char* list;
    std::vector<float> minValues, maxValues;
  } cases[] = {
      {"{0,1,-10000,0,3}", {1}, {3}},
      {"{0,1,0,3}", {1}, {3}},
      {"{0,5}", {}, {}},  // a key each and no value: both give 0
      {"{0,1,4}", {1}, {1}},  // odd without a separator: one curve for both
  };
  for (const auto& c : cases) {
    auto p = Read(std::string("{emitter={emitterType='point',life=") + c.list + "}}");
    ASSERT_TRUE(p && p->emitter) << c.list;
    EXPECT_EQ(p->emitter->life.first.values, c.minValues) << c.list;
    EXPECT_EQ(p->emitter->life.second.values, c.maxValues) << c.list;
  }
}

TEST_F(Description, ParticlesLiveBetweenTheirMinimumAndMaximumLife) {
  // The life list is halved into a constant minimum of 1 and a constant maximum of 2, the bounds
  // checked below.
  auto p = Read("{creationRate=10,maximum=100,emitter={emitterType='point',life={0,1,0,2},"
                "sizeOverLife={0,1},visibilityOverLife={0,1},numberOfEmitted={0,5}}}");
  ASSERT_TRUE(p);
  p->lastTick = 0;
  p->UpdateAt(16);
  // Without a birth the loop below would pass without checking anything.
  ASSERT_FALSE(p->particles.empty());
  for (const TParticle& particle : p->particles) {
    EXPECT_GE(particle.life, 1);
    EXPECT_LE(particle.life, 2);
  }
}

TEST_F(Description, UnknownTypesAndMisplacedKeysAreLogged) {
  testsupport::TLogCapture log;
  auto spiral = Read("{maximum=5,emitter={emitterType='spiral'}}");
  ASSERT_TRUE(spiral);
  EXPECT_FALSE(spiral->emitter);
  EXPECT_EQ(spiral->maximum, 5) << "the rest still applies";
  // The centre has one number too many, colour is no known key, and length stands outside the
  // emitter's table. None of them may keep the emitter from being made.
  auto center = Read("{emitter={emitterType='point',center={1,2,3},colour=4}, length=3}");
  ASSERT_TRUE(center && center->emitter);
  EXPECT_EQ(center->emitter->centerX, 0) << "the old centre stays";
  const std::string text = log.Bytes();
  EXPECT_NE(text.find("no emittertype spiral"), std::string::npos) << text;
  EXPECT_NE(text.find("no field center in particle system"), std::string::npos) << text;
  EXPECT_NE(text.find("no field colour in particle system"), std::string::npos) << text;
  EXPECT_FALSE(Read("{emitter=")) << "a Lua error makes no system";
  // This is valid Lua but not a table, so it makes no system either.
  EXPECT_FALSE(Read("42"));
}

TEST_F(Description, QuotesAndBracketsInPathsReadBackUnchanged) {
  // The quote would end a plain double-quoted string and the ]] a plain long bracket. The input
  // therefore uses single quotes for one path and level-two brackets for the other, and the writer
  // has to find its own way to quote both.
  const std::string path = dir_.File("odd\"name]].png");
  auto p = Read("{images={" + std::string("'qelpath:") + path + "'},emitter={emitterType='image',image=[==[qelpath:" +
                path + "]==],imageType='alpha'}}");
  ASSERT_TRUE(p && p->emitter);
  ASSERT_EQ(p->imageNames, std::vector<std::string>{path});
  const std::string text = Written(*p);
  auto again = Read(text);
  ASSERT_TRUE(again && again->emitter) << text;
  EXPECT_EQ(again->imageNames, p->imageNames);
  // The cast is unchecked and relies on emitterType='image' having survived the round trip.
  EXPECT_EQ(static_cast<ImageEmitter&>(*again->emitter).imagePath, path);
}

TEST_F(Description, ThreeImagesPackIntoTwoHundredFiftySix) {
  // Two pictures of 100 do not fit side by side in 128 but do in 256, which has room for four, so
  // each frame spans 100 / 256 of the width. The centres are matched to the images by their order.
  auto p = Read("{images=" + Pictures({100, 100, 100}) + ",imageCenter={{0,1},{0.25,0.75,9},{1,0}}}");
  ASSERT_TRUE(p);
  ASSERT_EQ(p->frames.size(), 3u);
  for (const TParticleFrame& f : p->frames) EXPECT_FLOAT_EQ(f.uSize, 100.0f / 256);
  EXPECT_EQ(p->frames[0].centerY, 1);
  EXPECT_EQ(p->frames[1].centerX, 0.5f) << "a centre of three numbers is left alone";
  EXPECT_EQ(p->frames[2].centerX, 1);
  std::vector<TPoint> places;
  // The result is the side of the square texture: 128 is the first power of two that holds 100,
  // and two pictures need 200 and so 256. A width of 20000 exceeds the limit of 16384 and gives 0.
  EXPECT_EQ(PackParticleImages({{100, 100}}, 16384, places), 128);
  EXPECT_EQ(PackParticleImages({{100, 100}, {100, 100}}, 16384, places), 256);
  EXPECT_EQ(PackParticleImages({{20000, 10}}, 16384, places), 0) << "no texture holds it";
}

// A single image that cannot be loaded still leaves one frame, with an aspect of 1, whereas a list
// of several gives no frames at all.
TEST_F(Description, ImagesThatFailLeaveNoNaN) {
  auto single = Read("{images={'" + dir_.File("missing.png") + "'}}");
  ASSERT_EQ(single->frames.size(), 1u);
  EXPECT_EQ(single->frames[0].aspect, 1);
  auto several = Read("{images={'" + dir_.File("missing.png") + "','nope.png'}}");
  EXPECT_TRUE(several->frames.empty());
}

TEST_F(Description, NaNAndHugeCountsGiveBoundedSystems) {
  // In Lua 1/0 is infinity and 0/0 is NaN. An infinite rate is held at the largest int32, a NaN
  // maximum becomes 0, and the huge warmup is cut down.
  auto p = Read("{warmup=1e300,creationRate=1/0,maximum=0/0,emitter={emitterType='line',length=0/0,"
                "duration=0,life={0,1e39},numberOfEmitted={0,1e30},colorOverLife={0,-1,1,1e20}}}");
  ASSERT_TRUE(p && p->emitter);
  EXPECT_EQ(p->maximum, 0);
  EXPECT_EQ(p->creationRate, INT32_MAX);
  EXPECT_LE(p->warmup, 10000);
  // The maximum was read as 0, so it is raised to let the update create particles on the line of
  // NaN length.
  p->maximum = 100;
  p->lastTick = 0;
  p->UpdateAt(16);
  // A frame is added so that the count of 0 below cannot be put down to a system without frames.
  p->frames.emplace_back();
  const int32_t drawn = p->BuildVertices(1);
  EXPECT_EQ(drawn, 0) << "particles at NaN positions are not drawn";
}

}  // namespace
