// The language service's parse of a 1,000-line script, and the same text taken only as far as
// each stage (lexing and parsing, trees, checks), so the differences time the stages; the
// whole parse adds the colour runs, indicators and node table. A frame is 16.7 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "script/ast/check_run.h"
#include "script/ast/compile_context.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/frontend/orvex_lang_interface.h"
#include "script/frontend/parse.h"
#include "script/frontend/tools/headless_editor.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/typekeywords.h"

namespace {

/// 1,000 lines: classes of fields and methods with locals, loops, branches and calls.
std::string Script() {
  std::string text;
  for (int unit = 0; unit < 50; ++unit) {
    // Appended rather than "C" + text: GCC 12's -Wrestrict misreads that insert at -O3.
    std::string name = "C";
    name += std::to_string(unit);
    text += "class " + name + "\n{\n  int count;\n  string label;\n";
    for (int method = 0; method < 2; ++method) {
      text += "  int M";
      text += std::to_string(method) + "(int limit)\n  {\n    int total = 0;\n";
      text += "    for (int i = 0; i < limit; i = i + 1)\n    {\n";
      text += "      if i > count { total = total + i; } else { total = total - 1; }\n";
      text += "    }\n    string s = \"n\" + label;\n    return total;\n  }\n";
    }
    text += "}\n";
  }
  return text;
}

void Prepare() {
  RegisterBuiltinTypeKeywords();
  RegisterEngineTypesDouble();
}

void BM_LexAndParse(benchmark::State& state) {
  Prepare();
  const std::string text = Script();
  for (auto _ : state) {
    TOrvexParse parse(text);
    benchmark::DoNotOptimize(parse.Run(EOrvexRule::CompileUnit));
  }
}
BENCHMARK(BM_LexAndParse)->Unit(benchmark::kMillisecond);

void BM_Trees(benchmark::State& state) {
  Prepare();
  const std::string text = Script();
  for (auto _ : state) {
    TOrvexParse parse(text);
    antlrcpp::Any unit = CreateSyntaxTree(parse, EOrvexRule::CompileUnit);
    benchmark::DoNotOptimize(unit);
  }
}
BENCHMARK(BM_Trees)->Unit(benchmark::kMillisecond);

void BM_Checks(benchmark::State& state) {
  Prepare();
  const std::string text = Script();
  for (auto _ : state) {
    TOrvexParse parse(text);
    antlrcpp::Any built = CreateSyntaxTree(parse, EOrvexRule::CompileUnit);
    CompileResult& unit = built.as<CompileResult>();
    CheckRunDefinitions definitions;
    for (auto& each : unit.classes) definitions.classes.push_back(each.get());
    CompileContext context;
    CheckDefinitions(definitions, ERunOrigin::SourceText, context);
  }
}
BENCHMARK(BM_Checks)->Unit(benchmark::kMillisecond);

void BM_LanguageServiceParse(benchmark::State& state) {
  Prepare();
  THeadlessScriptEditor editor;
  editor.text = Script();
  OrvexLangInterface language(&editor, false, 0, false);
  for (auto _ : state) language.Parse();
  state.counters["runs"] = double(editor.styleRuns.size());
}
BENCHMARK(BM_LanguageServiceParse)->Unit(benchmark::kMillisecond);

}  // namespace
