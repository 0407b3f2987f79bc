// What items, buttons and interfaces need of the layers above the scene beyond what scene
// objects need (scene/objects/object_host.h): the game control and script behaviours. Each is
// installed in a slot (tests install fakes).
#pragma once

#include "base/geometry.h"
#include "base/service.h"
#include "base/tstring.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <memory>
#include <vector>

class TGAnimation;
class TGInterface;
struct TBehaviourMouseEvent;
struct TMatrix3;

// Running animations of an owner entity, through the scene objects' slot.
/// Starts the animation forwards from its first frame at 100 % for the owner, or joins the
/// running one; null when it does not run.
TGAnimation* StartOwnedAnimation(TQuenvalineObject* animation, EntityId owner);
/// Takes the owner off the animation; nothing for none.
void RemoveAnimationOwner(TGAnimation* animation, EntityId owner);
/// Null without an animation (ecs/animation_rect.h's frame source knows it).
TQuenvalineObject* GetRunningAnimationData(TGAnimation* animation);
/// The interaction's saved and hovered objects are forgotten.
void ResetInteraction();

/// What the interfaces ask of the game control; the game control installs it.
class TInterfaceGameControl {
public:
  /// Lays the interface out on the screen again.
  virtual void UpdateInterfaces(TGInterface* interface, bool placePointer) = 0;
  /// Null when there is no current character.
  virtual TQelObjRef GetCurrentCharacterData() = 0;
  /// The action text under the pointer now.
  virtual TString GetActionText() = 0;
  /// Width in pixels of the text in the font object's font.
  virtual int32_t MeasureText(const TQelObjRef& font, const TString& text) = 0;
  virtual void DrawText(const TQelObjRef& font, const TString& text, const TMatrix3& transform, const TPoint& at,
                        float opacity) = 0;

protected:
  ~TInterfaceGameControl() = default;
};
extern TServiceSlot<TInterfaceGameControl> gInterfaceGameControl;

/// One instance of a script class derived from ButtonBehaviour or InterfaceBehaviour; deleting
/// it releases the script's strong reference. Each hook runs inside the script error guard.
class TComponentBehaviour {
public:
  virtual ~TComponentBehaviour() = default;
  virtual void Awake() = 0;
  virtual void OnDestroy() = 0;
  virtual void Update(void* value) = 0;
  virtual void FixedUpdate() = 0;
  virtual void MouseEvent(const TBehaviourMouseEvent& event) = 0;
  /// The class has a "Render" of its own rather than its base class's.
  virtual bool OverridesRender() = 0;
};

/// The behaviour base classes that components name their script classes against.
enum TBehaviourBase { kButtonBehaviour, kInterfaceBehaviour, kSceneBehaviour };

/// Creates script behaviours from behaviour components; the script binding installs it.
class TBehaviourFactory {
public:
  /// Null when the component's class can't be made.
  virtual std::unique_ptr<TComponentBehaviour> CreateComponentBehaviour(TQuenvalineObject* owner,
                                                                    TQuenvalineObject* component, EntityId entity,
                                                                    TBehaviourBase base) = 0;

protected:
  ~TBehaviourFactory() = default;
};
extern TServiceSlot<TBehaviourFactory> gBehaviourFactory;

/// Creates a behaviour for each behaviour component of the owner's components field (by order,
/// then by component type), wakes it and appends it; an entity whose behaviour draws itself
/// gets RObjBehRender. Nothing without a factory.
void LoadBehaviourComponents(const TQelObjRef& owner, int32_t componentsField, EntityId entity, TBehaviourBase base,
                             std::vector<std::unique_ptr<TComponentBehaviour>>& behaviours);
