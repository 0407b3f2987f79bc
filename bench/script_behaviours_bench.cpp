// One frame of game behaviours' Update: 1,000 script behaviours compiled from Orvex beside
// 1,000 C++ behaviours in the same list, and the C++ ones alone.
#include <benchmark/benchmark.h>

#include "app/behaviours.h"
#include "app/services/script_behaviour_adapters.h"
#include "data/game/game_database.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_tables.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_names.h"
#include "script/binding/engine_types.h"
#include "script/binding/qel_handles.h"
#include "script/builtins/script_strings.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/script_calls.h"
#include "script/frontend/typekeywords.h"
#include "script/runtime/script_objects.h"

#include <memory>
#include <vector>

namespace {

constexpr int kEach = 1000;

class TNativeBehaviour final : public TCountedBehaviour {
public:
  void Incref() override { ++refs; }
  void Deref() override { --refs; }
  void Awake() override {}
  void OnDestroy() override {}
  void Update(int32_t frameMs) override { total += frameMs; }
  int refs = 1;
  int64_t total = 0;
};

struct TBehaviourFrame {
  TQuenvalineGame game;
  std::vector<TNativeBehaviour> natives = std::vector<TNativeBehaviour>(kEach);
  std::unique_ptr<TBehaviourList> mixed = std::make_unique<TBehaviourList>();
  std::unique_ptr<TBehaviourList> nativeOnly = std::make_unique<TBehaviourList>();
  bool ready = false;

  TBehaviourFrame() {
    game.NewGame();
    RegisterBuiltinTypeKeywords();
    RegisterEngineTypes(game);
    InstallCodeGeneration();
    InstallScriptStrings();
    const std::vector<ClassDef*> classes = CompileProgram(R"(class Mover : GameBehaviour {
  int moved;
  Mover(Game owner) : GameBehaviour(owner) { }
  override void Update(int delta) { moved = moved + delta; }
})");
    if (classes.empty()) return;
    const auto& constructor = *static_cast<OverloadNode&>(*classes.front()->constructors).overloads.at(0);
    QelObj* handle = QelObj::Create(game.GetGameObjectRef());
    const uint64_t arguments[] = {reinterpret_cast<uint64_t>(handle)};
    for (int n = 0; n < kEach; ++n) {
      auto* behaviour = reinterpret_cast<BehaviourHandle*>(CallScriptFunction(CodeAddress(constructor, true), arguments));
      if (!behaviour) return;
      mixed->Attach(TScriptGameBehaviour::For(*behaviour), false);
      StructDeref(behaviour);
      mixed->Attach(natives[static_cast<size_t>(n)], false);
      nativeOnly->Attach(natives[static_cast<size_t>(n)], false);
    }
    StructDeref(handle);
    ready = true;
  }
  ~TBehaviourFrame() {
    mixed.reset();
    nativeOnly.reset();
    RemoveCodeGeneration();
    UnloadScriptPrograms();
    ShutdownScriptEngine();
  }
};

void RunFrames(benchmark::State& state, bool withScripts) {
  TBehaviourFrame frame;
  if (!frame.ready) {
    state.SkipWithError("the behaviours were not made");
    return;
  }
  TBehaviourList& list = withScripts ? *frame.mixed : *frame.nativeOnly;
  for (auto _ : state) list.ForEach([](TCountedBehaviour& behaviour) { behaviour.Update(16); });
  state.counters["behaviours"] = static_cast<double>(list.Size());
}

void BM_ScriptAndNativeGameBehavioursUpdate(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_ScriptAndNativeGameBehavioursUpdate)->Unit(benchmark::kMicrosecond);

void BM_NativeGameBehavioursUpdate(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_NativeGameBehavioursUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
