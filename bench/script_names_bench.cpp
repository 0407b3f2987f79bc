// Reading and checking a stored Orvex program of 10,000 statements (names, member chains,
// overloaded and generic calls) beside Lua 5.3 compiling the same program as Lua source; the
// check with fresh scope tables per scope and with pooled ones. Items are syntax-tree nodes
// (for Lua, the Orvex program's node count, so that the rates compare).
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <string>

#include "script/ast/check_run.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/tree_io.h"
#include "script/ast/variables_stack.h"
#include "script/frontend/parse.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/typekeywords.h"

namespace {

constexpr int kMethods = 100;
constexpr int kGroups = 25;  // four statements each

struct Program {
  std::string orvex;
  std::string lua;
};

Program MakeProgram() {
  Program program;
  program.orvex =
      "extension Array { static T First<T>(T[] values) { return values[0]; } }\n"
      "class Link { Link next; int value; int Pick(int a) { return a; } int Pick(string s) { return 1; } }\n"
      "class Program {\n";
  program.lua = "local First = function(values) return values[1] end\n";
  for (int m = 0; m < kMethods; ++m) {
    const std::string method = "M" + std::to_string(m);
    program.orvex += "  int " + method + "(Link o, int[] items) {\n";
    program.lua += "local function " + method + "(o, items)\n";
    for (int g = 0; g < kGroups; ++g) {
      const std::string n = std::to_string(g);
      program.orvex += "    int v" + n + " = o.value;\n    int w" + n + " = o.next.next.value;\n    int x" + n +
                       " = o.Pick(v" + n + ");\n    int y" + n + " = items.First();\n";
      program.lua += "  local v" + n + " = o.value\n  local w" + n + " = o.next.next.value\n  local x" + n +
                     " = o:Pick(v" + n + ")\n  local y" + n + " = First(items)\n";
    }
    program.orvex += "    return v0;\n  }\n";
    program.lua += "  return v0\nend\n";
  }
  program.orvex += "}\n";
  return program;
}

/// The program's stream, as a game's stored code holds it.
std::string StoredProgram(const std::string& text) {
  RegisterBuiltinTypeKeywords();
  TOrvexParse parse(text);
  antlrcpp::Any result = CreateSyntaxTree(parse, EOrvexRule::CompileUnit);
  CompileResult& unit = result.as<CompileResult>();
  TreeStream stream;
  for (auto& each : unit.extensions) stream.records.push_back(std::move(each));
  for (auto& each : unit.classes) stream.records.push_back(std::move(each));
  std::string bytes, error;
  WriteTreeStream(stream, bytes, error);
  return bytes;
}

int64_t CountNodes(const std::string& bytes) {
  TreeStream stream;
  std::string error;
  ReadTreeStream(bytes, stream, error);
  int64_t count = 0;
  for (NodePtr& record : stream.records) record->Visit(nullptr, [&count](INode*, INode*) { ++count; });
  return count;
}

const Program& TheProgram() {
  static const Program program = MakeProgram();
  return program;
}

void ReadAndCheck(benchmark::State& state, bool pooled) {
  RegisterEngineTypesDouble();
  const std::string bytes = StoredProgram(TheProgram().orvex);
  const int64_t nodes = CountNodes(bytes);
  for (auto _ : state) {
    TreeStream stream;
    std::string error;
    ReadTreeStream(bytes, stream, error);
    VariablesStack context;
    context.poolScopeTables = pooled;
    CheckDefinitions(DefinitionsOf(stream.records), ERunOrigin::StoredTrees, context);
    if (!context.errors.empty()) state.SkipWithError(context.errors.front().message.c_str());
  }
  state.SetItemsProcessed(state.iterations() * nodes);
}

void BM_OrvexReadAndCheck(benchmark::State& state) { ReadAndCheck(state, false); }
BENCHMARK(BM_OrvexReadAndCheck)->Unit(benchmark::kMillisecond);

void BM_OrvexReadAndCheckPooledScopes(benchmark::State& state) { ReadAndCheck(state, true); }
BENCHMARK(BM_OrvexReadAndCheckPooledScopes)->Unit(benchmark::kMillisecond);

void BM_LuaCompile(benchmark::State& state) {
  const std::string& source = TheProgram().lua;
  const int64_t nodes = CountNodes(StoredProgram(TheProgram().orvex));
  lua_State* lua = luaL_newstate();
  for (auto _ : state) {
    if (luaL_loadbuffer(lua, source.data(), source.size(), "program") != LUA_OK) state.SkipWithError(lua_tostring(lua, -1));
    lua_pop(lua, 1);
  }
  lua_close(lua);
  state.SetItemsProcessed(state.iterations() * nodes);
}
BENCHMARK(BM_LuaCompile)->Unit(benchmark::kMillisecond);

}  // namespace
