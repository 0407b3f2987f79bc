// The developer console's listing and description of running animations, and the finds by name.
#include "actions/animation/animation_console.h"

#include <gtest/gtest.h>

#include "animation_fixture.h"

namespace {

using animationtest::TFrames;

// Checks the text that the console prints for running animations and the lookups that find
// animation data by name. The fixture supplies a small object tree, a character with one outfit
// and a scene with the object "Chest", and each test hangs its animations below it. The listing
// tests start or preload animations through the animation store and compare whole lines, so
// wording, order and blank lines all count. The lookup tests start nothing and work on the data
// objects alone.
class AnimationConsole : public animationtest::AnimationFixture, public ::testing::Test {
protected:
  AnimationConsole() {
    character = db.CreateObject(eCharacters, TQelObjRef(), -1, false);
    outfit = db.CreateObject(eOutfits, character, fCharacterOutfits, false);
    scene = db.CreateObject(eScenes, TQelObjRef(), -1, false);
    object = db.CreateObject(eObjects, scene, fSceneObjects, false);
    object.SetName("Chest");
  }
  TQelObjRef character, outfit, scene, object;
};

TEST_F(AnimationConsole, ListingDescribesEveryRunningAnimation) {
  std::vector<TString> lines;
  ListRunningAnimations(animations.GetActiveAnimations(), lines, false);
  EXPECT_EQ(lines, std::vector<TString>{L"No Animations Running"});

  const TQelObjRef walk = Animation("WalkLeft", {4}, 100, 3, outfit, fOutfitWalkAnimations);
  const TQelObjRef item = Animation("Glint", {2}, 100, 0, object, fObjectAnimations);
  // The item flag is what makes the kind line read "item animation"; an object without it gives
  // "object animation", as the kinds test shows.
  object.Get()->SetBool(fObjectIsItem, true, smAlways);
  TGAnimation* walking = animations.AddAnimation(walk, kNoEntity, false, -1, 100.0f);
  walking->SetPositionAndScale(TPoint(320, -15), -1.0f);
  // AddAnimation already shows index 0, so five steps of 100 ms lead through 1, 2, 3, 0 and 1. The
  // listing counts from one, hence sprite 2/4 in loop 2/3.
  for (int i = 0; i < 5; ++i) animations.UpdateAnimations(100);  // second loop, its second frame
  // Preloading creates a record without starting it, which gives the listing an entry with no
  // valid sprite index; its loop count of 0 reads as an endless loop.
  animations.PreloadAnimation(item);
  lines.clear();
  ListRunningAnimations(animations.GetActiveAnimations(), lines, false);
  // The ids are given out at run time, so the expected text is built from the live records and
  // their data objects.
  const std::wstring walkId = std::to_wstring(walking->GetKey().objectId), walkData = std::to_wstring(walk.GetKey().objectId);
  const TGAnimation* glint = animations.FindRunningAnimationByData(item);
  const std::wstring itemId = std::to_wstring(glint->GetKey().objectId), itemData = std::to_wstring(item.GetKey().objectId);
  const std::vector<TString> expected = {
      L"Running Animations:",
      L"Animation \"WalkLeft\" (active id: " + walkId + L", data id: " + walkData + L")",
      L"Sprite-index: 2/4, loop: 2/3",
      L"active: true, stopped: false, preloaded: false",
      L"Animation size in graphics memory: 0 bytes",
      L"Animation type: walk animation",
      L"320 -15",
      L"",
      L"Animation \"Glint\" (active id: " + itemId + L", data id: " + itemData + L")",
      L"Sprite-index: invalid, endless loop",
      L"active: false, stopped: true, preloaded: true",
      L"Animation size in graphics memory: 0 bytes",
      L"Animation type: item animation",
      L"0 0",
      L"",
  };
  EXPECT_EQ(lines, expected);
  lines.clear();
  ListRunningAnimations(animations.GetActiveAnimations(), lines, true);  // the preloaded one only
  // One heading and the seven lines of a single animation, counting its blank line. In the full
  // listing the same block starts at index 8, after the heading and the seven lines for
  // "WalkLeft".
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1], expected[8]);
}

// For outfits and objects the list field decides the kind. Buttons and cursors are given no field,
// so there the table of the parent decides, and without a parent the kind is unknown.
TEST_F(AnimationConsole, KindsNameTheListOrTableThatHoldsTheAnimation) {
  const TQelObjRef button = db.CreateObject(eButtons, TQelObjRef(), -1, false);
  const TQelObjRef cursor = db.CreateObject(eCursors, TQelObjRef(), -1, false);
  const struct {
    TQelObjRef parent;
    int32_t field;
    const wchar_t* kind;
  } cases[] = {
      {outfit, fOutfitTalkAnimations, L"Animation type: talk animation"},
      {outfit, fOutfitCharacterAnimations, L"Animation type: character animation"},
      {outfit, fOutfitRandomAnimations, L"Animation type: random animation"},
      {outfit, fOutfitStandingAnimations, L"Animation type: standing animation"},
      {object, fObjectAnimations, L"Animation type: object animation"},
      {button, -1, L"Animation type: button animation"},
      {cursor, -1, L"Animation type: cursor animation"},
      {TQelObjRef(), -1, L"Animation type: unknown"},
  };
  for (const auto& c : cases) {
    const TQelObjRef data = Animation("Kind", {1}, 100, 0, c.parent, c.field);
    TGAnimation* animation = animations.AddAnimation(data, kNoEntity, false, -1, 100.0f);
    std::vector<TString> lines;
    DescribeAnimation(*animation, lines);
    // A single description has neither the heading nor the closing blank line of the listing: six
    // lines, with the kind at index 4.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], c.kind);
  }
}

TEST_F(AnimationConsole, PreviewOfAPositionOutsideTheListSaysSo) {
  animations.AddAnimation(Animation("Only", {1}), kNoEntity, false, -1, 100.0f);
  // With one animation running only position 0 is valid, so these two lie just outside either end.
  for (int32_t index : {-1, 1}) {
    std::vector<TString> lines;
    DrawAnimationPreview(animations.GetActiveAnimations(), index, TPoint(0, 0), 0xffffff, lines, true, 1.0f);
    EXPECT_EQ(lines, std::vector<TString>{L"Invalid Animation"});
  }
  std::vector<TString> lines;
  DrawAnimationPreview(animations.GetActiveAnimations(), 0, TPoint(0, 0), 0xffffff, lines, true, 1.0f);
  EXPECT_EQ(lines.size(), 6u);
}

TEST_F(AnimationConsole, FindsByNameSearchObjectsAndOutfitsInOrder) {
  const TQelObjRef open = Animation("Open", {1}, 100, 0, object, fObjectAnimations);
  TQelObjRef other = db.CreateObject(eObjects, scene, fSceneObjects, false);
  other.SetName("Lid");
  const TQelObjRef lidOpen = Animation("Open", {1}, 100, 0, other, fObjectAnimations);
  const TQelObjRef shut = Animation("Shut", {1}, 100, 0, other, fObjectAnimations);
  // Both objects own an "Open", so the object name has to pick the right one.
  EXPECT_EQ(FindObjectAnimationByName(scene, L"Chest", L"Open"), open);
  EXPECT_EQ(FindObjectAnimationByName(scene, L"Lid", L"Open"), lidOpen);
  EXPECT_TRUE(FindObjectAnimationByName(scene, L"Nothing", L"Open").IsNull());
  EXPECT_EQ(FindSceneObjectAnimationByName(scene, L"Shut"), shut);
  // Without an object name the first object in the scene wins: "Chest" was created before "Lid".
  EXPECT_EQ(FindSceneObjectAnimationByName(scene, L"Open"), open);

  const TQelObjRef second = db.CreateObject(eOutfits, character, fCharacterOutfits, false);
  const TQelObjRef walkWave = Animation("Wave", {1}, 100, 0, outfit, fOutfitWalkAnimations);
  const TQelObjRef standWave = Animation("Wave", {1}, 100, 0, outfit, fOutfitStandingAnimations);
  Animation("Wave", {1}, 100, 0, second, fOutfitRandomAnimations);
  // The walk animation was created first, yet the standing one is found, so within an outfit the
  // order of the searched lists counts, not the order of creation.
  EXPECT_EQ(FindCharacterAnimationByName(character, L"Wave"), standWave);  // the first outfit first
  EXPECT_TRUE(FindCharacterAnimationByName(character, L"Bow").IsNull());
  (void)walkWave;
}

}  // namespace
