// A scene object's entity: built from the object's fields, activated by its condition, and
// kept in step with its fields and with the animations that run on it.
#include "scene/objects/object.h"

#include "assets/pictures/pictureio.h"
#include "data/game/game_fields.h"
#include "ecs/condition_links.h"
#include "ecs/entity_helpers.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "graphics/shader.h"
#include "scene/component_context.h"
#include "scene/component_walk.h"
#include "scene/interface_entity.h"
#include "scene/objects/object_host.h"

#include <algorithm>

namespace {

// Used by the constructor and by Reevaluate, so the first activation and later ones are judged by
// the same fields.
const TConditionFields kConditionFields{fObjectCondition, fObjectConditionNegate, fObjectValue, fObjectValueInt,
                                        fObjectValueOperator};
const TRenderPropertyFields kRenderFields{fObjectRotation, fObjectRotationCenter, fObjectScaleX, fObjectScaleY,
                                          fObjectOffset,   fObjectMatrixId,       fObjectShaderSet};
const TComponentFields kComponentFields{fObjectComponents, fObjectOffset, fObjectRotationCenter, fObjectRotation,
                                        fObjectScale,      kObjectBehaviour, true};

// Ignores a null animation and a missing animations service, so callers need not test either.
void RemoveOwner(TObjectAnimations* animations, TGAnimation* animation, EntityId entity) {
  if (animation && animations) animations->RemoveOwner(animation, entity);
}

/// The object linked by the field; null for an empty link or a deleted object.
TQuenvalineObject* Linked(const TQelObjRef& object, int32_t fieldId) {
  TQuenvalineObject* linked = object.IsNull() ? nullptr : object.Get()->GetLink(fieldId);
  return linked && !linked->IsNull() ? linked : nullptr;
}

// These two adapt the registry's untyped payload to the member functions, which take a typed
// animation.
void HandleStarted(TObject& object, void* argument) { object.OnAnimationStarted(static_cast<TGAnimation*>(argument)); }
void HandleRemoved(TObject& object, void* argument) { object.OnAnimationRemoved(static_cast<TGAnimation*>(argument)); }

}  // namespace

// The base components come first because later steps look them up: UpdateWalkPosition, for one,
// writes only into an EWalkPosition that already exists. Activation follows once picture, opacity
// and transform are in place.
TObject::TObject(const TComponentContext& components, const TQelObjRef& object)
    : TEntityOwner(components.registry), TQelObjRef(object), components_(components), picture_(std::make_unique<TPictureIO>()) {
  RegisterEntityEventHandler<TObject, AnimationRemovedEvent, HandleRemoved>(registry_);
  RegisterEntityEventHandler<TObject, AnimationStartedEvent, HandleStarted>(registry_);
  RegisterEntityEventHandler<TObject, PhysicsStepEvent, &TObject::OnFixedUpdate>(registry_);
  RegisterEntityEventHandler<TObject, AuxiliaryEvent, &TObject::OnUpdate>(registry_);
  RegisterEntityEventHandler<TObject, ContactBeginEvent, &TObject::OnContact>(registry_);
  RegisterEntityEventHandler<TObject, ContactEndEvent, &TObject::OnContactEnd>(registry_);
  SubscribeEvents(ReceiverTypeId<TObject>());

  registry_.Emplace<TObject*>(entity_, this);
  registry_.Emplace<TQuenvalineObject*>(entity_, Get());
  AssignSprite();
  // The component holds the raw pointer, so AssignSprite later changes the picture in place and
  // the entity shows the new one without a new RSprite.
  registry_.Emplace<RSprite>(entity_, picture_.get());
  registry_.Emplace<RTransform>(entity_);
  registry_.Emplace<RAlphaField>(entity_, static_cast<uint32_t>(fObjectVisibility));
  // White with the visibility as alpha: 50 gives 0.5, and 130 is clamped to 100 and gives 1.0.
  if (RColor* color = registry_.Emplace<RColor>(entity_, 1.0f, 1.0f, 1.0f, 1.0f))
    color->alpha = static_cast<float>(std::clamp(GetInt(fObjectVisibility), 0, 100)) * 0.01f;
  SetEntityAlpha(registry_, entity_, GetInt(fObjectDestVisibility), GetInt(fObjectTimeToDestVisibility));
  TPointList polygon;
  GetPointList(fObjectPolygon, polygon);
  SetInteractionPolygon(registry_, entity_, Get(), polygon);
  registry_.Emplace<EWalkPosition>(entity_);
  UpdateWalkPosition();
  // A first depth only: TGScene::PrepareObjects raises it when it does not exceed the depth of the
  // object made before.
  if (EParent* parent = registry_.Get<EParent>(entity_)) parent->z = static_cast<float>(GetInt(fObjectCenter));
  UpdateScrollFactor();
  UpdateRenderProperties();
  SetActive(EvaluateConditionAndValue(Get(), kConditionFields));
  if (!IsNull()) {
    Get()->AddEventHandler(this, false);
    // The sprite object is observed as well, so that a change of its fSpriteSprite reaches
    // OnFieldChanged.
    if (TQuenvalineObject* sprite = Linked(*this, fObjectSprite)) sprite->AddEventHandler(this, false);
  }
  UpdateConditionLinks(Get(), this, fObjectCondition, fObjectValue, conditionLinks_);
  registry_.Emplace<ESnoopField>(entity_, static_cast<int32_t>(fObjectSnoopAnimation),
                                static_cast<int32_t>(fObjectSnoopAnimationPos));
  SetLightmapAffected(GetBool(fObjectLightmapAffected));
  // Components are loaded last, onto an entity that has its base components. ownShader_ and
  // behaviours_ are handed along for the loading to fill.
  TComponentOwner owner{*this, entity_, this, ownShader_, behaviours_, components};
  LoadComponents(kComponentFields, owner);
}

// Behaviours end first, while the entity, the links and the animations still exist. The handlers
// come off the object and its sprite next, so neither calls back into a destroyed TObject.
TObject::~TObject() {
  EndBehaviours(behaviours_);
  ReleaseConditionLinks(Get(), this, fObjectValue, conditionLinks_);
  if (!IsNull()) {
    Get()->RemoveEventHandler(this);
    if (TQuenvalineObject* sprite = Linked(*this, fObjectSprite)) sprite->RemoveEventHandler(this);
  }
  // Copied because the animations are told to drop this owner only after the entity has been
  // destroyed.
  const EntityId entity = entity_;
  DestroyOwnEntity();
  RemoveOwner(components_.animations, currentAnimation_, entity);
  if (TObjectInteraction* interaction = components_.interaction) interaction->ResetInteractionState();
  for (TGAnimation* animation : otherAnimations_) RemoveOwner(components_.animations, animation, entity);
}

bool TObject::IsActive() const { return registry_.Has<EActive>(entity_); }

// Nothing happens when the state already matches, so a condition evaluated again with the same
// result does not restart a running animation. Deactivating gives up the own animation but leaves
// otherAnimations_ alone.
void TObject::SetActive(bool active) {
  if (IsActive() == active) return;
  if (!active) {
    registry_.Remove<ERenderable>(entity_);
    registry_.Remove<EActive>(entity_);
    registry_.Remove<RAnimation>(entity_);
    RemoveOwner(components_.animations, currentAnimation_, entity_);
    picture_->ReleaseTexture();
    currentAnimation_ = nullptr;
    return;
  }
  // An object with neither a picture path nor one of these components is activated without
  // becoming renderable; a starting animation can still make it so.
  const bool showsSomething = picture_->GetPath().IsSet() || registry_.Has<RText>(entity_) ||
                              registry_.Has<RMovie>(entity_) || registry_.Has<RParticles>(entity_) ||
                              registry_.Has<RObjBehRender>(entity_);
  if (showsSomething) AddIfMissing<ERenderable>(registry_, entity_);
  AddIfMissing<EActive>(registry_, entity_);
  // OnAnimationStarted can record an animation while the object is inactive, so a leftover one is
  // released before the own animation is started.
  RemoveOwner(components_.animations, currentAnimation_, entity_);
  currentAnimation_ = nullptr;
  registry_.Remove<RAnimation>(entity_);
  TQuenvalineObject* own = Linked(*this, fObjectAnimation);
  // The linked animation has to be in the object's fObjectAnimations list too, or it is not
  // started.
  if (!own || !Get()->HasLinkTo(fObjectAnimations, *own)) return;
  TObjectAnimations* animations = components_.animations;
  if (!animations) return;
  AddIfMissing<ERenderable>(registry_, entity_);
  currentAnimation_ = animations->AddAnimation(TQelObjRef(own), entity_, 0, -1, 100.0f);
  // PutComponent overwrites an RAnimation that is already there, where a plain Emplace would add
  // one.
  if (currentAnimation_) PutComponent(registry_, entity_, RAnimation{currentAnimation_});
}

void TObject::SetLightmapAffected(bool affected) {
  // The comparison keeps the tag from being added twice or removed when absent.
  if (registry_.Has<RLightmapAffected>(entity_) == affected) return;
  if (affected) registry_.Emplace<RLightmapAffected>(entity_);
  else registry_.Remove<RLightmapAffected>(entity_);
}

// Sorts a started animation by its data: the one linked in fObjectAnimation becomes the current
// animation, any other joins otherAnimations_. It does not look at EActive, so an inactive object
// records them too.
void TObject::OnAnimationStarted(TGAnimation* animation) {
  TObjectAnimations* animations = animation ? components_.animations : nullptr;
  if (!animations) return;
  TQuenvalineObject* own = Linked(*this, fObjectAnimation);
  if (own && animations->GetAnimationData(animation).Get() == own) {
    // A different instance of the own animation loses this owner before its pointer is
    // overwritten; the same instance is kept.
    if (currentAnimation_ && currentAnimation_ != animation) RemoveOwner(components_.animations, currentAnimation_, entity_);
    currentAnimation_ = animation;
    PutComponent(registry_, entity_, RAnimation{animation});
  } else {
    // A second start notice for a known animation must not add it twice.
    if (std::find(otherAnimations_.begin(), otherAnimations_.end(), animation) != otherAnimations_.end()) return;
    otherAnimations_.push_back(animation);
    // The component points at the member vector, so later additions show without touching it. The
    // vector must outlive the entity, which the destructor body ensures by destroying the entity
    // before the members.
    PutComponent(registry_, entity_, RAnimations{&otherAnimations_});
  }
  AddIfMissing<ERenderable>(registry_, entity_);
}

void TObject::OnAnimationRemoved(TGAnimation* animation) {
  // A snooped animation ends only the snooping: the return leaves the current and the other
  // animations as they are.
  if (const RSnoop* snoop = registry_.Get<RSnoop>(entity_); snoop && snoop->animation == animation) {
    registry_.Remove<RSnoop>(entity_);
    return;
  }
  if (currentAnimation_ == animation) {
    currentAnimation_ = nullptr;
    registry_.Remove<RAnimation>(entity_);
  }
  // The component goes with the last entry, so RAnimations is not left pointing at an empty list.
  std::erase(otherAnimations_, animation);
  if (otherAnimations_.empty()) registry_.Remove<RAnimations>(entity_);
}

// Without a linked sprite the picture is set to an empty TSprite, which clears what was shown
// before.
void TObject::AssignSprite() {
  TQuenvalineObject* sprite = Linked(*this, fObjectSprite);
  *picture_ = sprite ? sprite->GetSprite(fSpriteSprite) : TSprite();
}

// The walk position is the sum of position and offset: position (300, 200) with offset (0, -20)
// gives (300, 180). Changes of either field therefore lead back here.
void TObject::UpdateWalkPosition() {
  if (EWalkPosition* walk = registry_.Get<EWalkPosition>(entity_)) {
    const TPoint position = GetPoint(fObjectPosition) + GetPoint(fObjectOffset);
    *walk = EWalkPosition{position.x, position.y};
  }
}

// A factor of 100 on both axes is stored as no component at all. 50 and 100 give
// RScrollFactor{0.5, 1.0}.
void TObject::UpdateScrollFactor() {
  const int32_t x = GetInt(fObjectScrollFactorX);
  const int32_t y = GetInt(fObjectScrollFactorY);
  if (x == 100 && y == 100) registry_.Remove<RScrollFactor>(entity_);
  else PutComponent(registry_, entity_, RScrollFactor{static_cast<float>(x) * 0.01f, static_cast<float>(y) * 0.01f});
}

void TObject::UpdateRenderProperties() { SetEntityRenderProperties(registry_, Get(), entity_, kRenderFields, ownShader_.get()); }

// Activation can make an object appear or vanish under a resting pointer, so the last mouse move
// is handled again to bring hover and action text up to date.
void TObject::Reevaluate() {
  SetActive(EvaluateConditionAndValue(Get(), kConditionFields));
  if (TObjectInteraction* interaction = components_.interaction) interaction->RepeatLastMouseMove();
}

// Hears the object itself and the linked objects it observes, so the cases mix field ids of
// objects, sprites, conditions and values.
void TObject::OnFieldChanged(int fieldId, TQuenvalineObject* object) {
  switch (fieldId) {
    case fObjectCondition:
      UpdateConditionLinks(Get(), this, fObjectCondition, fObjectValue, conditionLinks_);
      break;
    case fObjectSprite:
      // The argument is the sprite linked before. Its handler is taken off so that the old sprite
      // no longer changes this object, then the new one is observed.
      if (object) object->RemoveEventHandler(this);
      if (TQuenvalineObject* sprite = Linked(*this, fObjectSprite)) sprite->AddEventHandler(this, false);
      AssignSprite();
      break;
    case fSpriteSprite:
      AssignSprite();
      break;
    // Changes in what the condition compares, whether in a linked object or in this one, can
    // switch the object on or off.
    case fConditionValue:
    case fValueInt:
    case fObjectValueOperator:
    case fObjectValueInt:
      Reevaluate();
      break;
    case fObjectValue:
      // As with the sprite, observation moves from the previously linked value to the new one.
      if (object) object->RemoveEventHandler(this);
      if (TQuenvalineObject* value = Linked(*this, fObjectValue)) value->AddEventHandler(this, false);
      break;
    case fObjectScrollFactorX:
    case fObjectScrollFactorY:
      UpdateScrollFactor();
      break;
    case fObjectPosition:
      UpdateWalkPosition();
      break;
    case fObjectVisibility:
      // The target is set to the same value so that no older target remains. That write can itself
      // run the case below with the object's fade time, so the call with time 0 comes afterwards.
      SetInt(fObjectDestVisibility, GetInt(fObjectVisibility), smChanged);
      SetEntityAlpha(registry_, entity_, GetInt(fObjectVisibility), 0);
      break;
    case fObjectDestVisibility:
      SetEntityAlpha(registry_, entity_, GetInt(fObjectDestVisibility), GetInt(fObjectTimeToDestVisibility));
      break;
    case fObjectOffset:
    case fObjectRotation:
    case fObjectRotationCenter:
    case fObjectShaderSet:
    case fObjectMatrixId:
    case fObjectScaleX:
    case fObjectScaleY:
      UpdateRenderProperties();
      // The offset is part of the walk position, so it is refreshed together with the render
      // properties.
      UpdateWalkPosition();
      break;
    case fObjectScale:
      // The single scale is written to both axes, whose own changes then run the case above.
      SetFloat(fObjectScaleX, GetFloat(fObjectScale), smChanged);
      SetFloat(fObjectScaleY, GetFloat(fObjectScale), smChanged);
      break;
    case fObjectLightmapAffected:
      SetLightmapAffected(GetBool(fObjectLightmapAffected));
      break;
    default:
      break;
  }
}

// Static so that the constructor can register it as an event handler; it reaches the behaviours
// through the object it is given.
void TObject::OnFixedUpdate(TObject& object, void*) {
  ForEachBehaviour(object.behaviours_, [&](TComponentBehaviour& behaviour) { behaviour.FixedUpdate(); });
}

void TObject::OnUpdate(TObject& object, void* value) {
  ForEachBehaviour(object.behaviours_, [&](TComponentBehaviour& behaviour) { behaviour.Update(value); });
}

// The contact is handed on untouched; only the behaviours interpret it.
void TObject::OnContact(TObject& object, void* contact) {
  ForEachBehaviour(object.behaviours_, [&](TComponentBehaviour& behaviour) { behaviour.OnContact(contact); });
}

void TObject::OnContactEnd(TObject& object, void* contact) {
  ForEachBehaviour(object.behaviours_, [&](TComponentBehaviour& behaviour) { behaviour.OnContactEnd(contact); });
}
