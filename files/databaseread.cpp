// The read target that puts a project file's objects and values into a database, with the
// back-link records and parent assignments that the load applies afterwards; the same for
// both forms of the file.
#include "files/databaseread.h"

#include "base/log.h"
#include "base/membuffer.h"
#include "data/chunkpool.h"
#include "data/fieldvalue.h"
#include "data/projectio.h"
#include "data/quenvaline.h"
#include "data/signalslot.h"
#include "files/filestream.h"
#include "files/qbinreader.h"
#include "files/xmlprojectreader.h"
#include "files/xmlprojecttext.h"

namespace {

// The start notice an XML read gives its receiver.
constexpr int32_t kReadStartCode = 256, kReadStartValue = 12;

struct TReadOptions {
  bool savegame = false;
  int32_t pass = 2;
  EventHandler* progress = nullptr;
  // The binary form's rules: in savegame mode a matched object that is missing is created
  // (the XML form passes it over), and the project type and revision are always taken.
  bool binary = false;
};

class TDatabaseReadTarget final : public TProjectReadTarget {
public:
  TDatabaseReadTarget(TQuenvaline& database, const TReadOptions& options) : db_(database), options_(options) {}

  bool Header(int32_t projectType, int32_t revision, int32_t version) override {
    if (version != db_.GetDataVersion()) {
      db_.PrepareVersion(version);
      // Storage for every field of that version on the objects that exist already.
      db_.AllocateAllHeapFields();
    }
    if (!options_.savegame || options_.binary) {
      db_.SetProjectType(projectType);
      db_.SetRevision(revision);
    }
    return true;
  }

  int32_t FindTable(int32_t xmlNameId) override { return db_.GetTableIdByXmlName(xmlNameId, true); }
  bool HasTable(int32_t tableId) override { return db_.FindTable(tableId) != nullptr; }

  int32_t FieldType(int32_t tableId, int32_t fieldId) override {
    if (TTypeGroup* group = Group(tableId)) {
      const int32_t type = group->GetFieldType(fieldId, false);
      if (type >= 0) return type;
      group->GetFieldType(fieldId, true);  // logs the unknown field
    }
    // Field ids are XML names shared by every table, so another table tells the type.
    if (const TDataField* field = FindAnywhere(fieldId)) return field->GetType();
    return -1;
  }

  void Progress(int32_t tableId) override {
    QueueLoadSaveProgress(options_.progress, L"ProgressLoad%s", tableId, 1);
  }

  bool BeginGame() override {
    object_ = db_.GetGameObject();
    group_ = db_.GetGameTypeGroup();
    existing_ = true;
    // The continuation pass reads the game object again; its links were taken by the preload.
    links_ = options_.pass != 1;
    return object_ && group_;
  }

  void EndGame(int32_t stamp) override {
    object_->SetLoadedHeader(1, 1, stamp, TCharString());
    if (!options_.savegame) group_->RunSecondCallback(object_);
  }

  bool BeginTable(int32_t tableId, int32_t versionedId) override {
    table_ = db_.FindTable(tableId);
    group_ = table_ ? table_->GetTypeGroup() : nullptr;
    if (!group_) return false;
    if (!options_.savegame && versionedId >= 0) table_->SetVersionedId(versionedId);
    return true;
  }

  TObjectStart BeginObject(int32_t tableId, int32_t id, int32_t order, int32_t stamp,
                           TCharString& name) override {
    links_ = true;
    existing_ = false;
    object_ = nullptr;
    if (!table_) return TObjectStart::kFail;
    // A savegame holds the changeable part of objects the game already has.
    if (options_.savegame && !table_->IsSavegameOnly()) {
      object_ = table_->FindObject(TObjectKey(id, tableId));
      existing_ = object_ != nullptr;
      if (!object_ && !options_.binary) return TObjectStart::kPassOver;
    }
    if (!object_) {
      object_ = table_->AppendLoadedObject(id, &name, &objectMemory_);  // logs an id out of range or in use
      if (!object_) return TObjectStart::kFail;
      object_->SetOrder(order);
      object_->SetStamp(stamp);
    }
    return TObjectStart::kRead;
  }

  void EndObject() override {
    if (!options_.savegame) group_->RunSecondCallback(object_);
    table_->RaiseNextId(object_->GetKey().objectId);
  }

  void* FieldStorage(int32_t fieldId, int32_t type) override {
    void* value = object_ ? object_->FindStorage(fieldId, type) : nullptr;
    if (value && options_.savegame && existing_ && links_) DropOldLinks(fieldId, value, type);
    return value;
  }

  bool PlanFields(const int32_t* fieldIds, const int32_t* types, size_t count, TFieldPlace* places) override {
    for (size_t i = 0; i < count; ++i) {
      const TFieldSlot* slot = group_ ? group_->FindSlot(fieldIds[i]) : nullptr;
      places[i] = TFieldPlace();
      if (!slot || slot->Type() != types[i] || slot->offset < 0) continue;
      places[i].block = slot->IsInHeap() ? TFieldPlace::kHeap : TFieldPlace::kInline;
      places[i].offset = slot->offset;
    }
    return true;
  }

  bool ObjectBlocks(unsigned char* blocks[TFieldPlace::kBlocks]) override {
    // A savegame's value replaces one whose back links must go first, value by value.
    if (!object_ || (options_.savegame && existing_)) return false;
    blocks[TFieldPlace::kDropped] = nullptr;
    blocks[TFieldPlace::kInline] = object_->GetBlock(false);
    blocks[TFieldPlace::kHeap] = object_->GetBlock(true);
    return true;
  }

  void FieldRead(int32_t fieldId, void* value, int32_t type) override {
    if (!links_) return;
    if (type == ftLink) Record(ValueAsLink(value), fieldId);
    if (type == ftLinkList)
      for (const TLink& link : ValueAsLinkList(value)) Record(link, fieldId);
  }

private:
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

  // A savegame's value replaces the old one, whose back links go with it.
  void DropOldLinks(int32_t fieldId, void* value, int32_t type) {
    const TObjectKey& owner = object_->GetKey();
    if (type == ftLink) {
      const TLink& old = ValueAsLink(value);
      if (!old.GetKey().IsEmpty() && !old.IsParentLink()) db_.RemoveBackLink(owner, old.GetKey(), fieldId);
    } else if (type == ftLinkList) {
      for (const TLink& old : ValueAsLinkList(value))
        if (!old.IsParentLink()) db_.RemoveBackLink(owner, old.GetKey(), fieldId);
      ValueAsLinkList(value).clear();
    }
  }

  void Record(const TLink& link, int32_t fieldId) {
    if (link.IsAny() || link.GetKey().IsEmpty()) return;
    if (link.IsParentLink())
      db_.AddPendingParent(object_->GetKey(), link.GetKey(), fieldId);
    else
      db_.AddBackLink(object_->GetKey(), link.GetKey(), fieldId, false);
  }

  TQuenvaline& db_;
  TReadOptions options_;
  // A load's objects share chunks, sparing the allocator hundreds of thousands of calls.
  TChunkPool objectMemory_{int64_t(1) << 18};
  TTable* table_ = nullptr;
  TTypeGroup* group_ = nullptr;
  TQuenvalineObject* object_ = nullptr;
  bool existing_ = false;
  bool links_ = true;
};

// The preload keeps the game object's inline fields only; the continuation reads the rest.
void AfterPreload(TQuenvaline& database, int32_t pass) {
  if (pass == 0 && database.GetGameObject()) database.GetGameObject()->FreeHeapFields();
}

// The image or the parsed document that a preload leaves for its continuation.
template <class TKept>
class TKeptPreload final : public TPreloadState {
public:
  TKept kept;
};

// Pass 1 takes the preload's state; passes 0 and 2 start a fresh one in its place. Null,
// logged, for a continuation without a preload of the same form.
template <class TKept>
TKept* PassState(std::unique_ptr<TPreloadState>& kept, int32_t pass) {
  if (pass != 1) kept = std::make_unique<TKeptPreload<TKept>>();
  auto* state = dynamic_cast<TKeptPreload<TKept>*>(kept.get());
  if (!state && gLogLevel >= kLogError)
    LogMessage(kLogError, L"Project file: the continuation of a load has no preload of the same file kind");
  return state ? &state->kept : nullptr;
}

}  // namespace

bool ReadBinaryProjectFile(TQuenvaline& database, TQedFile& stream, int32_t pass, int32_t* versionOut,
                           EventHandler* progress, std::unique_ptr<TPreloadState>& kept) {
  TMemoryBuffer* block = PassState<TMemoryBuffer>(kept, pass);
  if (!block) return false;
  TReadOptions options;
  options.savegame = stream.IsSavegameMode();
  options.pass = pass;
  options.progress = progress;
  options.binary = true;
  TDatabaseReadTarget target(database, options);
  const bool ok = ReadQbinFile(stream, pass, target, versionOut, *block, options.savegame);
  if (ok) AfterPreload(database, pass);
  if (pass != 0 || !ok) kept.reset();
  return ok;
}

bool ReadXmlProjectFile(TQuenvaline& database, TQedFile& stream, const TString& key, int32_t rootId,
                        int32_t pass, int32_t* versionOut, TSignalSlot* receiver, EventHandler* progress,
                        std::unique_ptr<TPreloadState>& kept) {
  TXmlProjectText* document = PassState<TXmlProjectText>(kept, pass);
  if (!document) return false;
  if (receiver) {
    TSignalMessage message, answer;
    message.code = kReadStartCode;
    message.value1 = kReadStartValue;
    receiver->HandleSignal(message, answer);
  }
  TReadOptions options;
  options.savegame = stream.IsSavegameMode();
  options.pass = pass;
  options.progress = progress;
  TDatabaseReadTarget target(database, options);
  const bool ok = ReadXmlProjectFile(stream, key, rootId, pass, versionOut, target, *document);
  if (ok) AfterPreload(database, pass);
  if (pass != 0 || !ok) kept.reset();
  return ok;
}

bool ReadClipboardBuffer(TQuenvaline& database, const TString& text) {
  TDatabaseReadTarget target(database, TReadOptions());
  return ReadXmlProjectBuffer(text, target);
}
