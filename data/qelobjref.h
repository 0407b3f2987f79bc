// The counted handle to one data object, one pointer wide, and its forwarding operations.
#pragma once

#include <cstdint>
#include <vector>

#include "data/qelobjlist.h"
#include "data/quenvalineobject.h"

/// Holds one reference while its pointer is set. Counts as null for a null pointer and for an
/// object with id -1 (a deleted object, the database's null or any object). No virtual functions:
/// many engine classes derive from it and must stay small.
class TQelObjRef {
public:
  TQelObjRef() = default;
  // Not explicit, so a function that returns a handle can return a raw pointer or nullptr
  // directly. The handle adds its own reference; one the caller already owns remains the caller's
  // to release.
  TQelObjRef(TQuenvalineObject* object) : object_(object) {
    if (object_) RetainObject(object_);
  }
  // A reference cannot be null, so the retain needs no check.
  explicit TQelObjRef(TQuenvalineObject& object) : object_(&object) { RetainObject(object_); }
  // Declaring the copy constructor suppresses the implicit move operations, so moving a handle
  // copies it: one retain here and one release when the source goes.
  TQelObjRef(const TQelObjRef& other) : object_(other.object_) {
    if (object_) RetainObject(object_);
  }
  ~TQelObjRef() { ReleaseObject(object_); }
  // Assigning a handle to itself skips a needless retain and release; Set would cope with it as
  // well.
  TQelObjRef& operator=(const TQelObjRef& other) {
    if (this != &other) Set(other.object_);
    return *this;
  }

  // The member is cleared first, so code that runs during the release and looks at this handle
  // already finds it null.
  void Release() {
    TQuenvalineObject* old = object_;
    object_ = nullptr;
    ReleaseObject(old);
  }
  /// The new reference is taken before the old one goes, so setting the held object is safe.
  void Set(TQuenvalineObject* object) {
    // Setting the held object again while this handle has the sole reference takes the count 1, 2,
    // 1. Releasing first would take it to 0 before the retain.
    if (object) RetainObject(object);
    TQuenvalineObject* old = object_;
    object_ = object;
    ReleaseObject(old);
  }
  // The pointer is borrowed: no reference is added, so it must not outlive the last holder. A
  // non-null result can still be an object for which IsNull is true.
  TQuenvalineObject* Get() const { return object_; }
  /// With one reference added for the caller; null for a null pointer.
  TQuenvalineObject* GetRetained() const {
    // Whoever receives the pointer must release this extra reference or store it where it will be
    // released, as TQelObjList does.
    if (object_) RetainObject(object_);
    return object_;
  }
  // Wider than a test of the pointer. The forwarding methods below mostly test just the pointer,
  // so an object with id -1 that is still held answers for itself instead of giving the defaults.
  bool IsNull() const { return !object_ || object_->IsNull(); }
  bool IsAny() const { return object_ && object_->IsAny(); }
  bool operator==(const TQelObjRef& other) const;
  /// A null pointer here equals an object with id -1.
  bool operator==(const TQuenvalineObject* object) const;
  /// Deletes the object from its database; the delete consumes this handle's reference.
  void DeleteObject();

  const TObjectKey& GetKey() const;
  // From here on, calls go to the object, and a null pointer gives a fixed default, so callers can
  // chain through missing links without testing each step. For orders, parent fields and field
  // types that default is -1.
  int32_t GetOrder() const { return object_ ? object_->GetOrder() : -1; }
  TQelObjRef GetParent() const;
  // Without an object the call does nothing, and as it returns nothing the caller is not told.
  void SetParentKey(const TObjectKey& key) {
    if (object_) object_->SetParentKey(key);
  }
  int32_t GetParentField() const { return object_ ? object_->GetParentField() : -1; }
  TLinkDatabase* GetDatabase() const { return object_ ? object_->GetDatabase() : nullptr; }
  const TCharString& GetName() const;
  bool SetName(const TCharString& name) { return object_ && object_->SetName(name); }
  // Returned by value, so a fresh empty string can serve as the default; the getters that return
  // references need the shared objects in the source file.
  TString GetNamePath(int32_t depth) const { return object_ ? object_->GetNamePath(depth) : TString(); }
  int32_t GetFieldType(int32_t fieldId) const { return object_ ? object_->GetFieldType(fieldId) : -1; }
  // The default is -2 because -1 is already taken: the database uses -1 as the table id of the
  // game and -2 for a table it does not know.
  int32_t GetFieldLinkTable(int32_t fieldId) const { return object_ ? object_->GetFieldLinkTable(fieldId) : -2; }

  // False stands both for a stored false and for a null handle. Where the difference matters, test
  // the handle first.
  bool GetBool(int32_t fieldId) const { return object_ && object_->GetBool(fieldId); }
  // The default for integers is -1, while floats fall back to 0.
  int32_t GetInt(int32_t fieldId) const { return object_ ? object_->GetInt(fieldId) : -1; }
  float GetFloat(int32_t fieldId) const { return object_ ? object_->GetFloat(fieldId) : 0.0f; }
  TString GetString(int32_t fieldId) const { return object_ ? object_->GetString(fieldId) : TString(); }
  const TCharString& GetStringRaw(int32_t fieldId) const;
  wxFileName GetPath(int32_t fieldId) const { return object_ ? object_->GetPath(fieldId) : wxFileName(); }
  const TPoint& GetPoint(int32_t fieldId) const;
  const TRect& GetRect(int32_t fieldId) const;
  const TSprite& GetSprite(int32_t fieldId) const;
  TQelObjRef GetLink(int32_t fieldId) const;
  // For a null handle the list getters return false and leave out as it was, including elements
  // from an earlier call. Go by the result, not by what out contains.
  bool GetLinkList(int32_t fieldId, TLinkListOrder sort, TQelObjList& out) const {
    return object_ && object_->GetLinkList(fieldId, sort, out);
  }
  bool GetLinkListWithGaps(int32_t fieldId, TQelObjList& out) const {
    return object_ && object_->GetLinkListWithGaps(fieldId, out);
  }
  bool GetSortedLinkList(int32_t fieldId, TQelObjList& out) const {
    return object_ && object_->GetSortedLinkList(fieldId, out);
  }
  // The getters that return a count give 0 for a null handle and do not touch out. A vector reused
  // from an earlier call therefore still has its old elements.
  int32_t GetRectList(int32_t fieldId, std::vector<TRect>& out) const {
    return object_ ? object_->GetRectList(fieldId, out) : 0;
  }
  int32_t GetPointList(int32_t fieldId, std::vector<TPoint>& out) const {
    return object_ ? object_->GetPointList(fieldId, out) : 0;
  }
  int32_t GetSpriteList(int32_t fieldId, std::vector<TSprite>& out) const {
    return object_ ? object_->GetSpriteList(fieldId, out) : 0;
  }
  int32_t GetStringList(int32_t fieldId, std::vector<TCharString>& out) const {
    return object_ ? object_->GetStringList(fieldId, out) : 0;
  }
  int32_t GetPathList(int32_t fieldId, std::vector<TCharString>& out) const {
    return object_ ? object_->GetPathList(fieldId, out) : 0;
  }
  // Hands out a pointer to a list instead of filling one. For a null handle out is not assigned,
  // so the caller has to initialize it or check the count before using it.
  int32_t GetPathListRef(int32_t fieldId, const std::vector<TCharString>*& out) const {
    return object_ ? object_->GetPathListRef(fieldId, out) : 0;
  }
  int32_t GetBoolList(int32_t fieldId, TBitVector& out) const {
    return object_ ? object_->GetBoolList(fieldId, out) : 0;
  }
  int32_t GetIntList(int32_t fieldId, std::vector<int32_t>& out) const {
    return object_ ? object_->GetIntList(fieldId, out) : 0;
  }
  int32_t GetFloatList(int32_t fieldId, std::vector<float>& out) const {
    return object_ ? object_->GetFloatList(fieldId, out) : 0;
  }
  int32_t GetRecordList(int32_t fieldId, std::vector<TTextRecord>& out) const {
    return object_ ? object_->GetRecordList(fieldId, out) : 0;
  }
  int32_t GetRecordListRef(int32_t fieldId, const std::vector<TTextRecord>*& out) const {
    return object_ ? object_->GetRecordListRef(fieldId, out) : 0;
  }
  // A null handle gives 0 here, the same as an empty list.
  int32_t GetListCount(int32_t fieldId) const { return object_ ? object_->GetListCount(fieldId) : 0; }
  int32_t GetMaxLinkedOrder(int32_t fieldId) const { return object_ ? object_->GetMaxLinkedOrder(fieldId) : 0; }
  /// True and the object in out (its old content released) when found.
  bool FindLinkedByName(const TString& name, int32_t fieldId, TQelObjRef& out) const;
  // When nothing is found, out keeps its old content and its reference.
  bool FindLinkedByNameNoCase(const TString& name, int32_t fieldId, TQelObjRef& out) const;
  void GetReferencedObjects(TQelObjList& out) const {
    if (object_) object_->GetReferencedObjects(out);
  }
  void GetReferrers(TQelObjList& objects, std::vector<int32_t>& fieldIds) const {
    if (object_) object_->GetReferrers(objects, fieldIds);
  }
  // Both handles need an object, since the target is passed on by reference. If either is missing,
  // the result is false and the three output lists stay unchanged.
  bool GetLinkFieldsTo(const TQelObjRef& target, std::vector<int32_t>& fieldIds, TBitVector& isList,
                       TBitVector& isParent) const {
    return object_ && target.object_ && object_->GetLinkFieldsTo(*target.object_, fieldIds, isList, isParent);
  }

  // The setters return false for a null handle and otherwise what the object reports, so false
  // alone does not tell the two apart. The mode goes to the object unchanged.
  bool SetBool(int32_t f, bool v, int32_t mode) { return object_ && object_->SetBool(f, v, mode); }
  bool SetInt(int32_t f, int32_t v, int32_t mode) { return object_ && object_->SetInt(f, v, mode); }
  bool SetFloat(int32_t f, float v, int32_t mode) { return object_ && object_->SetFloat(f, v, mode); }
  bool SetStringRaw(int32_t f, const TCharString& v, int32_t mode) { return object_ && object_->SetStringRaw(f, v, mode); }
  bool SetString(int32_t f, const TString& v, int32_t mode) { return object_ && object_->SetString(f, v, mode); }
  bool SetPath(int32_t f, const wxFileName& v, int32_t mode) { return object_ && object_->SetPath(f, v, mode); }
  bool SetPoint(int32_t f, const TPoint& v, int32_t mode) { return object_ && object_->SetPoint(f, v, mode); }
  bool SetRect(int32_t f, const TRect& v, int32_t mode) { return object_ && object_->SetRect(f, v, mode); }
  bool SetSprite(int32_t f, const TSprite& v, int32_t mode) { return object_ && object_->SetSprite(f, v, mode); }
  bool SetRectList(int32_t f, const std::vector<TRect>& v, int32_t mode) { return object_ && object_->SetRectList(f, v, mode); }
  bool SetSpriteList(int32_t f, const std::vector<TSprite>& v, int32_t mode) {
    return object_ && object_->SetSpriteList(f, v, mode);
  }
  bool SetPointList(int32_t f, const std::vector<TPoint>& v, int32_t mode) {
    return object_ && object_->SetPointList(f, v, mode);
  }
  bool SetStringList(int32_t f, const std::vector<TCharString>& v, int32_t mode) {
    return object_ && object_->SetStringList(f, v, mode);
  }
  bool SetPathList(int32_t f, const std::vector<TCharString>& v, int32_t mode) {
    return object_ && object_->SetPathList(f, v, mode);
  }
  bool SetIntList(int32_t f, const std::vector<int32_t>& v, int32_t mode) { return object_ && object_->SetIntList(f, v, mode); }
  bool SetFloatList(int32_t f, const std::vector<float>& v, int32_t mode) {
    return object_ && object_->SetFloatList(f, v, mode);
  }
  bool SetRecordList(int32_t f, const std::vector<TTextRecord>& v, int32_t mode) {
    return object_ && object_->SetRecordList(f, v, mode);
  }
  bool SetBoolList(int32_t f, const TBitVector& v, int32_t mode) { return object_ && object_->SetBoolList(f, v, mode); }
  // The link setters take a notify flag where the value setters take a mode.
  bool SetLinkList(int32_t f, const TQelObjList& v, bool notify) { return object_ && object_->SetLinkList(f, v, notify); }
  bool WriteLinkList(int32_t f, const TQelObjList& v, bool notify) {
    return object_ && object_->WriteLinkList(f, v, notify);
  }
  /// A plain link to the other handle's object, or the empty link for a null handle.
  bool SetLink(int32_t fieldId, const TQelObjRef& other, bool notify) {
    // The test is IsNull and not the pointer, so a held object that has been deleted also gives
    // the empty link. The any object has id -1 too and ends up the same way; a link to any is made
    // with SetLinkAny.
    return object_ && object_->SetLink(fieldId, other.IsNull() ? TObjectKey() : other.GetKey(), notify);
  }
  void RemoveLink(int32_t fieldId, const TObjectKey& key, bool notify) {
    if (object_) object_->RemoveLink(fieldId, key, notify, true);
  }
  bool ClearLink(int32_t fieldId, bool notify) { return object_ && object_->ClearLink(fieldId, notify); }
  bool SetLinkAny(int32_t fieldId, bool notify) { return object_ && object_->SetLinkAny(fieldId, notify); }
  // Nothing is copied unless both handles have an object, so a null source leaves the target's
  // values in place instead of clearing them.
  void CopyFrom(const TQelObjRef& other, bool takeName, const std::vector<int32_t>* fieldIds) {
    if (object_ && other.object_) object_->CopyFrom(*other.object_, takeName, fieldIds);
  }
  int64_t GetMemorySize() const { return object_ ? object_->GetMemorySize() : 0; }
  void SetTemporary(bool temporary) {
    if (object_) object_->SetTemporary(temporary);
  }
  // A null handle reads as stamp -1, and setting a stamp on it has no effect.
  int32_t GetStamp() const { return object_ ? object_->GetStamp() : -1; }
  void SetStamp(int32_t stamp) {
    if (object_) object_->SetStamp(stamp);
  }
  void StampWithRevision() {
    if (object_) object_->StampWithRevision();
  }
  // The handler is registered with the object, not with this handle. It can be removed through
  // another handle to the same object, and it stays registered when this handle goes or is set to
  // something else.
  void AddEventHandler(TEventHandlerInterface* handler, bool scripted) {
    if (object_) object_->AddEventHandler(handler, scripted);
  }
  void RemoveEventHandler(TEventHandlerInterface* handler) {
    if (object_) object_->RemoveEventHandler(handler);
  }
  void NotifyHandlers(int32_t fieldId, const TObjectKey* key) {
    if (object_) object_->NotifyHandlers(fieldId, key);
  }

private:
  // A plain pointer counted by hand: each constructor and Set must pair its retain with one
  // release. The initializer is what makes a default-constructed handle null.
  TQuenvalineObject* object_ = nullptr;
};

// Adding a data member or a first virtual function enlarges the class and stops the build here.
static_assert(sizeof(TQelObjRef) == sizeof(void*));

/// The position of the object's key in keys, appended at the end when absent; -1 for a null
/// handle. Writers of stored descriptions number the objects they name this way.
int32_t IndexOfKey(const TQelObjRef& object, std::vector<TObjectKey>& keys);
