// Generated MIR code of Orvex classes against hand-written MIR modules doing the same, by the
// stand-in's count of steps and by time, and against Lua 5.3 tables: 10^6 constructions and
// drops of an object with a string and an object field, 10^7 reads of object[] elements
// into a local, and 10^7 calls of an empty virtual, interface and native method beside the
// same method calls on a Lua table. A MIR loop calls each function, so no call crosses libffi per
// iteration. The code runs natively unless QUENVALINE_SCRIPT_CODE says "interpreted".
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <cstdio>
#include <map>
#include <string>

#include "platform/mir/mir.h"
#include "platform/mir/mir_text.h"
#include "bench/orvex_source_classes.h"
#include "script/ast/box_info.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/tools/oxtree_check.h"
#include "script/ast/type_names.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/ast/variables_stack.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/class_code.h"
#include "script/runtime/script_objects.h"

namespace {

// Script classes are compiled once into a MIR context, and hand-written MIR functions are read
// into that same context, so one step counter serves both. A map from name to code address ties
// the parts together: a benchmark names a loop and a function, and the loop calls that function's
// address the given number of times. The compiled set-up is built on first use and shared by the
// MIR benchmarks, while each Lua benchmark opens a state of its own. Static constructors, then the
// methods that fill the static fields, have to run before a loop reads those fields.
constexpr int64_t kConstructions = 1000000;
constexpr int64_t kReads = 10000000;
constexpr int64_t kCalls = 10000000;

constexpr const char* kSource = R"(
class Thing {
  string name;
  Thing other;
  static Thing[] items;
  static void Churn() { Thing t = new Thing(); }
  static void Read(int i) { Thing t = items[i]; }
  static void Fill() {
    items = new Thing[](3);
    items[0] = new Thing();
    items[1] = new Thing();
    items[2] = new Thing();
  }
  static Thing[] Items() { return items; }
}
interface IEmpty {
  void Nothing();
}
class Caller : IEmpty {
  virtual void Empty() { }
  void Nothing() { }
  static Caller one;
  static IEmpty face;
  static void Prepare() {
    one = new Caller();
    face = one;
  }
  static void Virtual() { one.Empty(); }
  static void Interface() { face.Nothing(); }
  static void Native() { one.Untouched(); }
}
)";

// The loops that call each function, and the hand-written twins of Churn and Read. Hand
// objects have a table without a class record: the run time takes them as they are.
constexpr const char* kModules = R"(
module B0
proto pv()
proto pvi(i32)
proto pvp(p)
proto ppl(i64): p
import alloc
import sinit
import sclean
import deref
import nullfail
import rangefail
func churn_loop(i64 n, p f)
  local i64 i
  mov i, 0
  bge done, i, n
again:
  call pv, f
  add i, i, 1
  blt again, i, n
done:
  ret
endfunc
func read_loop(i64 n, p f)
  local i64 i, j
  mov i, 0
  bge done, i, n
again:
  mod j, i, 3
  call pvi, f, j
  add i, i, 1
  blt again, i, n
done:
  ret
endfunc
func churn_hand()
  local i64 t, a
  call ppl, alloc, t, 48
  mov i64:[t], TABLE
  mov i64:[t + 8], 1
  add a, t, 16
  call pvp, sinit, a
  mov i64:[t + 40], 0
  call pvp, deref, t
  ret
endfunc
func dtor_hand(p t)
  local i64 a, o
  add a, t, 16
  call pvp, sclean, a
  mov o, i64:[t + 40]
  call pvp, deref, o
  ret
endfunc
func read_hand(i32 i)
  local i64 a, t, c
  mov a, i64:[ITEMS]
  bne live, a, 0
  call pv, nullfail
live:
  ublt inside, i, i64:[a + 16]
  call pv, rangefail
inside:
  mul t, i, 8
  add t, t, a
  mov t, i64:[t + 24]
  bf none, t
  mov c, i64:[t + 8]
  add c, c, 1
  mov i64:[t + 8], c
none:
  call pvp, deref, t
  ret
endfunc
endmodule
)";

// A hand-made object's first word points at slot 1, which receives the address of dtor_hand once
// that is generated. Slot 0, the word before the table, stays null.
void* gHandTable[2] = {nullptr, nullptr};
// read_hand loads the array from this variable on each call. It expects the length at byte 16 and
// the elements from byte 24, so index 2 is read at 2 * 8 + 24 = 40.
void* gItems = nullptr;

// Target of the null branch in read_hand, which is not taken once gItems is set; RangeFail
// likewise, as read_loop passes only 0, 1 and 2 for an array of three.
void NullFail() {}
void Untouched(void*) {}

/// An empty native method every object has, called as the engine's natives are.
void GiveUntouched() {
  // The member test makes a second call harmless: the method is added only while the class lacks
  // it. Its one listed type is the receiver's.
  auto* objects = LibraryClasses().Find("object");
  if (objects && objects->value && !objects->value->members.Find("Untouched"))
    GiveNativeMethod(*objects->value, "Untouched", reinterpret_cast<void*>(&Untouched), VoidType,
                     {bpType::Named(kClassKind, kObjectName)});
}
void RangeFail() {}

// Gives the linker the addresses behind the module's imports. The hand-written code thus uses the
// same allocation, string and release routines of the run time, and an unknown name yields null.
void* ResolveHand(const char* name) {
  const std::string wanted = name;
  if (wanted == "alloc") return reinterpret_cast<void*>(&ScriptAllocate);
  if (wanted == "sinit") return reinterpret_cast<void*>(ScriptStringRoutines().init);
  if (wanted == "sclean") return reinterpret_cast<void*>(ScriptStringRoutines().cleanUp);
  if (wanted == "deref") return reinterpret_cast<void*>(&StructDeref);
  if (wanted == "nullfail") return reinterpret_cast<void*>(&NullFail);
  if (wanted == "rangefail") return reinterpret_cast<void*>(&RangeFail);
  return nullptr;
}

// Writes the value in decimal, so with 4096 for ITEMS the text i64:[ITEMS] becomes i64:[4096]. The
// search resumes after the inserted digits.
std::string Replace(std::string text, const std::string& what, uint64_t value) {
  const std::string number = std::to_string(value);
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + number.size()))
    text.replace(at, what.size(), number);
  return text;
}

/// The compiled class and the loops, for the whole run: the stream keeps the class's tables.
struct TCompiled {
  TCompiled() {
    InstallToolDoubles();
    AppendSourceClasses(kSource, stream);
    StreamCheckHooks hooks;
    hooks.registered = &GiveUntouched;
    // Code is generated from inside the check run, through this hook, with the generator installed
    // before the first class reaches it.
    hooks.inspect = [this](VariablesStack&) {
      InstallCodeGeneration(ScriptCodeMode(MIR_GEN_NATIVE));
      TKeepAliveList keepAlive;
      for (NodePtr& record : stream.records) GenerateClassCode(static_cast<ClassDef&>(*record), &keepAlive);
    };
    std::string report, error;
    CheckTreeStream(stream, ERunOrigin::StoredTrees, report, error, hooks);
    for (NodePtr& record : stream.records) {
      auto& cls = static_cast<ClassDef&>(*record);
      for (NodePtr& node : cls.methods) {
        auto& method = static_cast<FunctionDef&>(*node);
        // The key is the bare method name, so a later class replaces an equal name, as Caller does
        // with Nothing from IEmpty. Functions looked up by the benchmarks need unique names.
        functions[method.name] = CodeAddress(method);
      }
      for (void* code : StaticCodeOf(cls, kStaticConstructorFunction)) reinterpret_cast<void (*)()>(code)();
    }
    // Fill has to precede Items, which hands out the array it creates; Prepare sets the object and
    // interface fields that the call benchmarks use.
    reinterpret_cast<void (*)()>(functions["Fill"])();
    reinterpret_cast<void (*)()>(functions["Prepare"])();
    gItems = reinterpret_cast<void* (*)()>(functions["Items"])();
    context = CodeGenerationContext();
    // Addresses enter the module as plain numbers, so this happens before parsing. The table's
    // address is already fixed although its slot is filled last.
    std::string text = Replace(kModules, "TABLE", reinterpret_cast<uint64_t>(&gHandTable[1]));
    text = Replace(text, "ITEMS", reinterpret_cast<uint64_t>(&gItems));
    std::string failure;
    mir::ReadText(context, text, failure);
    MIR_link(context, nullptr, ResolveHand);
    // Hand-written functions join the compiled ones in the map, so Loop finds either kind by name.
    for (const char* name : {"churn_loop", "read_loop", "churn_hand", "read_hand", "dtor_hand"})
      functions[name] = MIR_gen(context, mir::FindItem(context, name));
    gHandTable[1] = functions["dtor_hand"];
  }
  // Both names are looked up once per run, outside the MIR loop. The loop must have the signature
  // (i64, p), and both names must already be in the map.
  void Loop(const char* loop, const char* function, int64_t count) {
    reinterpret_cast<void (*)(int64_t, void*)>(functions[loop])(count, functions[function]);
  }

  TreeStream stream;
  std::map<std::string, void*> functions;
  MIR_context_t context = nullptr;
};

TCompiled& Compiled() {
  static TCompiled compiled;
  return compiled;
}

void RunMir(benchmark::State& state, const char* loop, const char* function, int64_t count) {
  TCompiled& compiled = Compiled();
  // The counter belongs to the shared context and keeps what earlier benchmarks added, so only the
  // difference is used. Three runs of 1,000,000 calls divide it by 3,000,000.
  const uint64_t before = MIR_steps_run(compiled.context);
  int64_t runs = 0;
  for (auto _ : state) {
    compiled.Loop(loop, function, count);
    ++runs;
  }
  state.counters["steps_per_call"] =
      double(MIR_steps_run(compiled.context) - before) / double(runs * count);
}

void BM_GeneratedConstructAndDrop(benchmark::State& state) { RunMir(state, "churn_loop", "Churn", kConstructions); }
BENCHMARK(BM_GeneratedConstructAndDrop)->Unit(benchmark::kMillisecond);

void BM_HandConstructAndDrop(benchmark::State& state) { RunMir(state, "churn_loop", "churn_hand", kConstructions); }
BENCHMARK(BM_HandConstructAndDrop)->Unit(benchmark::kMillisecond);

void BM_GeneratedElementReads(benchmark::State& state) { RunMir(state, "read_loop", "Read", kReads); }
BENCHMARK(BM_GeneratedElementReads)->Unit(benchmark::kMillisecond);

void BM_HandElementReads(benchmark::State& state) { RunMir(state, "read_loop", "read_hand", kReads); }
BENCHMARK(BM_HandElementReads)->Unit(benchmark::kMillisecond);

// churn_loop calls any function without arguments, so it also drives the three call benchmarks;
// each turn is one call into the static method plus the call inside it.
void BM_GeneratedVirtualCalls(benchmark::State& state) { RunMir(state, "churn_loop", "Virtual", kCalls); }
BENCHMARK(BM_GeneratedVirtualCalls)->Unit(benchmark::kMillisecond);

void BM_GeneratedInterfaceCalls(benchmark::State& state) { RunMir(state, "churn_loop", "Interface", kCalls); }
BENCHMARK(BM_GeneratedInterfaceCalls)->Unit(benchmark::kMillisecond);

void BM_GeneratedNativeCalls(benchmark::State& state) { RunMir(state, "churn_loop", "Native", kCalls); }
BENCHMARK(BM_GeneratedNativeCalls)->Unit(benchmark::kMillisecond);

class TLua {
public:
  // L is opened by its member initializer before this body runs. Lua arrays start at 1, so
  // read_loop maps 0, 1, 2, 3 to 1, 2, 3, 1.
  TLua() {
    luaL_openlibs(L);
    luaL_dostring(L, R"(
      function churn() local t = {name = "", other = nil} end
      function churn_loop(n) for i = 1, n do churn() end end
      items = {{name = "", other = nil}, {name = "", other = nil}, {name = "", other = nil}}
      function read(i) local t = items[i] end
      function read_loop(n) for i = 0, n - 1 do read(i % 3 + 1) end end
      one = {}
      function one:Empty() end
      function call() one:Empty() end
      function call_loop(n) for i = 1, n do call() end end
    )");
  }
  ~TLua() { lua_close(L); }
  void Loop(const char* name, int64_t count) {
    lua_getglobal(L, name);
    lua_pushinteger(L, count);
    // One argument and no results leave the stack as it was. The call is unprotected, so the name
    // must be a global function that raises no error.
    lua_call(L, 1, 0);
  }
  lua_State* L = luaL_newstate();
};

void BM_LuaConstructAndDrop(benchmark::State& state) {
  TLua lua;
  for (auto _ : state) lua.Loop("churn_loop", kConstructions);
}
BENCHMARK(BM_LuaConstructAndDrop)->Unit(benchmark::kMillisecond);

void BM_LuaElementReads(benchmark::State& state) {
  TLua lua;
  for (auto _ : state) lua.Loop("read_loop", kReads);
}
BENCHMARK(BM_LuaElementReads)->Unit(benchmark::kMillisecond);

// The Lua function call wraps the method call just as the static methods of Caller do, which keeps
// two calls per turn on both sides.
void BM_LuaMethodCalls(benchmark::State& state) {
  TLua lua;
  for (auto _ : state) lua.Loop("call_loop", kCalls);
}
BENCHMARK(BM_LuaMethodCalls)->Unit(benchmark::kMillisecond);

}  // namespace
