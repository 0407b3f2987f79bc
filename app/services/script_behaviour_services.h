// The player's side of script behaviours: where AttachBehaviour puts them, the behaviours of
// behaviour components, and the script calls of the entity draw.
#pragma once

#include "ecs/draw_services.h"
#include "scene/behaviour_components.h"
#include "script/binding/behaviour_attachment.h"

class TGameControl;

class TScriptBehaviourServices final : public TScriptBehaviourHost,
                                       public TBehaviourFactory,
                                       public TScriptDrawCalls {
public:
  explicit TScriptBehaviourServices(TGameControl& control) : control_(control) {}

  /// The game: Awake, then the game's list. The current scene: its list, no hook; another scene
  /// nothing. A running object, character, button or interface: Awake, then its list.
  void Attach(TBehaviourKind kind, const TQelObjRef& owner, BehaviourHandle& behaviour) override;
  /// The game and the current scene: every entry, no hook. Objects, characters, buttons and
  /// interfaces: OnDestroy and out, for every entry.
  void Remove(TBehaviourKind kind, const TQelObjRef& owner, BehaviourHandle& behaviour) override;

  /// The component's member "sh" names the script class; its constructor gets the owner's
  /// handle, the entity (when there is one) and the component's members by parameter name.
  std::unique_ptr<TComponentBehaviour> CreateComponentBehaviour(TQuenvalineObject* owner, TQuenvalineObject* component,
                                                                EntityId entity, TBehaviourBase base) override;

  void RenderBehaviours(TObject* object) override;
  /// The callback is a script closure without arguments.
  void CallGuarded(TScriptObject* callback) override;
  void Release(TScriptObject* callback) override;

private:
  std::vector<std::unique_ptr<TComponentBehaviour>>* ComponentList(TBehaviourKind kind, const TQelObjRef& owner);

  TGameControl& control_;
};

/// Releases the script behaviours of the game and of every running scene, object, character,
/// button and interface, no hook called: the engine ends, and their classes' code goes first.
void ReleaseScriptBehaviours(TGameControl& control);
