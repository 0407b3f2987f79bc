// The GUI toolkit on a console-like tree of 500 widgets on the renderer over Mesa's software
// OpenGL ES: a frame's Draw (goal: under 2 ms), a hit test (under 10 us), and a loader's
// QueueEvent while a GUI handler sleeps 100 ms (under 1 ms).
#include "bench/gles_bench_renderer.h"
#include "gui/base_container.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kPanels = 10;
constexpr int kPerPanel = 49;

/// A widget that fills its bounds, as a skinned button's face would.
class BoxWidget : public Component {
public:
  explicit BoxWidget(uint32_t colour) : Component("button"), colour_(colour) {}
  void Draw() override {
    gRenderer->DrawBox(TRect(static_cast<int>(DrawOffset.x), static_cast<int>(DrawOffset.y),
                             static_cast<int>(bounds.width), static_cast<int>(bounds.height)),
                       colour_, 1.0f);
  }

private:
  uint32_t colour_;
};

class ConsoleTree {
public:
  ConsoleTree() {
    root_.bounds = {0, 0, kWidth, kHeight};
    // One window of panels; each panel scrolls, so it clips its rows.
    auto* window = new Container("dialog");
    window->bounds = {10, 10, kWidth - 20, kHeight - 20};
    for (int p = 0; p < kPanels; ++p) {
      auto* panel = new Container("scrollpane");
      panel->bounds = {static_cast<float>(p * 100), 0, 100, kHeight - 20};
      panel->scrollOwner = window;
      for (int i = 0; i < kPerPanel; ++i) {
        auto* widget = new BoxWidget(0x202020u * static_cast<uint32_t>(1 + i % 7));
        widget->bounds = {2, static_cast<float>(i * 15), 96, 13};
        panel->AppendChild(widget);
      }
      window->AppendChild(panel);
    }
    root_.ShowWindow(window);
  }
  void Frame() {
    renderer_.Frame([this] { root_.Draw(); });
  }
  BaseContainer& Root() { return root_; }

private:
  TBenchRenderer renderer_{kWidth, kHeight};
  BaseContainer root_;
};

void BM_DrawConsoleTree(benchmark::State& state) {
  ConsoleTree tree;
  for (auto _ : state) tree.Frame();
}
BENCHMARK(BM_DrawConsoleTree)->Unit(benchmark::kMillisecond);

void BM_HitTestConsoleTree(benchmark::State& state) {
  ConsoleTree tree;
  float x = 0;
  for (auto _ : state) {
    x = x > 1000 ? 0 : x + 7;
    benchmark::DoNotOptimize(tree.Root().GetComponentAt(x, 700));
  }
}
BENCHMARK(BM_HitTestConsoleTree)->Unit(benchmark::kMicrosecond);

class SleepingHandler : public EventHandler {
public:
  bool HandleEvent(Event*) override {
    sleeping = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
  }
  std::atomic<bool> sleeping{false};
};

// Each iteration: the main thread dispatches into a handler that sleeps 100 ms while a loader
// queues; the time counted is the loader's QueueEvent alone.
void BM_QueueEventBesideASleepingHandler(benchmark::State& state) {
  gEventQueue.Install(&GuiEventQueue());
  SleepingHandler handler;
  Event event(kEventLoadSaveProgress, nullptr);
  for (auto _ : state) {
    handler.sleeping = false;
    QueueEvent(&handler, event);
    std::chrono::duration<double> spent{};
    std::thread loader([&] {
      while (!handler.sleeping) std::this_thread::yield();
      const auto start = std::chrono::steady_clock::now();
      QueueEvent(&handler, event);
      spent = std::chrono::steady_clock::now() - start;
    });
    DispatchQueuedEvents();
    loader.join();
    state.SetIterationTime(spent.count());
  }
  gEventQueue.Install(nullptr);
}
BENCHMARK(BM_QueueEventBesideASleepingHandler)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace
