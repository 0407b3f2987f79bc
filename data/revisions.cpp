// Revisions: the mark of each table's ids, and which objects are new, changed, gone or in conflict.
#include "data/quenvaline.h"

namespace {

// Sorts objects into new, changed, missing and conflicting ones by two measures: the id mark kept
// by each table, and the object's stamp against a revision. Marking sets the line that the
// collecting methods test ids against, so an id above its table's mark counts as new. Results are
// appended to the caller's list.
bool IsNewIn(const TTable& table, int32_t objectId) { return objectId > table.GetVersionedId(); }

bool IsChangedSince(const TQuenvalineObject& object, int32_t revision) { return object.GetStamp() >= revision; }

}  // namespace

void TQuenvaline::MarkObjectIds() {
  // The mark is the last id before the next one: with next id 8 it is 7, so an object with id 8 is
  // new.
  for (TTable* table : tablesInOrder_) table->SetVersionedId(table->GetNextId() - 1);
}

bool TQuenvaline::MarkObjectIdsForType0() {
  if (IsProjectType1()) return false;
  projectType_ = 0;
  MarkObjectIds();
  return true;
}

void TQuenvaline::MarkObjectIdsForType1() {
  projectType_ = 1;
  MarkObjectIds();
}

void TQuenvaline::CollectNewRoots(TQelObjList& out) {
  TQuenvalineObject* object = nullptr;
  for (TTable* table : tablesInOrder_)
    for (int32_t i = 0; table->GetObjectAt(object, i); ++i) {
      if (!IsNewIn(*table, object->GetKey().objectId)) continue;
      const TObjectKey parent = object->GetParentKey();
      const TTable* parentTable = parent.tableId == -1 ? nullptr : FindTable(parent.tableId);
      // Lists only the top of a new subtree: a new object under a new parent is left out, as is
      // one whose parent table is not found.
      if (parent.tableId == -1 || (parentTable && !IsNewIn(*parentTable, parent.objectId))) out.PushBack(object);
    }
}

void TQuenvaline::CollectMissing(TQuenvaline& other, TQelObjList& out) {
  TQuenvalineObject* object = nullptr;
  for (TTable* table : tablesInOrder_) {
    TTable* theirs = other.FindTable(table->GetId());
    if (!theirs) continue;
    for (int32_t i = 0; theirs->GetObjectAt(object, i); ++i) {
      const int32_t id = object->GetKey().objectId;
      // Ids are tested against this side's mark, so objects the other side holds above it are not
      // reported. The listed objects come from the other side's table.
      if (!IsNewIn(*table, id) && !table->FindObject(object->GetKey())) out.PushBack(object);
    }
  }
}

void TQuenvaline::CollectChanged(TQelObjList& out) {
  if (game_ && IsChangedSince(*game_, revision_)) out.PushBack(game_);
  TQuenvalineObject* object = nullptr;
  for (TTable* table : tablesInOrder_)
    for (int32_t i = 0; table->GetObjectAt(object, i); ++i)
      if (!IsNewIn(*table, object->GetKey().objectId) && IsChangedSince(*object, revision_)) out.PushBack(object);
}

int32_t TQuenvaline::CountConflicts(TQuenvaline& other) {
  const int32_t revision = other.GetRevision();
  int32_t count = 0;
  if (game_ && other.game_ && IsChangedSince(*game_, revision) && IsChangedSince(*other.game_, revision)) ++count;
  TQuenvalineObject* object = nullptr;
  for (TTable* table : tablesInOrder_) {
    TTable* theirs = other.FindTable(table->GetId());
    if (!theirs) continue;
    for (int32_t i = 0; table->GetObjectAt(object, i); ++i) {
      // Both stamps are measured against the other side's revision: at revision 5, stamps 5 and 6
      // conflict, but 4 and 6 do not.
      if (IsNewIn(*theirs, object->GetKey().objectId) || !IsChangedSince(*object, revision)) continue;
      const TQuenvalineObject* counterpart = theirs->FindObject(object->GetKey());
      if (counterpart && IsChangedSince(*counterpart, revision)) ++count;
    }
  }
  return count;
}
