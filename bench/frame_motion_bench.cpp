// The optimised player in the bundled game's garden while the pointer circles over it, so that
// every frame is new (the glow stands still and the sign's movie shows ten frames a second, so
// a garden left alone changes only ~40 times a second and the player rests the other frames),
// beside a peer that draws what such a frame holds with plain
// OpenGL ES calls: one full-window textured pass (the scene's picture) and the frame's sprites
// (door, two figures, the sign's movie frame at 10 frames a second, the command bar with its
// slots and buttons, the glyphs of its texts, the cursor and fourteen additive glows). Both run
// in turn on the same display at the player's own frame rate; the figures are CPU time (all
// threads, Mesa's included) per shown frame, and their ratio; then the frame rate of the peer
// drawing as fast as it can (what the machine allows), and the peak resident memory of the
// player in the garden and of this process after the peer. Run under xvfb-run on llvmpipe:
// the player's shown frames are counted by Mesa's hidden HUD. QUENVALINE_PLAYER and
// QUENVALINE_GAME name the player and the game, by default build-release/app/quenvaline and
// its demo.qel beside this benchmark's folder.
#include "bench/process_seconds.h"
#include "graphics/gles/glwindowattributes.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto kSettle = std::chrono::seconds(8);
constexpr auto kMeasured = std::chrono::seconds(15);
constexpr auto kPointerLead = std::chrono::seconds(1);
constexpr auto kUnpaced = std::chrono::seconds(5);
constexpr double kHudPeriod = 0.5;
constexpr int kGameWidth = 1280, kGameHeight = 720;

// The frame rates the HUD wrote, one a period.
std::vector<double> HudRates(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<double> rates;
  for (double rate = 0; in >> rate;) rates.push_back(rate);
  return rates;
}

pid_t StartPlayer(const std::string& player, const std::string& game, const std::filesystem::path& home) {
  std::filesystem::create_directories(home / "hud");
  return SpawnPlayer({player, game, "-nv", "-sc", "Garden"}, home,
                     {"GALLIUM_HUD=fps", "GALLIUM_HUD_VISIBLE=false", "GALLIUM_HUD_PERIOD=" + std::to_string(kHudPeriod),
                      "GALLIUM_HUD_DUMP_DIR=" + (home / "hud").string()});
}

struct TPlayerFigures {
  double cpuPerFrame = 0;
  double framesPerSecond = 0;
  double peakMB = 0;
};

// A process's peak resident memory, from its status.
double PeakMB(const std::string& process) {
  std::ifstream status("/proc/" + process + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
  return 0;
}

// CPU seconds per shown frame while the garden moves; false when the player did not last.
// The pointer round an ellipse over the game, a step every few milliseconds, for the given time.
void CirclePointer(std::chrono::steady_clock::duration length) {
  constexpr double kPeriodSeconds = 4, kPi = 3.14159265358979;
  const auto begin = std::chrono::steady_clock::now();
  for (auto now = begin; now - begin < length; now = std::chrono::steady_clock::now()) {
    const double angle = 2 * kPi * std::chrono::duration<double>(now - begin).count() / kPeriodSeconds;
    SDL_WarpMouseGlobal(static_cast<int>(640 + 400 * std::cos(angle)), static_cast<int>(300 + 150 * std::sin(angle)));
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
}

bool MeasurePlayer(const std::string& player, const std::string& game, const std::filesystem::path& home,
                   TPlayerFigures& figures) {
  const pid_t pid = StartPlayer(player, game, home);
  if (pid < 0) return false;
  std::this_thread::sleep_for(kSettle - kPointerLead);
  CirclePointer(kPointerLead);
  const size_t periodsBefore = HudRates(home / "hud" / "fps").size();
  const double before = ProcessCpuSeconds(pid);
  CirclePointer(kMeasured);
  const double cpu = ProcessCpuSeconds(pid) - before;
  const std::vector<double> rates = HudRates(home / "hud" / "fps");
  const bool alive = waitpid(pid, nullptr, WNOHANG) == 0;
  figures.peakMB = PeakMB(std::to_string(pid));
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  double frames = 0;
  for (size_t i = periodsBefore; i < rates.size(); ++i) frames += rates[i] * kHudPeriod;
  const double seconds = static_cast<double>(rates.size() - periodsBefore) * kHudPeriod;
  if (!alive || frames <= 0 || seconds <= 0) return false;
  figures.cpuPerFrame = cpu / frames;
  figures.framesPerSecond = frames / seconds;
  return true;
}

const char* const kVertexSource = R"(#version 300 es
in vec2 position;
in vec2 uv;
uniform vec2 screen;
out vec2 v_uv;
void main() {
  v_uv = uv;
  gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
})";

const char* const kFragmentSource = R"(#version 300 es
precision mediump float;
uniform sampler2D texel;
uniform vec4 color;
in vec2 v_uv;
out vec4 fragment;
void main() { fragment = texture(texel, v_uv) * color; })";

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

GLuint Texture(int width, int height, const std::vector<uint8_t>& rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return texture;
}

// Premultiplied pixels: opaque where the mask says so, else a soft edge.
std::vector<uint8_t> Pixels(int width, int height, bool opaque) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      const int edge = std::min(std::min(x, width - 1 - x), std::min(y, height - 1 - y));
      const uint8_t alpha = opaque || edge > 3 ? 255 : static_cast<uint8_t>(edge * 64);
      p[0] = static_cast<uint8_t>((x * 255 / width) * alpha / 255);
      p[1] = static_cast<uint8_t>((y * 255 / height) * alpha / 255);
      p[2] = static_cast<uint8_t>(128 * alpha / 255);
      p[3] = alpha;
    }
  return rgba;
}

struct TQuad {
  float x, y, width, height;
  bool additive;
};

// What a garden frame draws over its picture, in game pixels.
std::vector<TQuad> GardenSprites() {
  std::vector<TQuad> quads = {{100, 380, 100, 180, false}, {130, 450, 80, 160, false}, {1110, 450, 80, 160, false},
                              {1000, 76, 240, 135, false}, {0, 620, 1280, 100, false}, {1060, 15, 95, 45, false},
                              {1165, 15, 95, 45, false}, {1110, 320, 32, 32, false}};
  for (int i = 0; i < 4; ++i) quads.push_back({660.0f + i * 155.0f, 628, 140, 85, false});
  // The command names, the button labels and the action text, a glyph each.
  for (int i = 0; i < 40; ++i) quads.push_back({30.0f + i * 30.0f, i < 20 ? 655.0f : 320.0f, 16, 24, false});
  for (int i = 0; i < 14; ++i) quads.push_back({880.0f + (i % 5) * 12.0f, 440.0f + (i / 5) * 15.0f, 28, 28, true});
  return quads;
}

class TPeer {
public:
  explicit TPeer(SDL_Window* window) : window_(window) {
    SDL_GL_GetDrawableSize(window, &width_, &height_);
    program_ = glCreateProgram();
    glAttachShader(program_, Compile(GL_VERTEX_SHADER, kVertexSource));
    glAttachShader(program_, Compile(GL_FRAGMENT_SHADER, kFragmentSource));
    glBindAttribLocation(program_, 0, "position");
    glBindAttribLocation(program_, 1, "uv");
    glLinkProgram(program_);
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "screen"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(glGetUniformLocation(program_, "texel"), 0);
    colour_ = glGetUniformLocation(program_, "color");
    picture_ = Texture(kGameWidth, kGameHeight, Pixels(kGameWidth, kGameHeight, true));
    sprites_ = Texture(256, 256, Pixels(256, 256, false));
    movie_ = Texture(160, 90, Pixels(160, 90, true));
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnable(GL_BLEND);
  }

  void Frame(int number) {
    const float top = static_cast<float>(height_ - kGameHeight) / 2;
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, picture_);
    Quad({0, 0, kGameWidth, kGameHeight, false}, top);
    // The sign's movie shows a new frame ten times a second.
    if (number % 4 == 0) {
      glBindTexture(GL_TEXTURE_2D, movie_);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 160, 90, GL_RGBA, GL_UNSIGNED_BYTE, moviePixels_.data());
    }
    for (const TQuad& quad : quads_) {
      glBindTexture(GL_TEXTURE_2D, quad.width == 240 ? movie_ : sprites_);
      glBlendFunc(GL_ONE, quad.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      Quad(quad, top);
    }
    SDL_GL_SwapWindow(window_);
  }

private:
  void Quad(const TQuad& q, float top) {
    const float y = q.y + top;
    const float vertices[] = {q.x, y, 0, 0, q.x + q.width, y, 1, 0, q.x + q.width, y + q.height, 1, 1,
                              q.x, y, 0, 0, q.x + q.width, y + q.height, 1, 1, q.x, y + q.height, 0, 1};
    glUniform4f(colour_, 1, 1, 1, 1);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }

  SDL_Window* window_;
  int width_ = 0, height_ = 0;
  GLuint program_ = 0, picture_ = 0, sprites_ = 0, movie_ = 0, buffer_ = 0;
  GLint colour_ = -1;
  std::vector<TQuad> quads_ = GardenSprites();
  std::vector<uint8_t> moviePixels_ = Pixels(160, 90, true);
};

struct TPeerFigures {
  double cpuPerFrame = 0;
  double framesPerSecond = 0;
};

// The peer drawing for the given time at the given rate, or as fast as it can at rate 0.
TPeerFigures MeasurePeer(SDL_Window* window, double framesPerSecond, std::chrono::seconds length) {
  TPeer peer(window);
  const auto interval = std::chrono::duration<double>(framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0);
  const auto begin = std::chrono::steady_clock::now();
  auto next = begin;
  const auto end = next + length;
  const double before = OwnCpuSeconds();
  int frames = 0;
  while (std::chrono::steady_clock::now() < end) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) continue;
    peer.Frame(frames++);
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(interval);
    if (framesPerSecond > 0) std::this_thread::sleep_until(next);
  }
  glFinish();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return {(OwnCpuSeconds() - before) / frames, frames / seconds};
}

void BM_FrameInMotion(benchmark::State& state) {
  const std::filesystem::path release = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
  const std::string player = Setting("QUENVALINE_PLAYER", release / "app" / "quenvaline");
  const std::string game = Setting("QUENVALINE_GAME", release / "app" / "demo.qel");
  const std::filesystem::path home = std::filesystem::temp_directory_path() / ("frame_motion" + std::to_string(getpid()));
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  for (auto _ : state) {
    TPlayerFigures figures;
    if (!MeasurePlayer(player, game, home, figures)) {
      state.SkipWithError("the player did not start, ended early or showed no frame (llvmpipe's HUD counts them)");
      break;
    }
    SetGLWindowAttributes();
    // The player's window: its attributes, the whole screen.
    SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kGameWidth,
                                          kGameHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
      state.SkipWithError("no OpenGL ES context");
      break;
    }
    SDL_GL_SetSwapInterval(1);
    const TPeerFigures peer = MeasurePeer(window, figures.framesPerSecond, kMeasured);
    // Whether this machine reaches 60 frames a second at all, for the player's rate beside it.
    const TPeerFigures unpaced = MeasurePeer(window, 0, kUnpaced);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    state.counters["player_fps"] = figures.framesPerSecond;
    state.counters["player_cpu_ms_per_frame"] = figures.cpuPerFrame * 1e3;
    state.counters["peer_cpu_ms_per_frame"] = peer.cpuPerFrame * 1e3;
    state.counters["ratio"] = figures.cpuPerFrame / peer.cpuPerFrame;
    state.counters["peer_unpaced_fps"] = unpaced.framesPerSecond;
    state.counters["player_peak_MB"] = figures.peakMB;
    state.counters["peer_peak_MB"] = PeakMB("self");
  }
  std::filesystem::remove_all(home);
  SDL_Quit();
}
BENCHMARK(BM_FrameInMotion)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
