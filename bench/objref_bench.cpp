// Copying a counted object handle beside a std::shared_ptr, and field writes with an observer.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "data/qelobjref.h"
#include "tests/data/fixturedb.h"

namespace {

// libstdc++ counts shared_ptr references without atomics while a process has never started a
// thread; the player always runs several, so the comparison is made in that state.
const bool kThreaded = [] {
  std::thread([] {}).join();
  return true;
}();

// One copy made and dropped per iteration: a retain and a release for both kinds.
void BM_CopyObjRef(benchmark::State& state) {
  datatest::TFixtureDatabase db;
  TQelObjRef handle(db.Create(0));
  for (auto _ : state) {
    TQelObjRef copy = handle;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyObjRef)->Name("Copy/TQelObjRef");

void BM_CopySharedPtr(benchmark::State& state) {
  auto pointer = std::make_shared<int>(7);
  for (auto _ : state) {
    std::shared_ptr<int> copy = pointer;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopySharedPtr)->Name("Copy/shared_ptr");

struct TCountingObserver : TEventHandlerInterface {
  void OnFieldChanged(int, TQuenvalineObject*) override { benchmark::DoNotOptimize(++calls); }
  int64_t calls = 0;
};

// Every write changes the value, so each mode really writes. Modes 1 and 2 both compare before
// writing and differ only in the notification.
template <int32_t Mode, bool Observed> void BM_SetInt(benchmark::State& state) {
  datatest::TFixtureDatabase db;
  TQuenvalineObject* object = db.Create(0);
  TCountingObserver observer;
  if (Observed) object->AddEventHandler(&observer, false);
  int32_t value = 0;
  for (auto _ : state) {
    object->SetInt(datatest::kInt, ++value, Mode);
    benchmark::DoNotOptimize(object);
  }
  object->RemoveEventHandler(&observer);
}
BENCHMARK(BM_SetInt<smAlways, true>)->Name("SetInt/mode0-one-observer");
BENCHMARK(BM_SetInt<smAlways, false>)->Name("SetInt/mode0-no-observer");
BENCHMARK(BM_SetInt<smChanged, true>)->Name("SetInt/mode1-one-observer");
BENCHMARK(BM_SetInt<smChangedSilent, true>)->Name("SetInt/mode2-one-observer-silent");

void BM_NotifyOneObserver(benchmark::State& state) {
  datatest::TFixtureDatabase db;
  TQuenvalineObject* object = db.Create(0);
  TCountingObserver observer;
  object->AddEventHandler(&observer, false);
  for (auto _ : state) object->NotifyHandlers(datatest::kInt, nullptr);
  object->RemoveEventHandler(&observer);
}
BENCHMARK(BM_NotifyOneObserver)->Name("NotifyHandlers/one-observer");

}  // namespace
