// What the draw pass and the hit test see of running animations through their slots.
#include <gtest/gtest.h>

#include "animation_fixture.h"
#include "ecs/animation_rect.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"

namespace {

using animationtest::TFrames;

// Looks at running animations from the side of the entity registry. The constructor installs the
// animation store in the registry's service slots, and each test attaches an animation to the
// entity through an RAnimation component. Drawability, frame data and the rectangle are then asked
// for through the slots or the registry, not from the store directly.
class AnimationDrawing : public animationtest::AnimationFixture, public ::testing::Test {
protected:
  AnimationDrawing() { animations.InstallInRegistry(GetRegistry().GetServices()); }
  ~AnimationDrawing() override {
    // The registry is reached through a global function and outlives the test, so both the entity
    // and the installed services have to be taken out again.
    GetRegistry().DestroyEntity(entity);
    TRunningAnimations::UninstallFromRegistry(GetRegistry().GetServices());
  }
  EntityId entity = GetRegistry().CreateEntity();
};

TEST_F(AnimationDrawing, FrameRectangleIsTheScaledFrameAtItsPosition) {
  TQelObjRef data = Animation("Sized", {2});
  UsePictures(data, 20, 30);
  std::vector<TSprite> sprites;
  data.GetSpriteList(fAnimationSprites, sprites);
  sprites[0].SetPosition(TPoint(3, -4));
  data.SetSpriteList(fAnimationSprites, sprites, smAlways);
  data.SetPoint(fAnimationPosition, TPoint(300, 400), smAlways);
  TGAnimation* animation = animations.AddAnimation(data, entity, false, -1, 200.0f);
  GetRegistry().Emplace<RAnimation>(entity, RAnimation{animation});
  EXPECT_TRUE(GetRegistry().GetServices().animationDrawing.Get()->IsDrawable(animation));
  EXPECT_EQ(GetRegistry().GetServices().animationFrames.Get()->GetAnimationData(animation), data.Get());
  // 300 + 3 * 2 = 306 and 400 - 4 * 2 = 392, with the 20 by 30 picture doubled to 40 by 60.
  EXPECT_EQ(GetEntityAnimationRect(GetRegistry(), entity), TRect(306, 392, 40, 60));  // offset and size doubled
  // A size of -1 keeps the current 200 percent and only moves the animation: 10 + 6 = 16 and 20 -
  // 8 = 12.
  GetRegistry().GetServices().animationDrawing.Get()->SetPositionAndScale(animation, TPoint(10, 20), -1.0f);
  EXPECT_EQ(GetEntityAnimationRect(GetRegistry(), entity), TRect(16, 12, 40, 60));
  GetRegistry().GetServices().animationDrawing.Get()->SetPositionAndScale(animation, TPoint(10, 20), 50.0f);
  EXPECT_EQ(GetEntityAnimationRect(GetRegistry(), entity), TRect(12, 18, 10, 15));  // 1.5 -> 2, -2
}

TEST_F(AnimationDrawing, NothingToDrawBeforeTheFirstFrameOrWhileWaiting) {
  TQelObjRef data = Animation("Waiting", {2}, 100, 0);
  // With random waits the animation begins with a wait, so adding it shows no first frame.
  data.SetBool(fAnimationLoopRandom, true, smAlways);
  TGAnimation* animation = animations.AddAnimation(data, entity, false, -1, 100.0f);
  GetRegistry().Emplace<RAnimation>(entity, RAnimation{animation});
  EXPECT_EQ(animation->GetCurrentSpriteIndex(), -1);
  EXPECT_FALSE(GetRegistry().GetServices().animationDrawing.Get()->IsDrawable(animation));
  EXPECT_EQ(GetEntityAnimationRect(GetRegistry(), entity), TRect());
}

}  // namespace
