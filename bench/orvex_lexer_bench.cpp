// Lexing a generated 8,800-line Orvex corpus with a warm DFA, beside the Java twin of the same
// grammar on the same text (its median of five warm runs, timed inside its JVM).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/orvex_twin.h"
#include "script/frontend/scriptinput.h"
#include "script/grammar/OrvexLexer.h"

namespace {

size_t LexAll(const std::string& text) {
  TScriptInput input(text);
  OrvexLexer lexer(&input);
  lexer.removeErrorListeners();
  return lexer.getAllTokens().size();
}

void BM_OrvexLexCorpus(benchmark::State& state) {
  const std::string& text = Corpus();
  size_t tokens = LexAll(text);  // warms the shared DFA
  for (auto _ : state)
    benchmark::DoNotOptimize(LexAll(text));
  state.counters["tokens"] = double(tokens);
}
BENCHMARK(BM_OrvexLexCorpus)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_JavaTwinLexCorpus(benchmark::State& state) {
  RunJavaTwin(state, "java -cp " ORVEX_JAVA_CLASSPATH " LexBench " ORVEX_CORPUS, "tokens");
}
BENCHMARK(BM_JavaTwinLexCorpus)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
