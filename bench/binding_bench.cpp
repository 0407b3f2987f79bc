// The engine binding: registering the engine types for the bundled game, and a handle made
// and released beside what it is made of (a copied object reference and a 24-byte block).
#include <benchmark/benchmark.h>

#include "base/tstring.h"
#include "data/game/game_database.h"
#include "files/projectfileservice.h"
#include "script/ast/definition_tables.h"
#include "script/ast/type_names.h"
#include "script/binding/engine_types.h"
#include "script/binding/qel_handles.h"
#include "script/runtime/script_objects.h"

#include <filesystem>
#include <memory>
#include <new>

namespace {

// Measures how long registering the engine types takes, and what a script handle costs beside a
// hand-made block and reference. BundledGame supplies the loaded game, or null on failure, and
// restores the working directory in both cases. The registration benchmark clears the engine's
// global state before each pass, while each handle benchmark registers once, in a static of its
// own, and keeps it.
std::unique_ptr<TQuenvalineGame> BundledGame() {
  InstallProjectFileService();
  auto game = std::make_unique<TQuenvalineGame>();
  const std::filesystem::path here = std::filesystem::current_path();
  const bool loaded = game->LoadAndUpgrade(wxFileName(FromUTF8(QUENVALINE_SOURCE_DIR "/demo/game.qed")), L"",
                                           kLoadWhole, true, nullptr, nullptr);
  std::filesystem::current_path(here);
  return loaded ? std::move(game) : nullptr;
}

void BM_RegisterEngineTypes(benchmark::State& state) {
  std::unique_ptr<TQuenvalineGame> game = BundledGame();
  if (!game) {
    state.SkipWithError("the bundled game did not load");
    return;
  }
  for (auto _ : state) {
    // Each pass must register into emptied tables, and clearing them is not part of the cost
    // measured.
    state.PauseTiming();
    ShutdownScriptEngine();
    ResetGlobalDefinitions();
    ResetTypeNames();
    state.ResumeTiming();
    RegisterEngineTypes(*game);
  }
  // Clears the last pass's registration while the game it was made from still exists; the game
  // goes when the function returns.
  ShutdownScriptEngine();
}
BENCHMARK(BM_RegisterEngineTypes)->Unit(benchmark::kMillisecond)->Iterations(20);

struct TRegisteredGame {
  // Initialised before the constructor body runs, so the body can test it.
  std::unique_ptr<TQuenvalineGame> game = BundledGame();
  TRegisteredGame() {
    if (game) RegisterEngineTypes(*game);
  }
};

void BM_HandleMadeAndReleased(benchmark::State& state) {
  static TRegisteredGame registered;
  const TQelObjRef object = registered.game->GetGameObjectRef();
  for (auto _ : state) {
    QelObj* handle = QelObj::Create(object);
    benchmark::DoNotOptimize(handle);
    // Gives up the reference Create returned, so handles don't pile up over the million passes.
    StructDeref(handle);
  }
}
BENCHMARK(BM_HandleMadeAndReleased)->Name("Handle/QelObj::Create+StructDeref")->Iterations(1000000);

// The same work by hand: one 24-byte block and one copied reference, made and dropped.
void BM_ReferenceAndBlock(benchmark::State& state) {
  static TRegisteredGame registered;
  const TQelObjRef object = registered.game->GetGameObjectRef();
  for (auto _ : state) {
    void* block = ::operator new(24);
    // Placement new only constructs, so the destructor and the release of the block have to be
    // called separately, in that order.
    auto* copy = new (block) TQelObjRef(object);
    benchmark::DoNotOptimize(copy);
    copy->~TQelObjRef();
    ::operator delete(block);
  }
}
// The same fixed count as the handle benchmark, so both averages rest on equally many passes.
BENCHMARK(BM_ReferenceAndBlock)->Name("Handle/TQelObjRef+new24")->Iterations(1000000);

}  // namespace

