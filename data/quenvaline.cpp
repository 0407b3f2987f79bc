// The database root: tables and their names, objects by key, back links, parents, clear and reset.
#include "data/quenvaline.h"

#include "base/log.h"
#include "data/fieldvalue.h"
#include "data/projectio.h"

namespace {

// Goes up in the constructor and down in the destructor.
int32_t gLiveDatabases = 0;

// Gives the name getters something lasting to refer to when a table is unknown.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

// The game has table id -1 and no slot in the table vectors, so its names are kept here. Singular
// and plural are the same word.
const std::string kGameQel = "eGame", kGame = "Game";

}  // namespace

// Copies between objects whose type groups may differ, matching fields by id. Target fields that
// the source lacks, or has with another type, keep their values: an integer field 7 in the source
// does not fill a float field 7 in the target.
void CopyValuesById(TQuenvalineObject& target, const TQuenvalineObject& source) {
  for (const auto& field : target.GetTypeGroup()->GetFields()) {
    const TDataField* from = source.GetTypeGroup()->FindField(field->GetId());
    void* value = from && from->GetType() == field->GetType() ? source.GetFieldPtr(*from) : nullptr;
    if (!value) continue;
    const int32_t id = field->GetId();
    if (field->GetType() == ftLink) {
      const TLink& link = ValueAsLink(value);
      // A link to any object names no particular key, so it has its own setter.
      if (link.IsAny())
        target.SetLinkAny(id, false);
      else
        target.SetLinkValue(id, link.GetKey(), link.IsParentLink(), false);
    } else if (field->GetType() == ftLinkList) {
      // The old links go first, so the source's links replace them instead of being added to them.
      target.ClearLinkList(id);
      for (const TLink& link : ValueAsLinkList(value)) target.SetLinkValue(id, link.GetKey(), link.IsParentLink(), false);
    } else {
      target.SetField(id, value, field->GetType(), smChangedSilent);
    }
  }
}

int32_t TQuenvaline::GetLiveCount() { return gLiveDatabases; }

TQuenvaline::TQuenvaline(std::unique_ptr<TTypeGroup> gameGroup, int32_t dataVersion)
    : dataVersion_(dataVersion), gameGroup_(std::move(gameGroup)),
      nullGroup_(std::make_unique<TTypeGroup>(-1, 44, -1, -1)) {
  ++gLiveDatabases;
  // The null and any objects live as long as the database. nullGroup_ is built in the initializer
  // list, so it already exists here. The game object is not made until the first Reset.
  null_ = CreateQuenvalineObject(-1, -1, -1, this, nullGroup_.get());
  any_ = CreateQuenvalineObject(true, this, nullptr);
}

// The order matters: contents are cleared while the tables still exist, then the tables go, and
// the three objects outside any table go last. Their type groups are members, so they outlive this
// body.
TQuenvaline::~TQuenvaline() {
  --gLiveDatabases;
  destroying_ = true;
  Clear();
  // Clear sets the flag back to false when it ends, so it is raised again for the rest of the
  // teardown.
  clearing_ = true;
  // This vector has plain pointers to tables owned by tablesById_, so it is emptied before they
  // are destroyed.
  tablesInOrder_.clear();
  tablesById_.clear();
  tableNames_.clear();
  // The game object is missing if Reset was never called; the other two come from the constructor.
  if (game_) game_->Delete(kRemoveFromTable, kSilent, kRelease);
  null_->Delete(kRemoveFromTable, kSilent, kRelease);
  any_->Delete(kRemoveFromTable, kSilent, kRelease);
}

// Adds to the slots already there: reserving 10 and then 5 gives ids 0 to 14. It must run before
// AddTable, which refuses ids beyond the slots. Both vectors keep the same size, so one id indexes
// either.
void TQuenvaline::ReserveTables(int32_t count) {
  if (count <= 0) return;
  tablesById_.resize(tablesById_.size() + static_cast<size_t>(count));
  tableNames_.resize(tablesById_.size());
  tablesInOrder_.reserve(tablesById_.size());
}

// The group is passed by value, so it is destroyed with the parameter when the table is refused.
// Nothing is registered in that case.
bool TQuenvaline::AddTable(int32_t xmlNameId, int32_t tableId, const TString& qelName, const TString& singular,
                           const TString& plural, std::unique_ptr<TTypeGroup> group, int32_t activeField) {
  if (tableId < 0 || static_cast<size_t>(tableId) >= tablesById_.size()) {
    if (gLogLevel >= 0)
      LogMessage(0, L"TQuenvaline::AddTable: table '%s' (id: %d) is outside the reserved tables", qelName.c_str(),
                 tableId);
    return false;
  }
  // The first table with an id stays; a second one is refused.
  if (tablesById_[tableId]) {
    if (gLogLevel >= 0)
      LogMessage(0, L"TQuenvaline::AddTable: table '%s' (id: %d) already exists", qelName.c_str(), tableId);
    return false;
  }
  tablesById_[tableId] = std::make_unique<TTable>(this, xmlNameId, tableId, qelName, std::move(group), activeField);
  // Keeps the order of registration, not of ids: adding table 5 and then table 2 is later walked
  // as 5, 2. The pointers survive a growing tablesById_, because the tables themselves do not
  // move.
  tablesInOrder_.push_back(tablesById_[tableId].get());
  // The maps lead from a name to the id, and tableNames_ leads back from the id to the names in
  // UTF-8.
  byQelName_.Set(qelName, tableId);
  bySingular_.Set(singular, tableId);
  byPlural_.Set(plural, tableId);
  tableNames_[tableId] = {ToUTF8(qelName), ToUTF8(singular), ToUTF8(plural)};
  return true;
}

bool TQuenvaline::GetTable(int32_t tableId, TTable*& out) const {
  TTable* table = FindTable(tableId);
  if (!table) return false;
  out = table;
  return true;
}

// Gives null for a negative id, an id past the end and a reserved slot without a table. The game's
// id -1 thus never finds a table, and methods that accept it must handle it before calling this.
TTable* TQuenvaline::FindTable(int32_t tableId) const {
  if (tableId < 0 || static_cast<size_t>(tableId) >= tablesById_.size()) return nullptr;
  return tablesById_[tableId].get();
}

// An unknown id gets a shared empty group, made on first need, so the caller does not have to
// handle a missing table.
TTypeGroup* TQuenvaline::GetTypeGroupForTable(int32_t tableId) {
  if (tableId == -1) return gameGroup_.get();
  if (TTable* table = FindTable(tableId)) return table->GetTypeGroup();
  if (!emptyGroup_) emptyGroup_ = std::make_unique<TTypeGroup>(0, -2, skBoth, -1, -1, -1, -1);
  return emptyGroup_.get();
}

// Unlike GetTypeGroupForTable, this returns null for an unknown id, has no case for the game and
// leaves xmlNameId unset on failure.
TTypeGroup* TQuenvaline::GetTypeGroup(int32_t tableId, int32_t& xmlNameId) {
  if (TTable* table = FindTable(tableId)) {
    xmlNameId = table->GetXmlNameId();
    return table->GetTypeGroup();
  }
  if (gLogLevel >= 0) LogMessage(0, L"catastrophic error TQuenvaline::GetTypeGroup");
  return nullptr;
}

bool TQuenvaline::GetTableObjects(int32_t tableId, TQelObjList& out, bool sortByOrder) {
  TTable* table = FindTable(tableId);
  return table && table->GetObjects(out, sortByOrder);
}

// -1 means there is no such table; 0 is a table without objects.
int32_t TQuenvaline::GetTableObjectCount(int32_t tableId) {
  TTable* table = FindTable(tableId);
  return table ? table->GetCount() : -1;
}

int64_t TQuenvaline::GetTableMemorySize(int32_t tableId) {
  TTable* table = FindTable(tableId);
  return table ? table->GetMemorySize() : -1;
}

// The result points into tableNames_, and so do the references the name getters return. A later
// ReserveTables can move the entries, so do not hold on to them across that call.
const TQuenvaline::TTableNames* TQuenvaline::FindNames(int32_t tableId, bool log) const {
  // A reserved slot that no table filled counts as unknown.
  if (FindTable(tableId)) return &tableNames_[tableId];
  if (log && gLogLevel >= 1) LogMessage(1, L"Invalid identifier: %d", tableId);
  return nullptr;
}

// The game is answered first; FindNames would treat -1 as invalid and log it.
const std::string& TQuenvaline::GetTableQelName(int32_t tableId, bool log) const {
  if (tableId == -1) return kGameQel;
  const TTableNames* names = FindNames(tableId, log);
  return names ? names->qel : EmptyName();
}

const std::string& TQuenvaline::GetTableSingularName(int32_t tableId, bool log) const {
  if (tableId == -1) return kGame;
  const TTableNames* names = FindNames(tableId, log);
  return names ? names->singular : EmptyName();
}

const std::string& TQuenvaline::GetTablePluralName(int32_t tableId, bool log) const {
  if (tableId == -1) return kGame;
  const TTableNames* names = FindNames(tableId, log);
  return names ? names->plural : EmptyName();
}

// The result is -1 for the game, -2 for an unknown name and otherwise a table id, which AddTable
// guarantees is not negative. Testing for a negative result therefore does not separate the game
// from an error.
int32_t TQuenvaline::LookupName(const TStringHashMap<TString, int32_t>& map, const TString& name,
                                const wchar_t* game, const wchar_t* kind, bool log) const {
  if (name == game) return -1;
  if (const auto* node = map.Find(name)) return node->value;
  if (log && gLogLevel >= 1) LogMessage(1, L"Invalid table name (%s): %s", kind, name.c_str());
  return -2;
}

int32_t TQuenvaline::GetTableIdByQelName(const TString& name, bool log) const {
  return LookupName(byQelName_, name, L"eGame", L"qel", log);
}

int32_t TQuenvaline::GetTableIdBySingularName(const TString& name, bool log) const {
  return LookupName(bySingular_, name, L"Game", L"singular", log);
}

int32_t TQuenvaline::GetTableIdByPluralName(const TString& name, bool log) const {
  return LookupName(byPlural_, name, L"Game", L"plural", log);
}

// Walks the slots by id, skipping empty ones, so the lowest id wins if two tables share a
// description. There is no case for the game here.
int32_t TQuenvaline::GetTableIdByXmlName(int32_t xmlNameId, bool log) const {
  for (const auto& table : tablesById_)
    if (table && table->GetXmlNameId() == xmlNameId) return table->GetId();
  if (log && gLogLevel >= 1) LogMessage(1, L"Invalid table description: %d", xmlNameId);
  return -2;
}

// The game object is in no table, so its key is compared first; game_ is null until the first
// Reset. The pointer comes back without an added reference.
TQuenvalineObject* TQuenvaline::FindObject(const TObjectKey& key) {
  if (game_ && key == game_->GetKey()) return game_;
  TTable* table = FindTable(key.tableId);
  return table ? table->FindObject(key) : nullptr;
}

const TCharString* TQuenvaline::FindObjectName(const TObjectKey& key) {
  const TQuenvalineObject* object = FindObject(key);
  return object ? &object->GetName() : nullptr;
}

// The table's parameter has the opposite sense, hence the negated flag.
bool TQuenvaline::GetObject(const TObjectKey& key, TQelObjRef& out, bool log) {
  if (game_ && key == game_->GetKey()) {
    out.Set(game_);
    return true;
  }
  TTable* table = FindTable(key.tableId);
  return table && table->GetObject(key, out, !log);
}

bool TQuenvaline::GetObjectByName(const TString& name, int32_t tableId, TQelObjRef& out) {
  TTable* table = FindTable(tableId);
  return table && table->GetObjectByName(name, out);
}

// The local handle drops its reference on return, so the result is borrowed and depends on another
// holder, such as the table, to stay alive.
TQuenvalineObject* TQuenvaline::FindObjectByName(const TString& name, int32_t tableId) {
  TQelObjRef found;
  GetObjectByName(name, tableId, found);
  return found.Get();
}

// Marks the database as modified, which CreateObjectWithId and ImportObject do not do themselves.
// An unknown table gives a null handle and leaves the mark alone.
TQelObjRef TQuenvaline::CreateObject(int32_t tableId, const TQelObjRef& parent, int32_t parentField, bool notify) {
  TTable* table = FindTable(tableId);
  if (!table) return TQelObjRef();
  modified_ = true;
  return TQelObjRef(table->CreateObject(parent.Get(), parentField, true, notify));
}

TQelObjRef TQuenvaline::CreateObjectWithId(int32_t tableId, const TObjectKey& key, int32_t order) {
  TTable* table = FindTable(tableId);
  return table ? TQelObjRef(table->CreateObjectWithId(key, order)) : TQelObjRef();
}

// A null dataObject passes on the shared default key.
TQelObjRef TQuenvaline::CreateActiveObject(int32_t tableId, const TQelObjRef& dataObject) {
  TTable* table = FindTable(tableId);
  return table ? TQelObjRef(table->CreateActiveObject(dataObject.GetKey())) : TQelObjRef();
}

TQelObjRef TQuenvaline::GetActiveObject(int32_t tableId, const TObjectKey& dataObject) {
  TTable* table = FindTable(tableId);
  return table ? TQelObjRef(table->GetActiveObject(dataObject)) : TQelObjRef();
}

// Makes a copy under the same key and order as the source. The result is null if the source is
// null, its table does not exist here or the table creates no object.
TQelObjRef TQuenvaline::ImportObject(const TQelObjRef& source, bool addToParent) {
  if (source.IsNull()) return TQelObjRef();
  const TQuenvalineObject& from = *source.Get();
  TTable* table = FindTable(from.GetKey().tableId);
  TQuenvalineObject* object = table ? table->CreateObjectWithId(from.GetKey(), from.GetOrder()) : nullptr;
  if (!object) return TQelObjRef();
  object->SetParent(nullptr, from.GetParentField(), false);
  // The parent is recorded by key, so it need not be present in this database yet.
  object->SetParentKey(from.GetParentKey());
  // The field-by-id copy is the fallback for when the object refuses the direct one.
  if (!object->CopyFieldsFrom(from, true, nullptr)) CopyValuesById(*object, from);
  object->SetName(from.GetName());
  // If the parent is not here, the link is left out and the import still succeeds.
  if (addToParent)
    if (TQuenvalineObject* parent = FindObject(from.GetParentKey()))
      parent->AddLink(from.GetParentField(), object->GetKey(), false);
  return TQelObjRef(object);
}

bool TQuenvaline::RemoveFromTable(const TQelObjRef& object) {
  if (!object.Get()) return false;
  TTable* table = FindTable(object.GetKey().tableId);
  return table && table->RemoveObject(object.Get(), true);
}

void TQuenvaline::AddBackLink(const TObjectKey& from, const TObjectKey& to, int32_t fieldId, bool sorted) {
  // The player keeps no back links, but active objects are looked up there too.
  if (TTable* table = FindTable(from.tableId)) table->NoteLink(from.objectId, to, fieldId, true);
  // The table has been told about the link by now, in either mode; just the back link record is
  // left out at run time.
  if (IsRuntimeMode()) return;
  backLinks_.Add({from, to, fieldId}, sorted);
}

// Mirrors AddBackLink and needs the same source, target and field. The table is told in both modes
// here too.
void TQuenvaline::RemoveBackLink(const TObjectKey& from, const TObjectKey& to, int32_t fieldId) {
  if (TTable* table = FindTable(from.tableId)) table->NoteLink(from.objectId, to, fieldId, false);
  if (!IsRuntimeMode()) backLinks_.Remove({from, to, fieldId});
}

void TQuenvaline::GetBackLinks(const TObjectKey& target, std::vector<TBackLink>& out) {
  backLinks_.GetByTarget(target, out);
}

// Applies the parents recorded in pendingParents_. Run it once the children exist, because a
// record whose child is not found is dropped with the rest. The list is empty afterwards, so a
// second call does nothing.
void TQuenvaline::SetupParents() {
  for (const TPendingParent& record : pendingParents_)
    if (TQuenvalineObject* child = FindObject(record.child)) {
      child->SetParentKey(record.parent);
      child->SetParent(nullptr, record.fieldId, false);
    }
  std::vector<TPendingParent>().swap(pendingParents_);  // a load's worth of room is not kept
}

int32_t TQuenvaline::FindNamePosition(TQuenvalineObject* object) {
  TTable* table = object ? FindTable(object->GetKey().tableId) : nullptr;
  int32_t position = -1;
  // A failed search may have written to position, so it is set back to -1.
  if (table && !table->FindNamePosition(object->GetName(), object->GetKey(), position)) position = -1;
  return position;
}

void TQuenvaline::UpdateNamePosition(TQuenvalineObject* object, int32_t hint) {
  if (TTable* table = object ? FindTable(object->GetKey().tableId) : nullptr)
    table->UpdateNamePosition(object, hint);
}

// The game object is created once and kept, so later resets clear its fields but leave pointers to
// it valid. Creating it before Clear lets the same pass reset its fields.
bool TQuenvaline::Reset() {
  if (!game_) game_ = CreateQuenvalineObject(1, 1, -1, this, gameGroup_.get());
  Clear();
  filePath_ = wxFileName();
  // Comes after Clear, so nothing that happens while clearing leaves the database marked as
  // modified.
  modified_ = false;
  return true;
}

// Empties the contents but keeps the tables, their names and the game object. clearing_ stays set
// until the back links are gone too.
void TQuenvaline::Clear() {
  clearing_ = true;
  if (game_ && gameGroup_) {
    gameGroup_->SelectFields(false, false, false);
    game_->ResetFields();
  }
  for (TTable* table : tablesInOrder_) {
    // A table without a type group is passed over entirely, its objects included.
    if (!table->GetTypeGroup()) continue;
    table->GetTypeGroup()->SelectFields(false, false, false);
    table->Clear();
  }
  backLinks_.Clear();
  clearing_ = false;
}

// Each table decides for itself whether it is affected. Unlike Clear, this neither raises
// clearing_ nor drops the back links as a whole.
void TQuenvaline::ClearSavegameTables() {
  for (TTable* table : tablesInOrder_) table->ClearIfSavegameOnly();
}

void TQuenvaline::ClearSavegameTable(int32_t tableId) {
  if (TTable* table = FindTable(tableId)) table->ClearIfSavegameOnly();
}
