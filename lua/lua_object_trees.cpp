// Run-time objects from Lua: create and duplicate mark their objects temporary, and only
// temporary objects can be removed again.
#include "lua/lua_object_trees.h"

#include <lua.hpp>

#include <unordered_set>
#include <vector>

#include "data/qelobjlist.h"
#include "data/qelobjref.h"
#include "data/quenvaline.h"
#include "lua/lua_object.h"
#include "lua/lua_object_internal.h"
#include "lua/lua_state.h"

namespace {

// Ownership is a tree only in well-made data: a crafted file can close a cycle.
class TVisited {
public:
  /// True the first time for an object.
  bool Add(const TQuenvalineObject* object) {
    const TObjectKey& key = object->GetKey();
    return keys_.insert(static_cast<int64_t>(key.tableId) << 32 | static_cast<uint32_t>(key.objectId)).second;
  }

private:
  std::unordered_set<int64_t> keys_;
};

void AppendOwned(const TQuenvalineObject* object, TVisited& visited, std::vector<TQelObjRef>& out) {
  TQelObjList owned;
  object->GetReferencedObjects(owned);
  for (TQuenvalineObject* child : owned)
    if (child && !child->IsNull() && visited.Add(child)) out.emplace_back(child);
}

// What the source owns, breadth first, the source itself left out.
std::vector<TQelObjRef> OwnedBreadthFirst(const TQelObjRef& source) {
  TVisited visited;
  visited.Add(source.Get());
  std::vector<TQelObjRef> owned;
  AppendOwned(source.Get(), visited, owned);
  for (size_t next = 0; next < owned.size(); ++next) AppendOwned(owned[next].Get(), visited, owned);
  return owned;
}

// The object and what it owns, each after everything it owns (the reverse of a pre-order).
std::vector<TQelObjRef> OwnersLast(const TQelObjRef& root) {
  TVisited visited;
  visited.Add(root.Get());
  std::vector<TQelObjRef> pending{root}, preorder;
  while (!pending.empty()) {
    TQelObjRef object = pending.back();
    pending.pop_back();
    AppendOwned(object.Get(), visited, pending);
    preorder.push_back(object);
  }
  return {preorder.rbegin(), preorder.rend()};
}

// An optional object argument: a value of another kind counts as absent.
TQuenvalineObject* OptionalObject(lua_State* L, int index) {
  auto* block = static_cast<TQuenvalineObject**>(luaL_testudata(L, index, kObjectMetatable));
  return block && *block && !(*block)->IsNull() ? *block : nullptr;
}

// Moves the new object up among its siblings to just before the position object, when there
// is one; then the parent's observers learn of the new child, once.
void PlaceBefore(TQuenvalineObject* object, const TQuenvalineObject* position) {
  TQuenvaline* database = GetLuaGameData();
  if (!database || !object || object->IsNull()) return;
  const TQelObjRef handle(object);
  if (position)
    while (object->GetOrder() > position->GetOrder() && database->MoveObject(handle, kMoveUp)) {
    }
  if (TQuenvalineObject* parent = object->GetParent()) parent->NotifyHandlers(object->GetParentField(), nullptr);
}

// The pushed userdata holds its own reference once made; the caller's goes after the push.
int PushRetained(lua_State* L, TQuenvalineObject* object) {
  PushObject(L, object);
  if (object) ReleaseObject(object);
  return 1;
}

TQuenvalineObject* Duplicate(TQuenvalineObject* source, const char* name, TQuenvalineObject* parent,
                             int32_t parentField, const TQuenvalineObject* position) {
  const TCharString newName(name);
  TQelObjRef copy;
  if (!DuplicateObjectTree(TQelObjRef(source), &newName, copy, TQelObjRef(parent), parentField)) return nullptr;
  PlaceBefore(copy.Get(), position);
  return copy.GetRetained();
}

// obj:duplicate(name, parent, parentField, position)
int DuplicateMethod(lua_State* L) {
  TQuenvalineObject* source = ObjectOrEmpty(CheckObjectArg(L, 1, true));
  const char* name = luaL_checkstring(L, 1);
  TQuenvalineObject* parent = OptionalObject(L, 2);
  const auto parentField = static_cast<int32_t>(luaL_optinteger(L, 3, -1));
  TQuenvalineObject* position = OptionalObject(L, 4);
  return PushRetained(L, Duplicate(source, name, parent, parentField, position));
}

TQuenvalineObject* Create(TQuenvalineObject* owner, int32_t tableId, int32_t fieldId, const char* name,
                          const TQuenvalineObject* position) {
  TQuenvaline* database = GetLuaGameData();
  if (!database) return nullptr;
  TQelObjRef object = database->CreateObject(tableId, TQelObjRef(owner), fieldId, false);
  if (object.IsNull()) return nullptr;
  object.SetName(TCharString(name));
  object.SetTemporary(true);
  PlaceBefore(object.Get(), position);
  return object.GetRetained();
}

// obj:create(fieldId, name, position)
int CreateMethod(lua_State* L) {
  TQuenvalineObject* owner = ObjectOrEmpty(CheckObjectArg(L, 1, true));
  const lua_Integer fieldId = luaL_checkinteger(L, 1);
  const char* name = luaL_checkstring(L, 2);
  TQuenvalineObject* position = OptionalObject(L, 3);
  const auto field = static_cast<int32_t>(fieldId);
  const TTypeGroup* group = owner ? owner->GetTypeGroup() : nullptr;
  const int32_t target = group && field == fieldId && group->FindField(field) ? owner->GetFieldLinkTable(field) : -2;
  if (target == -2 || owner->IsNull()) {
    lua_pushfstring(L, "don't know which table the field %d has", static_cast<int>(fieldId));
    return lua_error(L);
  }
  return PushRetained(L, Create(owner, target, field, name, position));
}

int RemoveMethod(lua_State* L) {
  TQuenvalineObject* object = ObjectOrEmpty(CheckObjectArg(L, 1, true));
  if (!object || object->IsNull() || !object->IsTemporary()) {
    lua_pushliteral(L, "can't remove an object which is not temporary");
    return lua_error(L);
  }
  RemoveObjectTree(TQelObjRef(object));
  return 0;
}

}  // namespace

bool DuplicateObjectTree(const TQelObjRef& source, const TCharString* name, TQelObjRef& out,
                         const TQelObjRef& parent, int32_t parentField) {
  TQuenvaline* database = GetLuaGameData();
  if (!database || source.IsNull()) return false;
  const std::vector<TQelObjRef> owned = OwnedBreadthFirst(source);
  database->MarkTableSizes();
  const TObjectKey parentKey = parent.IsNull() ? source.Get()->GetParentKey() : parent.GetKey();
  const int32_t field = parentField == -1 ? source.Get()->GetParentField() : parentField;
  out = database->DuplicateObject(source, parentKey, field);
  if (out.IsNull()) {
    database->RemapDuplicatedLinks(false);
    return false;
  }
  out.SetTemporary(true);
  for (const TQelObjRef& object : owned) database->DuplicateObject(object, TObjectKey(), -1).SetTemporary(true);
  // Silently: the caller tells the parent once, after placing the copy.
  database->RemapDuplicatedLinks(false);
  if (name) out.SetName(*name);
  return true;
}

void RemoveObjectTree(const TQelObjRef& object) {
  if (object.IsNull()) return;
  for (TQelObjRef& member : OwnersLast(object))
    if (!member.IsNull()) member.DeleteObject();
}

void RegisterObjectTreeMethods(lua_State* L) {
  static const luaL_Reg kMethods[] = {
      {"duplicate", DuplicateMethod}, {"create", CreateMethod}, {"remove", RemoveMethod}, {nullptr, nullptr},
  };
  AddObjectMethods(L, kMethods);
  AddObjectMethods(L, luaobject::kObjectTextMethods);
  AddObjectMethods(L, luaobject::kObjectDescriptionMethods);
}
