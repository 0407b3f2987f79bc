// A running character's interfaces, its move to another scene, and its rebuild after a
// savegame was loaded.
#include "scene/characters/character.h"

#include "data/game/game_fields.h"
#include "ecs/entity_helpers.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/characters/character_host.h"
#include "scene/interface.h"
#include "scene/scene_host.h"

#include <algorithm>

namespace {

// Matches a running character to its data: which interfaces it shows, which scene it is on and
// everything a loaded savegame changed. RebuildInterfaces fills interfaces_, which
// ReactToInterfaces and ApplyItems then work on. Scene changes are passed to the game control,
// with the current character taking the view along and others moving alone.
TQuenvalineObject* GameObject(const TCharacterContext& context) {
  return context.scene ? context.scene->GetGameObject() : nullptr;
}

}  // namespace

bool TGCharacter::IsCurrentCharacter() const {
  TQuenvalineObject* game = GameObject(context_);
  return game && !IsNull() && TQelObjRef(game->GetLink(fGameCurrentCharacter)) == Get();
}

bool TGCharacter::IsScrollCharacter() const {
  TQuenvalineObject* game = GameObject(context_);
  return game && !IsNull() && TQelObjRef(game->GetLink(fGameScrollCharacter)) == Get();
}

void TGCharacter::RebuildInterfaces() {
  interfaces_.clear();
  TCharacterGameControl* control = context_.control;
  if (!control) return;
  TQelObjList wanted;
  GetLinkList(fCharacterInterfaces, kStoredOrder, wanted);
  // Linked interfaces that are not running are skipped, and the result keeps the character's
  // stored order.
  const std::vector<TGInterface*>& running = control->GetInterfaces();
  for (TQuenvalineObject* object : wanted) {
    auto found = std::find_if(running.begin(), running.end(), [&](TGInterface* i) { return *i == object; });
    if (found != running.end()) interfaces_.push_back(*found);
  }
}

void TGCharacter::ReactToInterfaces() {
  RebuildInterfaces();
  if (!IsCurrentCharacter()) return;
  TCharacterGameControl* control = context_.control;
  if (control) control->RefreshInterfaceLayout();
  const TQelObjRef command = GetLink(fCharacterActiveCommand);
  const TQelObjRef holder = command.GetParent();
  // The parent of a command is compared with the shown interfaces; a null command counts as not
  // held.
  const bool held = !command.IsNull() &&
                    std::any_of(interfaces_.begin(), interfaces_.end(), [&](TGInterface* i) { return *i == holder.Get(); });
  if (!held) {
    for (TGInterface* shown : interfaces_) {
      const TQelObjRef active = shown->GetLink(fInterfaceActiveCommand);
      if (active.IsNull()) continue;
      // Clearing first makes the following call a real change although it ends on the same
      // command. Only the first interface with an active command is handled.
      shown->ClearLink(fInterfaceActiveCommand, false);
      shown->SetLink(fInterfaceActiveCommand, active, true);
      break;
    }
  }
  if (TSceneGameControl* scene = context_.scene) scene->UpdateInterfaces();
}

void TGCharacter::ApplyItems() {
  TQelObjList items;
  GetLinkList(fCharacterItems, kStoredOrder, items);
  for (TGInterface* shown : interfaces_) shown->SetItems(items);
}

void TGCharacter::ReactToScene(TQuenvalineObject* previous) {
  // The new scene must be read before the link is put back below, or it would be lost.
  const TQelObjRef scene = GetLink(fCharacterScene);
  // the scene control and the running scene compare against the scene the character leaves
  if (previous) SetLink(fCharacterScene, TQelObjRef(previous), false);
  else ClearLink(fCharacterScene, false);
  TQelObjList objects;
  scene.GetSortedLinkList(fSceneObjects, objects);
  // The first object of the sorted list gives the position, or the character's own position if
  // there is none. Only the move of a character that is not current uses it.
  const TPoint position = !objects.IsEmpty() && objects.Get(0) ? objects.Get(0)->GetPoint(fObjectPosition) : position_;
  TCharacterGameControl* control = context_.control;
  if (!control) return;
  if (IsCurrentCharacter()) control->ChangeSceneWithCharacter(scene, GetInt(fCharacterDirection));
  else control->MoveCharacterToScene(this, scene, position, GetInt(fCharacterDirection));
}

void TGCharacter::LoadFromData() {
  const TQelObjRef current = GetLink(fCharacterCurrentOutfit);
  // With an unchanged outfit only the direction is chosen again and the running animations are
  // bound to this entity.
  if (current == outfit_.Get()) {
    directionIndex_ = ChooseDirectionIndex(GetInt(fCharacterDirection), GetInt(fCharacterAnimState));
    if (TSceneRuntime* runtime = context_.runtime) runtime->BindRunningAnimationsToEntity(*this, entity_);
  } else {
    SetOutfit(current);
  }
  SetCommentSet(GetLink(fCharacterCurrentCommentSet));
  const bool active = GetBool(fCharacterActive);
  if (active && !registry_.Has<EActive>(entity_)) registry_.Emplace<EActive>(entity_);
  if (!active && registry_.Has<EActive>(entity_)) registry_.Remove<EActive>(entity_);
  SetPosition(GetPoint(fCharacterPosition));
  // Walking adds its steps to these floats, so stale values would make the next step jump back to
  // the old place.
  floatX_ = static_cast<float>(position_.x);
  floatY_ = static_cast<float>(position_.y);
  // The way system and the position must be in place before WalkTo below plans a route with them.
  hasWalkableArea_ = waySystem_.Load(GetLink(fCharacterScene).GetLink(fSceneCurrentWaySystem));
  waySystem_.RebuildScaleTable();
  state_ = GetInt(fCharacterState);
  walkingSound_ = GetPath(fCharacterWalkingSound);
  hasWalkingSound_ = walkingSound_.IsSet();
  // Marked as not playing, so that the next UpdateWalkingSound can start the loaded path.
  walkingSoundPlaying_ = false;
  // The route is planned anew from the loaded position to the stored destination.
  if (state_ == csWalking) WalkTo(GetPoint(fCharacterDestination), false, false, false);
  if (GetInt(fCharacterAnimState) == eRandomAnim) SetInt(fCharacterAnimState, eStandingAnim, smChanged);
  // A visibility of 75 gives alpha 0.75, from which the fade to the destination visibility then
  // starts.
  if (RColor* color = registry_.Get<RColor>(entity_)) color->alpha = static_cast<float>(GetInt(fCharacterVisibility)) * 0.01f;
  SetEntityAlpha(registry_, entity_, GetInt(fCharacterDestVisibility), GetInt(fCharacterTimeToDestVisibility));
  ApplyItems();
  currentAreas_.clear();
  UpdateActionAreas();
  ChooseRandomIdleTime();
}
