// Field layout of a table for a pair of data versions, and field lookups by id.
#include "data/typegroup.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/log.h"
#include "data/fieldtype.h"
#include "data/fieldtypedispatch.h"
#include "data/xmlnames.h"

namespace {

// The range in which a field exists: its kind picks the project range, the savegame range or
// the widest combination of both.
void EffectiveRange(const TDataField& field, int32_t& from, int32_t& to) {
  switch (field.GetKind()) {
    case skProject:
      from = field.GetFrom();
      to = field.GetTo();
      return;
    case skSavegame:
      from = field.GetSavegameFrom();
      to = field.GetSavegameTo();
      return;
    default: {
      const int32_t f1 = field.GetFrom(), f2 = field.GetSavegameFrom();
      const int32_t t1 = field.GetTo(), t2 = field.GetSavegameTo();
      from = (f1 == -1 || f2 == -1) ? -1 : std::max(f1, f2);
      to = (t1 == -1 || t2 == -1) ? -1 : std::max(t1, t2);
    }
  }
}

// Values that may be copied as bytes start as bytes of the image; the others need their
// constructor, whatever their start state looks like.
bool StartsAsBytes(int32_t type) {
  bool plain = true;  // a type without a value has nothing to build
  DispatchFieldType(type, [&](auto tag) { plain = std::is_trivially_copyable_v<typename decltype(tag)::type>; });
  return plain;
}

}  // namespace

void TTypeGroup::TBlockStart::Add(int32_t type, int32_t offset, int32_t blockSize) {
  image.resize(static_cast<size_t>(blockSize), 0);
  if (StartsAsBytes(type))
    InitFieldValue(type, image.data() + offset);
  else
    built.emplace_back(offset, type);
}

void TTypeGroup::TBlockStart::Build(unsigned char* block) const {
  if (!image.empty()) std::memcpy(block, image.data(), image.size());
  for (const auto& [offset, type] : built) InitFieldValue(type, block + offset);
}

TTypeGroup::TTypeGroup(int32_t xmlNameId, int32_t tableId, int32_t kind, int32_t from1,
                       int32_t to1, int32_t from2, int32_t to2)
    : tableId_(tableId), kind_(kind), xmlNameId_(xmlNameId), from1_(from1), to1_(to1),
      from2_(from2), to2_(to2) {}

void TTypeGroup::BeginFields(int32_t loadedVersion, int32_t currentVersion) {
  fields_.clear();
  selected_.clear();
  slots_.clear();
  inlineSize_ = 0;
  heapSize_ = 0;
  inlineAlign_ = 1;
  heapAlign_ = 1;
  inlineStart_ = TBlockStart();
  heapStart_ = TBlockStart();
  loadedVersion_ = loadedVersion;
  currentVersion_ = currentVersion;
}

void TTypeGroup::AddField(const TDataField& field) {
  int32_t from, to;
  EffectiveRange(field, from, to);
  const bool inLoaded = IsVersionInRange(loadedVersion_, from, to);
  if (!inLoaded && !IsVersionInRange(currentVersion_, from, to)) return;

  const int32_t id = field.GetId();
  if (id < 0 || id > INT16_MAX) {
    if (gLogLevel >= 0) LogMessage(0, L"Field id %d is out of range; field not added", id);
    return;
  }
  auto added = std::make_unique<TDataField>(field);
  const int32_t type = field.GetType();
  const int32_t size = FieldTypeSize(type);
  // Bools pack byte by byte; everything else starts on a multiple of 4 or of its own
  // alignment, whichever is larger, since values are built in place there.
  const int32_t align = type == ftBool ? 1 : std::max<int32_t>(4, FieldTypeAlign(type));
  const bool isInline = to == -1 || currentVersion_ < to;
  // Only older versions hold a heap field: it lives there while such data is loaded.
  int32_t& blockSize = isInline ? inlineSize_ : heapSize_;
  int32_t& blockAlign = isInline ? inlineAlign_ : heapAlign_;
  blockSize = RoundUpSize(blockSize, align);
  blockAlign = std::max(blockAlign, align);
  added->active_ = isInline ? inLoaded : true;
  added->offset_ = blockSize;
  added->inHeap_ = !isInline;
  blockSize += size;
  (isInline ? inlineStart_ : heapStart_).Add(type, added->offset_, RoundUpSize(blockSize, blockAlign));
  if (slots_.size() <= static_cast<size_t>(id)) slots_.resize(id + 1);
  slots_[id] = {added->offset_, static_cast<int16_t>(fields_.size()),
                static_cast<uint8_t>(added->type_ | (added->inHeap_ ? TFieldSlot::kHeap : 0))};
  fields_.push_back(std::move(added));
}

bool TTypeGroup::GetDisplayName(TQuenvalineObject* object, TString& out) const {
  if (!nameCallback_) return false;
  out = nameCallback_(object);
  return true;
}

const TDataField& TTypeGroup::MissingField(int32_t fieldId) const {
  static const TDataField kPlaceholder(-1, -1, -2, -1, -1);
  LogMissingField(fieldId);
  return kPlaceholder;
}

int32_t TTypeGroup::GetFieldType(int32_t fieldId, bool log) const {
  if (const TDataField* field = FindField(fieldId)) return field->GetType();
  if (log) LogMissingField(fieldId);
  return -1;
}

int32_t TTypeGroup::GetLinkTable(int32_t fieldId) const {
  for (const auto& field : fields_)
    if (field->GetId() == fieldId) return field->GetLinkTable();
  return -2;
}

void TTypeGroup::SelectFields(bool savegame, bool linksOnly, bool skipHeap) {
  selected_.clear();
  if (!MatchesSide(savegame)) return;
  for (const auto& field : fields_) {
    const int32_t type = field->GetType();
    if (linksOnly && type != ftLink && type != ftLinkList) continue;
    if (!field->MatchesSide(savegame) || !field->IsActive()) continue;
    if (skipHeap && field->IsInHeap()) continue;
    selected_.push_back(field.get());
  }
}

void TTypeGroup::LogMissingField(int32_t fieldId) const {
  if (gLogLevel < 1) return;
  LogMessage(1, L"Tried to access invalid field. Field %s (id: %d) does not exist in table %s (id: %d).",
             GetXMLName(fieldId).c_str(), fieldId, GetXMLName(xmlNameId_).c_str(), xmlNameId_);
}
