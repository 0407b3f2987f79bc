/*
 * Sends pointer events through TGameControl::MouseMoveHandler and checks who hears them, in which
 * order and with which type and button numbers. The listeners are behaviours attached to the game
 * object, component behaviours of a scene, an interface and a button, text panes, and the actions
 * linked to the game. The doubles only write down what reaches them, and the component recorders
 * share one list, so its order is the routing order. HallRouting sets the factory and builds its
 * data before Start(), then gives the running interface its place on the screen.
 */
#include "actions/action_game_control.h"
#include "actions/running_actions.h"
#include "app/behaviours.h"
#include "app/engine.h"
#include "app/frame_client.h"
#include "app/game_control.h"
#include "app/startup/player_services.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "lua/text_scroll_pane.h"
#include "scene/interaction_services.h"
#include "scene/interface.h"
#include "scene/interface_services.h"
#include "tests/app/running_hall.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RecordingBehaviour : public TCountedBehaviour {
public:
  // Counting references does nothing because the instance is a local of the test, which detaches
  // it itself.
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
  TEngine engine;
  TGameControl control{engine};
  TQuenvalineGame& db = control.GetGame();
  TQelObjRef game = db.GetGameObjectRef();
  RecordingBehaviour behaviour;
  control.GetGameBehaviours().Attach(behaviour, false);
  // The type and button are in the terms of the game's behaviours, which differ from those of the
  // scene's. A right release is type 3, button 1 here, but type 4, button 1 in the scene's table
  // further down.
  struct Case {
    int kind;
    int type, button;
    int clickField;  // the game action the control starts, 0 for none
  } cases[] = {
      {eEvtMouseLeftButtonDown, 3, 0, 0},          {eEvtMouseLeftButtonUp, 4, 0, fGameLeftClickAction},
      {eEvtMouseLeftButtonDoubleClick, 5, 0, fGameLeftDblClickAction},
      {eEvtMouseLeftButtonHold, 4, 0, fGameLeftHoldAction},
      {eEvtMouseRightButtonDown, 1, 0, 0},         {eEvtMouseRightButtonUp, 3, 1, fGameRightClickAction},
      {eEvtMouseRightButtonDoubleClick, 1, 0, 0},  {eEvtMouseMiddleButtonDown, 1, 0, 0},
      {eEvtMouseMiddleButtonUp, 4, 1, fGameMiddleClickAction},
      {eEvtMouseWheelUp, 6, 0, fGameMouseWheelUpAction},
      {eEvtMouseWheelDown, 7, 0, fGameMouseWheelDownAction},
      {eEvtMouseLeftButtonHolding, 1, 0, fGameLeftHoldingAction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each round starts with nothing running and with eight new actions, one on each click field,
    // so an action that runs afterwards was started by this round's event.
    control.GetSession().actions.ClearActions();
    std::vector<TQelObjRef> actions;
    for (int field : {fGameLeftClickAction, fGameLeftDblClickAction, fGameLeftHoldAction, fGameRightClickAction,
                      fGameMiddleClickAction, fGameMouseWheelUpAction, fGameMouseWheelDownAction, fGameLeftHoldingAction}) {
      actions.push_back(db.CreateObject(eActions, TQelObjRef(), -1, false));
      game.SetLink(field, actions.back(), false);
    }
    // Emptied for each case, so the size check below proves that one call gives exactly one event.
    behaviour.events.clear();
    control.MouseMoveHandler(c.kind, TPoint(30, 40));
    ASSERT_EQ(behaviour.events.size(), 1u);
    EXPECT_EQ(behaviour.events[0].type, c.type);
    EXPECT_EQ(behaviour.events[0].button, c.button);
    EXPECT_EQ(behaviour.events[0].x, 30);
    EXPECT_EQ(*control.GetMousePosition(), TPoint(30, 40));
    int running = 0;
    // Counts over all eight actions, so one started from the wrong field is noticed too. A left
    // release must give 1, the action on fGameLeftClickAction, and a left press must give 0.
    for (const TQelObjRef& action : actions) running += control.GetSession().actions.IsActionRunning(action) ? 1 : 0;
    EXPECT_EQ(running, c.clickField ? 1 : 0);
    if (c.clickField) {
      // The link was set anew in this round, so it leads to this round's action and not to one of
      // an earlier case.
      EXPECT_TRUE(control.GetSession().actions.IsActionRunning(game.GetLink(c.clickField)));
    }
  }
  // The move is tested apart from the table because it is checked through the cursor position as
  // well; behaviours hear it as type 2.
  control.MouseMoveHandler(eEvtMouseMove, TPoint(7, 8));
  EXPECT_EQ(control.GetCursorPosition(), TPoint(7, 8));
  EXPECT_EQ(behaviour.events.back().type, 2);
  // The behaviour is declared after the control and so is destroyed before it; it has to leave the
  // list while it still exists.
  control.GetGameBehaviours().Remove(behaviour, false);
  control.GetSession().actions.ClearActions();
}

// A component behaviour that records what it is told, of its kind, in one list for all.
struct TRecordedEvent : TBehaviourMouseEvent {
  // Which kind of owner the hearing component belongs to: scene, interface or button.
  TBehaviourBase base;
};

// Writes into a list owned by the factory, so the factory's list must still exist whenever an
// event arrives.
class TRecordingComponent : public TComponentBehaviour {
public:
  TRecordingComponent(std::vector<TRecordedEvent>& events, TBehaviourBase base) : events_(events), base_(base) {}
  void Awake() override {}
  void OnDestroy() override {}
  void Update(void*) override {}
  void FixedUpdate() override {}
  // The braces fill the inherited event part first and then the added base field.
  void MouseEvent(const TBehaviourMouseEvent& event) override { events_.push_back({event, base_}); }
  bool OverridesRender() override { return false; }

private:
  std::vector<TRecordedEvent>& events_;
  TBehaviourBase base_;
};

// Gives every component a recorder on the same list and passes on only the base. The objects and
// the entity are ignored, so two components of the same base cannot be told apart in the list.
class TRecordingFactory : public TBehaviourFactory {
public:
  std::unique_ptr<TComponentBehaviour> CreateComponentBehaviour(TQuenvalineObject*, TQuenvalineObject*, EntityId,
                                                                TBehaviourBase base) override {
    return std::make_unique<TRecordingComponent>(events, base);
  }
  std::vector<TRecordedEvent> events;
};

// Notes each kind it is offered whether or not it takes it; the answer is whatever the test has
// put in takes.
class TTakingPane : public TextScrollPane {
public:
  bool HandleMouse(int kind, const TPoint&) override {
    kinds.push_back(kind);
    return takes;
  }
  bool IsTiedToButton() const override { return false; }
  void Draw() override {}
  bool takes = true;
  std::vector<int> kinds;
};

// The hall and the hero's interface "bar" each have one script behaviour; a left click starts
// the game's click action.
class HallRouting : public RunningHall {
protected:
  void SetUp() override {
    control.GetComponentContext().behaviours = &factory_;
    Behaviour(fixture_.scene, fSceneComponents);
    TQelObjRef bar = fixture_.Create(eInterfaces, fixture_.game, fGameInterfaces, "bar");
    bar.SetBool(fInterfaceVisible, true, smAlways);
    TQelObjList shown;
    shown.PushBack(bar.Get());
    // The hero's list holds only this interface, which the check for one visible interface after
    // Start() relies on.
    fixture_.hero.SetLinkList(fCharacterInterfaces, shown, false);
    Behaviour(bar, fInterfaceComponents);
    TQelObjRef area = fixture_.Create(eButtons, bar, fInterfaceButtons, "area");
    area.SetInt(fButtonType, 4, smAlways);  // an action area
    area.SetPointList(fButtonPolygon, {{0, 0}, {49, 0}, {49, 49}, {0, 49}}, smAlways);
    Behaviour(area, fButtonComponents);
    Start();
    ASSERT_EQ(control.GetVisibleInterfaces().size(), 1u);
    TGInterface& running = *control.GetVisibleInterfaces()[0];
    // The interface covers x 0 to 99 and y 0 to 49, the button only x 0 to 49 of that. So (20, 30)
    // is on both, (80, 30) on the interface alone, and (200, 300) on neither.
    running.SetBorder({{0, 0}, {99, 0}, {99, 49}, {0, 49}});
    running.SetPosition(TPoint(0, 0));
    click_ = control.GetGame().CreateObject(eActions, TQelObjRef(), -1, false);
    control.GetGame().GetGameObjectRef().SetLink(fGameLeftClickAction, click_, false);
  }
  // A test may end with the click action still running; it is cleared here, before the base
  // fixture takes the hall down.
  ~HallRouting() override { control.GetSession().actions.ClearActions(); }
  void Behaviour(const TQelObjRef& owner, int32_t field) {
    TQelObjRef component = fixture_.Create(eComponents, owner, field, "watcher");
    component.SetInt(fComponentType, 8, smAlways);
    component.SetString(fComponentData, L"{}", smAlways);
  }

  TRecordingFactory factory_;
  TQelObjRef click_;
};

TEST_F(HallRouting, TheScenesBehavioursHearEachKindInTheirOwnTerms) {
  // The button is 0 for left, 1 for right and 2 for middle, and also 0 for moves and wheel steps.
  // The two hold kinds arrive as plain moves, type 2.
  struct Case {
    int kind, type, button;
  } cases[] = {
      {eEvtMouseMove, 2, 0},              {eEvtMouseLeftButtonDoubleClick, 5, 0}, {eEvtMouseLeftButtonDown, 3, 0},
      {eEvtMouseLeftButtonUp, 4, 0},      {eEvtMouseLeftButtonHold, 2, 0},        {eEvtMouseLeftButtonHolding, 2, 0},
      {eEvtMouseRightButtonDoubleClick, 5, 1}, {eEvtMouseRightButtonDown, 3, 1},  {eEvtMouseRightButtonUp, 4, 1},
      {eEvtMouseMiddleButtonDown, 3, 2},  {eEvtMouseMiddleButtonUp, 4, 2},        {eEvtMouseWheelUp, 6, 0},
      {eEvtMouseWheelDown, 7, 0},
  };
  for (const Case& c : cases) {
    factory_.events.clear();
    // With y at 80 the point lies below the interface, whose border ends at 49, so the scene's
    // component is the only one to hear.
    control.MouseMoveHandler(c.kind, TPoint(70, 80));
    ASSERT_EQ(factory_.events.size(), 1u) << c.kind;
    EXPECT_EQ(factory_.events[0].base, kSceneBehaviour);
    EXPECT_EQ(factory_.events[0].type, c.type) << c.kind;
    EXPECT_EQ(factory_.events[0].button, c.button) << c.kind;
    EXPECT_EQ(factory_.events[0].x, 70);
    EXPECT_EQ(factory_.events[0].y, 80);
  }
}

TEST_F(HallRouting, TheInterfaceAndTheButtonUnderTheCursorHearAfterTheScene) {
  control.MouseMoveHandler(eEvtMouseMove, TPoint(20, 30));
  // Drops what the move onto the button caused, so the three events counted next all come from the
  // release.
  factory_.events.clear();
  control.MouseMoveHandler(eEvtMouseRightButtonUp, TPoint(20, 30));
  ASSERT_EQ(factory_.events.size(), 3u);
  const TBehaviourBase order[] = {kSceneBehaviour, kInterfaceBehaviour, kButtonBehaviour};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(factory_.events[i].base, order[i]) << i;
    EXPECT_EQ(factory_.events[i].type, 4) << i;
    EXPECT_EQ(factory_.events[i].button, 1) << i;
  }
  // Beside the button on the interface, then off it.
  factory_.events.clear();
  control.MouseMoveHandler(eEvtMouseMove, TPoint(80, 30));
  // At x 80 the cursor is past the button but still on the interface, so scene and interface hear.
  // The list is not emptied before the next move, which adds one event for the scene: 2 + 1 = 3.
  EXPECT_EQ(factory_.events.size(), 2u);
  control.MouseMoveHandler(eEvtMouseMove, TPoint(200, 300));
  EXPECT_EQ(factory_.events.size(), 3u);
}

TEST_F(HallRouting, TheButtonHearsTheCursorEnterAndLeaveBesideTheMoves) {
  // The test above runs without these services, and its move off the button to (80, 30) brings no
  // leave event.
  TPlayerServices services(control);
  control.MouseMoveHandler(eEvtMouseMove, TPoint(20, 30));
  control.MouseMoveHandler(eEvtMouseMove, TPoint(200, 300));
  // Type 0 is the cursor entering and 1 its leaving; both come before the scene hears the move
  // that caused them. The first move gives the first four entries, the second the last two, as the
  // interface is no longer under the cursor.
  struct Heard {
    TBehaviourBase base;
    int32_t type;
  } expected[] = {
      {kButtonBehaviour, 0}, {kSceneBehaviour, 2}, {kInterfaceBehaviour, 2}, {kButtonBehaviour, 2},
      {kButtonBehaviour, 1}, {kSceneBehaviour, 2},
  };
  ASSERT_EQ(factory_.events.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(factory_.events[i].base, expected[i].base) << i;
    EXPECT_EQ(factory_.events[i].type, expected[i].type) << i;
  }
}

TEST_F(HallRouting, ATextPanelThatTakesAClickEndsItsRouting) {
  TTakingPane pane, behind;
  // Panes are asked in list order. Both are locals of this test, so the list is emptied at the
  // end, before they go.
  control.GetTextPanes() = {&pane, &behind};
  control.MouseMoveHandler(eEvtMouseLeftButtonUp, TPoint(210, 210));
  EXPECT_FALSE(control.GetSession().actions.IsActionRunning(click_));
  EXPECT_TRUE(factory_.events.empty());
  EXPECT_EQ(pane.kinds, (std::vector<int>{eEvtMouseLeftButtonUp}));
  EXPECT_TRUE(behind.kinds.empty());

  // A move the panel takes still reaches the behaviours.
  control.MouseMoveHandler(eEvtMouseMove, TPoint(220, 220));
  EXPECT_EQ(factory_.events.size(), 1u);
  EXPECT_EQ(pane.kinds.back(), eEvtMouseMove);
  // With both panes declining, the same kind of click goes the whole way: second pane, behaviours
  // and click action.
  pane.takes = behind.takes = false;
  control.MouseMoveHandler(eEvtMouseLeftButtonUp, TPoint(230, 230));
  EXPECT_TRUE(control.GetSession().actions.IsActionRunning(click_));
  // One entry only: the first click and the move were both taken by the pane in front and never
  // got here.
  EXPECT_EQ(behind.kinds, (std::vector<int>{eEvtMouseLeftButtonUp}));
  EXPECT_EQ(factory_.events.size(), 2u);
  control.GetTextPanes().clear();
}

}  // namespace
