// The running characters in the slots of the running scene and of the entity update.
#include "scene/characters/character_services.h"

#include "ecs/entity_registry.h"
#include "ecs/update_services.h"
#include "scene/characters/character.h"
#include "scene/interaction_services.h"
#include "scene/scene_host.h"

namespace {

// Forwards calls from the running scene, the interaction evaluation and the entity update to the
// character passed in. One object implements all three interfaces, so each caller sees only its
// own set of calls. The entity update reaches it through an installed slot, the other two through
// the accessor functions at the end.
class TCharacterServices final : public TSceneCharacters, public TEntityCharacters, public TInteractionCharacters {
public:
  TQelObjRef GetData(TGCharacter* character) override { return *character; }
  EntityId GetEntity(TGCharacter* character) override { return character->GetEntity(); }
  int32_t GetState(TGCharacter* character) override { return character->GetState(); }
  // Passing false asks for the reach of an interaction, not for the distance kept while following.
  bool IsNear(TGCharacter* target, const TQelObjRef& other) override { return target->IsNear(other, false); }
  void StopWalking(TGCharacter* character) override { character->StopWalking(); }
  void SetArrivalPending(TGCharacter* character) override { character->SetArrivalPending(); }
  void SayRandomComment(TGCharacter* character, const TQelObjRef& command) override {
    character->SayRandomComment(command);
  }
  // The argument order changes here: the giver is the object called, and the result of GiveItem is
  // dropped.
  void GiveItem(TGCharacter* from, const TQelObjRef& item, TGCharacter* to) override { from->GiveItem(to, item); }
  void UpdateWalkingSound(TGCharacter* character) override { character->UpdateWalkingSound(); }
  void StopWalkingSound(TGCharacter* character) override { character->StopWalkingSound(); }
  void ChooseRandomIdleTime(TGCharacter* character) override { character->ChooseRandomIdleTime(); }
  void RebuildScaleTable(TGCharacter* character) override { character->RebuildScaleTable(); }
  void StopAllAnimations(TGCharacter* character) override { character->StopAllAnimations(); }
  void UnloadOutfitAnimations(TGCharacter* character) override { character->UnloadOutfitAnimations(); }
  void PlaceOnScene(TGCharacter* character, const TQelObjRef& scene, const TPoint& position,
                    int32_t direction) override {
    character->PlaceOnScene(scene, position, direction);
  }
  int32_t GetDisplayDirection(TGCharacter* character) override { return character->GetDisplayDirection(); }
  void SetWaySystem(TGCharacter* character, const TQelObjRef& waySystem) override {
    character->SetWaySystem(waySystem, true);
  }

  // The cast cuts off any fraction, so 87.9 would become 87.
  int32_t GetScaleAt(TGWaySystem* waySystem, TPoint position) override {
    return static_cast<int32_t>(waySystem->GetScaleAt(position));
  }
  void PlaceAnimation(TGCharacter* character) override { character->ApplyPositionAndScale(); }
};

// It has no fields of its own, so one instance can serve all callers.
TCharacterServices gServices;

}  // namespace

void InstallCharacterServices(TEcsServices& services) {
  // Only the entity update uses a slot; the accessors below work whether or not this has run.
  services.entityCharacters.Install(&gServices);
}

void UninstallCharacterServices(TEcsServices& services) {
  // Null empties the slot, while the object itself lives on.
  services.entityCharacters.Install(nullptr);
}

TInteractionCharacters& GetInteractionCharacters() { return gServices; }
TSceneCharacters& GetSceneCharacters() { return gServices; }
