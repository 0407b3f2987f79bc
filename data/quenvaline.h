// The root of one in-memory database: its tables, the special objects, back links and loading.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/filename.h"
#include "base/hashmap.h"
#include "base/tstring.h"
#include "data/backlinks.h"
#include "data/linkdatabase.h"
#include "data/qelobjref.h"
#include "data/table.h"

class EventHandler;

/// Where MoveObject moves an object among its siblings.
enum TMoveDirection : int32_t { kMoveUp = 0, kMoveDown = 1, kMoveToTop = 2, kMoveToBottom = 3 };
/// What a load reads: a project, or a savegame over the loaded project.
enum TLoadMode : int32_t { kLoadProject = 0, kLoadSavegame = 1 };
/// The pass of a load: the preload, its continuation, or everything at once.
enum TLoadPart : int32_t { kPreload = 0, kContinueLoad = 1, kLoadWhole = 2 };
class TPreloadState;
struct TMergeState;
class TProjectWriter;
class TSignalSlot;

/// A parent assignment read from a file, applied once the file is read.
struct TPendingParent {
  TObjectKey parent;
  TObjectKey child;
  int32_t fieldId;
};

struct TDuplicationPair {
  TObjectKey from;
  TObjectKey to;
};

/// Values of an object of another database's group, matched by field id and type; links keep
/// their keys.
void CopyValuesById(TQuenvalineObject& target, const TQuenvalineObject& source);

/// A derived database registers its tables in its constructor (ReserveTables, AddTable per
/// table, EndTables), prepares its layout for its data version and calls Reset.
class TQuenvaline : public TLinkDatabase {
public:
  TQuenvaline(std::unique_ptr<TTypeGroup> gameGroup, int32_t dataVersion);
  virtual ~TQuenvaline();
  TQuenvaline(const TQuenvaline&) = delete;
  TQuenvaline& operator=(const TQuenvaline&) = delete;

  /// (Re)defines every table for the data version so that its fields have storage.
  virtual void PrepareVersion(int32_t version) = 0;
  /// Brings the data into shape before every save to a file or to text; false stops the save.
  virtual bool PrepareSave() { return true; }

  // Tables.
  void ReserveTables(int32_t count);
  /// False (logged) for a taken slot or an id outside the reserved slots; the group is
  /// dropped then.
  bool AddTable(int32_t xmlNameId, int32_t tableId, const TString& qelName, const TString& singular,
                const TString& plural, std::unique_ptr<TTypeGroup> group, int32_t activeField);
  void EndTables() {}
  bool GetTable(int32_t tableId, TTable*& out) const;
  /// Null for an id that names no registered table.
  TTable* FindTable(int32_t tableId) const;
  const std::vector<TTable*>& GetTablesInOrder() const { return tablesInOrder_; }
  int32_t GetTableCount() const { return static_cast<int32_t>(tablesInOrder_.size()); }
  /// -1: the game group; a registered table: its group; anything else: one shared empty group.
  TTypeGroup* GetTypeGroupForTable(int32_t tableId);
  TTypeGroup* GetTypeGroup(int32_t tableId, int32_t& xmlNameId);
  TTypeGroup* GetGameTypeGroup() const { return gameGroup_.get(); }
  bool GetTableObjects(int32_t tableId, TQelObjList& out, bool sortByOrder);
  int32_t GetTableObjectCount(int32_t tableId);
  int64_t GetTableMemorySize(int32_t tableId);
  /// UTF-8 names; "eGame" / "Game" for -1, an empty text for an unknown id.
  const std::string& GetTableQelName(int32_t tableId, bool log) const;
  const std::string& GetTableSingularName(int32_t tableId, bool log) const;
  const std::string& GetTablePluralName(int32_t tableId, bool log) const;
  /// -1 for "eGame" / "Game", -2 when unknown.
  int32_t GetTableIdByQelName(const TString& name, bool log) const;
  int32_t GetTableIdBySingularName(const TString& name, bool log) const;
  int32_t GetTableIdByPluralName(const TString& name, bool log) const;
  int32_t GetTableIdByXmlName(int32_t xmlNameId, bool log) const;

  // Objects.
  TQelObjRef GetGameObjectRef() const { return TQelObjRef(game_); }
  TQelObjRef GetNullObjectRef() const { return TQelObjRef(null_); }
  TQelObjRef GetAnyObjectRef() const { return TQelObjRef(any_); }
  TQuenvalineObject* GetGameObject() const { return game_; }
  TQuenvalineObject* GetNullObject() const { return null_; }
  bool GetObject(const TObjectKey& key, TQelObjRef& out, bool log);
  bool GetObjectByName(const TString& name, int32_t tableId, TQelObjRef& out);
  TQelObjRef CreateObject(int32_t tableId, const TQelObjRef& parent, int32_t parentField, bool notify);
  TQelObjRef CreateObjectWithId(int32_t tableId, const TObjectKey& key, int32_t order);
  TQelObjRef CreateActiveObject(int32_t tableId, const TQelObjRef& dataObject);
  TQelObjRef GetActiveObject(int32_t tableId, const TObjectKey& dataObject);
  TQelObjRef ImportObject(const TQelObjRef& source, bool addToParent);
  bool RemoveFromTable(const TQelObjRef& object);

  // Trees.
  TQelObjRef CopyObject(const TQelObjRef& source, const TQelObjRef& parent, int32_t parentField);
  TQuenvalineObject* CopyObjectTree(TQuenvalineObject* source, TQuenvalineObject* parent, int32_t parentField,
                                    bool keepOrder);
  void MarkTableSizes();
  TQelObjRef DuplicateObject(const TQelObjRef& source, const TObjectKey& parentKey, int32_t parentField);
  TQuenvalineObject* DuplicateObjectRaw(TQuenvalineObject* source, const TObjectKey& parentKey,
                                        int32_t parentField);
  void RemapDuplicatedLinks(bool notify);
  /// False when nothing moves.
  bool MoveObject(const TQelObjRef& object, TMoveDirection direction);

  // Back links and parents.
  void MarkBackLinks() { backLinks_.Mark(); }
  int64_t GetBackLinkMark() const { return backLinks_.GetMark(); }
  void SortBackLinks() { backLinks_.Sort(); }
  const TBackLinkList& GetBackLinkList() const { return backLinks_; }
  void AddPendingParent(const TObjectKey& parent, const TObjectKey& child, int32_t fieldId) {
    pendingParents_.push_back({parent, child, fieldId});
  }
  void SetupParents();

  // Whole database.
  bool Reset();
  void Clear();
  void ClearSavegameTables();
  void ClearSavegameTable(int32_t tableId);
  bool IsModified() const { return modified_; }
  bool HasFilePath() const { return !filePath_.empty(); }
  const wxFileName& GetFilePath() const { return filePath_; }
  const wxFileName& GetProjectPath() const { return projectPath_; }
  int32_t GetDataVersion() const { return dataVersion_; }
  int32_t GetPreparedVersion() const { return preparedVersion_; }
  int32_t GetProjectType() const { return projectType_; }
  void SetProjectType(int32_t type) { projectType_ = type; }
  void SetRevision(int32_t revision) { revision_ = revision; }
  bool IsMerging() const { return merging_; }
  void SetMerging(bool on) { merging_ = on; }

  // Revisions. An object is new when its id is above its table's mark id, changed when its
  // stamp is at least the revision.
  /// 1 from 0 or less, else one more.
  void NextRevision() { revision_ = revision_ <= 0 ? 1 : revision_ + 1; }
  bool IsProjectType0() const { return projectType_ == 0; }
  bool IsProjectType1() const { return projectType_ == 1; }
  /// Every table's mark id becomes the highest id it has handed out.
  void MarkObjectIds();
  /// False, changing nothing, for a database of project type 1.
  bool MarkObjectIdsForType0();
  void MarkObjectIdsForType1();
  /// Appends the new objects whose parent is not new.
  void CollectNewRoots(TQelObjList& out);
  /// Appends the other's objects that were here at the mark and are gone.
  void CollectMissing(TQuenvaline& other, TQelObjList& out);
  /// Appends the changed objects that are not new (the game object first when changed).
  void CollectChanged(TQelObjList& out);
  /// The number of objects changed here and in the other database.
  int32_t CountConflicts(TQuenvaline& other);

  // Merging another database of the same project into this one: ImportNew, then MergeStep
  // until the state's table index is back at -1. Both refuse (logged, nothing changed) a
  // database of another data version or layout.
  /// Copies the other's new objects here, with new ids; they join their parents at the end of
  /// the merge.
  bool ImportNew(TQuenvaline& other);
  /// Takes the other's changes up to the next object changed on both sides, which the state
  /// then holds; the caller settles it and calls again.
  bool MergeStep(TQuenvaline& other, TMergeState& state);

  // Loading and saving (through the project-file service that files/ installs).
  void AllocateAllHeapFields();
  void FreeAllHeapFields();
  bool Load(const wxFileName& path, const TString& key, TLoadMode mode, TLoadPart part, int32_t* version,
            TSignalSlot* signalTarget, EventHandler* progress);
  bool Save(const wxFileName& path, EventHandler* progress);
  bool WriteProject(TProjectWriter& writer, EventHandler* progress, bool force);
  TString SaveToString();
  bool SaveToWriter(TProjectWriter& writer);

  // TLinkDatabase.
  const TCharString* FindObjectName(const TObjectKey& key) override;
  void RemoveBackLink(const TObjectKey& from, const TObjectKey& to, int32_t fieldId) override;
  void AddBackLink(const TObjectKey& from, const TObjectKey& to, int32_t fieldId, bool sorted) override;
  void GetBackLinks(const TObjectKey& target, std::vector<TBackLink>& out) override;
  TQuenvalineObject* FindObject(const TObjectKey& key) override;
  TQuenvalineObject* FindObjectByName(const TString& name, int32_t tableId) override;
  TGameFileAccess* GetGameFiles() override { return gameFiles_; }
  /// The file layer's, handed over by whoever loads a game into the database; not owned.
  void SetGameFiles(TGameFileAccess* gameFiles) { gameFiles_ = gameFiles; }
  TQuenvalineObject* GetAnyObject() override { return any_; }
  TObjectKey LookupDuplicate(const TObjectKey& key) override;
  bool RemoveObject(TQuenvalineObject* object, int32_t notify, int32_t release) override;
  bool RemoveObjectTree(TQuenvalineObject* object, int32_t release) override;
  void SetModified(bool modified) override { modified_ = modified; }
  int32_t GetRevision() const override { return revision_; }
  bool IsClearing() const override { return clearing_; }
  int32_t FindNamePosition(TQuenvalineObject* object) override;
  void UpdateNamePosition(TQuenvalineObject* object, int32_t hint) override;

  /// How many databases are alive.
  static int32_t GetLiveCount();

protected:
  void SetPreparedVersion(int32_t version) { preparedVersion_ = version; }

private:
  struct TTableNames {
    std::string qel, singular, plural;
  };
  const TTableNames* FindNames(int32_t tableId, bool log) const;
  int32_t LookupName(const TStringHashMap<TString, int32_t>& map, const TString& name, const wchar_t* game,
                     const wchar_t* kind, bool log) const;

  int32_t dataVersion_;
  int32_t preparedVersion_ = 0;
  int32_t projectType_ = -1;
  int32_t revision_ = -1;
  wxFileName projectPath_;
  std::vector<TPendingParent> pendingParents_;
  TBackLinkList backLinks_;
  std::vector<TDuplicationPair> duplicates_;
  bool merging_ = false;
  wxFileName filePath_;
  // What a preload of this database keeps for its continuation.
  std::unique_ptr<TPreloadState> preload_;
  bool modified_ = false;
  bool clearing_ = false;
  bool destroying_ = false;
  std::vector<std::unique_ptr<TTable>> tablesById_;
  std::vector<TTable*> tablesInOrder_;
  TQuenvalineObject* game_ = nullptr;
  std::unique_ptr<TTypeGroup> gameGroup_;
  std::unique_ptr<TTypeGroup> nullGroup_;
  std::unique_ptr<TTypeGroup> emptyGroup_;
  TQuenvalineObject* null_ = nullptr;
  TQuenvalineObject* any_ = nullptr;
  TStringHashMap<TString, int32_t> byQelName_{128}, bySingular_{128}, byPlural_{128};
  std::vector<TTableNames> tableNames_;
  TGameFileAccess* gameFiles_ = nullptr;

  // Merging.
  /// False, logged, unless both have one data version and the same tables and fields.
  bool CanMergeWith(const TQuenvaline& other) const;
  /// The key here of an object of the other database: its copy when it was imported.
  TObjectKey MapImported(const TObjectKey& theirs) const;
  void FinishMerge(TQuenvaline& other);
  std::vector<TDuplicationPair> imported_;  // the other's key -> the copy here, sorted
  std::vector<TObjectKey> mergedCounterparts_;
};
