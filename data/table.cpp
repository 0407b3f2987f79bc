// Tables: object ids, the id index, the name index, creation, removal, writing and duplication.
#include "data/table.h"

#include <algorithm>
#include <unordered_map>

#include "base/log.h"
#include "data/fieldvalue.h"
#include "data/qelobjref.h"
#include "data/quenvalineobject.h"
#include "data/xmlnames.h"
#include "data/projectfilewriter.h"

namespace {

constexpr int32_t kXmlNewId = 18, kXmlVersionedId = 52;

bool IdLess(const TQuenvalineObject* object, int32_t id) { return object->GetKey().objectId < id; }

const std::vector<TLink>* LinksOf(const TQuenvalineObject& parent, int32_t fieldId) {
  void* value = parent.GetValue(fieldId, ftLinkList);
  return value ? &ValueAsLinkList(value) : nullptr;
}

}  // namespace

/// Object id to position: a direct array while the ids stay within a few times the count (the
/// usual case: ids handed out from 0), a hash map for the ids beyond it. Both grow with the table.
class TIdIndex {
public:
  /// -1 when the id has no entry.
  int32_t Find(int32_t id) const {
    if (static_cast<uint32_t>(id) < dense_.size()) return dense_[id];
    if (sparse_.empty()) return -1;
    auto it = sparse_.find(id);
    return it == sparse_.end() ? -1 : it->second;
  }
  /// Adds or replaces the id's entry; the id is not negative.
  void Set(int32_t id, int32_t position) {
    if (static_cast<size_t>(id) >= dense_.size() && static_cast<int64_t>(id) < DenseLimit()) Grow(id);
    if (static_cast<size_t>(id) < dense_.size()) {
      count_ += dense_[id] < 0;
      dense_[id] = position;
      return;
    }
    count_ += sparse_.insert_or_assign(id, position).second;
  }
  void Erase(int32_t id) {
    if (static_cast<uint32_t>(id) < dense_.size()) {
      count_ -= dense_[id] >= 0;
      dense_[id] = -1;
    } else {
      count_ -= static_cast<int32_t>(sparse_.erase(id));
    }
  }
  void Clear() {
    dense_.clear();
    sparse_.clear();
    count_ = 0;
  }
  int32_t Count() const { return count_; }
  /// Calls fn(int32_t& position) for every entry.
  template <class Fn> void ForEach(Fn fn) {
    for (int32_t& position : dense_)
      if (position >= 0) fn(position);
    for (auto& entry : sparse_) fn(entry.second);
  }

private:
  int64_t DenseLimit() const { return 4096 + 4 * static_cast<int64_t>(count_); }
  void Grow(int32_t id) {
    const size_t size = std::max(static_cast<size_t>(id) + 1, dense_.size() * 2);
    dense_.resize(std::min(size, static_cast<size_t>(TTable::kMaxObjectId) + 1), -1);
    for (auto it = sparse_.begin(); it != sparse_.end();) {
      if (static_cast<size_t>(it->first) >= dense_.size()) {
        ++it;
        continue;
      }
      dense_[it->first] = it->second;
      it = sparse_.erase(it);
    }
  }

  std::vector<int32_t> dense_;  // -1 where no object has the id
  std::unordered_map<int32_t, int32_t> sparse_;
  int32_t count_ = 0;
};

TTable::TTable(TLinkDatabase* database, int32_t xmlNameId, int32_t tableId, const TString& name,
               std::unique_ptr<TTypeGroup> group, int32_t activeField)
    : index_(std::make_unique<TIdIndex>()), id_(tableId),
      xmlNameId_(xmlNameId), name_(name), group_(std::move(group)), activeField_(activeField), database_(database) {}

TTable::~TTable() {
  for (TQuenvalineObject* object : objects_) ReleaseObject(object);
}

bool TTable::GetTypeGroupAndXmlNameId(int32_t& xmlNameId, TTypeGroup*& group) const {
  xmlNameId = xmlNameId_;
  group = group_.get();
  return true;
}

int32_t TTable::FindPosition(int32_t id) const {
  // The list is in id order, so an id past the last one (every append) is nowhere.
  if (objects_.empty() || IdLess(objects_.back(), id)) return -1;
  if (const int32_t position = index_->Find(id); position >= 0) return position;
  // The index is kept exact through removals; the search serves a list without holes only.
  if (holes_ > 0) return -1;
  auto it = std::lower_bound(objects_.begin(), objects_.end(), id, IdLess);
  if (it == objects_.end() || (*it)->GetKey().objectId != id) return -1;
  return static_cast<int32_t>(it - objects_.begin());
}

TQuenvalineObject* TTable::FindObject(const TObjectKey& key) {
  const int32_t position = FindPosition(key.objectId);
  return position < 0 ? nullptr : objects_[position];
}

bool TTable::GetObject(const TObjectKey& key, TQelObjRef& out, bool quiet) {
  if (TQuenvalineObject* object = FindObject(key)) {
    out.Set(object);
    return true;
  }
  if (!quiet && gLogLevel >= 1)
    LogMessage(1, L"Can't find object %ld in table %s", static_cast<int64_t>(key.objectId),
               GetXMLName(xmlNameId_).c_str());
  return false;
}

bool TTable::GetObjectByName(const TString& name, TQelObjRef& out) {
  if (!namesBuilt_) {
    names_.Clear();
    pending_.clear();
    for (TQuenvalineObject* object : objects_)
      if (object) names_.Add(object);
    namesBuilt_ = true;
  }
  for (TQuenvalineObject* object : pending_) names_.Add(object);
  pending_.clear();
  TQuenvalineObject* object = names_.Find(std::string_view(ToUTF8(name)));
  if (!object) return false;
  out.Set(object);
  return true;
}

TQuenvalineObject* TTable::FindObjectByName(const TCharString& name) const { return names_.Find(name); }

bool TTable::FindNamePosition(const TCharString& name, const TObjectKey& key, int32_t& position) const {
  const int32_t slot = names_.FindSlot(name, key.objectId);
  if (slot < 0) return false;
  position = slot;
  return true;
}

void TTable::UpdateNamePosition(TQuenvalineObject* object, int32_t hint) {
  if (!namesBuilt_) return;
  if (!names_.Remove(object, hint)) {
    if (std::find(pending_.begin(), pending_.end(), object) != pending_.end()) return;
    names_.RemoveAnywhere(object);
  }
  names_.Add(object);
}

void TTable::ForgetName(TQuenvalineObject* object) {
  if (!namesBuilt_ || names_.Remove(object, -1)) return;
  // Mostly the latest creations are the ones to go again.
  if (auto it = std::find(pending_.rbegin(), pending_.rend(), object); it != pending_.rend()) {
    pending_.erase(std::next(it).base());
    return;
  }
  names_.RemoveAnywhere(object);
}

TQuenvalineObject* TTable::GetActiveObject(const TObjectKey& key) {
  if (activeField_ == -1) {
    if (gLogLevel >= 1)
      LogMessage(1, L"TTable::GetActiveObject: table %s (id: %d) does not store active objects",
                 GetXMLName(xmlNameId_).c_str(), xmlNameId_);
    return nullptr;
  }
  // An "any" link resolves to the any object without naming it, so no index entry holds it.
  // Only that object, of all the link targets, has a negative id.
  if (key.objectId < 0)
    if (const TQuenvalineObject* any = database_ ? database_->GetAnyObject() : nullptr; any && any->GetKey() == key)
      return ScanForActiveObject(key);
  if (!database_) return nullptr;
  // A holder matches when its link names the key and that key names an object: an any link
  // names the any object only, and in run-time mode a link may outlive its target.
  TQuenvalineObject* first = nullptr;
  bool targetLooked = false, targetFound = false;
  // Every holder has the table's group: the link's place is known before the holder's header
  // is read, so that the two reads need not wait for each other.
  const int32_t linkOffset = group_ ? group_->InlineOffset(activeField_, ftLink) : -1;
  active_.ForEachHolder(key, [&](int32_t id) {
    // The target's look-up depends on nothing the holder's does: started first, the two
    // look-ups' memory reads overlap.
    if (!targetLooked) {
      targetFound = database_->FindObject(key) != nullptr;
      targetLooked = true;
    }
    if (!targetFound || (first && first->GetKey().objectId < id)) return;
    TQuenvalineObject* object = FindObject(TObjectKey(id, id_));
    if (!object || object->IsNull()) return;
    const TLink& link = linkOffset >= 0 ? ValueAsLink(object->GetBlock(false) + linkOffset)
                                        : object->GetLinkValue(activeField_);
    if (link.IsAny() || !(link.GetKey() == key)) return;
    first = object;
  });
  return first;
}

TQuenvalineObject* TTable::ScanForActiveObject(const TObjectKey& key) {
  for (TQuenvalineObject* object : objects_) {
    if (!object) continue;
    const TQuenvalineObject* target = object->GetLink(activeField_);
    if (target && target->GetKey() == key) return object;
  }
  return nullptr;
}

void TTable::NoteLink(int32_t objectId, const TObjectKey& target, int32_t fieldId, bool added) {
  if (fieldId != activeField_ || activeField_ == -1) return;
  if (added)
    active_.Add(target, objectId);
  else
    active_.Remove(target, objectId);
}

bool TTable::GetObjects(TQelObjList& out, bool sortByOrder) {
  out.Clear();
  for (TQuenvalineObject* object : objects_) out.PushBack(object);
  if (sortByOrder) out.Sort(ObjectOrderLess);
  return true;
}

bool TTable::GetObjectAt(TQuenvalineObject*& out, int32_t position) {
  Compact();
  if (position < 0 || position >= static_cast<int32_t>(objects_.size())) return false;
  out = objects_[position];
  return true;
}

int32_t TTable::GetCount() { return static_cast<int32_t>(objects_.size()) - holes_; }

int64_t TTable::GetMemorySize() {
  int64_t bytes = 0;
  for (const TQuenvalineObject* object : objects_)
    if (object) bytes += object->GetMemorySize();
  return bytes;
}

int32_t TTable::TakeNextId() {
  // The counter wraps at 24 bits; after a wrap it skips the ids still in use. It wraps to just
  // above the revision's mark: the ids up to it belong to the revision before, which the other
  // side of a merge may still hold.
  for (int64_t tries = 0; tries <= kMaxObjectId; ++tries) {
    if (GetNextId() < 0) {
      if (gLogLevel >= 2) LogMessage(2, L"table %d index resetted", id_);
      nextId_ = versionedId_ >= 0 ? versionedId_ + 1 : 0;
    }
    const int32_t id = nextId_;
    nextId_ = (id + 1) & 0xFFFFFF;
    if (FindPosition(id) < 0) return id;
  }
  if (gLogLevel >= 0) LogMessage(0, L"table %d has no free object id; object not created", id_);
  return -1;
}

void TTable::Insert(TQuenvalineObject* object) {
  const int32_t id = object->GetKey().objectId;
  if (objects_.empty() || IdLess(objects_.back(), id)) {
    objects_.push_back(object);
    index_->Set(id, static_cast<int32_t>(objects_.size()) - 1);
    return;
  }
  Compact();
  const int32_t position =
      static_cast<int32_t>(std::lower_bound(objects_.begin(), objects_.end(), id, IdLess) - objects_.begin());
  objects_.insert(objects_.begin() + position, object);
  index_->ForEach([&](int32_t& at) {
    if (at >= position) ++at;
  });
  index_->Set(id, position);
}

void TTable::Compact() {
  if (holes_ == 0) return;
  std::vector<int32_t> moved(objects_.size(), -1);
  size_t kept = 0;
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i]) {
      moved[i] = static_cast<int32_t>(kept);
      objects_[kept++] = objects_[i];
    }
  objects_.resize(kept);
  index_->ForEach([&](int32_t& at) { at = moved[at]; });
  holes_ = 0;
}

void TTable::RebuildIndex() {
  index_->Clear();
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i]) index_->Set(objects_[i]->GetKey().objectId, static_cast<int32_t>(i));
}

void TTable::DropNameList() {
  names_.Clear();
  pending_.clear();
  namesBuilt_ = false;
}

TQuenvalineObject* TTable::CreateObject(TQuenvalineObject* parent, int32_t parentFieldId, bool runCreate,
                                        bool runSecond) {
  const int32_t id = TakeNextId();
  if (id < 0) return nullptr;
  int32_t order = id;
  const bool inList = parent && !parent->IsNull() && parent->GetFieldType(parentFieldId) == ftLinkList;
  if (inList) order = NextSiblingOrder(*parent, parentFieldId);
  TQuenvalineObject* object = CreateQuenvalineObject(id, order, id_, database_, group_.get());
  Insert(object);
  if (index_->Count() != GetCount()) {
    if (gLogLevel >= 0) LogMessage(0, L"table %d not in sync, recreating index", id_);
    RebuildIndex();
  }
  if (namesBuilt_) pending_.push_back(object);
  // The callbacks give start values by where the object lives, so they see its parent; the
  // parent's list takes it only afterwards, so that its observers see a finished object.
  object->SetParent(nullptr, parentFieldId, false);
  if (parent) object->SetParentKey(parent->GetKey());
  if (runCreate) {
    group_->RunCreateCallback(object);
    if (runSecond) group_->RunSecondCallback(object);
  }
  object->SetParent(parent, parentFieldId, runSecond);
  if (inList) RememberLastSibling(*parent, parentFieldId, *object);
  return object;
}

int32_t TTable::NextSiblingOrder(const TQuenvalineObject& parent, int32_t fieldId) {
  const std::vector<TLink>* links = LinksOf(parent, fieldId);
  if (!links) return parent.GetMaxLinkedOrder(fieldId) + 1;
  placedCount_ = links->size();
  placedChanges_ = database_->GetSiblingChanges();
  const TLastSibling& last = lastSibling_;
  // Appends are the only change left to see, and the list's last entry shows them.
  if (last.parent == &parent && last.parentKey == parent.GetKey() && last.fieldId == fieldId &&
      last.changes == placedChanges_ && last.count == links->size() && !links->empty() &&
      links->back().GetKey() == last.last)
    return last.highestOrder + 1;
  return parent.GetMaxLinkedOrder(fieldId) + 1;
}

void TTable::RememberLastSibling(const TQuenvalineObject& parent, int32_t fieldId, const TQuenvalineObject& object) {
  const std::vector<TLink>* links = LinksOf(parent, fieldId);
  // Only when the object alone joined the list and nothing else moved meanwhile (callbacks and
  // observers may have): then its order is the list's highest.
  if (!links || database_->GetSiblingChanges() != placedChanges_ || links->size() != placedCount_ + 1 ||
      links->back().GetKey() != object.GetKey()) {
    lastSibling_ = TLastSibling();
    return;
  }
  lastSibling_ = {&parent, parent.GetKey(), fieldId, links->size(), object.GetKey(), object.GetOrder(), placedChanges_};
}

TQuenvalineObject* TTable::CreateActiveObject(const TObjectKey& key) {
  TQuenvalineObject* object = CreateObject(nullptr, -1, true, false);
  if (!object) return nullptr;
  if (activeField_ == -1) {
    if (gLogLevel >= 1)
      LogMessage(1, L"TTable::CreateActiveObject: table %s (id: %d) does not store active objects",
                 GetXMLName(xmlNameId_).c_str(), xmlNameId_);
  } else if (!key.IsEmpty()) {
    object->SetLink(activeField_, key, false);
  }
  return object;
}

TQuenvalineObject* TTable::CreateObjectWithId(const TObjectKey& key, int32_t order) {
  const int32_t id = key.objectId;
  // A negative id would make a null object; a larger one does not fit the 24-bit counter.
  if (id < 0 || id > kMaxObjectId || FindPosition(id) >= 0) return nullptr;
  if (id >= GetNextId()) SetNextId(id + 1);
  TQuenvalineObject* object = CreateQuenvalineObject(id, order, id_, database_, group_.get());
  Insert(object);
  if (namesBuilt_) pending_.push_back(object);
  return object;
}

TQuenvalineObject* TTable::AppendLoadedObject(int32_t id, TCharString* name, TChunkPool* memory) {
  if (id < 0 || id > kMaxObjectId || FindPosition(id) >= 0) {
    if (gLogLevel >= 0) LogMessage(0, L"table %d: object id %d is invalid or in use; object skipped", id_, id);
    return nullptr;
  }
  TQuenvalineObject* object = TQuenvalineObject::Create(id, GetCount(), id_, database_, group_.get(), name, memory);
  Insert(object);
  if (namesBuilt_) pending_.push_back(object);
  return object;
}

void TTable::RaiseNextId(int32_t id) {
  if (id >= GetNextId()) SetNextId(id + 1);
}

TQuenvalineObject* TTable::DuplicateObject(TQuenvalineObject* source, const TObjectKey& parentKey,
                                           int32_t parentFieldId) {
  if (!source || source->IsNull()) return nullptr;
  const int32_t id = TakeNextId();
  if (id < 0) return nullptr;
  TQuenvalineObject* object = CreateQuenvalineObject(id, source->GetOrder(), id_, database_, group_.get());
  object->CopyFieldsFrom(*source, true, nullptr);
  if (parentKey.IsEmpty()) {
    object->SetParent(nullptr, source->GetParentField(), false);
    object->SetParentKey(source->GetParentKey());
  } else {
    object->SetParent(nullptr, parentFieldId, false);
    object->SetParentKey(parentKey);
    object->SetOrder(-1);
  }
  Insert(object);
  if (namesBuilt_) pending_.push_back(object);
  return object;
}

bool TTable::RemoveObject(TQuenvalineObject* object, bool release) {
  const int32_t position = FindPosition(object->GetKey().objectId);
  if (position < 0 || objects_[position] != object) return false;
  database_->NoteSiblingChange();
  ForgetName(object);
  index_->Erase(object->GetKey().objectId);
  objects_[position] = nullptr;
  ++holes_;
  // The list never ends in a hole: appends compare with the last object.
  for (; !objects_.empty() && !objects_.back(); --holes_) objects_.pop_back();
  if (release) ReleaseObject(object);
  return true;
}

void TTable::Clear() {
  SetNextId(0);
  versionedId_ = -1;
  std::vector<TQuenvalineObject*> objects;
  objects.swap(objects_);
  index_->Clear();
  holes_ = 0;
  DropNameList();
  database_->NoteSiblingChange();
  lastSibling_ = TLastSibling();
  for (TQuenvalineObject* object : objects)
    if (object) object->Delete(kStayInTable, kSilent, kRelease);
  active_.Clear();
}

void TTable::ClearIfSavegameOnly() {
  if (IsSavegameOnly()) Clear();
}

bool TTable::Move(TQuenvalineObject* object, int32_t direction) {
  TQuenvalineObject* parent = object ? object->GetParent() : nullptr;
  if (!parent || parent->IsNull()) return false;
  TQelObjList siblings;
  parent->GetLinkList(object->GetParentField(), kByObjectOrder, siblings);
  const int32_t count = siblings.Count();
  int32_t at = 0;
  while (at < count && siblings.Get(at) != object) ++at;
  if (at == count) return false;
  std::vector<int32_t> orders;
  for (const TQuenvalineObject* sibling : siblings) orders.push_back(sibling->GetOrder());
  int32_t first = at, last = at;  // the range whose orders rotate
  switch (direction) {
    case 0: first = at - 1; break;
    case 1: last = at + 1; break;
    case 2: first = 0; break;
    case 3: last = count - 1; break;
    default: return false;
  }
  if (first < 0 || last >= count || first == last) return false;
  if (direction <= 1 && orders[first] == orders[last]) {
    if (gLogLevel >= 0) LogMessage(0, L"Object order is identical. Moving will not have any effect.");
    return false;
  }
  // Up and to the front: the object takes the first order, the others move one place back.
  const bool toFront = direction == 0 || direction == 2;
  std::vector<int32_t> now(orders.begin() + first, orders.begin() + last + 1);
  if (toFront)
    std::rotate(now.begin(), now.begin() + 1, now.end());
  else
    std::rotate(now.begin(), now.end() - 1, now.end());
  // Rotating equal orders changes nothing: that is not a move.
  if (std::equal(now.begin(), now.end(), orders.begin() + first)) return false;
  if (toFront) {
    for (int32_t i = first; i < at; ++i) siblings.Get(i)->SetOrder(orders[i + 1]);
    object->SetOrder(orders[first]);
  } else {
    for (int32_t i = last; i > at; --i) siblings.Get(i)->SetOrder(orders[i - 1]);
    object->SetOrder(orders[last]);
  }
  return true;
}

bool TTable::MoveUp(TQuenvalineObject* object) { return Move(object, 0); }
bool TTable::MoveDown(TQuenvalineObject* object) { return Move(object, 1); }
bool TTable::MoveToFront(TQuenvalineObject* object) { return Move(object, 2); }
bool TTable::MoveToBack(TQuenvalineObject* object) { return Move(object, 3); }

bool TTable::Write(TProjectFileWriter& writer, bool savegame, int32_t version) {
  if (!group_ || !group_->IsStoredIn(savegame, version)) return true;
  writer.StartElement(xmlNameId_);
  writer.IntAttribute(kXmlNewId, GetNextId());
  writer.IntAttribute(kXmlVersionedId, versionedId_);
  writer.IntAttribute(xnTableId, id_);
  writer.CloseStartTag(true);
  for (const TQuenvalineObject* object : objects_)
    if (object && !object->IsTemporary()) object->Write(writer);
  writer.EndElement();
  return true;
}

void TTable::AllocateHeapBlocks() {
  if (!group_ || group_->GetKind() != skBoth) return;
  for (TQuenvalineObject* object : objects_)
    if (object) object->AllocateHeapFields();
}

void TTable::FreeHeapBlocks() {
  for (TQuenvalineObject* object : objects_)
    if (object) object->FreeHeapFields();
}

void TTable::MarkCount() {
  Compact();
  mark_ = static_cast<int32_t>(objects_.size());
}

void TTable::FixDuplicatedLinks(bool notify) {
  Compact();
  // By position: adding links may reach observers that create objects.
  for (int32_t i = mark_; i >= 0 && i < static_cast<int32_t>(objects_.size()); ++i) {
    TQuenvalineObject* object = objects_[i];
    if (!object) continue;
    const TObjectKey parentKey = database_->LookupDuplicate(object->GetParentKey());
    if (parentKey.IsEmpty()) {
      if (TQuenvalineObject* parent = database_->FindObject(object->GetParentKey())) {
        const int32_t field = object->GetParentField();
        if (parent->GetFieldType(field) == ftLinkList && object->GetOrder() == -1)
          object->SetOrder(parent->GetMaxLinkedOrder(field) + 1);
        parent->AddLink(field, object->GetKey(), notify);
      }
    } else {
      object->SetParentKey(parentKey);
    }
    object->FixLinks();
  }
  mark_ = -1;
}
