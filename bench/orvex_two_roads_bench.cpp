// The two roads of compiled Orvex side by side with Lua 5.3 on the same five programs: an int
// loop of 10^7 additions, a recursive fib(27), a text built of 10^4 pieces by concatenation and
// interpolation, 10^6 method calls in a loop and an insertion sort of 2,000 ints, each through
// MIR code called directly, through the bytecode interpreter and in Lua. The MIR code runs
// natively unless QUENVALINE_SCRIPT_CODE says "interpreted". The counter
// "allocations" is what the C heap handed out during the bytecode runs (a malloc hook): bytecode
// calls take their memory from the native stack.
#include <benchmark/benchmark.h>

#include "base/log.h"
#include "base/script_guard.h"
#include "bench/lua_chunk.h"
#include "bench/orvex_source_classes.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/tools/oxtree_check.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/ast/tools/oxtree_run_natives.h"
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

// The C library's own entry to its allocator. The malloc below forwards to it, because calling
// malloc from there would only call itself again.
extern "C" void* __libc_malloc(size_t size);

namespace {

// Both atomics are constant-initialized, so a malloc made by another static's constructor before
// main already finds counting off and the count at zero.
std::atomic<bool> gCounting{false};
std::atomic<int64_t> gAllocations{0};

}  // namespace

// Takes the place of malloc for the whole program, so allocations of other threads and of
// libraries count too while gCounting is on. Calls that go straight to calloc or realloc don't
// pass through here. Relaxed order is enough, as no other data is published through the count.
extern "C" void* malloc(size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

namespace {

// The true sum of 0 to 9,999,999 is 49,999,995,000,000, far beyond 32 bits, so the loop programs
// are compared by their wrapped result.
constexpr int32_t kLoopCount = 10000000;
constexpr int32_t kFibArgument = 27;
constexpr int32_t kFib27 = 196418;
constexpr int32_t kPieces = 10000;
constexpr int32_t kCalls = 1000000;
// The input falls from n to 1, the worst case for an insertion sort: 2000 * 1999 / 2 = 1,999,000
// shifts.
constexpr int32_t kSorted = 2000;

// Speed has to stay the first class, since TRoad takes callable functions from the first record
// only. Each of its functions takes one int and returns an int, the signature that CallMir casts
// to and CallBytecode packs its argument for.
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
  static int Build(int n) {
    string built = "";
    for (int i = 0; i < n; i++) { built = built + "${i},"; }
    return built.Len;
  }
  static int Calls(int n) {
    Tally tally = new Tally();
    for (int i = 0; i < n; i++) { tally.Add(i); }
    return tally.total;
  }
  // Insertion sort of n ints falling from n, then the first one plus the last one.
  static int Sort(int n) {
    int[] values = new int[](n);
    for (int i = 0; i < n; i++) { values[i] = n - i; }
    for (int i = 1; i < n; i++) {
      int value = values[i];
      int j = i - 1;
      while j >= 0 && values[j] > value {
        values[j + 1] = values[j];
        j = j - 1;
      }
      values[j + 1] = value;
    }
    return values[0] + values[n - 1];
  }
}
class Tally {
  int total;
  void Add(int v) { total = total + v; }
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
    // The string class's members, once the check registered its types.
    hooks.registered = [] {
      RegisterTextTypes();
      InstallBytecodeRoutines();
    };
    // Code is generated inside the check, through this hook. The ClassDef pointers are borrowed
    // from stream.records, which keeps owning the trees.
    hooks.inspect = [this, bytecode](VariablesStack&) {
      std::vector<ClassDef*> classes;
      for (NodePtr& record : stream.records) classes.push_back(static_cast<ClassDef*>(record.get()));
      if (bytecode) {
        program.Build(classes, {});
      } else {
        InstallCodeGeneration(ScriptCodeMode(MIR_GEN_NATIVE));
        TKeepAliveList keepAlive;
        for (ClassDef* cls : classes) GenerateClassCode(*cls, &keepAlive);
      }
      // Only Speed's functions get an entry. Tally.Add is reached from Calls and needs no name
      // here.
      for (NodePtr& node : classes.front()->methods) {
        auto& method = static_cast<FunctionDef&>(*node);
        // The map holds two kinds of pointer: on the MIR road an address to call as a C function,
        // on the bytecode road a handle for InterpreterRun. A pointer from one road must not be
        // used with the other's caller.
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

// Compiled on the first call and kept for all later ones. Each road has its own static, so a run
// filtered to Lua compiles neither.
TRoad& Mir() {
  static TRoad road(false);
  return road;
}

TRoad& Bytecode() {
  static TRoad road(true);
  return road;
}

// A wrong result replaces the benchmark's time with an error naming the value, so a road can't
// look fast by computing something else.
void Check(benchmark::State& state, int32_t got, int32_t wanted) {
  if (got != wanted) state.SkipWithError(("wrong result " + std::to_string(got)).c_str());
}

int32_t CallMir(const char* name, int32_t argument) {
  return reinterpret_cast<int32_t (*)(int32_t)>(Mir().code.at(name))(argument);
}

// The interpreter takes arguments as 64-bit words, here a single one, and the low 32 bits of the
// result word are the int. The result starts at 0, which none of the five programs is expected to
// return, so a guarded call that comes back without assigning it fails in Check.
int32_t CallBytecode(const char* name, int32_t argument) {
  const uint64_t word = static_cast<uint64_t>(argument);
  uint64_t result = 0;
  GuardedCall([&] { result = InterpreterRun(Bytecode().code.at(name), {&word, 1}); });
  return static_cast<int32_t>(result);
}

constexpr int32_t LoopSum() {
  int32_t sum = 0;
  // Adding as unsigned wraps modulo 2^32, where a signed overflow would be undefined. The sum ends
  // as 2,280,707,264, which as an int is -2,014,260,032.
  for (int32_t i = 0; i < kLoopCount; ++i) sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(i));
  return sum;
}

void BM_MirIntLoop(benchmark::State& state) {
  for (auto _ : state) Check(state, CallMir("Loop", kLoopCount), LoopSum());
}
BENCHMARK(BM_MirIntLoop)->Unit(benchmark::kMillisecond);

void BM_BytecodeIntLoop(benchmark::State& state) {
  // The count is cleared before counting starts, so nothing from an earlier run of this function
  // is left in it. The lookup by name adds nothing, as such short names fit into std::string's
  // inline buffer.
  gAllocations = 0;
  gCounting = true;
  for (auto _ : state) Check(state, CallBytecode("Loop", kLoopCount), LoopSum());
  gCounting = false;
  // Divided by the iterations, the counter tells the allocations of one program run, whatever
  // number of iterations the library chose.
  state.counters["allocations"] = static_cast<double>(gAllocations.load()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BytecodeIntLoop)->Unit(benchmark::kMillisecond);

void BM_MirFib27(benchmark::State& state) {
  for (auto _ : state) Check(state, CallMir("Fib", kFibArgument), kFib27);
}
BENCHMARK(BM_MirFib27)->Unit(benchmark::kMillisecond);

// Fib(27) makes 2 * 317,811 - 1 = 635,621 calls, so even one allocation per call would show
// plainly in the counter.
void BM_BytecodeFib27(benchmark::State& state) {
  gAllocations = 0;
  gCounting = true;
  for (auto _ : state) Check(state, CallBytecode("Fib", kFibArgument), kFib27);
  gCounting = false;
  state.counters["allocations"] = static_cast<double>(gAllocations.load()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BytecodeFib27)->Unit(benchmark::kMillisecond);

// Builds the text itself and measures it: 10 + 180 + 2,700 + 36,000 digits and 10,000 commas give
// 48,890.
int32_t BuiltLength() {
  std::string built;
  for (int32_t i = 0; i < kPieces; ++i) built += std::to_string(i) + ",";
  return static_cast<int32_t>(built.size());
}

// The true sum 499,999,500,000 wraps to 1,783,293,664, the total that Tally holds after the last
// Add.
int32_t CallSum() {
  int32_t sum = 0;
  for (int32_t i = 0; i < kCalls; ++i) sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(i));
  return sum;
}

/// The same five programs in Lua 5.3.
constexpr const char* kLuaPrograms = R"(
      function loop(n) local sum = 0 for i = 0, n - 1 do sum = (sum + i) & 0xffffffff end return sum end
      function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
      function build(n) local built = "" for i = 0, n - 1 do built = built .. i .. "," end return #built end
      local Tally = {}
      Tally.__index = Tally
      function Tally:add(v) self.total = (self.total + v) & 0xffffffff end
      function calls(n) local tally = setmetatable({total = 0}, Tally) for i = 0, n - 1 do tally:add(i) end return tally.total end
      function sort(n)
        local values = {}
        for i = 0, n - 1 do values[i] = n - i end
        for i = 1, n - 1 do
          local value = values[i]
          local j = i - 1
          while j >= 0 and values[j] > value do values[j + 1] = values[j] j = j - 1 end
          values[j + 1] = value
        end
        return values[0] + values[n - 1]
      end
    )";

// The 32-bit results the Orvex programs give.
int32_t CallLua(const char* name, int32_t argument) {
  static TLuaChunk lua(kLuaPrograms);
  // Lua's integers have 64 bits, so its programs mask their sums to 32 and return them unsigned.
  // The loop gives 2,280,707,264, and the cast turns it into the -2,014,260,032 of the other
  // roads.
  return static_cast<int32_t>(static_cast<uint32_t>(lua.Call(name, argument)));
}

void BM_LuaIntLoop(benchmark::State& state) {
  for (auto _ : state) Check(state, CallLua("loop", kLoopCount), LoopSum());
}
BENCHMARK(BM_LuaIntLoop)->Unit(benchmark::kMillisecond);

void BM_LuaFib27(benchmark::State& state) {
  for (auto _ : state) Check(state, CallLua("fib", kFibArgument), kFib27);
}
BENCHMARK(BM_LuaFib27)->Unit(benchmark::kMillisecond);

/// One program on the three runners: MIR, bytecode, Lua.
void RunMirProgram(benchmark::State& state, const char* name, int32_t argument, int32_t wanted) {
  for (auto _ : state) Check(state, CallMir(name, argument), wanted);
}
// Counting stays off here, so these runs report no allocations; only the int loop and Fib do.
void RunBytecodeProgram(benchmark::State& state, const char* name, int32_t argument, int32_t wanted) {
  for (auto _ : state) Check(state, CallBytecode(name, argument), wanted);
}
void RunLuaProgram(benchmark::State& state, const char* name, int32_t argument, int32_t wanted) {
  for (auto _ : state) Check(state, CallLua(name, argument), wanted);
}

// The expected value is an argument of the runner, so it is worked out before the timed loop
// begins. Script functions are named with a capital, the Lua ones without.
BENCHMARK_CAPTURE(RunMirProgram, Build, "Build", kPieces, BuiltLength())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunBytecodeProgram, Build, "Build", kPieces, BuiltLength())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunLuaProgram, Build, "build", kPieces, BuiltLength())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunMirProgram, Calls, "Calls", kCalls, CallSum())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunBytecodeProgram, Calls, "Calls", kCalls, CallSum())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunLuaProgram, Calls, "calls", kCalls, CallSum())->Unit(benchmark::kMillisecond);
// After sorting, the first value is 1 and the last is 2000, hence kSorted + 1.
BENCHMARK_CAPTURE(RunMirProgram, Sort, "Sort", kSorted, kSorted + 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunBytecodeProgram, Sort, "Sort", kSorted, kSorted + 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunLuaProgram, Sort, "sort", kSorted, kSorted + 1)->Unit(benchmark::kMillisecond);

}  // namespace
