// What the Orvex lexer's and parser's benchmarks share: the generated corpus (ORVEX_CORPUS) and
// the runs of the Java twin's benchmark classes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

inline const std::string& Corpus() {
  static const std::string text = [] {
    std::ifstream file(ORVEX_CORPUS, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }();
  return text;
}

/// Runs a Java class that prints its median in milliseconds and one more number, and reports
/// the median as the iteration's time and the number as the counter.
inline void RunJavaTwin(benchmark::State& state, const std::string& command, const char* counter) {
  for (auto _ : state) {
    double milliseconds = 0, value = 0;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe || std::fscanf(pipe, "%lf %lf", &milliseconds, &value) != 2) {
      if (pipe)
        pclose(pipe);
      state.SkipWithError("the Java twin did not run");
      return;
    }
    pclose(pipe);
    state.SetIterationTime(milliseconds / 1000);
    state.counters[counter] = value;
  }
}
