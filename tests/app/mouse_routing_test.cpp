#include "actions/action_game_control.h"
#include "actions/running_actions.h"
#include "app/behaviours.h"
#include "app/frame_client.h"
#include "app/game_control.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "lua/text_scroll_pane.h"
#include "scene/interaction_services.h"
#include "scene/interface_services.h"
#include "tests/app/running_hall.h"

#include <gtest/gtest.h>

#include <memory>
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

// A scene behaviour that records what it is told, shared by every one the factory makes.
class TRecordingComponent : public TComponentBehaviour {
public:
  explicit TRecordingComponent(std::vector<TBehaviourMouseEvent>& events) : events_(events) {}
  void Awake() override {}
  void OnDestroy() override {}
  void Update(void*) override {}
  void FixedUpdate() override {}
  void MouseEvent(const TBehaviourMouseEvent& event) override { events_.push_back(event); }
  bool OverridesRender() override { return false; }

private:
  std::vector<TBehaviourMouseEvent>& events_;
};

class TRecordingFactory : public TBehaviourFactory {
public:
  std::unique_ptr<TComponentBehaviour> CreateComponentBehaviour(TQuenvalineObject*, TQuenvalineObject*, EntityId,
                                                                TBehaviourBase) override {
    return std::make_unique<TRecordingComponent>(events);
  }
  std::vector<TBehaviourMouseEvent> events;
};

class TTakingPane : public TextScrollPane {
public:
  bool HandleMouse(int kind, const TPoint&) override {
    kinds.push_back(kind);
    return takes;
  }
  bool takes = true;
  std::vector<int> kinds;
};

// The hall has one script behaviour; a left click starts the game's click action.
class HallRouting : public RunningHall {
protected:
  void SetUp() override {
    gBehaviourFactory.Install(&factory_);
    TQelObjRef component = fixture_.Create(eComponents, fixture_.scene, fSceneComponents, "watcher");
    component.SetInt(fComponentType, 8, smAlways);
    component.SetString(fComponentData, L"{}", smAlways);
    Start();
    click_ = control.GetGame().CreateObject(eActions, TQelObjRef(), -1, false);
    control.GetGame().GetGameObjectRef().SetLink(fGameLeftClickAction, click_, false);
  }
  ~HallRouting() override {
    ClearActions();
    gBehaviourFactory.Install(nullptr);
  }

  TRecordingFactory factory_;
  TQelObjRef click_;
};

TEST_F(HallRouting, TheScenesBehavioursHearEachKindInTheirOwnTerms) {
  struct Case {
    int kind, type, button;
  } cases[] = {
      {kMouseMove, 2, 0},       {kMouseLeftDoubleClick, 5, 0}, {kMouseLeftDown, 3, 0},   {kMouseLeftUp, 4, 0},
      {kMouseLeftHold, 2, 0},   {kMouseLeftHolding, 2, 0},     {kMouseRightDoubleClick, 5, 1},
      {kMouseRightDown, 3, 1},  {kMouseRightUp, 4, 1},         {kMouseMiddleDown, 3, 2}, {kMouseMiddleUp, 4, 2},
      {kMouseWheelUp, 6, 0},    {kMouseWheelDown, 7, 0},
  };
  for (const Case& c : cases) {
    factory_.events.clear();
    control.MouseMoveHandler(c.kind, TPoint(70, 80));
    ASSERT_EQ(factory_.events.size(), 1u) << c.kind;
    EXPECT_EQ(factory_.events[0].type, c.type) << c.kind;
    EXPECT_EQ(factory_.events[0].button, c.button) << c.kind;
    EXPECT_EQ(factory_.events[0].x, 70);
    EXPECT_EQ(factory_.events[0].y, 80);
  }
}

TEST_F(HallRouting, ATextPanelThatTakesAClickEndsItsRouting) {
  TTakingPane pane, behind;
  control.GetTextPanes() = {&pane, &behind};
  control.MouseMoveHandler(kMouseLeftUp, TPoint(10, 10));
  EXPECT_FALSE(IsActionRunning(click_));
  EXPECT_TRUE(factory_.events.empty());
  EXPECT_EQ(pane.kinds, (std::vector<int>{kMouseLeftUp}));
  EXPECT_TRUE(behind.kinds.empty());

  // A move the panel takes still reaches the behaviours.
  control.MouseMoveHandler(kMouseMove, TPoint(20, 20));
  EXPECT_EQ(factory_.events.size(), 1u);
  EXPECT_EQ(pane.kinds.back(), kMouseMove);
  pane.takes = behind.takes = false;
  control.MouseMoveHandler(kMouseLeftUp, TPoint(30, 30));
  EXPECT_TRUE(IsActionRunning(click_));
  EXPECT_EQ(behind.kinds, (std::vector<int>{kMouseLeftUp}));
  EXPECT_EQ(factory_.events.size(), 2u);
  control.GetTextPanes().clear();
}

}  // namespace
