// AttachBehaviour and RemoveBehaviour of the engine classes, and the host behind them that the
// player installs.
#pragma once

#include "script/binding/behaviour_classes.h"

/// Where attached behaviours go, handed over in ScriptGameHosts. The calls come from script
/// code, inside its guard.
class TScriptBehaviourHost {
public:
  virtual void Attach(TBehaviourKind kind, const TQelObjRef& owner, BehaviourHandle& behaviour) = 0;
  virtual void Remove(TBehaviourKind kind, const TQelObjRef& owner, BehaviourHandle& behaviour) = 0;

protected:
  ~TScriptBehaviourHost() = default;
};

/// The two methods on Game, Object, Character, Scene, Button and Interface.
void RegisterBehaviourAttachment();
