// The tree creator over the generated 8,800-line Orvex corpus beside a visitor that only walks
// the same parse tree, and the token index map beside std::unordered_map on 100,000 token
// indices, the size of a large script's token stream.
#include <benchmark/benchmark.h>

#include <unordered_map>

#include "bench/orvex_twin.h"
#include "script/frontend/parse.h"
#include "script/frontend/tokentables.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/typekeywords.h"
#include "script/grammar/OrvexParserBaseVisitor.h"

namespace {

class TQuiet : public antlr4::BaseErrorListener {};

/// The corpus parsed once; its tree lives as long as the process.
antlr4::ParserRuleContext* CorpusTree() {
  static TQuiet quiet;
  static TOrvexParse parse(Corpus(), &quiet);
  static antlr4::ParserRuleContext* tree = [] {
    parse.Parser().removeErrorListeners();
    return parse.Run(EOrvexRule::CompileUnit);
  }();
  return tree;
}

void BM_OrvexBuildCorpusTrees(benchmark::State& state) {
  RegisterBuiltinTypeKeywords();
  antlr4::ParserRuleContext* tree = CorpusTree();
  for (auto _ : state) {
    TokenTypeTable().Clear();
    OrvexTreeCreator creator;
    antlrcpp::Any trees = creator.visit(tree);
    benchmark::DoNotOptimize(trees.as<CompileResult>().classes.size());
  }
}
BENCHMARK(BM_OrvexBuildCorpusTrees)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OrvexWalkCorpusTree(benchmark::State& state) {
  antlr4::ParserRuleContext* tree = CorpusTree();
  for (auto _ : state) {
    OrvexParserBaseVisitor walker;
    benchmark::DoNotOptimize(walker.visit(tree).isNull());
  }
}
BENCHMARK(BM_OrvexWalkCorpusTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

constexpr int32_t kTokens = 100000;
const bpType kValue = bpType(kArrayKind, bpType(kIntKind));

void BM_TokenIndexMapInsertFind(benchmark::State& state) {
  TokenIndexMap<bpType> map(31);
  for (auto _ : state) {
    map.Clear();
    for (int32_t token = 0; token < kTokens; ++token) map.InsertOrAssign(token, kValue);
    size_t found = 0;
    for (int32_t token = 0; token < kTokens; ++token) found += map.Find(token) != nullptr;
    benchmark::DoNotOptimize(found);
  }
}
// Long enough that the first run's growth of both maps is spread over many clears.
BENCHMARK(BM_TokenIndexMapInsertFind)->Unit(benchmark::kMicrosecond)->MinTime(2)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_UnorderedMapInsertFind(benchmark::State& state) {
  std::unordered_map<int, bpType> map;
  for (auto _ : state) {
    map.clear();
    for (int32_t token = 0; token < kTokens; ++token) map.insert_or_assign(token, kValue);
    size_t found = 0;
    for (int32_t token = 0; token < kTokens; ++token) found += map.find(token) != map.end();
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_UnorderedMapInsertFind)->Unit(benchmark::kMicrosecond)->MinTime(2)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
