// Loading the script behaviours of an owner's components.
#include "scene/behaviour_components.h"

#include "data/game/game_fields.h"
#include "data/qelobjlist.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"

#include <algorithm>

TServiceSlot<TBehaviourFactory> gBehaviourFactory(L"behaviour factory");

namespace {

constexpr int32_t kBehaviourComponent = 8;

}  // namespace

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
