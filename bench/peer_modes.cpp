// The main of a benchmark executable with peer modes: a registered mode, else the benchmarks.
#include "bench/peer_modes.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

struct TMode {
  const char* flag;
  int argumentCount;
  TPeerMode::TMain main;
};

// Filled by the benchmark files' statics before main runs.
std::vector<TMode>& Modes() {
  static std::vector<TMode> modes;
  return modes;
}

}  // namespace

TPeerMode::TPeerMode(const char* flag, int argumentCount, TMain main) {
  Modes().push_back({flag, argumentCount, main});
}

int main(int argc, char** argv) {
  for (const TMode& mode : Modes()) {
    if (argc == mode.argumentCount + 2 && std::strcmp(argv[1], mode.flag) == 0) return mode.main(argv + 2);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
