// The running actions of one game and the actions they run.
#pragma once

#include <cstdint>
#include <vector>

#include "actions/action_services.h"
#include "actions/compiled_parts.h"
#include "base/hashmap.h"
#include "base/tstring.h"
#include "data/game/game_refs.h"
#include "data/qelobjlist.h"
#include "data/qelobjref.h"
#include "scene/action_starter.h"

/// What skipping a cutscene collects instead of changing scene and character at once.
struct TCutsceneSkipRecord {
  TQelObjRef character;
  TQelObjRef scene;
  TQelObjList changedScenes;
};

/// One running action. The base handle is its active record (table eActiveActions), which
/// carries what a savegame keeps; destruction deletes that record.
class TGAction : public TSAction {
public:
  TGAction(const TQelObjRef& active, const TQelObjRef& data);
  ~TGAction();
  TGAction(const TGAction&) = delete;
  TGAction& operator=(const TGAction&) = delete;

  /// Clears suspended of a suspended, unfinished action, with a log line.
  void Continue();
  void SetPaused(bool on) { paused = on; }
  bool IsActive(const TQelObjRef& ref) const { return *this == ref; }
  TQelObjRef GetData() const { return data; }
  /// Marks the active record for the savegame and keeps a suspended pause's time.
  void PrepareSave();

  bool paused = false;
  bool suspended = false;
  bool finished = false;
  bool executing = false;  // inside its own step: neither entered again nor removed
  bool changingScene = false;
  int32_t pauseTimer = 0;  // milliseconds of a running pause part
  TRunningCoroutine coroutine;  // of the compiled part the action waits on
  TQelObjRef data;
};

/// The running actions of one game and the actions they run.
/// One game's session owns them and hands them to whoever starts, stops or lists actions.
class TRunningActions : public TActionStarter, public TSceneActions {
public:
  explicit TRunningActions(const TActionServices& services) : services_(services) {}
  /// Destroys every running action.
  ~TRunningActions() { ClearActions(); }
  TRunningActions(const TRunningActions&) = delete;
  TRunningActions& operator=(const TRunningActions&) = delete;

  const TActionServices& GetServices() const { return services_; }
  /// What codes 171 and 172 run; null while the game has no compiled script.
  TCompiledActionParts* GetCompiledParts() const { return compiledParts_; }
  void SetCompiledParts(TCompiledActionParts* parts) { compiledParts_ = parts; }

  void StartAction(const TQelObjRef& action) override { AddAction(action); }
  void StartActionNow(const TQelObjRef& action) override;

  /// Starts data, or returns its running instance; null for an empty handle.
  TGAction* AddAction(const TQelObjRef& data);
  /// Suspends and finishes the first unfinished match by data action or by active record.
  void StopAction(const TQelObjRef& ref, bool byData);
  /// Steps every running action once, those started meanwhile too.
  void RunActions(int32_t frameMs, bool skipMode);
  /// Removes the finished actions that are not inside their own step.
  void DeleteActions();
  /// Destroys every running action whatever its state.
  void ClearActions();
  void FinishAllActions();
  void StopActionsForMenu() override;
  void ContinueActionsAfterMenu() override;

  const std::vector<TGAction*>& GetActiveActions() const { return list_; }
  bool IsActionRunning(const TQelObjRef& data) const;
  /// The running instance of data, or null.
  TGAction* FindRunningAction(const TQelObjRef& data) const;
  TQelObjRef GetRunningActiveAction(const TQelObjRef& data) const;
  TQelObjRef FindActiveActionByName(const TString& name) const;
  TQelObjRef FindActiveActionById(int32_t id) const;
  void CollectActiveActions(TQelObjList& out) const;
  /// Runs the game's current cutscene action to its end at once and applies the scene and
  /// character it ends on; the game's cutscene link is cleared in every case.
  void SkipCutscene();
  /// The developer console's listing.
  void ListRunningActions(std::vector<TString>& lines) const;

  void PrepareActionsForSave();
  /// Finishes the old actions and rebuilds the running ones from the loaded active records.
  void LoadActionsFromSavegame();

private:
  void RebuildIndex();
  TGAction* Append(const TQelObjRef& active, const TQelObjRef& data);

  TActionServices services_;
  TCompiledActionParts* compiledParts_ = nullptr;
  std::vector<TGAction*> list_;  // owned; see ClearActions
  TIntHashMap index_{128};       // data id -> position in list_
  TCutsceneSkipRecord skipRecord_;
};

/// The game control's interaction kind of a mouse event 2 .. 13; 0 for any other.
int32_t MouseEventToInteractionKind(int32_t event);

/// The developer console's action trace: the informational lines of running actions. A
/// debugging switch of the process, as the console's other trace flags.
void SetActionTrace(bool on);
bool IsActionTraceOn();
