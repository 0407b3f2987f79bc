// Data objects: where field values live, typed reads and writes, copies, resets and writing.
#include <algorithm>

#include "base/log.h"
#include "data/fieldvalue.h"
#include "data/projectfilewriter.h"
#include "data/quenvalineobject.h"
#include "data/schema_ids.h"
#include "data/scripthooks.h"
#include "data/xmlnames.h"

namespace {

// Strings and paths are both held as TCharString, so either may be written to a field of the other
// type. All other types must match exactly.
bool SameStorage(int32_t a, int32_t b) {
  return a == b || ((a == ftString || a == ftPath) && (b == ftString || b == ftPath));
}

// Another field's value of the given type, found quietly; null when the group lacks it.
void* PartnerValue(const TQuenvalineObject& object, int32_t fieldId, int32_t type) {
  const TDataField* field = object.GetTypeGroup()->FindField(fieldId);
  return field && field->GetType() == type ? object.GetFieldPtr(*field) : nullptr;
}

// Writing "ValueFloat" keeps "ValueInt" in step and the other way round; true when the
// partner's value changed.
bool MirrorValue(TQuenvalineObject& object, int32_t fieldId, const void* value) {
  // The partner is written directly rather than through SetField, so the two fields do not keep
  // calling each other and no handler runs for the partner.
  if (fieldId == kValueFloatField) {
    int32_t* partner = static_cast<int32_t*>(PartnerValue(object, kValueIntField, ftInt));
    // The fraction is cut off towards zero: 2.9 gives 2 and -2.9 gives -2.
    const int32_t mirrored = static_cast<int32_t>(*static_cast<const float*>(value));
    if (!partner || *partner == mirrored) return false;
    *partner = mirrored;
    return true;
  }
  if (fieldId == kValueIntField) {
    float* partner = static_cast<float*>(PartnerValue(object, kValueFloatField, ftFloat));
    // A float cannot hold every large integer: 16777217 is mirrored as 16777216.
    const float mirrored = static_cast<float>(*static_cast<const int32_t*>(value));
    if (!partner || *partner == mirrored) return false;
    *partner = mirrored;
    return true;
  }
  return false;
}

// With always set, an equal value is written too and reported as written. A float that is not a
// number never equals itself, so it counts as different on every write.
template <class T> bool StorePlain(void* stored, const void* value, bool always) {
  T& own = *static_cast<T*>(stored);
  const T& given = *static_cast<const T*>(value);
  if (!always && own == given) return false;
  own = given;
  return true;
}

// Writes the value over the stored one when asked to always or when they differ; true when
// written. Plain values are handled here: setters of them run by the hundred thousand in a load.
bool StoreValue(int32_t type, void* stored, const void* value, bool always) {
  switch (type) {
    case ftBool: return StorePlain<bool>(stored, value, always);
    case ftInt: return StorePlain<int32_t>(stored, value, always);
    case ftFloat: return StorePlain<float>(stored, value, always);
    case ftPoint: return StorePlain<TPoint>(stored, value, always);
    case ftRect: return StorePlain<TRect>(stored, value, always);
    default:
      if (!always && FieldValueDiffers(type, stored, value) == 0) return false;
      CopyFieldValue(type, stored, value);
      return true;
  }
}

}  // namespace

// Gives the address of the stored value, or null when the object has no group, the field is of
// another type or has no offset, or its storage is missing. The type must match exactly here; the
// exchange of strings and paths that SetField allows does not apply.
void* TQuenvalineObject::GetValue(int32_t fieldId, int32_t expectedType) const {
  if (!group_) return nullptr;
  const TDataField& field = group_->GetField(fieldId);
  if (field.GetType() == expectedType && field.GetOffset() != -1) {
    if (void* value = GetFieldPtr(field)) return value;
    if (gLogLevel >= 1) LogMessage(1, L"TDataGroup::GetValue: empty field");
    return nullptr;
  }
  if (gLogLevel >= 1)
    LogMessage(1, L"TDataGroup::GetValue: Cannot find field in object: %s", GetXMLName(fieldId).c_str());
  return nullptr;
}

void TQuenvalineObject::AllocateHeapFields() {
  // An existing block is left alone, so a repeated call does not wipe values.
  if (!group_ || HeapBlock() || group_->GetHeapSize() <= 0) return;
  // The bytes are left uninitialised by this allocation; InitHeapBlock has to run before any field
  // in the block is read.
  unsigned char* heap = (Extras().heap = std::make_unique_for_overwrite<unsigned char[]>(group_->GetHeapSize())).get();
  group_->InitHeapBlock(heap);
}

void TQuenvalineObject::FreeHeapFields() {
  if (!HeapBlock()) return;
  // While the database is being cleared, or when there is none, the values are destroyed without a
  // link database to update.
  TLinkDatabase* links = database_ && !database_->IsClearing() ? database_ : nullptr;
  // The block is an array of plain bytes, and releasing it runs no destructors. Each value has to
  // be destroyed in place first, while the block still exists.
  for (const auto& field : group_->GetFields())
    if (field->IsInHeap()) DestroyFieldValue(field->GetType(), GetFieldPtr(*field), key_, links);
  extras_->heap.reset();
}

int64_t TQuenvalineObject::GetMemorySize() const {
  int64_t bytes = sizeof(TQuenvalineObject) + (group_ ? group_->GetInlineSize() : 0);
  if (group_)
    for (const auto& field : group_->GetFields())
      bytes += FieldValueMemorySize(field->GetType(), GetFieldPtr(*field));
  return bytes;
}

bool TQuenvalineObject::GetBool(int32_t fieldId) const {
  return IsNull() ? false : ValueAsBool(Value(fieldId, ftBool));
}

int32_t TQuenvalineObject::GetInt(int32_t fieldId) const {
  // A null object gives -1 here, not 0.
  return IsNull() ? -1 : ValueAsInt(Value(fieldId, ftInt));
}

float TQuenvalineObject::GetFloat(int32_t fieldId) const {
  return IsNull() ? 0.0f : ValueAsFloat(Value(fieldId, ftFloat));
}

TString TQuenvalineObject::GetString(int32_t fieldId) const {
  return IsNull() ? TString() : ValueAsString(Value(fieldId, ftString)).ToWide();
}

// Reads strings and paths alike, without converting them. The reference points at the stored text,
// or at a shared empty one for a null object.
const TCharString& TQuenvalineObject::GetStringRaw(int32_t fieldId) const {
  static const TCharString empty;
  if (IsNull()) return empty;
  // The type is looked up first because the read has to name the type the field really has; false
  // keeps a missing field out of the log at this point.
  const int32_t type = group_->GetFieldType(fieldId, false);
  return ValueAsString(Value(fieldId, type == ftPath ? ftPath : ftString));
}

wxFileName TQuenvalineObject::GetPath(int32_t fieldId) const {
  return IsNull() ? wxFileName() : ValueAsPath(Value(fieldId, ftPath)).ToFileName();
}

const TPoint& TQuenvalineObject::GetPoint(int32_t fieldId) const {
  // The result is a reference, so a null object needs a value that outlives the call.
  static const TPoint none;
  return IsNull() ? none : ValueAsPoint(Value(fieldId, ftPoint));
}

const TRect& TQuenvalineObject::GetRect(int32_t fieldId) const {
  static const TRect none;
  return IsNull() ? none : ValueAsRect(Value(fieldId, ftRect));
}

const TSprite& TQuenvalineObject::GetSprite(int32_t fieldId) const {
  static const TSprite none;
  return IsNull() ? none : ValueAsSprite(Value(fieldId, ftSprite));
}

const TLink& TQuenvalineObject::GetLinkValue(int32_t fieldId) const {
  static const TLink none(true);
  return IsNull() ? none : ValueAsLink(Value(fieldId, ftLink));
}

// Replaces the caller's list with a copy and returns its length. For a null object the list is not
// touched: whatever it held before stays, and only the returned 0 tells.
template <int32_t Type, class T> int32_t TQuenvalineObject::CopyList(int32_t fieldId, T& out) const {
  if (IsNull()) return 0;
  out = ValueAs<Type>(Value(fieldId, Type));
  if constexpr (Type == ftBoolList)
    return static_cast<int32_t>(out.Count());
  else
    return static_cast<int32_t>(out.size());
}

// Hands out the stored list itself, so the pointer is good only as long as the object keeps that
// list. For a null object the pointer is not set; go by the returned count before using it.
template <int32_t Type, class T> int32_t TQuenvalineObject::ListRef(int32_t fieldId, const T*& out) const {
  if (IsNull()) return 0;
  out = &ValueAs<Type>(Value(fieldId, Type));
  return static_cast<int32_t>(out->size());
}

int32_t TQuenvalineObject::GetRectList(int32_t f, std::vector<TRect>& out) const { return CopyList<ftRectList>(f, out); }
int32_t TQuenvalineObject::GetPointList(int32_t f, std::vector<TPoint>& out) const { return CopyList<ftPointList>(f, out); }
int32_t TQuenvalineObject::GetSpriteList(int32_t f, std::vector<TSprite>& out) const {
  return CopyList<ftSpriteList>(f, out);
}
int32_t TQuenvalineObject::GetSpriteListRef(int32_t f, const std::vector<TSprite>*& out) const {
  return ListRef<ftSpriteList>(f, out);
}
int32_t TQuenvalineObject::GetStringList(int32_t f, std::vector<TCharString>& out) const {
  return CopyList<ftStringList>(f, out);
}
int32_t TQuenvalineObject::GetPathList(int32_t f, std::vector<TCharString>& out) const {
  return CopyList<ftPathList>(f, out);
}
int32_t TQuenvalineObject::GetPathListRef(int32_t f, const std::vector<TCharString>*& out) const {
  return ListRef<ftPathList>(f, out);
}
int32_t TQuenvalineObject::GetIntList(int32_t f, std::vector<int32_t>& out) const { return CopyList<ftIntList>(f, out); }
int32_t TQuenvalineObject::GetFloatList(int32_t f, std::vector<float>& out) const { return CopyList<ftFloatList>(f, out); }
int32_t TQuenvalineObject::GetBoolList(int32_t f, TBitVector& out) const { return CopyList<ftBoolList>(f, out); }
int32_t TQuenvalineObject::GetRecordList(int32_t f, std::vector<TTextRecord>& out) const {
  return CopyList<ftRecordList>(f, out);
}

int32_t TQuenvalineObject::GetRecordListRef(int32_t f, const std::vector<TTextRecord>*& out) const {
  // Unlike the other list references, this one points at an empty list for a null object, so the
  // caller may walk the result without testing the count.
  static const std::vector<TTextRecord> none;
  if (IsNull()) {
    out = &none;
    return 0;
  }
  return ListRef<ftRecordList>(f, out);
}

bool TQuenvalineObject::IsPointListEmpty(int32_t fieldId) const {
  return IsNull() || ValueAsPointList(Value(fieldId, ftPointList)).empty();
}

// Returns 0 for a null object, a field the group lacks, a field without storage and every type the
// switch does not name. A count of 0 therefore does not prove that a list field exists.
int32_t TQuenvalineObject::GetListCount(int32_t fieldId) const {
  if (IsNull()) return 0;
  const TDataField* field = group_->FindField(fieldId);
  if (!field) return 0;
  void* value = GetFieldPtr(*field);
  if (!value) return 0;
  switch (field->GetType()) {
    case ftRectList: return static_cast<int32_t>(ValueAsRectList(value).size());
    case ftSpriteList: return static_cast<int32_t>(ValueAsSpriteList(value).size());
    case ftPointList: return static_cast<int32_t>(ValueAsPointList(value).size());
    case ftStringList: return static_cast<int32_t>(ValueAsStringList(value).size());
    case ftIntList: return static_cast<int32_t>(ValueAsIntList(value).size());
    case ftFloatList: return static_cast<int32_t>(ValueAsFloatList(value).size());
    case ftLinkList: return static_cast<int32_t>(ValueAsLinkList(value).size());
    default: return 0;
  }
}

bool TQuenvalineObject::SetString(int32_t fieldId, const TString& value, int32_t mode) {
  const TCharString text = TCharString::FromWideString(value);
  return SetField(fieldId, &text, ftString, mode);
}

bool TQuenvalineObject::SetPath(int32_t fieldId, const wxFileName& value, int32_t mode) {
  const TCharString text(value);
  return SetField(fieldId, &text, ftPath, mode);
}

// The common way for typed writes. True means that the field exists and took the type, not that
// its value changed. The mode decides two things: smAlways writes and notifies even for an equal
// value, and smChangedSilent writes a differing value without notifying.
bool TQuenvalineObject::SetField(int32_t fieldId, const void* value, int32_t type, int32_t mode) {
  if (IsNull() || !group_) return false;
  // Done before the stored list is replaced, and also when the write turns out to change nothing.
  if (type == ftLinkList) ReleaseLuaObjectRefs(key_, fieldId);
  const TFieldSlot* slot = group_->FindSlot(fieldId);
  if (!slot) {
    group_->GetFieldType(fieldId, true);  // logs the missing field
    return false;
  }
  // A wrong type is refused without a log entry.
  if (!SameStorage(slot->Type(), type)) return false;
  void* stored = SlotStorage(*slot);
  if (!stored) return false;
  // Runs even when the field's own value stays the same. If only the partner changes, the database
  // counts as modified but no handler is called. If ValueFloat goes from 2.0 to 2.9 and ValueInt
  // is already 2, only the float changes.
  bool changed = MirrorValue(*this, fieldId, value);
  if (StoreValue(slot->Type(), stored, value, mode == smAlways)) {
    MarkChanged();
    changed = true;
    // Handlers hear of the field that was written, not of its mirrored partner.
    if (mode != smChangedSilent) NotifyHandlers(fieldId, nullptr);
  }
  // A write that leaves every value as it was does not count as a change of the database.
  if (changed) MarkModified();
  return true;
}

// Copies values but neither the source's parent links nor, unless asked, its name. Null objects on
// either side make it do nothing.
void TQuenvalineObject::CopyFrom(const TQuenvalineObject& other, bool takeName, const std::vector<int32_t>* fieldIds) {
  if (IsNull() || other.IsNull()) return;
  // CopyFieldsFrom overwrites the name by plain assignment, so the own name is put aside and
  // brought back, also when that call refuses. A wanted name then goes in through SetName,
  // starting from the object's old name.
  TCharString ownName;
  ownName.MoveFrom(name_);
  CopyFieldsFrom(other, false, fieldIds);
  name_.MoveFrom(ownName);
  if (takeName) SetName(other.GetName());
}

// Keeps the back links in step with an ordinary link or link list that is overwritten. Parent
// links have no back links here, so they are neither dropped nor added.
void TQuenvalineObject::CopyLinkField(const TDataField& field, void* target, const void* from, bool copyParentLinks) {
  const int32_t id = field.GetId();
  if (field.GetType() == ftLink) {
    const TLink& link = *static_cast<const TLink*>(from);
    TLink& own = *static_cast<TLink*>(target);
    // The source's owner is not taken over, and the link this object has stays as it is.
    if (!copyParentLinks && link.IsParentLink()) return;
    // Dropping needs the old key, so it comes before the assignment. It also comes before the
    // adding, so that the back link is there at the end when old and new name the same object.
    if (!own.GetKey().IsEmpty() && !own.IsParentLink()) DropBackLink(own.GetKey(), id);
    if (!link.GetKey().IsEmpty() && !link.IsParentLink()) AddBackLink(link.GetKey(), id);
    own = link;
    return;
  }
  const auto& links = *static_cast<const std::vector<TLink>*>(from);
  auto& own = *static_cast<std::vector<TLink>*>(target);
  // The first entry speaks for the whole list; this relies on a list holding either parent links
  // or ordinary ones, not a mix.
  if (!copyParentLinks && !links.empty() && links.front().IsParentLink()) return;
  if (!own.empty() && !own.front().IsParentLink())
    for (const TLink& link : own) DropBackLink(link.GetKey(), id);
  if (!links.empty() && !links.front().IsParentLink())
    for (const TLink& link : links) AddBackLink(link.GetKey(), id);
  own = links;
  if (database_) database_->NoteSiblingChange();
}

// A null list of field ids means every field. The name is copied in any case, even when the ids
// limit the rest, which is why CopyFrom protects it.
bool TQuenvalineObject::CopyFieldsFrom(const TQuenvalineObject& source, bool copyParentLinks,
                                       const std::vector<int32_t>* fieldIds) {
  // Storage is laid out by the group: values of another group are not at the same places.
  if (!group_ || source.group_ != group_) return false;
  if (&source == this) return true;
  name_ = source.name_;
  for (const auto& field : group_->GetFields()) {
    if (fieldIds && std::find(fieldIds->begin(), fieldIds->end(), field->GetId()) == fieldIds->end()) continue;
    void* target = GetFieldPtr(*field);
    const void* from = source.GetFieldPtr(*field);
    if (!target || !from) continue;
    // Links cannot be copied as bare values, because the objects they point to keep back links
    // that have to follow.
    if (field->GetType() == ftLink || field->GetType() == ftLinkList)
      CopyLinkField(*field, target, from, copyParentLinks);
    else
      CopyFieldValue(field->GetType(), target, from);
  }
  // Counts as a modification even if all copied values were equal; unlike SetField, this path does
  // not compare.
  MarkModified();
  return true;
}

bool TQuenvalineObject::ResetFields() {
  name_ = GetDefaultObjectName();
  // Only the currently selected fields are reset, so the result depends on the last SelectFields
  // call on the group.
  if (group_)
    for (const TDataField* field : group_->GetSelectedFields())
      if (void* value = GetFieldPtr(*field)) ResetFieldValue(field->GetType(), value);
  // Handlers go as well: an object that is reset no longer tells earlier listeners about its
  // changes.
  DropHandlers();
  return true;
}

// Writes the object as one element in two passes over the selected fields, so the selection
// decides what is saved. The group is used without a test and must be present.
bool TQuenvalineObject::Write(TProjectFileWriter& writer) const {
  writer.StartElement(group_->GetXmlNameId());
  writer.TextAttribute(xnName, name_);
  writer.IntAttribute(xnId, key_.objectId);
  writer.IntAttribute(xnOrder, order_);
  writer.IntAttribute(xnLastModified, GetStamp());
  // Both passes use this same list, so the selection must not change between them.
  const auto& fields = group_->GetSelectedFields();
  for (const TDataField* field : fields)
    WriteSimpleFieldValue(writer, field->GetType(), field->GetId(), GetFieldPtr(*field));
  // Attributes can only stand in the start tag, so the simple values have to be written before it
  // closes.
  writer.CloseStartTag(true);
  // Compound values follow as content of the element, between the closed start tag and the end
  // tag.
  for (const TDataField* field : fields)
    WriteCompoundFieldValue(writer, field->GetType(), field->GetId(), GetFieldPtr(*field));
  writer.EndElement();
  return true;
}
