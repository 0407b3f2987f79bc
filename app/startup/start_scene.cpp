// Entering the start scene of the command line, as an author testing one scene expects: the
// start actions have done their work, the scene's test character is current, and it stands at
// the scene's first placed object.
#include "app/startup/start_scene.h"

#include "actions/action_game_control.h"
#include "actions/running_actions.h"
#include "base/clock.h"
#include "base/log.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "graphics/renderer.h"

namespace {

// Takes a freshly started game to a named scene: it lets the running actions finish, looks the
// scene up, switches to its test character and enters it. EnterStartScene drives the helpers in
// that order. FindScene and FirstPlacedObject answer with a null reference when nothing fits; the
// first then leaves the scene as it is, the second leads to a plain scene change.
constexpr int kIdlePasses = 200;
constexpr int32_t kActionStepMs = 5000;

void RunActionsUntilIdle(TRunningActions& actions) {
  // The bound keeps an endless action from blocking the start: at most 200 passes hand out 200 *
  // 5000 = 1,000,000 ms of action time, while the sleeps add up to about two seconds.
  for (int pass = 0; pass < kIdlePasses && !actions.GetActiveActions().empty(); ++pass) {
    actions.RunActions(kActionStepMs, false);
    actions.DeleteActions();
    SleepMs(10);
  }
  if (actions.GetActiveActions().empty() || gLogLevel < kLogWarning) return;
  LogMessage(kLogWarning, L"Change to scene took longer because the action '%s' failed to become idle.",
             actions.GetActiveActions().front()->GetData().GetName().ToWide().c_str());
}

TQelObjRef FindScene(TQuenvaline& game, const TString& name) {
  TQelObjList scenes;
  game.GetTableObjects(eScenes, scenes, false);
  for (TQuenvalineObject* scene : scenes)
    if (TQelObjRef(scene).GetName().ToWide() == name) return TQelObjRef(scene);
  return TQelObjRef();
}

TQelObjRef FirstPlacedObject(const TQelObjRef& scene) {
  TQelObjList objects;
  scene.GetLinkList(fSceneObjects, kStoredOrder, objects);
  for (TQuenvalineObject* object : objects) {
    const TPoint& position = TQelObjRef(object).GetPoint(fObjectPosition);
    // Both coordinates have to be at least 1: an object at (0, 300) counts as not placed, one at
    // (1, 1) is taken.
    if (position.x >= 1 && position.y >= 1) return TQelObjRef(object);
  }
  return TQelObjRef();
}

}  // namespace

void EnterStartScene(TRunningActions& actions, const TString& name) {
  TActionGameControl& control = actions.GetServices().control;
  if (gRenderer) {
    gRenderer->BeginFrame(true, 0);
    gRenderer->EndFrame(true, true);
  }
  RunActionsUntilIdle(actions);
  const TQelObjRef scene = FindScene(*control.GetGameDb(), name);
  if (scene.IsNull()) return;
  const TQelObjRef tester = scene.GetLink(fSceneTestCharacter);
  // Has to come before the beam below, which moves whoever is the current character.
  if (!tester.IsNull()) control.SwitchCharacter(tester, false);
  const TQelObjRef object = FirstPlacedObject(scene);
  if (object.IsNull()) control.ChangeScene(scene, false);
  else control.BeamCharacterToObject(control.GetCurrentCharacterData(), object, false, -1);
}
