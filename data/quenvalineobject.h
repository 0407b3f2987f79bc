// One record of the game database: its header, typed field access by field id, links and observers.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/filename.h"
#include "base/geometry.h"
#include "base/tstring.h"
#include "data/bitvector.h"
#include "data/charstring.h"
#include "data/eventhandler.h"
#include "data/fieldtype.h"
#include "data/link.h"
#include "data/linkdatabase.h"
#include "data/objectkey.h"
#include "data/textrecord.h"
#include "data/typegroup.h"
#include "data/sprite.h"

class TChunkPool;
class TDataField;
class TProjectFileWriter;
class TQelObjList;

/// Setter modes: write and notify; write when changed and notify; write when changed, silently.
enum TSetMode : int32_t { smAlways = 0, smChanged = 1, smChangedSilent = 2 };
/// Whether a delete also takes the object out of its table.
enum TTableRemoval : bool { kStayInTable = false, kRemoveFromTable = true };
/// Whether a removal tells the observers of the objects whose links change.
enum TNotify : int32_t { kSilent = 0, kNotify = 1 };
/// Whether a removal gives up the reference that the table or the link held.
enum TRelease : int32_t { kKeepReference = 0, kRelease = 1 };
/// The order of a resolved link list: as stored, or by the objects' order.
enum TLinkListOrder : int32_t { kStoredOrder = 0, kByObjectOrder = 1 };

/// Built as one allocation with its inline fields by CreateQuenvalineObject; freed when the last
/// reference goes. An object with id -1 is a null object: reads give defaults, writes are refused.
/// Nothing derives from it, so its header carries no table of virtual functions.
class TQuenvalineObject final {
public:
  enum : uint8_t { kChanged = 1, kTemporary = 2, kReorderPending = 4, kAny = 8 };

  /// A blank object: ids -1, no group, flag any when asked; the allocation is sized by group.
  static TQuenvalineObject* Create(bool any, TLinkDatabase* database, const TTypeGroup* group);
  /// A full object: every field of the group holds its type's start value; the name is the
  /// given one (taken over, leaving it empty), else the default name outside run-time mode.
  /// The allocation comes from memory when one is given (a load's many objects).
  static TQuenvalineObject* Create(int32_t id, int32_t order, int32_t tableId, TLinkDatabase* database,
                                   TTypeGroup* group, TCharString* name = nullptr,
                                   TChunkPool* memory = nullptr);
  ~TQuenvalineObject();
  TQuenvalineObject(const TQuenvalineObject&) = delete;
  TQuenvalineObject& operator=(const TQuenvalineObject&) = delete;
  /// Frees what Create allocated, on its own or in a pool chunk.
  static void operator delete(void* memory);

  /// Takes the object out of its table when asked, drops the links to it and makes it a null
  /// object; consumes the caller's reference.
  void Delete(TTableRemoval removeFromTable, TNotify notify, TRelease release);

  // Header.
  bool IsNull() const { return key_.objectId == -1; }
  bool IsAny() const { return flags_ & kAny; }
  const TObjectKey& GetKey() const { return key_; }
  int32_t GetOrder() const { return order_; }
  void SetOrder(int32_t order) {
    order_ = order;
    if (database_) database_->NoteSiblingChange();
  }
  TLinkDatabase* GetDatabase() const { return database_; }
  const TObjectKey& GetParentKey() const { return parentKey_; }
  void SetParentKey(const TObjectKey& key) { parentKey_ = key; }
  int32_t GetParentField() const { return parentField_; }
  TQuenvalineObject* GetParent() const;
  /// Without a parent only the field is taken (the loaders' way, hundreds of thousands of times).
  void SetParent(TQuenvalineObject* parent, int32_t fieldId, bool notify) {
    parentField_ = static_cast<int16_t>(fieldId);
    if (parent) TakeParent(*parent, fieldId, notify);
  }
  int32_t GetLuaRef() const { return extras_ ? extras_->luaRef : 0; }
  void SetLuaRef(int32_t reference) {
    if (extras_ || reference != 0) Extras().luaRef = reference;
  }
  int32_t GetStamp() const;
  void SetStamp(int32_t stamp);
  void StampWithRevision();
  uint8_t GetFlags() const { return flags_; }
  bool IsTemporary() const { return flags_ & kTemporary; }
  void SetTemporary(bool temporary);
  bool IsReorderPending() const { return flags_ & kReorderPending; }
  void SetReorderPending(bool pending);
  TTypeGroup* GetTypeGroup() const { return group_; }
  int32_t GetFieldType(int32_t fieldId) const;
  int32_t GetFieldLinkTable(int32_t fieldId) const;
  /// Any objects equal only any objects; null objects only null objects; else the keys decide.
  bool Equals(const TQuenvalineObject& other) const;
  /// The loaders' header: id, order, 24-bit stamp and name.
  void SetLoadedHeader(int32_t id, int32_t order, int32_t stamp, const TCharString& name);

  // Names.
  const TCharString& GetName() const { return name_; }
  /// False for a null object and for the current name; the table's name index follows.
  bool SetName(const TCharString& name);
  /// The names of up to depth ancestors (not the game object) and the own, joined by ": ".
  TString GetNamePath(int32_t depth) const;
  /// The type group's display name, else the object's own name; empty for a null object.
  TString GetDisplayName();

  // Storage.
  void* GetFieldPtr(const TDataField& field) const {
    if (field.GetOffset() == -1) return nullptr;
    if (!field.IsInHeap()) return InlineBlock() + field.GetOffset();
    unsigned char* heap = HeapBlock();
    return heap ? heap + field.GetOffset() : nullptr;
  }
  /// The value's address when the group holds the field with exactly this type, else null
  /// (quietly; the readers' way in).
  void* FindStorage(int32_t fieldId, int32_t type) const {
    const TFieldSlot* slot = group_ ? group_->FindSlot(fieldId) : nullptr;
    return slot && slot->Type() == type ? SlotStorage(*slot) : nullptr;
  }
  /// The start of the inline or the heap block (null without one): the readers' way in, with the
  /// offsets resolved once per group.
  unsigned char* GetBlock(bool heap) const { return heap ? HeapBlock() : InlineBlock(); }
  /// The value's address when the field has the type, else null (logged).
  void* GetValue(int32_t fieldId, int32_t expectedType) const;
  void AllocateHeapFields();
  void FreeHeapFields();
  int64_t GetMemorySize() const;

  // Typed reads; a null object gives the defaults without logging.
  bool GetBool(int32_t fieldId) const;
  int32_t GetInt(int32_t fieldId) const;
  float GetFloat(int32_t fieldId) const;
  TString GetString(int32_t fieldId) const;
  const TCharString& GetStringRaw(int32_t fieldId) const;
  wxFileName GetPath(int32_t fieldId) const;
  const TPoint& GetPoint(int32_t fieldId) const;
  const TRect& GetRect(int32_t fieldId) const;
  const TSprite& GetSprite(int32_t fieldId) const;
  /// The any object, null for the empty link or an unresolved one.
  TQuenvalineObject* GetLink(int32_t fieldId) const;
  const TLink& GetLinkValue(int32_t fieldId) const;

  // List reads: the count; a null object leaves the output alone and gives 0.
  int32_t GetRectList(int32_t fieldId, std::vector<TRect>& out) const;
  int32_t GetPointList(int32_t fieldId, std::vector<TPoint>& out) const;
  bool IsPointListEmpty(int32_t fieldId) const;
  int32_t GetSpriteList(int32_t fieldId, std::vector<TSprite>& out) const;
  int32_t GetSpriteListRef(int32_t fieldId, const std::vector<TSprite>*& out) const;
  int32_t GetStringList(int32_t fieldId, std::vector<TCharString>& out) const;
  int32_t GetPathList(int32_t fieldId, std::vector<TCharString>& out) const;
  int32_t GetPathListRef(int32_t fieldId, const std::vector<TCharString>*& out) const;
  int32_t GetIntList(int32_t fieldId, std::vector<int32_t>& out) const;
  int32_t GetFloatList(int32_t fieldId, std::vector<float>& out) const;
  int32_t GetBoolList(int32_t fieldId, TBitVector& out) const;
  int32_t GetRecordList(int32_t fieldId, std::vector<TTextRecord>& out) const;
  /// A null object hands out a shared empty list.
  int32_t GetRecordListRef(int32_t fieldId, const std::vector<TTextRecord>*& out) const;
  int32_t GetListCount(int32_t fieldId) const;

  // Typed writes: one writer and its wrappers; false when refused.
  bool SetField(int32_t fieldId, const void* value, int32_t type, int32_t mode);
  bool SetBool(int32_t fieldId, bool value, int32_t mode) { return SetField(fieldId, &value, ftBool, mode); }
  bool SetInt(int32_t fieldId, int32_t value, int32_t mode) { return SetField(fieldId, &value, ftInt, mode); }
  bool SetFloat(int32_t fieldId, float value, int32_t mode) { return SetField(fieldId, &value, ftFloat, mode); }
  bool SetStringRaw(int32_t fieldId, const TCharString& value, int32_t mode) {
    return SetField(fieldId, &value, ftString, mode);
  }
  bool SetString(int32_t fieldId, const TString& value, int32_t mode);
  bool SetPath(int32_t fieldId, const wxFileName& value, int32_t mode);
  bool SetPoint(int32_t fieldId, const TPoint& value, int32_t mode) { return SetField(fieldId, &value, ftPoint, mode); }
  bool SetRect(int32_t fieldId, const TRect& value, int32_t mode) { return SetField(fieldId, &value, ftRect, mode); }
  bool SetSprite(int32_t fieldId, const TSprite& value, int32_t mode) { return SetField(fieldId, &value, ftSprite, mode); }
  bool SetRectList(int32_t fieldId, const std::vector<TRect>& value, int32_t mode) {
    return SetField(fieldId, &value, ftRectList, mode);
  }
  bool SetSpriteList(int32_t fieldId, const std::vector<TSprite>& value, int32_t mode) {
    return SetField(fieldId, &value, ftSpriteList, mode);
  }
  bool SetPointList(int32_t fieldId, const std::vector<TPoint>& value, int32_t mode) {
    return SetField(fieldId, &value, ftPointList, mode);
  }
  bool SetStringList(int32_t fieldId, const std::vector<TCharString>& value, int32_t mode) {
    return SetField(fieldId, &value, ftStringList, mode);
  }
  bool SetPathList(int32_t fieldId, const std::vector<TCharString>& value, int32_t mode) {
    return SetField(fieldId, &value, ftPathList, mode);
  }
  bool SetIntList(int32_t fieldId, const std::vector<int32_t>& value, int32_t mode) {
    return SetField(fieldId, &value, ftIntList, mode);
  }
  bool SetFloatList(int32_t fieldId, const std::vector<float>& value, int32_t mode) {
    return SetField(fieldId, &value, ftFloatList, mode);
  }
  bool SetRecordList(int32_t fieldId, const std::vector<TTextRecord>& value, int32_t mode) {
    return SetField(fieldId, &value, ftRecordList, mode);
  }
  bool SetBoolList(int32_t fieldId, const TBitVector& value, int32_t mode) {
    return SetField(fieldId, &value, ftBoolList, mode);
  }

  // Links, with the database's back-link records kept in step.
  bool SetLinkValue(int32_t fieldId, const TObjectKey& key, bool parentLink, bool notify);
  bool SetLink(int32_t fieldId, const TObjectKey& key, bool notify) { return SetLinkValue(fieldId, key, false, notify); }
  /// A parent link: this object owns the linked one.
  bool AddLink(int32_t fieldId, const TObjectKey& key, bool notify) { return SetLinkValue(fieldId, key, true, notify); }
  bool ClearLink(int32_t fieldId, bool notify) { return SetLinkValue(fieldId, TObjectKey(), false, notify); }
  bool SetLinkAny(int32_t fieldId, bool notify);
  /// Removing a parent link takes the child and what it owns out of the database.
  bool RemoveLink(int32_t fieldId, const TObjectKey& key, bool notify, bool release);
  bool ClearLinkList(int32_t fieldId);
  /// Redirects links to duplicated objects and drops links to objects that are gone.
  void FixLinks();
  /// The resolved entries, in list order (field 901: unresolved ones as null elements) or by
  /// the objects' order. True when the list is not empty.
  bool GetLinkList(int32_t fieldId, TLinkListOrder sort, TQelObjList& out) const;
  /// Every entry in list order, unresolved ones as null elements, so positions match the stored
  /// list. True when the list is not empty.
  bool GetLinkListWithGaps(int32_t fieldId, TQelObjList& out) const;
  bool GetSortedLinkList(int32_t fieldId, TQelObjList& out) const;
  bool SetLinkList(int32_t fieldId, const TQelObjList& objects, bool notify);
  /// A script's write of a whole link list: a list that owns its children takes only a new order
  /// (replacing it would take them out of the database), false and nothing changed otherwise.
  bool WriteLinkList(int32_t fieldId, const TQelObjList& objects, bool notify);
  /// Whether the link list holds children of this object (parent links).
  bool OwnsLinkList(int32_t fieldId) const;
  /// Puts the list's entries, children included, in the order given, without taking any out:
  /// false, and nothing changed, unless the objects given are exactly the list's resolved
  /// entries, each once (null elements are skipped). The children's orders follow.
  bool ReorderLinkList(int32_t fieldId, const TQelObjList& objects, bool notify);
  TQuenvalineObject* FindLinkedByName(const TString& name, int32_t fieldId) const;
  TQuenvalineObject* FindLinkedByNameNoCase(const TString& name, int32_t fieldId) const;
  int32_t GetMaxLinkedOrder(int32_t fieldId) const;
  bool HasLinkTo(int32_t fieldId, const TQuenvalineObject& other) const;
  int64_t GetLinkedMemorySize(int32_t fieldId) const;

  // Relations.
  /// Appends the objects this one owns through parent links.
  void GetReferencedObjects(TQelObjList& out) const;
  /// The objects that link to this one and their fields.
  void GetReferrers(TQelObjList& objects, std::vector<int32_t>& fieldIds) const;
  bool GetLinkFieldsTo(const TQuenvalineObject& target, std::vector<int32_t>& fieldIds, TBitVector& isList,
                       TBitVector& isParent) const;

  // Whole object.
  /// Copies the other's values but not its parent links, keeping the own name unless asked.
  void CopyFrom(const TQuenvalineObject& other, bool takeName, const std::vector<int32_t>* fieldIds);
  /// Copies name and values from an object of the same group; false for another group.
  bool CopyFieldsFrom(const TQuenvalineObject& source, bool copyParentLinks, const std::vector<int32_t>* fieldIds);
  /// Default name, reset values of the group's selected fields, no observers.
  bool ResetFields();
  bool Write(TProjectFileWriter& writer) const;

  // Observers.
  /// A handler already registered moves to the end; a scripted entry holds a script reference.
  void AddEventHandler(TEventHandlerInterface* handler, bool scripted);
  void RemoveEventHandler(TEventHandlerInterface* handler);
  /// Tells every observer of fieldId; key names the object a changed link pointed to.
  void NotifyHandlers(int32_t fieldId, const TObjectKey* key) {
    if (extras_ && !extras_->handlers.empty()) CallHandlers(fieldId, key);
  }

private:
  friend void RetainObject(TQuenvalineObject* object);
  friend void ReleaseObject(TQuenvalineObject* object);

  TQuenvalineObject(bool any, TLinkDatabase* database);
  TQuenvalineObject(int32_t id, int32_t order, int32_t tableId, TLinkDatabase* database, TTypeGroup* group,
                    TCharString* name);

  // What few objects have: a heap block (fields of an older data version), observers, a
  // script's reference. Kept apart, so that the header of the many objects of a game stays small.
  struct TExtras {
    std::unique_ptr<unsigned char[]> heap;
    std::vector<TEventHandlerEntry> handlers;
    int32_t luaRef = 0;
  };
  TExtras& Extras() {
    if (!extras_) extras_ = std::make_unique<TExtras>();
    return *extras_;
  }
  unsigned char* HeapBlock() const { return extras_ ? extras_->heap.get() : nullptr; }

  unsigned char* InlineBlock() const {
    return const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(this + 1));
  }
  void* SlotStorage(const TFieldSlot& slot) const {
    if (slot.offset < 0) return nullptr;
    if (!slot.IsInHeap()) return InlineBlock() + slot.offset;
    unsigned char* heap = HeapBlock();
    return heap ? heap + slot.offset : nullptr;
  }
  /// The inline address of a field of exactly this type, else the checked lookup.
  void* Value(int32_t fieldId, int32_t type) const {
    const int32_t offset = group_ ? group_->InlineOffset(fieldId, type) : -1;
    return offset >= 0 ? InlineBlock() + offset : GetValue(fieldId, type);
  }
  void TakeParent(TQuenvalineObject& parent, int32_t fieldId, bool notify);
  void CallHandlers(int32_t fieldId, const TObjectKey* key);
  void MarkModified() const;
  void MarkChanged() { flags_ |= kChanged; }
  void AddBackLink(const TObjectKey& to, int32_t fieldId) const;
  void DropBackLink(const TObjectKey& to, int32_t fieldId) const;
  void RemoveLinksToThis(bool notify);
  bool FillLinkList(int32_t fieldId, TLinkListOrder sort, bool keepNull, TQelObjList& out) const;
  void DropHandlers();
  void DestroyFields(TLinkDatabase* links);
  template <int32_t Type, class T> int32_t CopyList(int32_t fieldId, T& out) const;
  template <int32_t Type, class T> int32_t ListRef(int32_t fieldId, const T*& out) const;
  TQuenvalineObject* FindLinked(const TString& name, int32_t fieldId, bool noCase) const;
  void CopyLinkField(const TDataField& field, void* target, const void* from, bool copyParentLinks);

  // Largest members first, so that the header of the many objects of a game stays small.
  TObjectKey key_;
  TObjectKey parentKey_;
  TLinkDatabase* database_;
  TTypeGroup* group_ = nullptr;
  TCharString name_;
  std::unique_ptr<TExtras> extras_;
  int32_t order_ = -1;
  std::atomic<int32_t> refCount_;
  int16_t parentField_ = -1;
  uint8_t stamp_[3] = {0xFF, 0xFF, 0xFF};
  uint8_t flags_ = 0;
  // The inline fields follow in the same allocation.
};

static_assert(sizeof(TQuenvalineObject) % 8 == 0, "inline fields need an 8-aligned start");

inline TQuenvalineObject* CreateQuenvalineObject(bool any, TLinkDatabase* database, const TTypeGroup* group) {
  return TQuenvalineObject::Create(any, database, group);
}
inline TQuenvalineObject* CreateQuenvalineObject(int32_t id, int32_t order, int32_t tableId,
                                                 TLinkDatabase* database, TTypeGroup* group) {
  return TQuenvalineObject::Create(id, order, tableId, database, group);
}

/// One more reference; the object must not be null.
inline void RetainObject(TQuenvalineObject* object) {
  // Taking a reference needs no ordering: the holder already has one.
  object->refCount_.fetch_add(1, std::memory_order_relaxed);
}
/// One reference less; the last destroys the object. Null is ignored.
inline void ReleaseObject(TQuenvalineObject* object) {
  if (object && object->refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete object;
}

/// The name new objects get outside run-time mode: "Unnamed" until changed.
const TCharString& GetDefaultObjectName();
void SetDefaultObjectName(const TCharString& name);
/// Set once by the player's start-up: new objects get no default name.
void SetRuntimeMode(bool on);
bool IsRuntimeMode();
