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

bool gTrace = false;

bool Traced(int level) { return gTrace && gLogLevel >= level; }

const wchar_t* NameOf(const TQelObjRef& object) {
  thread_local TString name;
  name = object.GetName().ToWide();
  return name.c_str();
}

void LogAction(int level, const wchar_t* format, const TQelObjRef& named, const TGAction& action) {
  if (Traced(level))
    LogMessage(level, format, NameOf(named), action.GetKey().objectId, action.data.GetKey().objectId);
}

}  // namespace

void TRunningActions::RebuildIndex() {
  index_.Clear();
  for (size_t i = 0; i < list_.size(); ++i) index_[list_[i]->data.GetKey().objectId] = static_cast<int32_t>(i);
}

TGAction* TRunningActions::Append(const TQelObjRef& active, const TQelObjRef& data) {
  list_.push_back(new TGAction(active, data));
  index_[data.GetKey().objectId] = static_cast<int32_t>(list_.size() - 1);
  return list_.back();
}

void TRunningActions::StartActionNow(const TQelObjRef& action) {
  TGAction* running = AddAction(action);
  if (!running) return;
  TCutsceneSkipRecord record;
  ExecuteActionParts(*this, *running, 0, false, record);
}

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

TGAction* TRunningActions::AddAction(const TQelObjRef& data) {
  if (data.IsNull()) {
    if (Traced(kLogWarning))
      LogMessage(kLogWarning, L"Action not added because it is empty: \"%s\" (data id: %d)", NameOf(data),
                 data.GetKey().objectId);
    return nullptr;
  }
  if (TIntHashMap::Node* node = index_.Find(data.GetKey().objectId)) {
    if (Traced(kLogInfo))
      LogMessage(kLogInfo, L"Action not added because it is already running: \"%s\" (data id: %d)", NameOf(data),
                 data.GetKey().objectId);
    return list_[node->value];
  }
  TQuenvaline* database = services_.control.GetGameDb();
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

void TRunningActions::StopAction(const TQelObjRef& ref, bool byData) {
  for (TGAction* action : list_) {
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

void TRunningActions::RunActions(int32_t frameMs, bool skipMode) {
  // By index with the size read again: parts may start actions that run in this same pass.
  for (size_t i = 0; i < list_.size(); ++i) {
    TGAction& action = *list_[i];
    TProfileSectionScope section(pcLogic, action.data.GetName().CStr(), -1);
    ExecuteActionParts(*this, action, frameMs, skipMode, skipRecord_);
  }
}

void TRunningActions::DeleteActions() {
  const size_t before = list_.size();
  // One pass that keeps the order: removing many finished actions costs linear time.
  std::erase_if(list_, [](TGAction* action) {
    if (!action->finished || action->executing) return false;
    delete action;
    return true;
  });
  if (list_.size() != before || index_.Count() != static_cast<int32_t>(list_.size()))
    RebuildIndex();
}

void TRunningActions::ClearActions() {
  std::vector<TGAction*> list;
  list.swap(list_);
  index_.Clear();
  for (TGAction* action : list) delete action;
}

void TRunningActions::FinishAllActions() {
  for (TGAction* action : list_) action->finished = true;
}

void TRunningActions::StopActionsForMenu() {
  if (Traced(kLogInfo)) LogMessage(kLogInfo, L"The following actions are stopped because changing from scene to a menu:");
  for (TGAction* action : list_) {
    if (action->finished || action->changingScene) continue;
    action->suspended = true;
    LogAction(kLogInfo, L"\"%s\" (active id: %d, data id: %d)", action->data, *action);
  }
  if (Traced(kLogInfo)) LogMessage(kLogInfo, L"---end of stopped actions---");
}

void TRunningActions::ContinueActionsAfterMenu() {
  if (Traced(kLogInfo)) LogMessage(kLogInfo, L"The following actions are continued because changing from menu to a scene:");
  for (TGAction* action : list_) action->Continue();
  if (Traced(kLogInfo)) LogMessage(kLogInfo, L"---end of continued actions---");
}

void TRunningActions::SkipCutscene() {
  TActionGameControl& control = services_.control;
  TQuenvaline* database = control.GetGameDb();
  if (!database) return;
  TQelObjRef game = database->GetGameObjectRef();
  TCutsceneSkipRecord record{control.GetCurrentCharacterData(), control.GetCurrentSceneData(), {}};
  const TQelObjRef cutscene = game.GetLink(fGameCutsceneAction);
  TGAction* skipped = nullptr;
  for (TGAction* action : list_)
    if (!cutscene.IsNull() && action->IsActive(cutscene)) skipped = action;
  if (skipped) {
    ExecuteActionParts(*this, *skipped, 0, true, record);
    control.FinishCharacterWalks();
    control.ApplyScrollTarget();
    const bool musicChanged = std::any_of(record.changedScenes.begin(), record.changedScenes.end(),
                                          [&](TQuenvalineObject* scene) { return record.scene == scene; });
    if (musicChanged) {
      // Written away and back so that the scene's music starts.
      const wxFileName music = record.scene.GetPath(fSceneBackgroundMusic);
      record.scene.Get()->SetPath(fSceneBackgroundMusic, wxFileName(), smChangedSilent);
      record.scene.Get()->SetPath(fSceneBackgroundMusic, music, smChanged);
    }
    control.CancelInteraction();
    control.ChangeCharacter(record.character, record.scene);
    skipped->suspended = false;
    control.SetStoredPoint(TPoint(-1, -1));
  }
  if (game.Get()) game.Get()->SetLink(fGameCutsceneAction, TObjectKey(), true);
}

bool TRunningActions::IsActionRunning(const TQelObjRef& data) const {
  return index_.Find(data.GetKey().objectId) != nullptr;
}

TGAction* TRunningActions::FindRunningAction(const TQelObjRef& data) const {
  TIntHashMap::Node* node = index_.Find(data.GetKey().objectId);
  return node ? list_[node->value] : nullptr;
}

TQelObjRef TRunningActions::GetRunningActiveAction(const TQelObjRef& data) const {
  TGAction* action = FindRunningAction(data);
  return action ? TQelObjRef(*action) : TQelObjRef();
}

TQelObjRef TRunningActions::FindActiveActionByName(const TString& name) const {
  for (TGAction* action : list_)
    if (action->GetName().ToWide() == name) return *action;
  return TQelObjRef();
}

TQelObjRef TRunningActions::FindActiveActionById(int32_t id) const {
  for (TGAction* action : list_)
    if (action->GetKey().objectId == id) return *action;
  return TQelObjRef();
}

void TRunningActions::CollectActiveActions(TQelObjList& out) const {
  out.Clear();
  for (TGAction* action : list_) out.PushBack(action->Get());
}

void TRunningActions::ListRunningActions(std::vector<TString>& lines) const {
  if (list_.empty()) {
    lines.push_back(L"No actions running");
    return;
  }
  lines.push_back(L"Running Actions:");
  wchar_t line[1024];
  for (TGAction* action : list_) {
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

void TRunningActions::PrepareActionsForSave() {
  for (TGAction* action : list_) action->PrepareSave();
}

void TRunningActions::LoadActionsFromSavegame() {
  FinishAllActions();
  TQuenvaline* database = services_.control.GetGameDb();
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

void SetActionTrace(bool on) { gTrace = on; }
bool IsActionTraceOn() { return gTrace; }
