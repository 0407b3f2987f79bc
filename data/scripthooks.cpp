// The hooks that the Lua interface and the script language install into the database.
#include "data/scripthooks.h"

#include "data/eventhandler.h"

namespace {

TLuaObjectHooks gLua;
TScriptObserverHooks gScript;

}  // namespace

void SetLuaObjectHooks(const TLuaObjectHooks& hooks) { gLua = hooks; }

void UnrefLuaObject(const TObjectKey& key, int32_t reference) {
  if (gLua.unrefObject) gLua.unrefObject(key, reference);
}

void ReleaseLuaObjectRefs(const TObjectKey& key, int32_t index) {
  if (gLua.releaseRefs) gLua.releaseRefs(key, index);
}

void SetScriptObserverHooks(const TScriptObserverHooks& hooks) { gScript = hooks; }

void StructIncref(TEventHandlerInterface* handler) {
  if (gScript.incref) gScript.incref(handler);
}

void StructDeref(TEventHandlerInterface* handler) {
  if (gScript.deref) gScript.deref(handler);
}

void CallScriptedHandler(TEventHandlerInterface* handler, int fieldId, TQuenvalineObject* object) {
  if (gScript.callGuarded)
    gScript.callGuarded(handler, fieldId, object);
  else
    handler->OnFieldChanged(fieldId, object);
}
