// Database speed: objects by id beside std::unordered_map, deleting a tree, and building a
// database with two million back links beside std::sort of as many 20-byte records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "data/fieldtype.h"
#include "data/fieldvalue.h"
#include "data/quenvaline.h"

namespace {

// Times four kinds of database work: lookup by id, deletion of an ownership tree, a bulk load with
// back links, and single changes to a loaded back-link list. BenchDatabase supplies a minimal
// schema, one table with two link-list fields, and each benchmark that needs a database builds its
// own. Random input comes from generators with fixed seeds, so a rerun repeats the same work. The
// two std benchmarks handle ids or records of matching number and range, which gives a floor to
// read the database times against.
constexpr int32_t kChildren = 104, kLinks = 105;

// The game object and the objects of table 0 get the same two fields, so either kind can own
// children through kChildren or hold plain links through kLinks.
class BenchDatabase : public TQuenvaline {
public:
  BenchDatabase() : TQuenvaline(std::make_unique<TTypeGroup>(41, -1, -1, -1), 200) {
    ReserveTables(1);
    // The table has to exist before PrepareVersion runs, because that method dereferences
    // FindTable(0).
    AddTable(42, 0, L"eNodes", L"Node", L"Nodes", std::make_unique<TTypeGroup>(43, 0, -1, -1), -1);
    PrepareVersion(200);
    Reset();
  }
  void PrepareVersion(int32_t version) override {
    for (TTypeGroup* group : {GetGameTypeGroup(), FindTable(0)->GetTypeGroup()}) {
      group->BeginFields(version, 200);
      group->AddField(TDataField(kChildren, ftLinkList, -1, -1));
      group->AddField(TDataField(kLinks, ftLinkList, -1, -1));
    }
    SetPreparedVersion(version);
  }
};

// The seed is fixed, so the table benchmark and the map benchmark look up the same ids in the same
// order. Results lie in 0 .. range - 1, and range must not be zero.
std::vector<int32_t> Probes(int32_t count, int32_t range) {
  std::mt19937 random(7);
  std::vector<int32_t> probes(count);
  for (int32_t& probe : probes) probe = static_cast<int32_t>(random() % range);
  return probes;
}

// Ids 0 .. 99999, or every other id of 0 .. 199999 (where the index answers, not the slot guess).
void BM_FindObject(benchmark::State& state) {
  const int32_t step = static_cast<int32_t>(state.range(0));
  BenchDatabase db;
  TTable& table = *db.FindTable(0);
  for (int32_t i = 0; i < 100000; ++i) table.CreateObjectWithId(TObjectKey(i * step, 0), i);
  std::vector<int32_t> probes = Probes(4096, 100000);
  // Scaling the probes like the ids makes every lookup a hit: with step 2, probe 5 becomes 10, the
  // id given to object 5.
  for (int32_t& probe : probes) probe *= step;
  size_t next = 0;
  for (auto _ : state) {
    // The mask works as a cheap modulo because 4096 is a power of two: after probe 4095 the index
    // returns to 0.
    TQuenvalineObject* found = table.FindObject(TObjectKey(probes[next++ & 4095], 0));
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindObject)->Arg(1)->Arg(2);

void BM_UnorderedMapFind(benchmark::State& state) {
  const int32_t step = static_cast<int32_t>(state.range(0));
  std::unordered_map<int, int> map;
  for (int32_t i = 0; i < 100000; ++i) map[i * step] = i;
  std::vector<int32_t> probes = Probes(4096, 100000);
  for (int32_t& probe : probes) probe *= step;
  size_t next = 0;
  for (auto _ : state) {
    auto found = map.find(probes[next++ & 4095]);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_UnorderedMapFind)->Arg(1)->Arg(2);

// A root with 10,000 objects below it, 100 per owner, each with a plain link into the tree and
// one link to it from outside.
void BM_DeleteTree(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<BenchDatabase>();
    TQelObjRef game = db->GetGameObjectRef();
    TQelObjRef outside = db->CreateObject(0, game, kChildren, false);
    TQelObjRef root = db->CreateObject(0, game, kChildren, false);
    std::vector<TQelObjRef> tree{root};
    for (int32_t i = 1; i < 10000; ++i) {
      // The owner always comes earlier in the vector: objects 1 to 100 go below the root, 101 to
      // 200 below tree[1], and 9999 below tree[99]. The tree is therefore wide and only a few
      // levels deep.
      tree.push_back(db->CreateObject(0, tree[(i - 1) / 100], kChildren, false));
      // i / 2 is below i for every i from 1 up, so the target already exists; object 1 links to
      // the root.
      tree.back().Get()->SetLink(kLinks, tree[i / 2].GetKey(), false);
      // The outside object is not below the root, so these 9,999 links start from an owner that is
      // not part of the deleted tree.
      outside.Get()->SetLink(kLinks, tree.back().GetKey(), false);
    }
    // Dropped while the clock is stopped; otherwise the vector would be destroyed at the end of
    // the iteration, after ResumeTiming, and 10,000 reference releases would count as deletion
    // time.
    tree.clear();
    state.ResumeTiming();
    root.DeleteObject();
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteTree)->Unit(benchmark::kMillisecond);

// 200,000 objects with 10 plain links each, made the way a reader makes them: links appended
// unsorted and sorted once at the end.
void BM_BuildDatabase(benchmark::State& state) {
  for (auto _ : state) {
    auto db = std::make_unique<BenchDatabase>();
    TTable& table = *db->FindTable(0);
    // Comes before the first AddBackLink and pairs with SortBackLinks below, which closes the
    // load; both are part of the measured time.
    db->MarkBackLinks();
    std::mt19937 random(3);
    for (int32_t id = 0; id < 200000; ++id) {
      TQuenvalineObject* object = table.AppendLoadedObject(id);
      // The list is filled directly rather than through SetLink, so the matching back link has to
      // be recorded by hand for each entry.
      std::vector<TLink>& links = ValueAsLinkList(object->GetFieldPtr(*object->GetTypeGroup()->FindField(kLinks)));
      for (int32_t k = 0; k < 10; ++k) {
        const TObjectKey target(static_cast<int32_t>(random() % 200000), 0);
        links.emplace_back(target, kLinks, 0);
        db->AddBackLink(object->GetKey(), target, kLinks, false);
      }
    }
    // 199999 is the highest id the loop appended.
    table.RaiseNextId(199999);
    db->SortBackLinks();
    benchmark::DoNotOptimize(db->GetBackLinkList().Count());
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildDatabase)->Unit(benchmark::kMillisecond);

struct Record20 {
  int32_t a, b, c, d, e;
  bool operator<(const Record20& o) const {
    return std::tie(a, b, c, d, e) < std::tie(o.a, o.b, o.c, o.d, o.e);
  }
};
static_assert(sizeof(Record20) == 20);

void BM_StdSort2MRecords(benchmark::State& state) {
  std::mt19937 random(3);
  std::vector<Record20> source(2000000);
  // Shaped like the back links of the build above: 200,000 objects times 10 links make 2,000,000
  // records, with ids drawn from the same range and the constant fields left equal.
  for (Record20& r : source) r = {0, static_cast<int32_t>(random() % 200000), 0, static_cast<int32_t>(random() % 200000), kLinks};
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration sorts a new copy, since sorting in place would hand the next iteration input
    // that is already in order.
    std::vector<Record20> records = source;
    state.ResumeTiming();
    std::sort(records.begin(), records.end());
    benchmark::DoNotOptimize(records.data());
  }
}
BENCHMARK(BM_StdSort2MRecords)->Unit(benchmark::kMillisecond);

}  // namespace


// One link added and one removed at random in a back-link list that a load filled with range
// records, each to one of range / 2 targets.
void BM_BackLinkChange(benchmark::State& state) {
  const auto records = static_cast<int32_t>(state.range(0));
  std::mt19937 random(5);
  auto link = [&] {
    return TBackLink{TObjectKey(static_cast<int32_t>(random() % records), 0),
                     TObjectKey(static_cast<int32_t>(random() % (records / 2)), 0), kLinks};
  };
  TBackLinkList list;
  // Mirrors the contents of the list, so that every removal can name a record that is really in
  // it.
  std::vector<TBackLink> added;
  list.Mark();
  for (int32_t i = 0; i < records; ++i) added.push_back(link());
  for (const TBackLink& record : added) list.Add(record, false);
  list.Sort();
  for (auto _ : state) {
    const TBackLink fresh = link();
    list.Add(fresh, true);
    const size_t at = random() % added.size();
    list.Remove(added[at]);
    // The new record takes the place of the removed one, which keeps the mirror exact and the list
    // at the same length however many iterations run.
    added[at] = fresh;
  }
  // Two items per iteration: one addition and one removal.
  state.SetItemsProcessed(int64_t(state.iterations()) * 2);
}
BENCHMARK(BM_BackLinkChange)->Arg(10000)->Arg(100000)->Arg(1000000);
