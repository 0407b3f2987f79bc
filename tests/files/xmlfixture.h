// A small schema and database for the XML reader and writer: a game object and two tables whose
// fields cover every value type, stored without the object database.
#pragma once

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/charstring.h"
#include "data/fieldtype.h"
#include "data/fieldvalue.h"
#include "data/game/game_xmlnames.h"
#include "data/xmlnames.h"
#include "files/xmlprojectreader.h"
#include "files/xmlwriter.h"

namespace xmlfixture {

/// One value of any type in storage of its own.
class TBox {
public:
  explicit TBox(int32_t type) : type_(type), storage_(new std::max_align_t[(FieldTypeSize(type) + 15) / 16 + 1]) {
    InitFieldValue(type, storage_.get());
  }
  ~TBox() { DestroyFieldValue(type_, storage_.get(), TObjectKey(), nullptr); }
  TBox(const TBox&) = delete;
  TBox& operator=(const TBox&) = delete;
  int32_t Type() const { return type_; }
  void* Get() const { return storage_.get(); }

private:
  int32_t type_;
  std::unique_ptr<std::max_align_t[]> storage_;
};

struct TObject {
  int32_t order = -1, stamp = -1;
  TCharString name;
  std::map<int32_t, std::unique_ptr<TBox>> fields;  // by field id, in id order

  void* Value(int32_t fieldId, int32_t type) {
    auto& box = fields[fieldId];
    if (!box) box = std::make_unique<TBox>(type);
    return box->Get();
  }
};

/// The field id of a game name; the fixture borrows game names for its fields.
inline int32_t Id(const char* name) { return FindXMLNameId(FromUTF8(name)); }

/// Tables: "Loadings" (id 21) and "Scenes" (id 4). Every object's fields come from one list
/// with a field of each type, named by whatever game names have these ids.
struct TSchema {
  static constexpr int32_t kFirstField = 200;
  std::vector<std::pair<int32_t, int32_t>> fields;  // (field id, type)
  TSchema() {
    RegisterGameXMLNames();
    const int32_t types[] = {ftString, ftPath, ftBool, ftInt, ftFloat, ftPoint, ftRect, ftSprite, ftLink,
                             ftLinkList, ftRectList, ftSpriteList, ftPointList, ftStringList, ftIntList,
                             ftPathList, ftFloatList, ftRecordList, ftBoolList};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(types)); ++i) fields.emplace_back(kFirstField + i, types[i]);
  }
  int32_t TypeOf(int32_t fieldId) const {
    for (const auto& [id, type] : fields)
      if (id == fieldId) return type;
    return -1;
  }
};

/// The database: the game object and objects by (table id, object id); Events records the
/// link and warning calls a database would act on.
class TDatabase : public TProjectReadTarget {
public:
  TSchema schema;
  TObject game;
  std::map<std::pair<int32_t, int32_t>, TObject> objects;
  std::map<int32_t, int32_t> versionedIds;
  int32_t projectType = -1, revision = -1, version = -1;
  std::vector<std::string> events;
  bool savegame = false;
  bool groups = true;  // false: no table and no game object has a type group

  static int32_t XmlIdOf(int32_t tableId) { return Id(tableId == 21 ? "Loadings" : "Scenes"); }
  static int32_t ObjectIdOf(int32_t tableId) { return Id(tableId == 21 ? "Loading" : "Scene"); }

  bool Header(int32_t type, int32_t rev, int32_t ver) override {
    projectType = type;
    revision = rev;
    version = ver;
    return true;
  }
  int32_t FindTable(int32_t xmlNameId) override {
    for (int32_t t : {21, 4})
      if (XmlIdOf(t) == xmlNameId) return t;
    return -2;
  }
  int32_t FieldType(int32_t, int32_t fieldId) override { return schema.TypeOf(fieldId); }
  void Progress(int32_t) override {}
  bool BeginGame() override {
    current_ = &game;
    return groups;
  }
  bool HasTable(int32_t tableId) override { return tableId == 21 || tableId == 4 || tableId == 24; }
  bool BeginTable(int32_t tableId, int32_t versionedId) override {
    versionedIds[tableId] = versionedId;
    return groups;
  }
  TObjectStart BeginObject(int32_t tableId, int32_t id, int32_t order, int32_t stamp,
                           TCharString& name) override {
    if (savegame && tableId != 24) {
      auto found = objects.find({tableId, id});
      current_ = found == objects.end() ? nullptr : &found->second;
      return current_ ? TObjectStart::kRead : TObjectStart::kPassOver;
    }
    current_ = &objects[{tableId, id}];
    current_->order = order;
    current_->stamp = stamp;
    current_->name = std::move(name);
    return TObjectStart::kRead;
  }
  void EndGame(int32_t stamp) override {
    game.stamp = stamp;
    current_ = nullptr;
  }
  void EndObject() override { current_ = nullptr; }
  void* FieldStorage(int32_t fieldId, int32_t type) override { return current_->Value(fieldId, type); }
  void FieldRead(int32_t fieldId, void* storage, int32_t type) override {
    if (type == ftLink && ValueAsLink(storage).IsParentLink())
      events.push_back("parent " + std::to_string(fieldId));
  }

  /// The XML form as the database writes it.
  void Write(TXMLWriter& writer) const {
    writer.StartElement(xnGameFirst);
    writer.IntAttribute(Id("projectType"), projectType);
    writer.IntAttribute(Id("revision"), revision);
    writer.IntAttribute(Id("version"), version);
    writer.CloseStartTag(true);
    WriteObject(writer, xnGame, game, -1);
    for (int32_t t : {21, 4}) {
      writer.StartElement(XmlIdOf(t));
      writer.IntAttribute(Id("newId"), 1);
      writer.IntAttribute(Id("versionedId"), versionedIds.count(t) ? versionedIds.at(t) : -1);
      writer.IntAttribute(Id("tableId"), t);
      writer.CloseStartTag(true);
      for (const auto& [key, object] : objects)
        if (key.first == t) WriteObject(writer, ObjectIdOf(t), object, key.second);
      writer.EndElement();
    }
    writer.EndElement();
  }

private:
  void WriteObject(TXMLWriter& writer, int32_t element, const TObject& object, int32_t id) const {
    writer.StartElement(element);
    writer.TextAttribute(xnName, object.name);
    writer.IntAttribute(xnId, id);
    writer.IntAttribute(xnOrder, object.order);
    writer.IntAttribute(xnLastModified, object.stamp);
    for (const auto& [fieldId, box] : object.fields) WriteSimpleFieldValue(writer, box->Type(), fieldId, box->Get());
    writer.CloseStartTag(true);
    for (const auto& [fieldId, box] : object.fields) WriteCompoundFieldValue(writer, box->Type(), fieldId, box->Get());
    writer.EndElement();
  }

  TObject* current_ = nullptr;
};

}  // namespace xmlfixture
