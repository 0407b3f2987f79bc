// Shows the widget gallery in a window, replays input from a file and saves the frame:
//   guidemo --events widgets.txt --shot out.png [--picture icon.png] [--font face.ttf]
//           [--scene gallery|dialogs]
// Event lines: "move X Y", "down X Y", "up X Y", "click X Y", "wheel X Y N", "key CODE",
// "text WORD", "frames N"; "#" starts a comment.
#include "assets/fonts/freetypefont.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "gui/base_container.h"
#include "gui/widgets/bitmap.h"
#include "gui/widgets/tools/demo_scene.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The window, the render target and the root share this size, so coordinates in an event file are
// pixels of the saved picture.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Options {
  std::string events;
  std::string shot;
  std::string picture;
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string scene = "gallery";
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Every flag takes a value, so a flag at the very end is an error. A flag given twice keeps
    // its last value.
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (flag == "--events")
      options.events = value;
    else if (flag == "--shot")
      options.shot = value;
    else if (flag == "--picture")
      options.picture = value;
    else if (flag == "--font")
      options.font = value;
    else if (flag == "--scene" && (value == "gallery" || value == "dialogs"))
      options.scene = value;
    else
      return false;
  }
  return true;
}


void Dispatch(BaseContainer& root, int32_t type, int x, int y, int wheel = 0, int code = 0) {
  Event event(type, nullptr);
  event.x = x;
  event.y = y;
  event.wheel = wheel;
  event.code = code;
  // Only the press itself carries left; moves and releases are sent with it false.
  event.left = type == kEventLeftDown;
  root.DispatchEvent(&event);
}

// Declared ahead because Replay draws frames for the "frames" verb.
bool DrawFrame(TRenderer& renderer, BaseContainer& root, const std::string& shot);

/// False, with a message, for a line it does not know.
bool Replay(const std::string& line, int number, BaseContainer& root, TRenderer& renderer) {
  std::istringstream in(line);
  std::string verb;
  if (!(in >> verb) || verb[0] == '#') return true;
  // A verb whose numbers are missing or malformed fails its own condition, matches no later one
  // and ends in the error branch. Words left over after the numbers are ignored.
  int a = 0, b = 0, c = 0;
  if (verb == "move" && in >> a >> b) {
    Dispatch(root, kEventMouseMove, a, b);
  } else if (verb == "down" && in >> a >> b) {
    Dispatch(root, kEventLeftDown, a, b);
  } else if (verb == "up" && in >> a >> b) {
    Dispatch(root, kEventLeftUp, a, b);
  } else if (verb == "click" && in >> a >> b) {
    // The move comes first so that the widget under the point can become hovered before the press,
    // as with a real pointer.
    Dispatch(root, kEventMouseMove, a, b);
    Dispatch(root, kEventLeftDown, a, b);
    Dispatch(root, kEventLeftUp, a, b);
  } else if (verb == "wheel" && in >> a >> b >> c) {
    Dispatch(root, kEventMouseMove, a, b);
    // The sign of N picks the event type, and N itself is passed on with its sign.
    Dispatch(root, c > 0 ? kEventWheelUp : kEventWheelDown, a, b, c);
  } else if (verb == "key" && in >> c) {
    Dispatch(root, kEventKeyDown, 0, 0, 0, c);
  } else if (verb == "text" && in >> verb) {
    // Sends one event per byte, so "hi" arrives as 104 and then 105. The unsigned type keeps bytes
    // from 0x80 up from turning into negative codes.
    for (unsigned char ch : verb) Dispatch(root, kEventTextInput, 0, 0, 0, ch);
  } else if (verb == "frames" && in >> c && c >= 0 && c <= 10000) {
    for (int i = 0; i < c; ++i) DrawFrame(renderer, root, std::string());
  } else {
    std::fprintf(stderr, "guidemo: line %d: cannot replay \"%s\"\n", number, line.c_str());
    return false;
  }
  return true;
}

/// The render target as a PNG, top row first.
bool SaveShot(TRenderer& renderer, const std::string& path) {
  TFramebuffer* target = renderer.GetTargetFramebuffer();
  if (!target) return false;
  const int width = target->GetWidth();
  const int height = target->GetHeight();
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  target->ReadPixels(bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // OpenGL delivers the bottom row first, so the rows are copied in reverse: at height 600, row
    // 0 comes from row 599.
    std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    // Alpha is forced to opaque, because blending can leave other values in the target that would
    // make the PNG see-through.
    for (size_t x = 3; x < row; x += 4) topDown[static_cast<size_t>(y) * row + x] = 255;
  }
  // The surface does not copy the pixels, so topDown must live until the surface is freed. On a
  // little-endian machine this format means the bytes R, G, B, A in that order.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), width, height, 32,
                                                            static_cast<int>(row), SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return false;
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return saved;
}

/// One frame of the root; with a path, the frame is saved there before it ends.
bool DrawFrame(TRenderer& renderer, BaseContainer& root, const std::string& shot) {
  renderer.SetClearColor(0x202020);
  renderer.BeginFrame(true, 0);
  renderer.SetScreenProjection();
  root.Draw();
  // The picture has to be read after Draw and before EndFrame. Without a path there is nothing to
  // save, and that counts as success.
  const bool saved = shot.empty() || SaveShot(renderer, shot);
  renderer.EndFrame(false, false);
  return saved;
}

struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // The context goes before its window, and SDL itself last. Members still null are skipped, so an
  // early return from main after SDL_Init cleans up whatever exists by then.
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // The exit status is 2 for wrong arguments, 1 for a failure later on and 0 once the shot is
  // written.
  if (!ParseOptions(argc, argv, options) || options.shot.empty()) {
    std::fprintf(stderr,
                 "usage: guidemo [--events FILE] --shot OUT.png [--picture FILE] [--font FILE] [--scene gallery|dialogs]\n");
    return 2;
  }
  // The events are read before SDL starts, so an unreadable file is reported without a window
  // opening.
  std::vector<std::string> lines;
  if (!options.events.empty()) {
    std::ifstream file(options.events);
    if (!file) {
      std::fprintf(stderr, "guidemo: cannot read %s\n", options.events.c_str());
      return 1;
    }
    for (std::string line; std::getline(file, line);) lines.push_back(line);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "guidemo: %s\n", SDL_GetError());
    return 1;
  }
  Window window;
  // SDL uses these attributes when it creates the window and the context, so they must be set
  // before both. They ask for OpenGL ES 3.0 with 16 bits of depth.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  window.window = SDL_CreateWindow("guidemo", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  if (window.window) window.context = SDL_GL_CreateContext(window.window);
  if (!window.context) {
    std::fprintf(stderr, "guidemo: %s\n", SDL_GetError());
    return 1;
  }
  // Created once the GL context exists and is current. It is deleted before main returns, while
  // the window and context are still alive.
  gGraphicsSubSystem = new TGraphicsSubSystemGL(window.window);
  // Stays 1 unless the renderer and the font both start, so the failing branches below need only
  // print a message.
  int status = 1;
  {
    // The block ends the lives of the renderer and the font before the graphics subsystem is
    // deleted.
    TSize render{kWidth, kHeight};
    TRect viewport;
    TRenderer renderer(true, false, false, false, render);
    TFreetypeFont font;
    if (!renderer.Init({kWidth, kHeight}, render, viewport)) {
      std::fprintf(stderr, "guidemo: the renderer does not start\n");
    } else if (!font.Load(FromUTF8(options.font.c_str()), 0xFFFFFF, false, 0, false, TPoint(), 14, 0)) {
      std::fprintf(stderr, "guidemo: cannot load the font %s\n", options.font.c_str());
    } else {
      // Both globals point at locals of this block, so they are cleared again before the block
      // ends. The root has its own inner scope and is destroyed while they are still set.
      gRenderer = &renderer;
      SetGuiFont(&font);
      {
        BaseContainer root;
        root.bounds = {0, 0, kWidth, kHeight};
        if (options.scene == "dialogs")
          BuildDialogScene(root);
        else
          BuildDemoScene(root, options.picture);
        // One frame is drawn before the replay, so the first event meets a scene that has already
        // been drawn.
        DrawFrame(renderer, root, std::string());
        status = 0;
        // Lines are numbered from 1 in messages. The first one that fails stops the replay, and
        // then no picture is saved.
        for (size_t i = 0; i < lines.size() && status == 0; ++i)
          if (!Replay(lines[i], static_cast<int>(i) + 1, root, renderer)) status = 1;
        if (status == 0 && !DrawFrame(renderer, root, options.shot)) {
          std::fprintf(stderr, "guidemo: cannot write %s\n", options.shot.c_str());
          status = 1;
        }
      }
      // Released while the renderer and the graphics subsystem still exist.
      ReleaseGrayscaleShader();
      SetGuiFont(nullptr);
      gRenderer = nullptr;
    }
  }
  delete gGraphicsSubSystem;
  gGraphicsSubSystem = nullptr;
  return status;
}
