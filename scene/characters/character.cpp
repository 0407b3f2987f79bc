// A running character's life: its entity, outfit lists, placement on a scene, way system and
// action areas.
#include "scene/characters/character.h"

#include "base/planegeometry.h"
#include "data/game/game_actions.h"
#include "data/game/game_fields.h"
#include "ecs/entity_helpers.h"
#include "ecs/eparent.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/action_starter.h"
#include "scene/behaviour_components.h"
#include "scene/characters/actionareas.h"
#include "scene/characters/character_host.h"
#include "scene/scene_host.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Ties a character's data object to an entity and keeps its position, outfit, animations and areas
// in step. The constructor attaches components and event handlers; the handlers report animation
// starts and removals to the character and drive its behaviours. SetOutfit rebuilds the animation
// lists, PlaceOnScene moves the character to a scene, and both finish in UpdateState. The position
// lives in position_, the float pair, entity components and a data field, so a move has to reach
// each of them.
TString gDirectionHook;

void HandleStarted(TGCharacter& character, void* payload) {
  character.OnAnimationStarted(static_cast<TGAnimation*>(payload));
}
void HandleRemoved(TGCharacter& character, void* payload) {
  character.OnAnimationRemoved(static_cast<TGAnimation*>(payload));
}

void FixedUpdateBehaviours(TGCharacter& character, void*) {
  ForEachBehaviour(character.GetBehaviours(), [](TComponentBehaviour& behaviour) { behaviour.FixedUpdate(); });
}
void UpdateBehaviours(TGCharacter& character, void* value) {
  character.NotifyStateChange();
  ForEachBehaviour(character.GetBehaviours(), [&](TComponentBehaviour& behaviour) { behaviour.Update(value); });
}

}  // namespace

void TGCharacter::NotifyStateChange() {
  // Compares with the last state reported, so changes between two calls merge: standing, talking
  // and standing again goes unreported.
  if (state_ == heardState_) return;
  // Recorded before the calls, so a behaviour that leads back here does not hear the same change
  // twice.
  heardState_ = state_;
  ForEachBehaviour(behaviours_, [](TComponentBehaviour& behaviour) { behaviour.OnStateChange(); });
}

void SetCharacterDirectionHook(const TString& function) { gDirectionHook = function; }
const TString& GetCharacterDirectionHook() { return gDirectionHook; }

int32_t OppositeDirection(int32_t direction) { return direction < 180 ? direction + 180 : direction - 180; }
// Reflects across the line through 90 and 270: 30 gives 150, 200 gives 340, and 90 stays 90. The
// split at 181 keeps results within 0 to 359.
int32_t MirrorDirection(int32_t direction) { return direction < 181 ? 180 - direction : 540 - direction; }
// The shorter way round: for 350 and 10 the candidates are 340, 20 and 700, so the distance is 20.
int32_t AngleDistance(int32_t a, int32_t b) {
  return std::min({std::abs(a - b), std::abs(a - b - 360), std::abs(a - b + 360)});
}

TGCharacter::TGCharacter(const TCharacterContext& context, const TQelObjRef& character, const TQelObjRef& scene)
    : TEntityOwner(context.registry), TQelObjRef(character), context_(context) {
  registry_.Emplace<RTransform>(entity_);
  registry_.Emplace<RAlphaField>(entity_, static_cast<uint32_t>(fCharacterVisibility));
  registry_.Emplace<EInteractable>(entity_);
  registry_.Emplace<EInteractWithAnimation>(entity_);
  // The entity now holds raw pointers to this object and, below, to its way system, so the object
  // must stay at its address while the entity lives.
  registry_.Emplace<TGCharacter*>(entity_, this);
  registry_.Emplace<TGWaySystem*>(entity_, &waySystem_);
  registry_.Emplace<EWalkPosition>(entity_);
  if (GetBool(fCharacterActive)) registry_.Emplace<EActive>(entity_);
  registry_.Emplace<RLightmapAffected>(entity_);
  RegisterEntityEventHandler<TGCharacter, AnimationStartedEvent, HandleStarted>(registry_);
  RegisterEntityEventHandler<TGCharacter, AnimationRemovedEvent, HandleRemoved>(registry_);
  RegisterEntityEventHandler<TGCharacter, PhysicsStepEvent, FixedUpdateBehaviours>(registry_);
  RegisterEntityEventHandler<TGCharacter, AuxiliaryEvent, UpdateBehaviours>(registry_);
  SubscribeEvents(ReceiverTypeId<TGCharacter>());
  ApplyShader();
  registry_.Emplace<RColor>(entity_, 1.0f, 1.0f, 1.0f, 1.0f);
  registry_.Emplace<TQuenvalineObject*>(entity_, Get());
  SetInt(fCharacterState, csStanding, smChangedSilent);
  if (!scene.IsNull()) SetLink(fCharacterScene, scene, false);
  SetInt(fCharacterAnimState, eNoAnim, smChangedSilent);
}

TGCharacter::~TGCharacter() {
  // Behaviours end first, while the entity and the animations still exist; the entity goes last
  // because the steps between may use it.
  EndBehaviours(behaviours_);
  StopWalkingSound();
  currentAnimation_ = nullptr;
  StopAnimation(0);
  UnloadOutfitAnimations();
  DestroyOwnEntity();
}

bool TGCharacter::IsOnCurrentScene() const {
  TSceneGameControl* control = context_.scene;
  TQuenvalineObject* game = control ? control->GetGameObject() : nullptr;
  if (!game) return false;
  return GetLink(fCharacterScene) == game->GetLink(fGameCurrentScene);
}

void TGCharacter::ApplyShader() {
  TRenderPropertyFields fields;
  fields.shader = fCharacterShaderSet;
  SetEntityRenderProperties(registry_, Get(), entity_, fields, nullptr);
}

void TGCharacter::ReloadSettings() {
  // SetOutfit returns at once when this outfit is already set, so a reload does not rebuild the
  // animation lists.
  SetOutfit(GetLink(fCharacterCurrentOutfit));
  SetCommentSet(GetLink(fCharacterCurrentCommentSet));
  walkingSound_ = GetPath(fCharacterWalkingSound);
  hasWalkingSound_ = walkingSound_.IsSet();
  ChooseRandomIdleTime();
  walkTimer_ = 0;
}

void TGCharacter::SetPosition(const TPoint& position) {
  position_ = position;
  if (EWalkPosition* walk = registry_.Get<EWalkPosition>(entity_)) walk->x = position.x, walk->y = position.y;
  // The z of the parent link follows y: a character at y 240 gets z 240.
  if (EParent* parent = registry_.Get<EParent>(entity_)) parent->z = static_cast<float>(position.y);
}

void TGCharacter::StorePosition() { SetPoint(fCharacterPosition, position_, smChangedSilent); }

void TGCharacter::PlaceOnScene(const TQelObjRef& scene, const TPoint& position, int32_t direction) {
  if (!(GetLink(fCharacterScene) == scene)) SetLink(fCharacterScene, scene, false);
  SetPosition(position);
  StorePosition();
  floatX_ = static_cast<float>(position.x);
  floatY_ = static_cast<float>(position.y);
  // A direction of -1 keeps the present one, both index and field.
  if (direction != -1) {
    directionIndex_ = ChooseDirectionIndex(direction, GetInt(fCharacterAnimState));
    SetInt(fCharacterDirection, direction, smChangedSilent);
  }
  // The walk ends before state_ is stored, so the field gets the state that EndWalk leaves.
  EndWalk();
  SetInt(fCharacterState, state_, smChangedSilent);
  StopAnimation(0);
  SetWaySystem(scene.GetLink(fSceneCurrentWaySystem), false);
  // Forgets the areas of the old place without leave events; UpdateActionAreas then reports an
  // enter for each area at the new position, even one the character was already in.
  currentAreas_.clear();
  UpdateActionAreas();
  UpdateState();
}

void TGCharacter::SetWaySystem(const TQelObjRef& waySystem, bool rebuild) {
  hasWalkableArea_ = waySystem_.Load(waySystem);
  if (rebuild) waySystem_.RebuildScaleTable();
  // States other than 0 and standing, talking included, go through StopWalking once the new way
  // system is loaded.
  if (state_ != 0 && state_ != csStanding) StopWalking();
}

void TGCharacter::LoadOutfitList(int32_t listField, TQelObjList& animations, std::vector<int32_t>& directions) {
  TQelObjList list;
  outfit_.GetLinkList(listField, kStoredOrder, list);
  for (TQuenvalineObject* animation : list) {
    // A null entry is skipped before either list grows, so directions[i] belongs to animations[i].
    // Both are only appended to; SetOutfit clears them first.
    if (!animation) continue;
    directions.push_back(animation->GetInt(fAnimationDirection));
    animation->SetBool(fAnimationMove, true, smChanged);
    animation->SetInt(fAnimationNumberOfLoops, 0, smChanged);
    animations.PushBack(animation);
  }
}

void TGCharacter::SetOutfit(const TQelObjRef& outfit) {
  if (outfit == outfit_.Get()) return;
  if (animationModes_[0] != eCharacterAnim) StopAnimation(0);
  // Must run before the lists are cleared, since it walks them to find the old outfit's
  // animations.
  if (unloadOnOutfitChange_) UnloadOutfitAnimations();
  outfit_ = outfit;
  StopAnimation(0);
  for (TQelObjList* list : {&walkAnimations_, &talkAnimations_, &standingAnimations_, &turnAnimations_}) list->Clear();
  walkDirections_.clear();
  talkDirections_.clear();
  standingDirections_.clear();
  turnDirections_.clear();
  rotationAnimation_.Release();
  LoadOutfitList(fOutfitTalkAnimations, talkAnimations_, talkDirections_);
  LoadOutfitList(fOutfitStandingAnimations, standingAnimations_, standingDirections_);
  LoadOutfitList(fOutfitWalkAnimations, walkAnimations_, walkDirections_);
  TQelObjList turns;
  outfit_.GetLinkList(fOutfitTurnAnimations, kStoredOrder, turns);
  for (TQuenvalineObject* turn : turns) {
    if (!turn) continue;
    const int32_t from = turn->GetInt(fAnimationDirection);
    const int32_t to = turn->GetInt(fAnimationEndDirection);
    // A turn that ends where it starts is kept apart as the rotation animation; if the list has
    // several, the last one wins.
    if (from == to) {
      turn->SetInt(fAnimationNumberOfLoops, 2, smChanged);
      rotationAnimation_ = TQelObjRef(turn);
      continue;
    }
    turn->SetInt(fAnimationNumberOfLoops, 1, smChanged);
    turnDirections_.emplace_back(from, to);
    turnAnimations_.PushBack(turn);
  }
  if (IsOnCurrentScene()) PreloadOutfitAnimations();
  // The old index pointed into the old outfit's lists, so it is chosen anew before UpdateState.
  directionIndex_ = ChooseDirectionIndex(GetInt(fCharacterDirection), GetInt(fCharacterAnimState));
  TCharacterGameControl* control = context_.control;
  // Asks the control, so a character whose outfit changes in mid-speech goes on talking.
  if (control && control->IsCharacterTalking(*this)) state_ = csTalking;
  UpdateState();
}

void TGCharacter::PreloadOutfitAnimations() {
  TCharacterAnimations* animations = context_.animations;
  if (!animations) return;
  for (const TQelObjList* list : {&walkAnimations_, &talkAnimations_, &standingAnimations_})
    for (TQuenvalineObject* animation : *list) animations->PreloadAnimation(animation);
}

void TGCharacter::UnloadOutfitAnimations() {
  TCharacterAnimations* animations = context_.animations;
  if (!animations) return;
  const int32_t state = state_;
  // Code called back during the unloads sees state 0 instead of the real state, which is restored
  // afterwards.
  state_ = 0;
  for (const TQelObjList* list : {&walkAnimations_, &talkAnimations_, &standingAnimations_})
    for (TQuenvalineObject* animation : *list) animations->UnloadAnimation(animation);
  state_ = state;
}

void TGCharacter::ApplyActive(bool active) {
  const bool has = registry_.Has<EActive>(entity_);
  // The current animation is released while the entity still has EActive.
  if (has && currentAnimation_ && !active) ReleaseCurrent();
  if (active && !has) registry_.Emplace<EActive>(entity_);
  if (!active && has) registry_.Remove<EActive>(entity_);
}

void TGCharacter::StopAllAnimations() {
  TCharacterAnimations* animations = context_.animations;
  if (animations && currentAnimation_) animations->RemoveOwner(currentAnimation_, entity_);
  currentAnimation_ = nullptr;
  if (animations)
    for (TGAnimation* layered : layeredAnimations_) animations->RemoveOwner(layered, entity_);
  layeredAnimations_.clear();
  // One entry must remain: SetOutfit reads animationModes_[0] without checking the size.
  animationModes_.resize(1);
  registry_.Remove<RAnimation>(entity_);
  registry_.Remove<RAnimations>(entity_);
}

// Compares the areas at position_ with those of the last call and fires the difference: going from
// A and B to B and C gives leave A, then enter C, and nothing for B.
void TGCharacter::UpdateActionAreas() {
  const TSceneActionAreaList* areas = FindSceneActionAreas(GetLink(fCharacterScene));
  if (!areas) return;
  TSceneGameControl* control = context_.scene;
  TQuenvalineObject* game = control ? control->GetGameObject() : nullptr;
  const TQelObjRef currentScene = game ? TQelObjRef(game->GetLink(fGameCurrentScene)) : TQelObjRef();
  std::vector<TSceneActionArea*> now;
  for (const auto& area : *areas)
    if (area->AppliesTo(*this, currentScene) && area->Contains(position_)) now.push_back(area.get());
  std::vector<std::pair<TSceneActionArea*, bool>> events;
  for (TSceneActionArea* area : currentAreas_)
    if (std::find(now.begin(), now.end(), area) == now.end()) events.emplace_back(area, false);
  for (TSceneActionArea* area : now)
    if (std::find(currentAreas_.begin(), currentAreas_.end(), area) == currentAreas_.end()) events.emplace_back(area, true);
  // Stored before the events go out, so a call made from one of them compares with the new set and
  // does not fire these again.
  currentAreas_ = now;
  TCharacterGameControl* areaControl = context_.control;
  if (!areaControl) return;
  for (const auto& [area, enter] : events) {
    areaControl->ActionAreaEvent(enter, area->GetArea(), *this);
    TQelObjList actions;
    area->GetArea().GetLinkList(fActionAreaActions, kStoredOrder, actions);
    for (TQuenvalineObject* entry : actions) {
      if (!entry) continue;
      const TQelObjRef character(entry->GetLink(fAreaActionCharacter));
      // An entry with a null or any character applies to whoever crosses the border; otherwise
      // only to the character it names.
      if (!(character.IsNull() || character.IsAny() || character == Get())) continue;
      const TQelObjRef action(entry->GetLink(fAreaActionAction));
      // Enter and leave actions share one list, and the execution type picks those for this event.
      if (context_.actions &&
          action.GetInt(fActionExecutionType) == (enter ? kExecutionTypeAreaEnter : kExecutionTypeAreaLeave))
        context_.actions->StartAction(action);
    }
  }
}

TQelObjRef TGCharacter::GetCurrentAnimation() const {
  TCharacterAnimations* animations = context_.animations;
  return currentAnimation_ && animations ? animations->GetAnimationData(currentAnimation_) : TQelObjRef();
}

// The result is -1 when the index has no entry, as with an outfit without standing animations.
int32_t TGCharacter::GetStandingDirection() const {
  return directionIndex_ >= 0 && directionIndex_ < static_cast<int32_t>(standingDirections_.size())
             ? standingDirections_[directionIndex_]
             : -1;
}

bool TGCharacter::IsAtPosition(const TPoint& point) const {
  // State 0 counts as being at any point; otherwise the character must be standing, so one that
  // walks across the point is not there yet.
  if (state_ == 0) return true;
  return state_ == csStanding && position_ == point;
}

void TGCharacter::FaceObjectDirection(const TQelObjRef& object) {
  const int32_t direction = object.GetInt(fObjectDirection);
  if (direction != -1) TurnTo(direction, false);
}

void TGCharacter::MakeFaceMe(const TQelObjRef& other) {
  if (other == Get() || other.IsNull()) return;
  const TPoint theirs = other.GetPoint(fCharacterPosition);
  // The vector runs from the other to this character: this one at (300, 200) and the other at
  // (100, 200) give (200, 0). The angle is written to the other's data, not to this character's.
  TQelObjRef(other).SetInt(fCharacterDirection, GetVectorAngle(position_.x - theirs.x, position_.y - theirs.y), smChanged);
}

void TGCharacter::ReactToPosition() {
  SetPosition(GetPoint(fCharacterPosition));
  floatX_ = static_cast<float>(position_.x);
  floatY_ = static_cast<float>(position_.y);
  StopWalking();
  // Unlike in PlaceOnScene, currentAreas_ is kept, so areas left by the move get their leave
  // events.
  UpdateActionAreas();
}

void TGCharacter::SnapPositionToGround() {
  // SetPosition carries the snapped point to the entity; the data field changes only when
  // StorePosition runs.
  SetPosition(waySystem_.SnapToTriangles(position_));
}
