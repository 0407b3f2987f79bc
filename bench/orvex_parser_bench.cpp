// Parsing (lexing included) the generated 8,800-line Orvex corpus with a warm DFA, as the front
// end does (LL) and with SLL prediction, beside the Java twin of the same grammars on the same
// text (its median of five warm runs, timed inside its JVM). The first, cold parse of each side
// is reported apart, as the counter cold_ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/orvex_twin.h"
#include "script/frontend/parse.h"

namespace {

class TQuiet : public antlr4::BaseErrorListener {};

size_t Parse(antlr4::atn::PredictionMode mode) {
  TQuiet quiet;
  TOrvexParse parse(Corpus(), &quiet);
  parse.Parser().removeErrorListeners();
  parse.Parser().getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(mode);
  parse.Run(EOrvexRule::CompileUnit);
  return parse.Tokens().size();
}

// The first parse of the process builds the DFA from nothing.
double ColdMilliseconds() {
  static const double cold = [] {
    auto start = std::chrono::steady_clock::now();
    Parse(antlr4::atn::PredictionMode::LL);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }();
  return cold;
}

void ParseWarm(benchmark::State& state, antlr4::atn::PredictionMode mode) {
  state.counters["cold_ms"] = ColdMilliseconds();
  size_t tokens = Parse(mode);  // warms the DFA of this mode
  for (auto _ : state)
    benchmark::DoNotOptimize(Parse(mode));
  state.counters["tokens"] = double(tokens);
}

void BM_OrvexParseCorpus(benchmark::State& state) { ParseWarm(state, antlr4::atn::PredictionMode::LL); }
BENCHMARK(BM_OrvexParseCorpus)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OrvexParseCorpusSLL(benchmark::State& state) { ParseWarm(state, antlr4::atn::PredictionMode::SLL); }
BENCHMARK(BM_OrvexParseCorpusSLL)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void JavaTwinParse(benchmark::State& state, const char* mode) {
  RunJavaTwin(state, std::string("java -cp " ORVEX_JAVA_CLASSPATH " ParseBench " ORVEX_CORPUS " ") + mode, "cold_ms");
}

void BM_JavaTwinParseCorpus(benchmark::State& state) { JavaTwinParse(state, "LL"); }
BENCHMARK(BM_JavaTwinParseCorpus)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_JavaTwinParseCorpusSLL(benchmark::State& state) { JavaTwinParse(state, "SLL"); }
BENCHMARK(BM_JavaTwinParseCorpusSLL)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
