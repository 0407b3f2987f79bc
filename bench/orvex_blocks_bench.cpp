// Loading 1,000 visual-script blocks of mixed types from their data objects, each building its
// pins from its type texts, with and without the cache of parsed type texts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/frontend/block_model.h"
#include "script/frontend/block_types.h"
#include "script/frontend/typekeywords.h"

namespace {

// A graph of 1,000 block objects is built once in a game database, and each benchmark iteration
// then loads a fresh bpBlock from every one of them. The type and config text of each object come
// from a small table that is cycled through, so neighbouring blocks differ in kind. Both
// benchmarks share the same graph and differ only in whether the type text cache is on while they
// run.
struct TBlockKind {
  int32_t type;
  const char* config;
};

// What a graph holds: branches, calls, constants, loops, collections and values of closures.
constexpr TBlockKind kKinds[] = {
    {19, "[{'ic':[{'i':0,'t':0,'ti':1001}],'oc':[{'i':1001,'t':1,'ti':0}],'df':[{'i':1,'t':4,'v':1}]}]"},
    {14, "[{'func':'ToString(int,string)','class':'int','ic':[{'i':0,'t':0,'ti':1000}],'oc':[],'df':[]}]"},
    {15, "[{'func':'Add(int,int,int)','class':'int','ic':[],'oc':[],'df':[{'i':2,'t':5,'v':3}]}]"},
    {5, "[{'class':'int[]','ic':[],'oc':[{'i':1000,'t':1,'ti':1}],'df':[]}]"},
    {25, "[{'func':'item','class':'string[]','ic':[],'oc':[],'df':[]}]"},
    {16, "[{'func':'Func<int,string>','ic':[],'oc':[],'df':[{'i':1,'t':5,'v':7}]}]"},
    {12, "[{'class':'Map<string,int>','count':2,'ic':[],'oc':[],'df':[]}]"},
    {30, "[{'class':'float','ic':[],'oc':[],'df':[{'i':1,'t':7,'v':0.5}]}]"},
    {28, "[{'ic':[],'oc':[],'df':[{'i':0,'t':5,'v':1},{'i':1,'t':5,'v':10}]}]"},
    {6, "[{'func':'ToString','class':'string','ic':[],'oc':[],'df':[{'i':0,'t':11,'v':'text'}]}]"},
    {3, "[{'class':'ref double','count':1,'ic':[],'oc':[],'df':[{'i':1,'t':8,'v':2.5}]}]"},
    {27, "[{'class':'int','count':3,'ic':[],'oc':[],'df':[{'i':2,'t':5,'v':1}]}]"},
};

// The keywords and engine types are registered before the objects are made, and the whole set-up
// stays outside the timed loop.
struct TGraph {
  TGraph() {
    gLogLevel = kLogWarning;
    RegisterBuiltinTypeKeywords();
    RegisterEngineTypesDouble();
    database.NewGame();
    TQelObjList links;
    // These two objects serve only as link targets: all 1,000 blocks get the same list, and
    // neither is loaded itself.
    for (int i = 0; i < 2; ++i) links.PushBack(database.CreateObject(eBlocks, TQelObjRef(), -1, false).Get());
    for (int i = 0; i < 1000; ++i) {
      // With 12 kinds, 1,000 blocks make 83 full rounds and 4 more, so the first four kinds occur
      // 84 times and the others 83.
      const TBlockKind& kind = kKinds[i % std::size(kKinds)];
      TQelObjRef block = database.CreateObject(eBlocks, TQelObjRef(), -1, false);
      block.SetInt(fBlockType, kind.type, smAlways);
      block.SetStringRaw(fBlockConfig, TCharString(kind.config), smAlways);
      block.SetLinkList(fBlockLinks, links, false);
      blocks.push_back(block);
    }
  }
  // Declared before the handles, so that on destruction the handles go first and the database
  // after them.
  TQuenvalineGame database;
  std::vector<TQelObjRef> blocks;
};

void LoadBlocks(benchmark::State& state, bool cached) {
  // Built on the first call and kept, so later repetitions and the other benchmark load the same
  // objects.
  static TGraph graph;
  SetTypeTextCache(cached);
  for (auto _ : state) {
    int32_t pins = 0;
    for (const TQelObjRef& object : graph.blocks) {
      bpBlock block;
      block.Load(object);
      pins += block.InputCount() + block.OutputCount();
    }
    benchmark::DoNotOptimize(pins);
  }
  // The switch is global, so it is left on whatever this run used.
  SetTypeTextCache(true);
}

void BM_OrvexLoadBlocks(benchmark::State& state) { LoadBlocks(state, false); }
BENCHMARK(BM_OrvexLoadBlocks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OrvexLoadBlocksCachedTypes(benchmark::State& state) { LoadBlocks(state, true); }
BENCHMARK(BM_OrvexLoadBlocksCachedTypes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
