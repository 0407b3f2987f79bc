// Lexing a generated 8,800-line Orvex corpus with a warm DFA, beside the Java twin of the same
// grammar on the same text (its median of five warm runs, timed inside its JVM).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "script/frontend/scriptinput.h"
#include "script/grammar/OrvexLexer.h"

namespace {

const std::string& Corpus() {
  static const std::string text = [] {
    std::ifstream file(ORVEX_CORPUS, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }();
  return text;
}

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
  const std::string command = "java -cp " ORVEX_JAVA_CLASSPATH " LexBench " ORVEX_CORPUS;
  for (auto _ : state) {
    double milliseconds = 0, tokens = 0;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe || std::fscanf(pipe, "%lf %lf", &milliseconds, &tokens) != 2) {
      if (pipe)
        pclose(pipe);
      state.SkipWithError("the Java twin did not run");
      return;
    }
    pclose(pipe);
    state.SetIterationTime(milliseconds / 1000);
    state.counters["tokens"] = tokens;
  }
}
BENCHMARK(BM_JavaTwinLexCorpus)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
