// Orvex syntax trees: reading a stored text beside inflating it, writing trees of 1, 10 and
// 50 MB (the time a byte should stay flat), and interning names beside std::unordered_map.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/stored_text.h"
#include "script/ast/tree_io.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"

namespace {

NodePtr Statement(std::mt19937& random, int index) {
  if (index % 2) {
    auto variable = MakeNode<VarDefNode>();
    variable->type = std::make_unique<bpType>(bpType::Named(
        kClassKind, static_cast<uint16_t>(InternTypeName("Type" + std::to_string(random() % 2000)))));
    variable->name = "local" + std::to_string(index);
    variable->initializer = MakeNode<IntNode>(static_cast<int32_t>(random()));
    return variable;
  }
  auto call = MakeNode<FunctionCallNode>();
  auto member = MakeNode<IndexNode>();
  member->isMemberAccess = 1;
  auto object = MakeNode<VarNode>();
  object->name = "value" + std::to_string(random() % 50);
  member->object = std::move(object);
  auto selector = MakeNode<StringNode>();
  selector->text = "Add";
  member->selector = std::move(selector);
  call->callee = std::move(member);
  call->arguments.push_back(MakeNode<IntNode>(static_cast<int32_t>(random() % 1000)));
  auto text = MakeNode<StringNode>();
  text->text = "line " + std::to_string(random());
  call->arguments.push_back(std::move(text));
  return call;
}

NodePtr Class(std::mt19937& random, int number) {
  auto made = MakeNode<ClassDef>();
  made->nameId = InternTypeName("Class" + std::to_string(number));
  for (int m = 0; m < 20; ++m) {
    auto method = MakeNode<FunctionDef>();
    method->name = "Method" + std::to_string(m);
    auto body = MakeNode<BlockNode>();
    for (int s = 0; s < 100; ++s) body->statements.push_back(Statement(random, s));
    method->body = std::move(body);
    made->methods.push_back(std::move(method));
  }
  return made;
}

/// Classes until the stream holds at least the given number of bytes.
TreeStream MakeStream(size_t bytes) {
  std::mt19937 random(7);
  TreeStream stream;
  size_t written = 0;
  for (int number = 0; written < bytes; ++number) {
    stream.records.push_back(Class(random, number));
    TreeWriter writer;
    writer.Node("record", stream.records.back());
    written += writer.Bytes().size();
  }
  return stream;
}

std::string Bytes(const TreeStream& stream) {
  std::string bytes, error;
  WriteTreeStream(stream, bytes, error);
  return bytes;
}

/// A stored text of about 10 MB.
const std::string& StoredText() {
  static const std::string text = EncodeStoredText(Bytes(MakeStream(36u << 20)));
  return text;
}

void BM_InflateStoredText(benchmark::State& state) {
  const std::string& text = StoredText();
  std::string stream, error;
  for (auto _ : state) {
    DecodeStoredText(text, stream, error);
    benchmark::DoNotOptimize(stream.data());
  }
  state.counters["text_MB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_InflateStoredText)->Unit(benchmark::kMillisecond);

void BM_ReadStoredStream(benchmark::State& state) {
  std::string stream, error;
  DecodeStoredText(StoredText(), stream, error);
  for (auto _ : state) {
    TreeStream read;
    ReadTreeStream(stream, read, error);
    benchmark::DoNotOptimize(read.records.data());
    state.PauseTiming();  // freeing the tree is not reading it
    read.records.clear();
    state.ResumeTiming();
  }
  state.counters["stream_MB"] = static_cast<double>(stream.size()) / (1 << 20);
}
BENCHMARK(BM_ReadStoredStream)->Unit(benchmark::kMillisecond);

void BM_WriteStream(benchmark::State& state) {
  TreeStream stream = MakeStream(static_cast<size_t>(state.range(0)) << 20);
  size_t size = 0;
  for (auto _ : state) {
    std::string bytes = Bytes(stream);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_WriteStream)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int i = 0; i < 10000; ++i) names.push_back("Name" + std::to_string(i * 7919));
  return names;
}

void BM_InternTypeName(benchmark::State& state) {
  auto names = Names();
  for (const std::string& name : names) InternTypeName(name);
  for (auto _ : state)
    for (const std::string& name : names) benchmark::DoNotOptimize(InternTypeName(name));
}
BENCHMARK(BM_InternTypeName);

void BM_UnorderedMapIntern(benchmark::State& state) {
  auto names = Names();
  std::unordered_map<std::string, int32_t> ids;
  for (const std::string& name : names) ids.emplace(name, static_cast<int32_t>(ids.size()));
  for (auto _ : state)
    for (const std::string& name : names) {
      auto found = ids.find(name);
      benchmark::DoNotOptimize(found == ids.end() ? ids.emplace(name, 0).first->second : found->second);
    }
}
BENCHMARK(BM_UnorderedMapIntern);

}  // namespace
