// The light map's colours: the brightness grey, the map's pixel, the cross-fade and the hook.
#include "tests/scene/scene_fixture.h"
#include "base/clock.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace {

using runscene::RunningSceneFixture;
using runscene::Wide;

class LightMapTest : public RunningSceneFixture {
protected:
  /// A 2 x 1 picture made by ImageMagick, so the pixels are read back against another reader.
  std::string MakeMap(const std::string& name, const char* left, const char* right) {
    const std::string path = dir.File(name);
    const auto result = testsupport::RunCommand("/usr/bin/convert -size 1x1 xc:'" + std::string(left) + "' xc:'" + right +
                                                "' +append PNG24:" + testsupport::ShellQuote(path));
    EXPECT_EQ(result.exitCode, 0);
    return path;
  }
  void SetMap(const std::string& path) { sceneData->SetPath(fSceneLightMap, wxFileName(Wide(path)), smChanged); }

  testsupport::TempDir dir;
};

TEST_F(LightMapTest, WithoutAMapTheColourIsTheBrightnessGrey) {
  sceneData->SetInt(fSceneBrightness, 50, smAlways);
  StartScene();
  EXPECT_EQ(scene->GetLightColor(TQelObjRef(), TPoint(10, 10)), 0xFF7F7F7Fu);
  sceneData->SetInt(fSceneBrightness, 100, smChanged);
  EXPECT_EQ(scene->GetLightColor(TQelObjRef(), TPoint(10, 10)), 0xFFFFFFFFu);
}

// Only changes while the scene runs are clamped, so a stored brightness can lie outside 0..100;
// its grey stays within one channel each.
TEST_F(LightMapTest, AStoredBrightnessOutsideTheRangeGivesWhiteOrBlack) {
  struct Case {
    int32_t stored;
    uint32_t color;
  };
  for (const Case& c : {Case{150, 0xFFFFFFFFu}, Case{-20, 0xFF000000u}}) {
    sceneData->SetInt(fSceneBrightness, c.stored, smAlways);
    StartScene();
    EXPECT_EQ(scene->GetLightColor(TQelObjRef(), TPoint()), c.color) << c.stored;
  }
}

TEST_F(LightMapTest, TheMapsPixelIsScaledToTheWindowDarkenedAndClamped) {
  db.GetGameObject()->SetPoint(fGameWindowResolution, TPoint(200, 100), smAlways);
  sceneData->SetPath(fSceneLightMap, wxFileName(Wide(MakeMap("a.png", "rgb(200,100,50)", "rgb(10,20,30)"))),
                     smAlways);
  StartScene();
  struct Case {
    TPoint position;
    uint32_t color;
  };
  for (const Case& c : {Case{{0, 0}, 0x3264C8u}, Case{{99, 99}, 0x3264C8u}, Case{{100, 0}, 0x1E140Au},
                        Case{{5000, -50}, 0x1E140Au}}) {
    EXPECT_EQ(scene->GetLightColor(TQelObjRef(), c.position), c.color) << c.position.x << "," << c.position.y;
  }
  sceneData->SetInt(fSceneBrightness, 50, smChanged);
  EXPECT_EQ(scene->GetLightColor(TQelObjRef(), TPoint(0, 0)), 0x193264u);  // 100, 50, 25
}

TEST_F(LightMapTest, ACrossFadeBlendsFromTheOldMapAndAnEmptyPathDropsTheMapAtOnce) {
  db.GetGameObject()->SetPoint(fGameWindowResolution, TPoint(2, 1), smAlways);
  SetMap(MakeMap("old.png", "rgb(200,0,100)", "rgb(200,0,100)"));
  StartScene();
  // Twice the most a step counts (50 ms, however long the machine took): one step never ends it.
  scene->SetLightMapFade(100);
  SetMap(MakeMap("new.png", "rgb(0,200,0)", "rgb(0,200,0)"));
  ASSERT_TRUE(scene->HasPreviousLightMap());
  EXPECT_EQ(scene->GetLightColor(TQelObjRef(), TPoint(0, 0)), 0x6400C8u);  // the old map at t = 0

  scene->AdvanceLightMapFade();  // the first step only takes the tick
  SleepMs(15);
  scene->AdvanceLightMapFade();
  const int32_t elapsed = scene->GetLightMapFadeElapsed();
  ASSERT_GT(elapsed, 0);
  ASSERT_LE(elapsed, 50);
  const double t = elapsed / 100.0;
  const uint32_t color = scene->GetLightColor(TQelObjRef(), TPoint(1, 0));
  EXPECT_NEAR(double(color & 0xFF), 200 * (1 - t), 1.0);
  EXPECT_NEAR(double(color >> 8 & 0xFF), 200 * t, 1.0);
  EXPECT_NEAR(double(color >> 16 & 0xFF), 100 * (1 - t), 1.0);

  SetMap("");
  EXPECT_EQ(scene->GetLightColor(TQelObjRef(), TPoint(0, 0)), 0xFFFFFFFFu);
  for (int i = 0; i < 100 && scene->HasPreviousLightMap(); ++i) {
    SleepMs(10);
    scene->AdvanceLightMapFade();
  }
  EXPECT_FALSE(scene->HasPreviousLightMap());  // kept only until its fade time is over
}

TEST_F(LightMapTest, TheHookReplacesTheColourOnlyWhenItSucceeds) {
  sceneData->SetInt(fSceneBrightness, 50, smAlways);
  StartScene();
  runtime.hookOut[0] = 1.0f, runtime.hookOut[1] = 0.5f, runtime.hookOut[2] = 0.0f;
  runtime.hook = true;
  EXPECT_EQ(scene->GetLightColor(TQelObjRef(), TPoint()), 0x00007FFFu);
  EXPECT_FLOAT_EQ(runtime.hookIn[0], 127.0f / 255.0f);
  runtime.hook = false;
  EXPECT_EQ(scene->GetLightColor(TQelObjRef(), TPoint()), 0xFF7F7F7Fu);
}

TEST_F(LightMapTest, AMapThatFailsToLoadLeavesTheSceneWithoutOne) {
  SetMap(dir.File("missing.png"));
  sceneData->SetInt(fSceneBrightness, 20, smAlways);
  StartScene();
  EXPECT_EQ(scene->GetLightColor(TQelObjRef(), TPoint()), 0xFF333333u);
}

}  // namespace
