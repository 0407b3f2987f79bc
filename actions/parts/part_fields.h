// What a built-in part reads of its step (its own fields, the flag that says it is under way) and
// how a condition part goes on.
#pragma once

#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "actions/running_actions.h"
#include "data/game/game_fields.h"

inline TQelObjRef Linked(const TPartStep& step) { return step.part.GetLink(fActionPartLink); }
inline TQelObjRef AltLinked(const TPartStep& step) { return step.part.GetLink(fActionPartAltLink); }
inline int32_t Int(const TPartStep& step) { return step.part.GetInt(fActionPartInt); }
inline int32_t AltInt(const TPartStep& step) { return step.part.GetInt(fActionPartAltInt); }
inline int32_t AltInt2(const TPartStep& step) { return step.part.GetInt(fActionPartAltInt2); }
inline bool Flag(const TPartStep& step) { return step.action.GetBool(fActionActionPartStarted); }
inline void SetFlag(TPartStep& step, bool on) { step.action.SetBool(fActionActionPartStarted, on, smChanged); }
/// A condition part: one that does not hold skips to its else or end, one that holds enters the
/// block. The part never waits.
inline bool Condition(TPartStep& step, bool holds) {
  if (!holds) SkipToElseOrEnd(step, false);
  return false;
}
