// A schema of field types by id and a read target that keeps every value it is given, for the
// tests and the fuzz target of the binary project-file walk.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "data/charstring.h"
#include "data/fieldvalue.h"
#include "files/qbinreader.h"

namespace qbinfixture {

/// One stored value of a type, built and destroyed as field storage is.
class TValue {
public:
  explicit TValue(int32_t type) : type_(type), storage_(new uint64_t[(FieldTypeSize(type) + 7) / 8 + 1]) {
    InitFieldValue(type, storage_.get());
  }
  ~TValue() { DestroyFieldValue(type_, storage_.get(), TObjectKey(), nullptr); }
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;
  void* Get() { return storage_.get(); }
  int32_t Type() const { return type_; }

private:
  int32_t type_;
  std::unique_ptr<uint64_t[]> storage_;
};

struct TObject {
  int32_t order = 0, stamp = 0;
  TCharString name;
  std::map<int32_t, std::unique_ptr<TValue>> fields;
};

class TTarget : public TProjectReadTarget {
public:
  /// tables: table XML id -> table id; types: field id -> type, the same in every table.
  TTarget(std::map<int32_t, int32_t> tables, std::map<int32_t, int32_t> types)
      : tables_(std::move(tables)), types_(std::move(types)) {}

  bool Header(int32_t projectType, int32_t revision, int32_t version) override {
    header = {projectType, revision, version};
    return true;
  }
  int32_t FindTable(int32_t xmlNameId) override {
    auto it = tables_.find(xmlNameId);
    return it == tables_.end() ? -2 : it->second;
  }
  bool HasTable(int32_t) override { return true; }
  int32_t FieldType(int32_t, int32_t fieldId) override {
    auto it = types_.find(fieldId);
    return it == types_.end() ? -1 : it->second;
  }
  void Progress(int32_t) override {}
  bool BeginGame() override {
    current_ = &game;
    return true;
  }
  void EndGame(int32_t stamp) override { game.stamp = stamp; }
  bool BeginTable(int32_t tableId, int32_t versionedId) override {
    versionedIds[tableId] = versionedId;
    return true;
  }
  TObjectStart BeginObject(int32_t tableId, int32_t id, int32_t order, int32_t stamp,
                           TCharString& name) override {
    TObject& object = objects[{tableId, id}];
    object.order = order;
    object.stamp = stamp;
    object.name = std::move(name);  // as the database does; the walk reads the next name afresh
    current_ = &object;
    return TObjectStart::kRead;
  }
  void EndObject() override {}
  void* FieldStorage(int32_t fieldId, int32_t type) override {
    auto& value = current_->fields[fieldId];
    value = std::make_unique<TValue>(type);
    return value->Get();
  }
  void FieldRead(int32_t, void*, int32_t) override {}

  std::tuple<int32_t, int32_t, int32_t> header{};
  TObject game;
  std::map<int32_t, int32_t> versionedIds;
  std::map<std::pair<int32_t, int32_t>, TObject> objects;  // by (table id, object id)

private:
  std::map<int32_t, int32_t> tables_;
  std::map<int32_t, int32_t> types_;
  TObject* current_ = &game;
};

}  // namespace qbinfixture
