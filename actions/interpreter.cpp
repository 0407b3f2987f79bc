/*
 * Runs an action's parts: ExecuteActionParts goes on from the part index stored in the action's
 * record until a part waits, the action pauses or ends, or the guard trips. A part is first
 * offered to the hooks, then Dispatch hands it to the compiled parts, a plugin or a built-in
 * handler, where true means wait. A failed compiled condition steers by moving the position
 * through SkipToElseOrEnd. Position and flags travel in TPartStep and are copied back to the loop
 * after each part. The hook and plugin tables are shared by all actions of the process.
 */
#include "actions/interpreter.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "actions/action_game_control.h"
#include "actions/compiled_parts.h"
#include "actions/parts/part_handlers.h"
#include "actions/running_actions.h"
#include "base/hashmap.h"
#include "base/log.h"
#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "data/game/action_commands.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvaline.h"
#include "lua/lua_run.h"
#include "lua/script_registries.h"
#include "sound/soundinterface.h"

namespace {

// One step stops after this many parts without a wait: an endless loop.
constexpr int32_t kPartGuard = 10000;

struct TPartRegistries {
  TIntKeyMap<std::string> luaHooks{128};  // code -> global Lua function
  TIntHashMap plugins{128};               // code -> Lua registry reference
};

// Built on first use and kept for the life of the process, so entries stay until
// ClearActionPartRegistries or an overwrite.
TPartRegistries& Registries() {
  static TPartRegistries registries;
  return registries;
}

int32_t CommandOf(const TQelObjRef& part) { return part.GetInt(fActionPartCommand); }

// A condition part with fActionPartAltInt2 at 1 is an "else if" and stays on its block's level.
// Code 160 is excepted: it opens a block whatever that field holds.
bool IsElsePart(const TQelObjRef& part, int32_t code) {
  return code == acElse || (IsConditionPart(code) && code != 160 && part.GetInt(fActionPartAltInt2) == 1);
}

/// True when a hook took the part over: the script hook of the code, or only without one the
/// Lua hook.
bool HookTakesPart(const TQelObjRef& part, int32_t code) {
  // Any answer from the script hook is final, even false; the Lua hook is looked up only when
  // there is no answer at all.
  if (const std::optional<bool> handled = ScriptActionPartHooks().Ask(code, part)) return *handled;
  TIntKeyMap<std::string>::Node* hook = Registries().luaHooks.Find(code);
  if (!hook) return false;
  TCommandValue argument, result;
  argument.SetObject(part);
  result.SetKind(cvBool);
  SetCurrentHookName(L"ActionHook");
  // A Lua call that fails counts as not handled, so the part then runs as usual.
  return CallLuaHook(hook->value, {&argument}, {&result}) && result.GetBool();
}

// The plugin's boolean result is the wait flag: true runs the same part again on the next step. A
// missing plugin or a failed call gives false, and the action moves on.
bool RunPlugin(TPartStep& step, int32_t code) {
  TIntHashMap::Node* plugin = Registries().plugins.Find(code);
  if (!plugin) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"no plugin registered action part %d", code);
    return false;
  }
  TCommandValue active, part, result;
  active.SetObject(step.action);
  part.SetObject(step.part);
  result.SetKind(cvBool);
  return CallLuaRefHook(plugin->value, {&active, &part}, {&result}) && result.GetBool();
}

/// A game without the compiled part goes on into the block.
bool RunCompiledCondition(TPartStep& step) {
  TCompiledActionParts* parts = step.running.GetCompiledParts();
  // Stays true when RunCondition does not know the id, so only a condition that ran and failed
  // skips the block.
  bool holds = true;
  if (parts && parts->RunCondition(step.part.GetKey().objectId, holds) && !holds) SkipToElseOrEnd(step, false);
  return false;
}

/// Waits on the part while its coroutine has more to run, resumed once a frame.
bool RunCompiledStatement(TPartStep& step) {
  TCompiledActionParts* parts = step.running.GetCompiledParts();
  if (!parts) return false;
  TRunningCoroutine& running = step.action.coroutine;
  // The coroutine lives in the action, not in the step, so a later frame finds it here and does
  // not start the statement twice. A fresh one gets its first Resume in the same call.
  if (!running.Get()) running.Hold(*parts, parts->StartStatement(step.part.GetKey().objectId));
  // Null after the start means the statement ran through without waiting.
  if (!running.Get()) return false;
  if (parts->Resume(running.Get())) return true;
  running.Reset();
  return false;
}

// Returns true when the part wants to wait. Else, endif and comment parts do nothing here, because
// the block jumps happen before they are reached; an unknown code is logged and passed over.
bool Dispatch(TPartStep& step, int32_t code) {
  if (code == acElse || code == acEndif || code == acCommentAp) return false;
  if (code == acIfOrvex) return RunCompiledCondition(step);
  if (code == acExecOrvex) return RunCompiledStatement(step);
  if (IsPluginPart(code)) return RunPlugin(step, code);
  if (TPartHandler handler = FindPartHandler(code)) return handler(step);
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"Action part %d is not available in this player", code);
  return false;
}

void ReportGuard(const TGAction& action) {
  if (gLogLevel >= kLogWarning)
    LogMessage(kLogWarning,
               L"Action \"%s\" (active id: %d, data id: %d) has executed more than 10000 action parts without a "
               L"pause. Action is probably in an endless loop. Execution of action is stopped.",
               action.GetName().ToWide().c_str(), action.GetKey().objectId, action.data.GetKey().objectId);
}

/// An action that opened a cutscene and ended without closing it gives cursor and interfaces back.
void CloseOpenCutscene(const TGAction& action, TQelObjRef& game) {
  // Only the action the game has linked as its cutscene action may end it, so another action
  // finishing meanwhile changes nothing.
  if (game.IsNull() || !(game.GetLink(fGameCutsceneAction) == action)) return;
  game.SetBool(fGameHideCursor, false, smChanged);
  game.SetBool(fGameHideInterfaces, false, smChanged);
  game.Get()->SetLink(fGameCutsceneAction, TObjectKey(), true);
  const int level = IsActionTraceOn() ? kLogWarning : kLogInfo;
  if (gLogLevel >= level)
    LogMessage(level, L"A cutscene was started in action \"%s\" (data id: %ld) but was not terminated",
               action.data.GetNamePath(3).c_str(), static_cast<long>(action.data.GetKey().objectId));
}

/// The character whose outfit holds the animation, or the character itself.
TQelObjRef CharacterOf(const TQelObjRef& link) {
  if (link.GetKey().tableId == eCharacters) return link;
  const TQelObjRef outfit = link.GetParent();
  return outfit.GetKey().tableId == eOutfits ? outfit.GetParent() : TQelObjRef();
}

/// Ends what the part started, if it still runs.
void UndoPart(TActionGameControl& control, const TQelObjRef& part, int32_t code) {
  const TQelObjRef link = part.GetLink(fActionPartLink);
  switch (code) {
    case acShowHideAnimation:
      if (part.GetInt(fActionPartInt) == 0 && link.GetKey().tableId == eAnimations) control.StopActionAnimation(link);
      break;
    // Background texts only: the game waits on any other.
    case acShowText:
      if (part.GetInt(fActionPartInt) == 1) control.RemoveText(link);
      break;
    case acShowTextXy:
      if (part.GetInt(fActionPartAltInt2) == 1) control.RemoveText(link);
      break;
    case acPlaySound: {
      TSoundInterface* sound = control.GetSound();
      const wxFileName path = part.GetPath(fActionPartPath);
      if (sound && sound->IsPlayingByPath(path)) sound->StopSoundByPath(path);
      break;
    }
    case acShowCharacteranimation: {
      const TQelObjRef character = CharacterOf(link);
      if (!character.IsNull() && control.IsPlayingCharacterAnimation(character)) control.StopCharacterAnimation(character);
      break;
    }
    default: break;
  }
}

/// In skip mode a cutscene runs from its start: what the parts before the current one started
/// is ended first, so that the rest runs on a clean state.
void UndoStartedParts(TPartStep& step) {
  const int32_t current = step.action.GetInt(fActionActionPartIndex);
  const int32_t count = step.parts.Count();
  int32_t first = 0;
  while (first < count && !(CommandOf(step.parts.Get(first)) == acBeginEndCutscene &&
                            TQelObjRef(step.parts.Get(first)).GetInt(fActionPartInt) == 0))
    ++first;
  // Without a cutscene start in the list, everything before the current part is undone. With the
  // start at 2 and the current part at 5, parts 2, 3 and 4 are.
  if (first == count) first = 0;
  for (int32_t i = first; i < count && i < current; ++i) {
    const TQelObjRef part(step.parts.Get(i));
    const int32_t code = CommandOf(part);
    UndoPart(step.control, part, code);
    if (code != acCallExitAction || part.GetInt(fActionPartInt) != 0) continue;
    // A called action that still runs is driven on in skip mode with a frame time of 0, sharing
    // the same skip record.
    if (TGAction* called = step.running.FindRunningAction(part.GetLink(fActionPartLink)))
      ExecuteActionParts(step.running, *called, 0, true, step.record);
  }
}

}  // namespace

// These codes open a block that an endif closes. A conditional code missing here would upset the
// depth count in SkipToElseOrEnd.
bool IsConditionPart(int32_t code) {
  static constexpr std::array kCodes = {69, 79, 84, 92, 95, 103, 122, 123, 140, 160, 161, 163, 171};
  return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

// Code 122 is in both lists: RunPlugin runs it, yet it still counts as a block opener when
// skipping.
bool IsPluginPart(int32_t code) {
  static constexpr std::array kCodes = {7,  8,   9,   11,  15,  17,  18,  20,  21,  25,  26,  27,  28,  29,
                                        57, 61,  62,  63,  64,  65,  67,  68,  74,  75,  76,  91,  93,  101,
                                        102, 104, 108, 109, 113, 118, 119, 120, 122, 128, 129, 130};
  if (code < 5 || code > 172 || (code >= 33 && code <= 44)) return true;
  return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

// Writes the position to the record as well, since the next call reads its start from there.
void MoveTo(TPartStep& step, size_t position) {
  step.position = position;
  step.action.SetInt(fActionActionPartIndex, static_cast<int32_t>(position), smChanged);
}

// Leaves the position on the else part or endif found, or past the last part if neither comes. For
// if, if, endif, endif from position 0, depth goes to 2 at 1, back to 1 at 2, and the search stops
// at 3.
void SkipToElseOrEnd(TPartStep& step, bool toEnd) {
  MoveTo(step, step.position + 1);
  step.positioned = true;
  int32_t depth = 1;
  for (; step.position < PartCount(step); MoveTo(step, step.position + 1)) {
    const TQelObjRef part(step.parts.Get(static_cast<int32_t>(step.position)));
    if (part.GetBool(fActionPartDisabled)) continue;
    const int32_t code = CommandOf(part);
    const bool isElse = IsElsePart(part, code);
    if (isElse && !toEnd && depth == 1) {
      // Tells the loop that this else was jumped to and must be entered; one reached by running
      // the block above it is skipped instead.
      step.direct = true;
      return;
    }
    if (IsConditionPart(code) && !isElse) ++depth;
    else if (code == acEndif && depth-- == 1) return;
  }
}

void ExecuteActionParts(TRunningActions& running, TGAction& action, int32_t frameMs, bool skipMode,
                        TCutsceneSkipRecord& record) {
  if (action.paused) return;
  TQelObjList parts;
  action.data.GetLinkList(fActionActionParts, kStoredOrder, parts);
  TActionGameControl& control = running.GetServices().control;
  TQuenvaline* database = control.GetGameDb();
  TPartStep step{running, control, action, parts, TQelObjRef(), database ? database->GetGameObjectRef() : TQelObjRef(),
                 frameMs, skipMode, record};
  // Must come before the start index is read. A negative index means that nothing has run yet, so
  // there is nothing to undo.
  if (skipMode && action.GetInt(fActionActionPartIndex) >= 0) UndoStartedParts(step);
  // The executing flag keeps a part that leads back to its own action from running the list a
  // second time inside itself.
  if (action.suspended || action.finished || action.executing) return;
  action.executing = true;

  const int32_t index = action.GetInt(fActionActionPartIndex);
  if (index < 0) MoveTo(step, 0);
  else step.position = std::min(static_cast<size_t>(index), PartCount(step));
  int32_t executed = 0;
  while (step.position < PartCount(step)) {
    const TQelObjRef part(parts.Get(static_cast<int32_t>(step.position)));
    const int32_t code = CommandOf(part);
    step.positioned = false;
    if (part.GetBool(fActionPartDisabled) || HookTakesPart(part, code)) {
      MoveTo(step, step.position + 1);
      continue;
    }
    TPartStep partStep{running, control, action, parts, part, step.game, frameMs, skipMode, record,
                       step.position, false, step.direct, step.dialogEnded};
    bool wait = false;
    if (step.direct) {
      // Cleared before Dispatch, because a failing "else if" sets it again for the next branch.
      partStep.direct = false;
      wait = Dispatch(partStep, code);
    } else if (IsElsePart(part, code)) {
      SkipToElseOrEnd(partStep, true);
    } else {
      wait = Dispatch(partStep, code);
    }
    step.position = partStep.position;
    step.positioned = partStep.positioned;
    step.direct = partStep.direct;
    step.dialogEnded = partStep.dialogEnded;
    // Disabled and hooked parts are not counted. The check follows the dispatch, so the part after
    // the 10000th still runs before the action is ended.
    if (executed >= kPartGuard) {
      ReportGuard(action);
      action.finished = true;
      break;
    }
    // Leaves the position on the waiting part, which is dispatched again next time.
    if (wait) break;
    // A part that jumped has already set the position; one more step would pass over its target.
    if (!step.positioned) MoveTo(step, step.position + 1);
    // Checked after the move, so that a resumed action starts with the following part.
    if (action.paused) break;
    ++executed;
  }
  // The loop is left by break, not return, so that this end handling and the reset of executing
  // still run.
  if (step.position >= PartCount(step)) action.finished = true;
  if (action.finished) CloseOpenCutscene(action, step.game);
  action.executing = false;
}

// An empty name removes the hook.
void SetActionPartHook(int32_t code, const std::string& functionName) {
  if (functionName.empty()) Registries().luaHooks.Erase(code);
  else Registries().luaHooks[code] = functionName;
}

void SetPluginActionPart(int32_t code, int32_t luaRef) { Registries().plugins[code] = luaRef; }

// The script hooks that HookTakesPart asks first are not touched.
void ClearActionPartRegistries() {
  Registries().luaHooks.Clear();
  Registries().plugins.Clear();
}
