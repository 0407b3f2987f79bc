// One frame's TextRenderHook calls over 200 texts of two lines each, with a hook compiled from
// Orvex that reads its arguments, beside the same frame without hooks.
#include <benchmark/benchmark.h>

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/game/game_database.h"
#include "data/game/game_tables.h"
#include "data/game/game_xmlnames.h"
#include "script/ast/class_def.h"
#include "script/binding/engine_types.h"
#include "script/binding/handler_lists.h"
#include "script/binding/text_hooks.h"
#include "script/builtins/script_strings.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/script_calls.h"
#include "script/frontend/typekeywords.h"

#include <memory>
#include <vector>

namespace {

// Times the calls that offer each text of a frame to the registered script hooks, once with one
// compiled hook and once with the hook list emptied. Both benchmarks share one game, built on
// first use, and run the same Frame over its texts. The hook list is global state, so the
// benchmark without hooks has to put back what it takes out.
constexpr int kTexts = 200;

// The hook reads a value from three of its arguments and adds them to a static, so the arguments
// have to reach the script. With the frame's values each text adds 2 + 180 + 160 = 342.
constexpr const char* kHook = R"(class Reader : TextRenderHook {
  static int seen;
  override bool TextRender(ActiveText text, string[] strs, int[] widths, point p, TextAlignment alignment, float alpha) {
    seen = seen + strs.Len + widths[0] + p.x;
    return false;
  }
}
class Setup {
  static void Hook() { game.TextRenderHook += new Reader(); }
}
)";

// The game is declared before the texts, so the object references are destroyed before the game
// they came from.
struct THookedGame {
  std::unique_ptr<TQuenvalineGame> game = std::make_unique<TQuenvalineGame>();
  std::vector<TQelObjRef> texts;
  THookedGame() {
    RegisterGameXMLNames();
    game->NewGame();
    RegisterEngineTypes(*game);
    RegisterBuiltinTypeKeywords();
    InstallScriptStrings();
    InstallCodeGeneration();
    // Compiling alone registers nothing: it is the call to Setup's static Hook that adds a Reader
    // to the hook list.
    for (ClassDef* cls : CompileProgram(kHook))
      if (cls->Name() == "Setup") CallMember(*cls, "Hook", 0, 0);
    for (int n = 0; n < kTexts; ++n) texts.push_back(game->CreateObject(eActiveTexts, TQelObjRef(), -1, false));
  }
};

// One game for both benchmarks: a second one would register the hook again, and the frame
// with hooks would then call it twice.
const THookedGame& Hooked() {
  static const THookedGame hooked;
  return hooked;
}

void Frame(const THookedGame& hooked) {
  // The two vectors run in parallel, one width per line. The script reads widths[0], so they must
  // not be empty.
  const std::vector<TString> lines = {L"The key is under", L"the doormat."};
  const std::vector<int> widths = {180, 130};
  for (const TQelObjRef& text : hooked.texts) {
    TPoint position(160, 40);
    bool handled = false;
    CallTextRenderHooks(text, lines, widths, position, 1, 1.0f, handled);
    benchmark::DoNotOptimize(handled);
  }
}

void BM_TextRenderHookFrame(benchmark::State& state) {
  const THookedGame& hooked = Hooked();
  // Exactly one entry is expected. With none the loop would time a frame without hooks under the
  // wrong name.
  if (TextRenderHooks().entries.size() != 1) {
    state.SkipWithError("the hook did not compile");
    return;
  }
  for (auto _ : state) Frame(hooked);
  state.counters["texts"] = kTexts;
}
BENCHMARK(BM_TextRenderHookFrame)->Unit(benchmark::kMicrosecond);

void BM_TextRenderFrameWithoutHooks(benchmark::State& state) {
  const THookedGame& hooked = Hooked();
  std::vector<void*> saved;
  // Swapping with an empty vector takes the hooks out without destroying the entries.
  saved.swap(TextRenderHooks().entries);
  for (auto _ : state) Frame(hooked);
  // The second swap restores the list, so a later run of the hook benchmark still finds its one
  // entry.
  saved.swap(TextRenderHooks().entries);
}
BENCHMARK(BM_TextRenderFrameWithoutHooks)->Unit(benchmark::kMicrosecond);

}  // namespace
