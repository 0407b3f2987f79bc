// The tree creator over the generated 8,800-line Orvex corpus and over 10,000 lines of
// expressions (arithmetic, calls, strings and lambdas), each beside a visitor that only walks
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

/// A text parsed once with the rule; the tree lives as long as the process.
antlr4::ParserRuleContext* ParsedOnce(const std::string& text, EOrvexRule rule) {
  static TQuiet quiet;
  auto* parse = new TOrvexParse(text, &quiet);
  parse->Parser().removeErrorListeners();
  return parse->Run(rule);
}

antlr4::ParserRuleContext* CorpusTree() {
  static antlr4::ParserRuleContext* tree = ParsedOnce(Corpus(), EOrvexRule::CompileUnit);
  return tree;
}

/// 10,000 statements of expressions, four shapes in turn.
antlr4::ParserRuleContext* ExpressionsTree() {
  static const std::string text = [] {
    std::string lines;
    for (int i = 0; i < 10000; ++i) {
      const std::string n = std::to_string(i);
      switch (i % 4) {
        case 0: lines += "x" + n + " = a * (b + " + n + ") - f(c, 2.5) / g.h[i] % 7 << 2;\n"; break;
        case 1: lines += "s = \"v=${v" + n + "|F2} and $w, \\t" + n + "\";\n"; break;
        case 2: lines += "f(x => x * " + n + " + 1, (int a, int b) => a < b && !c, [n] { return n; });\n"; break;
        default: lines += "m = [" + n + ": \"a\", 2: -b]; l = [1, 2.5d, 'c', a ?? b, c ? d : e];\n"; break;
      }
    }
    return lines;
  }();
  static antlr4::ParserRuleContext* tree = ParsedOnce(text, EOrvexRule::BlockEof);
  return tree;
}

void BuildTrees(benchmark::State& state, antlr4::ParserRuleContext* tree) {
  RegisterBuiltinTypeKeywords();
  for (auto _ : state) {
    TokenTypeTable().Clear();
    OrvexTreeCreator creator;
    antlrcpp::Any trees = creator.visit(tree);
    benchmark::DoNotOptimize(&trees.as<CompileResult>());
  }
}

void BM_OrvexBuildCorpusTrees(benchmark::State& state) { BuildTrees(state, CorpusTree()); }
BENCHMARK(BM_OrvexBuildCorpusTrees)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void WalkTree(benchmark::State& state, antlr4::ParserRuleContext* tree) {
  for (auto _ : state) {
    OrvexParserBaseVisitor walker;
    benchmark::DoNotOptimize(walker.visit(tree).isNull());
  }
}

void BM_OrvexWalkCorpusTree(benchmark::State& state) { WalkTree(state, CorpusTree()); }
BENCHMARK(BM_OrvexWalkCorpusTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OrvexBuildExpressionTrees(benchmark::State& state) { BuildTrees(state, ExpressionsTree()); }
BENCHMARK(BM_OrvexBuildExpressionTrees)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OrvexWalkExpressionTree(benchmark::State& state) { WalkTree(state, ExpressionsTree()); }
BENCHMARK(BM_OrvexWalkExpressionTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
