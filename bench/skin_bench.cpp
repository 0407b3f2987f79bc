// A frame of 1,000 skinned buttons (face with border, glyph face, text colour, caption) beside
// the same boxes, lines and texts drawn straight through the renderer, on Mesa's software
// OpenGL ES. Goal: the skinned frame within 1.5 times the direct one. On a loaded machine
// compare instruction counts instead, each benchmark in a process of its own (Mesa compiles
// its shaders in the first one):
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*DrawSkinned*'
//   --toggle-collect='*DrawDirectly*' ./gui_devtools_bench --benchmark_min_time=0 --benchmark_filter=Skinned
// (and =Direct): 1.105e9 instructions for both (two frames each).
#include "assets/fonts/freetypefont.h"
#include "bench/gles_bench_renderer.h"
#include "gui/base_container.h"
#include "gui/css_skinned_object.h"
#include "gui/css_style_sheet.h"
#include "gui/skin.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kButtons = 1000;
constexpr const char* kCaption = "Button";

class Button : public Component, public CssSkinnedObject {
public:
  Button() : Component("button") {}
};

class SkinnedFrame {
public:
  SkinnedFrame() {
    dir_ = std::filesystem::temp_directory_path() / ("skin_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    FILE* css = std::fopen((dir_ / "skin.css").c_str(), "w");
    std::fputs("button { background-color: #336699; border: 1px solid #000000; color: #ffffff; }\n"
               "button glyph { right: 2px; top: 2px; width: 8px; height: 8px; background-color: #ffff00; }\n",
               css);
    std::fclose(css);
    skin_.SetSkinDir(dir_.string());
    gSkin = &skin_;
    skin_.Load("skin.xml");
    root_ = std::make_unique<BaseContainer>();
    root_->bounds = {0, 0, kWidth, kHeight};
    for (int i = 0; i < kButtons; ++i) {
      auto* button = new Button();
      button->bounds = {static_cast<float>(i % 20 * 50), static_cast<float>(i / 20 * 15), 48, 14};
      root_->AppendChild(button);
      button->Layout();
      buttons.push_back(button);
    }
    renderer_.Renderer().BeginFrame(true, 0);
  }
  ~SkinnedFrame() {
    root_.reset();
    gSkin = nullptr;
    std::filesystem::remove_all(dir_);
  }

  std::vector<Button*> buttons;

private:
  TBenchRenderer renderer_{kWidth, kHeight};
  std::filesystem::path dir_;
  Skin skin_;
  std::unique_ptr<BaseContainer> root_;
};

[[gnu::noinline]] void DrawSkinned(SkinnedFrame& frame) {
  for (Button* button : frame.buttons) {
    const TFloatRect& r = button->bounds;
    button->DrawFace(true, false, false, r);
    button->font->colour = button->GetTextColor(true, false, false);
    button->font->DrawText(kCaption, nullptr, true, nullptr, r.x + 2, r.y + 1, 1.0f);
  }
}

[[gnu::noinline]] void DrawDirectly(SkinnedFrame& frame) {
  TFreetypeFont& font = GuiFont();
  for (Button* button : frame.buttons) {
    const TRect r(static_cast<int>(button->bounds.x), static_cast<int>(button->bounds.y), 48, 14);
    gRenderer->DrawBox(r, 0x996633, 1.0f);
    gRenderer->DrawLine(TPoint(r.x, r.y), TPoint(r.x + r.width, r.y), 0, 1.0f);
    gRenderer->DrawLine(TPoint(r.x, r.y + r.height), TPoint(r.x + r.width, r.y + r.height), 0, 1.0f);
    gRenderer->DrawLine(TPoint(r.x, r.y), TPoint(r.x, r.y + r.height), 0, 1.0f);
    gRenderer->DrawLine(TPoint(r.x + r.width, r.y), TPoint(r.x + r.width, r.y + r.height), 0, 1.0f);
    gRenderer->DrawBox(TRect(r.x + r.width - 10, r.y + 2, 8, 8), 0x00ffff, 1.0f);
    font.colour = 0xffffff;
    font.DrawText(kCaption, nullptr, true, nullptr, static_cast<float>(r.x + 2), static_cast<float>(r.y + 1), 1.0f);
  }
}

void BM_SkinnedButtons(benchmark::State& state) {
  SkinnedFrame frame;
  DrawSkinned(frame);  // fills the glyph atlas
  for (auto _ : state) {
    DrawSkinned(frame);
    glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kButtons);
}

void BM_DirectDraws(benchmark::State& state) {
  SkinnedFrame frame;
  DrawDirectly(frame);  // fills the glyph atlas
  for (auto _ : state) {
    DrawDirectly(frame);
    glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kButtons);
}

BENCHMARK(BM_SkinnedButtons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectDraws)->Unit(benchmark::kMillisecond);

}  // namespace
