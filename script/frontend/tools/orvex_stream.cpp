// orvex-stream FILE: builds the syntax trees of a compile unit and writes them as a syntax-tree
// stream on stdout, in the stored order: extensions, classes, enums. Syntax errors go to
// stderr with exit status 1 and no stream.
#include "script/ast/tree_io.h"
#include "script/frontend/errorcollector.h"
#include "script/frontend/parse.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/typekeywords.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: orvex-stream FILE\n", stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "orvex-stream: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  RegisterBuiltinTypeKeywords();
  std::vector<std::string> errors;
  TErrorCollector collector(errors);
  TOrvexParse parse(text, &collector);
  parse.Parser().removeErrorListeners();
  parse.Parser().addErrorListener(&collector);
  antlrcpp::Any result = CreateSyntaxTree(parse, EOrvexRule::CompileUnit);
  if (!errors.empty() || !result.is<CompileResult>()) {
    for (const std::string& error : errors) std::fprintf(stderr, "orvex-stream: %s\n", error.c_str());
    return 1;
  }
  CompileResult& unit = result.as<CompileResult>();
  TreeStream stream;
  for (auto& each : unit.extensions) stream.records.push_back(std::move(each));
  for (auto& each : unit.classes) stream.records.push_back(std::move(each));
  for (auto& each : unit.enums) stream.records.push_back(std::move(each));
  std::string bytes, error;
  if (!WriteTreeStream(stream, bytes, error)) {
    std::fprintf(stderr, "orvex-stream: %s\n", error.c_str());
    return 1;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  return 0;
}
