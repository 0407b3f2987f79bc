// How items, buttons and interfaces reach the running animations and the interaction in their context.
#include "scene/interface_services.h"

#include "ecs/animation_rect.h"
#include "ecs/entity_registry.h"
#include "scene/component_context.h"
#include "scene/objects/object_host.h"

// A context without animations also gives null, so a caller has one failure value to test.
TGAnimation* StartOwnedAnimation(const TComponentContext& context, TQuenvalineObject* animation, EntityId owner) {
  TObjectAnimations* animations = context.animations;
  return animations ? animations->AddAnimation(TQelObjRef(animation), owner, 0, -1, 100.0f) : nullptr;
}

// A null animation or a context without animations is ignored, so callers pass their current
// pointer untested.
void RemoveAnimationOwner(const TComponentContext& context, TGAnimation* animation, EntityId owner) {
  if (animation && context.animations) context.animations->RemoveOwner(animation, owner);
}

// Asks the registry's frame source, not context.animations, so it can answer in a context without
// animations.
TQuenvalineObject* GetRunningAnimationData(const TComponentContext& context, TGAnimation* animation) {
  TAnimationFrameSource* frames = animation ? context.registry.GetServices().animationFrames.Get() : nullptr;
  return frames ? frames->GetAnimationData(animation) : nullptr;
}

// Does nothing when the context has no interaction.
void ResetInteraction(const TComponentContext& context) {
  if (TObjectInteraction* interaction = context.interaction) interaction->ResetInteractionState();
}

