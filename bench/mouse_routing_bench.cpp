// One mouse move a frame through the whole input routing, from SDL's queue through the frame
// pump to 5 Lua mouse handlers and the hit tests of 20 interfaces and of a scene of 200
// objects, beside a bare SDL event poll of the same motion event. The goal is under 0.5 ms a
// move.
#include "actions/action_game_control.h"
#include "app/engine.h"
#include "app/frame_client.h"
#include "app/frame_pump.h"
#include "app/game_control.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"
#include "scene/interface.h"
#include "scene/scene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <memory>
#include <string>

namespace {

// These counts size the game that TRoutedGame builds. The layout there relies on them: 20
// interfaces at a step of 64 pixels still fit a width of 1280.
constexpr int kInterfaces = 20;
constexpr int kObjects = 200;
constexpr int kLuaHandlers = 5;

// The frame pump's moves go on to the game control; frames do nothing else.
class TRoutingClient : public TFrameClient {
public:
  // Registers itself with the engine and takes itself out again on destruction. The control is
  // only referenced, so it must outlive the client.
  explicit TRoutingClient(TGameControl& control) : control_(control) { control.GetEngine().client = this; }
  ~TRoutingClient() { control_.GetEngine().client = nullptr; }

  void KeyEvent(int, const TString&, int, int, bool) override {}
  void MouseEvent(int kind, TPoint position, float a, float b, int value) override {
    // The handler takes the value before the two floats, unlike this callback.
    control_.MouseEventHandler(kind, position, value, a, b);
  }
  void MouseMove(int kind, TPoint cursor) override { control_.MouseMoveHandler(kind, cursor); }
  void EngineEvent(const TString&, const TString&) override {}
  void ControllerAxis(int, int, int) override {}
  void ControllerButton(bool, int, int) override {}
  bool FilterMovieEvent(const SDL_Event&) override { return false; }
  void MainLoop() override {}
  void Draw(bool) override {}
  void UpdateSound() override {}
  void PauseSound(bool) override {}
  void WindowResized() override {}
  bool IsQuitRequested() override { return false; }
  bool TakeDropNextClick() override { return false; }
  bool IsMoviePlaying() override { return false; }
  bool IsCutsceneRunning() override { return false; }
  void StopMovie() override {}
  TGameController* GetGameController() override { return nullptr; }
  void WalkByController(TPoint) override {}

private:
  TGameControl& control_;
};

/// A game whose scene holds kObjects objects of 40 x 30 pixels over 1280 x 720 and whose
/// kInterfaces interfaces of 60 x 40 line the top edge.
struct TRoutedGame {
  TRoutedGame() {
    TQuenvalineGame& db = control.GetGame();
    TQelObjRef game = db.GetGameObjectRef();
    game.SetInt(fGameFadeEffect, 0, smAlways);
    const TQelObjRef scene = db.CreateObject(eScenes, game, fGameSceneLinks, false);
    for (int i = 0; i < kObjects; ++i) {
      TQelObjRef object = db.CreateObject(eObjects, scene, fSceneObjects, false);
      // Spreads the objects without leaving the picture: x is at most 1239 and y at most 689, so
      // the far corner stays within 1279 and 719. Object 13 lands at x = 1261 % 1240 = 21 and y =
      // 40 + 793 % 650 = 183. Starting at 40 keeps them below the interfaces.
      const TPoint at((i * 97) % 1240, 40 + (i * 61) % 650);
      object.SetPointList(fObjectPolygon, {at, {at.x + 40, at.y}, {at.x + 40, at.y + 30}, {at.x, at.y + 30}}, smAlways);
    }
    control.GetSceneControl()->ChangeScene(scene, false, false);
    control.GetSceneControl()->FinishTransition();
    for (int i = 0; i < kInterfaces; ++i) {
      TQelObjRef data = db.CreateObject(eInterfaces, game, fGameInterfaces, false);
      data.SetBool(fInterfaceVisible, true, smAlways);
      auto interface = std::make_unique<TGInterface>(control.GetInterfaceContext(), data);
      interface->UpdateShown();
      interface->SetBorder({{0, 0}, {59, 0}, {59, 39}, {0, 39}});
      // A step of 64 leaves a gap of 4 pixels between neighbours; the last one starts at 1216 and
      // ends at 1275.
      interface->SetPosition(TPoint(i * 64, 0));
      // The raw pointer is taken before the move on the next line empties the unique_ptr. The
      // interface itself stays at its address, so the pointer remains good while GetInterfaces()
      // owns it.
      control.GetVisibleInterfaces().push_back(interface.get());
      control.GetInterfaces().push_back(std::move(interface));
    }
    InitLua(control.GetGameDb(), L"", L"", L"");
    std::string code;
    for (int i = 0; i < kLuaHandlers; ++i) {
      const std::string name = "onMouse" + std::to_string(i);
      // For i = 0 this yields a global moves0 = 0 and a function onMouse0 that adds 1 to it.
      code += "moves" + std::to_string(i) + " = 0\nfunction " + name + "(kind, point) moves" + std::to_string(i) +
              " = moves" + std::to_string(i) + " + 1 end\n";
      // Handlers are registered by name. Their functions come into being when the chunk runs
      // below, still before the first event is sent.
      control.GetLuaHandlers().AddMouseEventHandler(FromUTF8(name.c_str()), {eEvtMouseMove, eEvtMouseLeftButtonUp});
    }
    RunLuaString(code, "bench");
  }
  /// How often the first Lua handler ran.
  double LuaCalls() {
    // The value is read from the Lua global and popped, which leaves the stack as it was.
    lua_State* L = GetLuaState();
    lua_getglobal(L, "moves0");
    const double calls = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return calls;
  }
  ~TRoutedGame() {
    // Runs before the members are destroyed, so Lua closes while the game it was started with
    // still exists.
    CloseLua();
  }

  // Declared before the control, which is built on a reference to it and must be destroyed first.
  TEngine engine;
  TGameControl control{engine};
};

// Consecutive moves land on different points. The steps share no factor with the width and height,
// so x passes through all 1280 columns and y through all 720 rows before repeating. Move 35 gives
// x = 1295 % 1280 = 15 and y = 805 % 720 = 85.
SDL_Event Motion(int64_t move) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = static_cast<Sint32>((move * 37) % 1280);
  event.motion.y = static_cast<Sint32>((move * 23) % 720);
  return event;
}

// On false the benchmark is already marked as skipped, and the caller only has to return.
bool StartSdl(benchmark::State& state) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
  state.SkipWithError(SDL_GetError());
  return false;
}

void MouseMoveThroughTheRouting(benchmark::State& state) {
  if (!StartSdl(state)) return;
  {
    // The inner block destroys the client first, then the game, both before SDL_Quit.
    TRoutedGame routed;
    routed.engine.startup.viewport = TRect(0, 0, 1280, 720);
    routed.engine.startup.gameSize = TSize(1280, 720);
    TRoutingClient client(routed.control);
    int64_t move = 0;
    for (auto _ : state) {
      SDL_Event event = Motion(move++);
      SDL_PushEvent(&event);
      // One event is queued per frame callback, so an iteration is the cost of a single move.
      FrameCallback(&routed.engine);
    }
    state.counters["objects"] =
        static_cast<double>(routed.control.GetSceneControl()->GetCurrentScene()->GetObjects().size());
    state.counters["interfaces"] = static_cast<double>(routed.control.GetVisibleInterfaces().size());
    // A check on the result: 1 means that each pushed move reached the first Lua handler once, and
    // a lower value means that some did not.
    state.counters["lua calls a move"] = routed.LuaCalls() / static_cast<double>(move);
  }
  SDL_Quit();
}
BENCHMARK(MouseMoveThroughTheRouting)->Unit(benchmark::kMicrosecond);

void BareSdlEventPoll(benchmark::State& state) {
  if (!StartSdl(state)) return;
  int64_t move = 0;
  for (auto _ : state) {
    SDL_Event event = Motion(move++);
    SDL_PushEvent(&event);
    // SDL_PeepEvents does not pump by itself, so this is called first. The loop below then empties
    // the queue, including events SDL added, so nothing piles up between iterations.
    SDL_PumpEvents();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) benchmark::DoNotOptimize(event);
  }
  SDL_Quit();
}
BENCHMARK(BareSdlEventPoll)->Unit(benchmark::kMicrosecond);

}  // namespace
