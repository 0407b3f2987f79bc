// Script objects of QuenvalineListener classes as observers of data objects: QelObj's
// AddListener and RemoveListener, and the hooks through which the database counts and calls them.
#include "base/script_guard.h"
#include "data/eventhandler.h"
#include "data/qelobjref.h"
#include "script/binding/handle_natives.h"
#include "script/binding/handler_lists.h"
#include "script/binding/qel_handles.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/script_objects.h"

namespace {

/// OnEvent(field, ptr): the QelObjPtr is an inline value, passed by its address.
using TOnEventCode = void (*)(void* listener, int32_t field, TQuenvalineObject* const* object);

TEventHandlerInterface* AsObserver(void* listener) { return static_cast<TEventHandlerInterface*>(listener); }

void AddListener(QelObj* self, void* listener) {
  if (!listener) ScriptFail("QelObj.AddListener: the listener is null");
  // Without the hooks the database would neither count nor guard the listener.
  if (!gScriptObserverHooks.Find()) ScriptFail("QelObj.AddListener: scripted observers are not served here");
  TQelObjRef object = ObjectOf(self);
  if (object.IsNull()) ScriptFail("QelObj.AddListener: the handle holds no object");
  object.AddEventHandler(AsObserver(listener), true);
}

void RemoveListener(QelObj* self, void* listener) {
  if (!listener) return;
  TQelObjRef object = ObjectOf(self);
  object.RemoveEventHandler(AsObserver(listener));
}

class TScriptObservers final : public TScriptObserverHooks {
public:
  // As void*: the database's overloads for its own type would call back here.
  void Incref(TEventHandlerInterface* handler) override { StructIncref(static_cast<void*>(handler)); }
  void Deref(TEventHandlerInterface* handler) override { StructDeref(static_cast<void*>(handler)); }
  void CallGuarded(TEventHandlerInterface* handler, int fieldId, TQuenvalineObject* object) override {
    void* listener = handler;
    // Kept alive through its call: it may remove itself from the object.
    StructIncref(listener);
    GuardedCall([&] { reinterpret_cast<TOnEventCode>(ListedMethod(listener))(listener, fieldId, &object); });
    StructDeref(listener);
  }
};

TScriptObservers gScriptObservers;

}  // namespace

void* AddListenerRoutine() { return Routine(&AddListener); }
void* RemoveListenerRoutine() { return Routine(&RemoveListener); }

void InstallScriptObserverHooks() { gScriptObserverHooks.Install(&gScriptObservers); }
void RemoveScriptObserverHooks() { gScriptObserverHooks.Install(nullptr); }
