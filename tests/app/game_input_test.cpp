/*
 * Feeds mouse, key and controller input to a game control and checks what it changes: the
 * character's walk target, the running actions, the hovered entity or the selected savegame slot.
 * Input takes one of two ways. Either an SDL event is queued and one frame of the pump hands it
 * through TControlClient to the control, or a test calls the control's handler directly and leaves
 * the pump out. Results are read back from database fields and from the session's action list.
 * GameInput builds a bare scene and character by hand, while HallInput starts a whole hall first.
 */
#include "app/game_input.h"

#include "actions/action_game_control.h"
#include "actions/running_actions.h"
#include "app/console_input.h"
#include "app/cursor_control.h"
#include "app/engine.h"
#include "app/frame_pump.h"
#include "app/game_control.h"
#include "app/services/game_interaction_services.h"
#include "base/clock.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/animation_rect.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/interface.h"
#include "tests/app/frame_client_recorder.h"
#include "tests/app/fresh_input.h"
#include "tests/app/running_hall.h"
#include "tests/app/x11_input_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The frame pump's deliveries go on to the game control as the player's own client sends them.
class TControlClient : public TFrameClientRecorder {
public:
  // The recorder gets the engine out of the control, so the control must be fully constructed
  // before this client is.
  explicit TControlClient(TGameControl& control) : TFrameClientRecorder(control.GetEngine()), control_(control) {}
  // Replaces the recorder's own handling: the base is not called, and the arguments go on
  // unchanged.
  void KeyEvent(int kind, const TString& text, int key, int modifiers, bool repeat) override {
    control_.KeyEventHandler(kind, text, key, modifiers, repeat);
  }
  void MouseMove(int kind, TPoint cursor) override { control_.MouseMoveHandler(kind, cursor); }

private:
  // Not owned; the control has to outlive the client.
  TGameControl& control_;
};

// A running scene with the current character on it; left clicks send it to the cursor.
class GameInput : public testing::Test {
protected:
  // Sets up the conditions under which a left click walks: a current scene, a current character
  // standing on it, and the left-click behaviour at 1. TapsThatMustNotWalk takes these away one by
  // one.
  GameInput() {
    StartWithFreshInput(engine_);
    scene_ = db_.CreateObject(eScenes, TQelObjRef(), -1, false);
    control_.GetSceneControl()->SetCurrentSceneData(scene_);
    character_ = db_.CreateObject(eCharacters, TQelObjRef(), -1, false);
    character_.SetLink(fCharacterScene, scene_, false);
    // A marker for "not sent anywhere". No test here clicks at (-1, -1), so finding it unchanged
    // proves that no walk was started.
    character_.SetPoint(fCharacterDestination, TPoint(-1, -1), smChangedSilent);
    game_.SetLink(fGameCurrentCharacter, character_, false);
    game_.SetInt(fGameLeftClickBehaviour, 1, smChangedSilent);
  }
  // This body runs before the members are destroyed, so the actions are cleared while the control
  // and its database still exist. SDL_Quit also drops events still in the queue, which would
  // otherwise reach the next test.
  ~GameInput() override {
    control_.GetSession().actions.ClearActions();
    SDL_Quit();
  }

  // Queues one event and runs one frame, so its effects can be checked as soon as this returns.
  // SDL_PushEvent takes a non-const pointer, hence the local copy; the queue then holds a copy of
  // its own.
  void Frame(const SDL_Event& event) {
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
    FrameCallback(&engine_);
  }
  // A press and a release in two separate frames. Only the type changes in between, so both carry
  // the same button, position and click count.
  void Tap(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Frame(e);
    e.type = SDL_MOUSEBUTTONUP;
    Frame(e);
  }
  // Fills in just the type and the key symbol; the modifiers and the repeat flag stay zero from
  // the initialiser.
  void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    Frame(e);
  }
  // An action without parent or parts. The tests need no more than its identity, to ask whether it
  // is running or still linked.
  TQelObjRef Action() { return db_.CreateObject(eActions, TQelObjRef(), -1, false); }

  // Declaration order matters from here on: the control takes the engine, the client takes the
  // control, and db_ and game_ reach into the control's game. Destruction runs the other way
  // round.
  TEngine engine_;
  TGameControl control_{engine_};
  TControlClient client_{control_};
  TQuenvalineGame& db_ = control_.GetGame();
  TQelObjRef game_ = db_.GetGameObjectRef();
  TQelObjRef scene_, character_;
};

TEST_F(GameInput, ATapOnTheGroundSendsTheCharacterThereAndStartsTheClickAction) {
  const TQelObjRef click = Action();
  game_.SetLink(fGameLeftClickAction, click, false);
  SleepMs(460);  // past the double-click time, counted from the fixture's start
  Tap(400, 300);
  EXPECT_EQ(character_.GetPoint(fCharacterDestination), TPoint(400, 300));
  // No move event came before the tap, so the position was taken from the button events, and
  // unscaled: (400, 300) in SDL is (400, 300) in the game.
  EXPECT_EQ(control_.GetCursorPosition(), TPoint(400, 300));
  EXPECT_TRUE(control_.GetSession().actions.IsActionRunning(click));
}

// Each case breaks one condition, taps, and is then undone by the lines at the end of the loop. A
// new case needs its own undo there, or it would keep the later taps from walking and hide their
// failures.
TEST_F(GameInput, TapsThatMustNotWalk) {
  struct Case {
    const char* name;
    std::function<void()> set;
  } cases[] = {
      {"engine paused", [this] { engine_.pauseEngineUpdate = true; }},
      {"walking off", [this] { game_.SetInt(fGameLeftClickBehaviour, 0, smChangedSilent); }},
      {"character elsewhere", [this] { character_.SetLink(fCharacterScene, Action(), false); }},
      {"game hides the cursor", [this] { control_.GetCursorControl().interaction = false; }},
      {"locked while talking",
       [this] {
         // The lock needs both values, the game's flag and the character's animation state. The
         // loop's end lifts just the flag; the state stays at 4.
         game_.SetInt(fGameDisableInteractionDuringAnim, 1, smChangedSilent);
         character_.SetInt(fCharacterAnimState, 4, smChangedSilent);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    Tap(200, 100);
    // The destination is never put back, so after one tap that does walk, the later cases fail as
    // well. The first failing trace is the one to look at.
    EXPECT_EQ(character_.GetPoint(fCharacterDestination), TPoint(-1, -1));
    engine_.pauseEngineUpdate = false;
    game_.SetInt(fGameLeftClickBehaviour, 1, smChangedSilent);
    character_.SetLink(fCharacterScene, scene_, false);
    control_.GetCursorControl().interaction = true;
    game_.SetInt(fGameDisableInteractionDuringAnim, 0, smChangedSilent);
  }
}

// The cleared link is the sign of a skip. Pressing Escape must leave it, and so must releasing
// another key; the release of Escape clears it.
TEST_F(GameInput, EscapeSkipsTheCutsceneOnKeyUpOnly) {
  const TQelObjRef cutscene = Action();
  game_.SetLink(fGameCutsceneAction, cutscene, false);
  // The cutscene is made a running action as well as the linked one, as it would be in the middle
  // of a cutscene.
  control_.GetSession().actions.AddAction(cutscene);
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  EXPECT_EQ(game_.GetLink(fGameCutsceneAction), cutscene);
  Key(SDL_KEYUP, SDLK_a);
  EXPECT_EQ(game_.GetLink(fGameCutsceneAction), cutscene);
  Key(SDL_KEYUP, SDLK_ESCAPE);
  EXPECT_TRUE(game_.GetLink(fGameCutsceneAction).IsNull());
}

TEST_F(GameInput, KeyBindingsRunOnTheirKindWhenNothingHoldsThemBack) {
  const TQelObjRef bound = Action();
  // The initialiser gives the key code, the skipsText flag, the event kind and the action, in that
  // order.
  control_.GetKeys().GetKeyBindings().push_back({SDLK_F5, false, eEvtKeyDown, bound});
  Key(SDL_KEYUP, SDLK_F5);
  EXPECT_FALSE(control_.GetSession().actions.IsActionRunning(bound));
  // The right key and the right kind, but a hidden cursor holds the binding back. The same press
  // runs it once the flag is off again, so nothing else was in the way.
  game_.SetBool(fGameHideCursor, true, smChangedSilent);
  Key(SDL_KEYDOWN, SDLK_F5);
  EXPECT_FALSE(control_.GetSession().actions.IsActionRunning(bound));
  game_.SetBool(fGameHideCursor, false, smChangedSilent);
  Key(SDL_KEYDOWN, SDLK_F5);
  EXPECT_TRUE(control_.GetSession().actions.IsActionRunning(bound));
}

TEST_F(GameInput, ABindingWaitsForAnOpenDialogUnlessTheGameLetsItRun) {
  const TQelObjRef bound = Action();
  control_.GetKeys().GetKeyBindings().push_back({SDLK_F5, false, eEvtKeyDown, bound});
  control_.OpenDialog(db_.CreateObject(eDialogs, TQelObjRef(), -1, false));
  // Called on the key handler itself, so neither the pump nor a console plays a part. The dialog
  // stays open for both calls; the flag set between them makes the difference.
  control_.GetKeys().RunKeyBinding(eEvtKeyDown, SDLK_F5);
  EXPECT_FALSE(control_.GetSession().actions.IsActionRunning(bound));
  game_.SetBool(fGameExecuteActionsDuringDialog, true, smChangedSilent);
  control_.GetKeys().RunKeyBinding(eEvtKeyDown, SDLK_F5);
  EXPECT_TRUE(control_.GetSession().actions.IsActionRunning(bound));
}

TEST_F(GameInput, WithADialogOpenARightClickNeitherWalksNorStartsItsAction) {
  const TQelObjRef right = Action();
  game_.SetLink(fGameRightClickAction, right, false);
  game_.SetInt(fGameRightClickBehaviour, 1, smChangedSilent);
  const TQelObjRef dialog = db_.CreateObject(eDialogs, TQelObjRef(), -1, false);
  control_.OpenDialog(dialog);
  // Despite its name the handler takes button events too and tells them apart by kind.
  control_.MouseMoveHandler(eEvtMouseRightButtonUp, TPoint(300, 200));
  EXPECT_EQ(control_.GetCurrentDialog(), dialog);
  EXPECT_FALSE(control_.GetSession().actions.IsActionRunning(right));
  EXPECT_EQ(character_.GetPoint(fCharacterDestination), TPoint(-1, -1));
  // The same click after closing both walks and starts the action, which shows that the dialog
  // alone stopped the first one.
  control_.CloseDialog();
  control_.MouseMoveHandler(eEvtMouseRightButtonUp, TPoint(300, 200));
  EXPECT_TRUE(control_.GetSession().actions.IsActionRunning(right));
  EXPECT_EQ(character_.GetPoint(fCharacterDestination), TPoint(300, 200));
}

TEST(ControllerInput, AxesAndButtonsAsKeyCodes) {
  // SDL axes reach from -32768 to 32767, one step further on the negative side, yet both ends must
  // come out as a full 100.
  EXPECT_EQ(ControllerAxisPercent(-32768), -100);
  EXPECT_EQ(ControllerAxisPercent(32767), 100);
  EXPECT_EQ(ControllerAxisPercent(16384), 50);
  EXPECT_EQ(ControllerAxisPercent(-16384), -50);
  EXPECT_EQ(ControllerAxisPercent(0), 0);
  EXPECT_EQ(GetControllerAxisName(SDL_CONTROLLER_AXIS_LEFTX), L"LEFTX");
  EXPECT_EQ(GetControllerAxisName(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), L"TRIGGERRIGHT");
  // SDL numbers the axes 0 to 5, so 6 is one past the last and -1 one before the first; both give
  // an empty name.
  EXPECT_EQ(GetControllerAxisName(6), L"");
  EXPECT_EQ(GetControllerAxisName(-1), L"");
  EXPECT_EQ(ControllerButtonKeyCode(SDL_CONTROLLER_BUTTON_A), 1000001);
}

// The cases agree with a step of speed / 15, times size / 100, times direction / 100. For speed
// 150 and size 100 that is 10 pixels, so a direction of (-70, 70) leads from (100, 200) to (93,
// 207); size 50 halves the step to 5. The target is not clamped to the scene and may turn
// negative.
TEST(ControllerInput, TheWalkTargetIsAStepOfTheCharactersSpeed) {
  struct Case {
    TPoint position;
    int speed;
    float size;
    TPoint direction, target;
  } cases[] = {
      {{100, 200}, 150, 100.0f, {100, 0}, {110, 200}},
      {{100, 200}, 150, 100.0f, {-70, 70}, {93, 207}},
      {{100, 200}, 150, 50.0f, {0, -100}, {100, 195}},
      {{5, 5}, 300, 100.0f, {-100, 0}, {-15, 5}},  // off the left edge
      {{100, 200}, 0, 100.0f, {100, 100}, {100, 200}},
      {{100, 200}, 150, 100.0f, {0, 0}, {100, 200}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ControllerWalkTarget(c.position, c.speed, c.size, c.direction), c.target)
        << c.direction.x << "," << c.direction.y << " size " << c.size;
}

TEST_F(GameInput, ControllerButtonsRunTheBindingsOfTheirKeyCodes) {
  const TQelObjRef bound = Action();
  // The binding holds the converted key code while the calls below pass the plain SDL button, so
  // the control has to do the same conversion. It waits for the release, and the press must not
  // run it.
  control_.GetKeys().GetKeyBindings().push_back({ControllerButtonKeyCode(SDL_CONTROLLER_BUTTON_B), false, eEvtControllerKeyUp, bound});
  control_.OnControllerButtonDown(3, SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(control_.GetSession().actions.IsActionRunning(bound));
  control_.OnControllerButtonUp(3, SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(control_.GetSession().actions.IsActionRunning(bound));
}

// Every animated entity shows a frame over the whole screen.
struct TScreenFrame : TAnimationFrameSource {
  // These three report that they have nothing, which leaves GetSkeletonRect as the one source of a
  // size.
  bool GetFramePicture(TGAnimation*, TPoint&, int32_t&, int32_t&) override { return false; }
  TQuenvalineObject* GetAnimationData(TGAnimation*) override { return nullptr; }
  bool ProjectModel(TGAnimation*, const TRect&, TRect&) override { return false; }
  bool GetSkeletonRect(TGAnimation*, TRect& rect) override {
    // TRect takes a position and a size, so this spans -5000 to 5000 both ways and covers the
    // points the tests use.
    rect = TRect(-5000, -5000, 10000, 10000);
    return true;
  }
};

class HallInput : public RunningHall {
protected:
  // The services hold a plain pointer to frame_, which is taken back here before the member is
  // destroyed. Doing so without an earlier Install changes nothing.
  ~HallInput() override { GetRegistry().GetServices().animationFrames.Install(nullptr); }
  // A command is an object of the buttons table. The meanings of use 0, 1 and 2 are named in the
  // cases of the first test below.
  TQelObjRef Command(int use, bool onCurrent) {
    TQelObjRef command = control.GetGame().CreateObject(eButtons, TQelObjRef(), -1, false);
    command.SetInt(fButtonUse, use, smAlways);
    command.SetBool(fButtonUseOnCurrentCharacter, onCurrent, smAlways);
    return command;
  }
  /// Starts the hall with the hero on its scene, drawn over the whole screen; his entity.
  EntityId StartWithHeroOverTheScreen() {
    // Changes through fixture_ are made before Start; after it the tests work on the control's own
    // game.
    fixture_.hero.SetBool(fCharacterActive, true, smAlways);
    Start();
    GetRegistry().GetServices().animationFrames.Install(&frame_);
    const EntityId hero = HeroEntity();
    TEntityRegistry& registry = GetRegistry();
    // Merely a non-null marker, not a real animation. TScreenFrame ignores the pointer it is
    // handed, and nothing may dereference it.
    TGAnimation* shown = reinterpret_cast<TGAnimation*>(&frame_);
    // The entity may have an animation component from the start already; then its pointer is
    // swapped rather than a second component added.
    if (RAnimation* animation = registry.Get<RAnimation>(hero)) animation->animation = shown;
    else registry.Emplace<RAnimation>(hero, RAnimation{shown});
    // Standing on the scene is the characters' services' work, not installed here.
    registry.SetParent(hero, control.GetSceneControl()->GetSceneEntity());
    return hero;
  }

  TScreenFrame frame_;
};

TEST_F(HallInput, TheCurrentCharacterIsHoveredOnlyByCommandsMeantForIt) {
  const EntityId hero = StartWithHeroOverTheScreen();
  struct Case {
    const char* name;
    int use;
    bool onCurrent;
    bool hovered;
  } cases[] = {
      {"objects and characters", 0, false, false},
      {"characters", 1, false, false},
      {"characters, this one too", 1, true, true},
      {"everything, this one too", 0, true, true},
      {"objects only", 2, true, false},
  };
  TQelObjRef game = control.GetGame().GetGameObjectRef();
  for (const Case& c : cases) {
    game.SetLink(fGameActiveCommand, Command(c.use, c.onCurrent), false);
    // The hover is worked out on a mouse move, so one is sent after each change of command, even
    // though the point stays the same.
    control.MouseMoveHandler(eEvtMouseMove, TPoint(640, 360));
    // A false case demands just that the hero is not hovered; something else may be.
    EXPECT_EQ(control.GetInteraction().GetHoverEntity() == hero, c.hovered) << c.name;
  }
}

// An interface over the hero hides him unless the game hides the interfaces, always or in a
// menu; the interaction's own lookup finds what the mouse move hovers.
TEST_F(HallInput, HiddenInterfacesLetTheSceneUnderThemBeHovered) {
  const EntityId hero = StartWithHeroOverTheScreen();
  TQelObjRef game = control.GetGame().GetGameObjectRef();
  // With this command the hero can be hovered, as the test above shows, so a miss here is due to
  // the interface.
  game.SetLink(fGameActiveCommand, Command(0, true), false);
  TQelObjRef data = control.GetGame().CreateObject(eInterfaces, game, fGameInterfaces, false);
  data.SetBool(fInterfaceVisible, true, smAlways);
  auto interface = std::make_unique<TGInterface>(control.GetInterfaceContext(), data);
  // Covers 1280 by 720, so the cursor at (640, 360) lies within it.
  interface->SetBorder({{0, 0}, {1280, 0}, {1280, 720}, {0, 720}});
  // The visible list holds plain pointers and the other list owns the interface. The pointer must
  // be taken before the move, which leaves the local empty.
  control.GetVisibleInterfaces().push_back(interface.get());
  control.GetInterfaces().push_back(std::move(interface));
  // The hero is expected when hide is set, or when menu and autoHideInMenu are both set; either of
  // these two alone is not enough.
  struct Case {
    bool menu, autoHideInMenu, hide, heroHovered;
  } cases[] = {
      {false, false, false, false}, {true, false, false, false}, {true, true, false, true},
      {false, true, false, false},  {false, false, true, true},
  };
  TGameInteractionServices services(control);
  for (const Case& c : cases) {
    Scene().SetBool(fSceneIsMenu, c.menu, smAlways);
    game.SetBool(fGameAutoHideInterfacesInMenu, c.autoHideInMenu, smAlways);
    game.SetBool(fGameHideInterfaces, c.hide, smAlways);
    control.MouseMoveHandler(eEvtMouseMove, TPoint(640, 360));
    SCOPED_TRACE(testing::Message() << "menu " << c.menu << ", auto hide " << c.autoHideInMenu << ", hide " << c.hide);
    EXPECT_EQ(control.GetInteraction().GetHoverEntity() == hero, c.heroHovered);
    EXPECT_EQ(services.FindEntityAtCursor(), control.GetInteraction().GetHoverEntity());
  }
}

TEST_F(HallInput, AClickInAMenuSelectsTheSavegameSlotUnderIt) {
  fixture_.scene.SetBool(fSceneIsMenu, true, smAlways);
  // Position and size again: slot 0 covers y from 100 to 150 and slot 1 from 200 to 250, both for
  // x from 100 to 300. A click at (150, 220) therefore picks slot 1.
  fixture_.scene.SetRectList(fSceneSavegameAreas, {TRect(100, 100, 200, 50), TRect(100, 200, 200, 50)}, smAlways);
  Start();
  EXPECT_EQ(Scene().GetSelectedSavegameIndex(), -1);
  control.MouseMoveHandler(eEvtMouseLeftButtonUp, TPoint(150, 220));
  EXPECT_EQ(Scene().GetSelectedSavegameIndex(), 1);
  control.MouseMoveHandler(eEvtMouseRightButtonUp, TPoint(150, 120));
  EXPECT_EQ(Scene().GetSelectedSavegameIndex(), 0);
  // A click at y 180 hits neither slot and keeps the last selection instead of going back to -1.
  control.MouseMoveHandler(eEvtMouseLeftButtonUp, TPoint(150, 180));  // between the slots
  EXPECT_EQ(Scene().GetSelectedSavegameIndex(), 0);
  control.MouseMoveHandler(eEvtMouseLeftButtonDown, TPoint(150, 220));  // a press is no click
  EXPECT_EQ(Scene().GetSelectedSavegameIndex(), 0);
}

// A console that takes the keys it is told to.
class TFakeConsole : public TConsoleInput {
public:
  // Notes the kind before deciding, so refused keys are seen too. Returning true keeps the key
  // from the bindings.
  bool HandleInput(int kind, const TString&, int keyCode, int) override {
    seen.push_back(kind);
    return keyCode == taken;
  }
  void Draw() override {}
  void DrawDebugOverlays() override {}
  void ChooseMargins() override {}
  int taken = 0;
  std::vector<int> seen;
};

TEST_F(GameInput, TheTextConsoleSeesEveryKeyFirstAndKeepsWhatItTakes) {
  const TQelObjRef bound = Action();
  control_.GetKeys().GetKeyBindings().push_back({SDLK_F5, false, eEvtKeyDown, bound});
  control_.GetKeys().GetKeyBindings().push_back({SDLK_F6, false, eEvtKeyDown, Action()});
  TFakeConsole console;
  console.taken = SDLK_F6;
  control_.SetConsole(&console);
  Key(SDL_KEYDOWN, SDLK_F6);
  // Index 1 is the F6 binding pushed second; its action has no variable of its own.
  EXPECT_FALSE(control_.GetSession().actions.IsActionRunning(control_.GetKeys().GetKeyBindings()[1].action));
  Key(SDL_KEYDOWN, SDLK_F5);
  EXPECT_TRUE(control_.GetSession().actions.IsActionRunning(bound));
  control_.OnControllerButtonDown(0, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(console.seen, (std::vector<int>{eEvtKeyDown, eEvtKeyDown, eEvtControllerKeyDown}));
  // The console is a local that dies before the control does, so it is detached first.
  control_.SetConsole(nullptr);
}

// Real X11 input, sent by xdotool into a window of ours.
class RealInput : public GameInput {
protected:
  // Skipping and asserting belong here and not in a constructor: googletest leaves out the test
  // body after either of them in SetUp.
  void SetUp() override {
    if (!TX11InputWindow::HaveX11()) GTEST_SKIP() << "needs an X server (SDL_VIDEODRIVER=x11)";
    ASSERT_TRUE(window_.Open("input")) << SDL_GetError();
  }
  // In the calls here ms is longer than the sleep inside the command, for example 1400 against 0.6
  // seconds.
  void Send(const std::string& arguments, int ms) {
    EXPECT_EQ(window_.Send(arguments, ms), 0) << arguments;
  }

  // Destroyed before the base destructor runs, so the window is gone by the time of SDL_Quit.
  TX11InputWindow window_{engine_};
};

TEST_F(RealInput, ClicksAndKeysActAsPushedEventsDo) {
  Send(window_.MoveTo(50, 60) + " sleep 0.6 click 1", 1400);
  EXPECT_EQ(character_.GetPoint(fCharacterDestination), TPoint(50, 60));

  const TQelObjRef cutscene = Action();
  game_.SetLink(fGameCutsceneAction, cutscene, false);
  control_.GetSession().actions.AddAction(cutscene);
  // Press and release are sent apart so that the link can be checked while the key is still down.
  Send("keydown Escape sleep 0.3", 800);
  EXPECT_EQ(game_.GetLink(fGameCutsceneAction), cutscene);
  Send("keyup Escape", 600);
  EXPECT_TRUE(game_.GetLink(fGameCutsceneAction).IsNull());
}

}  // namespace
