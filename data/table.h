// One table of a database: its objects sorted by id, the id and name indexes, creation and removal.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/tstring.h"
#include "data/activeindex.h"
#include "data/nameindex.h"
#include "data/objectkey.h"
#include "data/typegroup.h"

class TCharString;
class TChunkPool;
class TIdIndex;
class TLinkDatabase;
class TProjectFileWriter;
class TQelObjList;
class TQelObjRef;
class TQuenvalineObject;

class TTable {
public:
  /// Object ids are 24-bit: 0 to kMaxObjectId.
  static constexpr int32_t kMaxObjectId = 0x7FFFFF;

  TTable(TLinkDatabase* database, int32_t xmlNameId, int32_t tableId, const TString& name,
         std::unique_ptr<TTypeGroup> group, int32_t activeField);
  ~TTable();
  TTable(const TTable&) = delete;
  TTable& operator=(const TTable&) = delete;

  int32_t GetId() const { return id_; }
  int32_t GetXmlNameId() const { return xmlNameId_; }
  const TString& GetName() const { return name_; }
  TTypeGroup* GetTypeGroup() const { return group_.get(); }
  bool GetTypeGroupAndXmlNameId(int32_t& xmlNameId, TTypeGroup*& group) const;
  bool IsSavegameOnly() const { return group_ && group_->GetKind() == skSavegame; }
  /// The id the next created object gets, read as a signed 24-bit value.
  int32_t GetNextId() const { return (nextId_ ^ 0x800000) - 0x800000; }
  void SetNextId(int32_t id) { nextId_ = id & 0xFFFFFF; }
  int32_t GetVersionedId() const { return versionedId_; }
  void SetVersionedId(int32_t value) { versionedId_ = value; }
  int32_t GetActiveField() const { return activeField_; }

  // Lookup; the key's table half is not compared.
  TQuenvalineObject* FindObject(const TObjectKey& key);
  bool GetObject(const TObjectKey& key, TQelObjRef& out, bool quiet);
  bool GetObjectByName(const TString& name, TQelObjRef& out);
  /// The name list must be built.
  TQuenvalineObject* FindObjectByName(const TCharString& name) const;
  /// The position is the object's slot in the name index, a hint for UpdateNamePosition.
  bool FindNamePosition(const TCharString& name, const TObjectKey& key, int32_t& position) const;
  TQuenvalineObject* GetActiveObject(const TObjectKey& key);
  /// For the database, on every plain link added or dropped: the links of the active field are
  /// indexed by their target.
  void NoteLink(int32_t objectId, const TObjectKey& target, int32_t fieldId, bool added);
  bool GetObjects(TQelObjList& out, bool sortByOrder);
  bool GetObjectAt(TQuenvalineObject*& out, int32_t position);
  int32_t GetCount();
  int64_t GetMemorySize();

  // Creation. Null when no object id is free or the id asked for cannot be used.
  TQuenvalineObject* CreateObject(TQuenvalineObject* parent, int32_t parentFieldId, bool runCreate,
                                  bool runSecond);
  TQuenvalineObject* CreateActiveObject(const TObjectKey& key);
  TQuenvalineObject* CreateObjectWithId(const TObjectKey& key, int32_t order);
  /// For the readers: an object with this id, order = the object count; the next id is left.
  /// With a name it starts with that name (taken over) instead of the default one; with memory
  /// the object is allocated there.
  TQuenvalineObject* AppendLoadedObject(int32_t id, TCharString* name = nullptr, TChunkPool* memory = nullptr);
  void RaiseNextId(int32_t id);
  TQuenvalineObject* DuplicateObject(TQuenvalineObject* source, const TObjectKey& parentKey,
                                     int32_t parentFieldId);

  // Removal.
  bool RemoveObject(TQuenvalineObject* object, bool release);
  void Clear();
  void ClearIfSavegameOnly();

  // Order among siblings; false when nothing moves.
  bool MoveToFront(TQuenvalineObject* object);
  bool MoveToBack(TQuenvalineObject* object);
  bool MoveUp(TQuenvalineObject* object);
  bool MoveDown(TQuenvalineObject* object);

  /// Writes the table when it belongs in a file of this side and version.
  bool Write(TProjectFileWriter& writer, bool savegame, int32_t version);
  void AllocateHeapBlocks();
  void FreeHeapBlocks();

  // Duplication.
  void MarkCount();
  void FixDuplicatedLinks(bool notify);
  void UpdateNamePosition(TQuenvalineObject* object, int32_t hint);

private:
  /// A free object id from the counter, -1 (logged) when every id is taken.
  int32_t TakeNextId();
  /// The object's position, -1 when it is not in the table.
  int32_t FindPosition(int32_t id) const;
  /// Puts the object at its sorted place (the end for the largest id) and indexes it.
  void Insert(TQuenvalineObject* object);
  /// Drops the holes that removals left in the object list.
  void Compact();
  void RebuildIndex();
  void DropNameList();
  /// Takes a leaving object out of the name index or the pending list.
  void ForgetName(TQuenvalineObject* object);
  bool Move(TQuenvalineObject* object, int32_t direction);
  /// GetMaxLinkedOrder + 1 of the parent's list, from the last creation's when nothing it
  /// depends on changed since: creating many siblings stays linear.
  int32_t NextSiblingOrder(const TQuenvalineObject& parent, int32_t fieldId);
  /// Remembers the highest order of the parent's list after the object was appended to it.
  void RememberLastSibling(const TQuenvalineObject& parent, int32_t fieldId, const TQuenvalineObject& object);
  /// The first object in id order whose active link resolves to the key, by a walk.
  TQuenvalineObject* ScanForActiveObject(const TObjectKey& key);

  std::unique_ptr<TIdIndex> index_;  // object id -> position in objects_
  TActiveIndex active_;
  int32_t id_;
  int32_t xmlNameId_;
  TString name_;
  std::unique_ptr<TTypeGroup> group_;
  // Sorted by id; holds one reference each. Removed objects leave a null hole until the next
  // operation that needs positions, so that removing many objects stays linear.
  std::vector<TQuenvalineObject*> objects_;
  int32_t holes_ = 0;
  TNameIndex names_;
  // Created since the index was built: named only at the next look-up, as creation callbacks
  // and readers may still set the name.
  std::vector<TQuenvalineObject*> pending_;
  bool namesBuilt_ = false;
  int32_t activeField_;
  // The list a creation last appended to, as it was then.
  struct TLastSibling {
    const TQuenvalineObject* parent = nullptr;
    TObjectKey parentKey;
    int32_t fieldId = -1;
    size_t count = 0;
    TObjectKey last;
    int32_t highestOrder = 0;
    uint64_t changes = 0;  // the database's sibling changes then
  } lastSibling_;
  // The state of the list when the running creation took its order.
  size_t placedCount_ = 0;
  uint64_t placedChanges_ = 0;
  int32_t versionedId_ = -1;
  int32_t mark_ = -1;
  int32_t nextId_ = 0;  // 24 bits
  TLinkDatabase* database_;
};
