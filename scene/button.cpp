// The running button: construction, activity, animations, field reactions and teardown.
#include "scene/button.h"

#include "assets/pictures/pictureio.h"
#include "data/game/game_fields.h"
#include "ecs/condition_links.h"
#include "ecs/entity_helpers.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "graphics/shader.h"
#include "scene/behaviour_components.h"
#include "scene/component_context.h"
#include "scene/component_walk.h"
#include "scene/interface.h"
#include "scene/interface_entity.h"
#include "scene/interface_services.h"

#include <algorithm>

namespace {

// Runs one button as an entity: the constructor builds its components, SetActive switches it on
// and off, and OnFieldChanged carries later data changes over to the entity. Animations are
// started by SetActive or reported through the animation events, and are kept as one current
// animation and a list of others. The entity's components point into this object, at its pictures
// and at that list, so the destructor destroys the entity before the members go.
const TRenderPropertyFields kButtonRenderFields{fButtonRotation, fButtonRotationCenter, fButtonScaleX,   fButtonScaleY,
                                                fButtonOffset,   fButtonMatrixId,       fButtonShaderSet};
const TConditionFields kButtonCondition{fButtonCondition, fButtonConditionNegate, fButtonValue, fButtonValueInt,
                                        fButtonValueOperator};
const TComponentFields kComponentFields{fButtonComponents, fButtonOffset, fButtonRotationCenter, fButtonRotation,
                                        fButtonScale,      kButtonBehaviour, false};

}  // namespace

TButton::TButton(const TComponentContext& components, const TQelObjRef& button, TGInterface* owner)
    : TEntityOwner(components.registry),
      TQelObjRef(button),
      components_(components),
      owner_(owner),
      activePicture_(std::make_unique<TPictureIO>()),
      inactivePicture_(std::make_unique<TPictureIO>()) {
  RegisterEntityEventHandler<TButton, AnimationStartedEvent, &TButton::OnAnimationStarted>(registry_);
  RegisterEntityEventHandler<TButton, AnimationRemovedEvent, &TButton::OnAnimationRemoved>(registry_);
  RegisterEntityEventHandler<TButton, PhysicsStepEvent, &TButton::OnFixedUpdate>(registry_);
  RegisterEntityEventHandler<TButton, AuxiliaryEvent, &TButton::OnUpdate>(registry_);
  SubscribeEvents(ReceiverTypeId<TButton>());

  registry_.Emplace<RColor>(entity_);
  registry_.Emplace<TQuenvalineObject*>(entity_, Get());
  registry_.Emplace<TButton*>(entity_, this);
  registry_.Emplace<RTransform>(entity_);
  registry_.Emplace<RAlphaField>(entity_, RAlphaField{static_cast<uint32_t>(fButtonVisibility)});
  ApplyPolygon();
  // Needed before SetActive, which decides by the pictures' paths whether the button is drawn.
  AssignPictures();
  ApplyRenderProperties();
  registry_.Emplace<RSprite>(entity_, RSprite{inactivePicture_.get()});
  // A fresh entity has no EActive, so a false condition returns at once and leaves the button
  // undrawn.
  SetActive(EvaluateCondition());
  AddEventHandler(this, false);
  ObserveSprites();
  UpdateConditionLinks(Get(), this, fButtonCondition, fButtonValue, conditionLinks_);
  registry_.Get<RColor>(entity_)->alpha = OpacityOfPercent(GetInt(fButtonVisibility));
}

TButton::~TButton() {
  // Comes first, so that the OnDestroy hooks still find the entity, the links and the animations
  // in place.
  EndBehaviours(behaviours_);
  RemoveEventHandler(this);
  GetLink(fButtonInactiveSprite).RemoveEventHandler(this);
  GetLink(fButtonActiveSprite).RemoveEventHandler(this);
  ReleaseConditionLinks(Get(), this, fButtonValue, conditionLinks_);
  // Kept because the animations are released by this id after the entity has been destroyed.
  const EntityId entity = entity_;
  DestroyOwnEntity();
  RemoveAnimationOwner(components_, currentAnimation_, entity);
  ResetInteraction(components_);
  for (TGAnimation* animation : otherAnimations_) RemoveAnimationOwner(components_, animation, entity);
}

void TButton::LoadComponents(const TComponentContext& context) {
  // The call below needs its leading ::, as the plain name would find this method instead of the
  // free function.
  TComponentOwner owner{*this, entity_, this, ownShader_, behaviours_, context};
  ::LoadComponents(kComponentFields, owner);
}

const TSprite& TButton::GetActivePicture() const { return *activePicture_; }

const TSprite& TButton::GetInactivePicture() const { return *inactivePicture_; }

// The EActive component is the only record of the state; there is no separate flag to keep in
// step.
bool TButton::IsActive() const { return registry_.Has<EActive>(entity_); }

bool TButton::EvaluateCondition() const { return EvaluateConditionAndValue(Get(), kButtonCondition); }

// Swaps only the picture the sprite points at; EActive and ERenderable stay as they are.
void TButton::SetSpriteActive(bool active) {
  if (RSprite* sprite = registry_.Get<RSprite>(entity_)) sprite->sprite = active ? activePicture_.get() : inactivePicture_.get();
}

// Clears the ownership, the pointer and the component together, so that RAnimation never outlasts
// the button's hold on the animation.
void TButton::StopCurrentAnimation() {
  RemoveAnimationOwner(components_, currentAnimation_, entity_);
  currentAnimation_ = nullptr;
  registry_.Remove<RAnimation>(entity_);
}

void TButton::SetActive(bool active) {
  // A repeated call with the same state does nothing, so it does not restart a running animation.
  if (IsActive() == active) return;
  StopCurrentAnimation();
  if (!active) {
    registry_.Remove<ERenderable>(entity_);
    registry_.Remove<EActive>(entity_);
    activePicture_->ReleaseTexture();
    inactivePicture_->ReleaseTexture();
    return;
  }
  // Without a picture path the button is active but not drawn, unless it has an animation: that
  // adds ERenderable further down.
  if (activePicture_->GetPath().IsSet() || inactivePicture_->GetPath().IsSet()) AddIfMissing<ERenderable>(registry_, entity_);
  AddIfMissing<EActive>(registry_, entity_);
  TQelObjRef animation = GetLink(fButtonAnimation);
  if (animation.IsNull()) return;
  currentAnimation_ = StartOwnedAnimation(components_, animation.Get(), entity_);
  if (currentAnimation_) registry_.Emplace<RAnimation>(entity_, RAnimation{currentAnimation_});
  AddIfMissing<ERenderable>(registry_, entity_);
}

void TButton::RestartAnimationIfStopped() {
  if (!IsActive() || GetLink(fButtonAnimation).IsNull() || currentAnimation_) return;
  // SetActive(true) alone would return at once on an active button; only the way through false
  // reaches the start of the animation. It also releases both pictures' textures.
  SetActive(false);
  SetActive(true);
}

// Leaves the button active with no current animation, which is the state RestartAnimationIfStopped
// looks for.
void TButton::StopAnimations() {
  RemoveAnimationOwner(components_, currentAnimation_, entity_);
  for (TGAnimation* animation : otherAnimations_) RemoveAnimationOwner(components_, animation, entity_);
  otherAnimations_.clear();
  currentAnimation_ = nullptr;
  registry_.Remove<RAnimation>(entity_);
  registry_.Remove<RAnimations>(entity_);
}

// Assigns into the existing picture objects rather than replacing them, so the pointer held by
// RSprite stays valid.
void TButton::AssignPictures() {
  *activePicture_ = GetLink(fButtonActiveSprite).GetSprite(fSpriteSprite);
  *inactivePicture_ = GetLink(fButtonInactiveSprite).GetSprite(fSpriteSprite);
}

// Only attaches to the sprites linked now; taking the handler off a former sprite is left to
// OnFieldChanged.
void TButton::ObserveSprites() {
  GetLink(fButtonInactiveSprite).AddEventHandler(this, false);
  GetLink(fButtonActiveSprite).AddEventHandler(this, false);
}

void TButton::ApplyRenderProperties() { SetEntityRenderProperties(registry_, Get(), entity_, kButtonRenderFields, ownShader_.get()); }

void TButton::ApplyPolygon() {
  TPointList points;
  GetPointList(fButtonPolygon, points);
  SetInteractionPolygon(registry_, entity_, Get(), points);
}

// Receives changes of the button's own fields and of the objects it observes, such as its sprites,
// so the field id alone tells what to redo.
void TButton::OnFieldChanged(int fieldId, TQuenvalineObject* object) {
  switch (fieldId) {
    case fButtonActiveSprite:
    case fButtonInactiveSprite:
      // The handler comes off the object passed in before ObserveSprites attaches it to the
      // sprites the links name now.
      if (object) object->RemoveEventHandler(this);
      [[fallthrough]];
    case fSpriteSprite:
      ObserveSprites();
      AssignPictures();
      break;
    case fButtonPolygon:
      ApplyPolygon();
      break;
    case fConditionValue:
    case fValueInt:
    case fButtonValueOperator:
    case fButtonValueInt:
      // The owning interface does the refresh; a button without an owner does not react to these
      // fields.
      if (owner_) owner_->Refresh(true);
      break;
    case fButtonCondition:
      UpdateConditionLinks(Get(), this, fButtonCondition, fButtonValue, conditionLinks_);
      break;
    case fButtonValue:
      if (object) object->RemoveEventHandler(this);
      GetLink(fButtonValue).AddEventHandler(this, false);
      break;
    case fButtonRotation:
    case fButtonRotationCenter:
    case fButtonShaderSet:
    case fButtonMatrixId:
    case fButtonScaleX:
    case fButtonScaleY:
    case fButtonOffset:
      ApplyRenderProperties();
      break;
    case fButtonScale:
      // The render properties read only the two axis fields, so the common scale is copied to
      // both: 1.5 gives X 1.5 and Y 1.5.
      SetFloat(fButtonScaleX, GetFloat(fButtonScale), smChanged);
      SetFloat(fButtonScaleY, GetFloat(fButtonScale), smChanged);
      break;
    case fButtonVisibility:
      if (RColor* color = registry_.Get<RColor>(entity_)) color->alpha = OpacityOfPercent(GetInt(fButtonVisibility));
      break;
    default:
      break;
  }
}

void TButton::OnAnimationStarted(TButton& button, void* payload) {
  TGAnimation* animation = static_cast<TGAnimation*>(payload);
  if (!animation) return;
  TEntityRegistry& registry = button.registry_;
  TQuenvalineObject* data = GetRunningAnimationData(button.components_, animation);
  // An animation made from the object in fButtonAnimation becomes the current one; whatever else
  // starts on this entity joins the others.
  if (data && button.GetLink(fButtonAnimation) == data) {
    // SetActive may already have stored this same animation; releasing it then would drop the one
    // that has just started.
    if (button.currentAnimation_ != animation) RemoveAnimationOwner(button.components_, button.currentAnimation_, button.entity_);
    button.currentAnimation_ = animation;
    PutComponent(registry, button.entity_, RAnimation{animation});
  } else {
    std::vector<TGAnimation*>& others = button.otherAnimations_;
    // An animation reported twice is listed once.
    if (std::find(others.begin(), others.end(), animation) != others.end()) return;
    others.push_back(animation);
    // The component holds the list's address, so it is added once and sees later additions by
    // itself.
    if (!registry.Has<RAnimations>(button.entity_)) registry.Emplace<RAnimations>(button.entity_, RAnimations{&others});
  }
  AddIfMissing<ERenderable>(registry, button.entity_);
}

void TButton::OnAnimationRemoved(TButton& button, void* payload) {
  if (!payload) return;
  TGAnimation* animation = static_cast<TGAnimation*>(payload);
  // The pointer is only compared, never followed, so this does not depend on the animation's
  // contents.
  if (animation == button.currentAnimation_) {
    button.currentAnimation_ = nullptr;
    button.registry_.Remove<RAnimation>(button.entity_);
  }
  std::vector<TGAnimation*>& others = button.otherAnimations_;
  const size_t before = others.size();
  others.erase(std::remove(others.begin(), others.end(), animation), others.end());
  // RAnimations goes with the last entry; a list that was empty before has nothing to take away.
  // ERenderable stays.
  if (before != 0 && others.empty()) button.registry_.Remove<RAnimations>(button.entity_);
}

// Runs the hooks whether or not the button is active; the same holds for OnUpdate.
void TButton::OnFixedUpdate(TButton& button, void*) {
  ForEachBehaviour(button.behaviours_, [&](TComponentBehaviour& behaviour) { behaviour.FixedUpdate(); });
}

// The event's payload goes to each behaviour as it came, without being read here.
void TButton::OnUpdate(TButton& button, void* value) {
  ForEachBehaviour(button.behaviours_, [&](TComponentBehaviour& behaviour) { behaviour.Update(value); });
}
