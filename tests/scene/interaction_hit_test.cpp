// The scene's hit test: z order, pool order among equal z, polygons, the command's filter and
// the animation frames of characters.
#include "scene/interaction_hit.h"

#include "ecs/animation_rect.h"
#include "ecs/entity_registry.h"
#include "tests/scene/interaction_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using interactiontest::InteractionFixture;
using interactiontest::Name;

class HitTest : public InteractionFixture {
protected:
  // Turns a hit into the object's name and a miss into "-", so a case can be compared as text. The
  // null last argument means that no picture mask takes part.
  std::string At(int32_t x, int32_t y, const THitFilter& filter) {
    const EntityId hit = FindEntityAt(GetRegistry(), scene->GetEntity(), {x, y}, filter, nullptr);
    return hit == kNoEntity ? "-" : Name(TQelObjRef(*registry.Get<TQuenvalineObject*>(hit)));
  }
  THitFilter objects{true, false, kNoEntity};
};

TEST_F(HitTest, OverlappingObjectsArePickedByZThenByPoolOrder) {
  //  Back (z 1) 0..20; Front (z 1, made later) 10..30; Top (z 2) 14..18 but a triangle; Low (z 0)
  //  covers everything.
  Target(SceneObject("Low"), {0, 0, 60, 60}, 0.0f);
  Target(SceneObject("Back"), {0, 0, 20, 20}, 1.0f);
  // The last two numbers are width and height, so Front spans 10 to 30. At (12, 12) it overlaps
  // Back at the same z, and the later one must win.
  Target(SceneObject("Front"), {10, 10, 20, 20}, 1.0f);
  const EntityId top = Target(SceneObject("Top"), {14, 14, 4, 4}, 2.0f);
  // The triangle's long side is the line x + y = 32: (15, 15) adds up to 30 and is inside, (17,
  // 17) adds up to 34 and falls through to Front.
  SetInteractionPolygon(GetRegistry(), top, nullptr, {{14, 14}, {18, 14}, {14, 18}});
  const EntityId hidden = Target(SceneObject("Hidden"), {0, 0, 60, 60}, 5.0f);
  // An entity without EActive must be passed over; at z 5 this one would otherwise win at (5, 5).
  registry.Remove<EActive>(hidden);
  // With no current parent the next entity is made outside the scene's tree, so even z 9 must not
  // bring it into the result.
  registry.SetCurrentParent(kNoEntity);
  const EntityId elsewhere = registry.CreateEntity();  // interactable, but not on this scene
  made.push_back(elsewhere);
  registry.Emplace<TQuenvalineObject*>(elsewhere, SceneObject("Elsewhere"));
  registry.Emplace<EActive>(elsewhere);
  registry.Emplace<RTransform>(elsewhere);
  SetInteractionPolygon(GetRegistry(), elsewhere, nullptr, {{0, 0}, {60, 0}, {60, 60}, {0, 60}});
  registry.Get<EParent>(elsewhere)->z = 9.0f;

  const struct {
    int32_t x, y;
    const char* picked;
  } cases[] = {
      {5, 5, "Back"},    {12, 12, "Front"}, {15, 15, "Top"}, {17, 17, "Front"},  // outside the triangle
      {25, 25, "Front"}, {40, 40, "Low"},   {70, 5, "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(At(c.x, c.y, objects), c.picked) << c.x << ", " << c.y;
  EXPECT_EQ(At(5, 5, THitFilter{}), "-") << "a filter that tests nothing hits nothing";
}

TEST_F(HitTest, TheCursorIsMappedIntoEachEntity) {
  const EntityId shifted = Target(SceneObject("Shifted"), {0, 0, 10, 10});
  RTransform* transform = registry.Get<RTransform>(shifted);
  // m[6] is the x offset. Matrix and inverse are both written by hand and have to agree: 105 - 100
  // = 5 lies within 0 to 10, while 5 - 100 = -95 does not.
  transform->matrix.m[6] = 100.0f;  // drawn 100 pixels to the right
  transform->inverse.m[6] = -100.0f;
  EXPECT_EQ(At(5, 5, objects), "-");
  EXPECT_EQ(At(105, 5, objects), "Shifted");
  RTransform* view = registry.Get<RTransform>(scene->GetEntity());
  // Only the inverse is changed, and it is what the mapping reads: 10 + 40.5 = 50.5 comes back as
  // the whole number 50, and y stays 7.
  view->inverse.m[6] = 40.5f;  // scrolled
  EXPECT_EQ(ScreenToScene(GetRegistry(), scene->GetEntity(), {10, 7}), TPoint(50, 7));
}

TEST_F(HitTest, TheCommandDecidesWhatCanBeHit) {
  const EntityId hero = interactiontest::TFakeHost{}.GetEntity(Running(Character("Hero", {0, 0}), true));
  // The hero is excluded where characters are tested and the command may not be used on the
  // current character. With use 2 no character is tested, so nobody needs excluding.
  const struct {
    int32_t use;
    bool onCurrent;
    bool objects, characters, excluded;
  } cases[] = {
      {0, false, true, true, true}, {0, true, true, true, false}, {1, false, false, true, true}, {2, false, true, false, false},
  };
  for (const auto& c : cases) {
    use->SetInt(fButtonUse, c.use, smAlways);
    use->SetBool(fButtonUseOnCurrentCharacter, c.onCurrent, smAlways);
    const THitFilter filter = MakeHitFilter(TQelObjRef(use), hero);
    EXPECT_EQ(filter.objects, c.objects) << c.use;
    EXPECT_EQ(filter.characters, c.characters) << c.use;
    EXPECT_EQ(filter.excluded == hero, c.excluded) << c.use << c.onCurrent;
  }
  const THitFilter none = MakeHitFilter(TQelObjRef(), hero);
  EXPECT_TRUE(none.objects);
  EXPECT_FALSE(none.characters);
}

/// One animation frame of a given place and size for every animated entity.
struct TFakeFrame : TAnimationFrameSource {
  bool GetFramePicture(TGAnimation*, TPoint& at, int32_t& w, int32_t& h) override {
    at = position, w = width, h = height;
    return true;
  }
  TQuenvalineObject* GetAnimationData(TGAnimation*) override { return record; }
  bool ProjectModel(TGAnimation*, const TRect&, TRect&) override { return false; }
  bool GetSkeletonRect(TGAnimation*, TRect&) override { return false; }
  TPoint position{20, 20};
  int32_t width = 10, height = 10;
  TQuenvalineObject* record = nullptr;
};

TEST_F(HitTest, CharactersAreHitOnTheirFrameButNotTheExcludedOne) {
  TFakeFrame frame;
  const TQelObjRef animation(Create(eAnimations, SceneObject("Statue"), fObjectAnimations, "Walk cycle"));
  const TQelObjRef record = db.CreateActiveObject(eActiveAnimations, animation);
  frame.record = record.Get();
  // 200 percent of 10 x 10 at (20, 20) reaches from 20 to 40, so (40, 40) is still a hit while 41
  // and 19 miss.
  frame.record->SetFloat(fAnimationSize, 200.0f, smAlways);  // the frame is drawn 20 x 20
  // The service is given the address of a local, so null has to be installed again before the
  // frame goes out of scope.
  GetRegistry().GetServices().animationFrames.Install(&frame);
  TGCharacter* hero = Running(Character("Hero", {0, 0}), true);
  TGCharacter* guard = Running(Character("Guard", {0, 0}), false);
  for (TGCharacter* c : {hero, guard}) {
    const EntityId e = interactiontest::TFakeHost{}.GetEntity(c);
    registry.Remove<EInteractionArea>(e);
    registry.Emplace<EInteractWithAnimation>(e);
    // The address merely serves as a non-null handle. The fake ignores its TGAnimation argument,
    // and nothing may read through the pointer.
    registry.Emplace<RAnimation>(e, RAnimation{reinterpret_cast<TGAnimation*>(&frame)});
  }
  const EntityId heroEntity = interactiontest::TFakeHost{}.GetEntity(hero);
  const THitFilter all{true, true, kNoEntity};
  const THitFilter notHero{true, true, heroEntity};
  EXPECT_EQ(At(40, 40, all), "Guard") << "edges count; the guard is later in the pool";
  EXPECT_EQ(At(41, 41, all), "-");
  EXPECT_EQ(At(19, 30, all), "-");
  // Raising z puts the hero ahead of the later guard; excluding him then uncovers the guard
  // instead of ending the search.
  registry.Get<EParent>(heroEntity)->z = 1.0f;
  EXPECT_EQ(At(30, 30, all), "Hero");
  EXPECT_EQ(At(30, 30, notHero), "Guard");
  EXPECT_EQ(At(30, 30, objects), "-") << "characters are not tested for object commands";
  GetRegistry().GetServices().animationFrames.Install(nullptr);
}

}  // namespace
