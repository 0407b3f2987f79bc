// One frame of the player: events into input calls, then the main loop, the draw and the quit.
#include "app/frame_pump.h"

#include "app/engine_state.h"
#include "app/frame_client.h"
#include "app/game_controllers.h"
#include "app/profile_scope.h"
#include "app/startup.h"
#include "app/startup_values.h"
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

TFrameClient* gClient = nullptr;

constexpr int64_t kDoubleClickMs = 449;
constexpr uint32_t kMultiGestureWindowMs = 300;

TSize DrawableOf(const TRect& view) { return TSize(view.width + 2 * view.x, view.height + 2 * view.y); }

// Drawable pixels into game coordinates through the view, clamped into the view.
TPoint PixelToCursor(float px, float py, const TRect& view, TSize game) {
  if (view.width <= 0 || view.height <= 0) return TPoint();
  int x = std::clamp(static_cast<int>(px) - view.x, 0, view.width - 1);
  int y = std::clamp(static_cast<int>(py) - view.y, 0, view.height - 1);
  return TPoint(static_cast<int>(static_cast<double>(game.width) * x / view.width),
                static_cast<int>(static_cast<double>(game.height) * y / view.height));
}

void MouseEvent(int kind, TPoint position, float a, float b, int value) {
  if (gClient) gClient->MouseEvent(kind, position, a, b, value);
}

void KeyEvent(int kind, const TString& text, int key, int modifiers, bool repeat) {
  if (gClient) gClient->KeyEvent(kind, text, key, modifiers, repeat);
}

// Whether an earlier SDL time (-1: none) lies at least or at most ms before a later one;
// SDL's ticks wrap at 2^32.
uint32_t Elapsed(int64_t earlier, uint32_t later) { return later - static_cast<uint32_t>(earlier); }
bool AtLeast(int64_t earlier, uint32_t later, int64_t ms) { return earlier >= 0 && Elapsed(earlier, later) >= ms; }
bool AtMost(int64_t earlier, uint32_t later, int64_t ms) { return earlier >= 0 && Elapsed(earlier, later) <= ms; }

// A release that ends a press: a hold, a double click or a plain up. The times are SDL's, so
// a frame that takes the events late still tells them apart as the player made them.
void ReleaseLeft(bool evenClickCount, uint32_t ticks) {
  gEngine.holding = false;
  gEngine.pendingMouseEvent = kMouseLeftUp;
  if (AtLeast(gEngine.leftPressTicks, ticks, gEngine.holdTimeMs)) {
    gEngine.pendingMouseEvent = kMouseLeftHold;
    return;
  }
  if (AtMost(gEngine.leftReleaseTicks, ticks, kDoubleClickMs) || evenClickCount)
    gEngine.pendingMouseEvent = kMouseLeftDoubleClick;
  gEngine.leftReleaseTicks = ticks;
}

void PressLeft(uint32_t ticks) {
  gEngine.holding = true;
  gStartup.holdWatch.Start();
  gEngine.leftPressTicks = ticks;
  gEngine.pendingMouseEvent = kMouseLeftDown;
}

bool CtrlHeld() { return (SDL_GetModState() & KMOD_CTRL) != 0; }

// A desktop mouse moves the cursor as a finger does; window points are scaled to pixels.
void SetCursorFromMouse(int x, int y) {
  gStartup.pointer = PixelToCursor(static_cast<float>(x) * gEngine.displayScale,
                                   static_cast<float>(y) * gEngine.displayScale, gStartup.viewport,
                                   gStartup.gameSize);
}

void HandleMouseButton(const SDL_MouseButtonEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID) return;
  SetCursorFromMouse(e.x, e.y);
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  bool even = e.clicks % 2 == 0;
  switch (e.button) {
    case SDL_BUTTON_LEFT:
      if (down) {
        if (CtrlHeld() || gEngine.fingerCount == 3) gEngine.pendingMouseEvent = kMouseRightDown;
        else if (!even) PressLeft(e.timestamp);
      } else if (CtrlHeld() || gEngine.fingerCount == 2) {
        gEngine.pendingMouseEvent = kMouseRightUp;
      } else {
        ReleaseLeft(even, e.timestamp);
      }
      break;
    case SDL_BUTTON_RIGHT: gEngine.pendingMouseEvent = down ? kMouseRightDown : kMouseRightUp; break;
    case SDL_BUTTON_MIDDLE: gEngine.pendingMouseEvent = down ? kMouseMiddleDown : kMouseMiddleUp; break;
    default: break;
  }
}

void HandleFinger(const SDL_TouchFingerEvent& e) {
  TFloatPoint pixel;
  TPoint cursor = TouchToCursor(e.x, e.y, gStartup.viewport, gStartup.gameSize, &pixel);
  TPoint truncated(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
  int finger = static_cast<int>(e.fingerId);
  if (e.type == SDL_FINGERDOWN) {
    gStartup.pointer = cursor;
    if (++gEngine.fingerCount == 1) PressLeft(e.timestamp);
    MouseEvent(kTouchDown, truncated, 0, 0, finger);
    gEngine.anchorX = pixel.x;
    gEngine.anchorY = pixel.y;
  } else if (e.type == SDL_FINGERUP) {
    gStartup.pointer = cursor;
    if (gEngine.fingerCount > 0) --gEngine.fingerCount;
    if (gEngine.fingerCount == 0) ReleaseLeft(false, e.timestamp);
    MouseEvent(kTouchUp, truncated, 0, 0, finger);
  } else {
    MouseEvent(kTouchMove, truncated, 0, 0, finger);
    gStartup.pointer = cursor;
    TSize drawable = DrawableOf(gStartup.viewport);
    if (drawable.width <= 0 || drawable.height <= 0) return;
    float dx = (pixel.x - gEngine.anchorX) / static_cast<float>(drawable.width);
    float dy = (pixel.y - gEngine.anchorY) / static_cast<float>(drawable.height);
    if (std::sqrt(dx * dx + dy * dy) >= 0.3f) {
      gEngine.anchorX = pixel.x;
      gEngine.anchorY = pixel.y;
    }
  }
}

void PushWheel(int y) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = y;
  SDL_PushEvent(&wheel);
}

void HandleMultiGesture(const SDL_MultiGestureEvent& e) {
  int64_t previous = gEngine.lastGestureTicks;
  uint32_t now = SDL_GetTicks();
  gEngine.lastGestureTicks = now;
  if (previous >= 0 && now - static_cast<uint32_t>(previous) <= kMultiGestureWindowMs) {
    TSize drawable = DrawableOf(gStartup.viewport);
    float w = static_cast<float>(drawable.width), h = static_cast<float>(drawable.height);
    float cx = e.x * w, cy = e.y * h;
    if (cx - gEngine.anchorX >= 0.2f * w && gClient && gClient->IsCutsceneRunning())
      KeyEvent(kKeyDown, TString(), SDLK_ESCAPE, 0, false);
    if (gEngine.anchorX - cx >= 0.2f * w) KeyEvent(kKeyDown, TString(), SDLK_HOME, 0, false);
    if (gEngine.anchorY - cy >= 0.2f * h) PushWheel(-1);
    if (cy - gEngine.anchorY >= 0.2f * h) PushWheel(1);
  }
  MouseEvent(kMultiGesture, TPoint(static_cast<int>(e.x * 1000), static_cast<int>(e.y * 1000)), e.dDist,
             e.dTheta, e.numFingers);
  gEngine.lastGestureTicks = SDL_GetTicks();
}

void ResizeWindow() {
  if (!MainWindow) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(MainWindow, &width, &height);
  SDL_GL_GetDrawableSize(MainWindow, &width, &height);
  if (gGraphicsSubSystem) gGraphicsSubSystem->SetSurfaceSize(width, height);
  gStartup.windowSize = TSize(width, height);
  if (gRenderer) gRenderer->Resize(gStartup.windowSize, gStartup.gameSize, gStartup.viewport);
  if (gClient) gClient->WindowResized();
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN: gEngine.windowShown = true; break;
    case SDL_WINDOWEVENT_HIDDEN: gEngine.windowShown = false; break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: ResizeWindow(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      gEngine.focus = true;
      if (gClient) gClient->PauseSound(false);
      if (!gEngine.savedEngineUpdatePause) {
        gEngine.pauseEngineUpdate = false;
        gEngine.pauseMainLoops = false;
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (!gEngine.pauseOnFocusLost) break;
      gEngine.focus = false;
      if (gClient) gClient->PauseSound(true);
      gEngine.savedEngineUpdatePause = gEngine.pauseEngineUpdate;
      gEngine.pauseEngineUpdate = true;
      gEngine.pauseMainLoops = true;
      break;
    default: break;
  }
}

TGameController* Controllers() { return gClient ? gClient->GetGameController() : nullptr; }

void HandleControllerDevice(const SDL_ControllerDeviceEvent& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    TGameController* controllers = Controllers();
    KeyEvent(kControllerConnected, TString(), 0, controllers ? controllers->AddController(e.which) : -1, false);
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    KeyEvent(kControllerDisconnected, TString(), 0, e.which, false);
    if (TGameController* controllers = Controllers()) controllers->RemoveController(e.which);
  } else {
    KeyEvent(kControllerRemapped, TString(), 0, e.which, false);
  }
}

// The stick's walk vector, made about 100 long, while no cutscene runs; once more when it
// returns to rest, so the character stops.
void WalkByController() {
  TGameController* controllers = Controllers();
  if (!controllers || gClient->IsCutsceneRunning()) return;
  const TPoint walk = controllers->GetWalkVector();
  if (walk == TPoint() && !controllers->IsWalkChanged()) return;
  const double length = std::sqrt(static_cast<double>(walk.x) * walk.x + static_cast<double>(walk.y) * walk.y) * 0.01;
  const TPoint direction = length == 0.0 ? TPoint() : TPoint(static_cast<int>(walk.x / length), static_cast<int>(walk.y / length));
  controllers->ClearWalkChanged();
  gClient->WalkByController(direction);
}

void DeliverMouse() {
  if (!gClient) {
    gEngine.pendingMouseEvent = 0;
    return;
  }
  gStartup.pointer.x = std::clamp(gStartup.pointer.x + gEngine.cursorVelocity.x, 0, gStartup.gameSize.width);
  gStartup.pointer.y = std::clamp(gStartup.pointer.y + gEngine.cursorVelocity.y, 0, gStartup.gameSize.height);
  WalkByController();
  gClient->MouseMove(kMouseMove, gStartup.pointer);
  if (gEngine.holding && gStartup.holdWatch.Time() >= gEngine.holdTimeMs) {
    gEngine.holding = false;
    gClient->MouseMove(kMouseLeftHolding, gStartup.pointer);
  }
  if (gClient->TakeDropNextClick()) {
    gEngine.pendingMouseEvent = 0;
  } else if (gEngine.pendingMouseEvent != 0) {
    gClient->MouseMove(gEngine.pendingMouseEvent, gStartup.pointer);
    gEngine.pendingMouseEvent = 0;
  }
}

}  // namespace

void SetFrameClient(TFrameClient* client) { gClient = client; }
TFrameClient* GetFrameClient() { return gClient; }

TPoint TouchToCursor(float fx, float fy, const TRect& view, TSize game, TFloatPoint* pixel) {
  TSize drawable = DrawableOf(view);
  pixel->x = fx * static_cast<float>(drawable.width);
  pixel->y = fy * static_cast<float>(drawable.height);
  return PixelToCursor(pixel->x, pixel->y, view, game);
}

void HandleFrameEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: gEngine.running = false; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_KEYDOWN: {
      const SDL_KeyboardEvent& k = event.key;
      if ((k.keysym.mod & KMOD_ALT) && k.keysym.sym == SDLK_RETURN && gRenderer) gRenderer->ToggleFullscreen();
      KeyEvent(kKeyDown, TString(), k.keysym.sym, k.keysym.mod, k.repeat != 0);
      break;
    }
    case SDL_KEYUP: KeyEvent(kKeyUp, TString(), event.key.keysym.sym, event.key.keysym.mod, false); break;
    case SDL_TEXTINPUT: KeyEvent(kKeyTextInput, FromUTF8(event.text.text), 0, 0, false); break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) SetCursorFromMouse(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouseButton(event.button); break;
    case SDL_MOUSEWHEEL:
      if (!gEngine.focus) break;
      if (event.wheel.y >= 1) gEngine.pendingMouseEvent = kMouseWheelUp;
      else if (event.wheel.y <= -1) gEngine.pendingMouseEvent = kMouseWheelDown;
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis <= 5 && gClient) gClient->ControllerAxis(event.caxis.axis, event.caxis.value, event.caxis.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (gClient) gClient->ControllerButton(event.type == SDL_CONTROLLERBUTTONDOWN, event.cbutton.which, event.cbutton.button);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED: HandleControllerDevice(event.cdevice); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: HandleFinger(event.tfinger); break;
    case SDL_MULTIGESTURE: HandleMultiGesture(event.mgesture); break;
    case SDL_DOLLARGESTURE:
      MouseEvent(kDollarGesture, TPoint(static_cast<int>(event.dgesture.x * 1000), static_cast<int>(event.dgesture.y * 1000)),
                 event.dgesture.error, static_cast<float>(event.dgesture.numFingers),
                 static_cast<int>(event.dgesture.gestureId));
      break;
    default: break;
  }
}

void FrameCallback(void*) {
  if (!gEngine.running || gEngine.shutDown) return;
  if (TScriptDebugger* debugger = GetScriptDebugger()) debugger->PollInput();
  if (lua_State* L = GetLuaState()) lua_settop(L, 0);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    if (gClient && gClient->FilterConsoleWindowEvent(event)) continue;
    if (gClient && gClient->FilterMovieEvent(event)) continue;
    HandleFrameEvent(event);
  }
  // What loader threads queued for the GUI arrives on this thread.
  DispatchQueuedEvents();
  if (!gEngine.windowShown) return;
  DeliverMouse();
  if (!gEngine.focus) return;
  bool pauseEngineUpdate = gEngine.pauseEngineUpdate;
  if (gClient) {
    {
      TProfileScope section(pcLogic, std::string());
      gClient->MainLoop();
    }
    TScriptDebugger* debugger = GetScriptDebugger();
    if (debugger) debugger->BeginProfileSection(pcDraw, std::string(), -1);
    // The frame-duration history turns its row as each frame's drawing begins.
    TMemoryStatistics& statistics = GetMemoryStatistics();
    statistics.EndTiming(kFrameDurationColumn);
    statistics.StartTiming(kFrameDurationColumn);
    gClient->Draw(true);
    // The draw ended its section before presenting; one it left open is closed by the send.
    if (debugger) debugger->SendProfileFrame();
  }
  gEngine.pauseEngineUpdate = pauseEngineUpdate;
  if (gClient) gClient->UpdateSound();
  if (gClient && gClient->IsQuitRequested()) gEngine.running = false;
  if (gEngine.running) return;
  if (gClient && gClient->IsMoviePlaying()) gClient->StopMovie();
  EngineShutdown(true);
  SDL_Quit();
}

int AppEventFilter(void*, SDL_Event* event) {
  const char* engineEvent = nullptr;
  switch (event->type) {
    case SDL_APP_TERMINATING: gEngine.running = false; return 0;
    case SDL_APP_LOWMEMORY:
      if (gLogLevel >= kLogWarning)
        LogMessage(kLogWarning, L"iOS wants more memory. Release as much memory as possible ");
      engineEvent = "LowMemoryWarning";
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      if (gEngine.idleTimer >= 0) SetIdleTimerWantedOff(false);
      engineEvent = "WillEnterBackground";
      break;
    case SDL_APP_DIDENTERBACKGROUND: engineEvent = "DidEnterBackground"; break;
    case SDL_APP_WILLENTERFOREGROUND: engineEvent = "WillEnterForeground"; break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (gEngine.idleTimer >= 0) SetIdleTimerWantedOff(true);
      engineEvent = "DidEnterForeground";
      break;
    default: return 1;
  }
  if (gClient) gClient->EngineEvent(FromUTF8(engineEvent), TString());
  return 0;
}
