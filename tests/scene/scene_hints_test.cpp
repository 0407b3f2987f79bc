// Object hints: shown over the objects that have a hint animation, faded and reversed.
#include "ecs/render_components.h"
#include "scene/objects/object.h"
#include "tests/scene/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

using runscene::RunningSceneFixture;

// Follows the hint overlays of a started scene through fading in, being shown and fading out.
// ShowObjectHints starts or reverses a fade and UpdateHintFade moves it on by the milliseconds
// passed in, so no test has to wait. Each overlay is an RSnoop component on the object's entity.
// The states seen are 0 for hidden, 1 for fading in, 2 for shown and 3 for fading out.
class HintsTest : public RunningSceneFixture {
protected:
  void SetUp() override {
    door = AddObject("Door");
    AddObject("Wall");  // no hint animation
    TQuenvalineObject* glow = Create(door, eAnimations, fObjectAnimations, "Glow");
    door->SetLink(fObjectSnoopAnimation, glow->GetKey(), false);
    door->SetPoint(fObjectSnoopAnimationPos, TPoint(12, 34), smAlways);
    StartScene();
  }
  // Looks the component up afresh each time, since a step may have removed it. Null means either
  // no overlay or no object of that name.
  const RSnoop* Snoop(const char* name) {
    for (const auto& object : scene->GetObjects())
      if (std::string(object->GetName().CStr()) == name) return registry.Get<RSnoop>(object->GetEntity());
    return nullptr;
  }

  TQuenvalineObject* door = nullptr;
};

TEST_F(HintsTest, ShowingStartsEachHintAnimationOnceAndFadesToShown) {
  scene->ShowObjectHints(true, 1000);
  scene->ShowObjectHints(true, 1000);
  EXPECT_EQ(animations.started, std::vector<std::string>{"Glow from -1"});
  const RSnoop* snoop = Snoop("Door");
  ASSERT_NE(snoop, nullptr);
  EXPECT_EQ(snoop->x, 12);
  EXPECT_EQ(snoop->y, 34);
  EXPECT_EQ(Snoop("Wall"), nullptr);

  scene->UpdateHintFade(250);
  EXPECT_FLOAT_EQ(Snoop("Door")->alpha, 0.25f);
  // 250 + 800 passes the 1000 ms, and the value stops at 1. The state changes only with the next
  // step.
  scene->UpdateHintFade(800);
  EXPECT_FLOAT_EQ(scene->GetHintValue(), 1.0f);
  EXPECT_EQ(scene->GetHintState(), 1);
  scene->UpdateHintFade(16);
  EXPECT_EQ(scene->GetHintState(), 2);
}

TEST_F(HintsTest, HidingDuringAFadeInReversesFromTheReachedValue) {
  scene->ShowObjectHints(true, 1000);
  scene->UpdateHintFade(300);
  scene->ShowObjectHints(false, 1000);
  EXPECT_EQ(scene->GetHintState(), 3);
  EXPECT_FLOAT_EQ(scene->GetHintStart(), 0.3f);
  // At 0.3 only 300 of the 1000 ms are needed to get back to zero, so the speed stays the same.
  // After 150 of them the value is 0.15.
  EXPECT_EQ(scene->GetHintDuration(), 300);

  scene->UpdateHintFade(150);
  EXPECT_NEAR(Snoop("Door")->alpha, 0.15f, 1e-6);
  scene->UpdateHintFade(150);
  EXPECT_FLOAT_EQ(scene->GetHintValue(), 0.0f);
  ASSERT_NE(Snoop("Door"), nullptr);  // removed on the frame after the value is reached
  scene->UpdateHintFade(16);
  EXPECT_EQ(Snoop("Door"), nullptr);
  EXPECT_EQ(scene->GetHintState(), 0);
}

TEST_F(HintsTest, ShowingDuringAFadeOutReversesFromTheReachedValue) {
  scene->ShowObjectHints(true, 100);
  scene->UpdateHintFade(100);
  // The extra step moves the state from 1 to 2, as the value was reached in the step before.
  scene->UpdateHintFade(16);
  ASSERT_EQ(scene->GetHintState(), 2);
  scene->ShowObjectHints(false, 1000);
  scene->UpdateHintFade(250);
  EXPECT_FLOAT_EQ(scene->GetHintValue(), 0.75f);
  scene->ShowObjectHints(true, 1000);
  EXPECT_EQ(scene->GetHintState(), 1);
  EXPECT_FLOAT_EQ(scene->GetHintStart(), 0.75f);
  // From 0.75 a quarter is left to go, which takes 250 of the 1000 ms.
  EXPECT_EQ(scene->GetHintDuration(), 250);
  EXPECT_EQ(animations.started.size(), 1u);  // the overlay stayed
}

TEST_F(HintsTest, TheHintsAnimationEndingRemovesItsOverlay) {
  scene->ShowObjectHints(true, 100);
  TObject* running = RunningObject(door);
  ASSERT_NE(running, nullptr);
  // Reports the end of the animation by its handle; the overlay goes at once, without a fade.
  running->OnAnimationRemoved(Snoop("Door")->animation);
  EXPECT_EQ(Snoop("Door"), nullptr);
}

}  // namespace
