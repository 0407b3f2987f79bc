// Writes a database's tables and objects as the structure tree and the sections of a binary
// project file, then the compressed file image.
#include "files/qbinwriter.h"

#include "base/log.h"
#include "base/membuffer.h"
#include "data/fieldvalue.h"
#include "data/game/game_fields.h"
#include "data/projectio.h"
#include "data/qelobjlist.h"
#include "data/quenvaline.h"
#include "data/xmlnames.h"
#include "files/filestream.h"
#include "files/qbinformat.h"

namespace {

// Writes a database in two passes over its tables: the first builds the tree of name and field
// ids, the second puts out the values in the same table and field order. Both passes depend on
// SelectFields, which leaves its choice in the type group for ObjectNode and WriteValues to read,
// so a group is selected with the same arguments before each use. The output is collected in one
// memory block, which BuildQbinImage turns into the image for the caller's buffer or the file.
constexpr uint64_t kInitialBlockSize = 10485760;

// What the first pass decided for a table, kept so that the second pass writes records that fit
// the node already in the tree.
struct TWrittenTable {
  TTable* table;
  bool stored;  // saved in this mode
  bool header;  // names and stamps
};

// Progress goes out per table; nothing without a handler.
class TProgress {
public:
  explicit TProgress(EventHandler* handler) : handler_(handler) {
    event_.text = L"ProgressSave%s";
    event_.stepping = 1;
  }
  void Table(int32_t tableId) {
    event_.tableId = tableId;
    QueueEvent(handler_, event_);
  }
  void Saving() {
    event_.text = L"Saving";
    event_.stepping = 0;
    QueueEvent(handler_, event_);
  }

private:
  EventHandler* handler_;
  LoadSaveProgressEvent event_;
};

// The stored path is changed in the database itself, as the format wants slashes.
void NormalizePathValue(void* value) {
  TCharString& path = ValueAsPath(value);
  if (!path.IsSet()) return;
  char* data = const_cast<char*>(path.CStr());
  for (int64_t i = 0; i < path.Size(); ++i)
    if (data[i] == '\\') data[i] = '/';
}

void WriteValues(TQbinOutput& out, TQuenvalineObject& object, const TTypeGroup& group) {
  for (const TDataField* field : group.GetSelectedFields()) {
    void* value = object.GetFieldPtr(*field);
    if (!value) {
      // Selected fields are inline; this only keeps the record in step with the tree.
      WriteFieldDefaultBinary(out, field->GetType());
      continue;
    }
    if (field->GetType() == ftPath) NormalizePathValue(value);
    WriteFieldValueBinary(out, value, field->GetType());
  }
}

// The children stand in the order in which a record's values are written: with header it is name,
// id, order, stamp and then the fields, without it id, order and the fields.
TQbinNode ObjectNode(const TTypeGroup& group, bool header) {
  TQbinNode node(static_cast<uint16_t>(group.GetXmlNameId()));
  if (header) node.children.emplace_back(xnName);
  node.children.emplace_back(xnId);
  node.children.emplace_back(xnOrder);
  if (header) node.children.emplace_back(xnLastModified);
  for (const TDataField* field : group.GetSelectedFields()) node.children.emplace_back(static_cast<uint16_t>(field->GetId()));
  return node;
}

}  // namespace

bool WriteBinaryProjectFile(TQuenvaline& database, const TString& path, EventHandler* progress, bool savegame,
                            TMemoryBuffer* into) {
  const int32_t version = database.GetDataVersion();
  database.PrepareVersion(version);
  TQuenvalineObject* game = database.GetGameObject();
  TTypeGroup* gameGroup = database.GetGameTypeGroup();
  if (!game || !gameGroup) return false;

  TMemoryBuffer block;
  block.Reserve(kInitialBlockSize);
  TQbinOutput out(block);

  TQbinNode root(fQuenvalineAdventure);
  // The same order as the three numbers that follow the first section marker.
  for (uint16_t id : {xnProjectType, xnRevision, xnVersion}) root.children.emplace_back(id);
  gameGroup->SelectFields(savegame, false, true);
  TQbinNode gameNode(fGame);
  for (const TDataField* field : gameGroup->GetSelectedFields()) gameNode.children.emplace_back(static_cast<uint16_t>(field->GetId()));
  root.children.push_back(std::move(gameNode));
  TProgress messages(progress);
  messages.Table(-1);
  std::vector<TWrittenTable> tables;
  for (TTable* table : database.GetTablesInOrder()) {
    TTypeGroup* group = table->GetTypeGroup();
    const bool stored = group && group->IsStoredIn(savegame, version);
    // A full project file names and stamps the objects of each stored table; a savegame does so
    // just for tables that are savegame-only.
    const bool header = !savegame || table->IsSavegameOnly();
    // Tables that are not stored are listed too, as the second pass still reports progress for
    // them.
    tables.push_back({table, stored, header});
    if (!stored) continue;
    group->SelectFields(savegame, false, true);
    TQbinNode node(static_cast<uint16_t>(table->GetXmlNameId()));
    node.children.push_back(ObjectNode(*group, header));
    root.children.push_back(std::move(node));
  }

  WriteStructureNode(out, root);
  out.U32(kQbinSectionMarker);
  out.Int32(database.GetProjectType());
  out.Int32(database.GetRevision());
  out.Int32(version);
  out.Int32(game->GetStamp());
  gameGroup->SelectFields(savegame, false, true);
  WriteValues(out, *game, *gameGroup);

  uint32_t objectCount = 0;
  TQelObjList objects;
  for (const TWrittenTable& entry : tables) {
    messages.Table(entry.table->GetId());
    if (!entry.stored) continue;
    TTypeGroup& group = *entry.table->GetTypeGroup();
    group.SelectFields(savegame, false, true);
    entry.table->GetObjects(objects, false);
    // The count goes out ahead of the records, so the objects are first counted with the same test
    // that the writing loop uses: of five objects with one null and one temporary, the count is 3
    // and three records follow.
    int32_t count = 0;
    for (int32_t i = 0; i < objects.Count(); ++i)
      if (!objects.at(i)->IsNull() && !objects.at(i)->IsTemporary()) ++count;
    out.U32(kQbinSectionMarker);
    out.Int32(entry.table->GetVersionedId());
    out.Int32(count);
    for (int32_t i = 0; i < objects.Count(); ++i) {
      TQuenvalineObject& object = *objects.at(i);
      if (object.IsNull() || object.IsTemporary()) continue;
      if (entry.header) out.Text(object.GetName());
      out.Int32(object.GetKey().objectId);
      out.Int32(object.GetOrder());
      if (entry.header) out.Int32(object.GetStamp());
      WriteValues(out, object, group);
    }
    objectCount += static_cast<uint32_t>(count);
    messages.Table(entry.table->GetId());
  }
  messages.Saving();

  TMemoryBuffer image;
  TMemoryBuffer& target = into ? *into : image;
  // A buffer from the caller loses its old contents here and not earlier, so the false return for
  // a missing game object leaves it as it was.
  target.Clear();
  BuildQbinImage(block, objectCount, target);
  block.Free();
  if (into) return true;
  TFile file;
  if (!file.OpenWrite(path)) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"can't open %s", path.c_str());
    return false;
  }
  bool written = file.WriteBuffer(image, false) == static_cast<int64_t>(image.GetDataLen());
  // Close stands first so that the file is closed after a short write too, and a failing Close
  // makes the whole write fail.
  written = file.Close() && written;
  if (!written && gLogLevel >= kLogError) LogMessage(kLogError, L"can't write %s", path.c_str());
  return written;
}
