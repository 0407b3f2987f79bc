// The script editor over a 10,000-line script in a box of 60 rows, on the renderer over Mesa's
// software OpenGL ES, beside a plain text box drawing the same 60 rows (goal: within 1.5
// times). Each line has five colour runs and every tenth an underline; the editor walks its
// rows from the first and stops below its box, so a view from the middle of the script is
// measured too.
#include "assets/fonts/freetypefont.h"
#include "bench/gles_bench_renderer.h"
#include "devtools/debugger/editor/console_resources.h"
#include "devtools/debugger/editor/script_editor.h"
#include "gui/base_container.h"
#include "gui/skin.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kWidth = 1024;
constexpr int kRows = 60;
constexpr int kPixels = 12;
constexpr int kHeight = kRows * kPixels;
constexpr int kLines = 10000;

std::string Script() {
  std::string text;
  for (int i = 0; i < kLines; ++i)
    text += "local value" + std::to_string(i) + " = compute(" + std::to_string(i) + ", \"text\") -- note\n";
  return text;
}

class EditorFrame {
public:
  EditorFrame() {
    ConsoleFontPath() = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!ConsoleFont().Load(FromUTF8(ConsoleFontPath()), 0xFFFFFF, false, 0, false, TPoint(), kPixels, 0))
      throw std::runtime_error("DejaVu Sans Mono is missing");
    gSkin = &skin_;
    skin_.SetColor("foreground", 0xD8DEE9);
    skin_.SetColor("background", 0x30241E);
    root_ = std::make_unique<BaseContainer>();
    root_->bounds = {0, 0, kWidth, kHeight};
  }
  ~EditorFrame() {
    root_.reset();
    gSkin = nullptr;
    ConsoleFont().Unload();
  }
  /// Owned by the root.
  template <class TBox>
  TBox* Add(TBox* box) {
    box->bounds = {0, 0, kWidth, kHeight};
    root_->AppendChild(box);
    box->Layout();
    box->font = &ConsoleFont();
    return box;
  }
  void Frame() {
    renderer_.Frame([this] {
      renderer_.Renderer().SetScreenProjection();
      root_->Draw();
    });
  }

private:
  TBenchRenderer renderer_{kWidth, kHeight};
  Skin skin_;
  std::unique_ptr<BaseContainer> root_;
};

/// Runs of the five tokens of each line and an underline on every tenth.
void Style(ScriptEditor& editor) {
  for (size_t i = 0; i < editor.lines.size(); ++i) {
    const TextLine& line = editor.lines[i];
    const std::string_view text(editor.text.data() + line.start, line.length);
    const size_t call = text.find('(');
    const size_t string = text.find('"');
    const size_t comment = text.find("--");
    if (comment == std::string_view::npos) continue;
    const uint64_t at = line.start;
    editor.styleRuns.push_back({at, at + 5, 0x81A1C1, 0});
    editor.styleRuns.push_back({at + 6, at + text.find(' ', 6), 0xECEFF4, 0});
    editor.styleRuns.push_back({at + call + 1, at + text.find(',', call), 0xB48EAD, 0});
    editor.styleRuns.push_back({at + string, at + text.find('"', string + 1) + 1, 0xA3BE8C, 0});
    editor.styleRuns.push_back({at + comment, at + line.length - 1, 0x6272A4, 0});
    if (i % 10 == 0) editor.indicators.push_back({at + 6, at + 12, 0x6A61BF, 1, "unused"});
  }
}

void BM_TextBoxSixtyRows(benchmark::State& state) {
  EditorFrame frame;
  TextBox* box = frame.Add(new TextBox);
  box->SetText(Script());
  box->scrollOffset.y = -static_cast<int>(state.range(0)) * kPixels;
  for (auto _ : state) frame.Frame();
}
BENCHMARK(BM_TextBoxSixtyRows)->Arg(0)->Arg(kLines / 2)->Unit(benchmark::kMillisecond);

void BM_ScriptEditorSixtyRows(benchmark::State& state) {
  EditorFrame frame;
  ScriptEditor* editor = frame.Add(new ScriptEditor(false, nullptr));
  editor->SetText(Script());
  if (state.range(1)) Style(*editor);
  editor->scrollOffset.y = -static_cast<int>(state.range(0)) * kPixels;
  for (auto _ : state) frame.Frame();
}
BENCHMARK(BM_ScriptEditorSixtyRows)
    ->ArgsProduct({{0, kLines / 2}, {0, 1}})
    ->ArgNames({"firstRow", "styled"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
