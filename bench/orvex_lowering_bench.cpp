// Checking a coroutine of 100 and 1,000 suspension points in nested loops, switches and
// branches, which lowers it into its state machine, beside the same body with calls in place
// of the suspensions (checked, nothing lowered). Linear lowering keeps the time of 1,000
// points within 12 times that of 100.
#include <benchmark/benchmark.h>

#include <string>

#include "script/ast/check_run.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/tree_io.h"
#include "script/ast/variables_stack.h"
#include "script/frontend/parse.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/typekeywords.h"

namespace {

constexpr int kPointsPerUnit = 5;

/// A library of the coroutine class and one coroutine; with suspend false, calls stand for
/// the yields.
std::string Program(int64_t points, bool suspend) {
  const std::string yield = suspend ? "yield return " : "Take(";
  const std::string end = suspend ? ";" : ");";
  std::string text =
      "class Coroutine<T> { T Current; virtual bool Resume() { return false; } }\n"
      "class Lowered\n{\n  void Take(int v) { }\n  Coroutine<int> Run(int n)\n  {\n";
  for (int64_t unit = 0; unit < points / kPointsPerUnit; ++unit) {
    text += "    for (int i = 0; i < n; i = i + 1)\n    {\n";
    text += "      switch i { case 1: " + yield + "1" + end + " case 2: " + yield + "2" + end + " default: Take(0); }\n";
    text += "      while i < 2 { " + yield + "3" + end + " i = i + 1; }\n";
    text += "      if i == 3 { " + yield + "4" + end + " } else { " + yield + "5" + end + " }\n";
    text += "    }\n";
  }
  return text + "  }\n}\n";
}

/// Empty when the program has no stored form (a list longer than the format allows).
std::string Stream(const std::string& source) {
  RegisterBuiltinTypeKeywords();
  TOrvexParse parse(source);
  antlrcpp::Any result = CreateSyntaxTree(parse, EOrvexRule::CompileUnit);
  TreeStream stream;
  for (auto& each : result.as<CompileResult>().classes) stream.records.push_back(std::move(each));
  std::string bytes, error;
  return WriteTreeStream(stream, bytes, error) ? bytes : std::string();
}

void CheckStream(benchmark::State& state, bool suspend) {
  RegisterEngineTypesDouble();
  const std::string bytes = Stream(Program(state.range(0), suspend));
  if (bytes.empty()) {
    state.SkipWithError("the program has no stored form");
    return;
  }
  size_t reports = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TreeStream stream;
    std::string error;
    ReadTreeStream(bytes, stream, error);
    state.ResumeTiming();
    {
      VariablesStack context;
      CheckDefinitions(DefinitionsOf(stream.records), ERunOrigin::StoredTrees, context);
      reports = context.errors.size();
    }
    state.PauseTiming();
    stream.records.clear();
    state.ResumeTiming();
  }
  state.counters["reports"] = double(reports);
  state.counters["points"] = double(state.range(0));
}

void BM_CheckCoroutine(benchmark::State& state) { CheckStream(state, true); }
BENCHMARK(BM_CheckCoroutine)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CheckSameBodyWithoutSuspensions(benchmark::State& state) { CheckStream(state, false); }
BENCHMARK(BM_CheckSameBodyWithoutSuspensions)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
