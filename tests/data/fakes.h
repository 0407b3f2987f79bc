// Test doubles for the data tests: a writer that records its calls and a link database.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/bitvector.h"
#include "data/charstring.h"
#include "data/fieldvalue.h"
#include "data/linkdatabase.h"
#include "data/textrecord.h"
#include "data/projectfilewriter.h"
#include "data/sprite.h"

namespace datatest {

/// Every call as "Name(id,value)", in order.
class TRecordingWriter : public TProjectFileWriter {
public:
  // Tests compare this whole vector, so a missing, extra or reordered call fails just as a wrong
  // value does.
  std::vector<std::string> calls;

  void StartElement(int32_t id) override { Add("StartElement", id); }
  void OpenElement(int32_t id) override { Add("OpenElement", id); }
  void IntAttribute(int32_t id, int32_t v) override { Add("IntAttribute", id, std::to_string(v)); }
  void FloatAttribute(int32_t id, float v) override { Add("FloatAttribute", id, std::to_string(v)); }
  void BoolAttribute(int32_t id, bool v) override { Add("BoolAttribute", id, v ? "T" : "F"); }
  void TextAttribute(int32_t id, const TCharString& v) override { Add("TextAttribute", id, v.CStr()); }
  // No id comes with this call, nor with EndElement, so both push their text directly instead of
  // going through Add.
  void CloseStartTag(bool children) override { calls.push_back(children ? "Close(children)" : "Close()"); }
  void EndElement() override { calls.push_back("EndElement"); }
  void PointElement(int32_t id, const TPoint& v) override {
    Add("PointElement", id, std::to_string(v.x) + "," + std::to_string(v.y));
  }
  // Of a rect only the width is kept: TRect(10, 20, 5, 3) with id 100 becomes
  // "RectElement(100,5)".
  void RectElement(int32_t id, const TRect& v) override { Add("RectElement", id, std::to_string(v.width)); }
  // Only the path identifies the sprite; without one the entry is just "SpriteElement(100)".
  void SpriteElement(int32_t id, const TSprite& v) override { Add("SpriteElement", id, v.GetPath().CStr()); }
  // List operations record the length and not the entries, so two lists of equal size give the
  // same text.
  void RectListElement(int32_t id, const std::vector<TRect>& v) override { Add("RectListElement", id, v.size()); }
  void SpriteListElement(int32_t id, const std::vector<TSprite>& v) override { Add("SpriteListElement", id, v.size()); }
  void TextListElement(int32_t id, const std::vector<TCharString>& v) override { Add("TextListElement", id, v.size()); }
  void PointListElement(int32_t id, const std::vector<TPoint>& v) override { Add("PointListElement", id, v.size()); }
  void IntListElement(int32_t id, const std::vector<int32_t>& v) override { Add("IntListElement", id, v.size()); }
  void FloatListElement(int32_t id, const std::vector<float>& v) override { Add("FloatListElement", id, v.size()); }
  void RecordListElement(int32_t id, const std::vector<TTextRecord>& v) override { Add("RecordListElement", id, v.size()); }
  void BoolListElement(int32_t id, const TBitVector& v) override { Add("BoolListElement", id, v.Count()); }

private:
  // An empty value drops the comma too: id 5 alone gives "OpenElement(5)", while value "T" gives
  // "BoolAttribute(5,T)".
  void Add(const char* name, int32_t id, const std::string& value = "") {
    calls.push_back(std::string(name) + "(" + std::to_string(id) + (value.empty() ? "" : "," + value) + ")");
  }
  // The "n=" prefix keeps a list length apart from a plain number: an empty list reads
  // "(100,n=0)", an int 0 reads "(100,0)".
  void Add(const char* name, int32_t id, size_t count) { Add(name, id, "n=" + std::to_string(count)); }
  // The cast picks the size_t overload above; passing count on unchanged would make this function
  // call itself without end.
  void Add(const char* name, int32_t id, int64_t count) { Add(name, id, static_cast<size_t>(count)); }
};

/// Objects by key with their names; records the back-link records it is asked to drop.
class TFakeLinkDatabase : public TLinkDatabase {
public:
  struct Drop {
    TObjectKey from, to;
    int32_t fieldId;
    // Memberwise equality lets a test compare the whole drops vector with an expected list.
    bool operator==(const Drop&) const = default;
  };
  // The key is object id first, then table id. Name and FindObjectName must build the pair in the
  // same order.
  std::map<std::pair<int32_t, int32_t>, TCharString> names;
  std::vector<Drop> drops;

  void Name(const TObjectKey& key, const char* name) { names[{key.objectId, key.tableId}] = name; }
  // The pointer leads into the map, whose nodes stay in place, so it survives later Name calls for
  // other keys. An unknown key gives nullptr.
  const TCharString* FindObjectName(const TObjectKey& key) override {
    auto it = names.find({key.objectId, key.tableId});
    return it == names.end() ? nullptr : &it->second;
  }
  // Nothing is looked up or merged: a repeated request shows up as a second entry, in call order.
  void RemoveBackLink(const TObjectKey& from, const TObjectKey& to, int32_t fieldId) override {
    drops.push_back({from, to, fieldId});
  }
  // The rest of the database is not used by the value operations.
  void AddBackLink(const TObjectKey&, const TObjectKey&, int32_t, bool) override {}
  void GetBackLinks(const TObjectKey&, std::vector<TBackLink>&) override {}
  TQuenvalineObject* FindObject(const TObjectKey&) override { return nullptr; }
  TQuenvalineObject* GetAnyObject() override { return nullptr; }
  TObjectKey LookupDuplicate(const TObjectKey&) override { return TObjectKey(); }
  bool RemoveObject(TQuenvalineObject*, int32_t, int32_t) override { return false; }
  bool RemoveObjectTree(TQuenvalineObject*, int32_t) override { return false; }
  void SetModified(bool) override {}
  int32_t GetRevision() const override { return -1; }
  // Must stay false for the drop tests, because a database being cleared is not asked to drop back
  // links.
  bool IsClearing() const override { return false; }
  int32_t FindNamePosition(TQuenvalineObject*) override { return -1; }
  void UpdateNamePosition(TQuenvalineObject*, int32_t) override {}
};

/// A field value built and destroyed by the value operations, as object storage does.
template <int32_t Type> class TStored {
public:
  // The bytes hold no object until InitFieldValue has run, so the access operators below depend on
  // this call.
  TStored() { InitFieldValue(Type, bytes_); }
  // With a null database, a stored link goes without a back-link request.
  ~TStored() { DestroyFieldValue(Type, bytes_, TObjectKey(), nullptr); }
  // A bytewise copy would share heap memory between two values, and both destructors would then
  // release it.
  TStored(const TStored&) = delete;
  TStored& operator=(const TStored&) = delete;
  void* Ptr() { return bytes_; }
  TFieldValue<Type>& operator*() { return *reinterpret_cast<TFieldValue<Type>*>(bytes_); }
  TFieldValue<Type>* operator->() { return &**this; }

private:
  // A plain byte array may start at any address; alignas makes it fit for the value type.
  alignas(TFieldValue<Type>) unsigned char bytes_[sizeof(TFieldValue<Type>)];
};

}  // namespace datatest
