#include "tests/graphics/gles/glcontext.h"

#include <SDL.h>
#include <dlfcn.h>
#include <stdlib.h>

namespace {

// Mesa frees some of its allocations only when its driver is unloaded, which SDL does at every
// context's end; once unloaded the leak checker can neither reach nor name them. Keeping the
// driver loaded for the process leaves only our own leaks to report.
void KeepDriverLoaded() {
  static const bool kept = [] {
    for (const char* library : {"libEGL_mesa.so.0", "libglapi.so.0", "libEGL.so.1", "libGLESv2.so.2"})
      dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"})
      dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    return true;
  }();
  (void)kept;
}

}  // namespace

// Mesa's software driver compiles shaders with LLVM on the calling thread, so the main thread
// gets a dynamic TLS block of libLLVM from the heap. GCC 12's sanitizer runtime takes a block
// that starts 16 bytes into a page for one with a glibc 2.19 header and reads the allocator's
// chunk header as its bounds; the leak check at exit then scans that garbage range and its
// tracer crashes. Nothing of ours lives in dynamic TLS, so those blocks need no scanning.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

TGLTestContext::TGLTestContext(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  KeepDriverLoaded();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (!context_) error_ = SDL_GetError();
}

TGLTestContext::~TGLTestContext() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
