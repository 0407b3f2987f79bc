// The per-frame cost of stepping running sprite animations, against a plain loop that advances
// as many frame counters, at 100, 1,000 and 10,000 of them.
// Instruction counts per frame: valgrind --tool=callgrind --collect-atstart=no
//   --toggle-collect='*AnimationsFrame*' (or '*CountersFrame*') ./lua_actions_bench --benchmark_filter=<benchmark>
#include <benchmark/benchmark.h>

#include <vector>

#include "actions/animation/running_animations.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/sprite.h"
#include "tests/actions/null_game_control.h"

namespace {

// Times one 16 ms frame of UpdateAnimations over a given number of animations, and the same frame
// over bare counters as a lower reference. Both benchmarks prepare their objects before the timed
// loop and report time per item, so the two figures compare directly at equal counts.
class TBenchControl : public actiontest::TGameDbControl {
public:
  // Being a member of the derived class, it is destroyed before the base and the database its
  // animations come from.
  TRunningAnimations animations;
};

struct TCounter {
  int32_t elapsed = 0;
  int32_t index = 0;
};

// Kept out of line so that the function has a symbol of its own for callgrind's toggle pattern to
// match.
[[gnu::noinline]] void AnimationsFrame(TRunningAnimations& animations) { animations.UpdateAnimations(16); }

// From 0 the elapsed time goes 16, 32, 48, 64, so the index moves on every fourth call. The 14 ms
// beyond 50 are dropped, not carried over.
[[gnu::noinline]] void CountersFrame(std::vector<TCounter>& counters) {
  for (TCounter& counter : counters) {
    counter.elapsed += 16;
    if (counter.elapsed < 50) continue;
    counter.elapsed = 0;
    counter.index = (counter.index + 1) % 4;
  }
  // Makes the counters visible to the outside, so the compiler can't discard the updates.
  benchmark::DoNotOptimize(counters.data());
}

// Endless animations of four frames at 50 ms: about every third frame changes.
void BM_UpdateAnimations(benchmark::State& state) {
  TBenchControl control;
  std::vector<TSprite> sprites(4);
  for (TSprite& sprite : sprites) sprite.GetPath().Assign("frame.png");
  for (int64_t i = 0; i < state.range(0); ++i) {
    TQelObjRef data = control.db.CreateObject(eAnimations, TQelObjRef(), -1, false);
    data.SetSpriteList(fAnimationSprites, sprites, smAlways);
    data.SetInt(fAnimationPause, 50, smAlways);
    // No animation may run out during the measurement, or later frames would step fewer than the
    // per-animation figure divides by.
    data.SetInt(fAnimationNumberOfLoops, 0, smAlways);
    control.animations.AddAnimation(data, kNoEntity, false, -1, 100.0f);
  }
  for (auto _ : state) AnimationsFrame(control.animations);
  // The rate is items times iterations per second, and kInvert turns it into time per item: 1,000
  // animations in a 20 µs frame show as 20 ns.
  state.counters["per_animation_ns"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateAnimations)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameCounters(benchmark::State& state) {
  // All counters start at zero and so wrap in the same frame.
  std::vector<TCounter> counters(static_cast<size_t>(state.range(0)));
  for (auto _ : state) CountersFrame(counters);
  state.counters["per_counter_ns"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameCounters)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
