// Table paths beside std::unordered_map doing the same work: look-ups by name over 100,000
// objects (steady, after one creation, after one removal and one creation) and the active
// object of a data object among 10,000, each with its ratio to the peer in the same run;
// creating n siblings under one parent, a sorted child list, and XML names by their characters.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/tstring.h"
#include "data/charstring.h"
#include "data/datafield.h"
#include "data/fieldtype.h"
#include "data/qelobjlist.h"
#include "data/quenvaline.h"
#include "data/quenvalineobject.h"
#include "data/xmlnames.h"
#include "bench/thread_seconds.h"

namespace {

constexpr int32_t kObjects = 100000;

constexpr int32_t kChildren = 104, kData = 107;

// Nodes (table 0) with a child list; runs (table 1) whose active link points to a node.
class BenchDatabase : public TQuenvaline {
public:
  BenchDatabase() : TQuenvaline(std::make_unique<TTypeGroup>(41, -1, -1, -1), 200) {
    ReserveTables(2);
    AddTable(42, 0, L"eNodes", L"Node", L"Nodes", std::make_unique<TTypeGroup>(43, 0, -1, -1), -1);
    AddTable(44, 1, L"eRuns", L"Run", L"Runs", std::make_unique<TTypeGroup>(45, 1, -1, -1), kData);
    PrepareVersion(200);
    Reset();
  }
  void PrepareVersion(int32_t version) override {
    for (TTypeGroup* group : {GetGameTypeGroup(), FindTable(0)->GetTypeGroup()}) {
      group->BeginFields(version, 200);
      group->AddField(TDataField(kChildren, ftLinkList, -1, -1));
    }
    FindTable(1)->GetTypeGroup()->BeginFields(version, 200);
    FindTable(1)->GetTypeGroup()->AddField(TDataField(kData, ftLink, -1, -1));
    SetPreparedVersion(version);
  }
};

std::string NameOf(int32_t i) { return "Object" + std::to_string(i); }

std::vector<TString> Probes() {
  std::mt19937 random(7);
  std::vector<TString> probes(4096);
  for (TString& probe : probes) probe = FromUTF8(NameOf(static_cast<int32_t>(random() % kObjects)).c_str());
  return probes;
}

// Both sides run in turns of kTurn look-ups inside one benchmark, each timed by the thread's CPU
// clock, so that they meet the same machine load; an iteration is the table's turn, and "ratio"
// is the table's time over the peer's.
constexpr int32_t kTurn = 256;

template <class Table, class Peer> void Turns(benchmark::State& state, Table table, Peer peer) {
  double tableSeconds = 0, peerSeconds = 0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    for (int32_t i = 0; i < kTurn; ++i) table();
    const double turn = ThreadSeconds() - start;
    start = ThreadSeconds();
    for (int32_t i = 0; i < kTurn; ++i) peer();
    peerSeconds += ThreadSeconds() - start;
    tableSeconds += turn;
    state.SetIterationTime(turn);
  }
  state.counters["table ns"] = tableSeconds * 1e9 / double(state.iterations() * kTurn);
  state.counters["peer ns"] = peerSeconds * 1e9 / double(state.iterations() * kTurn);
  state.counters["ratio"] = peerSeconds > 0 ? tableSeconds / peerSeconds : 0;
}

// Look-ups by name among 100,000 objects beside a std::unordered_map from the UTF-8 name, the
// wide name converted per look-up as the table does. Mode 0: look-ups only; 1: one creation
// before each; 2: one removal and one creation before each.
void BM_TableGetObjectByName(benchmark::State& state) {
  const int64_t mode = state.range(0);
  BenchDatabase db;
  TTable& table = *db.FindTable(0);
  std::vector<TQuenvalineObject*> objects;
  std::unordered_map<std::string, int32_t> map;
  for (int32_t i = 0; i < kObjects; ++i) {
    objects.push_back(table.CreateObjectWithId(TObjectKey(i, 0), i));
    objects.back()->SetName(TCharString(NameOf(i).c_str()));
    map[NameOf(i)] = i;
  }
  const std::vector<TString> probes = Probes();
  TQelObjRef found;
  table.GetObjectByName(probes[0], found);
  size_t next = 0, peerNext = 0;
  int32_t made = kObjects, peerMade = kObjects;
  Turns(
      state,
      [&] {
        if (mode == 2) {
          TQuenvalineObject*& victim = objects[next % objects.size()];
          table.RemoveObject(victim, true);
          victim = nullptr;
        }
        if (mode >= 1) {
          TQuenvalineObject* object = table.CreateObjectWithId(TObjectKey(made, 0), made);
          object->SetName(TCharString(NameOf(made++).c_str()));
          if (mode == 2) objects[next % objects.size()] = object;
        }
        benchmark::DoNotOptimize(table.GetObjectByName(probes[next++ & 4095], found));
      },
      [&] {
        if (mode == 2) map.erase(NameOf(static_cast<int32_t>(peerNext % kObjects)));
        if (mode >= 1) {
          map.emplace(NameOf(peerMade), peerMade);
          ++peerMade;
        }
        auto it = map.find(ToUTF8(probes[peerNext++ & 4095]));
        benchmark::DoNotOptimize(it);
      });
}
BENCHMARK(BM_TableGetObjectByName)->Arg(0)->Arg(1)->Arg(2)->UseManualTime();

// The active object of one of 10,000 data objects, each with one, beside a std::unordered_map
// from the data object's key to its holder, an object of its own that keeps the key it links
// to; the holder's link is read to confirm it and the linked object is looked up in a second
// map of the data objects, as the table confirms that the link's target still exists.
void BM_TableGetActiveObject(benchmark::State& state) {
  BenchDatabase db;
  TTable& nodes = *db.FindTable(0);
  TTable& runs = *db.FindTable(1);
  std::vector<TObjectKey> keys;
  for (int32_t i = 0; i < 10000; ++i) {
    keys.push_back(nodes.CreateObject(nullptr, -1, false, false)->GetKey());
    runs.CreateActiveObject(keys.back());
  }
  struct Holder {
    uint64_t link;
  };
  std::vector<std::unique_ptr<Holder>> holders;
  std::unordered_map<uint64_t, const Holder*> map;
  std::vector<std::unique_ptr<uint64_t>> targets;
  std::unordered_map<uint64_t, const uint64_t*> targetMap;
  std::vector<uint64_t> peerKeys;
  for (int32_t i = 0; i < 10000; ++i) {
    peerKeys.push_back(static_cast<uint64_t>(i) << 8 | 1);
    holders.push_back(std::make_unique<Holder>(Holder{peerKeys.back()}));
    map[peerKeys.back()] = holders.back().get();
    targets.push_back(std::make_unique<uint64_t>(peerKeys.back()));
    targetMap[peerKeys.back()] = targets.back().get();
  }
  std::mt19937 random(9);
  std::vector<TObjectKey> probes(4096);
  std::vector<uint64_t> peerProbes(4096);
  for (size_t i = 0; i < probes.size(); ++i) {
    const size_t at = random() % keys.size();
    probes[i] = keys[at];
    peerProbes[i] = peerKeys[at];
  }
  size_t next = 0, peerNext = 0;
  Turns(
      state, [&] { benchmark::DoNotOptimize(runs.GetActiveObject(probes[next++ & 4095])); },
      [&] {
        const uint64_t probe = peerProbes[peerNext++ & 4095];
        const auto it = map.find(probe);
        const Holder* holder = it != map.end() && it->second->link == probe && targetMap.count(probe) ? it->second : nullptr;
        benchmark::DoNotOptimize(holder);
      });
}
BENCHMARK(BM_TableGetActiveObject)->UseManualTime();

// n children created under one parent: the time per child stays flat as n grows.
void BM_TableCreateSiblings(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<BenchDatabase>();
    TTable& nodes = *db->FindTable(0);
    TQuenvalineObject* parent = nodes.CreateObject(nullptr, -1, false, false);
    state.ResumeTiming();
    for (int64_t i = 0; i < n; ++i) benchmark::DoNotOptimize(nodes.CreateObject(parent, kChildren, false, false));
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TableCreateSiblings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapInsertN(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    std::unordered_map<int64_t, int64_t> map;
    for (int64_t i = 0; i < n; ++i) map.emplace(i, i);
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnorderedMapInsertN)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The children of a parent sorted by order (as created, so already in order), beside resolving
// as many keys in a std::unordered_map into a vector.
void BM_GetSortedLinkList(benchmark::State& state) {
  BenchDatabase db;
  TTable& nodes = *db.FindTable(0);
  TQuenvalineObject* parent = nodes.CreateObject(nullptr, -1, false, false);
  for (int32_t i = 0; i < 10000; ++i) nodes.CreateObject(parent, kChildren, false, false);
  TQelObjList children;
  for (auto _ : state) {
    parent->GetSortedLinkList(kChildren, children);
    benchmark::DoNotOptimize(children.Count());
  }
}
BENCHMARK(BM_GetSortedLinkList);

void BM_UnorderedMapResolveList(benchmark::State& state) {
  std::unordered_map<int32_t, int32_t*> map;
  std::vector<int32_t> values(10001), keys;
  for (int32_t i = 1; i <= 10000; ++i) {
    map[i] = &values[i];
    keys.push_back(i);
  }
  std::vector<int32_t*> out;
  for (auto _ : state) {
    out.clear();
    for (const int32_t key : keys) out.push_back(map.find(key)->second);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_UnorderedMapResolveList);

std::vector<std::string> XmlProbes() {
  XmlNames().Reset();
  XmlNames().RegisterBuiltins();
  // Made once: the registry keeps pointers into them, and each run registers them again.
  static const std::vector<std::string> registered = [] {
    std::vector<std::string> names;
    for (int32_t id = 1; id <= 1000; ++id) names.push_back("Field" + std::to_string(id));
    return names;
  }();
  for (int32_t id = XmlNames().Count() + 1; id <= 1000; ++id) XmlNames().Add(registered[id - 1].c_str(), id);
  std::mt19937 random(5);
  std::vector<std::string> probes(1024);
  for (std::string& probe : probes) probe = XmlNames().GetNameChars(1 + static_cast<int32_t>(random() % 1000));
  return probes;
}

void BM_FindXMLNameIdChars(benchmark::State& state) {
  const std::vector<std::string> probes = XmlProbes();
  size_t next = 0;
  for (auto _ : state) {
    const std::string& probe = probes[next++ & 1023];
    benchmark::DoNotOptimize(FindXMLNameIdChars(probe.data(), static_cast<int32_t>(probe.size())));
  }
}
BENCHMARK(BM_FindXMLNameIdChars);

void BM_UnorderedMapXmlName(benchmark::State& state) {
  const std::vector<std::string> probes = XmlProbes();
  std::unordered_map<std::string_view, int32_t> map;
  for (int32_t id = 1; id <= XmlNames().Count(); ++id) map[XmlNames().GetNameChars(id)] = id;
  size_t next = 0;
  for (auto _ : state) {
    const std::string& probe = probes[next++ & 1023];
    auto it = map.find(std::string_view(probe.data(), probe.size()));
    benchmark::DoNotOptimize(it);
  }
}
BENCHMARK(BM_UnorderedMapXmlName);

}  // namespace
