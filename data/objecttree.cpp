// Object trees: copying, duplicating with links remapped, moving among siblings and removal.
#include <algorithm>
#include <tuple>

#include "data/fieldvalue.h"
#include "data/quenvaline.h"

namespace {

// Orders by the source key alone, table id before object id, so LookupDuplicate can search with an
// empty target. The sort and the search must use this same order.
bool DuplicationPairLess(const TDuplicationPair& a, const TDuplicationPair& b) {
  return std::tie(a.from.tableId, a.from.objectId) < std::tie(b.from.tableId, b.from.objectId);
}

}  // namespace

TQelObjRef TQuenvaline::CopyObject(const TQelObjRef& source, const TQelObjRef& parent, int32_t parentField) {
  if (source.IsNull() || parent.IsNull()) return TQelObjRef();
  return TQelObjRef(CopyObjectTree(source.Get(), parent.Get(), parentField, false));
}

// Copies the object and, recursively, the children it owns. No pair is added to duplicates_ here,
// unlike in DuplicateObjectRaw. A child that cannot be copied is left out without failing the
// whole copy.
TQuenvalineObject* TQuenvaline::CopyObjectTree(TQuenvalineObject* source, TQuenvalineObject* parent,
                                               int32_t parentField, bool keepOrder) {
  TTable* table = source ? FindTable(source->GetKey().tableId) : nullptr;
  if (!table) return nullptr;
  // Taken before the copy exists: a copy put under its own source is not copied again.
  TQelObjList children;
  source->GetReferencedObjects(children);
  TQuenvalineObject* copy = table->CreateObject(parent, parentField, false, false);
  if (!copy) return nullptr;
  modified_ = true;
  // Set for children, which keep their order among themselves. The top copy, made through
  // CopyObject, keeps the order it got on creation.
  if (keepOrder) copy->SetOrder(source->GetOrder());
  copy->CopyFrom(*source, true, nullptr);
  // Children go under the new copy, in the same parent field they had under the source.
  for (TQuenvalineObject* child : children)
    if (child) CopyObjectTree(child, copy, child->GetParentField(), true);
  return copy;
}

void TQuenvaline::MarkTableSizes() {
  for (TTable* table : tablesInOrder_) table->MarkCount();
}

TQelObjRef TQuenvaline::DuplicateObject(const TQelObjRef& source, const TObjectKey& parentKey, int32_t parentField) {
  if (source.IsNull()) return TQelObjRef();
  return TQelObjRef(DuplicateObjectRaw(source.Get(), parentKey, parentField));
}

// Looks up the table by the source's table id in this database, so the source may belong to
// another one. The pair recorded at the end lets links be redirected later: duplicate all the
// objects first, then call RemapDuplicatedLinks once.
TQuenvalineObject* TQuenvaline::DuplicateObjectRaw(TQuenvalineObject* source, const TObjectKey& parentKey,
                                                   int32_t parentField) {
  TTable* table = source ? FindTable(source->GetKey().tableId) : nullptr;
  TQuenvalineObject* duplicate = table ? table->DuplicateObject(source, parentKey, parentField) : nullptr;
  if (!duplicate) return nullptr;
  // A source of another database (the clipboard's) has its own group, which the table's copy
  // refuses: its values are matched by field id.
  if (source->GetTypeGroup() != duplicate->GetTypeGroup()) {
    CopyValuesById(*duplicate, *source);
    duplicate->SetName(source->GetName());
  }
  modified_ = true;
  duplicates_.push_back({source->GetKey(), duplicate->GetKey()});
  return duplicate;
}

// Returns the empty key when the object was not duplicated. Valid only while duplicates_ is
// sorted. With pairs from (5, 2) and (9, 2), a search for (7, 2) lands on (9, 2), and the
// comparison of from rejects it.
TObjectKey TQuenvaline::LookupDuplicate(const TObjectKey& key) {
  const TDuplicationPair wanted{key, TObjectKey()};
  auto it = std::lower_bound(duplicates_.begin(), duplicates_.end(), wanted, DuplicationPairLess);
  return it != duplicates_.end() && it->from == key ? it->to : TObjectKey();
}

// Sorts first, because the lookups made while fixing links are binary searches. The pairs are
// cleared at the end so that they cannot redirect links after a later duplication.
void TQuenvaline::RemapDuplicatedLinks(bool notify) {
  std::sort(duplicates_.begin(), duplicates_.end(), DuplicationPairLess);
  for (const auto& table : tablesById_)
    if (table) table->FixDuplicatedLinks(notify);
  duplicates_.clear();
}

// Moves an object among its siblings, so one without a parent is refused. The range test relies on
// kMoveUp being the lowest direction and kMoveToBottom the highest.
bool TQuenvaline::MoveObject(const TQelObjRef& handle, TMoveDirection direction) {
  TQuenvalineObject* object = handle.IsNull() ? nullptr : handle.Get();
  if (!object || !object->GetParent() || direction < kMoveUp || direction > kMoveToBottom) return false;
  TTable* table = FindTable(object->GetKey().tableId);
  if (!table) return false;
  bool moved = false;
  switch (direction) {
    case kMoveUp: moved = table->MoveUp(object); break;
    case kMoveDown: moved = table->MoveDown(object); break;
    case kMoveToTop: moved = table->MoveToFront(object); break;
    case kMoveToBottom: moved = table->MoveToBack(object); break;
  }
  if (moved) modified_ = true;
  return moved;
}

// An object with a parent goes out through the parent's RemoveLink, which empties the link and
// then calls RemoveObjectTree. One without a parent goes there directly.
bool TQuenvaline::RemoveObject(TQuenvalineObject* object, int32_t notify, int32_t release) {
  if (!object || object->IsNull() || clearing_ || destroying_) return false;
  modified_ = true;
  TQuenvalineObject* parent = object->GetParent();
  // The parent's link is a parent link: removing it takes the object's tree out.
  if (parent && !parent->IsNull())
    return parent->RemoveLink(object->GetParentField(), object->GetKey(), notify != 0, release != 0);
  // The game object's table id is -1, so it is never removed this way.
  if (object->GetKey().tableId == -1 || !FindTable(object->GetKey().tableId)) return false;
  return RemoveObjectTree(object, release);
}

bool TQuenvaline::RemoveObjectTree(TQuenvalineObject* root, int32_t release) {
  if (!root || root->IsNull() || clearing_) return false;
  modified_ = true;
  // Every owner lets go of its children in one pass, and the tree leaves its tables from the
  // leaves up: linear in the size of the tree. The handles keep every member alive until the
  // walk is done, also through parent-link cycles.
  std::vector<TQelObjRef> tree{TQelObjRef(root)};
  // Indexed because the vector grows during the walk, which would invalidate iterators. Owners
  // come before the children found through them.
  for (size_t next = 0; next < tree.size(); ++next) {
    TQuenvalineObject* object = tree[next].Get();
    for (const auto& field : object->GetTypeGroup()->GetFields()) {
      void* value = object->GetFieldPtr(*field);
      if (!value) continue;
      if (field->GetType() == ftLink) {
        TLink& link = ValueAsLink(value);
        if (!link.IsParentLink()) continue;
        const TObjectKey child = link.GetKey();
        // Cleared before the child is followed, so a cycle of parent links comes to an end.
        // FindObject still works because the tables are not touched until the walk is over.
        link.Clear();
        if (TQuenvalineObject* owned = FindObject(child)) tree.emplace_back(owned);
      } else if (field->GetType() == ftLinkList) {
        std::vector<TLink>& links = ValueAsLinkList(value);
        for (const TLink& link : links)
          if (link.IsParentLink())
            if (TQuenvalineObject* owned = FindObject(link.GetKey())) tree.emplace_back(owned);
        // Plain links stay in the list; only the parent links just collected are erased.
        links.erase(std::remove_if(links.begin(), links.end(), [](const TLink& l) { return l.IsParentLink(); }),
                    links.end());
      }
    }
  }
  bool removed = true;
  // Goes backwards, so children leave before their owners: a tree collected as root, A, B, A1 is
  // removed as A1, B, A, root.
  for (size_t i = tree.size(); i-- > 0;) {
    TQuenvalineObject* object = tree[i].Get();
    TTable* table = FindTable(object->GetKey().tableId);
    // The caller's release applies to the root alone; descendants are always removed with true.
    // The return value likewise reports on the root only.
    const bool out = table && table->RemoveObject(object, i == 0 ? release != 0 : true);
    if (i == 0) removed = out;
  }
  return removed;
}
