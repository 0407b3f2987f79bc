// Script behaviours made from an owner's behaviour components: the hooks the running scene,
// its objects, interfaces and buttons call, and the factory the script binding provides.
#pragma once

#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TBehaviourMouseEvent;
struct TComponentContext;

/// One instance of a script class derived from a behaviour base class; deleting
/// it releases the script's strong reference. Each hook runs inside the script error guard.
class TComponentBehaviour {
public:
  virtual ~TComponentBehaviour() = default;
  virtual void Awake() = 0;
  virtual void OnDestroy() = 0;
  virtual void Update(void* value) = 0;
  virtual void FixedUpdate() = 0;
  virtual void MouseEvent(const TBehaviourMouseEvent& event) = 0;
  /// Once a drawn frame, for an owner whose entity has RObjBehRender.
  virtual void Render() {}
  /// The class has a "Render" of its own rather than its base class's.
  virtual bool OverridesRender() = 0;
  /// A scene object's body begins or ends touching another; the argument is the contact.
  virtual void OnContact(void* /*contact*/) {}
  virtual void OnContactEnd(void* /*contact*/) {}
  /// A character's state (standing, walking, talking, turning) changed.
  virtual void OnStateChange() {}
};

/// The behaviour base classes that components name their script classes against.
enum TBehaviourBase { kButtonBehaviour, kInterfaceBehaviour, kSceneBehaviour, kObjectBehaviour };

/// Creates script behaviours from behaviour components; the player provides it over the script
/// binding, handed to the owners in their TComponentContext.
class TBehaviourFactory {
public:
  /// Null when the component's class can't be made.
  virtual std::unique_ptr<TComponentBehaviour> CreateComponentBehaviour(TQuenvalineObject* owner,
                                                                    TQuenvalineObject* component, EntityId entity,
                                                                    TBehaviourBase base) = 0;

protected:
  ~TBehaviourFactory() = default;
};

/// Calls hook(behaviour) for each behaviour in list order. A hook may attach to or remove from the
/// same list: it is indexed afresh at each step, never through an iterator the change made stale.
template <class THook>
void ForEachBehaviour(std::vector<std::unique_ptr<TComponentBehaviour>>& behaviours, THook&& hook) {
  for (size_t i = 0; i < behaviours.size(); ++i) hook(*behaviours[i]);
}

/// The owner's end: OnDestroy of each behaviour in order, then each goes. The list is emptied
/// first, so a hook attaching to or removing from the owner changes no list being walked.
void EndBehaviours(std::vector<std::unique_ptr<TComponentBehaviour>>& behaviours);

/// The owner's components field by the objects' order, then by component type.
std::vector<TQuenvalineObject*> SortComponentsByType(const TQelObjRef& owner, int32_t componentsField);

/// Creates the behaviour of one behaviour component, wakes it and appends it; an entity whose
/// behaviour draws itself gets RObjBehRender. False when there is no factory or no behaviour.
bool AddBehaviourComponent(const TComponentContext& context, const TQelObjRef& owner, TQuenvalineObject* component,
                           EntityId entity, TBehaviourBase base,
                           std::vector<std::unique_ptr<TComponentBehaviour>>& behaviours);

/// Creates a behaviour for each behaviour component of the owner's components field (by order,
/// then by component type), wakes it and appends it; an entity whose behaviour draws itself
/// gets RObjBehRender. Nothing without a factory.
void LoadBehaviourComponents(const TComponentContext& context, const TQelObjRef& owner, int32_t componentsField,
                             EntityId entity, TBehaviourBase base,
                             std::vector<std::unique_ptr<TComponentBehaviour>>& behaviours);
