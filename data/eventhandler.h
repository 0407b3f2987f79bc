// Observers of data objects, and the hooks through which the script language keeps its own.
#pragma once

#include "base/service.h"

class TQuenvalineObject;

/// Told after a field of an observed object changed.
class TEventHandlerInterface {
public:
  /// A plain observer gets the object a changed link pointed to before (or null); a scripted
  /// one gets the changed object.
  virtual void OnFieldChanged(int fieldId, TQuenvalineObject* object) = 0;

protected:
  ~TEventHandlerInterface() = default;
};

struct TEventHandlerEntry {
  TEventHandlerInterface* handler;
  bool scripted;  // the entry holds one script reference on the handler
};

/// Scripted observers are the script language's reference-counted objects.
class TScriptObserverHooks {
public:
  virtual void Incref(TEventHandlerInterface* handler) = 0;
  virtual void Deref(TEventHandlerInterface* handler) = 0;
  /// Calls the observer under the script error guard, so that a script error ends that call
  /// only.
  virtual void CallGuarded(TEventHandlerInterface* handler, int fieldId, TQuenvalineObject* object) = 0;

protected:
  ~TScriptObserverHooks() = default;
};
/// The script language installs them; without them scripted observers are called directly.
extern TServiceSlot<TScriptObserverHooks> gScriptObserverHooks;

void StructIncref(TEventHandlerInterface* handler);
void StructDeref(TEventHandlerInterface* handler);
void CallScriptedHandler(TEventHandlerInterface* handler, int fieldId, TQuenvalineObject* object);
