// Checks a stream, builds its bytecode and runs its top-level blocks.
#include "script/ast/tools/oxtree_bytecode.h"

#include "base/log.h"
#include "base/script_guard.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/tools/oxtree_check.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/ast/tools/oxtree_run_natives.h"
#include "script/codegen/bytecode/bytecode_program.h"
#include "script/codegen/bytecode/bytecode_routines.h"
#include "script/codegen/bytecode/interpreter.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

std::string ResultText(const bpType& type, uint64_t value) {
  char text[64];
  switch (type.kind) {
    case kBoolKind: return (value & 1) ? "true" : "false";
    case kIntKind:
    case kCharKind:
    case kEnumKind: std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(value)); return text;
    case kLongKind: std::snprintf(text, sizeof text, "%" PRId64, static_cast<int64_t>(value)); return text;
    case kFloatKind: {
      float number;
      const auto bits = static_cast<uint32_t>(value);
      std::memcpy(&number, &bits, sizeof number);
      std::snprintf(text, sizeof text, "%g", static_cast<double>(number));
      return text;
    }
    case kDoubleKind: {
      double number;
      std::memcpy(&number, &value, sizeof number);
      std::snprintf(text, sizeof text, "%.17g", number);
      return text;
    }
    case kClassKind:
    case kArrayKind: return value ? "object" : "null";
    default: return "";
  }
}

}  // namespace

bool RunStreamBytecode(TreeStream& stream, std::string& report, std::string& error) {
  // Only failures are logged: the program's own output is what the run shows.
  gLogLevel = kLogError;
  RegisterEngineTypesDouble();
  RegisterRunNatives();
  InstallBytecodeRoutines();
  std::vector<Owned<FunctionDef>> blocks;
  StreamCheckHooks hooks;
  hooks.topLevelFunctions = &blocks;
  if (!CheckTreeStream(stream, ERunOrigin::StoredTrees, report, error, hooks)) return false;
  if (!report.empty()) {
    error = "the program has errors";
    return false;
  }
  std::vector<ClassDef*> classes;
  std::vector<FunctionDef*> functions;
  for (NodePtr& record : stream.records)
    if (record && record->kind == kClassDefNode) classes.push_back(static_cast<ClassDef*>(record.get()));
    else if (record && record->kind == kFunctionDefNode) functions.push_back(static_cast<FunctionDef*>(record.get()));
  for (Owned<FunctionDef>& block : blocks) functions.push_back(block.get());
  TBytecodeProgram program;
  std::string refused;
  if (!program.Build(classes, functions, refused)) {
    error = refused;
    return false;
  }
  // The entries: each class's static "Main" without parameters, then the top-level blocks.
  std::vector<FunctionDef*> entries;
  for (ClassDef* definition : classes)
    if (FunctionDef* main = StaticMain(*definition)) entries.push_back(main);
  for (Owned<FunctionDef>& block : blocks) entries.push_back(block.get());
  for (FunctionDef* block : entries) {
    void* code = program.CodeOf(*block);
    uint64_t result = 0;
    std::fflush(stdout);
    const bool finished = GuardedCall([&] { result = InterpreterRun(code, {}); });
    std::fflush(stdout);
    if (!finished) {
      std::puts("failed");
      continue;
    }
    const std::string text = ResultText(block->returnType, result);
    if (!text.empty()) std::puts(text.c_str());
  }
  std::fflush(stdout);
  return true;
}
