// Loading a game's compiled action parts: 1,000 parts (conditions and statements, a tenth of
// them waiting) and 50 classes, in 1,050 block containers of the
// bundled game, decoded, checked, compiled and started; the steps' times as counters.
#include <benchmark/benchmark.h>

#include "base/tstring.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "data/table.h"
#include "files/projectfileservice.h"
#include "script/ast/compile_context.h"
#include "script/ast/stored_text.h"
#include "script/ast/tree_io.h"
#include "script/binding/action_parts.h"
#include "script/binding/engine_types.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/typekeywords.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Generates script sources, compiles them to stored code and places each in a block container of
// the bundled game, then times LoadActionParts over the containers. TGameWithParts does the
// preparation once; each benchmark pass loads the same containers and unloads them again. Parts
// call the classes by name, so ClassSource and PartSource must agree on the names and on the range
// 0 to kClasses - 1.
constexpr int kClasses = 50;
constexpr int kParts = 1000;

// Compiles source and returns it as a container stores it: "#" followed by the encoded tree
// stream. A block gives one record, a compilation unit one record per class.
std::string StoredCode(const std::string& source, bool block) {
  CompileContext context;
  TreeStream stream;
  if (block) {
    stream.records.push_back(CompileBlockText(source, context));
  } else {
    CompileResult unit = CompileScriptText(source, context);
    for (auto& cls : unit.classes) stream.records.push_back(std::move(cls));
  }
  std::string bytes, error;
  WriteTreeStream(stream, bytes, error);
  std::string code = "#";
  code += EncodeStoredText(bytes);
  return code;
}

// The members match the calls PartSource writes: Add changes count, Over and open are only read.
// The static block gives every class code of its own to run.
std::string ClassSource(int n) {
  const std::string name = "Counter" + std::to_string(n);
  return "class " + name + "\n{\n  static int count;\n  static bool open;\n  static { open = true; }\n"
         "  static int Add(int by) { count = count + by; return count; }\n"
         "  static bool Over(int limit) { return count > limit; }\n}\n";
}

// Even n gives a condition, odd n a statement block. With n = 52 the condition asks
// Counter2.Over(52); with n = 11 the loop adds 0 + 1 + 2 to total and, as 11 % 10 is 1, yields on
// each of its three rounds. Each class serves 20 parts.
std::string PartSource(int n) {
  const std::string counter = "Counter" + std::to_string(n % kClasses);
  if (n % 2 == 0) return "return " + counter + ".open && " + counter + ".Over(" + std::to_string(n) + ");";
  std::string source = "int total = " + counter + ".Add(1);\nfor (int i = 0; i < 3; i = i + 1) { total = total + i; ";
  if (n % 10 == 1) source += "yield return; ";
  return source + "}\n" + counter + ".Add(total);";
}

/// The bundled game with the engine types registered and the block containers added.
struct TGameWithParts {
  std::unique_ptr<TQuenvalineGame> game = std::make_unique<TQuenvalineGame>();
  // Declared after game, so the references in it are released before the game is destroyed.
  TQelObjList containers;
  bool loaded = false;

  TGameWithParts() {
    InstallProjectFileService();
    const std::filesystem::path here = std::filesystem::current_path();
    loaded = game->LoadAndUpgrade(wxFileName(FromUTF8(QUENVALINE_SOURCE_DIR "/demo/game.qed")), L"", kLoadWhole, true,
                                  nullptr, nullptr);
    // Restores the working directory even when the load failed, so relative paths mean the same to
    // later benchmarks.
    std::filesystem::current_path(here);
    if (!loaded) return;
    RegisterBuiltinTypeKeywords();
    RegisterEngineTypes(*game);
    InstallCodeGeneration();
    for (int n = 0; n < kClasses; ++n) Add(StoredCode(ClassSource(n), false), 0);
    // The parity test must match PartSource: 171 goes with the sources that return a value, 172
    // with the statement blocks.
    for (int n = 0; n < kParts; ++n) Add(StoredCode(PartSource(n), true), n % 2 == 0 ? 171 : 172);
    // Collected after all the Add calls, so that the new containers are in the list.
    game->FindTable(eBlockContainers)->GetObjects(containers, true);
  }
  // Adds one container holding code. Command 0 marks a class, which gets no owning action part;
  // any other value creates the part and links the two both ways.
  void Add(const std::string& code, int32_t command) {
    TQelObjRef owner;
    if (command) {
      owner = game->CreateObject(eActionParts, TQelObjRef(), -1, false);
      owner.SetInt(fActionPartCommand, command, smAlways);
    }
    TQelObjRef container = game->CreateObject(eBlockContainers, TQelObjRef(), -1, false);
    container.Get()->SetStringRaw(fBlockContainerCode, TCharString(code.c_str()), smAlways);
    if (command) {
      // As a project file links them: the part owns its container.
      container.Get()->SetParentKey(owner.GetKey());
      owner.Get()->SetLinkValue(fActionPartLink, container.GetKey(), true, false);
    }
  }
};

void BM_LoadActionParts(benchmark::State& state) {
  // Static, so the load and the 1,050 compilations happen on the first call only and stay outside
  // the timed loop.
  static TGameWithParts fixture;
  if (!fixture.loaded) {
    state.SkipWithError("the bundled game did not load");
    return;
  }
  TActionPartsTimes sum;
  for (auto _ : state) {
    TActionPartsTimes times;
    LoadActionParts(fixture.containers, &times);
    sum.decode += times.decode;
    sum.check += times.check;
    sum.compile += times.compile;
    sum.constructors += times.constructors;
    // Unloading is needed before the next pass can load afresh, but is not part of the measured
    // time.
    state.PauseTiming();
    UnloadActionParts();
    state.ResumeTiming();
  }
  // Turns a sum over all passes into a mean per pass: a total of 60 over 5 iterations is reported
  // as 12.
  const auto average = [&state](int64_t total) {
    return benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
  };
  state.counters["decode_ms"] = average(sum.decode);
  state.counters["check_ms"] = average(sum.check);
  state.counters["compile_ms"] = average(sum.compile);
  state.counters["constructors_ms"] = average(sum.constructors);
}
BENCHMARK(BM_LoadActionParts)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
