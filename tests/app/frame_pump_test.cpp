/*
 * Feeds SDL events to the frame pump and checks what its frame client is told: mouse and touch
 * kinds, keys, pauses, life cycle events, the order of work in a frame and the way it shuts down.
 * Many events are made by hand, pushed into SDL's queue and taken by one FrameCallback; the last
 * classes send real X11 input through xdotool. Focus, pauses, pointer state and hold time live in
 * the shared engine, so tests set them between frames and read some of them back. Clicks, holds
 * and gestures depend on time, which is why some tests wait or set timestamps.
 */
#include "app/frame_pump.h"
#include "app/engine.h"
#include "app/startup/startup.h"
#include "base/clock.h"
#include "graphics/renderer.h"
#include "graphics/startupservices.h"
#include "tests/app/frame_client_recorder.h"
#include "tests/app/fresh_input.h"
#include "tests/app/x11_input_window.h"
#include "tests/support/support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

class FramePump : public testing::Test {
protected:
  FramePump() { StartWithFreshInput(engine_); }
  // SDL goes down before the client and the engine are destroyed, since the destructor's body runs
  // ahead of the members.
  ~FramePump() override { SDL_Quit(); }

  // One event, then the frame that takes it.
  void Frame(const SDL_Event& event) {
    // SDL_PushEvent stamps the event it is given with the current time, so it gets a copy.
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
    FrameCallback(&engine_);
  }
  static SDL_Event Button(bool down, int button, int clicks) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.clicks = static_cast<Uint8>(clicks);
    e.button.x = 640;
    e.button.y = 360;
    return e;
  }
  static SDL_Event Finger(Uint32 type, float x, float y, int id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    return e;
  }
  // Lets the click stopwatch run past the double-click time.
  static void WaitPastDoubleClick() { SleepMs(460); }

  TEngine engine_;
  TFrameClientRecorder client{engine_};
};

TEST_F(FramePump, LeftClicksApartAreUpsCloseOrEvenCountedAreDoubleClicks) {
  WaitPastDoubleClick();
  Frame(Button(true, SDL_BUTTON_LEFT, 1));
  Frame(Button(false, SDL_BUTTON_LEFT, 1));
  Frame(Button(true, SDL_BUTTON_LEFT, 1));
  Frame(Button(false, SDL_BUTTON_LEFT, 1));
  // SDL's second press of a double click is no new press.
  Frame(Button(true, SDL_BUTTON_LEFT, 2));
  // The second release follows the first within milliseconds, so it is a double click although SDL
  // counted one click; the press counted as 2 adds no kind.
  EXPECT_EQ(client.MouseKinds(), (std::vector<int>{eEvtMouseLeftButtonDown, eEvtMouseLeftButtonUp, eEvtMouseLeftButtonDown,
                                                    eEvtMouseLeftButtonDoubleClick}));
  WaitPastDoubleClick();
  client.mouse.clear();
  Frame(Button(false, SDL_BUTTON_LEFT, 2));
  EXPECT_EQ(client.MouseKinds(), std::vector<int>{eEvtMouseLeftButtonDoubleClick});
  EXPECT_EQ(client.mouse.back().cursor, TPoint(640, 360));
}

// The verdict of a release comes from the times SDL gave the events, not from when a frame
// took them: here the times are set by hand and the frames run long after.
TEST_F(FramePump, ReleasesAreToldApartByTheirEventTimes) {
  struct Case {
    Uint32 firstUp, secondDown, secondUp;
    int secondClicks;
    int want;
  };
  // The gap runs from release to release: 1449 - 1000 = 449 ms still is a double click, 450 is
  // not. A hold runs from press to release: 4000 - 3000 = 1000 ms is one, 999 is not.
  const Case cases[] = {
      {1000, 1300, 1449, 1, eEvtMouseLeftButtonDoubleClick},
      {1000, 1300, 1450, 1, eEvtMouseLeftButtonUp},
      {1000, 1900, 2000, 2, eEvtMouseLeftButtonDoubleClick},               // SDL counted a double click
      {0xFFFFFF00u, 5, 10, 1, eEvtMouseLeftButtonDoubleClick},            // 266 ms across the wrap
      {1000, 3000, 4000, 1, eEvtMouseLeftButtonHold},                      // held for the hold time
      {1000, 3000, 3999, 1, eEvtMouseLeftButtonUp},
  };
  for (const Case& c : cases) {
    // Fresh pointer state, so the last release of the case before cannot pair up with the first
    // one here.
    engine_.input = TPointerInput();
    const auto at = [this](SDL_Event e, Uint32 ticks) {
      e.common.timestamp = ticks;
      SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0);  // unlike SDL_PushEvent, keeps the time
      FrameCallback(&engine_);
    };
    at(Button(true, SDL_BUTTON_LEFT, 1), c.firstUp - 10);
    at(Button(false, SDL_BUTTON_LEFT, 1), c.firstUp);
    at(Button(true, SDL_BUTTON_LEFT, 1), c.secondDown);
    client.mouse.clear();
    at(Button(false, SDL_BUTTON_LEFT, c.secondClicks), c.secondUp);
    EXPECT_EQ(client.MouseKinds(), std::vector<int>{c.want}) << c.firstUp << " " << c.secondUp;
  }
}

TEST_F(FramePump, PressHeldForTheHoldTimeIsHoldingThenHold) {
  engine_.holdTimeMs = 0;
  Frame(Button(true, SDL_BUTTON_LEFT, 1));
  FrameCallback(&engine_);
  Frame(Button(false, SDL_BUTTON_LEFT, 1));
  // With a hold time of 0 the holding kind arrives ahead of the press itself, and once, though
  // another frame passes with the button down.
  EXPECT_EQ(client.MouseKinds(), (std::vector<int>{eEvtMouseLeftButtonHolding, eEvtMouseLeftButtonDown, eEvtMouseLeftButtonHold}));
}

TEST_F(FramePump, OtherButtonsAndCtrlClicks) {
  struct Case {
    int button;
    bool down;
    SDL_Keymod mod;
    int expected;
  } cases[] = {
      {SDL_BUTTON_RIGHT, true, KMOD_NONE, eEvtMouseRightButtonDown},
      {SDL_BUTTON_RIGHT, false, KMOD_NONE, eEvtMouseRightButtonUp},
      {SDL_BUTTON_MIDDLE, true, KMOD_NONE, eEvtMouseMiddleButtonDown},
      {SDL_BUTTON_MIDDLE, false, KMOD_NONE, eEvtMouseMiddleButtonUp},
      {SDL_BUTTON_LEFT, true, KMOD_LCTRL, eEvtMouseRightButtonDown},
      {SDL_BUTTON_LEFT, false, KMOD_RCTRL, eEvtMouseRightButtonUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    client.mouse.clear();
    // Ctrl is taken from SDL's modifier state, as a mouse event carries none; either Ctrl key
    // turns the left button into the right one.
    SDL_SetModState(c.mod);
    Frame(Button(c.down, c.button, 1));
    EXPECT_EQ(client.MouseKinds(), std::vector<int>{c.expected});
  }
}

TEST_F(FramePump, WheelOnlyWithFocusAndADroppedClickIsNotDelivered) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  engine_.focus = false;
  Frame(wheel);
  EXPECT_TRUE(client.mouse.empty());
  engine_.focus = true;
  Frame(wheel);
  // A wheel step of -2 is delivered as one wheel-down event, not two.
  wheel.wheel.y = -2;
  Frame(wheel);
  client.dropNextClick = true;
  Frame(Button(true, SDL_BUTTON_RIGHT, 1));
  EXPECT_EQ(client.MouseKinds(), (std::vector<int>{eEvtMouseWheelUp, eEvtMouseWheelDown}));
}

// The window's size is not passed; being centred, the view implies it. For the last case the
// height is 480 + 2 * 60 = 600, so 0.25 is 150, less 60 leaves 90 in the view, and 90 * 240 / 480
// = 45. Its x comes to 400 and is clamped to 399.
TEST(TouchToCursor, MapsThroughTheCentredViewAndClampsAtItsEdges) {
  struct Case {
    float fx, fy;
    TRect view;
    TSize game;
    TPoint expected;
  } cases[] = {
      {0.5f, 0.5f, TRect(0, 0, 1280, 720), TSize(1280, 720), TPoint(640, 360)},
      {1.0f, 1.0f, TRect(0, 0, 1280, 720), TSize(1280, 720), TPoint(1279, 719)},
      {0.0f, 0.0f, TRect(100, 0, 1080, 720), TSize(1280, 720), TPoint(0, 0)},  // in the bar
      {0.5f, 0.5f, TRect(100, 0, 1080, 720), TSize(640, 360), TPoint(320, 180)},
      {1.0f, 0.25f, TRect(0, 60, 800, 480), TSize(400, 240), TPoint(399, 45)},
  };
  for (const Case& c : cases) {
    TFloatPoint pixel;
    EXPECT_EQ(TouchToCursor(c.fx, c.fy, c.view, c.game, &pixel), c.expected) << c.fx << "," << c.fy;
  }
}

TEST_F(FramePump, OnlyTheLastFingerUpEndsTheTap) {
  WaitPastDoubleClick();
  Frame(Finger(SDL_FINGERDOWN, 0.25f, 0.5f, 1));
  // The second finger brings no second mouse press and its lifting no release; the touch list
  // still gets both.
  Frame(Finger(SDL_FINGERDOWN, 0.75f, 0.5f, 2));
  Frame(Finger(SDL_FINGERUP, 0.75f, 0.5f, 2));
  EXPECT_EQ(client.MouseKinds(), std::vector<int>{eEvtMouseLeftButtonDown});
  Frame(Finger(SDL_FINGERUP, 0.25f, 0.5f, 1));
  EXPECT_EQ(client.MouseKinds(), (std::vector<int>{eEvtMouseLeftButtonDown, eEvtMouseLeftButtonUp}));
  // The cursor is where the last finger left: 0.25 * 1280 = 320 and 0.5 * 720 = 360.
  EXPECT_EQ(client.mouse.back().cursor, TPoint(320, 360));
  std::vector<int> touchKinds;
  for (const TRecordedMouse& t : client.touches) touchKinds.push_back(t.kind);
  EXPECT_EQ(touchKinds, (std::vector<int>{eEvtTouchDown, eEvtTouchDown, eEvtTouchUp, eEvtTouchUp}));
}

// After a tap the first gesture sets the starting point at the middle and the second, arriving at
// once, gives the direction. To the right it is Escape in a cutscene and nothing outside one, to
// the left Home; upwards, to y 0.1, it is the wheel going down, and downwards the wheel going up.
TEST_F(FramePump, TwoGesturesInQuickSuccessionSwipe) {
  struct Case {
    float toX, toY;
    bool cutscene;
    std::vector<int> keys;
    int wheelKind;  // 0 none
  } cases[] = {
      {0.9f, 0.5f, true, {SDLK_ESCAPE}, 0},
      {0.9f, 0.5f, false, {}, 0},
      {0.1f, 0.5f, false, {SDLK_HOME}, 0},
      {0.5f, 0.1f, false, {}, eEvtMouseWheelDown},
      {0.5f, 0.9f, false, {}, eEvtMouseWheelUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.toX << "," << c.toY << " cutscene " << c.cutscene);
    client.keys.clear();
    client.mouse.clear();
    client.cutscene = c.cutscene;
    // Forgets the gesture of the case before, so that the first one here starts a new pair.
    engine_.input.lastGestureTicks = -1;
    Frame(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    Frame(Finger(SDL_FINGERUP, 0.5f, 0.5f));
    SDL_Event gesture{};
    gesture.type = SDL_MULTIGESTURE;
    gesture.mgesture.x = 0.5f;
    gesture.mgesture.y = 0.5f;
    Frame(gesture);
    // The tap and the first gesture may have left mouse kinds; just those of the swipe are to be
    // compared.
    client.mouse.clear();
    gesture.mgesture.x = c.toX;
    gesture.mgesture.y = c.toY;
    Frame(gesture);
    std::vector<int> keys;
    for (const auto& k : client.keys) keys.push_back(k.key);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(client.MouseKinds(), c.wheelKind ? std::vector<int>{c.wheelKind} : std::vector<int>{});
  }
}

TEST_F(FramePump, FocusLossPausesOnlyWhenAskedAndRegainRestoresTheSavedPause) {
  auto windowEvent = [](Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
  };
  engine_.pauseOnFocusLost = false;
  HandleFrameEvent(engine_, windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(engine_.focus);
  EXPECT_FALSE(engine_.pauseEngineUpdate);

  engine_.pauseOnFocusLost = true;
  HandleFrameEvent(engine_, windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(engine_.focus);
  EXPECT_TRUE(engine_.pauseEngineUpdate && engine_.pauseMainLoops);
  FrameCallback(&engine_);
  EXPECT_EQ(client.mainLoops, 0);
  HandleFrameEvent(engine_, windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(engine_.focus);
  EXPECT_FALSE(engine_.pauseEngineUpdate || engine_.pauseMainLoops);

  // A game that had paused itself stays paused after the window comes back.
  engine_.pauseEngineUpdate = true;
  // The loss saves the pause found at that moment and the regain puts it back, which is why the
  // game paused beforehand is still paused, while the earlier round ended unpaused.
  HandleFrameEvent(engine_, windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  HandleFrameEvent(engine_, windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(engine_.pauseEngineUpdate);
  // The loss with pauseOnFocusLost off adds no "pause", and the frame run without focus adds no
  // "main" or "draw".
  EXPECT_EQ(client.steps, "pause resume pause resume ") << "the sound holds while the window is away";
}

TEST_F(FramePump, LifeCycleEventsAreFilteredOutAndReported) {
  struct Case {
    Uint32 type;
    int result;
    const wchar_t* engineEvent;
  } cases[] = {
      {SDL_APP_LOWMEMORY, 0, L"LowMemoryWarning"},
      {SDL_APP_WILLENTERBACKGROUND, 0, L"WillEnterBackground"},
      {SDL_APP_DIDENTERBACKGROUND, 0, L"DidEnterBackground"},
      {SDL_APP_WILLENTERFOREGROUND, 0, L"WillEnterForeground"},
      {SDL_APP_DIDENTERFOREGROUND, 0, L"DidEnterForeground"},
      {SDL_KEYDOWN, 1, nullptr},
  };
  for (const Case& c : cases) {
    client.engineEvents.clear();
    SDL_Event e{};
    e.type = c.type;
    // An SDL event filter returns 0 to drop an event and 1 to let it into the queue.
    EXPECT_EQ(AppEventFilter(&engine_, &e), c.result);
    EXPECT_EQ(client.engineEvents, c.engineEvent ? std::vector<TString>{c.engineEvent} : std::vector<TString>{});
  }
  SDL_Event terminating{};
  terminating.type = SDL_APP_TERMINATING;
  // Termination is acted on inside the filter: running is false when it returns, before a frame.
  EXPECT_EQ(AppEventFilter(&engine_, &terminating), 0);
  EXPECT_FALSE(engine_.running);
  FrameCallback(&engine_);  // a frame after the end does nothing
  EXPECT_EQ(client.mainLoops, 0);
}

TEST_F(FramePump, TheSoundEngineStepsAfterTheDrawOfAFocusedFrame) {
  FrameCallback(&engine_);
  EXPECT_EQ(client.steps, "main draw sound ");
  engine_.focus = false;
  FrameCallback(&engine_);
  EXPECT_EQ(client.steps, "main draw sound ");
}

TEST_F(FramePump, AQuitShutsDownOnlyAtTheEndOfAFocusedFrame) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  engine_.focus = false;
  Frame(quit);
  // Without focus the quit merely clears running; shutting down is left to RunFrameLoop, which
  // finds running false.
  EXPECT_FALSE(engine_.running);
  EXPECT_FALSE(engine_.shutDown);
  RunFrameLoop(engine_);  // the loop ends at once and frees what the frames left
  EXPECT_TRUE(engine_.shutDown);

  engine_.running = true;
  engine_.shutDown = false;
  engine_.focus = true;
  // This quit comes from the client, not from SDL: the frame still runs its main loop and shuts
  // down at its end, and a further frame does nothing.
  client.quit = true;
  FrameCallback(&engine_);
  EXPECT_EQ(client.mainLoops, 1);
  EXPECT_TRUE(engine_.shutDown);
  FrameCallback(&engine_);
  EXPECT_EQ(client.mainLoops, 1);
}

// Alt+Return switches the window between full screen and windowed through the renderer; the
// key goes on to the game either way.
class FullScreenToggle : public FramePump {
protected:
  // Runs before the base destructor calls SDL_Quit, so the window is destroyed while SDL is up;
  // both globals are cleared first, as renderer_ goes next.
  ~FullScreenToggle() override {
    gRenderer = nullptr;
    MainWindow = nullptr;
    if (window_) SDL_DestroyWindow(window_);
  }
  // Takes no ownership; window_ is set by the test that creates its own window, and stays null
  // when the window belongs to a TX11InputWindow.
  void Use(SDL_Window* window) {
    MainWindow = window;
    gRenderer = &renderer_;
  }
  // The mask matches desktop full screen as well, whose flag contains the SDL_WINDOW_FULLSCREEN
  // bit.
  static bool FullScreen() { return (SDL_GetWindowFlags(MainWindow) & SDL_WINDOW_FULLSCREEN) != 0; }
  void Return(Uint16 modifiers) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.mod = modifiers;
    Frame(e);
  }

  TRenderer renderer_{false, false, true, false, TSize(400, 300)};
  SDL_Window* window_ = nullptr;
};

TEST_F(FullScreenToggle, AltReturnSwitchesAndPlainReturnDoesNot) {
  window_ = SDL_CreateWindow("toggle", 0, 0, 400, 300, SDL_WINDOW_SHOWN);
  ASSERT_NE(window_, nullptr) << SDL_GetError();
  Use(window_);
  // A step starts from the state the last one left: left Alt enters full screen, Ctrl changes
  // nothing, right Alt leaves it, and Alt with Shift enters it again.
  struct Step {
    Uint16 modifiers;
    bool fullScreen;
  } steps[] = {{KMOD_NONE, false}, {KMOD_LALT, true}, {KMOD_CTRL, true}, {KMOD_RALT, false}, {KMOD_LALT | KMOD_SHIFT, true}};
  for (const Step& step : steps) {
    Return(step.modifiers);
    EXPECT_EQ(FullScreen(), step.fullScreen) << step.modifiers;
  }
  EXPECT_EQ(client.keys.size(), std::size(steps));
  EXPECT_EQ(client.keys.back().key, SDLK_RETURN);
}

// The same with real X11 keys, sent by xdotool.
class RealFullScreenToggle : public FullScreenToggle {
protected:
  void SetUp() override {
    if (!TX11InputWindow::HaveX11()) GTEST_SKIP() << "needs an X server (SDL_VIDEODRIVER=x11)";
    ASSERT_TRUE(input_.Open("toggle")) << SDL_GetError();
    Use(input_.Get());
  }

  TX11InputWindow input_{engine_};
};

TEST_F(RealFullScreenToggle, AltReturnFromTheKeyboardSwitchesBothWays) {
  const std::string toggle = input_.MoveTo(50, 60) + " sleep 0.3 keydown alt key Return keyup alt";
  EXPECT_EQ(input_.Send(toggle, 1500), 0);
  EXPECT_TRUE(FullScreen());
  EXPECT_EQ(input_.Send(toggle, 1500), 0);
  EXPECT_FALSE(FullScreen());
  EXPECT_EQ(input_.Send(input_.MoveTo(50, 60) + " sleep 0.3 key Return", 1000), 0);
  EXPECT_FALSE(FullScreen());
  bool returnSeen = false;
  for (const TFrameClientRecorder::TKey& key : client.keys) returnSeen = returnSeen || key.key == SDLK_RETURN;
  EXPECT_TRUE(returnSeen);
}

// Without a window manager nothing places a full-screen window: the second switch to full
// screen must not leave it where the switch back centred it.
TEST_F(RealFullScreenToggle, EverySwitchToFullScreenFillsTheScreenFromItsCorner) {
  const std::string toggle = input_.MoveTo(50, 60) + " sleep 0.3 keydown alt key Return keyup alt";
  SDL_Rect screen;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
  for (const bool full : {true, false, true}) {
    EXPECT_EQ(input_.Send(toggle, 1500), 0);
    ASSERT_EQ(FullScreen(), full);
    if (!full) continue;
    // Where the X server has the window: SDL reports the screen's corner for any full-screen one.
    const testsupport::CommandResult place = testsupport::RunCommand(
        "xwininfo -id $(xdotool search --name '^toggle$' | head -n 1) | grep 'Absolute upper-left'");
    EXPECT_EQ(place.output, "  Absolute upper-left X:  " + std::to_string(screen.x) + "\n  Absolute upper-left Y:  " +
                                std::to_string(screen.y) + "\n");
  }
}

// Real X11 clicks, sent by xdotool into a window of ours. A loaded machine delivers them
// later or closer together than xdotool was asked to, so each verdict is checked against the
// times SDL gave the releases, and a gap is tried again until it arrived on its side of the
// double-click time.
class RealClicks : public FramePump {
protected:
  // The longest gap the pump takes for a double click, the same limit the hand-made times above
  // show.
  static constexpr Uint32 kDoubleClickMs = 449;
  struct TRelease {
    Uint32 ticks;
    int clicks;
  };

  void SetUp() override {
    if (!TX11InputWindow::HaveX11()) GTEST_SKIP() << "needs an X server (SDL_VIDEODRIVER=x11)";
    ASSERT_TRUE(window_.Open("clicks")) << SDL_GetError();
    // The watch sees the releases as SDL queues them, with the time and click count the frames
    // will judge by.
    SDL_AddEventWatch(&RealClicks::Watch, &releases_);
  }
  // Must come off before releases_ is destroyed, since SDL keeps the pointer. After a skipped
  // SetUp there is no watch to find and nothing is removed.
  void TearDown() override { SDL_DelEventWatch(&RealClicks::Watch, &releases_); }

  // Static, because SDL wants a plain function pointer; the vector comes in as user data. The
  // return value of a watch is ignored.
  static int Watch(void* releases, SDL_Event* e) {
    if (e->type == SDL_MOUSEBUTTONUP && e->button.button == SDL_BUTTON_LEFT)
      static_cast<std::vector<TRelease>*>(releases)->push_back({e->button.timestamp, e->button.clicks});
    return 0;
  }

  // Two clicks gapMs apart at (50, 60) of the window, until the releases arrive on the side of
  // the double-click time that gapMs is on (at most five tries). Each try checks the kinds the
  // frames delivered against what the release times call for; false if no try arrived there.
  bool TwoClicks(int gapMs) {
    const bool wantDouble = static_cast<Uint32>(gapMs) <= kDoubleClickMs;
    const std::string arguments =
        window_.MoveTo(50, 60) + " sleep 0.6 click --repeat 2 --delay " + std::to_string(gapMs) + " 1";
    for (int attempt = 0; attempt < 5; ++attempt) {
      // A release just before would make the first one a double click.
      window_.PumpFor(kDoubleClickMs + 50);
      client.mouse.clear();
      releases_.clear();
      EXPECT_EQ(window_.Send(arguments, 1400 + gapMs), 0) << arguments;
      std::vector<int> kinds;
      for (const TRecordedMouse& m : client.mouse)
        if (m.kind == eEvtMouseLeftButtonUp || m.kind == eEvtMouseLeftButtonDoubleClick) kinds.push_back(m.kind);
      EXPECT_EQ(releases_.size(), 2u);
      if (releases_.size() != 2) return false;
      const TRelease& second = releases_[1];
      const bool closeTogether = second.ticks - releases_[0].ticks <= kDoubleClickMs;
      const bool isDouble = closeTogether || second.clicks % 2 == 0;
      // The pause above makes the first release a plain one, so the gap decides the second alone.
      EXPECT_EQ(kinds, (std::vector<int>{eEvtMouseLeftButtonUp, isDouble ? eEvtMouseLeftButtonDoubleClick : eEvtMouseLeftButtonUp}))
          << "releases " << second.ticks - releases_[0].ticks << " ms apart, SDL counted " << second.clicks;
      EXPECT_EQ(client.mouse.back().cursor, TPoint(50, 60));
      // A try counts when time and verdict are both on the wanted side; 600 ms apart but counted
      // as a double click by SDL means another try.
      if (closeTogether == wantDouble && isDouble == wantDouble) return true;
    }
    return false;
  }

  TX11InputWindow window_{engine_};
  std::vector<TRelease> releases_;
};

TEST_F(RealClicks, ClicksCloseTogetherAreADoubleClickAndApartTwoClicks) {
  // A click slowed down by the machine must not be taken for a hold.
  engine_.holdTimeMs = 2000;
  // A machine that misses the gap five times gets a message, not a failure; wrong kinds have
  // already failed inside TwoClicks.
  if (!TwoClicks(300)) std::cout << "the machine never delivered two clicks 300 ms apart as a double click\n";
  if (!TwoClicks(600)) std::cout << "the machine never delivered two clicks 600 ms apart as two clicks\n";
}

}  // namespace
