// The JSON text of one component (a transform, a text, a body, a shader ...) and the value
// rules every kind reads its members by.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/qelobjlist.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <string_view>

class TQelObjRef;
class TQuenvalineObject;

/// Members are found by exact name, the first of a name counting; a missing member, or one of
/// another type, reads as 0, false, (0, 0) or the empty text.
class TComponentDescription {
public:
  TComponentDescription() = default;
  TComponentDescription(const TComponentDescription&) = delete;
  TComponentDescription& operator=(const TComponentDescription&) = delete;

  /// The text as JSON; when that fails, once more with every ' read as " ({'rot':45}), so that
  /// a value such as "Bob's.mp4" survives in a text that is JSON already.
  bool Parse(std::string_view utf8);

  /// Null when the member is missing or the document is no object.
  const rapidjson::Value* Find(const char* name) const;
  /// A JSON integer, wrapped to 32 bits; any other value is 0.
  int32_t GetInt(const char* name) const;
  /// Any JSON number as a float.
  float GetNumber(const char* name) const;
  /// True only for the literal true, or for a missing member when missing says so.
  bool GetFlag(const char* name, bool missing = false) const;
  /// An object with numbers "x" and "y", each truncated toward zero.
  TPoint GetPoint(const char* name) const;
  std::string GetTextUTF8(const char* name) const;
  TString GetText(const char* name) const { return FromUTF8(GetTextUTF8(name)); }

  rapidjson::Document& GetDocument() { return document_; }

private:
  // The first block of the document's values: a component's text seldom needs more, and the
  // walk then asks the heap for nothing.
  char buffer_[2048];
  rapidjson::MemoryPoolAllocator<> allocator_{buffer_, sizeof buffer_};
  rapidjson::Document document_{&allocator_};
};

/// A JSON number as a float, clamped to the float range.
float JsonNumberToFloat(const rapidjson::Value& value);
/// A JSON integer wrapped to 32 bits; 0 for any other value.
int32_t JsonIntegerToInt(const rapidjson::Value& value);

/// The component's ComponentData as the database keeps it, in UTF-8.
std::string_view GetComponentText(const TQuenvalineObject& component);

/// Parses the component's ComponentData. A text that is no JSON is logged (level 1) with the
/// owner and the component's index in the owner's list, and gives false.
bool ReadComponentDescription(const TQelObjRef& owner, const TQuenvalineObject& component, int32_t index,
                              TComponentDescription& description);

/// The component's ComponentLinks in stored order, unresolved entries kept as null.
TQelObjList GetComponentLinks(const TQuenvalineObject& component);
/// The links' entry at index; null (an empty link) for an index outside the list.
TQuenvalineObject* GetComponentLink(const TQelObjList& links, int32_t index);
