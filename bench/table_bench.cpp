// Look-ups by name over 100,000 objects beside std::unordered_map doing the same work: steady,
// after one creation, and after one removal and one creation per look-up. Also XML names by
// their characters beside std::unordered_map.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/tstring.h"
#include "data/charstring.h"
#include "data/fieldtype.h"
#include "data/quenvaline.h"
#include "data/quenvalineobject.h"
#include "data/xmlnames.h"

namespace {

constexpr int32_t kObjects = 100000;

class BenchDatabase : public TQuenvaline {
public:
  BenchDatabase() : TQuenvaline(std::make_unique<TTypeGroup>(41, -1, -1, -1), 200) {
    ReserveTables(1);
    AddTable(42, 0, L"eNodes", L"Node", L"Nodes", std::make_unique<TTypeGroup>(43, 0, -1, -1), -1);
    PrepareVersion(200);
    Reset();
  }
  void PrepareVersion(int32_t version) override {
    for (TTypeGroup* group : {GetGameTypeGroup(), FindTable(0)->GetTypeGroup()}) group->BeginFields(version, 200);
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

// Mode 0: look-ups only; 1: one creation before each; 2: one removal and one creation before each.
void BM_TableGetObjectByName(benchmark::State& state) {
  const int64_t mode = state.range(0);
  BenchDatabase db;
  TTable& table = *db.FindTable(0);
  std::vector<TQuenvalineObject*> objects;
  for (int32_t i = 0; i < kObjects; ++i) {
    objects.push_back(table.CreateObjectWithId(TObjectKey(i, 0), i));
    objects.back()->SetName(TCharString(NameOf(i).c_str()));
  }
  const std::vector<TString> probes = Probes();
  TQelObjRef found;
  table.GetObjectByName(probes[0], found);
  size_t next = 0;
  int32_t made = kObjects;
  for (auto _ : state) {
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
  }
}
BENCHMARK(BM_TableGetObjectByName)->Arg(0)->Arg(1)->Arg(2);

// The same work on a map from the UTF-8 name, the wide name converted per look-up as the table does.
void BM_UnorderedMapByName(benchmark::State& state) {
  const int64_t mode = state.range(0);
  std::unordered_map<std::string, int32_t> map;
  for (int32_t i = 0; i < kObjects; ++i) map[NameOf(i)] = i;
  const std::vector<TString> probes = Probes();
  size_t next = 0;
  int32_t made = kObjects;
  for (auto _ : state) {
    if (mode == 2) map.erase(NameOf(static_cast<int32_t>(next % kObjects)));
    if (mode >= 1) {
      map.emplace(NameOf(made), made);
      ++made;
    }
    auto it = map.find(ToUTF8(probes[next++ & 4095]));
    benchmark::DoNotOptimize(it);
  }
}
BENCHMARK(BM_UnorderedMapByName)->Arg(0)->Arg(1)->Arg(2);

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
