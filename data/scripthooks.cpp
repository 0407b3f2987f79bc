// The hooks that the Lua interface and the script language install into the database.
#include "data/scripthooks.h"

#include "data/eventhandler.h"

TServiceSlot<TLuaObjectHooks> gLuaObjectHooks(L"The Lua object hooks");
TServiceSlot<TScriptObserverHooks> gScriptObserverHooks(L"The script observer hooks");

void UnrefLuaObject(const TObjectKey& key, int32_t reference) {
  if (TLuaObjectHooks* lua = gLuaObjectHooks.Find()) lua->UnrefObject(key, reference);
}

void ReleaseLuaObjectRefs(const TObjectKey& key, int32_t index) {
  if (TLuaObjectHooks* lua = gLuaObjectHooks.Find()) lua->ReleaseRefs(key, index);
}

// Only the script language makes scripted observers, so without its hooks there is nothing
// to count.
void StructIncref(TEventHandlerInterface* handler) {
  if (TScriptObserverHooks* script = gScriptObserverHooks.Find()) script->Incref(handler);
}

void StructDeref(TEventHandlerInterface* handler) {
  if (TScriptObserverHooks* script = gScriptObserverHooks.Find()) script->Deref(handler);
}

void CallScriptedHandler(TEventHandlerInterface* handler, int fieldId, TQuenvalineObject* object) {
  if (TScriptObserverHooks* script = gScriptObserverHooks.Find())
    script->CallGuarded(handler, fieldId, object);
  else
    handler->OnFieldChanged(fieldId, object);
}
