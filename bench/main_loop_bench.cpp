// One frame of the game's main loop, drawing apart, for an idle game whose scene holds 200
// objects, beside an empty SDL loop that swaps an OpenGL ES window with swap interval 1.
// Instruction counts per frame hold still where times move with the machine's load:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*OneIdleFrame*'
//   ./app_bench --benchmark_filter=IdleGame --benchmark_min_time=0.2
#include "app/frame_ticks.h"
#include "app/engine.h"
#include "app/game_control.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "scene/scene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kObjects = 200;

struct TSteadyTicks : TTickSource {
  uint32_t Ticks() override { return now; }
  uint32_t now = 1000;
};

__attribute__((noinline)) void OneIdleFrame(TGameControl& control, TSteadyTicks& ticks) {
  ticks.now += 16;
  control.MainLoop();
}

void IdleGame(benchmark::State& state) {
  TSteadyTicks ticks;
  gTickSource.Install(&ticks);
  {
    TEngine engine;
    TGameControl control{engine};
    TQuenvalineGame& db = control.GetGame();
    TQelObjRef game = db.GetGameObjectRef();
    game.SetInt(fGameFadeEffect, 0, smAlways);
    const TQelObjRef scene = db.CreateObject(eScenes, game, fGameSceneLinks, false);
    for (int i = 0; i < kObjects; ++i) {
      TQelObjRef object = db.CreateObject(eObjects, scene, fSceneObjects, false);
      object.SetPoint(fObjectPosition, TPoint(i * 5, i * 2), smAlways);
    }
    control.GetSceneControl()->ChangeScene(scene, false, false);
    state.counters["objects"] = static_cast<double>(control.GetSceneControl()->GetCurrentScene()->GetObjects().size());
    for (auto _ : state) OneIdleFrame(control, ticks);
  }
  gTickSource.Install(nullptr);
}
BENCHMARK(IdleGame);

void EmptySdlLoop(benchmark::State& state) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (window && !context) {
    // GLX servers without ES configurations (Xvfb) still give the desktop profile.
    SDL_GL_ResetAttributes();
    context = SDL_GL_CreateContext(window);
  }
  if (!context) {
    state.SkipWithError(SDL_GetError());
  } else {
    SDL_GL_SetSwapInterval(1);
    for (auto _ : state) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
      }
      SDL_GL_SwapWindow(window);
    }
    SDL_GL_DeleteContext(context);
  }
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
}
BENCHMARK(EmptySdlLoop)->UseRealTime();

}  // namespace
