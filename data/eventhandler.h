// Observers of data objects, and the hooks through which the script language keeps its own.
#pragma once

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

/// Installed by the script language: scripted observers are its reference-counted objects.
struct TScriptObserverHooks {
  void (*incref)(TEventHandlerInterface* handler) = nullptr;
  void (*deref)(TEventHandlerInterface* handler) = nullptr;
  /// Calls the observer under the script error guard, so that a script error ends that call
  /// only. Without it, scripted observers are called directly.
  void (*callGuarded)(TEventHandlerInterface* handler, int fieldId, TQuenvalineObject* object) = nullptr;
};
void SetScriptObserverHooks(const TScriptObserverHooks& hooks);

void StructIncref(TEventHandlerInterface* handler);
void StructDeref(TEventHandlerInterface* handler);
void CallScriptedHandler(TEventHandlerInterface* handler, int fieldId, TQuenvalineObject* object);
