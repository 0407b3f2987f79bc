// Parts that start, stop, preload and adjust animations.
#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "actions/parts/flow_parts.h"
#include "actions/parts/part_fields.h"
#include "actions/running_actions.h"
#include "data/game/action_commands.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvaline.h"

namespace {

/// An animation that runs, or a character that plays a character animation.
bool IsRunning(TActionGameControl& control, const TQelObjRef& link) {
  // The table in the link's key picks the test. A link into any other table counts as not running,
  // so a wait on it never holds the action.
  switch (link.GetKey().tableId) {
    case eAnimations: return control.AnimationRuns(link);
    case eCharacters: return control.IsPlayingCharacterAnimation(link);
    default: return false;
  }
}

// Int other than 0 stops the animation, 0 starts it. With AltInt2 set, the first pass starts the
// animation and sets the flag. Later passes see the flag, start nothing and only ask IsRunning
// until it answers false.
bool ShowHideAnimation(TPartStep& step) {
  TActionGameControl& control = step.control;
  const TQelObjRef link = step.part.GetLink(fActionPartLink);
  if (step.part.GetInt(fActionPartInt) != 0) {
    // An animation is stopped without asking whether it runs, a character only while it plays a
    // character animation.
    if (link.GetKey().tableId == eAnimations) control.StopActionAnimation(link);
    else if (link.GetKey().tableId == eCharacters && control.IsPlayingCharacterAnimation(link))
      control.StopCharacterAnimation(link);
    return false;
  }
  // A skip starts nothing. It does clear a flag left by a wait that began before the skip;
  // otherwise the next run of this part would take the animation for started and not start it.
  if (step.skipMode) {
    if (Flag(step)) SetFlag(step, false);
    return false;
  }
  const bool waits = step.part.GetInt(fActionPartAltInt2) != 0;
  if (!waits || !Flag(step)) control.StartActionAnimation(link, step.part.GetInt(fActionPartAltInt) == 1);
  if (!waits) return false;
  if (!Flag(step)) SetFlag(step, true);
  // This is asked in the same pass as the start. If the start left nothing running, the flag is
  // cleared at once and the action goes on.
  if (IsRunning(control, link)) return true;
  SetFlag(step, false);
  return false;
}

// Keeps no flag and starts nothing: only the present state counts, so an animation that does not
// run lets the action pass immediately.
bool WaitOnAnimation(TPartStep& step) {
  return !step.skipMode && IsRunning(step.control, step.part.GetLink(fActionPartLink));
}

bool PreloadUnloadAnimation(TPartStep& step) {
  TActionGameControl& control = step.control;
  const TQelObjRef animation = step.part.GetLink(fActionPartLink);
  if (animation.IsNull()) return false;
  // Unloading also happens during a skip, while preloading is left out then.
  if (step.part.GetInt(fActionPartInt) != 0) control.UnloadAnimationFrames(animation);
  else if (!step.skipMode) control.PreloadAnimationFrames(animation);
  return false;
}

/// The running-animation record of the animation; null when it does not run.
TQelObjRef RunningRecord(const TPartStep& step, const TQelObjRef& animation) {
  TQuenvaline* database = step.control.GetGameDb();
  if (!database || animation.IsNull()) return TQelObjRef();
  return database->GetActiveObject(eActiveAnimations, animation.GetKey());
}

bool SetFirstAnimationFrame(TPartStep& step) {
  RunningRecord(step, step.part.GetLink(fActionPartLink))
      .SetInt(fAnimationFirstFrame, step.part.GetInt(fActionPartInt), smChanged);
  return false;
}

bool SetLastAnimationFrame(TPartStep& step) {
  RunningRecord(step, step.part.GetLink(fActionPartLink))
      .SetInt(fAnimationLastFrame, step.part.GetInt(fActionPartInt), smChanged);
  return false;
}

// Moves the running record, not the animation's own data. AltInt2 picks the mode: with the record
// at (100, 50) and a part of (10, 5), mode 0 gives (10, 5), mode 1 gives (110, 55) and mode 2
// gives (90, 45). Any other mode writes the old position back.
bool SetAnimationPosition(TPartStep& step) {
  TQelObjRef animation = step.part.GetLink(fActionPartLink);
  if (animation.IsNull()) {
    // An action of an animation frame moves the frame's animation.
    const TQelObjRef owner = step.action.data.GetParent();
    // The way up is action, frame, animation. An action owned by anything else leaves the link
    // empty, RunningRecord then returns null and the part does nothing.
    if (owner.GetKey().tableId == eAnimationFrames) animation = owner.GetParent();
  }
  TQelObjRef record = RunningRecord(step, animation);
  if (record.IsNull()) return false;
  const TPoint by(step.part.GetInt(fActionPartInt), step.part.GetInt(fActionPartAltInt));
  TPoint position = record.GetPoint(fAnimationCurrentPosition);
  switch (step.part.GetInt(fActionPartAltInt2)) {
    case 0: position = by; break;
    case 1: position = TPoint(position.x + by.x, position.y + by.y); break;
    case 2: position = TPoint(position.x - by.x, position.y - by.y); break;
    default: break;
  }
  record.SetPoint(fAnimationCurrentPosition, position, smAlways);
  return false;
}

}  // namespace

const TPartHandlerEntry kAnimationParts[] = {
    {acShowHideAnimation, ShowHideAnimation},
    {acWaitonAnimation, WaitOnAnimation},
    {acPreloadUnloadAnimation, PreloadUnloadAnimation},
    {acSetFirstAnimationFrame, SetFirstAnimationFrame},
    {acSetLastAnimationFrame, SetLastAnimationFrame},
    {acSetAnimationPosition, SetAnimationPosition},
};
// Must stand in this file, since the header declares the array without a size and std::size needs
// the complete type.
const size_t kAnimationPartCount = std::size(kAnimationParts);
