// Every built-in program parsed and linked by glslang, alone and then translated for Metal: the
// translation's share of a Metal back end's shader creation.
#include "graphics/shaderxlate/glslprogram.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Loads the shader pairs named in a manifest and times two loops over them: one parses and links
// each pair, the other also makes two Metal translations of it, so the difference between the
// times is the cost of translating. Pairs reads the files on its first call and keeps the texts
// for later ones, while each pass gives every pair a fresh TGlslProgram.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const std::vector<std::pair<std::string, std::string>>& Pairs() {
  static const std::vector<std::pair<std::string, std::string>> pairs = [] {
    std::string folder = std::string(QUENVALINE_SOURCE_DIR) + "/graphics/builtin/shaders/";
    std::vector<std::pair<std::string, std::string>> read;
    std::istringstream manifest(ReadText(folder + "manifest.txt"));
    for (std::string line; std::getline(manifest, line);) {
      std::istringstream fields(line);
      std::string name, vertex, fragment;
      // A line needs three fields separated by blanks; shorter ones are skipped like comments, and
      // further fields are ignored. The name is read just to reach the two file names behind it.
      if (line.empty() || line[0] == '#' || !(fields >> name >> vertex >> fragment)) continue;
      read.emplace_back(ReadText(folder + vertex), ReadText(folder + fragment));
    }
    return read;
  }();
  return pairs;
}

void ParseAndLinkAll(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& [vertex, fragment] : Pairs()) {
      TGlslProgram program;
      std::string log;
      benchmark::DoNotOptimize(program.Parse(vertex, fragment, log));
    }
}
BENCHMARK(ParseAndLinkAll)->Unit(benchmark::kMillisecond);

void ParseLinkAndTranslateAllForMetal(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& [vertex, fragment] : Pairs()) {
      TGlslProgram program;
      std::string log;
      // Translate works on the program that Parse has filled, so this call has to come first.
      program.Parse(vertex, fragment, log);
      benchmark::DoNotOptimize(program.Translate(true, TargetMetal, kTranslatePackedEntry, log));
      benchmark::DoNotOptimize(program.Translate(false, TargetMetal, kTranslatePackedEntry, log));
    }
}
BENCHMARK(ParseLinkAndTranslateAllForMetal)->Unit(benchmark::kMillisecond);

}  // namespace
