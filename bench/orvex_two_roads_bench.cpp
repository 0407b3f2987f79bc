// The two roads of compiled Orvex side by side: an int loop of 10^7 additions and a recursive
// fib(27), each through MIR code called directly and through the bytecode interpreter, beside
// Lua 5.3 running the same two functions. The MIR code runs natively unless
// QUENVALINE_SCRIPT_CODE says "interpreted". The counter "allocations" is what the C heap
// handed out during the bytecode runs (a malloc hook): bytecode calls take their memory from
// the native stack.
#include <benchmark/benchmark.h>

#include "base/log.h"
#include "base/script_guard.h"
#include "bench/lua_chunk.h"
#include "bench/orvex_source_classes.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/tools/oxtree_check.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/ast/variables_stack.h"
#include "script/codegen/bytecode/bytecode_program.h"
#include "script/codegen/bytecode/bytecode_routines.h"
#include "script/codegen/bytecode/interpreter.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/class_code.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

extern "C" void* __libc_malloc(size_t size);

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int64_t> gAllocations{0};

}  // namespace

extern "C" void* malloc(size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

namespace {

constexpr int32_t kLoopCount = 10000000;
constexpr int32_t kFibArgument = 27;
constexpr int32_t kFib27 = 196418;

constexpr const char* kSource = R"(
class Speed {
  static int Loop(int n) {
    int sum = 0;
    for (int i = 0; i < n; i++) { sum = sum + i; }
    return sum;
  }
  static int Fib(int n) {
    if n < 2 { return n; }
    return Fib(n - 1) + Fib(n - 2);
  }
}
)";

/// The source checked and compiled on one road; its code stays for the whole run.
struct TRoad {
  explicit TRoad(bool bytecode) {
    InstallToolDoubles();
    SetLogLevel(kLogError);
    InstallBytecodeRoutines();
    AppendSourceClasses(kSource, stream);
    StreamCheckHooks hooks;
    hooks.inspect = [this, bytecode](VariablesStack&) {
      std::vector<ClassDef*> classes;
      for (NodePtr& record : stream.records) classes.push_back(static_cast<ClassDef*>(record.get()));
      if (bytecode) {
        std::string refused;
        program.Build(classes, {}, refused);
      } else {
        InstallCodeGeneration(ScriptCodeMode(MIR_GEN_NATIVE));
        TKeepAliveList keepAlive;
        for (ClassDef* cls : classes) GenerateClassCode(*cls, &keepAlive);
      }
      for (NodePtr& node : classes[0]->methods) {
        auto& method = static_cast<FunctionDef&>(*node);
        code[method.name] = bytecode ? program.CodeOf(method) : CodeAddress(method);
      }
    };
    std::string report, error;
    CheckTreeStream(stream, ERunOrigin::StoredTrees, report, error, hooks);
  }

  TreeStream stream;
  TBytecodeProgram program;
  std::map<std::string, void*> code;
};

TRoad& Mir() {
  static TRoad road(false);
  return road;
}

TRoad& Bytecode() {
  static TRoad road(true);
  return road;
}

void Check(benchmark::State& state, int32_t got, int32_t wanted) {
  if (got != wanted) state.SkipWithError(("wrong result " + std::to_string(got)).c_str());
}

int32_t CallMir(const char* name, int32_t argument) {
  return reinterpret_cast<int32_t (*)(int32_t)>(Mir().code.at(name))(argument);
}

int32_t CallBytecode(const char* name, int32_t argument) {
  const uint64_t word = static_cast<uint64_t>(argument);
  uint64_t result = 0;
  GuardedCall([&] { result = InterpreterRun(Bytecode().code.at(name), {&word, 1}); });
  return static_cast<int32_t>(result);
}

constexpr int32_t LoopSum() {
  int32_t sum = 0;
  for (int32_t i = 0; i < kLoopCount; ++i) sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(i));
  return sum;
}

void BM_MirIntLoop(benchmark::State& state) {
  for (auto _ : state) Check(state, CallMir("Loop", kLoopCount), LoopSum());
}
BENCHMARK(BM_MirIntLoop)->Unit(benchmark::kMillisecond);

void BM_BytecodeIntLoop(benchmark::State& state) {
  gAllocations = 0;
  gCounting = true;
  for (auto _ : state) Check(state, CallBytecode("Loop", kLoopCount), LoopSum());
  gCounting = false;
  state.counters["allocations"] = static_cast<double>(gAllocations.load()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BytecodeIntLoop)->Unit(benchmark::kMillisecond);

void BM_MirFib27(benchmark::State& state) {
  for (auto _ : state) Check(state, CallMir("Fib", kFibArgument), kFib27);
}
BENCHMARK(BM_MirFib27)->Unit(benchmark::kMillisecond);

void BM_BytecodeFib27(benchmark::State& state) {
  gAllocations = 0;
  gCounting = true;
  for (auto _ : state) Check(state, CallBytecode("Fib", kFibArgument), kFib27);
  gCounting = false;
  state.counters["allocations"] = static_cast<double>(gAllocations.load()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BytecodeFib27)->Unit(benchmark::kMillisecond);

// The same two functions in Lua 5.3.
constexpr const char* kLuaFunctions = R"(
  function Loop(n) local sum = 0 for i = 0, n - 1 do sum = sum + i end return sum end
  function Fib(n) if n < 2 then return n end return Fib(n - 1) + Fib(n - 2) end
)";

void BM_LuaIntLoop(benchmark::State& state) {
  TLuaChunk lua(kLuaFunctions);
  for (auto _ : state) benchmark::DoNotOptimize(lua.Call("Loop", kLoopCount));
}
BENCHMARK(BM_LuaIntLoop)->Unit(benchmark::kMillisecond);

void BM_LuaFib27(benchmark::State& state) {
  TLuaChunk lua(kLuaFunctions);
  for (auto _ : state) Check(state, int32_t(lua.Call("Fib", kFibArgument)), kFib27);
}
BENCHMARK(BM_LuaFib27)->Unit(benchmark::kMillisecond);

}  // namespace
