#include "actions/action_game_control.h"
#include "actions/running_actions.h"
#include "app/behaviours.h"
#include "app/frame_client.h"
#include "app/game_control.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingBehaviour : public TCountedBehaviour {
public:
  void Incref() override {}
  void Deref() override {}
  void Awake() override {}
  void OnDestroy() override {}
  void MouseEvent(const TScriptMouseEvent& event) override { events.push_back(event); }
  std::vector<TScriptMouseEvent> events;
};

// The game's behaviours hear every pointer kind in their own terms; the game control reacts only
// to the moves, releases, holds and wheel steps.
TEST(MouseRouting, GameBehavioursHearEveryKindAndTheControlOnlyItsOwn) {
  TGameControl control;
  gActionGameControl.Install(&control);
  TQuenvalineGame& db = control.GetGame();
  TQelObjRef game = db.GetGameObjectRef();
  RecordingBehaviour behaviour;
  control.GetGameBehaviours().Attach(behaviour, false);
  struct Case {
    int kind;
    int type, button;
    int clickField;  // the game action the control starts, 0 for none
  } cases[] = {
      {kMouseLeftDown, 3, 0, 0},          {kMouseLeftUp, 4, 0, fGameLeftClickAction},
      {kMouseLeftDoubleClick, 5, 0, fGameLeftDblClickAction},
      {kMouseLeftHold, 4, 0, fGameLeftHoldAction},
      {kMouseRightDown, 1, 0, 0},         {kMouseRightUp, 3, 1, fGameRightClickAction},
      {kMouseRightDoubleClick, 1, 0, 0},  {kMouseMiddleDown, 1, 0, 0},
      {kMouseMiddleUp, 4, 1, fGameMiddleClickAction},
      {kMouseWheelUp, 6, 0, fGameMouseWheelUpAction},
      {kMouseWheelDown, 7, 0, fGameMouseWheelDownAction},
      {kMouseLeftHolding, 1, 0, fGameLeftHoldingAction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ClearActions();
    std::vector<TQelObjRef> actions;
    for (int field : {fGameLeftClickAction, fGameLeftDblClickAction, fGameLeftHoldAction, fGameRightClickAction,
                      fGameMiddleClickAction, fGameMouseWheelUpAction, fGameMouseWheelDownAction, fGameLeftHoldingAction}) {
      actions.push_back(db.CreateObject(eActions, TQelObjRef(), -1, false));
      game.SetLink(field, actions.back(), false);
    }
    behaviour.events.clear();
    control.MouseMoveHandler(c.kind, TPoint(30, 40));
    ASSERT_EQ(behaviour.events.size(), 1u);
    EXPECT_EQ(behaviour.events[0].type, c.type);
    EXPECT_EQ(behaviour.events[0].button, c.button);
    EXPECT_EQ(behaviour.events[0].x, 30);
    EXPECT_EQ(*control.GetMousePosition(), TPoint(30, 40));
    int running = 0;
    for (const TQelObjRef& action : actions) running += IsActionRunning(action) ? 1 : 0;
    EXPECT_EQ(running, c.clickField ? 1 : 0);
    if (c.clickField) {
      EXPECT_TRUE(IsActionRunning(game.GetLink(c.clickField)));
    }
  }
  control.MouseMoveHandler(kMouseMove, TPoint(7, 8));
  EXPECT_EQ(control.GetCursorPosition(), TPoint(7, 8));
  EXPECT_EQ(behaviour.events.back().type, 2);
  control.GetGameBehaviours().Remove(behaviour, false);
  ClearActions();
  gActionGameControl.Install(nullptr);
}

}  // namespace
