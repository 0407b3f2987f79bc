// The members of QelObj, link lists and the list classes, the table operations, GetGame and
// the text position of characters.
#include "script/binding/handle_natives.h"

#include "actions/natives/native_entries.h"
#include "base/tstring.h"
#include "data/quenvaline.h"
#include "data/table.h"
#include "scene/interaction_services.h"
#include "script/binding/binding_tables.h"
#include "script/binding/qel_handles.h"
#include "script/binding/script_game_hosts.h"
#include "script/binding/script_text.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/arrays.h"

#include <cstdio>
#include <cstring>
#include <string>

TQuenvaline*& BoundGameDatabase() {
  static TQuenvaline* database = nullptr;
  return database;
}

// All tables are null until the registration sets them. Count only gives the array its size;
// passing it as the element would index past the end.
void**& ArrayTableOf(EArrayOf element) {
  static void** tables[static_cast<size_t>(EArrayOf::Count)] = {};
  return tables[static_cast<size_t>(element)];
}

// Compares the objects, so two separate handles on one object are equal. A null other is unequal
// to everything, even to a handle on no object.
bool QelObjEq(QelObj* self, QelObj* other) { return other && ObjectOf(self) == other->object; }

bool QelObjNeq(QelObj* self, QelObj* other) { return !QelObjEq(self, other); }

// An object named Door with object id 12 in table 3 gives "qelobj:Door,12,3". Without an object
// the name is empty and the numbers are those of a default key.
void QelObjToString(void* result, QelObj* self) {
  const TQelObjRef& object = ObjectOf(self);
  const std::string name = object.Get() ? object.GetName().CStr() : "";
  const TObjectKey key = object.Get() ? object.GetKey() : TObjectKey();
  // Two commas, two numbers of at most 11 characters and the terminator need 25 bytes, so nothing
  // is cut off.
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, ",%d,%d", key.objectId, key.tableId);
  MakeScriptText(result, "qelobj:" + name + numbers);
}

void QelObjName(void* result, QelObj* self) {
  const TQelObjRef& object = ObjectOf(self);
  MakeScriptText(result, object.Get() ? object.GetName().CStr() : "");
}

int32_t QelObjId(QelObj* self) { return ObjectOf(self).Get() ? ObjectOf(self).GetKey().objectId : -1; }

int32_t QelObjTableId(QelObj* self) { return ObjectOf(self).Get() ? ObjectOf(self).GetKey().tableId : -1; }

int32_t QelObjParentField(QelObj* self) { return ObjectOf(self).GetParentField(); }

// The entity that shows the object in the running game now; -1 when none does.
int32_t QelObjEntityId(QelObj* self) {
  // Without an interaction host the answer is -1 as well, the same as for an object that is not
  // shown.
  TInteractionHost* host = ScriptGameHosts().interaction;
  const TQelObjRef& object = ObjectOf(self);
  return host && !object.IsNull() ? static_cast<int32_t>(host->FindEntityForObject(object)) : -1;
}

QelObj* QelObjGetParent(QelObj* self) {
  const TQelObjRef& object = ObjectOf(self);
  return QelObj::Create(object.Get() ? object.GetParent() : TQelObjRef());
}

QelObj* QelObjGetGame() {
  TQuenvaline* database = BoundGameDatabase();
  return QelObj::CreatePlain(database ? database->GetGameObjectRef() : TQelObjRef());
}

void CharacterTextPosition(TPoint* result, QelObj* self) { *result = OxCharacterTextPosition(ObjectOf(self)); }

// The value holds the bytes of an object pointer, which are copied out. A null address is treated
// like a value that holds no object.
QelObj* QelObjPtrGetObj(const void* value) {
  TQuenvalineObject* object = nullptr;
  if (value) std::memcpy(&object, value, sizeof object);
  return QelObj::Create(TQelObjRef(object));
}

// The owner and field id stay with the list so that QelLinksAdd and QelLinksRemove can store their
// changes in the field again.
QelLinks* QelObjGetLinkList(QelObj* self, int32_t fieldId) {
  QelLinks* links = QelLinks::Create();
  links->owner = ObjectOf(self);
  links->fieldId = fieldId;
  links->owner.GetLinkList(fieldId, kByObjectOrder, links->objects);
  return links;
}

void QelObjSetLinkList(QelObj* self, int32_t fieldId, QelLinks* links) {
  // The write below reads links, so it depends on ScriptFail not returning.
  if (!links) ScriptFail("links is null");
  if (self) WriteScriptLinkList(self->object, fieldId, links->objects);
}

// Null handles and handles on no object are left out, so four elements with one null give a list
// of three. No owner is set here: the list belongs to no field until it is assigned to one.
QelLinks* QelLinksFromArray(ScriptArray* array) {
  QelLinks* links = QelLinks::Create();
  if (!array) return links;
  auto** handles = reinterpret_cast<QelObj**>(array->Elements());
  for (uint64_t i = 0; i < array->length; ++i)
    if (handles[i] && !handles[i]->object.IsNull()) links->objects.PushBack(handles[i]->object.Get());
  return links;
}

// Duplicates are not looked for, so adding an object twice lists it twice.
void QelLinksAdd(QelLinks* self, QelObj* object) {
  if (!self || !object || object->object.IsNull()) return;
  self->objects.PushBack(object->object.Get());
  self->WriteBack();
}

// Takes out the first occurrence only: removing A from A, B, A leaves B, A. The list is written
// back even when the object was not in it.
void QelLinksRemove(QelLinks* self, QelObj* object) {
  if (!self || !object || object->object.IsNull()) return;
  for (int32_t i = 0; i < self->objects.Count(); ++i) {
    if (object->object == self->objects.Get(i)) {
      self->objects.Erase(i);
      break;
    }
  }
  self->WriteBack();
}

// A position outside the list gives null and not a script failure, so scripts have to test the
// result.
QelObj* QelLinksIndexAt(QelLinks* self, int32_t position) {
  if (!self || position < 0 || position >= self->objects.Count()) return nullptr;
  return QelObj::Create(TQelObjRef(self->objects.Get(position)));
}

// The match is exact, upper and lower case included, and the first of several objects with the
// same name wins.
QelObj* QelLinksIndexByName(QelLinks* self, const void* name) {
  if (!self) return nullptr;
  const std::string wanted = ReadScriptText(name);
  for (TQuenvalineObject* entry : self->objects)
    if (entry && wanted == entry->GetName().CStr()) return QelObj::Create(TQelObjRef(entry));
  return nullptr;
}

int32_t QelLinksLen(QelLinks* self) { return self ? self->objects.Count() : 0; }

// The first object decides the class of the whole array; an empty list, or a table without an
// array class, gives an array of Object.
ScriptArray* QelLinksToArray(QelLinks* self) {
  const int32_t count = QelLinksLen(self);
  void** table = ArrayTableOf(EArrayOf::Object);
  if (count > 0 && self->objects.Get(0)) {
    // Slots are shifted by one because slot 0 stands for the game: table 4 uses slot 5. A table id
    // of -1 gives slot 0 and keeps the Object array.
    const int32_t slot = TQelObjRef(self->objects.Get(0)).GetKey().tableId + 1;
    if (slot > 0 && slot < kQelObjTableSlots && QelObjArrayVtables()[static_cast<size_t>(slot)])
      table = QelObjArrayVtables()[static_cast<size_t>(slot)];
  }
  ScriptArray* array = NewArray(table, count);
  auto** handles = reinterpret_cast<QelObj**>(array->Elements());
  // Each element is a new handle, so the array shares no handles with earlier results; compare
  // them with QelObjEq and not by address.
  for (int32_t i = 0; i < count; ++i) handles[i] = QelObj::Create(TQelObjRef(self->objects.Get(i)));
  return array;
}

namespace {

// Without a bound database every table counts as missing, which the callers turn into a length of
// 0 or a null handle.
TTable* TableOf(int32_t tableId) {
  TQuenvaline* database = BoundGameDatabase();
  return database ? database->FindTable(tableId) : nullptr;
}

}  // namespace

int32_t QelObjTableLen(int32_t tableId) {
  TTable* table = TableOf(tableId);
  return table ? table->GetCount() : 0;
}

QelObj* QelObjTableIndexByName(int32_t tableId, const void* name) {
  TTable* table = TableOf(tableId);
  if (!table) return nullptr;
  TString wide;
  AssignFromUTF8(wide, ReadScriptText(name).c_str());
  TQelObjRef found;
  if (!table->GetObjectByName(wide, found) || found.IsNull()) return nullptr;
  // Table lookups give handles of the plain class, unlike the list lookups above, which go through
  // Create.
  return QelObj::CreatePlain(found);
}

QelObj* QelObjTableIndexAt(int32_t tableId, int32_t position) {
  TTable* table = TableOf(tableId);
  TQuenvalineObject* found = nullptr;
  // Only negative positions are refused here; for one past the end this relies on GetObjectAt
  // reporting failure or leaving found null.
  if (!table || position < 0 || !table->GetObjectAt(found, position) || !found) return nullptr;
  return QelObj::CreatePlain(TQelObjRef(found));
}
