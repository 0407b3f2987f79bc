// How items, buttons and interfaces reach the running animations and the interaction.
#include "scene/interface_services.h"

#include "ecs/animation_rect.h"
#include "ecs/entity_registry.h"
#include "scene/objects/object_host.h"

TGAnimation* StartOwnedAnimation(TQuenvalineObject* animation, EntityId owner) {
  TObjectAnimations* animations = gObjectAnimations.Get();
  return animations ? animations->AddAnimation(TQelObjRef(animation), owner, 0, -1, 100.0f) : nullptr;
}

void RemoveAnimationOwner(TGAnimation* animation, EntityId owner) {
  if (!animation) return;
  if (TObjectAnimations* animations = gObjectAnimations.Get()) animations->RemoveOwner(animation, owner);
}

TQuenvalineObject* GetRunningAnimationData(TGAnimation* animation) {
  TAnimationFrameSource* frames = animation ? GetRegistry().GetServices().animationFrames.Get() : nullptr;
  return frames ? frames->GetAnimationData(animation) : nullptr;
}

void ResetInteraction() {
  if (TObjectInteraction* interaction = gObjectInteraction.Get()) interaction->ResetInteractionState();
}

