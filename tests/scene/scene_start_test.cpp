// Starting and ending a scene: its entities against a golden text, the depth order of its
// objects, the scroll, menu transitions and the start and end actions.
#include "scene/objects/object.h"
#include "tests/scene/scene_dump.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using runscene::RunningSceneFixture;
using runscene::Wide;

// The recorded text lives in the source tree, so a rewritten one shows up as a change there.
const std::string kGolden = testsupport::SourceDir() + "/tests/scene/golden/scene_start.txt";

// Builds scene data with real picture files in a temporary folder. Each test sets up its data
// first and then calls StartScene(), since the start is what reads it.
class SceneStartTest : public RunningSceneFixture {
protected:
  // Runs ImageMagick to write a one-colour picture; PNG32 forces 8-bit RGBA even for a plain
  // colour. The exit code is checked with EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  std::string MakePicture(const std::string& name, int width, int height, const char* color) {
    const std::string path = dir.File(name);
    const auto result = testsupport::RunCommand("/usr/bin/convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                                " xc:'" + color + "' PNG32:" + testsupport::ShellQuote(path));
    EXPECT_EQ(result.exitCode, 0);
    return path;
  }
  // Sets only path and position and reads no file, so tests can also name files that do not exist.
  TSprite Sprite(const std::string& path, TPoint position = TPoint()) {
    TSprite sprite;
    sprite.GetPath() = TCharString::FromWideString(Wide(path));
    sprite.SetPosition(position);
    return sprite;
  }
  /// Gives the object a sprite object holding the picture.
  void GiveSprite(TQuenvalineObject* object, const std::string& path) {
    // The sprite object is created in the object's own list and then linked by key. Tests can
    // later delete it and leave the link behind.
    TQuenvalineObject* sprite = Create(object, eSprites, fObjectSprites, "sprite");
    sprite->SetSprite(fSpriteSprite, Sprite(path), smAlways);
    object->SetLink(fObjectSprite, sprite->GetKey(), false);
  }
  TQuenvalineObject* Action(const char* name, int32_t type) {
    TQuenvalineObject* action = Create(sceneData, eActions, fSceneActions, name);
    action->SetInt(fActionExecutionType, type, smAlways);
    return action;
  }
  /// A scene with a background, four objects (one hidden by its condition), a particle
  /// system and actions of several execution types.
  void BuildFixtureScene() {
    sceneData->SetSprite(fSceneSprite, Sprite(MakePicture("hall.png", 640, 400, "navy")), smAlways);
    // This rectangle stands for the whole picture, as the clamping test below shows with the same
    // value.
    sceneData->SetRect(fSceneScrollableArea, TRect(-1, -1, 0, 0), smAlways);
    sceneData->SetBool(fSceneScrollOnEdges, true, smAlways);
    TQuenvalineObject* door = AddObject("Door", 5);
    GiveSprite(door, MakePicture("door.png", 20, 40, "red"));
    door->SetPointList(fObjectPolygon, {TPoint(0, 0), TPoint(20, 0), TPoint(20, 40)}, smAlways);
    door->SetPoint(fObjectPosition, TPoint(100, 200), smAlways);
    door->SetPoint(fObjectOffset, TPoint(3, -2), smAlways);
    // Lamp has the same centre as Door, so the two tie and the depth order has to part them.
    TQuenvalineObject* lamp = AddObject("Lamp", 5);
    GiveSprite(lamp, MakePicture("lamp.png", 8, 8, "yellow"));
    lamp->SetInt(fObjectScrollFactorY, 50, smAlways);
    lamp->SetBool(fObjectLightmapAffected, true, smAlways);
    // A visibility above 100 here and one below 0 on the shadow put both ends of the range into
    // the recorded text.
    lamp->SetInt(fObjectVisibility, 250, smAlways);
    TQuenvalineObject* ghost = AddObject("Ghost", 2);
    GiveSprite(ghost, MakePicture("ghost.png", 8, 8, "white"));
    // The condition's value is false, which hides the ghost linked to it.
    TQuenvalineObject* never = Create(sceneData, eConditions, fSceneConditions, "Never");
    never->SetBool(fConditionValue, false, smAlways);
    ghost->SetLink(fObjectCondition, never->GetKey(), false);
    TQuenvalineObject* shadow = AddObject("Shadow", -1);
    shadow->SetInt(fObjectVisibility, -5, smAlways);
    shadow->SetInt(fObjectDestVisibility, 60, smAlways);
    shadow->SetInt(fObjectTimeToDestVisibility, 500, smAlways);
    TQuenvalineObject* particles = Create(db.GetGameObject(), eParticleContainers, fGameParticleContainerLinks, "Dust");
    particles->SetString(fParticleContainerSettings, L"{rate=4}", smAlways);
    sceneData->SetLink(fSceneParticleSystem, particles->GetKey(), false);
    // Two actions share type 31, so the record shows how a start treats more than one action of a
    // type.
    Action("Enter", 31);
    Action("Click", 0);
    Action("Leave", 32);
    Action("Enter again", 31);
  }

  testsupport::TempDir dir;
};

// The text is built in the order of events: the started scene, the calls made to game control and
// runtime, the runtime calls of the end, and the scene after its end. Moving a section changes the
// golden file.
TEST_F(SceneStartTest, AFixtureSceneStartsWithItsEntitiesActionsAndScrollAsRecorded) {
  BuildFixtureScene();
  StartScene();
  std::string text = runscene::DumpScene(*scene) + "-- game control\n";
  for (const std::string& call : control.calls) text += call + "\n";
  text += "-- runtime\n";
  for (const std::string& call : runtime.calls) text += call + "\n";
  // Cleared so that the section after the end lists only what End() causes.
  runtime.calls.clear();
  scene->End();
  text += "-- end\n";
  for (const std::string& call : runtime.calls) text += call + "\n";
  text += runscene::DumpScene(*scene);

  // With the variable set, the file is rewritten just before the comparison, so such a run
  // compares the text with itself. Only reading the changed file shows whether the new text is
  // right.
  if (std::getenv("QUENVALINE_UPDATE_GOLDEN")) testsupport::WriteFileBytes(kGolden, text);
  EXPECT_EQ(text, testsupport::ReadFileBytes(kGolden));
}

// Depths are given from the last entry to the first. Each object takes its centre if that is above
// the depth before it, otherwise the next float above that depth. For {1, 7} the last entry gets
// 7, and the first, whose centre 1 is too low, gets the float just above 7.
TEST_F(SceneStartTest, ObjectsGetStrictlyRisingDepthsFromTheLastListEntryToTheFirst) {
  struct Case {
    std::vector<int32_t> centers;  // in SceneObjects order
    std::vector<float> z;
  };
  // The depth has to rise above -1 from the very first object, so a last entry with centre -1 gets
  // the next float instead of -1 itself.
  const float aboveMinusOne = std::nextafter(-1.0f, 10000.0f);
  const std::vector<Case> cases = {
      {{5, 5}, {std::nextafter(5.0f, 10000.0f), 5.0f}},
      {{3, -1}, {3.0f, aboveMinusOne}},
      {{1, 7}, {std::nextafter(7.0f, 10000.0f), 7.0f}},
      {{-1, 0}, {std::nextafter(0.0f, 10000.0f), 0.0f}},
  };
  for (const Case& c : cases) {
    // The old scene ends before its object list is emptied, so no running scene sees the change.
    scene.reset();
    TQelObjList old;
    // An empty list drops the objects of the case before, so only this case's centres count.
    sceneData->SetLinkList(fSceneObjects, old, false);
    std::vector<TQuenvalineObject*> objects;
    for (int32_t center : c.centers) objects.push_back(AddObject("o", center));
    StartScene();
    for (size_t i = 0; i < objects.size(); ++i) {
      const EntityId entity = scene->FindObjectEntity(TQelObjRef(objects[i]));
      ASSERT_NE(entity, kNoEntity);
      // The comparison is exact on purpose, as the expected depths can differ by a single float
      // step. The case number comes from the address of c, which works because c is a reference
      // into the vector.
      EXPECT_EQ(registry.Get<EParent>(entity)->z, c.z[i]) << "case " << &c - cases.data() << " entry " << i;
    }
  }
}

// The picture is 1000 x 300 and the limits are 680 and 100, which fits a 320 x 200 view: 1000 -
// 320 and 300 - 200. In {-1, 5} only one value is -1, so it still counts as a position and x is
// clamped to 0.
TEST_F(SceneStartTest, AScrollPositionToApplyIsClampedIntoTheAreaAndOnlyMinusOneTwiceIsNone) {
  sceneData->SetSprite(fSceneSprite, Sprite(MakePicture("wide.png", 1000, 300, "gray")), smAlways);
  sceneData->SetRect(fSceneScrollableArea, TRect(-1, -1, 0, 0), smAlways);
  struct Case {
    TFloatPoint apply;
    float x, y;
  };
  for (const Case& c : {Case{{-1, 5}, 0, 5}, Case{{500, -20}, 500, 0}, Case{{900, 150}, 680, 100}}) {
    control.calls.clear();
    control.state.positionToApply = c.apply;
    StartScene();
    const RSceneScroll* scroll = registry.Get<RSceneScroll>(scene->GetEntity());
    EXPECT_EQ(scroll->scrollX, c.x);
    EXPECT_EQ(scroll->scrollY, c.y);
    // The start uses up the position and sets it back to -1, so a later start does not apply it
    // again.
    EXPECT_EQ(control.state.positionToApply.x, -1.0f);
    EXPECT_EQ(std::count(control.calls.begin(), control.calls.end(), "default scroll"), 0);
  }
  // Nothing is left to apply now, so this start asks for the default scroll. The count of 1 comes
  // from this start alone, since the loop found none after each of its own.
  StartScene();
  EXPECT_EQ(std::count(control.calls.begin(), control.calls.end(), "default scroll"), 1);
}

// The same scene data is started first as a menu and then as a normal scene. The hidden dialog is
// kept as a link on the game object between the two starts, which is how the second one finds it.
TEST_F(SceneStartTest, AMenuStopsTheGameAndHidesTheDialogAndTheNextSceneBringsThemBack) {
  TQuenvalineObject* hero = Create(db.GetGameObject(), eCharacters, fGameCharacterLinks, "Hero");
  TQuenvalineObject* dialog = Create(hero, eDialogs, fCharacterDialogs, "Chat");
  control.dialog = TQelObjRef(dialog);
  control.state.currentScroll = TFloatPoint{40, 0};
  sceneData->SetBool(fSceneIsMenu, true, smAlways);
  StartScene();
  // Stopping the actions has to be the first runtime call of the start, not just one among them.
  EXPECT_EQ(runtime.calls.front(), "stop actions");
  EXPECT_EQ(TQelObjRef(db.GetGameObject()).GetLink(fGameHiddenDialog).Get(), dialog);
  EXPECT_NE(std::find(control.calls.begin(), control.calls.end(), "close dialog"), control.calls.end());
  EXPECT_EQ(control.state.positionToApply.x, -1.0f);  // taken by this start
  // A menu is not remembered as the last normal scene.
  EXPECT_TRUE(control.state.lastNormalScene.IsNull());

  // The test sets this flag itself, since it starts the scene directly without a scene change
  // before it.
  control.state.previousWasMenu = true;
  control.calls.clear();
  runtime.calls.clear();
  sceneData->SetBool(fSceneIsMenu, false, smAlways);
  StartScene();
  EXPECT_EQ(runtime.calls.front(), "continue actions");
  EXPECT_NE(std::find(control.calls.begin(), control.calls.end(), "start dialog Chat"), control.calls.end());
  // The link is cleared once the dialog is back, so it is not brought back twice.
  EXPECT_TRUE(TQelObjRef(db.GetGameObject()).GetLink(fGameHiddenDialog).IsNull());
  EXPECT_EQ(control.state.lastNormalScene.Get(), sceneData);
}

TEST_F(SceneStartTest, BrokenInputLeavesARunningScene) {
  testsupport::TLogCapture log;
  // No background, an object whose sprite and animation were deleted, one whose file is missing.
  TQuenvalineObject* orphan = AddObject("Orphan", 1);
  GiveSprite(orphan, "nowhere.png");
  TQuenvalineObject* gone = Create(orphan, eAnimations, fObjectAnimations, "Gone");
  orphan->SetLink(fObjectAnimation, gone->GetKey(), false);
  TQuenvalineObject* lost = AddObject("Lost", 2);
  GiveSprite(lost, dir.File("missing.png"));
  // Deleting after linking leaves links to objects that are gone. Lost loses its sprite object;
  // Orphan keeps one that names a missing file and loses its animation.
  TQelObjRef(lost->GetLink(fObjectSprite)).DeleteObject();
  TQelObjRef(gone).DeleteObject();
  StartScene();
  scene->GetObjects();
  TObject* missing = RunningObject(orphan);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->GetCurrentAnimation(), nullptr);
  // The object still takes part in the scene although it has neither picture nor animation.
  EXPECT_TRUE(registry.Has<EActive>(missing->GetEntity()));
  // The sprite component exists even without a sprite object, with a path that is not set.
  EXPECT_FALSE(registry.Get<RSprite>(RunningObject(lost)->GetEntity())->sprite->GetPath().IsSet());
  const RSceneScroll* scroll = registry.Get<RSceneScroll>(scene->GetEntity());
  EXPECT_EQ(scroll->sceneWidth, 0);
  scene->End();

  // A background whose file is missing is reported and leaves the picture's size at 0.
  sceneData->SetSprite(fSceneSprite, Sprite(dir.File("gone.png")), smAlways);
  StartScene();
  EXPECT_NE(log.Bytes().find("Error reading header from image gone.png"), std::string::npos);
  EXPECT_EQ(registry.Get<RSceneScroll>(scene->GetEntity())->sceneWidth, 0);
  // The missing background does not keep the scene's two objects from being created.
  EXPECT_EQ(scene->GetObjects().size(), 2u);

  // A scene without data starts and ends empty.
  THScene empty(context);
  empty.Start();
  EXPECT_TRUE(empty.GetObjects().empty());
  empty.End();
}

}  // namespace
