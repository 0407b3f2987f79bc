// A running character's animation: the index chosen for a direction, the Lua hook over it,
// turning with turn animations and sprite rotations, outfit changes and idle animations.
#include "tests/scene/characters/character_fixture.h"

#include "ecs/entity_registry.h"
#include "ecs/render_components.h"

#include <algorithm>
#include <cstdlib>

namespace chartest {
namespace {

// Drives a character through its data object and checks which animation it shows. Tests build an
// outfit, place the character, then write fields or call the hero directly, and Frame moves time
// on where a turn, walk or wait needs it. The fake animation system records what was started and
// what is alive, and control stands in for the script hook and the text display. Outfit lists are
// read when an outfit is set or the character is placed, so animations must be added first.
class Animating : public CharacterFixture {
protected:
  /// An outfit whose walk animations have these directions, loaded into the character.
  void WalkDirections(const std::vector<int32_t>& directions) {
    // AddAnimation works on the outfit member, so that is replaced first, and SetOutfit comes last
    // so that the character loads the finished list.
    outfit = NewOutfit("Other");
    for (size_t i = 0; i < directions.size(); ++i)
      AddAnimation(fOutfitWalkAnimations, "w" + std::to_string(i), directions[i], 4);
    hero->SetOutfit(outfit);
  }
};

TEST_F(Animating, ChoosesTheNearestDirectionWithTiesToTheLowerAndWrapsAround) {
  Place({50, 50}, 0);
  struct Case {
    std::vector<int32_t> directions;
    int32_t animIndex;
    int32_t direction;
    int32_t expected;
  };
  // At 45 the directions 0 and 90 are equally near and 0 wins; at 46, 90 is nearer. 320 is 40 from
  // 0 across the wrap but 50 from 270. Among equal directions the character's index picks one:
  // {10, 270, 270} with index 1 gives position 2, while index 5 is out of range and falls back to
  // the first. An empty list gives -1.
  const Case cases[] = {
      {{0, 90, 180, 270}, 0, 45, 0},   {{0, 90, 180, 270}, 0, 46, 1},  {{0, 90, 180, 270}, 0, 320, 0},
      {{0, 90, 180, 270}, 0, 300, 3},  {{90, 90, 270}, 1, 100, 1},      {{90, 90, 270}, 5, 100, 0},
      {{90, 180, 270}, 0, 10, 0},      {{30, 300}, 0, 0, 0},            {{10, 10, 270}, 1, 350, 1},
      {{10, 270, 270}, 1, 200, 2},     {{}, 0, 90, -1},
  };
  for (const Case& c : cases) {
    WalkDirections(c.directions);
    data.SetInt(fCharacterAnimIndex, c.animIndex, smAlways);
    EXPECT_EQ(hero->ChooseDirectionIndex(c.direction, eWalkAnim), c.expected)
        << "direction " << c.direction << " index " << c.animIndex << " among " << c.directions.size();
  }
}

TEST_F(Animating, TheDirectionHookOverridesUnlessItFailsOrGivesMinusOne) {
  Place({50, 50}, 0);
  SetCharacterDirectionHook(L"pick");
  struct Case {
    bool works;
    int32_t result;
    int32_t expected;
  };
  // A working hook's number is returned as it is. If the hook fails or answers -1, the nearest
  // direction decides: 80 is closest to 90, at index 1.
  for (const Case& c : {Case{true, 2, 2}, Case{true, 7, 7}, Case{true, -1, 1}, Case{false, 2, 1}}) {
    control.hookWorks = c.works;
    control.hookResult = c.result;
    EXPECT_EQ(hero->ChooseDirectionIndex(80, eWalkAnim), c.expected);
  }
  EXPECT_EQ(control.hookCalls.back(), std::make_pair(int32_t{eWalkAnim}, int32_t{80}));
  control.hookWorks = true;
  control.hookResult = 3;
  data.SetPoint(fCharacterDestination, TPoint(20, 50), true);  // westwards, yet the hook's walk animation
  EXPECT_EQ(Shown(), "walk270");
  control.hookResult = 1;
  // A different destination is written so that the walk starts afresh and the hook's new answer
  // shows.
  data.SetPoint(fCharacterDestination, TPoint(20, 40), true);
  EXPECT_EQ(Shown(), "walk90");
}

TEST_F(Animating, SmallTurnsWhileWalkingPlayNoTurnAnimation) {
  Place({150, 50}, 180);
  data.SetPoint(fCharacterDestination, TPoint(20, 50), true);
  Frame();
  // From 180 to 200 is only 20 degrees, so the walk goes on undisturbed; the turn to 265 is large
  // enough to change state, and it uses the turn animation ending nearest, at 270.
  hero->TurnTo(200, true);
  EXPECT_EQ(hero->GetState(), csWalking);
  EXPECT_EQ(Shown(), "walk180");
  hero->TurnTo(265, true);
  EXPECT_EQ(hero->GetState(), csTurning);
  EXPECT_EQ(Shown(), "turn180to270");
}

TEST_F(Animating, ASpriteRotationPlaysTheShorterWayAndEndsAtTheTargetFrame) {
  TQelObjRef rotation = AddAnimation(fOutfitTurnAnimations, "spin", 0, 8);
  // Start and end direction are equal, which makes this a full rotation: eight frames of 45
  // degrees each.
  rotation.SetInt(fAnimationEndDirection, 0, smAlways);
  TQelObjRef spare = AddAnimation(fOutfitTurnAnimations, "spin2", 0, 8);
  spare.SetInt(fAnimationEndDirection, 0, smAlways);
  Place({50, 50}, 0);
  EXPECT_EQ(spare.GetInt(fAnimationNumberOfLoops), 2);
  EXPECT_EQ(rotation.GetInt(fAnimationNumberOfLoops), 2);
  // Placing the character has already started animations, and only those of the turn should be
  // compared.
  animations.started.clear();
  data.SetInt(fCharacterDirection, 270, smChanged);
  // 270 is 90 degrees away backwards but 270 forwards, so the rotation runs in reverse: frame 7
  // faces 315 and frame 6 faces 270.
  EXPECT_EQ(animations.started, std::vector<std::string>{"spin2 reverse from 0"});
  EXPECT_EQ(hero->GetState(), csTurning);
  std::vector<std::string> shown;
  for (int frame = 0; frame < 4; ++frame) {
    Frame();
    shown.push_back(Shown());
  }
  // Frame 7 of the backwards spin; frame 6 ends the turn.
  EXPECT_EQ(shown, (std::vector<std::string>{"spin2", "stand270", "stand270", "stand270"}));
}

TEST_F(Animating, AModelTurnsSmoothlyAndEndsNearItsDirectionEvenAfterALongFrame) {
  outfit.SetPath(fOutfitModel, wxFileName(L"hero.glb"), smAlways);
  AddAnimation(fOutfitTurnAnimations, "rotate", 0, 1).SetInt(fAnimationEndDirection, 0, smAlways);
  animations.model = true;
  // At 90 degrees in 450 ms, a frame of 4750 ms would cover 950 degrees, so the second round shows
  // that one long frame stops at the target instead of spinning past it.
  for (int32_t frameMs : {40, 4750}) {
    SCOPED_TRACE(frameMs);
    Place({50, 50}, 0);
    data.SetInt(fCharacterDirection, 90, smChanged);
    ASSERT_EQ(Shown(), "rotate");
    std::vector<int32_t> angles;
    // The limit of 20 frames makes a turn that never ends fail the checks below instead of looping
    // forever.
    for (int frame = 0; frame < 20 && hero->GetState() == csTurning; ++frame) {
      Frame(frameMs);
      angles.push_back(hero->GetDisplayDirection());
    }
    EXPECT_EQ(Shown(), "stand90");
    EXPECT_EQ(hero->GetDisplayDirection(), 90);
    EXPECT_TRUE(std::is_sorted(angles.begin(), angles.end()));
    // 100 % turn speed turns 90 degrees in 450 ms, ending within 4 degrees of the direction.
    EXPECT_EQ(angles.size(), frameMs == 40 ? 10u : 1u);
    if (frameMs == 40) {
      // After five frames the turn must be well under way, which rules out standing still and
      // jumping at the end.
      EXPECT_GT(angles[4], 20);
    }
  }
}

TEST_F(Animating, OutfitChangeReloadsTheListsAndMovesTheObserver) {
  Place({50, 50}, 90);
  EXPECT_EQ(Shown(), "stand90");
  animations.started.clear();
  // Linking the outfit already worn must not restart anything.
  data.SetLink(fCharacterCurrentOutfit, outfit, true);
  EXPECT_TRUE(animations.started.empty());
  // Keeps hold of the old outfit, since the member is about to be replaced and the last check
  // still writes to it.
  TQelObjRef coat = outfit;
  outfit = NewOutfit("Robe");
  AddAnimation(fOutfitStandingAnimations, "robe90", 90, 1);
  data.SetLink(fCharacterCurrentOutfit, outfit, true);
  EXPECT_EQ(Shown(), "robe90");
  EXPECT_EQ(animations.preloaded.back(), "robe90");
  // The old outfit's changes no longer reach the character; the new one's do.
  coat.SetBool(fOutfitSlideWalkAnimation, false, smAlways);
  EXPECT_EQ(Shown(), "robe90");
}

TEST_F(Animating, TintSetsTheColourChannelsAndLeavesAlpha) {
  Place({50, 50}, 0);
  // The tint packs one channel per byte, lowest first: 64 goes to c0, 128 to c1 and 255 to c2,
  // each divided by 255.
  data.SetInt(fCharacterTint, 64 | (128 << 8) | (255 << 16), smChanged);
  const RColor* color = GetRegistry().Get<RColor>(hero->GetEntity());
  ASSERT_NE(color, nullptr);
  EXPECT_FLOAT_EQ(color->c0, 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(color->c1, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(color->c2, 1.0f);
  EXPECT_FLOAT_EQ(color->alpha, 1.0f);
}

TEST_F(Animating, IdleStandingPlaysARandomAnimationOfItsDirection) {
  // With both limits at 0 the delay still falls between 10000 and 30000 ms, as checked below.
  outfit.SetInt(fOutfitRandomMinTime, 0, smAlways);
  outfit.SetInt(fOutfitRandomMaxTime, 0, smAlways);
  AddAnimation(fOutfitRandomAnimations, "yawn90", 90, 2);
  // Direction -1 fits any facing, so this one competes with yawn90, while yawn270 is ruled out for
  // a character facing 90.
  AddAnimation(fOutfitRandomAnimations, "scratch", -1, 2);
  AddAnimation(fOutfitRandomAnimations, "yawn270", 270, 2);
  std::srand(7);
  Place({50, 50}, 90);
  const int32_t delay = hero->GetRandomDelay();
  EXPECT_GE(delay, 10000);
  EXPECT_LT(delay, 30000);
  control.textIdle = false;
  // Runs just past the delay: 10000 ms would take 101 frames of 100 ms.
  for (int32_t t = 0; t <= delay; t += 100) Frame(100);
  EXPECT_EQ(Shown(), "stand90");  // a shown text keeps it from idling
  control.textIdle = true;
  int32_t waited = 0;
  while (Shown() == "stand90" && waited <= delay + 100) Frame(100), waited += 100;
  // The full delay must pass again, so the time spent while a text was shown did not count towards
  // it.
  EXPECT_GT(waited, delay);
  EXPECT_TRUE(Shown() == "yawn90" || Shown() == "scratch") << Shown();
  EXPECT_EQ(data.GetInt(fCharacterAnimState), eRandomAnim);
}

TEST_F(Animating, TalkingWithoutTalkAnimationsFallsBackToStanding) {
  Place({50, 50}, 180);
  hero->StartTalking({}, -1);
  // The outfit has no talk animation, so the character stays in the standing state instead of
  // talking without a picture.
  EXPECT_EQ(hero->GetState(), csStanding);
  Frame();
  EXPECT_EQ(Shown(), "stand180");
  outfit = NewOutfit("Talker");
  AddAnimation(fOutfitTalkAnimations, "talk180", 180, 2);
  hero->SetOutfit(outfit);
  hero->StartTalking({}, -1);
  EXPECT_EQ(Shown(), "talk180");
  EXPECT_EQ(data.GetInt(fCharacterAnimState), eTalkAnim);
  hero->StopTalking();
  EXPECT_EQ(hero->GetState(), csStanding);
  EXPECT_EQ(Shown(), "-");  // the new outfit stands without animation
  EXPECT_EQ(data.GetInt(fCharacterAnimState), eNoAnim);
}

TEST_F(Animating, AWalkOrderedWhileTalkingGoesOnWhenTheTextEnds) {
  AddAnimation(fOutfitTalkAnimations, "talk180", 180, 2);
  Place({150, 50}, 180);
  hero->StartTalking({}, -1);
  EXPECT_EQ(Shown(), "talk180");
  data.SetPoint(fCharacterDestination, TPoint(20, 50), true);
  Frame();
  // The walk order takes over from talking at once, without waiting for the text to end.
  ASSERT_EQ(hero->GetState(), csWalking);
  // Ending the text must not put the character back to standing or drop the destination it is
  // heading for.
  hero->StopTalking();
  EXPECT_EQ(hero->GetState(), csWalking);
  EXPECT_EQ(Shown(), "walk180");
  EXPECT_EQ(data.GetPoint(fCharacterDestination), TPoint(20, 50));
}

TEST_F(Animating, ASkeletalWalkerTalksInALayerThatStopsAlone) {
  animations.skeletal = true;
  outfit = NewOutfit("Bones");
  for (int32_t direction : {0, 180}) {
    AddAnimation(fOutfitWalkAnimations, "walk" + std::to_string(direction), direction, 4);
    AddAnimation(fOutfitStandingAnimations, "stand" + std::to_string(direction), direction, 1);
    AddAnimation(fOutfitTalkAnimations, "talk" + std::to_string(direction), direction, 2);
  }
  // The skeletal flag and the outfit are both set before Place, so the character loads its lists
  // with them in force.
  data.SetLink(fCharacterCurrentOutfit, outfit, false);
  Place({20, 50}, 0);
  data.SetPoint(fCharacterDestination, TPoint(180, 50), true);
  EXPECT_EQ(animations.Alive(), std::vector<std::string>{"walk0"});
  hero->StartTalking({}, -1);
  // The talk animation runs beside the walk instead of replacing it, and the walk remains the one
  // shown.
  EXPECT_EQ(animations.Alive(), (std::vector<std::string>{"walk0", "talk0"}));
  EXPECT_EQ(Shown(), "walk0");
  hero->StopAnimation(eTalkAnim);
  EXPECT_EQ(animations.Alive(), std::vector<std::string>{"walk0"});
  EXPECT_EQ(Shown(), "walk0");
}

TEST_F(Animating, WithoutOutfitOrAnimationsTheCharacterShowsNothingAndNeverWalksBackwards) {
  struct Case {
    const char* name;
    bool outfit;
    TPoint after;  // two seconds towards (120, 50)
  };
  // An outfit without animations still lets the character walk the 30 units to its target; without
  // an outfit it stays where it was placed.
  for (const Case& c : {Case{"empty outfit", true, {120, 50}}, Case{"no outfit", false, {150, 50}}}) {
    SCOPED_TRACE(c.name);
    if (c.outfit) data.SetLink(fCharacterCurrentOutfit, NewOutfit("Empty"), false);
    else data.ClearLink(fCharacterCurrentOutfit, false);
    Place({150, 50}, 180);
    EXPECT_EQ(Shown(), "-");
    data.SetPoint(fCharacterDestination, TPoint(120, 50), true);
    // Twenty frames of 100 ms make the two seconds, and the exact position afterwards shows that
    // the walker stops at its target and does not overshoot.
    for (int frame = 0; frame < 20; ++frame) Frame(100);
    EXPECT_EQ(hero->GetPosition(), c.after);
    EXPECT_EQ(Shown(), "-");
    EXPECT_EQ(data.GetInt(fCharacterAnimState), eNoAnim);
  }
}

}  // namespace
}  // namespace chartest
