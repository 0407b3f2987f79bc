// The run time of script objects beside what C++ does for the same work: strong assignment
// beside std::shared_ptr, array copies and slices of ints beside memcpy, casts down chains of
// 1, 4 and 16 classes beside dynamic_cast, and releasing 1M strings beside std::string.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "script/runtime/boxes_and_casts.h"
#include "tests/script/runtime/runtime_classes.h"
#include "tests/script/runtime/test_strings.h"

namespace {

void ScriptAssign(benchmark::State& state) {
  RuntimeClasses classes;
  ClassDef& node = classes.Class("BenchNode", nullptr);
  ScriptObject* first = RuntimeClasses::New(node);
  ScriptObject* second = RuntimeClasses::New(node);
  void* slot = nullptr;
  for (auto _ : state) {
    ObjectAssign(&slot, first);
    ObjectAssign(&slot, second);
    benchmark::DoNotOptimize(slot);
  }
  state.SetItemsProcessed(2 * state.iterations());
  ObjectAssign(&slot, nullptr);
  StructDeref(first);
  StructDeref(second);
}
BENCHMARK(ScriptAssign);

void SharedPtrAssign(benchmark::State& state) {
  auto first = std::make_shared<int>(1);
  auto second = std::make_shared<int>(2);
  std::shared_ptr<int> slot;
  for (auto _ : state) {
    slot = first;
    slot = second;
    benchmark::DoNotOptimize(slot);
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(SharedPtrAssign);

struct IntArrays {
  RuntimeClasses classes;
  ClassDef& ints = classes.ArrayClass(IntType, 4);
  ScriptArray* from;
  ScriptArray* to;
  explicit IntArrays(int64_t length) : from(NewArray(ints.vtables[0], length)), to(NewArray(ints.vtables[0], length)) {}
  ~IntArrays() {
    StructDeref(from);
    StructDeref(to);
  }
};

void ScriptArrayCopyInts(benchmark::State& state) {
  IntArrays arrays(state.range(0));
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    ArrayCopy(arrays.from, 0, arrays.to, 0, count);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(ScriptArrayCopyInts)->Arg(64)->Arg(4096)->Arg(262144);

void ScriptArrayRangeInts(benchmark::State& state) {
  IntArrays arrays(state.range(0));
  const ScriptRange all{kMissingBound, kMissingBound, 1, 0};
  for (auto _ : state) {
    void* slice = ArrayRange(arrays.from, &all);
    benchmark::DoNotOptimize(slice);
    StructDeref(slice);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(ScriptArrayRangeInts)->Arg(64)->Arg(4096)->Arg(262144);

void MemcpyInts(benchmark::State& state) {
  std::vector<int32_t> from(static_cast<size_t>(state.range(0))), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(MemcpyInts)->Arg(64)->Arg(4096)->Arg(262144);

/// A fresh block and a copy into it: what a slice does.
void NewAndMemcpyInts(benchmark::State& state) {
  std::vector<int32_t> from(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    void* block = ::operator new(24 + from.size() * 4);
    std::memcpy(static_cast<uint8_t*>(block) + 24, from.data(), from.size() * 4);
    benchmark::DoNotOptimize(block);
    ::operator delete(block);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(NewAndMemcpyInts)->Arg(64)->Arg(4096)->Arg(262144);

template <int N>
struct Level : Level<N - 1> {};
template <>
struct Level<0> {
  virtual ~Level() = default;
};

template <int Depth>
void CppDynamicCast(benchmark::State& state) {
  auto object = std::make_unique<Level<Depth>>();
  Level<0>* root = object.get();
  benchmark::DoNotOptimize(root);
  for (auto _ : state) benchmark::DoNotOptimize(dynamic_cast<Level<Depth>*>(root));
}
BENCHMARK(CppDynamicCast<1>);
BENCHMARK(CppDynamicCast<4>);
BENCHMARK(CppDynamicCast<16>);

/// To the class halfway down the chain: not the object's own class.
template <int Depth>
void CppDynamicCastHalfway(benchmark::State& state) {
  auto object = std::make_unique<Level<Depth>>();
  Level<0>* root = object.get();
  benchmark::DoNotOptimize(root);
  for (auto _ : state) benchmark::DoNotOptimize(dynamic_cast<Level<Depth / 2>*>(root));
}
BENCHMARK(CppDynamicCastHalfway<4>);
BENCHMARK(CppDynamicCastHalfway<16>);

/// A chain of depth + 1 classes, an object of the deepest, cast from the root to the class at
/// the given level.
void CastDownTheChain(benchmark::State& state, int64_t depth, int64_t targetLevel) {
  RuntimeClasses classes;
  std::vector<ClassDef*> chain{&classes.Class("BenchLevel0", nullptr)};
  for (int64_t level = 1; level <= depth; ++level)
    chain.push_back(&classes.Class("BenchLevel" + std::to_string(level), chain.back()));
  ScriptObject* object = RuntimeClasses::New(*chain.back());
  const ClassInfo* target = chain[static_cast<size_t>(targetLevel)]->classInfo;
  for (auto _ : state) benchmark::DoNotOptimize(DynamicCastObject(object, chain[0]->classInfo, target));
  ScriptFree(object);
}

void ScriptDynamicCast(benchmark::State& state) { CastDownTheChain(state, state.range(0), state.range(0)); }
BENCHMARK(ScriptDynamicCast)->Arg(1)->Arg(4)->Arg(16);

void ScriptDynamicCastHalfway(benchmark::State& state) { CastDownTheChain(state, state.range(0), state.range(0) / 2); }
BENCHMARK(ScriptDynamicCastHalfway)->Arg(4)->Arg(16);

constexpr int kStrings = 1000000;
const std::string kText = "a text long enough for a heap buffer";

void ScriptArrayReleaseStrings(benchmark::State& state) {
  TestStringsInstalled installed;
  RuntimeClasses classes;
  ClassDef& strings = classes.ArrayClass(StringType, 24);
  for (auto _ : state) {
    state.PauseTiming();
    ScriptArray* array = NewArray(strings.vtables[0], kStrings);
    for (int i = 0; i < kStrings; ++i) TestString::Set(array->Elements() + 24 * i, kText);
    state.ResumeTiming();
    StructDeref(array);
  }
  state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(ScriptArrayReleaseStrings)->Unit(benchmark::kMillisecond);

void StdStringDestructors(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto texts = std::make_unique<std::vector<std::string>>(kStrings, kText);
    state.ResumeTiming();
    texts.reset();
  }
  state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(StdStringDestructors)->Unit(benchmark::kMillisecond);

}  // namespace
