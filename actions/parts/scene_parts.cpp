// Parts that change the scene and the current character, scroll the view and change what the
// whole screen shows.
#include <algorithm>
#include <climits>

#include "actions/action_game_control.h"
#include "actions/interpreter.h"
#include "actions/object_tweens.h"
#include "actions/parts/flow_parts.h"
#include "actions/parts/part_fields.h"
#include "actions/running_actions.h"
#include "base/easing.h"
#include "base/log.h"
#include "data/game/action_commands.h"
#include "data/game/game_fields.h"

namespace {

void LogFaded(const TPartStep& step, int level, const wchar_t* partName) {
  // The level is tested first, so that no text is put together for a message nobody will see.
  if (gLogLevel < level) return;
  // The part name becomes part of the format string, so it must hold no percent sign; the two
  // placeholders after it take the action's name and id.
  const TString format = TString(L"'") + partName +
                         L"' action part of action '%s' (data id: %d) was not executed because scene is currently "
                         L"faded.";
  LogMessage(level, format.c_str(), step.action.data.GetName().ToWide().c_str(),
             step.action.data.GetKey().objectId);
}

/// The linked scene, or the current one when the link is empty.
TQelObjRef SceneOrCurrent(const TPartStep& step) {
  const TQelObjRef scene = step.part.GetLink(fActionPartLink);
  return scene.IsNull() ? step.control.GetCurrentSceneData() : scene;
}

// Any number but 0 asks for a fade.
bool Fade(const TPartStep& step) { return step.part.GetInt(fActionPartInt) != 0; }

/// The first half of a change: while the part's own change runs it waits, then goes on.
bool WaitingForOwnChange(TPartStep& step, bool& done) {
  done = false;
  if (!step.action.GetBool(fActionActionPartStarted)) return false;
  if (step.control.IsSceneChanging()) return true;
  step.action.SetBool(fActionActionPartStarted, false, smChanged);
  done = true;
  return false;
}

/// The second half: waits on a change that started, else goes on.
bool WaitForStartedChange(TPartStep& step) {
  if (!step.control.IsSceneChanging()) return false;
  step.action.SetBool(fActionActionPartStarted, true, smChanged);
  return true;
}

bool ChangeScene(TPartStep& step) {
  bool done = false;
  // This has to come before the IsSceneChanging test below, or the part would take its own running
  // change for a foreign one, log an error and be left early.
  if (WaitingForOwnChange(step, done)) return true;
  if (done) {
    step.action.changingScene = false;
    return false;
  }
  if (step.control.IsSceneChanging()) {
    LogFaded(step, kLogError, L"Change scene");
    return false;
  }
  const TQelObjRef object = step.part.GetLink(fActionPartLink);
  const TQelObjRef character = step.part.GetLink(fActionPartAltLink);
  const int32_t direction = step.part.GetInt(fActionPartAltInt);
  TActionGameControl& control = step.control;
  if (step.skipMode) {
    // While skipping, nothing is shown: the new scene is only noted in the record, taken from the
    // parent of the target object, and the character is put there without a fade.
    step.record.scene = object.GetParent();
    control.PlaceCharacterAtObject(character, object, direction);
  } else {
    control.BeamCharacterToObject(character, object, Fade(step), direction);
  }
  step.action.changingScene = true;
  step.action.suspended = false;
  return WaitForStartedChange(step);
}

/// Shows the scene; for the character parts the scene comes from the character.
bool ShowSceneOf(TPartStep& step, const TQelObjRef& scene, const wchar_t* partName, bool marksChange) {
  bool done = false;
  if (WaitingForOwnChange(step, done)) return true;
  if (done) {
    if (marksChange) step.action.changingScene = false;
    return false;
  }
  if (step.control.IsSceneChanging()) {
    LogFaded(step, kLogError, partName);
    return false;
  }
  if (step.skipMode) {
    // The record takes the scene in place of a visible change.
    step.record.scene = scene;
  } else {
    step.control.ChangeScene(scene, Fade(step));
  }
  if (marksChange) {
    step.action.changingScene = true;
    step.action.suspended = false;
  }
  return WaitForStartedChange(step);
}

bool ShowScene(TPartStep& step) { return ShowSceneOf(step, step.part.GetLink(fActionPartLink), L"Show scene", true); }

bool ShowCharacter(TPartStep& step) {
  // The scene is the one stored in the character's data, so the view goes to where that character
  // is now.
  const TQelObjRef scene = step.control.GetCharacterData(step.part.GetLink(fActionPartLink)).GetLink(fCharacterScene);
  return ShowSceneOf(step, scene, L"Show character", false);
}

// Never waits: the switch is started and the action goes on at once, which is why the flag is not
// used here. A change already running makes the part log a warning and do nothing.
bool ChangeCharacter(TPartStep& step) {
  if (step.control.IsSceneChanging()) {
    LogFaded(step, kLogWarning, L"Change character");
    return false;
  }
  const TQelObjRef character = step.part.GetLink(fActionPartLink);
  if (step.skipMode) {
    // Both entries belong together: the scene recorded is the one the new character is in.
    step.record.character = character;
    step.record.scene = step.control.GetCharacterData(character).GetLink(fCharacterScene);
    return false;
  }
  // While a text keeps the control from being idle, the switch is dropped, not put off, and the
  // action goes on.
  if (step.control.IsTextIdle()) step.control.SwitchCharacter(character, Fade(step));
  return false;
}

bool ScrollScene(TPartStep& step) {
  const TSize view = step.control.GetSceneViewSize();
  const TPoint position = step.part.GetLink(fActionPartLink).GetPoint(fObjectPosition);
  // The scroll point is the view's top left corner, so half the view is taken off to centre the
  // object. With a view of 800 by 600 and an object at (500, 400), the point is (100, 100).
  step.game.SetPoint(fGameScrollToPoint, TPoint(position.x - (view.width >> 1), position.y - (view.height >> 1)),
                     smAlways);
  return false;
}

bool ScrollSceneXy(TPartStep& step) {
  // Here the numbers are the scroll point itself; nothing is centred.
  step.game.SetPoint(fGameScrollToPoint, TPoint(step.part.GetInt(fActionPartInt), step.part.GetInt(fActionPartAltInt)),
                     smAlways);
  return false;
}

bool SetScrollCharacter(TPartStep& step) {
  // 0 turns centring on, any other number turns it off. The character link is written in both
  // cases.
  step.game.SetBool(fGameScrollCenterCharacter, step.part.GetInt(fActionPartInt) == 0, smChanged);
  step.game.SetLink(fGameScrollCharacter, step.control.GetCharacterData(step.part.GetLink(fActionPartLink)), true);
  return false;
}

bool SetFadeEffect(TPartStep& step) {
  step.game.SetInt(fGameFadeEffect, step.part.GetInt(fActionPartInt), smChanged);
  step.game.SetInt(fGameFadeDelay, step.part.GetInt(fActionPartAltInt), smChanged);
  return false;
}

bool SetLightmap(TPartStep& step) {
  const TQelObjRef linked = step.part.GetLink(fActionPartLink);
  TQelObjRef scene = SceneOrCurrent(step);
  TActionGameControl& control = step.control;
  // The fade matters only for the scene on view, whether it was named or meant by an empty link.
  // For another scene just the path is stored.
  if (linked.IsNull() || linked == step.control.GetCurrentSceneData())
    control.SetLightMapFade(step.part.GetInt(fActionPartInt));
  scene.SetPath(fSceneLightMap, step.part.GetPath(fActionPartPath), smChanged);
  return false;
}

bool SetBrightness(TPartStep& step) {
  SceneOrCurrent(step).SetInt(fSceneBrightness, step.part.GetInt(fActionPartInt), smChanged);
  return false;
}

// Changes one axis of the area and keeps the other, which is why the whole rectangle is read first
// and written back.
bool SetScrollableArea(TPartStep& step, bool horizontal) {
  TQelObjRef scene = SceneOrCurrent(step);
  TRect area = scene.GetRect(fSceneScrollableArea);
  const int32_t from = step.part.GetInt(fActionPartInt);
  // 64 bits: a far end far below the start must not overflow.
  const int64_t size = int64_t{step.part.GetInt(fActionPartAltInt)} - from + 1;
  // Both ends count as inside, hence the + 1 above: 100 to 899 gives a size of 800. An end before
  // the start, such as 100 to 50, gives -49 and is raised to 0; a span too wide for 32 bits is cut
  // to INT32_MAX.
  const int clamped = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(size, INT32_MAX)));
  if (horizontal) {
    area.x = from;
    area.width = clamped;
  } else {
    area.y = from;
    area.height = clamped;
  }
  scene.SetRect(fSceneScrollableArea, area, smChanged);
  return false;
}

bool SetHorizontalScrollableArea(TPartStep& step) { return SetScrollableArea(step, true); }
bool SetVerticalScrollableArea(TPartStep& step) { return SetScrollableArea(step, false); }

bool ChangeWaySystem(TPartStep& step) {
  const TQelObjRef waySystem = step.part.GetLink(fActionPartLink);
  if (waySystem.IsNull()) return false;
  // The link is set on the scene that owns the way system, which need not be the current one.
  waySystem.GetParent().SetLink(fSceneCurrentWaySystem, waySystem, true);
  return false;
}

bool ShowHideCursor(TPartStep& step) {
  // Only 1 hides the cursor; any other number shows it.
  step.game.SetBool(fGameHideCursor, step.part.GetInt(fActionPartInt) == 1, smChanged);
  return false;
}

bool ShowHideInterfaces(TPartStep& step) {
  // Uses the same coding as the cursor: 1 hides, the rest shows.
  step.game.SetBool(fGameHideInterfaces, step.part.GetInt(fActionPartInt) == 1, smChanged);
  return false;
}

bool StartStopEarthquake(TPartStep& step) {
  // Any number but 0 stops the quake; force and speed keep their last values.
  if (step.part.GetInt(fActionPartInt) != 0) {
    step.game.SetBool(fGameQuake, false, smAlways);
    return false;
  }
  const int32_t force = step.part.GetInt(fActionPartAltInt);
  // A force below 1 starts nothing and leaves a quake that is already running as it is.
  if (force < 1) return false;
  step.game.SetInt(fGameQuakeForce, force, smAlways);
  step.game.SetInt(fGameQuakeSpeed, step.part.GetInt(fActionPartAltInt2), smAlways);
  // Switched on last, so that force and speed are in place when the quake begins.
  step.game.SetBool(fGameQuake, true, smAlways);
  return false;
}

bool ShowHideSnoopAnimations(TPartStep& step) {
  const bool show = step.part.GetInt(fActionPartInt) == 0;
  // Hints are not brought up during a skip, but a part that hides them still takes effect.
  if (step.skipMode && show) return false;
  step.control.ShowObjectHints(show, step.part.GetInt(fActionPartAltInt));
  return false;
}

bool FadeToColor(TPartStep& step) {
  // Starts from the visibility the overlay has now, so a fade begun halfway through another does
  // not jump back.
  const TTween tween(EaseLinearIn, false, false, step.game.GetInt(fGameOverlayVisibility),
                     step.part.GetInt(fActionPartAltInt), step.part.GetInt(fActionPartInt));
  step.control.AddObjectTween({tween, tween, step.game, fGameOverlayVisibility});
  // The colour is not tweened but changes at once. The part does not wait for the tween.
  step.game.SetInt(fGameOverlayColor, step.part.GetInt(fActionPartAltInt2), smChanged);
  return false;
}

}  // namespace

const TPartHandlerEntry kSceneParts[] = {
    {acChangeScene, ChangeScene},
    {acChangeCharacter, ChangeCharacter},
    {acShowScene, ShowScene},
    {acShowCharacter, ShowCharacter},
    {acScrollScene, ScrollScene},
    {acScrollSceneXy, ScrollSceneXy},
    {acSetScrollcharacter, SetScrollCharacter},
    {acSetFadeEffect, SetFadeEffect},
    {acSetLightmap, SetLightmap},
    {acSetBrightness, SetBrightness},
    {acSetHorizontalScrollableArea, SetHorizontalScrollableArea},
    {acSetVerticalScrollableArea, SetVerticalScrollableArea},
    {acChangeWaysystem, ChangeWaySystem},
    {acShowHideCursor, ShowHideCursor},
    {acShowHideInterfaces, ShowHideInterfaces},
    {acStartStopEarthquake, StartStopEarthquake},
    {acShowHideSnoopAnimations, ShowHideSnoopAnimations},
    {acFadeToColor, FadeToColor},
};
// Taken from the array, so a new row needs no change here.
const size_t kScenePartCount = std::size(kSceneParts);
