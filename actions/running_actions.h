// The running actions: one ordered list that owns them and an index from data id to position.
#pragma once

#include <cstdint>
#include <vector>

#include "actions/action_services.h"
#include "actions/compiled_parts.h"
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

/// Starts data, or returns its running instance; null for an empty handle.
TGAction* AddAction(const TQelObjRef& data);
/// The running actions as the starter the scene's interaction is handed.
TActionStarter& GetActionStarter();
/// The running actions as the running scenes are handed them.
TSceneActions& GetSceneActions();
/// Suspends and finishes the first unfinished match by data action or by active record.
void StopAction(const TQelObjRef& ref, bool byData);
/// Steps every running action once, those started meanwhile too.
void RunActions(int32_t frameMs, bool skipMode);
/// Removes the finished actions that are not inside their own step.
void DeleteActions();
/// Destroys every running action whatever its state.
void ClearActions();
void FinishAllActions();
void StopActionsForMenu();
void ContinueActionsAfterMenu();

std::vector<TGAction*>& GetActiveActions();
bool IsActionRunning(const TQelObjRef& data);
/// The running instance of data, or null.
TGAction* FindRunningAction(const TQelObjRef& data);
TQelObjRef GetRunningActiveAction(const TQelObjRef& data);
TQelObjRef FindActiveActionByName(const TString& name);
TQelObjRef FindActiveActionById(int32_t id);
void CollectActiveActions(TQelObjList& out);
/// Runs the game's current cutscene action to its end at once and applies the scene and
/// character it ends on; the game's cutscene link is cleared in every case.
void SkipCutscene();
/// The developer console's listing.
void ListRunningActions(std::vector<TString>& lines);

void PrepareActionsForSave();
/// Finishes the old actions and rebuilds the running ones from the loaded active records.
void LoadActionsFromSavegame();

/// The game control's interaction kind of a mouse event 2 .. 13; 0 for any other.
int32_t MouseEventToInteractionKind(int32_t event);

/// The developer console's action trace: the informational lines of running actions.
void SetActionTrace(bool on);
bool IsActionTraceOn();
