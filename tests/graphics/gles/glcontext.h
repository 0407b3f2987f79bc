// An off-screen SDL window with a current OpenGL ES 3 context, for tests and benchmarks that
// need a GPU: Mesa's software renderer, no display.
#pragma once

#include <string>

struct SDL_Window;
using SDL_GLContext = void*;

class TGLTestContext {
public:
  TGLTestContext(int width, int height);
  ~TGLTestContext();
  TGLTestContext(const TGLTestContext&) = delete;
  TGLTestContext& operator=(const TGLTestContext&) = delete;

  /// Empty when the context is current; else why not.
  const std::string& Error() const { return error_; }
  SDL_Window* Window() const { return window_; }

private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};
