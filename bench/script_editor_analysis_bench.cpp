// One keystroke in a threaded script editor holding a 5,000-line script (the line rebuild and
// both outline scans on the main thread), the two scans alone, and pcre2grep running both
// patterns over the same file (goal: the keystroke within 2 times pcre2grep). Then the depth of
// the command queue after 10 s of typing at 10 keys a second while the analysis thread runs
// the bundled script.
#include "assets/fonts/freetypefont.h"
#include "devtools/debugger/editor/console_resources.h"
#include "devtools/debugger/editor/function_outline.h"
#include "devtools/debugger/editor/script_editor.h"
#include "gui/events.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr int kLines = 5000;
constexpr int kPixels = 12;

std::string Script() {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0: text += "function module.handler" + n + "(self, event)\n"; break;
      case 1: text += "  local value" + n + " = compute(" + n + ", \"text\") -- note\n"; break;
      case 2: text += "  callbacks.on" + n + " = function(a, b) return a + b end\n"; break;
      case 3: text += "  if value then print(value) end\n"; break;
      default: text += "end\n"; break;
    }
  }
  return text;
}

const std::filesystem::path& ScriptFile() {
  static const std::filesystem::path path = [] {
    std::filesystem::path file = std::filesystem::temp_directory_path() / "quenvaline_analysis_bench.lua";
    std::ofstream(file) << Script();
    std::ofstream(file.string() + ".patterns") << kStatementFunctionPattern << "\n" << kAssignedFunctionPattern << "\n";
    return file;
  }();
  return path;
}

class CodeFont {
public:
  CodeFont() {
    ConsoleFontPath() = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!ConsoleFont().Load(FromUTF8(ConsoleFontPath()), 0xFFFFFF, false, 0, false, TPoint(), kPixels, 0))
      throw std::runtime_error("DejaVu Sans Mono is missing");
    // The bundled analysis script, as the build lays it out beside the player.
    SetDevResourceBaseDir(FromUTF8(std::string(QUENVALINE_BINARY_DIR) + "/app/devtools/Quenvaline.app/Contents/Resources"));
  }
  ~CodeFont() {
    ConsoleFont().Unload();
    ConsoleFontPath().clear();
  }
};

void Send(ScriptEditor& editor, int32_t type, int32_t code) {
  Event event(type, nullptr);
  event.code = code;
  editor.HandleEvent(&event);
}

void BM_KeystrokeInAThreadedEditor(benchmark::State& state) {
  CodeFont font;
  ScriptEditor editor(true, nullptr);
  editor.bounds = {0, 0, 1024, 720};
  editor.SetText(Script());
  editor.carets.front() = {editor.text.size() / 2, editor.text.size() / 2, editor.text.size() / 2, 0};
  {
    // The analysis waits meanwhile: only the main thread's share is measured.
    TMutexLocker paused(&editor.luaLock);
    bool insert = true;
    for (auto _ : state) {
      if (insert)
        Send(editor, kEventTextInput, 'x');
      else
        Send(editor, kEventKeyDown, kKeyBackspace);
      insert = !insert;
      TMutexLocker lock(&editor.queueLock);
      editor.commandQueue.clear();
    }
  }
  state.counters["functions"] = static_cast<double>(editor.GetFunctionProvider()->GetCount());
}
BENCHMARK(BM_KeystrokeInAThreadedEditor)->Unit(benchmark::kMillisecond);

void BM_BothOutlineScans(benchmark::State& state) {
  const std::string text = Script();
  for (auto _ : state) benchmark::DoNotOptimize(CollectOutline(text));
}
BENCHMARK(BM_BothOutlineScans)->Unit(benchmark::kMillisecond);

void BM_Pcre2grepBothPatterns(benchmark::State& state) {
  const std::string command = "pcre2grep -M -U --file-offsets -f " + ScriptFile().string() + ".patterns " +
                              ScriptFile().string() + " > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("pcre2grep failed");
}
BENCHMARK(BM_Pcre2grepBothPatterns)->Unit(benchmark::kMillisecond);

// Typing at 10 keys a second for 10 s, with a hover every second, while the analysis thread runs.
void BM_QueueDepthAfterTenSecondsOfTyping(benchmark::State& state) {
  CodeFont font;
  for (auto _ : state) {
    ScriptEditor editor(true, nullptr);
    editor.bounds = {0, 0, 1024, 720};
    editor.SetText(Script());
    editor.carets.front() = {editor.text.size(), editor.text.size(), editor.text.size(), 0};
    size_t deepest = 0;
    for (int key = 0; key < 100; ++key) {
      Send(editor, kEventTextInput, 'a' + key % 26);
      // A hover now and then waits for the running command.
      if (key % 10 == 0) benchmark::DoNotOptimize(editor.GetVariableAtPoint(100, 30));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      TMutexLocker lock(&editor.queueLock);
      deepest = std::max(deepest, editor.commandQueue.size());
      state.counters["depth"] = static_cast<double>(editor.commandQueue.size());
    }
    state.counters["deepest"] = static_cast<double>(deepest);
  }
}
BENCHMARK(BM_QueueDepthAfterTenSecondsOfTyping)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
