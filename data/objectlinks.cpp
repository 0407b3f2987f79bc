// Data objects: link and link-list fields, with the database's back-link records kept in step.
#include <algorithm>

#include "data/fieldvalue.h"
#include "data/qelobjref.h"
#include "data/quenvalineobject.h"
#include "data/schema_ids.h"
#include "data/scripthooks.h"

namespace {

// Returns the field only when its type is exactly the one asked for, and null for a null group or
// an unknown id, so a caller can treat the value as that type.
const TDataField* LinkField(const TTypeGroup* group, int32_t fieldId, int32_t type) {
  const TDataField* field = group ? group->FindField(fieldId) : nullptr;
  return field && field->GetType() == type ? field : nullptr;
}

}  // namespace

// Records this object as the source of a link to the target. Unlike DropBackLink it does not
// filter the empty key, so callers test for that first.
void TQuenvalineObject::AddBackLink(const TObjectKey& to, int32_t fieldId) const {
  if (database_) database_->AddBackLink(key_, to, fieldId, true);
}

void TQuenvalineObject::DropBackLink(const TObjectKey& to, int32_t fieldId) const {
  if (database_ && !to.IsEmpty()) database_->RemoveBackLink(key_, to, fieldId);
}

// Appends to a link list but replaces the value of a single link. Replacing a parent link also
// removes the child it owned, with the child's tree, from the database. False means nothing was
// stored: a null object, an unknown field, another field type, or an empty key for a list that
// takes none.
bool TQuenvalineObject::SetLinkValue(int32_t fieldId, const TObjectKey& key, bool parentLink, bool notify) {
  if (IsNull() || !group_) return false;
  const TLink link(key, fieldId, parentLink ? TLink::kParentLink : 0);
  const TDataField* field = group_->FindField(fieldId);
  const int32_t type = group_->GetFieldType(fieldId, true);
  void* value = field ? GetFieldPtr(*field) : nullptr;
  if (!value) return false;
  if (type == ftLinkList) {
    // Only "ComponentLinks" keeps empty entries.
    if (key.IsEmpty() && fieldId != kComponentLinksField) return false;
    MarkModified();
    MarkChanged();
    // There is no search for an existing entry: setting the same key twice stores two entries, and
    // RemoveLink takes out one per call.
    ValueAsLinkList(value).push_back(link);
    // Parent links get no back-link record. RemoveLink, ClearLinkList and FixLinks make the same
    // distinction, so records are added and dropped for plain links alone.
    if (!parentLink && !key.IsEmpty()) AddBackLink(key, fieldId);
    ReleaseLuaObjectRefs(key_, fieldId);
    if (notify) NotifyHandlers(fieldId, nullptr);
    return true;
  }
  if (type != ftLink) return false;
  TLink& current = ValueAsLink(value);
  // An equal link ends here, with no change marks and no notification.
  if (current == link) return true;
  const TObjectKey old = current.GetKey();
  // When an owned child is replaced with notify set, the handlers run twice: from RemoveLink for
  // the emptied field, and below once the new link is stored.
  if (current.IsParentLink())
    RemoveLink(fieldId, old, notify, true);
  else
    DropBackLink(old, current.GetFieldId());
  // The removal may have reached back into this object; the field is found again.
  TLink& stored = ValueAsLink(GetFieldPtr(*field));
  stored = link;
  MarkChanged();
  MarkModified();
  if (!key.IsEmpty() && !parentLink) AddBackLink(key, fieldId);
  if (notify) NotifyHandlers(fieldId, &old);
  return true;
}

// Takes one link out of a field and, if it was a parent link, removes the child's tree too. In a
// list the first entry with the key goes and later duplicates stay.
bool TQuenvalineObject::RemoveLink(int32_t fieldId, const TObjectKey& key, bool notify, bool release) {
  if (key.IsEmpty() || IsNull() || !group_) return false;
  const TDataField* field = group_->FindField(fieldId);
  void* value = field ? GetFieldPtr(*field) : nullptr;
  if (!value) return false;
  // Stays empty for a plain link, so that the last step removes no object.
  TObjectKey child;
  if (field->GetType() == ftLinkList) {
    std::vector<TLink>& links = ValueAsLinkList(value);
    auto it = std::find_if(links.begin(), links.end(), [&](const TLink& l) { return l.GetKey() == key; });
    if (it == links.end()) return false;
    if (it->IsParentLink())
      child = key;
    else
      DropBackLink(key, fieldId);
    links.erase(it);
    if (database_) database_->NoteSiblingChange();
    MarkChanged();
    MarkModified();
    if (notify) NotifyHandlers(fieldId, nullptr);
  } else if (field->GetType() == ftLink) {
    TLink& link = ValueAsLink(value);
    // Copied before Clear, because the child removal and the handlers still need the former key.
    const TObjectKey held = link.GetKey();
    if (link.IsParentLink())
      child = held;
    else
      DropBackLink(key, fieldId);
    link.Clear();
    MarkChanged();
    MarkModified();
    if (notify) NotifyHandlers(fieldId, &held);
  } else {
    return false;
  }
  // This comes last, when the field no longer names the child. Removing the tree may change this
  // object, so value must not be used afterwards.
  if (!child.IsEmpty() && database_)
    if (TQuenvalineObject* owned = database_->FindObject(child)) database_->RemoveObjectTree(owned, release);
  return true;
}

bool TQuenvalineObject::SetLinkAny(int32_t fieldId, bool notify) {
  if (IsNull() || !LinkField(group_, fieldId, ftLink)) return false;
  // Storing the empty key first lets go of the old target: a plain link loses its back-link
  // record, an owned child is removed with its tree. Notification is held back until the new link
  // is in place.
  SetLinkValue(fieldId, TObjectKey(), false, false);
  TLink& stored = ValueAsLink(GetFieldPtr(*group_->FindField(fieldId)));
  const TLink any(true);
  if (stored == any) return true;
  const TObjectKey old = stored.GetKey();
  stored = any;
  MarkChanged();
  if (notify) NotifyHandlers(fieldId, &old);
  MarkModified();
  return true;
}

// Empties the list from the front. With a parent link to A and a plain link to B, the first turn
// removes A and its tree, the second drops B's back-link record and erases the entry, and the
// third finds the list empty. Handlers are not notified; SetLinkList does that after refilling.
bool TQuenvalineObject::ClearLinkList(int32_t fieldId) {
  const TDataField* field = IsNull() ? nullptr : LinkField(group_, fieldId, ftLinkList);
  if (!field) return false;
  MarkModified();
  for (;;) {
    // Found again on every turn: removing a child may change this object.
    std::vector<TLink>& links = ValueAsLinkList(GetFieldPtr(*field));
    if (links.empty()) break;
    const TLink first = links.front();
    // RemoveLink refuses an empty key. Such a parent link falls through and is erased below;
    // otherwise the loop would never end.
    if (first.IsParentLink() && RemoveLink(fieldId, first.GetKey(), false, true)) continue;
    if (!first.IsParentLink()) DropBackLink(first.GetKey(), fieldId);
    std::vector<TLink>& now = ValueAsLinkList(GetFieldPtr(*field));
    // The front is compared again so that only the entry handled in this turn is erased. A
    // different entry would vanish with its back-link record still standing.
    if (!now.empty() && now.front() == first) now.erase(now.begin());
    if (database_) database_->NoteSiblingChange();
  }
  return true;
}

// Redirects links to duplicated targets and drops links to objects that are gone. LookupDuplicate
// does a binary search, so the duplication pairs must already be sorted, as RemapDuplicatedLinks
// leaves them. If (10, 2) was duplicated as (25, 2), a link to (10, 2) ends up naming (25, 2) and
// its back-link record moves along.
void TQuenvalineObject::FixLinks() {
  if (IsNull() || !group_ || !database_) return;
  // False when the link names an object that is gone; otherwise redirected when its target
  // was duplicated.
  auto fix = [this](TLink& link) {
    // Asked before FindObject, because the original usually still exists: testing for existence
    // first would leave the link on the original.
    const TObjectKey moved = database_->LookupDuplicate(link.GetKey());
    if (moved.IsEmpty()) {
      if (database_->FindObject(link.GetKey())) return true;
      if (!link.IsParentLink()) DropBackLink(link.GetKey(), link.GetFieldId());
      return false;
    }
    if (!link.IsParentLink()) {
      DropBackLink(link.GetKey(), link.GetFieldId());
      AddBackLink(moved, link.GetFieldId());
    }
    // Only the target changes; the field id and the parent and any flags are carried over.
    link.Init(moved.objectId, moved.tableId, link.GetFieldId(), link.IsParentLink(), link.IsAny());
    return true;
  };
  for (const auto& field : group_->GetFields()) {
    void* value = GetFieldPtr(*field);
    if (!value) continue;
    if (field->GetType() == ftLinkList) {
      std::vector<TLink>& links = ValueAsLinkList(value);
      for (size_t i = 0; i < links.size();) {
        if (fix(links[i]))
          ++i;
        else {
          // The next entry slides into position i, so i is not advanced.
          links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
          database_->NoteSiblingChange();
        }
      }
    } else if (field->GetType() == ftLink) {
      TLink& link = ValueAsLink(value);
      // A single link that names nothing is left alone, while one whose target is gone is cleared
      // in place.
      if (!link.GetKey().IsEmpty() && !fix(link)) link.Clear();
    }
  }
}

// An any link is answered before its key is looked at. Otherwise an empty key gives null.
TQuenvalineObject* TQuenvalineObject::GetLink(int32_t fieldId) const {
  if (IsNull()) return nullptr;
  const TLink& link = ValueAsLink(Value(fieldId, ftLink));
  if (!database_) return nullptr;
  if (link.IsAny()) return database_->GetAnyObject();
  if (link.GetKey().IsEmpty()) return nullptr;
  return database_->FindObject(link.GetKey());
}

bool TQuenvalineObject::GetLinkList(int32_t fieldId, TLinkListOrder sort, TQelObjList& out) const {
  return FillLinkList(fieldId, sort, fieldId == kComponentLinksField, out);
}

// Stored order with gaps kept means that a position in out is also the position in the field's
// list.
bool TQuenvalineObject::GetLinkListWithGaps(int32_t fieldId, TQelObjList& out) const {
  return FillLinkList(fieldId, kStoredOrder, true, out);
}

// Resolves the keys of a list to objects. For the entries A, a missing object and B, out becomes
// A, null, B with keepNull and A, B without it. On a null object out is left as it was.
bool TQuenvalineObject::FillLinkList(int32_t fieldId, TLinkListOrder sort, bool keepNull, TQelObjList& out) const {
  if (IsNull()) return false;
  out.Clear();
  const std::vector<TLink>& links = ValueAsLinkList(Value(fieldId, ftLinkList));
  for (const TLink& link : links) {
    TQuenvalineObject* object = database_ ? database_->FindObject(link.GetKey()) : nullptr;
    if (object)
      out.PushBack(object);
    else if (keepNull)
      out.PushBack(TQelObjRef(), true);
  }
  if (sort == kByObjectOrder) out.Sort(ObjectOrderLess);
  return !out.IsEmpty();
}

// Returns true even when the list is empty, whereas FillLinkList reports false for an empty
// result.
bool TQuenvalineObject::GetSortedLinkList(int32_t fieldId, TQelObjList& out) const {
  if (IsNull()) return false;
  out.Clear();
  for (const TLink& link : ValueAsLinkList(Value(fieldId, ftLinkList)))
    out.PushBack(database_ ? database_->FindObject(link.GetKey()) : nullptr);
  out.Sort(ObjectOrderLess);
  return true;
}

// Replaces the whole list: the old entries are let go first, then the objects are linked in the
// order given. Clearing removes owned children from the database, so an owning list is written
// through ReorderLinkList instead.
bool TQuenvalineObject::SetLinkList(int32_t fieldId, const TQelObjList& objects, bool notify) {
  if (IsNull()) return false;
  ReleaseLuaObjectRefs(key_, fieldId);
  ClearLinkList(fieldId);
  for (const TQuenvalineObject* object : objects)
    SetLink(fieldId, object ? object->GetKey() : TObjectKey(), false);
  if (notify) NotifyHandlers(fieldId, nullptr);
  return true;
}

// A list with at least one parent link can only be rearranged. If it owns A, B and C, writing C,
// A, B reorders it, while writing A, B fails because C still exists and was left out.
bool TQuenvalineObject::WriteLinkList(int32_t fieldId, const TQelObjList& objects, bool notify) {
  if (!OwnsLinkList(fieldId)) return SetLinkList(fieldId, objects, notify);
  return ReorderLinkList(fieldId, objects, notify);
}

// Returns the first match in stored order; entries whose object cannot be found are skipped.
TQuenvalineObject* TQuenvalineObject::FindLinked(const TString& name, int32_t fieldId, bool noCase) const {
  if (IsNull() || !database_) return nullptr;
  const TCharString wanted = TCharString::FromWideString(name);
  for (const TLink& link : ValueAsLinkList(Value(fieldId, ftLinkList))) {
    TQuenvalineObject* object = database_->FindObject(link.GetKey());
    if (!object) continue;
    const int order = noCase ? object->GetName().CompareNoCase(wanted) : object->GetName().Compare(wanted);
    if (order == 0) return object;
  }
  return nullptr;
}

TQuenvalineObject* TQuenvalineObject::FindLinkedByName(const TString& name, int32_t fieldId) const {
  return FindLinked(name, fieldId, false);
}

TQuenvalineObject* TQuenvalineObject::FindLinkedByNameNoCase(const TString& name, int32_t fieldId) const {
  return FindLinked(name, fieldId, true);
}

// Gives -1 when no linked object is found, so one more than the result is 0 for an empty list. A
// null object gives 0 instead.
int32_t TQuenvalineObject::GetMaxLinkedOrder(int32_t fieldId) const {
  if (IsNull()) return 0;
  int32_t highest = -1;
  for (const TLink& link : ValueAsLinkList(Value(fieldId, ftLinkList)))
    if (TQuenvalineObject* object = database_ ? database_->FindObject(link.GetKey()) : nullptr)
      highest = std::max(highest, object->GetOrder());
  return highest;
}

// Compares keys without looking up the target, so a link counts even if its object is gone, and an
// object of another database with the same key also matches.
bool TQuenvalineObject::HasLinkTo(int32_t fieldId, const TQuenvalineObject& other) const {
  if (IsNull() || other.IsNull()) return false;
  if (group_->GetFieldType(fieldId, false) == ftLink) return ValueAsLink(Value(fieldId, ftLink)).GetKey() == other.key_;
  const std::vector<TLink>& links = ValueAsLinkList(Value(fieldId, ftLinkList));
  return std::any_of(links.begin(), links.end(), [&](const TLink& l) { return l.GetKey() == other.key_; });
}

// Adds up the sizes per entry, so an object linked twice is counted twice.
int64_t TQuenvalineObject::GetLinkedMemorySize(int32_t fieldId) const {
  if (IsNull()) return 0;
  int64_t bytes = 0;
  for (const TLink& link : ValueAsLinkList(Value(fieldId, ftLinkList)))
    if (TQuenvalineObject* object = database_ ? database_->FindObject(link.GetKey()) : nullptr)
      bytes += object->GetMemorySize();
  return bytes;
}

// Collects the objects held through parent links, not those that are merely linked to. Results are
// appended to out, which is not cleared here. CopyObjectTree relies on this to find the children
// to copy.
void TQuenvalineObject::GetReferencedObjects(TQelObjList& out) const {
  if (IsNull() || !group_ || !database_) return;
  for (const auto& field : group_->GetFields()) {
    void* value = GetFieldPtr(*field);
    if (!value) continue;
    if (field->GetType() == ftLink) {
      const TLink& link = ValueAsLink(value);
      if (link.IsParentLink() && !link.GetKey().IsEmpty()) out.PushBack(database_->FindObject(link.GetKey()));
    } else if (field->GetType() == ftLinkList) {
      const std::vector<TLink>& links = ValueAsLinkList(value);
      // The first entry decides for the whole list: if it is a parent link every entry is passed
      // on, otherwise none is.
      if (links.empty() || !links.front().IsParentLink()) continue;
      for (const TLink& link : links) out.PushBack(database_->FindObject(link.GetKey()));
    }
  }
}

// Fills two parallel lists, where fieldIds[i] is the field through which objects[i] links here.
// Only objects is cleared, so fieldIds has to arrive empty for the indexes to agree.
void TQuenvalineObject::GetReferrers(TQelObjList& objects, std::vector<int32_t>& fieldIds) const {
  objects.Clear();
  if (IsNull() || !database_) return;
  std::vector<TBackLink> links;
  database_->GetBackLinks(key_, links);
  for (const TBackLink& link : links) {
    TQuenvalineObject* source = database_->FindObject(link.source);
    // Skipped before either list grows, which keeps the two in step.
    if (!source) continue;
    objects.PushBack(source);
    fieldIds.push_back(link.fieldId);
  }
}

// Appends one entry per matching field to all three outputs, so they stay parallel if they start
// with equal lengths. Lists that do not begin with a parent link are passed over, even if they
// name the target.
bool TQuenvalineObject::GetLinkFieldsTo(const TQuenvalineObject& target, std::vector<int32_t>& fieldIds,
                                        TBitVector& isList, TBitVector& isParent) const {
  if (IsNull() || !group_) return false;
  bool found = false;
  for (const auto& field : group_->GetFields()) {
    void* value = GetFieldPtr(*field);
    if (!value) continue;
    const TLink* match = nullptr;
    if (field->GetType() == ftLink) {
      const TLink& link = ValueAsLink(value);
      if (link.GetKey() == target.key_) match = &link;
    } else if (field->GetType() == ftLinkList) {
      const std::vector<TLink>& links = ValueAsLinkList(value);
      if (links.empty() || !links.front().IsParentLink()) continue;
      for (const TLink& link : links)
        if (link.GetKey() == target.key_) {
          match = &link;
          break;
        }
    }
    if (!match) continue;
    fieldIds.push_back(field->GetId());
    isList.PushBack(field->GetType() == ftLinkList);
    isParent.PushBack(match->IsParentLink());
    found = true;
  }
  return found;
}
