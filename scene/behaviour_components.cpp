// Loading the script behaviours of an owner's components.
#include "scene/behaviour_components.h"

#include "data/game/game_fields.h"
#include "data/qelobjlist.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/component_context.h"
#include "scene/interface_entity.h"

#include <algorithm>

namespace {

// Turns an owner's behaviour components into running script behaviours and later ends them.
// LoadBehaviourComponents sorts the components and hands those of the behaviour type to
// AddBehaviourComponent, which gets an instance from the context's factory, wakes it and appends
// it to the owner's list. EndBehaviours takes that list over before it calls the hooks.
constexpr int32_t kBehaviourComponent = 8;

}  // namespace

void EndBehaviours(std::vector<std::unique_ptr<TComponentBehaviour>>& behaviours) {
  std::vector<std::unique_ptr<TComponentBehaviour>> ending = std::move(behaviours);
  behaviours.clear();
  for (std::unique_ptr<TComponentBehaviour>& behaviour : ending) {
    behaviour->OnDestroy();
    // Each behaviour is deleted right after its own hook, so its script reference is gone before
    // the next OnDestroy runs.
    behaviour.reset();
  }
}

std::vector<TQuenvalineObject*> SortComponentsByType(const TQelObjRef& owner, int32_t componentsField) {
  TQelObjList components;
  owner.GetSortedLinkList(componentsField, components);
  // Each type read once: the sort would read it at every comparison.
  std::vector<std::pair<int32_t, TQuenvalineObject*>> typed;
  typed.reserve(components.Count());
  for (TQuenvalineObject* component : components) typed.emplace_back(component->GetInt(fComponentType), component);
  // Stable, so components of equal type keep their link order: types 8, 3, 8 become 3, then the
  // first 8, then the second.
  std::stable_sort(typed.begin(), typed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TQuenvalineObject*> byType;
  byType.reserve(typed.size());
  for (const auto& [type, component] : typed) byType.push_back(component);
  return byType;
}

bool AddBehaviourComponent(const TComponentContext& context, const TQelObjRef& owner, TQuenvalineObject* component,
                           EntityId entity, TBehaviourBase base,
                           std::vector<std::unique_ptr<TComponentBehaviour>>& behaviours) {
  if (!context.behaviours) return false;
  std::unique_ptr<TComponentBehaviour> behaviour = context.behaviours->CreateComponentBehaviour(owner.Get(), component, entity, base);
  if (!behaviour) return false;
  // Runs before the append: a behaviour that Awake attaches to the same list ends up ahead of this
  // one.
  behaviour->Awake();
  // Asked before the move below, which leaves behaviour null.
  const bool rendersItself = behaviour->OverridesRender();
  behaviours.push_back(std::move(behaviour));
  if (rendersItself) AddIfMissing<RObjBehRender>(context.registry, entity);
  return true;
}

void LoadBehaviourComponents(const TComponentContext& context, const TQelObjRef& owner, int32_t componentsField,
                             EntityId entity, TBehaviourBase base,
                             std::vector<std::unique_ptr<TComponentBehaviour>>& behaviours) {
  if (!context.behaviours) return;
  for (TQuenvalineObject* component : SortComponentsByType(owner, componentsField))
    if (component->GetInt(fComponentType) == kBehaviourComponent)
      AddBehaviourComponent(context, owner, component, entity, base, behaviours);
}
