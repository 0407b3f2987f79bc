// Data objects: allocation with their inline fields, header, names, deletion and observers.
#include "data/quenvalineobject.h"

#include <cstring>
#include <new>
#include <utility>

#include "data/chunkpool.h"
#include "data/fieldvalue.h"
#include "data/qelobjlist.h"
#include "data/scripthooks.h"

namespace {

// Creates, names, links and destroys data objects whose inline field values lie directly behind
// the object in one allocation. Create takes memory from a pool chunk or the heap and records
// which in a prefix that operator delete reads back. Delete detaches an object and resets its
// values while handles may still hold it; the destructor runs once the last reference is gone.
// Both reach other objects through the database, and leave it alone while it is clearing.
bool gRuntimeMode = false;

// Each object's allocation starts with where it lies: -1 on its own, else its distance from
// the start of its pool chunk.
constexpr size_t kOriginSize = sizeof(int64_t);
// The object starts kOriginSize bytes into the piece, so a stricter alignment than that would
// leave it misaligned.
static_assert(alignof(TQuenvalineObject) <= kOriginSize);

void* AllocateObject(size_t size, TChunkPool* memory) {
  int64_t offset = -1;
  char* piece = memory ? memory->Allocate(static_cast<int64_t>(size + kOriginSize), kOriginSize, offset) : nullptr;
  // The heap serves when there is no pool or the pool yields no piece.
  if (!piece) piece = static_cast<char*>(::operator new(size + kOriginSize));
  std::memcpy(piece, &offset, sizeof offset);
  return piece + kOriginSize;
}

TCharString& DefaultName() {
  // Built on first use, so it is ready even when asked for during the start-up of other static
  // objects.
  static TCharString name("Unnamed");
  return name;
}

}  // namespace

const TCharString& GetDefaultObjectName() { return DefaultName(); }
void SetDefaultObjectName(const TCharString& name) { DefaultName() = name; }
void SetRuntimeMode(bool on) { gRuntimeMode = on; }
bool IsRuntimeMode() { return gRuntimeMode; }

TQuenvalineObject* TQuenvalineObject::Create(bool any, TLinkDatabase* database, const TTypeGroup* group) {
  // The group only sizes the allocation here. The constructor is not given it, so no field values
  // are set up.
  const size_t size = sizeof(TQuenvalineObject) + (group ? group->GetInlineSize() : 0);
  return new (AllocateObject(size, nullptr)) TQuenvalineObject(any, database);
}

TQuenvalineObject* TQuenvalineObject::Create(int32_t id, int32_t order, int32_t tableId, TLinkDatabase* database,
                                             TTypeGroup* group, TCharString* name, TChunkPool* memory) {
  const size_t size = sizeof(TQuenvalineObject) + (group ? group->GetInlineSize() : 0);
  return new (AllocateObject(size, memory)) TQuenvalineObject(id, order, tableId, database, group, name);
}

void TQuenvalineObject::operator delete(void* memory) {
  char* piece = static_cast<char*>(memory) - kOriginSize;
  int64_t offset = 0;
  std::memcpy(&offset, piece, sizeof offset);
  // Zero counts as a pool offset, so only a negative value means the piece came from the heap.
  if (offset < 0)
    ::operator delete(piece);
  else
    TChunkPool::ReleasePiece(piece, offset);
}

TQuenvalineObject::TQuenvalineObject(bool any, TLinkDatabase* database)
    : database_(database), flags_(any ? kAny : 0) {
  refCount_.store(1, std::memory_order_release);
}

TQuenvalineObject::TQuenvalineObject(int32_t id, int32_t order, int32_t tableId, TLinkDatabase* database,
                                     TTypeGroup* group, TCharString* name)
    : key_(id, tableId), database_(database), group_(group), order_(order) {
  refCount_.store(1, std::memory_order_release);
  // The caller's name is moved from and should not be read afterwards. Without one, the object
  // gets the default name, or stays unnamed in runtime mode.
  if (name)
    name_ = std::move(*name);
  else if (!gRuntimeMode)
    name_ = DefaultName();
  if (!group_) return;
  group_->InitInlineBlock(InlineBlock());
  AllocateHeapFields();
}

TQuenvalineObject::~TQuenvalineObject() {
  if (const int32_t luaRef = GetLuaRef(); luaRef != 0) UnrefLuaObject(key_, luaRef);
  // A deleted object no longer touches its database, which may be gone (or busy on another
  // thread) when the last handle lets go; its values are start values that link nowhere.
  const bool live = !IsNull() && database_ && !database_->IsClearing();
  if (live && key_.tableId != -1) RemoveLinksToThis(false);
  // A deleted object's start values own nothing, and its group may have gone with its table.
  if (group_ && !IsNull()) DestroyFields(live ? database_ : nullptr);
  DropHandlers();
}

void TQuenvalineObject::RemoveLinksToThis(bool notify) {
  // The links are collected into a local list first, because removing them from their sources
  // changes the database's back-link records.
  std::vector<TBackLink> links;
  database_->GetBackLinks(key_, links);
  for (const TBackLink& link : links)
    if (TQuenvalineObject* source = database_->FindObject(link.source))
      source->RemoveLink(link.fieldId, key_, notify, true);
}

// A null links argument releases the values without any database to update.
void TQuenvalineObject::DestroyFields(TLinkDatabase* links) {
  for (const auto& field : group_->GetFields())
    DestroyFieldValue(field->GetType(), GetFieldPtr(*field), key_, links);
}

void TQuenvalineObject::DropHandlers() {
  // Taken out first, so that a deref that reaches back into this object finds no entries and
  // every scripted entry gives up its reference exactly once.
  if (!extras_) return;
  const std::vector<TEventHandlerEntry> handlers = std::exchange(extras_->handlers, {});
  for (const TEventHandlerEntry& entry : handlers)
    if (entry.scripted) StructDeref(entry.handler);
}

void TQuenvalineObject::Delete(TTableRemoval removeFromTable, TNotify notify, TRelease release) {
  // The object leaves its table while its key still identifies it; the key is reset further down.
  if (removeFromTable && database_) database_->RemoveObject(this, notify, release);
  if (const int32_t luaRef = GetLuaRef(); luaRef != 0) {
    UnrefLuaObject(key_, luaRef);
    // Zeroed so that the destructor does not give up the same Lua reference again.
    SetLuaRef(0);
  }
  if (database_ && !database_->IsClearing() && key_.objectId != -1 && key_.tableId != -1)
    RemoveLinksToThis(notify != 0);
  // The values go now, while the key still names the owner of their back-link records; the
  // handles that still hold the object read start values.
  if (group_ && !IsNull()) {
    DestroyFields(database_ && !database_->IsClearing() ? database_ : nullptr);
    group_->InitInlineBlock(InlineBlock());
    if (unsigned char* heap = HeapBlock()) group_->InitHeapBlock(heap);
  }
  parentField_ = -1;
  key_ = TObjectKey();
  parentKey_ = TObjectKey();
  // This comes last because it may destroy the object; no member may be touched after it.
  ReleaseObject(this);
}

TQuenvalineObject* TQuenvalineObject::GetParent() const {
  if (IsNull() || !database_) return nullptr;
  return database_->FindObject(parentKey_);
}

void TQuenvalineObject::TakeParent(TQuenvalineObject& parent, int32_t fieldId, bool notify) {
  parentKey_ = parent.GetKey();
  // A null parent is recorded by key only and gets no link to the child.
  if (!parent.IsNull()) parent.AddLink(fieldId, key_, notify);
}

int32_t TQuenvalineObject::GetStamp() const {
  const int32_t raw = stamp_[0] | (stamp_[1] << 8) | (stamp_[2] << 16);
  // Extends the sign of the 24-bit value. The bytes FF FF FF give 0xFFFFFF, the xor makes it
  // 0x7FFFFF, and subtracting 0x800000 yields -1.
  return (raw ^ 0x800000) - 0x800000;
}

void TQuenvalineObject::SetStamp(int32_t stamp) {
  if (IsNull()) return;
  // Only the low 24 bits are kept, so stamps from -8388608 to 8388607 survive; 8388608 would read
  // back as -8388608.
  stamp_[0] = static_cast<uint8_t>(stamp);
  stamp_[1] = static_cast<uint8_t>(stamp >> 8);
  stamp_[2] = static_cast<uint8_t>(stamp >> 16);
}

void TQuenvalineObject::StampWithRevision() {
  if (!IsNull() && database_) SetStamp(database_->GetRevision());
}

void TQuenvalineObject::SetTemporary(bool temporary) {
  flags_ = temporary ? (flags_ | kTemporary) : (flags_ & ~kTemporary);
}

void TQuenvalineObject::SetReorderPending(bool pending) {
  flags_ = pending ? (flags_ | kReorderPending) : (flags_ & ~kReorderPending);
}

int32_t TQuenvalineObject::GetFieldType(int32_t fieldId) const {
  if (IsNull() || !group_) return -1;
  return group_->GetFieldType(fieldId, true);
}

int32_t TQuenvalineObject::GetFieldLinkTable(int32_t fieldId) const {
  // Not -1, because that is the table id of the game object.
  if (IsNull() || !group_) return -2;
  return group_->GetLinkTable(fieldId);
}

bool TQuenvalineObject::Equals(const TQuenvalineObject& other) const {
  // The null and any objects are both built with the default key, so comparing keys alone would
  // make them equal. They are settled before the keys are looked at.
  if (IsAny() || other.IsAny()) return IsAny() && other.IsAny();
  if (IsNull() || other.IsNull()) return IsNull() && other.IsNull();
  return key_ == other.key_;
}

void TQuenvalineObject::SetLoadedHeader(int32_t id, int32_t order, int32_t stamp, const TCharString& name) {
  // The table id stays as created. Unlike SetName, this does not mark the database as modified, so
  // filling in a loaded header does not count as an edit.
  key_.objectId = id;
  order_ = order;
  if (database_) database_->NoteSiblingChange();
  SetStamp(stamp);
  name_ = name;
}

bool TQuenvalineObject::SetName(const TCharString& name) {
  if (IsNull()) return false;
  if (!(name_ != name)) return false;
  // The position has to be looked up while the object still carries its old name; it then serves
  // as the hint for moving the entry.
  const int32_t position = database_ ? database_->FindNamePosition(this) : -1;
  name_ = name;
  MarkModified();
  MarkChanged();
  if (database_) database_->UpdateNamePosition(this, position);
  return true;
}

TString TQuenvalineObject::GetNamePath(int32_t depth) const {
  TString path = name_.ToWide();
  const TQuenvalineObject* object = this;
  // Stops below the game object. With depth 2, an object C under B under A gives "A: B: C"; depth
  // 0 gives just the object's own name.
  for (int32_t i = 0; i < depth && database_; ++i) {
    object = database_->FindObject(object->GetParentKey());
    if (!object || object->IsNull() || object->GetKey().tableId == -1) break;
    path = object->GetName().ToWide() + L": " + path;
  }
  return path;
}

TString TQuenvalineObject::GetDisplayName() {
  TString shown;
  if (IsNull()) return shown;
  // The plain name steps in when the group supplies no display name.
  if (!group_ || !group_->GetDisplayName(this, shown)) shown = name_.ToWide();
  return shown;
}

void TQuenvalineObject::MarkModified() const {
  if (database_) database_->SetModified(true);
}

void TQuenvalineObject::AddEventHandler(TEventHandlerInterface* handler, bool scripted) {
  // The new reference is taken before the old one is dropped below. Adding a scripted handler
  // again thus goes from one reference to two and back to one, never through zero. The handler
  // also moves to the end of the calling order.
  if (scripted) StructIncref(handler);
  std::vector<TEventHandlerEntry>& handlers = Extras().handlers;
  bool oldScripted = false, replaced = false;
  for (auto it = handlers.begin(); it != handlers.end(); ++it) {
    if (it->handler != handler) continue;
    oldScripted = it->scripted;
    replaced = true;
    handlers.erase(it);
    break;
  }
  handlers.push_back({handler, scripted});
  if (replaced && oldScripted) StructDeref(handler);
}

void TQuenvalineObject::RemoveEventHandler(TEventHandlerInterface* handler) {
  if (!extras_) return;
  std::vector<TEventHandlerEntry>& handlers = extras_->handlers;
  for (auto it = handlers.begin(); it != handlers.end(); ++it) {
    if (it->handler != handler) continue;
    // Copied out because erase invalidates the iterator. The entry is gone before the deref, so
    // code run by it no longer finds the handler here.
    const bool scripted = it->scripted;
    handlers.erase(it);
    if (scripted) StructDeref(handler);
    return;
  }
}

void TQuenvalineObject::CallHandlers(int32_t fieldId, const TObjectKey* key) {
  if (!extras_ || extras_->handlers.empty()) return;
  TQuenvalineObject* target = nullptr;
  // Observers get a null target when there is no key, the key is empty or its object cannot be
  // found.
  if (key && !key->IsEmpty() && database_) target = database_->FindObject(*key);
  // By index, through the member: an observer may add or remove observers, or drop them all,
  // while it is called.
  for (size_t i = 0; i < extras_->handlers.size(); ++i) {
    // A copy, since a change to the list during the call could move or remove the entry.
    const TEventHandlerEntry entry = extras_->handlers[i];
    if (entry.scripted)
      CallScriptedHandler(entry.handler, fieldId, this);
    else
      entry.handler->OnFieldChanged(fieldId, target);
  }
}
