// Parts on the game's values and conditions: tests, changes, waits and tweens.
#include <cstdlib>

#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "actions/object_tweens.h"
#include "actions/parts/flow_parts.h"
#include "actions/parts/part_fields.h"
#include "actions/running_actions.h"
#include "base/log.h"
#include "data/game/action_commands.h"
#include "data/game/game_fields.h"
#include "data/game/game_refs.h"

namespace {

int32_t ValueOf(const TQelObjRef& value) { return value.GetInt(fValueInt); }

/// The second operand: the alternative link's value, or the alternative number.
int32_t SecondOperand(const TQelObjRef& part) {
  const TQelObjRef value = part.GetLink(fActionPartAltLink);
  // A linked value wins over the number, which is used only when the link is empty.
  return value.IsNull() ? part.GetInt(fActionPartAltInt) : ValueOf(value);
}

bool Compare(int32_t a, int32_t op, int32_t b) {
  switch (op) {
    case 0: return a == b;
    case 1: return a != b;
    case 2: return a <= b;
    case 3: return a < b;
    case 4: return a >= b;
    case 5: return a > b;
    // An unknown operator counts as true, so the block of an 'if' is entered.
    default: return true;
  }
}

bool IfValue(TPartStep& step) {
  const int32_t a = ValueOf(step.part.GetLink(fActionPartLink));
  return Condition(step, Compare(a, step.part.GetInt(fActionPartInt), SecondOperand(step.part)));
}

/// In 64 bits, wrapped back into 32: overflowing game arithmetic must not be undefined.
int32_t Operate(int32_t operation, int64_t a, int64_t b) {
  switch (operation) {
    case 0: return static_cast<int32_t>(b);
    // Going through uint32_t keeps the low 32 bits: 2147483647 + 1 becomes -2147483648.
    case 1: return static_cast<int32_t>(static_cast<uint32_t>(a + b));
    case 2: return static_cast<int32_t>(static_cast<uint32_t>(a - b));
    case 3: return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)));
    // Division by zero gives 0. The quotient drops its fraction toward zero, so -7 / 2 is -3. In
    // 64 bits -2147483648 / -1 is a valid 2147483648, which wraps back to -2147483648; in 32 bits
    // it would overflow.
    case 4: return b == 0 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(a / b));
    // An unknown operation leaves the first operand, so SetValue writes back the value it read.
    default: return static_cast<int32_t>(a);
  }
}

bool SetValue(TPartStep& step) {
  TQelObjRef target = step.part.GetLink(fActionPartLink);
  if (target.IsNull()) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning,
                 L"Value '%s' in 'Set value' action part of action '%s' (data id: %d) cannot be set because it is "
                 L"empty",
                 target.GetName().ToWide().c_str(), step.action.data.GetName().ToWide().c_str(),
                 step.action.data.GetKey().objectId);
    return false;
  }
  target.SetInt(fValueInt, Operate(step.part.GetInt(fActionPartInt), ValueOf(target), SecondOperand(step.part)),
                smChanged);
  return false;
}

bool SetRandomValue(TPartStep& step) {
  TQelObjRef value = step.part.GetLink(fActionPartLink);
  const int64_t a = step.part.GetInt(fActionPartInt);
  const int64_t b = step.part.GetInt(fActionPartAltInt);
  // Both ends can be drawn: 5 to 10 gives n = 6, the remainder runs from 0 to 5, and the result
  // from 5 to 10.
  int64_t n = b - a + 1;
  // Happens when the second number is one below the first, as in 5 and 4. A remainder by 0 would
  // be undefined; with 1 the result is the first number.
  if (n == 0) n = 1;
  const int64_t r = std::rand();
  value.SetInt(fValueInt, static_cast<int32_t>(n == -1 ? a : a + r % n), smChanged);
  return false;
}

bool SetCondition(TPartStep& step) {
  TConditionRef condition = step.part.GetLink(fActionPartLink);
  const int32_t mode = step.part.GetInt(fActionPartInt);
  // Mode 0 sets true, 2 flips and any other sets false. The flip starts from the stored value, not
  // from what Evaluate returns.
  condition.SetValue(mode == 0 ? true : mode == 2 ? !condition.GetBool(fConditionValue) : false);
  return false;
}

bool IfCondition(TPartStep& step) {
  const TConditionRef condition = step.part.GetLink(fActionPartLink);
  // 0 in the part asks for a condition that holds, any other number for one that does not; the
  // block is entered when the two agree.
  return Condition(step, condition.Evaluate() == (step.part.GetInt(fActionPartInt) == 0));
}

bool WaitFlag(const TPartStep& step) { return step.action.GetBool(fActionActionPartStarted); }
void SetWaitFlag(TPartStep& step, bool on) { step.action.SetBool(fActionActionPartStarted, on, smChanged); }

// A mode-0 wait remembers the watched value (read only then) when it begins; skipping ends
// any wait. False when the wait is over before its mode is looked at.
template <typename ReadWatched>
bool BeginWait(TPartStep& step, int32_t mode, ReadWatched readWatched) {
  // The flag makes this happen once per wait. Without it each pass would save the value anew, and
  // a change could never be seen.
  if (!WaitFlag(step) && mode == 0) {
    step.action.SetInt(fActionSavedValue, readWatched(), smChanged);
    SetWaitFlag(step, true);
  }
  // Comes after the start above, so a flag set in this same pass is cleared too and does not reach
  // the next wait.
  if (!step.skipMode) return true;
  SetWaitFlag(step, false);
  return false;
}

// Mode 0 waits while the watched value is what it was; a change ends the wait.
bool WaitWhileUnchanged(TPartStep& step, bool unchanged) {
  if (unchanged) return true;
  // Must be cleared, or the next mode-0 wait of this action would compare with this old value.
  SetWaitFlag(step, false);
  return false;
}

bool WaitonValueChanged(TPartStep& step) {
  const int32_t a = ValueOf(step.part.GetLink(fActionPartLink));
  const int32_t b = SecondOperand(step.part);
  const int32_t mode = step.part.GetInt(fActionPartInt);
  if (!BeginWait(step, mode, [a] { return a; })) return false;
  switch (mode) {
    // Compares with the value saved at the start, so one that changes and returns between two
    // passes goes unnoticed.
    case 0: return WaitWhileUnchanged(step, a == step.action.GetInt(fActionSavedValue));
    // From here on each line states when to keep waiting, the reverse of what is waited for. Mode
    // 5 with 3 against 5 waits, since 3 < 5, and goes on once the value reaches 5.
    case 1: return a != b;
    case 2: return a == b;
    case 3: return a > b;
    case 4: return a >= b;
    case 5: return a < b;
    case 6: return a <= b;
    // An unknown mode does not wait.
    default: return false;
  }
}

bool WaitonConditionChanged(TPartStep& step) {
  const TConditionRef condition = step.part.GetLink(fActionPartLink);
  const int32_t mode = step.part.GetInt(fActionPartInt);
  // The state is saved as 1 or 0, because the field that keeps it is a number; mode 0 below turns
  // it back into a bool.
  if (!BeginWait(step, mode, [&condition] { return condition.Evaluate() ? 1 : 0; })) return false;
  switch (mode) {
    case 0:
      return WaitWhileUnchanged(step, condition.Evaluate() == (step.action.GetInt(fActionSavedValue) != 0));
    // Mode 1 waits until the condition holds, mode 2 until it no longer does.
    case 1: return !condition.Evaluate();
    case 2: return condition.Evaluate();
    default: return false;
  }
}

bool TweenValue(TPartStep& step) {
  const TQelObjRef value = step.part.GetLink(fActionPartLink);
  TActionGameControl& control = step.control;
  if (value.IsNull()) return false;
  const TQelObjRef target = step.part.GetLink(fActionPartAltLink);
  // The end point is read once, here. If the linked target value changes later, the tween still
  // runs to the old one.
  const double to = target.IsNull() ? step.part.GetInt(fActionPartInt) : target.GetFloat(fValueFloat);
  const TTween tween(EaseLinearIn, false, false, value.GetFloat(fValueFloat), to, step.part.GetInt(fActionPartAltInt));
  // The tween is handed to the control and the action goes on at once; a part that needs the end
  // value has to wait for it.
  control.AddObjectTween({tween, tween, value, fValueFloat});
  return false;
}

}  // namespace

const TPartHandlerEntry kValueParts[] = {
    {acIfValue, IfValue},
    {acSetValue, SetValue},
    {acSetRandomValue, SetRandomValue},
    {acSetCondition, SetCondition},
    {acIfCondition, IfCondition},
    {acWaitonValueChanged, WaitonValueChanged},
    {acWaitonConditionChanged, WaitonConditionChanged},
    {acTweenValue, TweenValue},
};
const size_t kValuePartCount = std::size(kValueParts);
