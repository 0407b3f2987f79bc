// One frame of the player: events into input calls, then the main loop, the draw and the quit.
#include "app/frame_pump.h"

#include "app/engine.h"
#include "app/frame_client.h"
#include "app/game_controllers.h"
#include "app/game_window_x11.h"
#include "app/profile_scope.h"
#include "app/terminate_signals.h"
#include "app/startup/startup.h"
#include "base/log.h"
#include "devtools/debugger/memory_statistics.h"
#include "devtools/debugger/script_debugger.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/startupservices.h"
#include "gui/events.h"
#include "lua/lua_state.h"

#include <SDL.h>
#include <lua.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The limit is inclusive: releases 449 ms apart make a double click, 450 ms apart do not.
constexpr int64_t kDoubleClickMs = 449;
constexpr uint32_t kMultiGestureWindowMs = 300;

// Rebuilds the full drawable from the view, taking the margins on opposite sides as equal: x 100
// and width 1080 give 1280.
TSize DrawableOf(const TRect& view) { return TSize(view.width + 2 * view.x, view.height + 2 * view.y); }

// Drawable pixels into game coordinates through the view, clamped into the view.
TPoint PixelToCursor(float px, float py, const TRect& view, TSize game) {
  // An empty view gives (0, 0). Without this check the clamp would have its upper bound below its
  // lower one, and the scaling would divide by zero.
  if (view.width <= 0 || view.height <= 0) return TPoint();
  // With a view at x 100 that is 1000 wide and a game 500 wide, pixel 600 becomes 500 in the view
  // and 250 in the game. Pixel 50 lies in the margin and clamps to 0.
  int x = std::clamp(static_cast<int>(px) - view.x, 0, view.width - 1);
  int y = std::clamp(static_cast<int>(py) - view.y, 0, view.height - 1);
  return TPoint(static_cast<int>(static_cast<double>(game.width) * x / view.width),
                static_cast<int>(static_cast<double>(game.height) * y / view.height));
}

void MouseEvent(TEngine& engine, int kind, TPoint position, float a, float b, int value) {
  // Input that arrives while no client is set is dropped, not kept for a later one.
  if (engine.client) engine.client->MouseEvent(kind, position, a, b, value);
}

void KeyEvent(TEngine& engine, int kind, const TString& text, int key, int modifiers, bool repeat) {
  if (engine.client) engine.client->KeyEvent(kind, text, key, modifiers, repeat);
}

// Whether an earlier SDL time (-1: none) lies at least or at most ms before a later one;
// SDL's ticks wrap at 2^32.
uint32_t Elapsed(int64_t earlier, uint32_t later) { return later - static_cast<uint32_t>(earlier); }
// The sign test comes first because -1 means no earlier time and must not reach the unsigned
// subtraction. Across a wrap, 4294967290 to 4 still counts as 10 ms.
bool AtLeast(int64_t earlier, uint32_t later, int64_t ms) { return earlier >= 0 && Elapsed(earlier, later) >= ms; }
bool AtMost(int64_t earlier, uint32_t later, int64_t ms) { return earlier >= 0 && Elapsed(earlier, later) <= ms; }

// A release that ends a press: a hold, a double click or a plain up. The times are SDL's, so
// a frame that takes the events late still tells them apart as the player made them.
void ReleaseLeft(TPointerInput& input, int holdTimeMs, bool evenClickCount, uint32_t ticks) {
  input.holding = false;
  input.pendingMouseEvent = eEvtMouseLeftButtonUp;
  // A hold wins over a double click. It returns before the release time is stored, so a quick
  // click after a hold is not paired with the hold's release.
  if (AtLeast(input.leftPressTicks, ticks, holdTimeMs)) {
    input.pendingMouseEvent = eEvtMouseLeftButtonHold;
    return;
  }
  // Releases at 1000 and 1400 are 400 ms apart and make a double click. The mouse also passes
  // SDL's own click count, which can decide it even when the gap is longer.
  if (AtMost(input.leftReleaseTicks, ticks, kDoubleClickMs) || evenClickCount)
    input.pendingMouseEvent = eEvtMouseLeftButtonDoubleClick;
  input.leftReleaseTicks = ticks;
}

void PressLeft(TPointerInput& input, uint32_t ticks) {
  input.holding = true;
  // Two clocks start here: the watch lets DeliverMouse report a hold while the button is still
  // down, and the event time lets ReleaseLeft judge the press when it ends.
  input.holdWatch.Start();
  input.leftPressTicks = ticks;
  input.pendingMouseEvent = eEvtMouseLeftButtonDown;
}

bool CtrlHeld() { return (SDL_GetModState() & KMOD_CTRL) != 0; }

// A desktop mouse moves the cursor as a finger does; window points are scaled to pixels.
void SetCursorFromMouse(TEngine& engine, int x, int y) {
  // At a display scale of 2, window point 100 is drawable pixel 200, the unit in which the
  // viewport is measured.
  engine.input.pointer = PixelToCursor(static_cast<float>(x) * engine.displayScale,
                                       static_cast<float>(y) * engine.displayScale, engine.startup.viewport,
                                       engine.startup.gameSize);
}

void HandleMouseButton(TEngine& engine, const SDL_MouseButtonEvent& e) {
  // SDL also makes mouse events out of touches. HandleFinger already deals with the touch itself,
  // so without this a tap would be handled twice.
  if (e.which == SDL_TOUCH_MOUSEID) return;
  SetCursorFromMouse(engine, e.x, e.y);
  TPointerInput& input = engine.input;
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  // SDL counts quick clicks in a row, so 2 marks the second press of a double click. That press
  // does not go through PressLeft, and its release reports the double click.
  bool even = e.clicks % 2 == 0;
  switch (e.button) {
    case SDL_BUTTON_LEFT:
      if (down) {
        // Ctrl with the left button stands in for the right one. The modifier is read separately
        // at the press and at the release.
        if (CtrlHeld() || input.fingerCount == 3) input.pendingMouseEvent = eEvtMouseRightButtonDown;
        else if (!even) PressLeft(input, e.timestamp);
      } else if (CtrlHeld() || input.fingerCount == 2) {
        input.pendingMouseEvent = eEvtMouseRightButtonUp;
      } else {
        ReleaseLeft(input, engine.holdTimeMs, even, e.timestamp);
      }
      break;
    case SDL_BUTTON_RIGHT: input.pendingMouseEvent = down ? eEvtMouseRightButtonDown : eEvtMouseRightButtonUp; break;
    case SDL_BUTTON_MIDDLE: input.pendingMouseEvent = down ? eEvtMouseMiddleButtonDown : eEvtMouseMiddleButtonUp; break;
    default: break;
  }
}

void HandleFinger(TEngine& engine, const SDL_TouchFingerEvent& e) {
  TPointerInput& input = engine.input;
  TFloatPoint pixel;
  TPoint cursor = TouchToCursor(e.x, e.y, engine.startup.viewport, engine.startup.gameSize, &pixel);
  TPoint truncated(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
  int finger = static_cast<int>(e.fingerId);
  if (e.type == SDL_FINGERDOWN) {
    input.pointer = cursor;
    // Only the first finger starts a press; further ones just raise the count.
    if (++input.fingerCount == 1) PressLeft(input, e.timestamp);
    MouseEvent(engine, eEvtTouchDown, truncated, 0, 0, finger);
    // Every finger that lands moves the anchor, so a swipe with several fingers is measured from
    // the last one down.
    input.anchorX = pixel.x;
    input.anchorY = pixel.y;
  } else if (e.type == SDL_FINGERUP) {
    input.pointer = cursor;
    // An up without a matching down must not take the count below zero, or the next first finger
    // would not reach 1 and start a press.
    if (input.fingerCount > 0) --input.fingerCount;
    // The press ends when the last finger lifts. Touches carry no click count, so false leaves the
    // double click to the release times alone.
    if (input.fingerCount == 0) ReleaseLeft(input, engine.holdTimeMs, false, e.timestamp);
    MouseEvent(engine, eEvtTouchUp, truncated, 0, 0, finger);
  } else {
    MouseEvent(engine, eEvtTouchMove, truncated, 0, 0, finger);
    input.pointer = cursor;
    TSize drawable = DrawableOf(engine.startup.viewport);
    if (drawable.width <= 0 || drawable.height <= 0) return;
    float dx = (pixel.x - input.anchorX) / static_cast<float>(drawable.width);
    float dy = (pixel.y - input.anchorY) / static_cast<float>(drawable.height);
    // The distance is in fractions of the drawable, per axis. On a width of 1000, a drag of 400
    // pixels gives 0.4 and moves the anchor to the finger, so later swipes are measured from
    // there.
    if (std::sqrt(dx * dx + dy * dy) >= 0.3f) {
      input.anchorX = pixel.x;
      input.anchorY = pixel.y;
    }
  }
}

void PushWheel(int y) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = y;
  // The event goes into the queue that FrameCallback is draining, so it passes the same filters
  // and focus check as a real wheel turn.
  SDL_PushEvent(&wheel);
}

void HandleMultiGesture(TEngine& engine, const SDL_MultiGestureEvent& e) {
  TPointerInput& input = engine.input;
  int64_t previous = input.lastGestureTicks;
  uint32_t now = SDL_GetTicks();
  input.lastGestureTicks = now;
  // A swipe is tested only when another gesture event came at most 300 ms before, so the first
  // event of a series never triggers one. The unsigned subtraction keeps the gap right when the
  // ticks wrap.
  if (previous >= 0 && now - static_cast<uint32_t>(previous) <= kMultiGestureWindowMs) {
    TSize drawable = DrawableOf(engine.startup.viewport);
    float w = static_cast<float>(drawable.width), h = static_cast<float>(drawable.height);
    float cx = e.x * w, cy = e.y * h;
    // A swipe must cover a fifth of the drawable: on a width of 1000 with the anchor at 300, the
    // centre has to reach 500. To the right it sends Escape, and only during a cutscene; to the
    // left it sends Home.
    if (cx - input.anchorX >= 0.2f * w && engine.client && engine.client->IsCutsceneRunning())
      KeyEvent(engine, eEvtKeyDown, TString(), SDLK_ESCAPE, 0, false);
    if (input.anchorX - cx >= 0.2f * w) KeyEvent(engine, eEvtKeyDown, TString(), SDLK_HOME, 0, false);
    // Y grows downwards, so an upward swipe has the anchor below the centre and turns the wheel by
    // -1.
    if (input.anchorY - cy >= 0.2f * h) PushWheel(-1);
    if (cy - input.anchorY >= 0.2f * h) PushWheel(1);
  }
  // The centre is sent in thousandths of the touch surface, so 0.5 arrives as 500.
  MouseEvent(engine, eEvtMultiGesture, TPoint(static_cast<int>(e.x * 1000), static_cast<int>(e.y * 1000)), e.dDist,
             e.dTheta, e.numFingers);
  // Stamped again after the handlers ran, so the time they took does not use up the window for the
  // next event.
  input.lastGestureTicks = SDL_GetTicks();
}

void ResizeWindow(TEngine& engine) {
  if (!MainWindow) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(MainWindow, &width, &height);
  // The drawable size is in pixels and can be larger than the window size in points on a
  // high-density display.
  SDL_GL_GetDrawableSize(MainWindow, &width, &height);
  if (gGraphicsSubSystem) gGraphicsSubSystem->SetSurfaceSize(width, height);
  engine.startup.windowSize = TSize(width, height);
  if (gRenderer) gRenderer->Resize(engine.startup.windowSize, engine.startup.gameSize, engine.startup.viewport);
  // The client hears last, when the surface, the stored window size and the renderer have already
  // been given the new size.
  if (engine.client) engine.client->WindowResized();
}

void HandleWindowEvent(TEngine& engine, const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN: engine.windowShown = true; break;
    case SDL_WINDOWEVENT_HIDDEN: engine.windowShown = false; break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: ResizeWindow(engine); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      engine.focus = true;
      if (engine.client) engine.client->PauseSound(false);
      // A pause that was already set when the focus went stays in force; otherwise both pauses
      // made by the focus loss are lifted.
      if (!engine.savedEngineUpdatePause) {
        engine.pauseEngineUpdate = false;
        engine.pauseMainLoops = false;
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // With this setting off, focus stays true, so frames and sound go on in the background.
      if (!engine.pauseOnFocusLost) break;
      engine.focus = false;
      if (engine.client) engine.client->PauseSound(true);
      // Saved before the next line overwrites it, since the return of the focus needs to know
      // whether the pause was there before.
      engine.savedEngineUpdatePause = engine.pauseEngineUpdate;
      engine.pauseEngineUpdate = true;
      engine.pauseMainLoops = true;
      break;
    default: break;
  }
}

TGameController* Controllers(TEngine& engine) { return engine.client ? engine.client->GetGameController() : nullptr; }

void HandleControllerDevice(TEngine& engine, const SDL_ControllerDeviceEvent& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    TGameController* controllers = Controllers(engine);
    // For an added device SDL's which is a device index, while the other two events carry an
    // instance id. The handlers therefore get AddController's result, or -1 when there are no
    // controllers.
    KeyEvent(engine, eMsgControllerConnected, TString(), 0, controllers ? controllers->AddController(e.which) : -1, false);
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    // The handlers are told before the controller is removed, so they run while it is still
    // registered.
    KeyEvent(engine, eMsgControllerDisconnected, TString(), 0, e.which, false);
    if (TGameController* controllers = Controllers(engine)) controllers->RemoveController(e.which);
  } else {
    KeyEvent(engine, eMsgControllerRemapped, TString(), 0, e.which, false);
  }
}

// The stick's walk vector, made about 100 long, while no cutscene runs; once more when it
// returns to rest, so the character stops.
void WalkByController(TEngine& engine) {
  TGameController* controllers = Controllers(engine);
  if (!controllers || engine.client->IsCutsceneRunning()) return;
  const TPoint walk = controllers->GetWalkVector();
  // A stick at rest passes only while the changed flag is set, which yields a single (0, 0) to
  // stop the character.
  if (walk == TPoint() && !controllers->IsWalkChanged()) return;
  // Length is a hundredth of the real one, so dividing by it scales to about 100: (30000, 40000)
  // has length 50000, the divisor is 500 and the step is (60, 80).
  const double length = std::sqrt(static_cast<double>(walk.x) * walk.x + static_cast<double>(walk.y) * walk.y) * 0.01;
  const TPoint direction = length == 0.0 ? TPoint() : TPoint(static_cast<int>(walk.x / length), static_cast<int>(walk.y / length));
  controllers->ClearWalkChanged();
  engine.client->WalkByController(direction);
}

void DeliverMouse(TEngine& engine) {
  TPointerInput& input = engine.input;
  if (!engine.client) {
    // Dropped here so that an old click does not reach a client set later.
    input.pendingMouseEvent = 0;
    return;
  }
  TGameController* controllers = Controllers(engine);
  const TPoint velocity = controllers ? controllers->GetCursorVelocity() : TPoint();
  const TSize game = engine.startup.gameSize;
  // The pointer keeps its place between frames, so a stick held over adds its velocity each frame
  // until the edge stops it.
  input.pointer.x = std::clamp(input.pointer.x + velocity.x, 0, game.width);
  input.pointer.y = std::clamp(input.pointer.y + velocity.y, 0, game.height);
  WalkByController(engine);
  // The move goes out before any button event, so the client knows the position before it handles
  // the click.
  engine.client->MouseMove(eEvtMouseMove, input.pointer);
  if (input.holding && input.holdWatch.Time() >= engine.holdTimeMs) {
    // Cleared so that the holding event comes once per press. The release still counts as a hold,
    // because ReleaseLeft goes by the press time.
    input.holding = false;
    engine.client->MouseMove(eEvtMouseLeftButtonHolding, input.pointer);
  }
  // The flag is asked for every frame and, when set, discards whatever mouse event this frame
  // collected.
  if (engine.client->TakeDropNextClick()) {
    input.pendingMouseEvent = 0;
  } else if (input.pendingMouseEvent != 0) {
    // There is one slot per frame: a later button or wheel event in the same frame replaces an
    // earlier one, and only the last is delivered.
    engine.client->MouseMove(input.pendingMouseEvent, input.pointer);
    input.pendingMouseEvent = 0;
  }
}

}  // namespace

TPoint TouchToCursor(float fx, float fy, const TRect& view, TSize game, TFloatPoint* pixel) {
  TSize drawable = DrawableOf(view);
  // The pixel output must not be null. It keeps the unclamped position, which the swipe distances
  // need, while the returned cursor is clamped into the view.
  pixel->x = fx * static_cast<float>(drawable.width);
  pixel->y = fy * static_cast<float>(drawable.height);
  return PixelToCursor(pixel->x, pixel->y, view, game);
}

// Keys, touches and gestures reach the client at once, while mouse buttons and the wheel are only
// noted for DeliverMouse. Within one frame a key therefore arrives before a click, even if it was
// pressed after it.
void HandleFrameEvent(TEngine& engine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: engine.running = false; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(engine, event.window); break;
    case SDL_KEYDOWN: {
      const SDL_KeyboardEvent& k = event.key;
      // Alt with Return toggles full screen and is still passed on as a key press.
      if ((k.keysym.mod & KMOD_ALT) && k.keysym.sym == SDLK_RETURN && gRenderer) gRenderer->ToggleFullscreen();
      KeyEvent(engine, eEvtKeyDown, TString(), k.keysym.sym, k.keysym.mod, k.repeat != 0);
      break;
    }
    case SDL_KEYUP: KeyEvent(engine, eEvtKeyUp, TString(), event.key.keysym.sym, event.key.keysym.mod, false); break;
    case SDL_TEXTINPUT: KeyEvent(engine, eEvtKeyTextInput, FromUTF8(event.text.text), 0, 0, false); break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) SetCursorFromMouse(engine, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouseButton(engine, event.button); break;
    case SDL_MOUSEWHEEL:
      if (!engine.focus) break;
      if (event.wheel.y >= 1) engine.input.pendingMouseEvent = eEvtMouseWheelUp;
      else if (event.wheel.y <= -1) engine.input.pendingMouseEvent = eEvtMouseWheelDown;
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis <= 5 && engine.client) engine.client->ControllerAxis(event.caxis.axis, event.caxis.value, event.caxis.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (engine.client) engine.client->ControllerButton(event.type == SDL_CONTROLLERBUTTONDOWN, event.cbutton.which, event.cbutton.button);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED: HandleControllerDevice(engine, event.cdevice); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: HandleFinger(engine, event.tfinger); break;
    case SDL_MULTIGESTURE: HandleMultiGesture(engine, event.mgesture); break;
    case SDL_DOLLARGESTURE:
      MouseEvent(engine, eEvtDollarGesture, TPoint(static_cast<int>(event.dgesture.x * 1000), static_cast<int>(event.dgesture.y * 1000)),
                 event.dgesture.error, static_cast<float>(event.dgesture.numFingers),
                 static_cast<int>(event.dgesture.gestureId));
      break;
    default: break;
  }
}

void FrameCallback(void* userData) {
  TEngine& engine = *static_cast<TEngine*>(userData);
  if (!engine.running || engine.shutDown) return;
  if (TScriptDebugger* debugger = engine.debugger.get()) debugger->PollInput();
  // Empties the Lua stack, so values left behind by the last frame cannot pile up.
  if (lua_State* L = GetLuaState()) lua_settop(L, 0);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    // The console window gets the first look and may alter the event, so the movie filter and the
    // handler see the altered one.
    if (engine.client && engine.client->FilterConsoleWindowEvent(event)) continue;
    if (engine.client && engine.client->FilterMovieEvent(event)) continue;
    HandleFrameEvent(engine, event);
  }
  if (IsTerminateRequested() || IsX11WindowLost()) engine.running = false;
  // What loader threads queued for the GUI arrives on this thread.
  DispatchQueuedEvents();
  // A hidden window stops here: its events have been handled, but a noted mouse event waits until
  // the window is shown.
  if (!engine.windowShown) return;
  DeliverMouse(engine);
  // Without focus the mouse is still delivered, but the game neither advances nor draws.
  if (!engine.focus) return;
  // Read after the events and written back after the draw, so a focus change handled above is kept
  // while a change made during MainLoop or Draw ends with this frame.
  bool pauseEngineUpdate = engine.pauseEngineUpdate;
  if (engine.client) {
    {
      TProfileScope section(engine.debugger.get(), pcLogic, std::string());
      engine.client->MainLoop();
    }
    TScriptDebugger* debugger = engine.debugger.get();
    if (debugger) debugger->BeginProfileSection(pcDraw, std::string(), -1);
    // The frame-duration history turns its row as each frame's drawing begins.
    TMemoryStatistics& statistics = GetMemoryStatistics();
    statistics.EndTiming(kFrameDurationColumn);
    statistics.StartTiming(kFrameDurationColumn);
    engine.client->Draw(true);
    // The draw ended its section before presenting; one it left open is closed by the send.
    if (debugger) debugger->SendProfileFrame();
  }
  engine.pauseEngineUpdate = pauseEngineUpdate;
  if (engine.client) engine.client->UpdateSound();
  if (engine.client && engine.client->IsQuitRequested()) engine.running = false;
  if (engine.running) return;
  // A playing movie is stopped while the client still exists. EngineShutdown then runs before
  // SDL_Quit, because the engine's window and GL context belong to SDL.
  if (engine.client && engine.client->IsMoviePlaying()) engine.client->StopMovie();
  EngineShutdown(engine, true);
  SDL_Quit();
}

// For an SDL event filter, 0 drops the event and 1 lets it into the queue. The application events
// listed here are handled on the spot and do not wait for the next frame.
int AppEventFilter(void* userData, SDL_Event* event) {
  TEngine& engine = *static_cast<TEngine*>(userData);
  const char* engineEvent = nullptr;
  switch (event->type) {
    case SDL_APP_TERMINATING: engine.running = false; return 0;
    case SDL_APP_LOWMEMORY:
      if (gLogLevel >= kLogWarning)
        LogMessage(kLogWarning, L"iOS wants more memory. Release as much memory as possible ");
      engineEvent = "LowMemoryWarning";
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      // A negative id means there is no timer, and the idle setting is then left alone. Going to
      // the background clears the wish to keep it off, and coming back sets it again.
      if (engine.idleTimer >= 0) SetIdleTimerWantedOff(engine, false);
      engineEvent = "WillEnterBackground";
      break;
    case SDL_APP_DIDENTERBACKGROUND: engineEvent = "DidEnterBackground"; break;
    case SDL_APP_WILLENTERFOREGROUND: engineEvent = "WillEnterForeground"; break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (engine.idleTimer >= 0) SetIdleTimerWantedOff(engine, true);
      engineEvent = "DidEnterForeground";
      break;
    default: return 1;
  }
  // Each case that gets here has set a name; termination and unlisted events returned earlier.
  if (engine.client) engine.client->EngineEvent(FromUTF8(engineEvent), TString());
  return 0;
}
