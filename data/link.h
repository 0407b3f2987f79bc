// A field value that points to another data object by key, and its XML form.
#pragma once

#include <cstdint>
#include <vector>

#include "data/objectkey.h"

class TProjectFileWriter;

class TLink {
public:
  enum : uint8_t { kParentLink = 1, kAny = 2 };

  /// The empty link: key (-1, -1), field -1, no flags.
  TLink() = default;
  /// The empty link, marked any when asked.
  explicit TLink(bool any) : flags_(any ? kAny : 0) {}
  TLink(const TObjectKey& key, int fieldId, uint8_t flags)
      : key_(key), fieldId_(static_cast<int16_t>(fieldId)), flags_(flags) {}

  void Init(int32_t objectId, int32_t tableId, int fieldId, bool parentLink, bool any) {
    key_ = TObjectKey(objectId, tableId);
    fieldId_ = static_cast<int16_t>(fieldId);
    flags_ = (parentLink ? kParentLink : 0) | (any ? kAny : 0);
  }

  const TObjectKey& GetKey() const { return key_; }
  int GetFieldId() const { return fieldId_; }
  /// The holder owns the linked object.
  bool IsParentLink() const { return flags_ & kParentLink; }
  /// Stands for any object, whatever the key.
  bool IsAny() const { return flags_ & kAny; }
  void Clear() { *this = TLink(); }

  /// Any links equal only any links; links with empty keys are all equal; otherwise key, field
  /// and parent flag decide.
  bool operator==(const TLink& other) const;

  /// An empty element named by fieldId with "parentLink", "id", "tableId" and "LinkAny".
  void Write(TProjectFileWriter& writer, int fieldId) const;

private:
  TObjectKey key_;
  int16_t fieldId_ = -1;
  uint8_t flags_ = 0;
};

/// The list element named by fieldId with one "Link" child per link, also when empty.
void WriteLinkList(TProjectFileWriter& writer, int fieldId, const std::vector<TLink>& links);
