// A running scene following its fields: brightness, scrolling, and objects added and removed.
#include "tests/scene/scene_dump.h"
#include "tests/scene/scene_fixture.h"

#include "tests/sound/quiet_sound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using runscene::RunningSceneFixture;

// Changes the data of a running scene and checks that the scene follows, in its sound calls, its
// entity's components and its list of running objects. Values written before StartScene are taken
// over at the start, while later writes with smChanged reach the scene as changes. The scene is
// destroyed within some tests to check what it leaves behind.
class SceneChangesTest : public RunningSceneFixture {};

// Only what the scene's music reaches of the sound back end is of interest here.
class MusicBackEnd : public TQuietSound {
public:
  MOCK_METHOD(int, PlayFile, (const wxFileName&, const TQelObjRef&, int, int, bool, bool, int, TSoundCategory, int),
              (override));
  MOCK_METHOD(bool, SetSoundPropertiesByPath, (const wxFileName&, int, int, int, bool, int), (override));
};

TEST_F(SceneChangesTest, ANewBackgroundMusicPlaysAsMusicAndItsLevelsFollow) {
  // Strict, so a call to either mocked method without an expectation fails. Starting the scene
  // without a music path must therefore play nothing.
  testing::StrictMock<MusicBackEnd> sound;
  control.sound = &sound;
  sceneData->SetInt(fSceneMusicVolume, -6, smAlways);
  sceneData->SetInt(fSceneMusicBalance, 20, smAlways);
  StartScene();
  const wxFileName music(TString(L"music/hall.ogg"));
  // Volume -6 and balance 20 come from the fields written before the start, although the music
  // itself is set later.
  EXPECT_CALL(sound, PlayFile(music, testing::_, -6, 20, true, false, 3000, SoundCategoryMusic, testing::_))
      .WillOnce(testing::Return(7));
  sceneData->SetPath(fSceneBackgroundMusic, music, smChanged);
  // A new volume adjusts the playing file by its path and sends the unchanged balance along; a
  // second PlayFile would fail the test.
  EXPECT_CALL(sound, SetSoundPropertiesByPath(music, -10, 20, 0, true, 0)).WillOnce(testing::Return(true));
  sceneData->SetInt(fSceneMusicVolume, -10, smChanged);
  testing::Mock::VerifyAndClearExpectations(&sound);
  // The back end is a local object, so the scene has to go while it still exists, and the
  // fixture's pointer to it is cleared before it goes out of scope.
  scene.reset();
  control.sound = nullptr;
}

TEST_F(SceneChangesTest, BrightnessIsClampedOnlyWhenItChangesWhileRunning) {
  sceneData->SetInt(fSceneBrightness, 150, smAlways);
  StartScene();
  EXPECT_FLOAT_EQ(registry.Get<RBrightness>(scene->GetEntity())->factor, 1.5f);
  struct Case {
    int32_t value, stored;
    float factor;
  };
  // At the start 150 was kept and gave 1.5; written while running, it is stored as 100. The -5
  // comes first, so the field holds 0 and the 150 is a real change again.
  for (const Case& c : {Case{-5, 0, 0.0f}, Case{150, 100, 1.0f}, Case{37, 37, 0.37f}}) {
    sceneData->SetInt(fSceneBrightness, c.value, smChanged);
    EXPECT_EQ(sceneData->GetInt(fSceneBrightness), c.stored);
    EXPECT_FLOAT_EQ(registry.Get<RBrightness>(scene->GetEntity())->factor, c.factor);
  }
}

TEST_F(SceneChangesTest, ScrollFieldsGoStraightIntoTheScrollState) {
  StartScene();
  sceneData->SetRect(fSceneScrollableArea, TRect(-1, -1, 0, 0), smChanged);
  sceneData->SetBool(fSceneScrollOnEdges, true, smChanged);
  const RSceneScroll* scroll = registry.Get<RSceneScroll>(scene->GetEntity());
  EXPECT_EQ(scroll->areaX, -1);  // no adjustment while running
  EXPECT_EQ(scroll->areaWidth, 0);
  EXPECT_TRUE(scroll->scrollOnEdges);
}

TEST_F(SceneChangesTest, ObjectsAddedAtRunTimeRunWithoutAMapEntryAndRemovedOnesGo) {
  TQuenvalineObject* door = AddObject("Door", 4);
  StartScene();
  const EntityId doorEntity = scene->FindObjectEntity(TQelObjRef(door));
  ASSERT_NE(doorEntity, kNoEntity);

  // The object joins the running scene on creation, before it has its name.
  TQuenvalineObject* crate = db.CreateObject(eObjects, TQelObjRef(sceneData), fSceneObjects, true).Get();
  crate->SetName("Crate");
  ASSERT_EQ(scene->GetObjects().size(), 2u);
  TObject* added = RunningObject(crate);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(registry.GetParent(added->GetEntity()), scene->GetEntity());
  EXPECT_EQ(scene->FindObjectEntity(TQelObjRef(crate)), kNoEntity);

  // Counted from here, so that resets from the earlier steps do not matter and the removal has to
  // add exactly one.
  const int resets = interaction.resets;
  sceneData->RemoveLink(fSceneObjects, door->GetKey(), true, true);
  ASSERT_EQ(scene->GetObjects().size(), 1u);
  EXPECT_EQ(scene->GetObjects().front()->Get(), crate);
  EXPECT_FALSE(registry.IsAlive(doorEntity));
  EXPECT_EQ(interaction.resets, resets + 1);
}

TEST_F(SceneChangesTest, DestroyingTheSceneTakesItsEntitiesWithIt) {
  AddObject("Door", 4);
  StartScene();
  // Both ids are kept beforehand, since the scene cannot be asked for them once it is gone.
  const EntityId root = scene->GetEntity();
  const EntityId child = scene->GetObjects().front()->GetEntity();
  scene.reset();
  EXPECT_FALSE(registry.IsAlive(root));
  EXPECT_FALSE(registry.IsAlive(child));
  sceneData->SetInt(fSceneBrightness, 20, smChanged);  // no observer left behind
}

}  // namespace
