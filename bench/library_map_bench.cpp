// The embedded library's Map against Lua 5.3 tables: 10^5 inserts and 10^5 lookups with int
// keys and with string keys (the keys made before the timing, as in the Lua loops), the Orvex
// class loaded as a game's compiled code into the bundled game; the int keys' lookups alone,
// and their inserts into a map sized beforehand, show what the growth costs.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "base/tstring.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "data/table.h"
#include "files/projectfileservice.h"
#include "script/ast/class_def.h"
#include "script/ast/compile_context.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/stored_text.h"
#include "script/ast/tree_io.h"
#include "script/binding/action_parts.h"
#include "script/binding/engine_types.h"
#include "script/builtins/script_strings.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/script_calls.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/typekeywords.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The static fields keys and built are filled by MakeKeys, so it must run before StringKeys or
// IntLookups; IntKeys and SizedInserts make their own map and need nothing prepared. Int keys are
// i * 7, so they run 0, 7, 14 up to 699993 with gaps between them.
constexpr const char* kSource = R"(
class MapBench
{
  static string[] keys;
  static int found;
  static Map<int, int> built;
  static void MakeKeys()
  {
    keys = new string[](100000);
    for (int i = 0; i < 100000; i++) { keys[i] = "key" + i.ToString(); }
    built = new Map<int, int>();
    for (int i = 0; i < 100000; i++) { built[i * 7] = i; }
  }
  static void IntLookups()
  {
    int sum = 0;
    for (int i = 0; i < 100000; i++) { sum += built[i * 7]; }
    found = sum;
  }
  static void SizedInserts()
  {
    Map<int, int> m = new Map<int, int>();
    m.Initialize(200000);
    for (int i = 0; i < 100000; i++) { m[i * 7] = i; }
  }

  static void IntKeys()
  {
    Map<int, int> m = new Map<int, int>();
    for (int i = 0; i < 100000; i++) { m[i * 7] = i; }
    int sum = 0;
    for (int i = 0; i < 100000; i++) { sum += m[i * 7]; }
    found = sum;
  }
  static void StringKeys()
  {
    Map<string, int> m = new Map<string, int>();
    for (int i = 0; i < 100000; i++) { m[keys[i]] = i; }
    int sum = 0;
    for (int i = 0; i < 100000; i++) { sum += m[keys[i]]; }
    found = sum;
  }
}
)";

/// The bundled game with the class loaded as its compiled code.
struct TLoadedBench {
  std::unique_ptr<TQuenvalineGame> game = std::make_unique<TQuenvalineGame>();
  // Stays null when the game fails to load or the class isn't found afterwards, which is what
  // RunOrvex tests before it asks for any code.
  ClassDef* bench = nullptr;

  // Takes the class the way stored game code goes: kSource is compiled to class nodes, these are
  // written to a byte stream, the encoded bytes are put in a block container of the game, and
  // LoadActionParts turns the containers into the classes that GameClasses() finds by name.
  TLoadedBench() {
    InstallProjectFileService();
    const std::filesystem::path here = std::filesystem::current_path();
    const bool loaded = game->LoadAndUpgrade(wxFileName(FromUTF8(QUENVALINE_SOURCE_DIR "/demo/game.qed")), L"",
                                             kLoadWhole, true, nullptr, nullptr);
    // Restored before the result is tested, so the process keeps its working directory whether or
    // not the load succeeded.
    std::filesystem::current_path(here);
    if (!loaded) return;
    RegisterBuiltinTypeKeywords();
    RegisterEngineTypes(*game);
    InstallCodeGeneration();
    InstallScriptStrings();
    CompileContext context;
    CompileResult unit = CompileScriptText(kSource, context);
    TreeStream stream;
    // The nodes move into the stream, so unit.classes must not be read after this loop.
    for (auto& cls : unit.classes) stream.records.push_back(std::move(cls));
    std::string bytes, error;
    WriteTreeStream(stream, bytes, error);
    TQelObjRef container = game->CreateObject(eBlockContainers, TQelObjRef(), -1, false);
    std::string code = "#";
    code += EncodeStoredText(bytes);
    container.Get()->SetStringRaw(fBlockContainerCode, TCharString(code.c_str()), smAlways);
    // LoadActionParts is given the list taken from the table, not just the new container, so the
    // container has to exist with its code set by now.
    TQelObjList containers;
    game->FindTable(eBlockContainers)->GetObjects(containers, true);
    LoadActionParts(containers, nullptr);
    if (auto* found = GameClasses().Find("MapBench")) bench = found->value;
    // Fills the static fields once, while the fixture is built and so outside any timed loop.
    if (bench) RunScriptNative(Code("MakeKeys"));
  }
  // Needs a non-null bench. Methods are matched by name alone, so the first of two overloads would
  // win, and an unknown name gives null.
  void* Code(const std::string& name) const {
    for (const NodePtr& node : bench->methods)
      if (node && node->kind == kFunctionDefNode && static_cast<const FunctionDef&>(*node).name == name)
        return CodeAddress(*node);
    return nullptr;
  }
};

void RunOrvex(benchmark::State& state, const char* function) {
  // Built on the first call and shared by the Orvex benchmarks after it, so loading the game and
  // making the keys happens once, ahead of the timing loop.
  static TLoadedBench loaded;
  void* code = loaded.bench ? loaded.Code(function) : nullptr;
  if (!code) {
    state.SkipWithError("the bench class was not compiled");
    return;
  }
  for (auto _ : state) RunScriptNative(code);
}

// One iteration is 100,000 inserts into a new map and then 100,000 lookups in it, the same work as
// int_keys in TLua.
void BM_MapIntKeys(benchmark::State& state) { RunOrvex(state, "IntKeys"); }
BENCHMARK(BM_MapIntKeys)->Unit(benchmark::kMillisecond);

void BM_MapIntLookups(benchmark::State& state) { RunOrvex(state, "IntLookups"); }
BENCHMARK(BM_MapIntLookups)->Unit(benchmark::kMillisecond);

// Growth is found by subtraction: BM_MapIntKeys less BM_MapIntLookups leaves the inserts of a
// growing map, and taking this time off leaves the growth. With 10, 4 and 5 ms that would be about
// 1 ms.
void BM_SizedInserts(benchmark::State& state) { RunOrvex(state, "SizedInserts"); }
BENCHMARK(BM_SizedInserts)->Unit(benchmark::kMillisecond);

void BM_MapStringKeys(benchmark::State& state) { RunOrvex(state, "StringKeys"); }
BENCHMARK(BM_MapStringKeys)->Unit(benchmark::kMillisecond);

// Owns one Lua state whose globals hold the prepared keys and the two functions that Call runs by
// name.
class TLua {
public:
  TLua() {
    luaL_openlibs(L);
    // Running the chunk fills keys and only defines the functions. Multiples of 7 are too sparse
    // for the array part of a Lua table, so int_keys exercises the hash part, as string_keys does.
    luaL_dostring(L, R"(
      keys = {}
      for i = 0, 99999 do keys[i] = "key" .. i end
      function int_keys()
        local m = {}
        for i = 0, 99999 do m[i * 7] = i end
        local sum = 0
        for i = 0, 99999 do sum = sum + m[i * 7] end
        found = sum
      end
      function string_keys()
        local m = {}
        for i = 0, 99999 do m[keys[i]] = i end
        local sum = 0
        for i = 0, 99999 do sum = sum + m[keys[i]] end
        found = sum
      end
    )");
  }
  ~TLua() { lua_close(L); }
  // The name must be a global function of the chunk. lua_call is unprotected, so an error inside
  // it would end in Lua's panic handler; with no arguments and no results the stack is level again
  // after each call.
  void Call(const char* name) {
    lua_getglobal(L, name);
    lua_call(L, 0, 0);
  }
  // Set by the member initialiser, so the state exists before the constructor body opens the
  // libraries.
  lua_State* L = luaL_newstate();
};

void BM_LuaTableIntKeys(benchmark::State& state) {
  TLua lua;
  // Each call leaves its table as garbage, so the collector's work on earlier tables falls within
  // the measured time.
  for (auto _ : state) lua.Call("int_keys");
}
BENCHMARK(BM_LuaTableIntKeys)->Unit(benchmark::kMillisecond);

void BM_LuaTableStringKeys(benchmark::State& state) {
  TLua lua;
  for (auto _ : state) lua.Call("string_keys");
}
BENCHMARK(BM_LuaTableStringKeys)->Unit(benchmark::kMillisecond);

}  // namespace
