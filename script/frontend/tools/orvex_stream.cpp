// orvex-stream FILE: builds the syntax trees of a compile unit and writes them as a syntax-tree
// stream on stdout, in the stored order: extensions, classes, enums. Syntax errors go to
// stderr with exit status 1 and no stream.
// orvex-stream --stored [--block] FILE: the unit, or with --block one block of statements (an
// action part's code), as the stored code of a block container: "#" and the stored text.
#include "script/ast/class_def.h"
#include "script/ast/compile_context.h"
#include "script/ast/compiled_stream.h"
#include "script/ast/tree_io.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/errorcollector.h"
#include "script/frontend/parse.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/typekeywords.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "orvex-stream: %s\n", message.c_str());
  return 1;
}

int WriteStored(const std::string& text, bool block) {
  CompileContext context;
  CompileResult unit;
  if (block) unit.root = CompileBlockText(text, context);
  else unit = CompileScriptText(text, context);
  if (!context.errors.empty()) {
    for (const CompileError& error : context.errors) Fail(error.message);
    return 1;
  }
  if (block && !unit.root) return Fail("no block in the text");
  DefinitionSet stored;
  for (auto& extension : unit.extensions) stored.others.push_back(extension.get());
  for (auto& each : unit.enums) stored.others.push_back(each.get());
  if (unit.root) stored.others.push_back(unit.root.get());
  for (auto& cls : unit.classes) stored.classes.push_back(cls.get());
  std::string code, error;
  if (!EncodeCompiledDefinitions(stored, code, error)) return Fail(error);
  std::printf("#%s\n", code.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool stored = argc >= 3 && !std::strcmp(argv[1], "--stored");
  const bool block = stored && argc == 4 && !std::strcmp(argv[2], "--block");
  if (argc != 2 + stored + block) {
    std::fputs("usage: orvex-stream [--stored [--block]] FILE\n", stderr);
    return 2;
  }
  std::ifstream file(argv[argc - 1], std::ios::binary);
  if (!file) return Fail(std::string("cannot read ") + argv[argc - 1]);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  RegisterBuiltinTypeKeywords();
  if (stored) return WriteStored(text, block);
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
