// THScene: the running scene that follows its data object's fields while it is shown.
#include "scene/scene.h"

#include "data/game/game_fields.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/objects/object.h"
#include "scene/scene_context.h"
#include "scene/scene_host.h"
#include "sound/soundinterface.h"

#include <algorithm>
#include <set>

// Keeps a running scene in step with its data object. Observe registers the scene as an event
// handler on the data, and OnFieldChanged then carries a changed field over to the scroll
// component, brightness, light map, sound or the characters' way system. A changed object list
// goes to SyncObjects, which adds and removes running objects. The destructor has to unregister,
// or the data would keep a handler that no longer exists.
THScene::~THScene() { StopObserving(); }

void THScene::Observe(const TQelObjRef& scene) {
  // A null scene leaves the present observation untouched; otherwise the old registration is
  // dropped before the new one is made.
  if (scene.IsNull()) return;
  StopObserving();
  scene.Get()->AddEventHandler(this, false);
}

void THScene::StopObserving() {
  if (!IsNull()) Get()->RemoveEventHandler(this);
}

void TGScene::SyncObjects() {
  TQelObjList list;
  GetLinkList(fSceneObjects, kStoredOrder, list);
  std::set<std::pair<int32_t, int32_t>> listed;
  for (TQuenvalineObject* object : list) listed.insert({object->GetKey().tableId, object->GetKey().objectId});
  // Objects no longer listed are destroyed before new ones are made. With A and B running and B
  // and C listed, A goes, B keeps running untouched and C is created below.
  std::erase_if(objects_, [&](const std::unique_ptr<TObject>& object) {
    return !listed.count({object->GetKey().tableId, object->GetKey().objectId});
  });
  // Walking backwards and appending puts the last listed object first: a list A, B, C with nothing
  // running yields C, B, A in objects_.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const bool running = std::any_of(objects_.begin(), objects_.end(),
                                     [&](const std::unique_ptr<TObject>& object) { return object->Get() == *it; });
    if (running) continue;
    // The new object's entity is created below the registry's current parent, so the scene's
    // entity is set just for this construction. Resetting it keeps entities made later from
    // landing under the scene.
    registry_.SetCurrentParent(entity_);
    objects_.push_back(std::make_unique<TObject>(context_.components, TQelObjRef(*it)));
    registry_.SetCurrentParent(kNoEntity);
  }
}

void THScene::OnFieldChanged(int fieldId, TQuenvalineObject*) {
  // Null when the entity has no scroll component; the scroll cases then do nothing, as the sound
  // cases do without a control.
  RSceneScroll* scroll = registry_.Get<RSceneScroll>(entity_);
  TSceneGameControl* control = GetContext().control;
  TSoundInterface* sound = control ? control->GetSoundInterface() : nullptr;
  switch (fieldId) {
    case fSceneScrollOnEdges:
      if (scroll) scroll->scrollOnEdges = GetBool(fSceneScrollOnEdges);
      break;
    case fSceneScrollableArea:
      if (scroll) {
        const TRect area = GetRect(fSceneScrollableArea);
        scroll->areaX = area.x;
        scroll->areaY = area.y;
        scroll->areaWidth = area.width;
        scroll->areaHeight = area.height;
      }
      break;
    case fSceneBrightness: {
      // The limited value is also written back to the data: 130 is stored as 100 and gives a
      // brightness of 1.0.
      const int32_t value = std::clamp(GetInt(fSceneBrightness), 0, 100);
      SetInt(fSceneBrightness, value, smChangedSilent);
      SetBrightness(static_cast<float>(value * 0.01));
      break;
    }
    case fSceneLightMap:
      LoadLightMap();
      break;
    case fSceneBackgroundMusic:
      if (sound)
        sound->Play(GetPath(fSceneBackgroundMusic), TQelObjRef(), GetInt(fSceneMusicVolume), GetInt(fSceneMusicBalance),
                    false, SoundCategoryMusic, 3000, 0);
      break;
    case fSceneMusicVolume:
    case fSceneMusicBalance:
      if (sound)
        sound->SetSoundPropertiesByPath(GetPath(fSceneBackgroundMusic), GetInt(fSceneMusicVolume),
                                        GetInt(fSceneMusicBalance), 0, true, 0);
      break;
    case fSceneCurrentWaySystem: {
      const TQelObjRef waySystem = GetLink(fSceneCurrentWaySystem);
      TSceneCharacters* access = GetContext().characters;
      if (!control || !access) break;
      const TQelObjRef wayScene = waySystem.GetParent();
      // Only characters whose scene is the way system's parent get it; those elsewhere keep their
      // own.
      for (TGCharacter* character : control->GetCharacters())
        if (access->GetData(character).GetLink(fCharacterScene) == wayScene) access->SetWaySystem(character, waySystem);
      break;
    }
    case fSceneObjects:
      SyncObjects();
      break;
    default:
      break;
  }
}
