// Running items: their entity, own animation, placement by the centre and field reactions.
#include "scene/item.h"

#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "tests/scene/interface_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using interfacetest::TFakeAnimations;

// Exercises a running TItem built over a data object that the fixture's Item helper makes, with an
// optional picture and an optional animation. Tests drive the item through its own methods,
// through field writes on the data object or through events dispatched to its entity. They then
// read the result back from the entity's components in the registry, the picture's position and
// the fake animations. The fakes record owners, position and running state, so a test can inspect
// an animation after the item has let go of it.
class ItemTest : public interfacetest::InterfaceFixture {
protected:
  TQuenvalineObject* Animation(TQuenvalineObject* item) { return item->GetLink(fObjectAnimation); }
};

// The fields are filled before the item exists, so these values must be picked up by the
// constructor and not by a change notice. Visibility 150 lies above the full 100 and gives alpha
// 1.0, while the destination 20 becomes a fade target of 0.2.
TEST_F(ItemTest, TheEntityShowsThePictureAtTheObjectsOpacity) {
  TQuenvalineObject* object = Item("Key", Png(4, 4));
  object->SetInt(fObjectVisibility, 150, smAlways);
  object->SetInt(fObjectDestVisibility, 20, smAlways);
  object->SetInt(fObjectTimeToDestVisibility, 300, smAlways);
  TItem item(components, TQelObjRef(object), true);
  const EntityId e = item.GetEntity();
  // The component points at the item's own picture and holds no copy, so the picture has to live
  // as long as the entity shows it.
  EXPECT_EQ(registry.Get<RSprite>(e)->sprite, &item.GetPicture());
  EXPECT_EQ(*registry.Get<TQuenvalineObject*>(e), object);
  EXPECT_EQ(registry.Get<RAlphaField>(e)->fieldId, 600u);
  EXPECT_FLOAT_EQ(registry.Get<RColor>(e)->alpha, 1.0f);
  ASSERT_TRUE(registry.Has<RToDestAlpha>(e));
  EXPECT_FLOAT_EQ(registry.Get<RToDestAlpha>(e)->target, 0.2f);
  EXPECT_TRUE(registry.Has<EActive>(e));
  EXPECT_TRUE(registry.Has<ERenderable>(e));
}

TEST_F(ItemTest, TheOwnAnimationStartsWhenAskedOrWhenThereIsAPicture) {
  struct Case {
    bool startAnimation;
    bool picture;
    bool listed;  // the animation is one of the item's ObjectAnimations
    bool starts;
  };
  // An animation starts when it is listed and either flag asks for it: listed && (startAnimation
  // || picture). The last row sets both flags but links an unlisted animation, so nothing starts.
  const Case cases[] = {
      {true, false, true, true}, {false, true, true, true}, {false, false, true, false}, {true, true, false, false}};
  const std::string png = Png(4, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startAnimation << c.picture << c.listed);
    TQuenvalineObject* object = Item("Coin", c.picture ? png : "", true);
    // Links the animation of another item, which leaves the object with an own animation that is
    // missing from its ObjectAnimations.
    if (!c.listed) object->SetLink(fObjectAnimation, Animation(Item("Other", "", true))->GetKey(), false);
    TItem item(components, TQelObjRef(object), c.startAnimation);
    ASSERT_EQ(item.GetCurrentAnimation() != nullptr, c.starts);
    EXPECT_EQ(registry.Has<RAnimation>(item.GetEntity()), c.starts);
    // A picture alone is enough to be drawn, so the fourth case is renderable without an animation
    // and the third, with neither, is not.
    EXPECT_EQ(registry.Has<ERenderable>(item.GetEntity()), c.starts || c.picture);
    if (c.starts) {
      EXPECT_EQ(TFakeAnimations::Of(item.GetCurrentAnimation())->owners, std::vector{item.GetEntity()});
    }
  }
}

TEST_F(ItemTest, TheAnimationLoopsForEverWithoutTellingItsObservers) {
  TQuenvalineObject* object = Item("Coin", "", true);
  interfacetest::TFieldRecorder recorder;
  // The recorder is attached before the item is built, so a notice sent during construction would
  // be caught too. It is a local object and has to be detached before it goes out of scope.
  Animation(object)->AddEventHandler(&recorder, false);
  TItem item(components, TQelObjRef(object), true);
  EXPECT_EQ(Animation(object)->GetInt(fAnimationNumberOfLoops), 0);
  EXPECT_TRUE(recorder.fields.empty());
  Animation(object)->RemoveEventHandler(&recorder);
}

TEST_F(ItemTest, ThePictureIsCentredOnThePoint) {
  struct Case {
    int32_t width, height;
    TPoint topLeft;
    TPoint rightEdge;
  };
  // Half the size is taken in whole numbers. For 40 x 30 the corner is 100 - 20 = 80 and 100 - 15
  // = 85. For 41 x 31 the halves are again 20 and 15, so the corner stays. The right edge is the
  // centre plus that half width, 120 and not 121, at the centre's height.
  for (const Case& c : {Case{40, 30, {80, 85}, {120, 100}}, Case{41, 31, {80, 85}, {120, 100}}}) {
    TItem item(components, TQelObjRef(Item("Map", Png(c.width, c.height))), false);
    item.SetCenter(TPoint(100, 100));
    EXPECT_EQ(item.GetPicture().GetPosition(), c.topLeft) << c.width;
    EXPECT_EQ(item.GetRightEdge(), c.rightEdge) << c.width;
  }
}

TEST_F(ItemTest, AnAnimationFrameIsCentredInsteadOfThePicture) {
  TItem item(components, TQelObjRef(Item("Coin", Png(40, 30), true)), true);
  interfacetest::TFakeAnimation* running = TFakeAnimations::Of(item.GetCurrentAnimation());
  // With a frame showing, its size counts and not the picture's 40 x 30. The halves of 21 x 11 are
  // 10 and 5, so the centre (-100, 50) gives the corner (-110, 45) and the right edge (-90, 50).
  // The picture is left at its origin.
  running->showsFrame = true;
  running->width = 21;
  running->height = 11;
  item.SetCenter(TPoint(-100, 50));
  EXPECT_EQ(running->position, TPoint(-110, 45));
  EXPECT_FLOAT_EQ(running->scale, -1.0f);
  EXPECT_EQ(item.GetRightEdge(), TPoint(-90, 50));
  EXPECT_EQ(item.GetPicture().GetPosition(), TPoint(0, 0));

  running->showsFrame = false;  // between frames: the picture stands in
  item.SetCenter(TPoint(100, 100));
  EXPECT_EQ(item.GetPicture().GetPosition(), TPoint(80, 85));
  EXPECT_EQ(item.GetRightEdge(), TPoint(120, 100));
}

TEST_F(ItemTest, OpacityChangesAtOnceAndLeavesARunningFade) {
  TQuenvalineObject* object = Item("Key", Png(4, 4));
  TItem item(components, TQelObjRef(object), true);
  // The duration goes in before the destination, so it is already in the object when the
  // destination changes.
  object->SetInt(fObjectTimeToDestVisibility, 1000, smAlways);
  object->SetInt(fObjectDestVisibility, 0, smAlways);
  ASSERT_TRUE(registry.Has<RToDestAlpha>(item.GetEntity()));
  object->SetInt(fObjectVisibility, 40, smAlways);
  EXPECT_FLOAT_EQ(registry.Get<RColor>(item.GetEntity())->alpha, 0.4f);
  EXPECT_TRUE(registry.Has<RToDestAlpha>(item.GetEntity()));
  // Values below zero end at alpha 0.0, the counterpart of the upper limit at 100.
  object->SetInt(fObjectVisibility, -5, smAlways);
  EXPECT_FLOAT_EQ(registry.Get<RColor>(item.GetEntity())->alpha, 0.0f);
}

TEST_F(ItemTest, AScaleChangeSetsBothAxesAndTheTransform) {
  TQuenvalineObject* object = Item("Key", Png(4, 4));
  TItem item(components, TQelObjRef(object), true);
  object->SetFloat(fObjectRotation, 0.0f, smAlways);
  // One write to the common scale has to reach both the two axis fields of the data object and the
  // entity's RTransforms.
  object->SetFloat(fObjectScale, 2.0f, smAlways);
  EXPECT_FLOAT_EQ(object->GetFloat(fObjectScaleX), 2.0f);
  EXPECT_FLOAT_EQ(object->GetFloat(fObjectScaleY), 2.0f);
  ASSERT_TRUE(registry.Has<RTransforms>(item.GetEntity()));
  EXPECT_FLOAT_EQ(registry.Get<RTransforms>(item.GetEntity())->scaleX, 2.0f);
  EXPECT_FLOAT_EQ(registry.Get<RTransforms>(item.GetEntity())->scaleY, 2.0f);
}

TEST_F(ItemTest, RefreshRestartsAnEndedAnimationOnly) {
  TQuenvalineObject* object = Item("Coin", "", true);
  TItem item(components, TQelObjRef(object), true);
  TGAnimation* first = item.GetCurrentAnimation();
  item.Refresh();
  EXPECT_EQ(item.GetCurrentAnimation(), first);
  EXPECT_EQ(animations.starts, 1);

  // The end of the animation is played by hand: the fake stops first, then the item is told
  // through the static callback, which takes RAnimation off the entity. After that Refresh starts
  // a new run.
  TFakeAnimations::Of(first)->running = false;
  TItem::OnAnimationRemoved(item, first);
  EXPECT_FALSE(registry.Has<RAnimation>(item.GetEntity()));
  item.Refresh();
  ASSERT_NE(item.GetCurrentAnimation(), nullptr);
  EXPECT_NE(item.GetCurrentAnimation(), first);

  // An item with a picture but no animation has nothing to restart, so the shared count stays at
  // the two starts of the first item.
  TItem still(components, TQelObjRef(Item("Stone", Png(4, 4))), true);
  still.Refresh();
  EXPECT_EQ(still.GetCurrentAnimation(), nullptr);
  EXPECT_EQ(animations.starts, 2);
}

TEST_F(ItemTest, OnlyItsOwnAnimationBecomesCurrentWhenStartedElsewhere) {
  TQuenvalineObject* object = Item("Coin", "", true);
  TItem item(components, TQelObjRef(object), false);
  ASSERT_EQ(item.GetCurrentAnimation(), nullptr);
  // Sparkle is listed among the object's animations but is not the one linked as its own, so being
  // listed is not enough to become current.
  TQuenvalineObject* other = Create(eAnimations, object, fObjectAnimations, "Sparkle");
  registry.DispatchEvent(EntityEventTypeId<AnimationStartedEvent>(), item.GetEntity(), animations.Spare(other));
  EXPECT_EQ(item.GetCurrentAnimation(), nullptr);

  TGAnimation* own = animations.Spare(Animation(object));
  registry.DispatchEvent(EntityEventTypeId<AnimationStartedEvent>(), item.GetEntity(), own);
  EXPECT_EQ(item.GetCurrentAnimation(), own);
  EXPECT_EQ(registry.Get<RAnimation>(item.GetEntity())->animation, own);
  EXPECT_TRUE(registry.Has<ERenderable>(item.GetEntity()));

  TGAnimation* again = animations.Spare(Animation(object));
  // The owner is entered by hand, so there is one to remove. A second run of the same data
  // replaces the first and must take the entity off the replaced run.
  TFakeAnimations::Of(own)->owners = {item.GetEntity()};
  registry.DispatchEvent(EntityEventTypeId<AnimationStartedEvent>(), item.GetEntity(), again);
  EXPECT_TRUE(TFakeAnimations::Of(own)->owners.empty());
  EXPECT_EQ(registry.Get<RAnimation>(item.GetEntity())->animation, again);
}

TEST_F(ItemTest, DeactivationStopsTheAnimationAndHidesTheItem) {
  TItem item(components, TQelObjRef(Item("Coin", Png(4, 4), true)), true);
  interfacetest::TFakeAnimation* running = TFakeAnimations::Of(item.GetCurrentAnimation());
  item.SetActive(false, false);
  EXPECT_FALSE(running->running);
  for (bool present : {registry.Has<EActive>(item.GetEntity()), registry.Has<ERenderable>(item.GetEntity()),
                       registry.Has<RAnimation>(item.GetEntity())})
    EXPECT_FALSE(present);
  // Reactivation brings the item back through its picture alone; the stopped animation is not
  // started again by this call.
  item.SetActive(true, false);
  EXPECT_TRUE(registry.Has<ERenderable>(item.GetEntity()));
  EXPECT_EQ(item.GetCurrentAnimation(), nullptr);
}

TEST_F(ItemTest, DestructionLeavesNoEntityAndNoOwner) {
  auto item = std::make_unique<TItem>(components, TQelObjRef(Item("Coin", "", true)), true);
  // The entity id and the fake are fetched before the reset, because the item can no longer be
  // asked afterwards.
  const EntityId e = item->GetEntity();
  interfacetest::TFakeAnimation* running = TFakeAnimations::Of(item->GetCurrentAnimation());
  item.reset();
  EXPECT_FALSE(registry.IsAlive(e));
  EXPECT_FALSE(running->running);
  EXPECT_EQ(control.resets, 1);
}

}  // namespace
