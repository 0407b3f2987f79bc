// The read target that puts a binary project file's objects and values into a database, with
// the back-link records and parent assignments that the load applies afterwards.
#include "files/qbinload.h"

#include "base/log.h"
#include "data/fieldvalue.h"
#include "data/quenvaline.h"
#include "files/filestream.h"
#include "files/qbinreader.h"

namespace {

// Keeps the current table, type group and object between calls: each Begin call sets them, and the
// field calls that follow act on them. Links are noted as their values arrive, as back links or as
// pending parents.
class TDatabaseTarget : public TQbinReadTarget {
public:
  TDatabaseTarget(TQuenvaline& database, bool savegame, int32_t pass)
      : db_(database), savegame_(savegame), pass_(pass) {}

  bool Header(int32_t projectType, int32_t revision, int32_t version) override {
    // An unchanged version keeps the prepared schema and storage. After a change PrepareVersion
    // must come first, since the storage is allocated for the fields of the new version.
    if (version != db_.GetDataVersion()) {
      db_.PrepareVersion(version);
      // Storage for every field of that version on the objects that exist already.
      if (db_.GetGameObject()) db_.GetGameObject()->AllocateHeapFields();
      for (TTable* table : db_.GetTablesInOrder()) table->AllocateHeapBlocks();
    }
    db_.SetProjectType(projectType);
    db_.SetRevision(revision);
    return true;
  }

  int32_t FindTable(int32_t xmlNameId) override { return db_.GetTableIdByXmlName(xmlNameId, true); }

  // Looks in the section's own group first, without logging, then in all groups. A table id with
  // no group, such as -2, goes straight to the wide search. A result of -1 means that no group has
  // the field, so its value cannot be decoded.
  int32_t FieldType(int32_t tableId, int32_t fieldId) override {
    if (TTypeGroup* group = Group(tableId)) {
      const int32_t type = group->GetFieldType(fieldId, false);
      if (type >= 0) return type;
      group->GetFieldType(fieldId, true);  // logs the unknown field
    }
    // Field ids are XML names shared by every table, so another table tells the type, and the
    // value can be decoded and dropped instead of misreading the rest.
    if (const TDataField* field = FindAnywhere(fieldId)) return field->GetType();
    return -1;
  }

  void BeginGame() override {
    object_ = db_.GetGameObject();
    group_ = db_.GetGameTypeGroup();
    existing_ = true;
    // The walk can meet the game object in pass 0 and again in pass 1. With links off in pass 1,
    // the same values do not record their links a second time.
    links_ = pass_ != 1;
  }

  void EndGame(int32_t stamp) override {
    if (!object_) return;
    object_->SetLoadedHeader(1, 1, stamp, TCharString());
    if (!savegame_ && group_) group_->RunSecondCallback(object_);
  }

  void BeginTable(int32_t tableId, bool hasVersionedId, int32_t versionedId) override {
    table_ = db_.FindTable(tableId);
    group_ = table_ ? table_->GetTypeGroup() : nullptr;
    if (table_ && !savegame_ && hasVersionedId && versionedId >= 0) table_->SetVersionedId(versionedId);
  }

  // A savegame first looks for the object among those already in the table, unless the table is
  // savegame-only. Otherwise, or when none is found, a new object is appended. False means that
  // there is no table or that the id was refused.
  bool BeginObject(int32_t tableId, int32_t id, int32_t order, int32_t stamp, TCharString& name) override {
    // Undoes what BeginGame may have switched off: table objects record links in whichever pass
    // they are read.
    links_ = true;
    object_ = nullptr;
    if (!table_) return false;
    existing_ = false;
    if (savegame_ && !table_->IsSavegameOnly()) {
      object_ = table_->FindObject(TObjectKey(id, tableId));
      existing_ = object_ != nullptr;
    }
    if (!object_) {
      object_ = table_->AppendLoadedObject(id);  // logs an id out of range or in use
      if (!object_) return false;
      // Only an appended object gets the header from the file; one found in the table keeps its
      // own and takes just the field values.
      object_->SetLoadedHeader(id, order, stamp, name);
    }
    return true;
  }

  // Needs the object of a successful BeginObject, as object_ is used without a check.
  void EndObject() override {
    if (!savegame_ && group_) group_->RunSecondCallback(object_);
    table_->RaiseNextId(object_->GetKey().objectId);
  }

  // Null tells the reader to decode the value and drop it. That happens for a field which only
  // another table has, or whose type differs from the one being read.
  void* FieldStorage(int32_t fieldId, int32_t type) override {
    const TDataField* field = group_ ? group_->FindField(fieldId) : nullptr;
    if (!object_ || !field || field->GetType() != type) return nullptr;
    void* value = object_->GetFieldPtr(*field);
    // The old links must go before the new value is read into the same storage, because afterwards
    // their targets are no longer known.
    if (value && savegame_ && existing_ && links_) DropOldLinks(fieldId, value, type);
    return value;
  }

  // Runs after the value is decoded, so the links seen here are the new ones.
  void FieldRead(int32_t fieldId, void* value, int32_t type) override {
    if (!links_) return;
    if (type == ftLink) Record(ValueAsLink(value), fieldId);
    if (type == ftLinkList)
      for (const TLink& link : ValueAsLinkList(value)) Record(link, fieldId);
  }

private:
  // The id -1 stands for the game object; other negative ids have no group.
  TTypeGroup* Group(int32_t tableId) {
    if (tableId == -1) return db_.GetGameTypeGroup();
    TTable* table = tableId >= 0 ? db_.FindTable(tableId) : nullptr;
    return table ? table->GetTypeGroup() : nullptr;
  }

  const TDataField* FindAnywhere(int32_t fieldId) {
    if (const TDataField* field = db_.GetGameTypeGroup() ? db_.GetGameTypeGroup()->FindField(fieldId) : nullptr)
      return field;
    for (TTable* table : db_.GetTablesInOrder())
      if (const TDataField* field = table->GetTypeGroup() ? table->GetTypeGroup()->FindField(fieldId) : nullptr)
        return field;
    return nullptr;
  }

  void DropOldLinks(int32_t fieldId, void* value, int32_t type) {
    const TObjectKey& owner = object_->GetKey();
    if (type == ftLink) {
      const TLink& old = ValueAsLink(value);
      if (!old.GetKey().IsEmpty() && !old.IsParentLink()) db_.RemoveBackLink(owner, old.GetKey(), fieldId);
    } else if (type == ftLinkList) {
      // Parent links are passed over because Record gives them no back link. The list is cleared
      // only after the loop has used its keys.
      for (const TLink& old : ValueAsLinkList(value))
        if (!old.IsParentLink()) db_.RemoveBackLink(owner, old.GetKey(), fieldId);
      ValueAsLinkList(value).clear();
    }
  }

  void Record(const TLink& link, int32_t fieldId) {
    // A link to anything or to nothing names no single object, so there is no target to record.
    if (link.IsAny() || link.GetKey().IsEmpty()) return;
    if (link.IsParentLink())
      db_.AddPendingParent(object_->GetKey(), link.GetKey(), fieldId);
    else
      db_.AddBackLink(object_->GetKey(), link.GetKey(), fieldId, false);
  }

  TQuenvaline& db_;
  bool savegame_;
  int32_t pass_;
  TTable* table_ = nullptr;
  TTypeGroup* group_ = nullptr;
  TQuenvalineObject* object_ = nullptr;
  bool existing_ = false;
  bool links_ = true;
};

}  // namespace

bool ReadBinaryProjectFile(TQuenvaline& database, TQedFile& stream, int32_t pass, int32_t* versionOut) {
  TDatabaseTarget target(database, stream.IsSavegameMode(), pass);
  const bool ok = ReadQbinFile(stream, pass, target, versionOut);
  // Only a successful preload releases the game object's heap fields; a failed one leaves them as
  // they are.
  if (ok && pass == 0 && database.GetGameObject()) database.GetGameObject()->FreeHeapFields();
  return ok;
}
