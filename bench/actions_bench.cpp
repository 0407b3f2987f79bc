// The per-frame cost of running actions that each step one waiting part, and of object tweens
// that write their value field, at 1,000 and 10,000 of them.
// Instruction counts per frame: valgrind --tool=callgrind --collect-atstart=no
//   --toggle-collect='*ActionsFrame*' (or '*TweensFrame*') ./lua_actions_bench --benchmark_filter=<benchmark>
#include <benchmark/benchmark.h>

#include <vector>

#include "actions/object_tweens.h"
#include "actions/running_actions.h"
#include "data/game/action_commands.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "tests/actions/null_game_control.h"

namespace {

class TBenchControl : public actiontest::TGameDbControl {
public:
  ~TBenchControl() { actions.ClearActions(); }
  void AddObjectTween(const TObjectTween& tween) override { tweens.Add(tween); }

  TObjectTweens tweens;
};

[[gnu::noinline]] void ActionsFrame(TRunningActions& actions) {
  actions.RunActions(10, false);
  actions.DeleteActions();
}

[[gnu::noinline]] void TweensFrame(TObjectTweens& tweens) { tweens.Update(1); }

// Every action waits on a long pause: each frame runs one part of each.
void BM_RunningActionsFrame(benchmark::State& state) {
  TBenchControl control;
  for (int64_t i = 0; i < state.range(0); ++i) {
    TQelObjRef action = control.db.CreateObject(eActions, TQelObjRef(), -1, false);
    TQelObjRef part = control.db.CreateObject(eActionParts, action, fActionActionParts, false);
    part.SetInt(fActionPartCommand, acMakePause, smAlways);
    part.SetInt(fActionPartInt, 1000000000, smAlways);
    control.actions.AddAction(action);
  }
  for (auto _ : state) ActionsFrame(control.actions);
  state.counters["per_action_ns"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunningActionsFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ObjectTweensFrame(benchmark::State& state) {
  TBenchControl control;
  const TTween tween(EaseLinearIn, true, true, 0, 100, 1000);
  for (int64_t i = 0; i < state.range(0); ++i) {
    TQelObjRef value = control.db.CreateObject(eValues, TQelObjRef(), -1, false);
    control.tweens.Add({tween, tween, value, fValueFloat});
  }
  for (auto _ : state) TweensFrame(control.tweens);
  state.counters["per_tween_ns"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_ObjectTweensFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
