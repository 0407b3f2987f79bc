// Orvex class look-ups: a class's members (FindMember) and the library's classes by name,
// beside std::unordered_map, at 100, 1,000 and 10,000 names.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "script/ast/class_def.h"
#include "script/ast/definition_tables.h"

namespace {

std::vector<std::string> Names(int64_t count) {
  std::vector<std::string> names;
  for (int64_t i = 0; i < count; ++i) names.push_back("Member" + std::to_string(i * 7919 % 100003));
  return names;
}

void BM_FindMember(benchmark::State& state) {
  const auto names = Names(state.range(0));
  ClassDef owner;
  for (const std::string& name : names) owner.members[name] = &owner;
  for (auto _ : state)
    for (const std::string& name : names) benchmark::DoNotOptimize(FindMember(&owner, name));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindMember)->Arg(100)->Arg(1000)->Arg(10000);

void BM_LibraryClasses(benchmark::State& state) {
  const auto names = Names(state.range(0));
  ResetGlobalDefinitions();
  ClassDef definition;
  for (const std::string& name : names) LibraryClasses()[name] = &definition;
  for (auto _ : state)
    for (const std::string& name : names) benchmark::DoNotOptimize(LibraryClasses().Find(name));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ResetGlobalDefinitions();
}
BENCHMARK(BM_LibraryClasses)->Arg(100)->Arg(1000)->Arg(10000);

void BM_UnorderedMapFind(benchmark::State& state) {
  const auto names = Names(state.range(0));
  ClassDef definition;
  std::unordered_map<std::string, ClassDef*> table;
  for (const std::string& name : names) table.emplace(name, &definition);
  for (auto _ : state)
    for (const std::string& name : names) {
      auto found = table.find(name);
      benchmark::DoNotOptimize(found == table.end() ? nullptr : found->second);
    }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnorderedMapFind)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
