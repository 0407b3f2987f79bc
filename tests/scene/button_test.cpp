// Running buttons: activity from the condition, pictures, animations, field reactions, teardown.
#include "scene/button.h"

#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "tests/scene/interface_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using interfacetest::TFakeAnimations;

// Builds a TButton over database objects and checks the components it leaves on its entity in the
// registry. The tests fill in pictures, condition and animation before constructing the button,
// because its starting state comes from them. Later changes arrive by three routes: field writes
// on the observed objects, direct calls such as SetActive, and animation events dispatched for the
// entity. The fake animations count starts and keep owner lists, which shows who still holds an
// animation after a stop or teardown.
class ButtonTest : public interfacetest::InterfaceFixture {
protected:
  ButtonTest() { panel = Interface("Panel"); }

  /// An action area with both pictures.
  TQuenvalineObject* PictureButton(const std::string& name) {
    TQuenvalineObject* button = Button(panel, eButtonActionAreaType, name, TRect(0, 0, 10, 10));
    // The pictures are written to the two linked sprite objects, not to the button itself, so both
    // links must already exist when this runs.
    button->GetLink(fButtonActiveSprite)->SetSprite(fSpriteSprite, SpriteOf(Png(4, 4, "red")), smAlways);
    button->GetLink(fButtonInactiveSprite)->SetSprite(fSpriteSprite, SpriteOf(Png(4, 4, "blue")), smAlways);
    return button;
  }
  TQuenvalineObject* Animated(TQuenvalineObject* button) {
    TQuenvalineObject* animation = Create(eAnimations, button, fButtonAnimations, "Blink");
    // Creating the animation under the button is not enough to make it the button's own: this link
    // does that. Tests that need a foreign animation create one the same way and leave the link
    // out.
    button->SetLink(fButtonAnimation, animation->GetKey(), false);
    return animation;
  }
  /// A condition object that the button's condition links, holding value.
  TQuenvalineObject* Condition(TQuenvalineObject* button, bool value) {
    TQuenvalineObject* condition = Create(eConditions, panel, fInterfaceConditions, "Lit");
    condition->SetBool(fConditionValue, value, smAlways);
    // The condition lives under the panel and the button only links it by key, so a test can
    // change its value through the returned pointer without touching the button's object.
    button->SetLink(fButtonCondition, condition->GetKey(), false);
    return condition;
  }
  static constexpr int32_t eButtonActionAreaType = 4;
  TQuenvalineObject* panel = nullptr;
};

TEST_F(ButtonTest, AFalseConditionStartsTheButtonHiddenOnItsInactivePicture) {
  TQuenvalineObject* object = PictureButton("Door");
  TQuenvalineObject* condition = Condition(object, false);
  TButton button(components, TQelObjRef(object), nullptr);
  const EntityId e = button.GetEntity();
  // Both pictures exist here, so it is the false condition alone that keeps the button from being
  // drawn.
  EXPECT_FALSE(registry.Has<EActive>(e));
  EXPECT_FALSE(registry.Has<ERenderable>(e));
  EXPECT_EQ(registry.Get<RSprite>(e)->sprite, &button.GetInactivePicture());
  EXPECT_TRUE(registry.Has<EInteractionArea>(e));
  EXPECT_EQ(*registry.Get<TButton*>(e), &button);
  EXPECT_EQ(registry.Get<RAlphaField>(e)->fieldId, 888u);

  condition->SetBool(fConditionValue, true, smAlways);
  // The new value is carried over in two steps: EvaluateCondition reads the linked object and
  // SetActive applies the result to the components.
  button.SetActive(button.EvaluateCondition());
  EXPECT_TRUE(registry.Has<EActive>(e));
  EXPECT_TRUE(registry.Has<ERenderable>(e));
  // The shown picture is switched separately from activity, hence a call of its own before the
  // sprite pointer is compared with the active picture.
  button.SetSpriteActive(true);
  EXPECT_EQ(registry.Get<RSprite>(e)->sprite, &button.GetActivePicture());
}

TEST_F(ButtonTest, AButtonWithoutPicturesOrAnimationIsNeverDrawn) {
  TButton button(components, TQelObjRef(Button(panel, eButtonActionAreaType, "Hotspot")), nullptr);
  // With no condition linked the button starts active. Being active and being drawn are separate:
  // this one has EActive but nothing to show, so it gets no ERenderable.
  EXPECT_TRUE(registry.Has<EActive>(button.GetEntity()));
  EXPECT_FALSE(registry.Has<ERenderable>(button.GetEntity()));
  EXPECT_FALSE(registry.Has<EInteractionArea>(button.GetEntity()));  // no polygon, no hit area
}

TEST_F(ButtonTest, ActivatingTwiceStartsTheAnimationOnce) {
  TQuenvalineObject* object = Button(panel, eButtonActionAreaType, "Lamp");
  Animated(object);
  // The false condition holds the animation back during construction, so the count of starts
  // begins at 0 and the first SetActive(true) is what raises it.
  Condition(object, false);
  TButton button(components, TQelObjRef(object), nullptr);
  EXPECT_EQ(animations.starts, 0);
  button.SetActive(true);
  button.SetActive(true);
  EXPECT_EQ(animations.starts, 1);
  ASSERT_NE(button.GetCurrentAnimation(), nullptr);
  EXPECT_EQ(registry.Get<RAnimation>(button.GetEntity())->animation, button.GetCurrentAnimation());
  EXPECT_TRUE(registry.Has<ERenderable>(button.GetEntity()));

  // The fake is fetched before the button is deactivated, while the button still hands out the
  // animation to be examined.
  interfacetest::TFakeAnimation* running = TFakeAnimations::Of(button.GetCurrentAnimation());
  button.SetActive(false);
  EXPECT_FALSE(running->running);
  EXPECT_FALSE(registry.Has<RAnimation>(button.GetEntity()));
  button.SetActive(true);
  button.RestartAnimationIfStopped();  // runs already: nothing to restart
  // One start came from the first activation and one from the reactivation after SetActive(false);
  // the restart call added none.
  EXPECT_EQ(animations.starts, 2);
  TFakeAnimations::Of(button.GetCurrentAnimation())->running = false;
  // Clearing the fake's flag does not inform the button, so the removal is reported by hand. Only
  // then does RestartAnimationIfStopped find nothing running and make the third start.
  TButton::OnAnimationRemoved(button, button.GetCurrentAnimation());
  button.RestartAnimationIfStopped();
  EXPECT_EQ(animations.starts, 3);
}

TEST_F(ButtonTest, AScaleChangeSetsBothAxesAndTheTransform) {
  TQuenvalineObject* object = Button(panel, eButtonActionAreaType, "Sign");
  object->SetFloat(fButtonRotation, 0.0f, smAlways);
  TButton button(components, TQelObjRef(object), nullptr);
  interfacetest::TFieldRecorder recorder;
  object->AddEventHandler(&recorder, false);
  object->SetFloat(fButtonScale, 2.0f, smAlways);
  EXPECT_FLOAT_EQ(object->GetFloat(fButtonScaleX), 2.0f);
  EXPECT_FLOAT_EQ(object->GetFloat(fButtonScaleY), 2.0f);
  // The axes come before the scale because they are written while the scale change is still being
  // reported: the recorder hears the two nested changes first and the outer one last.
  EXPECT_EQ(recorder.fields, (std::vector<int>{fButtonScaleX, fButtonScaleY, fButtonScale}));
  ASSERT_TRUE(registry.Has<RTransforms>(button.GetEntity()));
  EXPECT_FLOAT_EQ(registry.Get<RTransforms>(button.GetEntity())->scaleX, 2.0f);
  EXPECT_FLOAT_EQ(registry.Get<RTransforms>(button.GetEntity())->scaleY, 2.0f);
  // The recorder is a local variable and the database object outlives it, so it has to be taken
  // off before the test returns, or the object would keep a dangling handler.
  object->RemoveEventHandler(&recorder);
}

TEST_F(ButtonTest, VisibilityIsClampedToWholeOpacity) {
  TQuenvalineObject* object = Button(panel, eButtonActionAreaType, "Glass");
  // Set before construction, so the clamp is checked on the starting value as well as on the later
  // changes in the loop.
  object->SetInt(fButtonVisibility, 150, smAlways);
  TButton button(components, TQelObjRef(object), nullptr);
  EXPECT_FLOAT_EQ(registry.Get<RColor>(button.GetEntity())->alpha, 1.0f);
  // Alpha is the percentage divided by 100 and held to 0 to 1: 35 gives 0.35, -5 gives 0 and 150
  // gives 1.
  for (auto [percent, alpha] : {std::pair{-5, 0.0f}, std::pair{35, 0.35f}, std::pair{150, 1.0f}}) {
    object->SetInt(fButtonVisibility, percent, smAlways);
    EXPECT_FLOAT_EQ(registry.Get<RColor>(button.GetEntity())->alpha, alpha) << percent;
  }
}

TEST_F(ButtonTest, ARelinkedSpriteIsObservedAndReloadsThePictures) {
  TQuenvalineObject* object = PictureButton("Switch");
  TButton button(components, TQelObjRef(object), nullptr);
  TQuenvalineObject* replacement = Create(eSprites, db.GetGameObject(), -1, "Other");
  const std::string green = Png(6, 6, "green");
  replacement->SetSprite(fSpriteSprite, SpriteOf(green), smAlways);
  // The replacement already has its picture, so the link change alone must make the button load
  // it.
  object->SetLink(fButtonActiveSprite, replacement->GetKey(), true);
  EXPECT_STREQ(button.GetActivePicture().GetPath().CStr(), green.c_str());

  const std::string white = Png(9, 9, "white");
  // This write goes to the new sprite only. The path can follow it only if relinking also moved
  // the button's observation to that object.
  replacement->SetSprite(fSpriteSprite, SpriteOf(white), smAlways);
  EXPECT_STREQ(button.GetActivePicture().GetPath().CStr(), white.c_str());
}

TEST_F(ButtonTest, OtherAnimationsAreListedOnceAndStoppedWithTheButtonsEntityOnly) {
  TQuenvalineObject* object = Button(panel, eButtonActionAreaType, "Torch");
  Animated(object);
  TButton button(components, TQelObjRef(object), nullptr);
  TGAnimation* own = button.GetCurrentAnimation();
  ASSERT_NE(own, nullptr);
  TGAnimation* flame = animations.Spare(Create(eAnimations, object, fButtonAnimations, "Flame"));
  // The id needs only to differ from the button's entity. It plays a second owner, which must
  // survive when the button lets go.
  const EntityId stranger = 4242;
  TFakeAnimations::Of(flame)->owners = {stranger, button.GetEntity()};
  TFakeAnimations::Of(own)->owners.push_back(stranger);
  // The same start is reported three times, yet the list and the component must each hold the
  // animation once.
  for (int i = 0; i < 3; ++i)
    registry.DispatchEvent(EntityEventTypeId<AnimationStartedEvent>(), button.GetEntity(), flame);
  EXPECT_EQ(button.GetOtherAnimations(), std::vector<TGAnimation*>{flame});
  EXPECT_EQ(registry.Get<RAnimations>(button.GetEntity())->animations->size(), 1u);

  button.StopAnimations();
  // Stopping takes the button's entity out of both owner lists and leaves the other owner, so an
  // animation shared between entities goes on for the rest.
  EXPECT_EQ(TFakeAnimations::Of(flame)->owners, std::vector<EntityId>{stranger});
  EXPECT_EQ(TFakeAnimations::Of(own)->owners, std::vector<EntityId>{stranger});
  EXPECT_EQ(button.GetCurrentAnimation(), nullptr);
  EXPECT_FALSE(registry.Has<RAnimation>(button.GetEntity()));
  EXPECT_FALSE(registry.Has<RAnimations>(button.GetEntity()));
}

TEST_F(ButtonTest, ARemovedAnimationLeavesTheListsAndTheComponents) {
  TQuenvalineObject* object = Button(panel, eButtonActionAreaType, "Torch");
  TButton button(components, TQelObjRef(object), nullptr);
  TGAnimation* smoke = animations.Spare(Create(eAnimations, object, fButtonAnimations, "Smoke"));
  registry.DispatchEvent(EntityEventTypeId<AnimationStartedEvent>(), button.GetEntity(), smoke);
  ASSERT_TRUE(registry.Has<RAnimations>(button.GetEntity()));
  // The button has neither picture nor animation of its own; the foreign animation is enough to
  // make it renderable.
  EXPECT_TRUE(registry.Has<ERenderable>(button.GetEntity()));
  registry.DispatchEvent(EntityEventTypeId<AnimationRemovedEvent>(), button.GetEntity(), smoke);
  EXPECT_TRUE(button.GetOtherAnimations().empty());
  // The last entry is gone, so the component is removed too instead of staying behind with an
  // empty list.
  EXPECT_FALSE(registry.Has<RAnimations>(button.GetEntity()));
}

TEST_F(ButtonTest, DestructionReleasesEveryObservedObjectAndOwner) {
  TQuenvalineObject* object = PictureButton("Gate");
  TQuenvalineObject* condition = Condition(object, true);
  Animated(object);
  auto button = std::make_unique<TButton>(components, TQelObjRef(object), nullptr);
  // The entity and the fake animations are kept in locals because the button can't be asked for
  // them after the reset.
  const EntityId e = button->GetEntity();
  TGAnimation* flame = animations.Spare(Create(eAnimations, object, fButtonAnimations, "Flame"));
  TFakeAnimations::Of(flame)->owners = {e};
  registry.DispatchEvent(EntityEventTypeId<AnimationStartedEvent>(), e, flame);
  interfacetest::TFakeAnimation* own = TFakeAnimations::Of(button->GetCurrentAnimation());
  // The button is destroyed in mid-test while its data objects live on, which lets the writes
  // below try the condition, the button's object and the sprite in turn.
  button.reset();
  EXPECT_FALSE(registry.IsAlive(e));
  EXPECT_FALSE(own->running);
  // The button's entity was the only owner here, so releasing it ends the animation, unlike one
  // that has another owner left.
  EXPECT_FALSE(TFakeAnimations::Of(flame)->running);
  EXPECT_EQ(control.resets, 1);
  // A change of a once-observed object reaches no deleted button.
  condition->SetBool(fConditionValue, false, smAlways);
  object->SetInt(fButtonVisibility, 10, smAlways);
  object->GetLink(fButtonActiveSprite)->SetSprite(fSpriteSprite, SpriteOf("x.png"), smAlways);
}

}  // namespace
