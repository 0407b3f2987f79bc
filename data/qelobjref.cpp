// Handle operations with shared defaults, the object list and the sort predicates.
#include "data/qelobjref.h"

#include <algorithm>
#include <stdexcept>

namespace {

// These four objects stand in for the results of getters that return a const reference when the
// handle has no object. They need static lifetime, because a reference to a temporary made inside
// the getter would dangle. Null handles all share them.
const TObjectKey kNoKey;
const TCharString kNoName;
const TPoint kNoPoint;
const TRect kNoRect;

// Built on the first call instead of at program start, and shared by every later call.
const TSprite& NoSprite() {
  static const TSprite sprite;
  return sprite;
}

// Turns a raw search result into the bool and handle form. On a miss, out keeps what it held.
bool Found(TQuenvalineObject* object, TQelObjRef& out) {
  if (!object) return false;
  out.Set(object);
  return true;
}

}  // namespace

// With a null pointer on either side only the pointers count: two null pointers are equal, a null
// pointer and a set one are not. Otherwise the objects compare themselves.
bool TQelObjRef::operator==(const TQelObjRef& other) const {
  if (this == &other) return true;
  if (!object_ || !other.object_) return !object_ && !other.object_;
  return object_->Equals(*other.object_);
}

bool TQelObjRef::operator==(const TQuenvalineObject* object) const {
  if (!object_) return !object || object->IsNull();
  return object && object_->Equals(*object);
}

// The pointer is cleared before the delete, because kRelease gives up this handle's reference; the
// destructor would otherwise release it a second time.
void TQelObjRef::DeleteObject() {
  if (!object_) return;
  TQuenvalineObject* object = object_;
  object_ = nullptr;
  object->Delete(kRemoveFromTable, kSilent, kRelease);
}

const TObjectKey& TQelObjRef::GetKey() const { return object_ ? object_->GetKey() : kNoKey; }
TQelObjRef TQelObjRef::GetParent() const { return object_ ? object_->GetParent() : nullptr; }
const TCharString& TQelObjRef::GetName() const { return object_ ? object_->GetName() : kNoName; }
const TCharString& TQelObjRef::GetStringRaw(int32_t f) const { return object_ ? object_->GetStringRaw(f) : kNoName; }
const TPoint& TQelObjRef::GetPoint(int32_t f) const { return object_ ? object_->GetPoint(f) : kNoPoint; }
const TRect& TQelObjRef::GetRect(int32_t f) const { return object_ ? object_->GetRect(f) : kNoRect; }
const TSprite& TQelObjRef::GetSprite(int32_t f) const { return object_ ? object_->GetSprite(f) : NoSprite(); }
TQelObjRef TQelObjRef::GetLink(int32_t f) const { return object_ ? object_->GetLink(f) : nullptr; }

bool TQelObjRef::FindLinkedByName(const TString& name, int32_t fieldId, TQelObjRef& out) const {
  return object_ && Found(object_->FindLinkedByName(name, fieldId), out);
}

bool TQelObjRef::FindLinkedByNameNoCase(const TString& name, int32_t fieldId, TQelObjRef& out) const {
  return object_ && Found(object_->FindLinkedByNameNoCase(name, fieldId), out);
}

void TQelObjList::Clear() {
  for (TQuenvalineObject* object : objects_) ReleaseObject(object);
  objects_.clear();
}

// The test is on the pointer, so an object with id -1 is appended even without keepNull.
// GetRetained supplies the reference that the list later releases.
void TQelObjList::PushBack(const TQelObjRef& handle, bool keepNull) {
  if (handle.Get() || keepNull) objects_.push_back(handle.GetRetained());
}

void TQelObjList::PushBack(TQuenvalineObject* object) {
  if (!object) return;
  RetainObject(object);
  objects_.push_back(object);
}

// Position may run from 0 to Count(), where Count() appends. It is not checked.
void TQelObjList::Insert(int32_t position, TQuenvalineObject* object) {
  RetainObject(object);
  objects_.insert(objects_.begin() + position, object);
}

void TQelObjList::Insert(int32_t position, const TQelObjRef& handle, bool keepNull) {
  if (handle.Get() || keepNull) objects_.insert(objects_.begin() + position, handle.GetRetained());
}

// The element leaves the vector before its reference goes, so whatever the release triggers finds
// a list without it.
void TQelObjList::Erase(int32_t position) {
  TQuenvalineObject* object = objects_[position];
  objects_.erase(objects_.begin() + position);
  ReleaseObject(object);
}

void TQelObjList::PopBack() {
  if (objects_.empty()) return;
  TQuenvalineObject* object = objects_.back();
  objects_.pop_back();
  ReleaseObject(object);
}

// Clear would empty the source if both were the same list. Null elements are copied as they are,
// so positions match the source.
void TQelObjList::Assign(const TQelObjList& other) {
  if (this == &other) return;
  Clear();
  objects_.reserve(other.objects_.size());
  for (TQuenvalineObject* object : other.objects_) {
    if (object) RetainObject(object);
    objects_.push_back(object);
  }
}

TQuenvalineObject* TQelObjList::at(int32_t index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("TQelObjList::at");
  return objects_[index];
}

// A set object orders before a null one, and two nulls are equivalent, which keeps the ordering
// strict as std::sort needs. Orders 3, null, 1 sort to 1, 3, null.
bool ObjectOrderLess(const TQuenvalineObject* a, const TQuenvalineObject* b) {
  if (!a || !b) return a && !b;
  return a->GetOrder() < b->GetOrder();
}

// Compares the object id alone, so objects of different tables with the same id count as
// equivalent.
bool ObjectIdLess(const TQuenvalineObject* a, const TQuenvalineObject* b) {
  if (!a || !b) return a && !b;
  return a->GetKey().objectId < b->GetKey().objectId;
}

bool ObjectNameLess(const TQuenvalineObject* a, const TQuenvalineObject* b) {
  if (!a || !b) return a && !b;
  return a->GetName().Compare(b->GetName()) < 0;
}

// With keys holding A and B, an object with key B gives 1 and leaves keys alone, while one with
// key C is appended and gives 2. Positions already handed out stay valid because keys only grows
// at its end.
int32_t IndexOfKey(const TQelObjRef& object, std::vector<TObjectKey>& keys) {
  if (object.IsNull()) return -1;
  const TObjectKey& key = object.GetKey();
  auto found = std::find(keys.begin(), keys.end(), key);
  if (found != keys.end()) return static_cast<int32_t>(found - keys.begin());
  keys.push_back(key);
  return static_cast<int32_t>(keys.size()) - 1;
}
