// The slots through which items, buttons and interfaces reach the layers above them, and the
// loading of their script behaviours.
#include "scene/interface_services.h"

#include "data/game/game_fields.h"
#include "ecs/animation_rect.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/objects/object_host.h"

#include <algorithm>

TServiceSlot<TInterfaceGameControl> gInterfaceGameControl(L"interface game control");
TServiceSlot<TBehaviourFactory> gBehaviourFactory(L"behaviour factory");

namespace {

constexpr int32_t kBehaviourComponent = 8;

}  // namespace

TGAnimation* StartOwnedAnimation(TQuenvalineObject* animation, EntityId owner) {
  TObjectAnimations* animations = gObjectAnimations.Get();
  return animations ? animations->AddAnimation(TQelObjRef(animation), owner, 0, -1, 100.0f) : nullptr;
}

void RemoveAnimationOwner(TGAnimation* animation, EntityId owner) {
  if (!animation) return;
  if (TObjectAnimations* animations = gObjectAnimations.Get()) animations->RemoveOwner(animation, owner);
}

TQuenvalineObject* GetRunningAnimationData(TGAnimation* animation) {
  TAnimationFrameSource* frames = animation ? gAnimationFrameSource.Get() : nullptr;
  return frames ? frames->GetAnimationData(animation) : nullptr;
}

void ResetInteraction() {
  if (TObjectInteraction* interaction = gObjectInteraction.Get()) interaction->ResetInteractionState();
}

void LoadBehaviourComponents(const TQelObjRef& owner, int32_t componentsField, EntityId entity, TBehaviourBase base,
                             std::vector<std::unique_ptr<TComponentBehaviour>>& behaviours) {
  TQelObjList components;
  owner.GetSortedLinkList(componentsField, components);
  std::vector<TQuenvalineObject*> byType(components.begin(), components.end());
  std::stable_sort(byType.begin(), byType.end(), [](TQuenvalineObject* a, TQuenvalineObject* b) {
    return a->GetInt(fComponentType) < b->GetInt(fComponentType);
  });
  for (TQuenvalineObject* component : byType) {
    if (component->GetInt(fComponentType) != kBehaviourComponent) continue;
    TBehaviourFactory* factory = gBehaviourFactory.Get();
    if (!factory) return;
    std::unique_ptr<TComponentBehaviour> behaviour = factory->CreateComponentBehaviour(owner.Get(), component, entity, base);
    if (!behaviour) continue;
    behaviour->Awake();
    const bool rendersItself = behaviour->OverridesRender();
    behaviours.push_back(std::move(behaviour));
    if (rendersItself && !GetRegistry().Has<RObjBehRender>(entity)) GetRegistry().Emplace<RObjBehRender>(entity);
  }
}
