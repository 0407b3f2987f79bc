// One typed letter opening the completion list over engine-sized tables (300 game classes and
// 2,700 globals beside the built-in names: about 3,000 rows built, sorted, copied into the
// list and placed), beside sorting the same rows alone.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "gui/base_container.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_tables.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/type_names.h"
#include "script/frontend/completion_rows.h"
#include "script/frontend/orvex_lang_interface.h"
#include "script/frontend/tools/headless_editor.h"
#include "script/frontend/typekeywords.h"

namespace {

/// The engine's tables as large as a game's: kept for the whole run.
void FillTables() {
  static std::vector<Owned<ClassDef>> classes;
  if (!classes.empty()) return;
  RegisterBuiltinTypeKeywords();
  RegisterEngineTypesDouble();
  for (int n = 0; n < 300; ++n) {
    std::string name = "GameClass";
    name += std::to_string(n * 7919 % 300);
    classes.push_back(ClassDefNative());
    classes.back()->nameId = InternTypeName(name);
    GameClasses()[name] = classes.back().get();
  }
  for (int n = 0; n < 2700; ++n) {
    std::string name = "global_";
    name += std::to_string(n * 104729 % 2700);
    GlobalVariables()[name].type = IntType;
  }
}

const char* const kScript = "class A\n{\n  void F(int limit)\n  {\n    int total = 0;\n    \n  }\n}\n";

void BM_TypedLetterOpensTheList(benchmark::State& state) {
  FillTables();
  BaseContainer root;
  auto* editor = new THeadlessScriptEditor;
  root.AppendChild(editor);
  editor->text = kScript;
  OrvexLangInterface language(editor, false, 0, false);
  editor->langInterface = &language;
  editor->RebuildLines();
  // "w" typed on the empty line; the list is closed again after each opening.
  const uint64_t at = editor->text.find("    \n") + 5;
  editor->text.insert(editor->text.begin() + static_cast<std::ptrdiff_t>(at - 1), 'w');
  editor->RebuildLines();
  editor->carets.front() = TextCursor{at, at, at, 0};
  Event escape(kEventKeyDown, nullptr);
  escape.code = kKeyEscape;
  for (auto _ : state) {
    language.OnChar('w');
    state.PauseTiming();
    language.CompletionEventFilter(&escape);
    state.ResumeTiming();
  }
  state.counters["rows"] = double(language.CompletionData()->entries.size());
  editor->langInterface = nullptr;
}
BENCHMARK(BM_TypedLetterOpensTheList)->Unit(benchmark::kMicrosecond);

void BM_SortingTheRowsAlone(benchmark::State& state) {
  FillTables();
  CompileContext context;
  CompletionRows rows;
  AppendGlobalNameRows(context, rows);
  for (auto _ : state) {
    CompletionRows copy = rows;
    SortCompletionRows(copy);
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_SortingTheRowsAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
