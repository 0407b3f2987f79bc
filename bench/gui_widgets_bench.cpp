// Widgets on the renderer over Mesa's software OpenGL ES. 1,000 labels: the first frame, which
// lays out every text, against a steady frame that reuses the text caches (goal: at most a third
// of the first frame and under 4 ms). A list box of 100,000 rows scrolled to its end against
// one of 100 rows: a frame draws only the rows in view (goal: within 1.2 times).
#include "assets/fonts/freetypefont.h"
#include "bench/gles_bench_renderer.h"
#include "gui/base_container.h"
#include "gui/widgets/label.h"
#include "gui/widgets/cached_lines.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kColumns = 8;

/// A root of kWidth x kHeight that the builder fills, drawn a frame at a time.
class WidgetFrame {
public:
  explicit WidgetFrame(const std::function<void(BaseContainer&)>& build) {
    if (!font_.Load(FromUTF8("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 0xFFFFFF, false, 0, false, TPoint(),
                    12, 0))
      throw std::runtime_error("DejaVu Sans is missing");
    SetGuiFont(&font_);
    root_ = std::make_unique<BaseContainer>();
    root_->bounds = {0, 0, kWidth, kHeight};
    build(*root_);
  }
  ~WidgetFrame() {
    root_.reset();
    SetGuiFont(nullptr);
  }
  void Frame() {
    renderer_.Frame([this] {
      renderer_.Renderer().SetScreenProjection();
      root_->Draw();
    });
  }

private:
  TBenchRenderer renderer_{kWidth, kHeight};
  TFreetypeFont font_;
  std::unique_ptr<BaseContainer> root_;
};

WidgetFrame LabelWall(int labels) {
  return WidgetFrame([labels](BaseContainer& root) {
    const float width = static_cast<float>(kWidth / kColumns);
    for (int i = 0; i < labels; ++i) {
      auto* label = new Label("Label number " + std::to_string(i));
      label->bounds = {width * static_cast<float>(i % kColumns), 6.0f * static_cast<float>(i / kColumns), width, 16};
      root.AppendChild(label);
      label->Layout();
    }
  });
}

void BM_FirstFrameOfLabels(benchmark::State& state) {
  WidgetFrame wall = LabelWall(static_cast<int>(state.range(0)));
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
  WidgetFrame wall = LabelWall(static_cast<int>(state.range(0)));
  wall.Frame();
  for (auto _ : state) wall.Frame();
}
BENCHMARK(BM_SteadyFrameOfLabels)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_FrameOfAListScrolledToItsEnd(benchmark::State& state) {
  const auto rows = static_cast<size_t>(state.range(0));
  WidgetFrame frame([rows](BaseContainer& root) {
    auto* provider = new StringVecDataProvider;
    provider->items.resize(rows);
    for (size_t i = 0; i < rows; ++i) provider->items[i] = "Row number " + std::to_string(i);
    auto* list = new ListBox(provider);
    auto* pane = new ScrollPane(list);
    pane->bounds = {0, 0, 400, kHeight};
    root.AppendChild(pane);
    pane->Layout();
    pane->ScrollTo(-1, list->GetRowHeight() * static_cast<int>(rows));
  });
  frame.Frame();
  for (auto _ : state) frame.Frame();
}
BENCHMARK(BM_FrameOfAListScrolledToItsEnd)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
