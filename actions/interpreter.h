// The action-part interpreter: one frame's step of a running action, part after part.
#pragma once

#include <cstdint>
#include <string>

#include "data/qelobjlist.h"
#include "data/qelobjref.h"

class TActionGameControl;
class TGAction;
class TRunningActions;
struct TCutsceneSkipRecord;

/// Runs the action's parts until one waits, the action ends or it is paused; the position is
/// kept in its active record.
void ExecuteActionParts(TRunningActions& running, TGAction& action, int32_t frameMs, bool skipMode,
                        TCutsceneSkipRecord& record);

/// What one part's handler works on; it returns true to wait on its part.
struct TPartStep {
  TRunningActions& running;
  /// The running actions' game control.
  TActionGameControl& control;
  TGAction& action;
  const TQelObjList& parts;
  TQelObjRef part;
  TQelObjRef game;
  int32_t frameMs;
  bool skipMode;
  TCutsceneSkipRecord& record;
  size_t position = 0;
  bool positioned = false;  // the handler moved the position itself
  bool direct = false;      // reached by a skip: runs its own code without the else handling
  bool dialogEnded = false;  // a dialog was closed earlier in this step
};

/// The number of parts.
inline size_t PartCount(const TPartStep& step) { return static_cast<size_t>(step.parts.Count()); }
/// Moves to the position and keeps it in the active record.
void MoveTo(TPartStep& step, size_t position);
/// Skips a block from the part at the position: to its matching else (toEnd false) or end.
void SkipToElseOrEnd(TPartStep& step, bool toEnd);

/// Condition parts open a block closed by an end part.
bool IsConditionPart(int32_t code);
/// Codes handed to the plug-ins that Lua registers.
bool IsPluginPart(int32_t code);

/// A global Lua function that may take over the parts of a code; an empty name removes it.
void SetActionPartHook(int32_t code, const std::string& functionName);
/// A Lua function (registry reference) that implements a plug-in code.
void SetPluginActionPart(int32_t code, int32_t luaRef);
/// Forgets every hook and plug-in (the Lua state that held them has gone).
void ClearActionPartRegistries();
