// Making and destroying handles and lists.
#include "script/binding/qel_handles.h"

#include "base/log.h"
#include "data/quenvalineobject.h"
#include "script/binding/binding_tables.h"
#include "script/runtime/script_objects.h"

#include <new>

// Builds handles by hand in memory from ScriptAllocate: the table and a count of one are stored
// first, then the C++ members are constructed in place, and the Destroy routines end just those
// members. The two table slots must be filled before handles are made, since a handle copies the
// table pointer once and does not follow later changes.
void**& QelObjPlainTable() {
  static void** table = nullptr;
  return table;
}

void**& QelLinksTable() {
  static void** table = nullptr;
  return table;
}

// The shared empty reference lets callers read through a null handle without a test of their own.
const TQelObjRef& ObjectOf(const QelObj* handle) {
  static const TQelObjRef none;
  return handle ? handle->object : none;
}

QelObj* MakeQelObj(const TQelObjRef& object, bool plain) {
  auto* handle = static_cast<QelObj*>(ScriptAllocate(sizeof(QelObj)));
  // Ids are shifted by one so that -1 fits in slot 0, where an empty reference goes too; table 4
  // uses slot 5. An id outside the slots, or a slot without a table, falls back to the plain
  // table.
  const int32_t slot = object.Get() ? object.GetKey().tableId + 1 : 0;
  void** table = slot >= 0 && slot < kQelObjTableSlots ? QelObjClassVtables()[static_cast<size_t>(slot)] : nullptr;
  handle->vtable = plain || !table ? QelObjPlainTable() : table;
  handle->count = 1;
  new (&handle->object) TQelObjRef(object);
  return handle;
}

QelObj* QelObj::Create(const TQelObjRef& object) { return MakeQelObj(object, false); }

QelObj* QelObj::CreatePlain(const TQelObjRef& object) { return MakeQelObj(object, true); }

void QelObj::Construct(QelObj* self, const QelObj* source) {
  if (!self) return;
  self->vtable = QelObjPlainTable();
  self->count = 1;
  new (&self->object) TQelObjRef(ObjectOf(source));
}

void QelObj::Destroy(void* self) { static_cast<QelObj*>(self)->object.~TQelObjRef(); }

QelLinks* QelLinks::Create() {
  auto* links = static_cast<QelLinks*>(ScriptAllocate(sizeof(QelLinks)));
  links->vtable = QelLinksTable();
  links->count = 1;
  new (&links->objects) TQelObjList();
  new (&links->owner) TQelObjRef();
  links->fieldId = -1;
  return links;
}

void QelLinks::Destroy(void* self) {
  auto* links = static_cast<QelLinks*>(self);
  links->owner.~TQelObjRef();
  links->objects.~TQelObjList();
}

void QelLinks::WriteBack() {
  if (fieldId != -1) WriteScriptLinkList(owner, fieldId, objects);
}

void WriteScriptLinkList(TQelObjRef& owner, int32_t fieldId, const TQelObjList& objects) {
  // Leaves quietly after a successful write, for an empty owner, and for a refused write to a list
  // the object does not own. Only a refused write to an owned list is logged.
  if (owner.WriteLinkList(fieldId, objects, true) || !owner.Get() || !owner.Get()->OwnsLinkList(fieldId)) return;
  if (gLogLevel >= kLogError)
    LogMessage(kLogError, L"The objects that %s owns in field %d can only be reordered: the list must hold each of them once",
               owner.GetName().ToWide().c_str(), fieldId);
}
