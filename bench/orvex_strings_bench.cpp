// Strings in generated Orvex code against the same work on std::string and in Lua 5.3: 10^5
// interpolations a${i}b (and the string routines they call, called from C++), a text built of
// 10^4 pieces "${i}," by concatenation, and splitting a 1 MB text at its commas and joining the
// pieces again.
#include <benchmark/benchmark.h>

#include "bench/lua_chunk.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bench/orvex_source_classes.h"
#include "script/ast/box_info.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/script_strings.h"
#include "script/codegen/code_generation_service.h"


namespace {

constexpr int32_t kInterpolations = 100000;
constexpr size_t kTextBytes = 1 << 20;
constexpr int32_t kPieces = 10000;

constexpr const char* kSource = R"(
class Texts {
  static void Interpolate(int n) {
    for (int i = 0; i < n; i++) { string s = "a${i}b"; }
  }
  static int Build(int n) {
    string built = "";
    for (int i = 0; i < n; i++) { built = built + "${i},"; }
    return built.Len;
  }
  static int SplitJoin(string text) {
    string[] parts = text.Split(",");
    string joined = string.Join(",", parts);
    return joined.Len;
  }
}
)";

/// Words of one to eight letters, each followed by a comma, up to the size.
std::string CommaText() {
  std::string text;
  for (uint32_t n = 0; text.size() < kTextBytes; ++n) {
    text.append(1 + n % 8, static_cast<char>('a' + n % 26));
    text += ',';
  }
  text.resize(kTextBytes);
  return text;
}

/// Compiles the class and runs body with its functions' code, which lives until body returns.
template <class TBody>
void WithCompiled(benchmark::State& state, TBody&& body) {
  InstallToolDoubles();
  TreeStream stream;
  AppendSourceClasses(kSource, stream);
  std::string error;
  const bool compiled = CompileTreeStream(stream, error, [&](const std::vector<ClassDef*>& classes) {
    std::map<std::string, void*> code;
    for (NodePtr& node : classes.front()->methods) {
      auto& method = static_cast<FunctionDef&>(*node);
      code[method.name] = CodeAddress(method);
    }
    body(code);
  });
  if (!compiled) state.SkipWithError(error.c_str());
}

void BM_OrvexInterpolations(benchmark::State& state) {
  WithCompiled(state, [&](std::map<std::string, void*>& code) {
    auto interpolate = reinterpret_cast<void (*)(int32_t)>(code["Interpolate"]);
    for (auto _ : state) interpolate(kInterpolations);
  });
}
BENCHMARK(BM_OrvexInterpolations)->Unit(benchmark::kMillisecond);

// What the generated loop calls, called from C++: the string routines' own share.
void BM_NativeInterpolations(benchmark::State& state) {
  InstallScriptStrings();
  const StringRoutines& strings = ScriptStringRoutines();
  alignas(8) unsigned char text[24];
  alignas(8) unsigned char number[24];
  for (auto _ : state) {
    for (int32_t i = 0; i < kInterpolations; ++i) {
      strings.initText(text, "a");
      IntToString(number, i);
      strings.append(text, number);
      strings.cleanUp(number);
      strings.appendText(text, "b");
      benchmark::DoNotOptimize(text);
      strings.cleanUp(text);
    }
  }
}
BENCHMARK(BM_NativeInterpolations)->Unit(benchmark::kMillisecond);

void BM_StdStringInterpolations(benchmark::State& state) {
  for (auto _ : state) {
    for (int32_t i = 0; i < kInterpolations; ++i) {
      std::string s = "a";
      s += std::to_string(i);
      s += "b";
      benchmark::DoNotOptimize(s);
    }
  }
}
BENCHMARK(BM_StdStringInterpolations)->Unit(benchmark::kMillisecond);

/// The length of the text Build makes of n pieces.
int32_t BuiltLength(int32_t n) {
  int32_t length = 0;
  for (int32_t i = 0; i < n; ++i) length += static_cast<int32_t>(std::to_string(i).size()) + 1;
  return length;
}

void BM_OrvexConcatenations(benchmark::State& state) {
  WithCompiled(state, [&](std::map<std::string, void*>& code) {
    auto build = reinterpret_cast<int32_t (*)(int32_t)>(code["Build"]);
    for (auto _ : state)
      if (build(kPieces) != BuiltLength(kPieces)) state.SkipWithError("a text of another length");
  });
}
BENCHMARK(BM_OrvexConcatenations)->Unit(benchmark::kMillisecond);

// The same two loops in Lua 5.3.
class TLuaStrings : public TLuaChunk {
public:
  TLuaStrings() : TLuaChunk(R"(
      function interpolate(n) for i = 0, n - 1 do local s = "a" .. i .. "b" end return 0 end
      function build(n) local built = "" for i = 0, n - 1 do built = built .. i .. "," end return #built end
    )") {}
};

void BM_LuaInterpolations(benchmark::State& state) {
  TLuaStrings lua;
  for (auto _ : state) lua.Call("interpolate", kInterpolations);
}
BENCHMARK(BM_LuaInterpolations)->Unit(benchmark::kMillisecond);

void BM_LuaConcatenations(benchmark::State& state) {
  TLuaStrings lua;
  for (auto _ : state)
    if (lua.Call("build", kPieces) != BuiltLength(kPieces)) state.SkipWithError("a text of another length");
}
BENCHMARK(BM_LuaConcatenations)->Unit(benchmark::kMillisecond);

void BM_OrvexSplitJoin(benchmark::State& state) {
  WithCompiled(state, [&](std::map<std::string, void*>& code) {
    auto splitJoin = reinterpret_cast<int32_t (*)(const void*)>(code["SplitJoin"]);
    alignas(8) unsigned char text[24];
    MakeScriptString(text, CommaText());
    for (auto _ : state) benchmark::DoNotOptimize(splitJoin(text));
    // The string's heap buffer goes with it.
    ScriptStringRoutines().cleanUp(text);
  });
}
BENCHMARK(BM_OrvexSplitJoin)->Unit(benchmark::kMillisecond);

void BM_StdStringSplitJoin(benchmark::State& state) {
  const std::string text = CommaText();
  for (auto _ : state) {
    std::vector<std::string> parts;
    for (size_t at = 0; at < text.size();) {
      const size_t found = text.find(',', at);
      const size_t end = found == std::string::npos ? text.size() : found;
      parts.emplace_back(text, at, end - at);
      at = found == std::string::npos ? text.size() : found + 1;
    }
    size_t total = 0;
    for (const std::string& part : parts) total += part.size() + 1;
    std::string joined;
    joined.reserve(total);
    for (size_t n = 0; n < parts.size(); ++n) {
      if (n) joined += ',';
      joined += parts[n];
    }
    benchmark::DoNotOptimize(joined.size());
  }
}
BENCHMARK(BM_StdStringSplitJoin)->Unit(benchmark::kMillisecond);

}  // namespace
