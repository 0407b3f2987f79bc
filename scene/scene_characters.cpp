// The characters standing on the running scene: who is on it, and moving them to objects,
// positions and other scenes.
#include "scene/scene.h"

#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "scene/interface_entity.h"
#include "scene/scene_context.h"
#include "scene/scene_host.h"

#include <algorithm>

// Rebuilds the scene's character list from the game control's and brings the entities in line:
// those whose scene field names this scene are shown and parented to it, the others are hidden and
// detached. It reads that field, so it has to run after a move has written it. Without a control
// or character access the old list stays as it was.
void TGScene::UpdateCharacters() {
  TSceneGameControl* control = context_.control;
  TSceneCharacters* access = context_.characters;
  if (!control || !access) return;
  // Tells further down who has just left: only they have their animations stopped and outfits
  // unloaded, not characters that were elsewhere all along.
  const std::vector<TGCharacter*> previous = characters_;
  characters_.clear();
  for (TGCharacter* character : control->GetCharacters()) {
    const EntityId entity = access->GetEntity(character);
    // A character without a scene has a null link, which could otherwise match a scene that has no
    // data.
    if (access->GetData(character).GetLink(fCharacterScene) == *this && !IsNull()) {
      AddIfMissing<ERenderable>(registry_, entity);
      AddIfMissing<ECharacterOnScene>(registry_, entity);
      // SetParent keeps the depths of the character's subtree.
      if (registry_.GetParent(entity) != entity_) registry_.SetParent(entity, entity_);
      access->UpdateWalkingSound(character);
      access->ChooseRandomIdleTime(character);
      access->RebuildScaleTable(character);
      characters_.push_back(character);
      continue;
    }
    registry_.Remove<ERenderable>(entity);
    registry_.Remove<ECharacterOnScene>(entity);
    access->StopWalkingSound(character);
    if (std::find(previous.begin(), previous.end(), character) != previous.end()) {
      access->StopAllAnimations(character);
      access->UnloadOutfitAnimations(character);
    }
    if (registry_.GetParent(entity) != kNoEntity) registry_.SetParent(entity, kNoEntity);
  }
}

// Takes (-1, -1) and (0, 0) as no position and falls back to the first object of the scene it is
// called on, if both coordinates are above 0: an object at (120, 340) is used, one at (0, 50) is
// not. The character list is not refreshed here; the callers do that.
void TGScene::MoveCharacterToScene(TGCharacter* character, const TPoint& position, int32_t direction,
                                   const TQelObjRef& scene) {
  TSceneCharacters* access = context_.characters;
  if (!access) return;
  TPoint target = position;
  if (position == TPoint(-1, -1) || position == TPoint(0, 0)) {
    TQelObjList objects;
    GetLinkList(fSceneObjects, kStoredOrder, objects);
    if (!objects.IsEmpty()) {
      const TPoint first = objects.Get(0)->GetPoint(fObjectPosition);
      if (first.x > 0 && first.y > 0) target = first;
    }
  }
  access->PlaceOnScene(character, scene, target, direction);
}

void TGScene::PlaceCharacterAtObject(TGCharacter* character, const TQelObjRef& object, int32_t direction) {
  TSceneCharacters* access = context_.characters;
  if (object.IsNull() || !access) return;
  TQelObjRef data = access->GetData(character);
  const TQelObjRef objectScene = object.GetParent();
  // Read before the move, because PlaceOnScene overwrites the field and the test after it needs
  // the scene the character came from.
  const TQelObjRef previousScene = data.GetLink(fCharacterScene);
  if (objectScene == previousScene) {
    data.SetPoint(fCharacterPosition, object.GetPoint(fObjectPosition), smChanged);
    if (direction != -1) data.SetInt(fCharacterDirection, direction, smChanged);
    return;
  }
  // An object at (100, 200) with offset (10, -5) gives (110, 195).
  MoveCharacterToScene(character, object.GetPoint(fObjectPosition) + object.GetPoint(fObjectOffset), direction,
                       objectScene);
  // Only a move into or out of this scene changes its list.
  if (objectScene == *this || previousScene == *this) UpdateCharacters();
  if (TSceneGameControl* control = context_.control) control->ResetUsedItem();
}

// Within the same scene only the fields are written, and direction -1 keeps the old one. A change
// of scene goes through MoveCharacterToScene and also resets the used item.
void TGScene::SetCharacterPosition(TGCharacter* character, const TQelObjRef& scene, const TPoint& position,
                                   int32_t direction) {
  TSceneCharacters* access = context_.characters;
  if (!access) return;
  TQelObjRef data = access->GetData(character);
  const TQelObjRef previousScene = data.GetLink(fCharacterScene);
  if (scene.IsNull() || scene == previousScene) {
    data.SetPoint(fCharacterPosition, position, smChanged);
    if (direction != -1) data.SetInt(fCharacterDirection, direction, smChanged);
    return;
  }
  MoveCharacterToScene(character, position, direction, scene);
  if (scene == *this || previousScene == *this) UpdateCharacters();
  if (TSceneGameControl* control = context_.control) control->ResetUsedItem();
}
