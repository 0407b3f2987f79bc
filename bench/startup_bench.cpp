// The optimised player's start-up, from its exec to its first shown frame, beside a peer that
// does what such a start needs and nothing else: it loads the same project file, opens the
// player's window (full screen, the player's OpenGL ES attributes) and swaps once. Both are
// spawned in turn with a preloaded shim that ends them at the first swap and hands back the
// time, their CPU time (all threads) and their peak resident memory then; the figures are
// medians of the rounds and their ratios. Run under xvfb-run on llvmpipe. QUENVALINE_PLAYER and
// QUENVALINE_GAME name the player and the game, by default build-release/app/quenvaline and its
// demo.qel beside this benchmark's folder.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/filename.h"
#include "base/log.h"
#include "bench/peer_modes.h"
#include "bench/process_seconds.h"
#include "data/game/game_database.h"
#include "files/composedfile.h"
#include "files/containerpasswords.h"
#include "files/gamefiles.h"
#include "files/projectfileservice.h"
#include "graphics/gles/glwindowattributes.h"

namespace {

constexpr int kRounds = 7;

struct TFirstSwap {
  double ms = 0, cpuMs = 0, peakMB = 0;
};

double MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// Runs the command with the shim preloaded; false when it ended before a swap.
bool TimeToFirstSwap(const std::vector<std::string>& command, const std::string& shim,
                     const std::filesystem::path& home, TFirstSwap& result) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  const double start = MonotonicNs();
  const pid_t pid = SpawnPlayer(command, home,
                                {"HOME=" + home.string(), "LD_PRELOAD=" + shim,
                                 "QUENVALINE_FIRST_SWAP_FD=" + std::to_string(pipeEnds[1])});
  const bool spawned = pid > 0;
  close(pipeEnds[1]);
  std::string text;
  char buffer[128];
  for (ssize_t n; spawned && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(pipeEnds[0]);
  int status = 0;
  if (spawned) waitpid(pid, &status, 0);
  long long swapNs = 0;
  double cpu = 0;
  long peakKB = 0;
  if (std::sscanf(text.c_str(), "%lld %lf %ld", &swapNs, &cpu, &peakKB) != 3) return false;
  result = {(double(swapNs) - start) / 1e6, cpu * 1e3, double(peakKB) / 1024};
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_StartupToFirstSwap(benchmark::State& state) {
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::filesystem::path release = self.parent_path().parent_path();
  const std::string player = Setting("QUENVALINE_PLAYER", release / "app" / "quenvaline");
  const std::string game = Setting("QUENVALINE_GAME", release / "app" / "demo.qel");
  const std::string shim = (self.parent_path() / "libstartup_swap_shim.so").string();
  const std::filesystem::path home = std::filesystem::temp_directory_path() / ("startup_bench_" + std::to_string(getpid()));
  std::vector<double> playerMs, peerMs, playerCpu, peerCpu, playerPeak, peerPeak;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      TFirstSwap p, q;
      if (!TimeToFirstSwap({player, game}, shim, home / "player", p) ||
          !TimeToFirstSwap({self.string(), "--peer", game}, shim, home / "peer", q)) {
        state.SkipWithError("no first swap (a display is needed: xvfb-run)");
        break;
      }
      playerMs.push_back(p.ms), playerCpu.push_back(p.cpuMs), playerPeak.push_back(p.peakMB);
      peerMs.push_back(q.ms), peerCpu.push_back(q.cpuMs), peerPeak.push_back(q.peakMB);
    }
  }
  std::filesystem::remove_all(home);
  if (playerMs.empty()) return;
  state.counters["player_ms"] = Median(playerMs);
  state.counters["peer_ms"] = Median(peerMs);
  state.counters["ratio"] = Median(playerMs) / Median(peerMs);
  state.counters["player_cpu_ms"] = Median(playerCpu);
  state.counters["peer_cpu_ms"] = Median(peerCpu);
  state.counters["cpu_ratio"] = Median(playerCpu) / Median(peerCpu);
  state.counters["player_peak_MB"] = Median(playerPeak);
  state.counters["peer_peak_MB"] = Median(peerPeak);
}
BENCHMARK(BM_StartupToFirstSwap)->Iterations(1)->Unit(benchmark::kSecond);

// The peer: the player's preload, its window (full screen at the display's mode, as the
// player opens it by default), the rest of the load of the same file and one cleared frame.
int PeerMain(const char* game) {
  gLogLevel = -1;
  InstallProjectFileService();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  TString path = FromUTF8(game), password;
  if (wxFileName(path).GetExt() == L"qel") {
    password = ContainerPasswords().gameData;
    if (!OpenPackedGame(path, password)) return 1;
    const long count = GetMainComposedFile().GetCount();
    wxFileName dataPath(path);
    dataPath.SetExt(TString::Format(L"%s#v#-01#%05ld#", dataPath.GetExt().c_str(), count > 0 ? count - 1 : 0L));
    path = dataPath.GetFullPath();
  }
  TQuenvalineGame db;
  if (!db.Load(wxFileName(path), password, kLoadProject, kPreload, nullptr, nullptr, nullptr)) return 1;
  SDL_DisplayMode mode{};
  if (SDL_GetDisplayMode(0, 0, &mode) != 0) return 1;
  SetGLWindowAttributes();
  SDL_Window* window =
      SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.w, mode.h,
                       SDL_WINDOW_FULLSCREEN | SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window || !SDL_GL_CreateContext(window)) return 1;
  SDL_GL_SetSwapInterval(1);
  if (!db.LoadAndUpgrade(wxFileName(path), password, kContinueLoad, false, nullptr, nullptr)) return 1;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  return 0;
}

const TPeerMode kPeerMode("--peer", 1, [](char** args) { return PeerMain(args[0]); });

}  // namespace
