// Laying out a row of 1,000 components, a third of them with small minima that get fixed,
// beside one sort of the same minima. The components lay out nothing of their own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gui/align_sizer.h"
#include "gui/container.h"

namespace {

constexpr int kEntries = 1000;

/// Lays out nothing of its own, so that the sizer's share is measured.
class Leaf : public Component {
public:
  Leaf() : Component("leaf") {}
  void Layout() override {}
};

float MinimumOf(int i) { return i % 3 == 0 ? static_cast<float>(i * 37 % 50) : kSizeNotSet; }

void BM_AlignSizerLayout(benchmark::State& state) {
  Container box("box");
  box.bounds = {0, 0, 100000, 30};
  auto* row = new AlignSizer(AlignSizer::kHorizontal);
  box.SetSizer(row);
  for (int i = 0; i < kEntries; ++i) {
    auto* c = new Leaf;
    c->minSize = {MinimumOf(i), kSizeNotSet};
    row->Add(c, -1, 0);
  }
  for (auto _ : state) {
    row->Layout();
    benchmark::DoNotOptimize(box.children.back()->bounds.x);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_AlignSizerLayout);

void BM_SortOfTheMinima(benchmark::State& state) {
  std::vector<float> minima;
  for (int i = 0; i < kEntries; ++i) minima.push_back(MinimumOf(i));
  for (auto _ : state) {
    std::vector<float> sorted = minima;
    std::sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_SortOfTheMinima);

}  // namespace
