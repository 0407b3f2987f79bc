// 1,000 labels on the renderer over Mesa's software OpenGL ES: the first frame, which lays out
// every text, against a steady frame that reuses the text caches (goal: at most a third of the
// first frame and under 4 ms).
#include "assets/fonts/freetypefont.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/renderer.h"
#include "gui/base_container.h"
#include "gui/widgets/label.h"
#include "gui/widgets/cached_lines.h"
#include "tests/graphics/gles/glcontext.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kColumns = 8;

class LabelWall {
public:
  explicit LabelWall(int labels) {
    gGraphicsSubSystem = new TGraphicsSubSystemGL(context_.Window());
    renderer_ = std::make_unique<TRenderer>(true, false, false, false, TSize(kWidth, kHeight));
    TSize render(kWidth, kHeight);
    TRect viewport;
    renderer_->Init(render, render, viewport);
    gRenderer = renderer_.get();
    if (!font_.Load(FromUTF8("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 0xFFFFFF, false, 0, false, TPoint(),
                    12, 0))
      throw std::runtime_error("DejaVu Sans is missing");
    SetGuiFont(&font_);
    root_ = std::make_unique<BaseContainer>();
    root_->bounds = {0, 0, kWidth, kHeight};
    const float width = static_cast<float>(kWidth / kColumns);
    for (int i = 0; i < labels; ++i) {
      auto* label = new Label("Label number " + std::to_string(i));
      label->bounds = {width * static_cast<float>(i % kColumns), 6.0f * static_cast<float>(i / kColumns), width, 16};
      root_->AppendChild(label);
      label->Layout();
    }
  }
  ~LabelWall() {
    root_.reset();
    SetGuiFont(nullptr);
    gRenderer = nullptr;
    renderer_.reset();
  }
  void Frame() {
    renderer_->BeginFrame(true, 0);
    renderer_->SetScreenProjection();
    root_->Draw();
    renderer_->EndFrame(false, false);
    glFinish();
  }

private:
  TGLTestContext context_{kWidth, kHeight};
  std::unique_ptr<TRenderer> renderer_;
  TFreetypeFont font_;
  std::unique_ptr<BaseContainer> root_;
};

void BM_FirstFrameOfLabels(benchmark::State& state) {
  LabelWall wall(static_cast<int>(state.range(0)));
  wall.Frame();
  for (auto _ : state) {
    state.PauseTiming();
    InvalidateAllTextCaches();
    state.ResumeTiming();
    wall.Frame();
  }
}
// With 0 labels: the frame's own cost (clear, compose, finish).
BENCHMARK(BM_FirstFrameOfLabels)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SteadyFrameOfLabels(benchmark::State& state) {
  LabelWall wall(static_cast<int>(state.range(0)));
  wall.Frame();
  for (auto _ : state) wall.Frame();
}
BENCHMARK(BM_SteadyFrameOfLabels)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
