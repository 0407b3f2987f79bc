// Merging two game databases of 10,000 and 100,000 objects that differ in 1% of their fields,
// beside one SaveToString of the same database.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/mergestate.h"
#include "data/quenvalineobject.h"
#include "files/projectfileservice.h"

namespace {

// Scene objects with every int field set from the object's number, marked as one revision.
std::unique_ptr<TQuenvalineGame> Build(int32_t count) {
  auto db = std::make_unique<TQuenvalineGame>();
  for (int32_t i = 0; i < count; ++i) {
    TQuenvalineObject* o = db->CreateObjectWithId(eObjects, TObjectKey(i, eObjects), i).Get();
    o->SetName(("Object " + std::to_string(i)).c_str());
    for (const auto& field : o->GetTypeGroup()->GetFields())
      if (field->GetType() == ftInt && field->IsActive()) o->SetInt(field->GetId(), i, smChangedSilent);
  }
  db->NextRevision();
  db->MarkObjectIds();
  return db;
}

// The two sides: theirs has 1% of all project fields changed, spread evenly over the objects.
struct TSides {
  std::unique_ptr<TQuenvalineGame> mine, theirs;
  std::vector<TQuenvalineObject*> changed;  // mine's counterparts
};

TSides& Sides(int32_t count) {
  static std::map<int32_t, TSides> built;
  TSides& sides = built[count];
  if (sides.mine) return sides;
  sides.mine = Build(count);
  sides.theirs = Build(count);
  TTypeGroup& group = *sides.theirs->FindTable(eObjects)->GetTypeGroup();
  group.SelectFields(false, false, true);
  std::vector<int32_t> ints;
  for (const TDataField* field : group.GetSelectedFields())
    if (field->GetType() == ftInt) ints.push_back(field->GetId());
  const int64_t changes = int64_t(count) * int64_t(group.GetSelectedFields().size()) / 100;
  for (int64_t k = 0; k < changes; ++k) {
    const int32_t id = static_cast<int32_t>(k * count / changes);
    TQuenvalineObject* o = sides.theirs->FindObject(TObjectKey(id, eObjects));
    o->SetInt(ints[k % ints.size()], -1 - static_cast<int32_t>(k), smChangedSilent);
    o->StampWithRevision();
    sides.changed.push_back(sides.mine->FindObject(TObjectKey(id, eObjects)));
  }
  return sides;
}

void BM_Merge(benchmark::State& state) {
  gLogLevel = 0;
  const int32_t count = static_cast<int32_t>(state.range(0));
  TSides& sides = Sides(count);
  for (auto _ : state) {
    TMergeState merge;
    do sides.mine->MergeStep(*sides.theirs, merge);
    while (merge.tableIndex != -1);
    state.PauseTiming();
    // Unchanged here again, so that every run takes the other's values.
    for (TQuenvalineObject* o : sides.changed) o->SetStamp(-1);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(BM_Merge)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_SaveToString(benchmark::State& state) {
  gLogLevel = 0;
  InstallProjectFileService();
  const int32_t count = static_cast<int32_t>(state.range(0));
  TSides& sides = Sides(count);
  for (auto _ : state) benchmark::DoNotOptimize(sides.mine->SaveToString());
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SaveToString)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
