// The natives that fill the hook and draw-function registries and start object tweens.
#include "actions/natives/native_entries.h"

#include "actions/action_game_control.h"
#include "actions/action_services.h"
#include "actions/object_tweens.h"
#include "actions/running_actions.h"
#include "actions/tween.h"
#include "base/easing.h"
#include "base/log.h"
#include "base/script_guard.h"
#include "base/tstring.h"
#include "data/fieldtype.h"
#include "lua/script_registries.h"

namespace {

// The ease index for the unused second tween, so it has no visible effect on a number field.
constexpr int32_t kNoneIn = 18;

/// The second tween of a number field, never read.
TTween Neutral() { return TTween(GetEaseFunction(kNoneIn), false, false, 0, 0, 0); }

/// Only a field of that type of a live object; anything else is logged and starts nothing.
bool StartTween(const TQelObjRef& object, int32_t fieldId, int32_t type, const TTween& x, const TTween& y) {
  // The types must match exactly because the update writes by the field's own type. An int tween
  // on a point field would also write Neutral's 0 into its y. The null test comes first, so only a
  // live object is asked for its type.
  if (object.IsNull() || object.GetFieldType(fieldId) != type) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"To: field %d is not a field of that type of the object", fieldId);
    return false;
  }
  TRunningActions* actions = GetNativeActions();
  if (actions) actions->GetServices().control.AddObjectTween({x, y, object, fieldId});
  // True only when the tween was handed to the game control; without a game nothing is started and
  // nothing is logged.
  return actions != nullptr;
}

}  // namespace

void ScriptRegisterActionPartHook(int32_t code, TScriptPartHook* hook) { ScriptActionPartHooks().Register(code, hook); }

TScriptCallback* ScriptAddDrawFunc(TScriptCallback* callable, int32_t layer) {
  // The count is tested before adding, so a full layer raises a script error, while a bad callable
  // or layer only logs a warning below. The callable is returned on each path.
  if (ScriptDrawFunctions().Count(layer) >= kMaxDrawFunctions) {
    RaiseScriptError(TString::Format(L"AddDrawFunc: more than %d draw functions in layer %d",
                                     static_cast<int>(kMaxDrawFunctions), layer));
    return callable;
  }
  if (!ScriptDrawFunctions().Add(callable, layer) && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"AddDrawFunc: a draw function needs a callable and a position of -1, 0 or 1 (%d)", layer);
  return callable;
}

void ScriptRemoveDrawFunc(TScriptCallback* callable) { ScriptDrawFunctions().Remove(callable); }

void ScriptRemoveCurrentDrawFunc() { ScriptDrawFunctions().RemoveCurrent(); }

void ScriptTweenPointField(const TQelObjRef& object, int32_t fieldId, TPoint target, float durationSeconds,
                           int32_t ease) {
  // The start value is read before StartTween checks the type. That is harmless to the field,
  // since a mismatch discards both tweens there.
  const TPoint current = object.IsNull() ? TPoint() : object.GetPoint(fieldId);
  // Tweens run in milliseconds: 1.5 seconds become 1500.
  const double ms = static_cast<double>(durationSeconds) * 1000.0;
  // Each coordinate has its own tween with the same ease and duration, so both end together.
  StartTween(object, fieldId, ftPoint, TTween(GetEaseOrDefault(ease), false, false, current.x, target.x, ms),
             TTween(GetEaseOrDefault(ease), false, false, current.y, target.y, ms));
}

void ScriptTweenIntField(const TQelObjRef& object, int32_t fieldId, int32_t target, float durationMs, int32_t ease) {
  // The duration is already in milliseconds and is not scaled: 500 is half a second here, but 500
  // seconds in the other two forms.
  const double current = object.IsNull() ? 0.0 : object.GetInt(fieldId);
  // An entry is dropped only when both of its tweens have finished, so Neutral has a duration of 0
  // and does not prolong this one. Values between are truncated when written: 9.9 is stored as 9.
  StartTween(object, fieldId, ftInt, TTween(GetEaseOrDefault(ease), false, false, current, target, durationMs),
             Neutral());
}

void ScriptTweenFloatField(const TQelObjRef& object, int32_t fieldId, float target, float durationSeconds,
                           int32_t ease) {
  const double current = object.IsNull() ? 0.0 : object.GetFloat(fieldId);
  const double ms = static_cast<double>(durationSeconds) * 1000.0;
  // Takes the scaled duration, unlike the int form, and the same Neutral second tween.
  StartTween(object, fieldId, ftFloat, TTween(GetEaseOrDefault(ease), false, false, current, target, ms), Neutral());
}
