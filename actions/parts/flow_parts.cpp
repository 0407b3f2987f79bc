// Parts that steer an action: stop, pause, jump, cutscenes, calling other actions.
#include "actions/parts/flow_parts.h"

#include "actions/interpreter.h"
#include "actions/running_actions.h"
#include "base/log.h"
#include "data/game/action_commands.h"
#include "data/game/game_fields.h"

namespace {

// Marks the action as finished and leaves it in the list of running actions. CallExitAction reads
// this mark to see whether an action it called has ended during a skip.
bool ExitAction(TPartStep& step) {
  step.action.finished = true;
  if (IsActionTraceOn() && gLogLevel >= kLogInfo)
    LogMessage(kLogInfo, L"Current action stopped: \"%s\" (active id: %d, data id: %d)",
               step.action.GetName().ToWide().c_str(), step.action.GetKey().objectId,
               step.action.data.GetKey().objectId);
  return true;  // ends the step on this part
}

// Holds the action over several frames. The flag fActionTimerStarted tells the first pass from the
// later ones, and pauseTimer sums up the frame times in milliseconds.
bool MakePause(TPartStep& step) {
  if (step.skipMode) return false;
  TGAction& action = step.action;
  if (!action.GetBool(fActionTimerStarted)) {
    // The frame in which the pause starts does not count.
    action.SetBool(fActionTimerStarted, true, smChanged);
    action.pauseTimer = 0;
    return true;
  }
  action.pauseTimer += step.frameMs;
  const TQelObjRef value = step.part.GetLink(fActionPartLink);
  // Read anew in each pass, so a change to the linked value alters a pause that is already
  // running. 64 bits are needed because 40000 minutes are 2400000000 ms, more than an int32_t
  // holds.
  int64_t duration = value.IsNull() ? step.part.GetInt(fActionPartInt) : value.GetInt(fValueInt);
  const int32_t unit = step.part.GetInt(fActionPartAltInt);
  if (unit == 2) duration *= 60000;
  else if (unit == 1) duration *= 1000;
  // Equality still holds. A pause of 100 ms with frames of 50 ms holds at 50 and 100 and ends at
  // 150.
  if (duration >= action.pauseTimer) return true;
  // Cleared so that the part starts a new pause when a jump brings the action back to it.
  action.SetBool(fActionTimerStarted, false, smChanged);
  return false;
}

// With Int set, the number is absolute and counts from 1, so 3 means index 2. Otherwise it is
// relative to this part: at index 4, -2 leads to index 2.
bool Goto(TPartStep& step) {
  const int32_t number = step.part.GetInt(fActionPartAltInt);
  const int64_t target = step.part.GetInt(fActionPartInt) != 0 ? int64_t{number} - 1
                                                               : static_cast<int64_t>(step.position) + number;
  // Tells that this handler has set step.position itself, for a jump as well as for the end of the
  // action.
  step.positioned = true;
  // A target before the first or behind the last part is no error: it finishes the action.
  if (target < 0 || target >= static_cast<int64_t>(PartCount(step))) {
    step.action.SetInt(fActionActionPartIndex, -1, smChanged);
    step.position = PartCount(step);
    step.action.finished = true;
    return false;
  }
  MoveTo(step, static_cast<size_t>(target));
  step.action.SetBool(fActionContinueWaitForEndIfElse, false, smChanged);
  return false;
}

// Begin hides cursor and interfaces and stores this action's key as the cutscene action; end shows
// them again and stores an empty key.
bool BeginEndCutscene(TPartStep& step) {
  TQelObjRef& game = step.game;
  const bool begin = step.part.GetInt(fActionPartInt) == 0;
  game.SetBool(fGameHideCursor, begin, smChanged);
  game.SetBool(fGameHideInterfaces, begin, smChanged);
  if (game.Get()) game.Get()->SetLink(fGameCutsceneAction, begin ? step.action.GetKey() : TObjectKey(), false);
  if (begin || !step.skipMode) return false;
  // The parts after a skipped cutscene run in normal mode from the next frame on.
  MoveTo(step, step.position + 1);
  step.positioned = true;
  // True ends this step on the part after the cutscene. Behind the last part there is nothing to
  // hold for, so the answer is false.
  return step.position < PartCount(step);
}

bool CallImmediately(const TPartStep& step) { return step.game.GetBool(fGameExecuteCalledActionImmediately); }

// Stops the linked action if Int is set, otherwise starts it. When waiting, the flag keeps later
// passes from adding the action again; they only look whether it still runs.
bool CallExitAction(TPartStep& step) {
  const TQelObjRef called = step.part.GetLink(fActionPartLink);
  if (step.part.GetInt(fActionPartInt) != 0) {
    step.running.StopAction(called, true);
    return false;
  }
  const bool waits = step.part.GetInt(fActionPartAltInt2) != 0;
  if (!waits || !step.action.GetBool(fActionActionPartStarted)) {
    TGAction* action = step.running.AddAction(called);
    // AddAction can return null, hence the test. Without a skip or the game's setting, the new
    // action is only added here and none of its parts run yet.
    if (action && (step.skipMode || CallImmediately(step)))
      ExecuteActionParts(step.running, *action, step.frameMs, step.skipMode, step.record);
    if (!waits) return false;
    step.action.SetBool(fActionActionPartStarted, true, smChanged);
    if (!step.skipMode) return true;
  }
  // A skipped cutscene is not held by an action it called that the skip has run to its end.
  TGAction* running = step.running.FindRunningAction(called);
  if (running && step.skipMode && !running->finished)
    ExecuteActionParts(step.running, *running, step.frameMs, true, step.record);
  // In a skip, an action that is finished but still in the list no longer holds the caller. In
  // normal mode the caller waits until it has left the list.
  if (running && !(step.skipMode && running->finished)) return true;
  step.action.SetBool(fActionActionPartStarted, false, smChanged);
  return false;
}

}  // namespace

const TPartHandlerEntry kFlowParts[] = {
    {acExitAction, ExitAction},
    {acMakePause, MakePause},
    {acGoto, Goto},
    {acBeginEndCutscene, BeginEndCutscene},
    {acCallExitAction, CallExitAction},
};
const size_t kFlowPartCount = std::size(kFlowParts);
