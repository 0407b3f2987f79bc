// The repairs of every load: placed objects, scroll distances, mirrored animations, shortest
// pauses and waits, and the standard audio busses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "tests/data/testdb.h"

namespace {

// A game with one scene and a first character, so that the checks pass.
class GameChecksTest : public ::testing::Test {
protected:
  GameChecksTest() {
    scene = New(eScenes);
    game.GetGameObject()->SetLink(fGameFirstCharacter, New(eCharacters)->GetKey(), false);
  }
  // Without a parent and with field -1 the object stands alone in its table; otherwise it becomes
  // a child in the given field.
  TQuenvalineObject* New(int32_t tableId, TQuenvalineObject* parent = nullptr, int32_t field = -1) {
    return game.CreateObject(tableId, TQelObjRef(parent), field, false).Get();
  }
  // One sprite is made per pause, so an empty list gives an animation without sprites.
  TQuenvalineObject* Animation(const std::string& name, int32_t direction, const std::vector<int16_t>& pauses) {
    TQuenvalineObject* animation = New(eAnimations);
    animation->SetName(name.c_str());
    animation->SetInt(fAnimationDirection, direction, smChangedSilent);
    std::vector<TSprite> sprites(pauses.size());
    for (size_t i = 0; i < pauses.size(); ++i) sprites[i].SetPause(pauses[i]);
    animation->SetSpriteList(fAnimationSprites, sprites, smChangedSilent);
    return animation;
  }
  std::vector<std::string> BusNames() {
    TQelObjList busses;
    game.GetTableObjects(eAudioBusses, busses, false);
    std::vector<std::string> names;
    for (TQuenvalineObject* bus : busses) names.push_back(bus->GetName().CStr());
    return names;
  }

  TQuenvalineGame game;
  TQuenvalineObject* scene = nullptr;
  // Records the log while a test runs; the mirroring test reads the lines back to count its
  // warning.
  datatest::TLogRecorder log;
};

// The position (-1, -1) stands for "placed nowhere". It is replaced only if the object is not an
// item and the current way system of its scene has a point.
TEST_F(GameChecksTest, ObjectsPlacedNowhereStandOnTheirWaySystemsFirstPoint) {
  TQuenvalineObject* waySystem = New(eWaySystems);
  TQelObjList points;
  // Two different points are needed to tell the first from the last: (5, 6) must win over (7, 8).
  for (TPoint p : {TPoint(5, 6), TPoint(7, 8)}) {
    points.PushBack(New(ePoints));
    points.Get(points.Count() - 1)->SetPoint(fPointPosition, p, smChangedSilent);
  }
  waySystem->SetLinkList(fWaySystemPoints, points, false);
  scene->SetLink(fSceneCurrentWaySystem, waySystem->GetKey(), false);
  TQuenvalineObject* bare = New(eScenes);
  bare->SetLink(fSceneCurrentWaySystem, New(eWaySystems)->GetKey(), false);

  const struct {
    TQuenvalineObject* scene;
    bool item;
    TPoint position, expected;
  } cases[] = {
      {scene, false, {-1, -1}, {5, 6}},
      {scene, false, {3, 4}, {3, 4}},
      {scene, true, {-1, -1}, {-1, -1}},
      {bare, false, {-1, -1}, {-1, -1}},  // a way system without points
  };
  // Kept parallel to cases, so that index i finds both the object and its expected position after
  // the load.
  std::vector<TQuenvalineObject*> objects;
  for (const auto& c : cases) {
    TQuenvalineObject* object = New(eObjects, c.scene, fSceneObjects);
    object->SetBool(fObjectIsItem, c.item, smChangedSilent);
    object->SetPoint(fObjectPosition, c.position, smChangedSilent);
    // A negative operator is reset to 0 on every object here, whether or not its position is
    // repaired; the dialog part below gets the same treatment.
    object->SetInt(fObjectValueOperator, -3, smChangedSilent);
    objects.push_back(object);
  }
  TQuenvalineObject* dialogPart = New(eDialogParts);
  dialogPart->SetInt(fDialogPartValueOperator, -1, smChangedSilent);

  ASSERT_TRUE(game.UpgradeGameData(200, false));
  for (size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(objects[i]->GetPoint(fObjectPosition), cases[i].expected);
    EXPECT_EQ(objects[i]->GetInt(fObjectValueOperator), 0);
  }
  EXPECT_EQ(dialogPart->GetInt(fDialogPartValueOperator), 0);
}

TEST_F(GameChecksTest, ScrollDistancesAndRandomValuesAlsoInTheWholeLoadPass) {
  // 213 is 1280 / 6 rounded down and 45 is 720 / 16. If either side of the resolution is 0, both
  // distances take the fixed values 100 and 30, so 1024x0 does not give a horizontal distance of
  // its own.
  const struct {
    TPoint resolution;
    bool skipChecks;
    int32_t horizontal, vertical;
  } cases[] = {
      {{1280, 720}, false, 213, 45},
      {{1280, 720}, true, 213, 45},
      {{0, 720}, false, 100, 30},
      {{1024, 0}, true, 100, 30},
  };
  TQuenvalineObject& g = *game.GetGameObject();
  // The rows share one game, so the third row also shows that the fixed values overwrite the 213
  // and 45 left by the rows before.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.resolution.x << "x" << c.resolution.y << " skip " << c.skipChecks);
    g.SetPoint(fGameWindowResolution, c.resolution, smChangedSilent);
    TQuenvalineObject* random = New(eValues);
    random->SetBool(fValueRandom, true, smChangedSilent);
    // Equal limits leave 42 as the only possible draw, which makes the random result testable.
    random->SetInt(fValueRandomMin, 42, smChangedSilent);
    random->SetInt(fValueRandomMax, 42, smChangedSilent);
    // Has the same limits but lacks the random flag, so its 7 must survive.
    TQuenvalineObject* plain = New(eValues);
    plain->SetInt(fValueRandomMin, 42, smChangedSilent);
    plain->SetInt(fValueRandomMax, 42, smChangedSilent);
    plain->SetInt(fValueInt, 7, smChangedSilent);

    // Run with both values of the flag, because these repairs must happen even when the checks are
    // skipped.
    ASSERT_TRUE(game.UpgradeGameData(200, c.skipChecks));
    EXPECT_EQ(g.GetInt(fGameHorizontalScrollDistance), c.horizontal);
    EXPECT_EQ(g.GetInt(fGameVerticalScrollDistance), c.vertical);
    EXPECT_EQ(random->GetInt(fValueInt), 42);
    EXPECT_EQ(plain->GetInt(fValueInt), 7);
  }
}

TEST_F(GameChecksTest, MirroringAnimationsBecomeFlaggedCopiesWithTheirOwnDirection) {
  TQuenvalineObject* walk = Animation("walk", 0, {40, 50});
  TQelObjList frames;
  // Created with order 2 first and 1 second, so stored order and numeric order differ and the
  // sorting below can be seen.
  for (int32_t order : {2, 1}) {
    frames.PushBack(New(eAnimationFrames, walk, fAnimationPropertyFrames));
    frames.Get(frames.Count() - 1)->SetOrder(order);
  }
  // Starts with one sprite of pause 99 and its own direction. The load replaces the sprites by the
  // two of "walk", while name and direction stay.
  TQuenvalineObject* mirror = Animation("walk left", 180, {99});
  mirror->SetLink(fAnimationMirror, walk->GetKey(), false);
  TQuenvalineObject* self = Animation("spin", 90, {0, 0});
  // An animation that names itself as its source has nothing to copy from; it must still end up
  // flagged, with a warning.
  self->SetLink(fAnimationMirror, self->GetKey(), false);

  ASSERT_TRUE(game.UpgradeGameData(200, false));
  std::vector<TSprite> sprites;
  ASSERT_EQ(mirror->GetSpriteList(fAnimationSprites, sprites), 2);
  EXPECT_EQ(sprites[0].GetPause(), 40);
  EXPECT_TRUE(sprites[0].IsMirrored() && sprites[1].IsMirrored());
  EXPECT_EQ(mirror->GetInt(fAnimationDirection), 180);
  EXPECT_EQ(std::string(mirror->GetName().CStr()), "walk left");
  // The link survives the copying, so the source can still be found after the load.
  EXPECT_EQ(mirror->GetLink(fAnimationMirror), walk);
  TQelObjList shared;
  mirror->GetLinkList(fAnimationPropertyFrames, kStoredOrder, shared);
  ASSERT_EQ(shared.Count(), 2);
  // The mirror refers to the same frame objects as "walk", not to copies. The frame with order 1
  // was created second, hence index 1.
  EXPECT_EQ(shared.Get(0), frames.Get(1));  // by order
  // The frames are shared and not moved: the source still lists both.
  EXPECT_EQ(walk->GetListCount(fAnimationPropertyFrames), 2);
  // The mirrored one keeps its own sprites unflagged.
  walk->GetSpriteList(fAnimationSprites, sprites);
  EXPECT_FALSE(sprites[0].IsMirrored());

  int32_t warnings = 0;
  // Each line that contains the message adds 1 to the sum, so a repeated warning would fail the
  // test as surely as a missing one. The id in the text ties it to this animation.
  for (const std::string& line : datatest::TLogRecorder::lines())
    warnings += line.find("The animation 'spin' (id: " + std::to_string(self->GetKey().objectId) +
                          ") mirrors itself.") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  self->GetSpriteList(fAnimationSprites, sprites);
  EXPECT_TRUE(sprites[0].IsMirrored() && sprites[1].IsMirrored());
  EXPECT_EQ(self->GetLink(fAnimationMirror), self);
}

TEST_F(GameChecksTest, ShortestPausesAndWaitsUnlessReadInOnePass) {
  // 15 is the lower limit: 0 is raised to it, while 15 and 16 stay.
  const struct {
    int32_t pause, expected;
  } pauses[] = {{0, 15}, {15, 15}, {16, 16}};
  // The limit holds only for command 30 with unit 0. The same 10 is kept when it counts seconds or
  // belongs to command 31.
  const struct {
    int32_t command, unit, time, expected;
  } waits[] = {
      {30, 0, 10, 15},  // milliseconds
      {30, 1, 10, 10},  // seconds
      {30, 0, 16, 16},
      {31, 0, 10, 10},  // not a wait
  };
  // New objects are made for each pass, since those of the first pass have already been repaired
  // and would hide what skipping does.
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    std::vector<TQuenvalineObject*> animations, parts;
    for (const auto& p : pauses) {
      animations.push_back(Animation("a", 0, {}));
      animations.back()->SetInt(fAnimationPause, p.pause, smChangedSilent);
    }
    for (const auto& w : waits) {
      parts.push_back(New(eActionParts));
      parts.back()->SetInt(fActionPartCommand, w.command, smChangedSilent);
      parts.back()->SetInt(fActionPartAltInt, w.unit, smChangedSilent);
      parts.back()->SetInt(fActionPartInt, w.time, smChangedSilent);
    }
    ASSERT_TRUE(game.UpgradeGameData(200, skip));
    // With skip set, even a pause of 0 must come through unchanged.
    for (size_t i = 0; i < animations.size(); ++i)
      EXPECT_EQ(animations[i]->GetInt(fAnimationPause), skip ? pauses[i].pause : pauses[i].expected) << i;
    for (size_t i = 0; i < parts.size(); ++i)
      EXPECT_EQ(parts[i]->GetInt(fActionPartInt), skip ? waits[i].time : waits[i].expected) << i;
  }
}

// Names are compared with case, and a missing bus is added without touching those present.
TEST_F(GameChecksTest, StandardBussesAreMadeForTheNamesThatNoBusHasExactly) {
  // The checks are skipped here, yet the busses must appear: making them is not one of the skipped
  // steps.
  ASSERT_TRUE(game.UpgradeGameData(200, true));
  EXPECT_EQ(BusNames(), (std::vector<std::string>{"eMusicVolume", "eSoundVolume", "eSpeechVolume"}));
  TQelObjList listed;
  // A bus must also be linked from the game's audio mix list; being in the table is not enough.
  game.GetGameObject()->GetLinkList(fGameAudioMixLinks, kStoredOrder, listed);
  ASSERT_EQ(listed.Count(), 3);
  for (TQuenvalineObject* bus : listed) EXPECT_EQ(bus->GetInt(fAudioBusType), 1);
  ASSERT_TRUE(game.UpgradeGameData(200, false));  // a second load adds none
  EXPECT_EQ(BusNames().size(), 3u);

  // This game has neither a scene nor a first character, and its upgrade below still succeeds
  // because the checks are skipped.
  TQuenvalineGame other;
  // "esoundvolume" differs from the standard name only in case, so it does not count and a fourth
  // bus is made.
  for (const char* name : {"eMusicVolume", "esoundvolume", "eSpeechVolume"})
    other.CreateObject(eAudioBusses, TQelObjRef(), -1, false).SetName(name);
  ASSERT_TRUE(other.UpgradeGameData(200, true));
  TQelObjList busses;
  other.GetTableObjects(eAudioBusses, busses, false);
  ASSERT_EQ(busses.Count(), 4);
  // The new bus comes after the three existing ones, so it is found at index 3.
  EXPECT_STREQ(busses.Get(3)->GetName().CStr(), "eSoundVolume");
}

}  // namespace
