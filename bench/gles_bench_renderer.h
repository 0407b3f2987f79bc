// A renderer on the OpenGL ES back end in an off-screen window, installed as the process's
// renderer and back end for as long as it lives: the set-up the drawing benchmarks share.
#pragma once

#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "tests/graphics/gles/glcontext.h"

#include <GLES3/gl3.h>

#include <memory>

class TBenchRenderer {
public:
  TBenchRenderer(int width, int height) : context_(width, height) {
    gGraphicsSubSystem = new TGraphicsSubSystemGL(context_.Window());
    renderer_ = std::make_unique<TRenderer>(true, false, false, false, TSize(width, height));
    TSize render(width, height);
    TRect viewport;
    renderer_->Init(render, render, viewport);
    gRenderer = renderer_.get();
  }
  ~TBenchRenderer() {
    gRenderer = nullptr;
    renderer_.reset();  // deletes the back end
    gGraphicsSubSystem = nullptr;
  }
  TBenchRenderer(const TBenchRenderer&) = delete;
  TBenchRenderer& operator=(const TBenchRenderer&) = delete;

  TRenderer& Renderer() { return *renderer_; }
  /// One whole frame of what draw draws, finished by the GPU before it returns.
  template <class Draw>
  void Frame(Draw draw) {
    renderer_->BeginFrame(true, 0);
    draw();
    renderer_->EndFrame(false, false);
    glFinish();
  }

private:
  TGLTestContext context_;
  std::unique_ptr<TRenderer> renderer_;
};
