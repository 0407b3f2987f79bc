#include "actions/running_actions.h"

#include <algorithm>
#include <memory>

#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "base/hashmap.h"
#include "base/log.h"
#include "base/profile_sections.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvaline.h"

namespace {

struct TRunningActions final : TActionStarter, TSceneActions {
  void StartAction(const TQelObjRef& action) override { AddAction(action); }
  void StartActionNow(const TQelObjRef& action) override {
    TGAction* running = AddAction(action);
    if (!running) return;
    TCutsceneSkipRecord record;
    ExecuteActionParts(*running, 0, false, record);
  }
  void StopActionsForMenu() override { ::StopActionsForMenu(); }
  void ContinueActionsAfterMenu() override { ::ContinueActionsAfterMenu(); }

  std::vector<TGAction*> list;  // owned; see ClearActions
  TIntHashMap index{128};       // data id -> position in list
  TCutsceneSkipRecord skipRecord;
  bool trace = false;
  TActionServices services;
};

TRunningActions& Running() {
  static TRunningActions running;
  return running;
}

bool Traced(int level) { return Running().trace && gLogLevel >= level; }

const wchar_t* NameOf(const TQelObjRef& object) {
  thread_local TString name;
  name = object.GetName().ToWide();
  return name.c_str();
}

void LogAction(int level, const wchar_t* format, const TQelObjRef& named, const TGAction& action) {
  if (Traced(level))
    LogMessage(level, format, NameOf(named), action.GetKey().objectId, action.data.GetKey().objectId);
}

void RebuildIndex() {
  TRunningActions& running = Running();
  running.index.Clear();
  for (size_t i = 0; i < running.list.size(); ++i)
    running.index[running.list[i]->data.GetKey().objectId] = static_cast<int32_t>(i);
}

TGAction* Append(const TQelObjRef& active, const TQelObjRef& data) {
  TRunningActions& running = Running();
  running.list.push_back(new TGAction(active, data));
  running.index[data.GetKey().objectId] = static_cast<int32_t>(running.list.size() - 1);
  return running.list.back();
}

}  // namespace

TActionServices& RunningActionServices() { return Running().services; }

TGAction::TGAction(const TQelObjRef& active, const TQelObjRef& dataAction) : TSAction(active), data(dataAction) {
  SetName(data.GetName());
}

TGAction::~TGAction() { DeleteObject(); }

void TGAction::Continue() {
  if (!suspended || finished) return;
  suspended = false;
  LogAction(kLogInfo, L"\"%s\" (active id: %d, data id: %d)", data, *this);
}

void TGAction::PrepareSave() {
  if (finished && !IsNull()) {
    Get()->SetTemporary(true);
    return;
  }
  if (suspended && GetBool(fActionTimerStarted)) SetInt(fActionPauseTime, pauseTimer, smChanged);
  if (Get()) Get()->SetTemporary(false);
}

TGAction* AddAction(const TQelObjRef& data) {
  TRunningActions& running = Running();
  if (data.IsNull()) {
    if (Traced(kLogWarning))
      LogMessage(kLogWarning, L"Action not added because it is empty: \"%s\" (data id: %d)", NameOf(data),
                 data.GetKey().objectId);
    return nullptr;
  }
  if (TIntHashMap::Node* node = running.index.Find(data.GetKey().objectId)) {
    if (Traced(kLogInfo))
      LogMessage(kLogInfo, L"Action not added because it is already running: \"%s\" (data id: %d)", NameOf(data),
                 data.GetKey().objectId);
    return running.list[node->value];
  }
  TActionGameControl* control = RunningActionServices().control;
  TQuenvaline* database = control ? control->GetGameDb() : nullptr;
  TQelObjRef active = database ? database->CreateActiveObject(eActiveActions, data) : TQelObjRef();
  if (active.IsNull()) {
    LogMessage(kLogError, L"Action not added because its record could not be made: \"%s\" (data id: %d)",
               NameOf(data), data.GetKey().objectId);
    return nullptr;
  }
  active.Get()->SetLink(fActionSavedObject, data.GetKey(), false);
  TGAction* action = Append(active, data);
  LogAction(kLogInfo, L"Action added: \"%s\" (active id: %d, data id: %d)", data, *action);
  return action;
}

void StopAction(const TQelObjRef& ref, bool byData) {
  for (TGAction* action : Running().list) {
    if (action->finished || !(byData ? action->data == ref : action->IsActive(ref))) continue;
    action->suspended = true;
    action->finished = true;
    LogAction(kLogInfo, L"Action stopped: \"%s\" (active id: %d, data id: %d)", *action, *action);
    return;
  }
  if (Traced(kLogInfo))
    LogMessage(kLogInfo, L"Action was not stopped because it is not running: \"%s\" (data id: %d)", NameOf(ref),
               ref.GetKey().objectId);
}

void RunActions(int32_t frameMs, bool skipMode) {
  TRunningActions& running = Running();
  // By index with the size read again: parts may start actions that run in this same pass.
  for (size_t i = 0; i < running.list.size(); ++i) {
    TGAction& action = *running.list[i];
    TProfileSectionScope section(pcLogic, action.data.GetName().CStr(), -1);
    ExecuteActionParts(action, frameMs, skipMode, running.skipRecord);
  }
}

void DeleteActions() {
  TRunningActions& running = Running();
  const size_t before = running.list.size();
  // One pass that keeps the order: removing many finished actions costs linear time.
  std::erase_if(running.list, [](TGAction* action) {
    if (!action->finished || action->executing) return false;
    delete action;
    return true;
  });
  if (running.list.size() != before || running.index.Count() != static_cast<int32_t>(running.list.size()))
    RebuildIndex();
}

void ClearActions() {
  TRunningActions& running = Running();
  std::vector<TGAction*> list;
  list.swap(running.list);
  running.index.Clear();
  for (TGAction* action : list) delete action;
}

void FinishAllActions() {
  for (TGAction* action : Running().list) action->finished = true;
}

void StopActionsForMenu() {
  if (Traced(kLogInfo)) LogMessage(kLogInfo, L"The following actions are stopped because changing from scene to a menu:");
  for (TGAction* action : Running().list) {
    if (action->finished || action->changingScene) continue;
    action->suspended = true;
    LogAction(kLogInfo, L"\"%s\" (active id: %d, data id: %d)", action->data, *action);
  }
  if (Traced(kLogInfo)) LogMessage(kLogInfo, L"---end of stopped actions---");
}

void ContinueActionsAfterMenu() {
  if (Traced(kLogInfo)) LogMessage(kLogInfo, L"The following actions are continued because changing from menu to a scene:");
  for (TGAction* action : Running().list) action->Continue();
  if (Traced(kLogInfo)) LogMessage(kLogInfo, L"---end of continued actions---");
}

void SkipCutscene() {
  TActionGameControl* control = RunningActionServices().control;
  TQuenvaline* database = control ? control->GetGameDb() : nullptr;
  if (!database) return;
  TQelObjRef game = database->GetGameObjectRef();
  TCutsceneSkipRecord record{control->GetCurrentCharacterData(), control->GetCurrentSceneData(), {}};
  const TQelObjRef cutscene = game.GetLink(fGameCutsceneAction);
  TGAction* skipped = nullptr;
  for (TGAction* action : Running().list)
    if (!cutscene.IsNull() && action->IsActive(cutscene)) skipped = action;
  if (skipped) {
    ExecuteActionParts(*skipped, 0, true, record);
    control->FinishCharacterWalks();
    control->ApplyScrollTarget();
    const bool musicChanged = std::any_of(record.changedScenes.begin(), record.changedScenes.end(),
                                          [&](TQuenvalineObject* scene) { return record.scene == scene; });
    if (musicChanged) {
      // Written away and back so that the scene's music starts.
      const wxFileName music = record.scene.GetPath(fSceneBackgroundMusic);
      record.scene.Get()->SetPath(fSceneBackgroundMusic, wxFileName(), smChangedSilent);
      record.scene.Get()->SetPath(fSceneBackgroundMusic, music, smChanged);
    }
    control->CancelInteraction();
    control->ChangeCharacter(record.character, record.scene);
    skipped->suspended = false;
    control->SetStoredPoint(TPoint(-1, -1));
  }
  if (game.Get()) game.Get()->SetLink(fGameCutsceneAction, TObjectKey(), true);
}

TActionStarter& GetActionStarter() { return Running(); }
TSceneActions& GetSceneActions() { return Running(); }

std::vector<TGAction*>& GetActiveActions() { return Running().list; }

bool IsActionRunning(const TQelObjRef& data) { return Running().index.Find(data.GetKey().objectId) != nullptr; }

TGAction* FindRunningAction(const TQelObjRef& data) {
  TIntHashMap::Node* node = Running().index.Find(data.GetKey().objectId);
  return node ? Running().list[node->value] : nullptr;
}

TQelObjRef GetRunningActiveAction(const TQelObjRef& data) {
  TGAction* action = FindRunningAction(data);
  return action ? TQelObjRef(*action) : TQelObjRef();
}

TQelObjRef FindActiveActionByName(const TString& name) {
  for (TGAction* action : Running().list)
    if (action->GetName().ToWide() == name) return *action;
  return TQelObjRef();
}

TQelObjRef FindActiveActionById(int32_t id) {
  for (TGAction* action : Running().list)
    if (action->GetKey().objectId == id) return *action;
  return TQelObjRef();
}

void CollectActiveActions(TQelObjList& out) {
  out.Clear();
  for (TGAction* action : Running().list) out.PushBack(action->Get());
}

void ListRunningActions(std::vector<TString>& lines) {
  if (Running().list.empty()) {
    lines.push_back(L"No actions running");
    return;
  }
  lines.push_back(L"Running Actions:");
  wchar_t line[1024];
  for (TGAction* action : Running().list) {
    swprintf(line, std::size(line), L"Action \"%ls\" (active id: %d, data id: %d)", NameOf(*action),
             action->GetKey().objectId, action->data.GetKey().objectId);
    lines.push_back(line);
    TQelObjList parts;
    action->data.GetLinkList(fActionActionParts, kStoredOrder, parts);
    const int32_t index = action->GetInt(fActionActionPartIndex);
    const TQelObjRef part = index >= 0 && index < parts.Count() ? TQelObjRef(parts.Get(index)) : TQelObjRef();
    swprintf(line, std::size(line), L"Current action part: \"%ls\" (id: %d, nr: %d/%d)", NameOf(part),
             part.GetKey().objectId, index + 1, parts.Count());
    lines.push_back(line);
    lines.push_back(L"");
  }
}

void PrepareActionsForSave() {
  for (TGAction* action : Running().list) action->PrepareSave();
}

void LoadActionsFromSavegame() {
  FinishAllActions();
  TActionGameControl* control = RunningActionServices().control;
  TQuenvaline* database = control ? control->GetGameDb() : nullptr;
  TQelObjList records;
  if (!database || !database->GetTableObjects(eActiveActions, records, false)) return;
  for (TQuenvalineObject* object : records) {
    const TQelObjRef record(object);
    const TQelObjRef data = record.GetLink(fActionSavedObject);
    if (data.IsNull()) {
      if (Traced(kLogWarning))
        LogMessage(kLogWarning, L"Failed to load action: \"%s\" (active id: %d). Could not find original action.",
                   NameOf(record), record.GetKey().objectId);
      continue;
    }
    TGAction* action = Append(record, data);
    action->pauseTimer = record.GetInt(fActionPauseTime);
    LogAction(kLogInfo, L"Action loaded: \"%s\" (active id: %d, data id: %d)", data, *action);
  }
}

int32_t MouseEventToInteractionKind(int32_t event) {
  static constexpr int32_t kKinds[] = {3, 1, 1, 4, 0, 0, 2, 2, 7, 7, 8, 9};
  return event >= 2 && event <= 13 ? kKinds[event - 2] : 0;
}

void SetActionTrace(bool on) { Running().trace = on; }
bool IsActionTraceOn() { return Running().trace; }
