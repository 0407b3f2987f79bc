// An empty script function called under the guard against a direct call, and the script stack
// trace over 64 nested frames with 10,000 compiled functions in the table.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/mir/mir_text.h"
#include "script/ast/definition_nodes.h"
#include "script/frontend/compiled_functions.h"
#include "script/frontend/script_calls.h"

namespace {

constexpr const char* kModule = R"(
module M0
import measure
proto p_v()
proto p_i(i64)
func empty(): i64
  ret 0
endfunc
func deep(i64 n)
  bgt more, n, 0
  call p_v, measure
  ret
more:
  sub n, n, 1
  call p_i, deep, n
  ret
endfunc
func deep64()
  local i64 n
  mov n, 62
  call p_i, deep, n
  ret
endfunc
endmodule
)";

benchmark::State* gState = nullptr;

void MeasureTrace() {
  for (auto _ : *gState) benchmark::DoNotOptimize(BuildScriptStackTrace());
}

/// Only the run context: the trace reads nothing else.
class TBenchCodeGeneration final : public TCodeGeneration {
public:
  TBenchCodeGeneration() {
    std::string error;
    mir::ReadText(context, kModule, error);
    MIR_link(context, nullptr, [](const char*) { return reinterpret_cast<void*>(&MeasureTrace); });
    ScriptEngine().SetCodeGeneration(this);
  }
  ~TBenchCodeGeneration() {
    ScriptEngine().SetCodeGeneration(nullptr);
    MIR_finish(context);
  }
  void* Code(const char* name) { return MIR_gen(context, mir::FindItem(context, name)); }

  void GenerateClassMembers(ClassDef&, x86GeneratorFactory&) override {}
  bool IsGenerated(const FunctionDef&) const override { return true; }
  void GenerateDefinition(FunctionDef&, ClassDef&, x86GeneratorFactory&) override {}
  void BuildMIRModule(x86GeneratorFactory&) override {}
  void LinkClass(ClassDef&, x86GeneratorFactory&) override {}
  TFunctionCode CodeOf(const INode&) const override { return {}; }
  uint64_t InterpreterRun(void*, std::span<const uint64_t>) override { return 0; }
  MIR_context_t RunContext() const override { return context; }

  MIR_context_t context = MIR_init();
};

void BM_DirectCall(benchmark::State& state) {
  TBenchCodeGeneration codeGeneration;
  auto* empty = reinterpret_cast<uint64_t (*)()>(codeGeneration.Code("empty"));
  for (auto _ : state) benchmark::DoNotOptimize(empty());
}
BENCHMARK(BM_DirectCall);

void BM_GuardedCall(benchmark::State& state) {
  TBenchCodeGeneration codeGeneration;
  void* empty = codeGeneration.Code("empty");
  for (auto _ : state) benchmark::DoNotOptimize(RunScriptNative(empty));
}
BENCHMARK(BM_GuardedCall);

void BM_StackTrace64Frames(benchmark::State& state) {
  TBenchCodeGeneration codeGeneration;
  FunctionDef deep;
  deep.name = "deep";
  const LineTable lines{{0, 1}, {2, 2}, {4, 3}};
  const uint64_t start = reinterpret_cast<uint64_t>(codeGeneration.Code("deep"));
  const int64_t length = MIR_func_insn_count(mir::FindItem(codeGeneration.context, "deep"));
  CompiledFunctionTable.clear();
  // The other records lie on both sides of deep's code.
  for (uint64_t n = 0; n < 9999; ++n)
    CompiledFunctionTable.push_back({start + (n - 5000) * 64 + (n >= 5000 ? 64 : 0), 32, &deep, nullptr, &lines});
  CompiledFunctionTable.push_back({start, length, &deep, nullptr, &lines});
  SortCompiledFunctionTable();
  gState = &state;
  // deep64, then 63 frames of deep, the innermost calling the measuring native.
  RunScriptNative(codeGeneration.Code("deep64"));
  gState = nullptr;
  CompiledFunctionTable.clear();
}
BENCHMARK(BM_StackTrace64Frames);

}  // namespace
