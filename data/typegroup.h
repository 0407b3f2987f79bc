// The structure of a table: its field descriptors and the layout of their storage.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/tstring.h"
#include "data/datafield.h"

class TQuenvalineObject;

/// Where a group keeps the value of a field id: what a typed read needs, in one 8-byte entry.
struct TFieldSlot {
  enum : uint8_t { kHeap = 0x80, kAbsent = 0xFF };

  int32_t offset = -1;    // in the inline block, or in the heap block
  int16_t position = -1;  // in the group's field list
  uint8_t code = kAbsent; // the type, plus kHeap for a field of the heap block

  int32_t Type() const { return code & ~kHeap; }
  bool IsInHeap() const { return code & kHeap; }
};

using TObjectCallback = void (*)(TQuenvalineObject* object);
using TNameCallback = TString (*)(TQuenvalineObject* object);

class TTypeGroup {
public:
  TTypeGroup(int32_t xmlNameId, int32_t tableId, int32_t kind, int32_t from1, int32_t to1,
             int32_t from2, int32_t to2);
  /// Kind 2, savegame range (-1, -1).
  TTypeGroup(int32_t xmlNameId, int32_t tableId, int32_t from1, int32_t to1)
      : TTypeGroup(xmlNameId, tableId, skBoth, from1, to1, -1, -1) {}
  TTypeGroup(const TTypeGroup&) = delete;
  TTypeGroup& operator=(const TTypeGroup&) = delete;

  /// Drops every descriptor and starts a layout for the two data versions.
  void BeginFields(int32_t loadedVersion, int32_t currentVersion);
  /// Copies the descriptor in when either version holds it: inline when the current version
  /// does, else in the heap block. Fields of neither version are skipped, and so are ids that
  /// do not fit the 16 bits that links keep of a field id.
  void AddField(const TDataField& field);

  void SetCreateCallback(TObjectCallback fn) { createCallback_ = fn; }
  void SetSecondCallback(TObjectCallback fn) { secondCallback_ = fn; }
  void SetNameCallback(TNameCallback fn) { nameCallback_ = fn; }
  void RunCreateCallback(TQuenvalineObject* object) const { if (createCallback_) createCallback_(object); }
  void RunSecondCallback(TQuenvalineObject* object) const { if (secondCallback_) secondCallback_(object); }
  /// False, out unchanged, when no name callback is set.
  bool GetDisplayName(TQuenvalineObject* object, TString& out) const;

  /// Null when this group holds no such field, any id outside the group's range included.
  const TFieldSlot* FindSlot(int32_t fieldId) const {
    if (static_cast<uint32_t>(fieldId) >= slots_.size()) return nullptr;
    const TFieldSlot& slot = slots_[fieldId];
    return slot.code != TFieldSlot::kAbsent ? &slot : nullptr;
  }
  /// The fast path of typed reads: the offset of an inline field of exactly this type, else -1
  /// (absent, another type, or in the heap block).
  int32_t InlineOffset(int32_t fieldId, int32_t type) const {
    if (static_cast<uint32_t>(fieldId) >= slots_.size()) return -1;
    const TFieldSlot& slot = slots_[fieldId];
    return slot.code == static_cast<uint32_t>(type) ? slot.offset : -1;
  }
  /// The descriptor, or null when this group holds no such field.
  const TDataField* FindField(int32_t fieldId) const {
    const TFieldSlot* slot = FindSlot(fieldId);
    return slot ? fields_[slot->position].get() : nullptr;
  }
  /// As FindField, but an absent field is logged at level 1 and gives a placeholder
  /// descriptor (id -1, type -1, no storage).
  const TDataField& GetField(int32_t fieldId) const {
    const TDataField* field = FindField(fieldId);
    return field ? *field : MissingField(fieldId);
  }
  /// -1 when absent, logged as GetField does when log is set.
  int32_t GetFieldType(int32_t fieldId, bool log) const;
  /// -2 when no field has the id.
  int32_t GetLinkTable(int32_t fieldId) const;
  /// Chooses the fields that writers and the reset walk: active fields of the side, when
  /// linksOnly only links, when skipHeap only inline ones. Empty when the table is not of
  /// the side.
  void SelectFields(bool savegame, bool linksOnly, bool skipHeap);
  bool MatchesSide(bool savegame) const { return KindMatchesSide(kind_, savegame); }
  /// Whether the table belongs in a file of this side written or read at this data version.
  bool IsStoredIn(bool savegame, int32_t version) const {
    return MatchesSide(savegame) &&
           IsVersionInRange(version, savegame ? from2_ : from1_, savegame ? to2_ : to1_);
  }

  const std::vector<std::unique_ptr<TDataField>>& GetFields() const { return fields_; }
  const std::vector<const TDataField*>& GetSelectedFields() const { return selected_; }
  int32_t GetTableId() const { return tableId_; }
  int32_t GetXmlNameId() const { return xmlNameId_; }
  int32_t GetKind() const { return kind_; }
  /// Block sizes are whole multiples of the largest alignment among their fields.
  int32_t GetInlineSize() const { return RoundUpSize(inlineSize_, inlineAlign_); }
  int32_t GetHeapSize() const { return RoundUpSize(heapSize_, heapAlign_); }
  /// Builds the start value of every field of the block in uninitialised storage of the
  /// block's size.
  void InitInlineBlock(unsigned char* block) const { inlineStart_.Build(block); }
  void InitHeapBlock(unsigned char* block) const { heapStart_.Build(block); }

private:
  /// A block's start state: the fields whose start value is plain bytes in one image, the
  /// others built one by one.
  struct TBlockStart {
    std::vector<unsigned char> image;
    std::vector<std::pair<int32_t, int32_t>> built;  // offset, type
    void Add(int32_t type, int32_t offset, int32_t blockSize);
    void Build(unsigned char* block) const;
  };

  static int32_t RoundUpSize(int32_t size, int32_t align) { return (size + align - 1) / align * align; }
  const TDataField& MissingField(int32_t fieldId) const;
  void LogMissingField(int32_t fieldId) const;

  std::vector<std::unique_ptr<TDataField>> fields_;
  std::vector<const TDataField*> selected_;
  std::vector<TFieldSlot> slots_;  // by field id
  int32_t inlineSize_ = 0;
  int32_t heapSize_ = 0;
  int32_t inlineAlign_ = 1;
  int32_t heapAlign_ = 1;
  TBlockStart inlineStart_;
  TBlockStart heapStart_;
  int32_t loadedVersion_ = -1;
  int32_t currentVersion_ = -1;
  int32_t tableId_;
  int32_t kind_;
  int32_t xmlNameId_;
  int32_t from1_, to1_, from2_, to2_;
  TObjectCallback createCallback_ = nullptr;
  TObjectCallback secondCallback_ = nullptr;
  TNameCallback nameCallback_ = nullptr;
};
