// The optimised player resting at the bundled game's first scene, beside a clear-and-swap loop
// paced at 16 ms on the same display: the cores each uses over 20 s, from the processes' CPU
// times. Run under xvfb-run; QUENVALINE_PLAYER and QUENVALINE_GAME name the player and the game,
// by default build-release/app/quenvaline and its demo.qel beside this benchmark's folder.
#include "bench/process_seconds.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

extern char** environ;

namespace {

constexpr auto kSettle = std::chrono::seconds(8);
constexpr auto kMeasured = std::chrono::seconds(20);
constexpr uint32_t kPaceMs = 16;

pid_t StartPlayer(const std::string& player, const std::string& game, const std::filesystem::path& home) {
  std::filesystem::create_directories(home / "data");
  std::filesystem::create_directories(home / "config");
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  std::string arguments[] = {player, game, "-nv"};
  char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, player.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
}

// Clears and swaps every 16 ms until the time is up; what a display-paced frame costs at least.
void PacedClearAndSwap(SDL_Window* window, std::chrono::steady_clock::duration length) {
  const auto end = std::chrono::steady_clock::now() + length;
  while (std::chrono::steady_clock::now() < end) {
    const uint32_t start = SDL_GetTicks();
    SDL_Event event;
    while (SDL_PollEvent(&event)) continue;
    glClearColor(0.1f, 0.2f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    const uint32_t spent = SDL_GetTicks() - start;
    if (spent < kPaceMs) SDL_Delay(kPaceMs - spent);
  }
}

void BM_PlayerAtRest(benchmark::State& state) {
  const std::filesystem::path release = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
  const std::string player = Setting("QUENVALINE_PLAYER", release / "app" / "quenvaline");
  const std::string game = Setting("QUENVALINE_GAME", release / "app" / "demo.qel");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_Window* window = SDL_CreateWindow("paced", 0, 0, 320, 240, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  SDL_GL_SetSwapInterval(1);
  const std::filesystem::path home = std::filesystem::temp_directory_path() / ("player_rest" + std::to_string(getpid()));
  for (auto _ : state) {
    const pid_t pid = StartPlayer(player, game, home);
    if (pid < 0) {
      state.SkipWithError("the player does not start");
      break;
    }
    PacedClearAndSwap(window, kSettle);
    const double playerBefore = ProcessCpuSeconds(pid), loopBefore = OwnCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    PacedClearAndSwap(window, kMeasured);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool alive = waitpid(pid, nullptr, WNOHANG) == 0;
    state.counters["player_cores"] = (ProcessCpuSeconds(pid) - playerBefore) / seconds;
    state.counters["paced_loop_cores"] = (OwnCpuSeconds() - loopBefore) / seconds;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (!alive) state.SkipWithError("the player ended early");
  }
  std::filesystem::remove_all(home);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
}
BENCHMARK(BM_PlayerAtRest)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
