// Checks a stream, builds its bytecode and runs it as the compiled road runs its program.
#include "script/ast/tools/oxtree_bytecode.h"

#include "base/script_guard.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/tools/oxtree_check.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/ast/variables_stack.h"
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

namespace {

/// Runs the code under a guard; a failure has been logged on standard error when it is false.
bool RunGuarded(void* code, uint64_t& result) {
  std::fflush(stdout);
  const bool finished = code && GuardedCall([&] { result = InterpreterRun(code, {}); });
  std::fflush(stdout);
  return finished;
}

void RunStatic(const TBytecodeProgram& program, const NodePtr& declared) {
  uint64_t result = 0;
  if (declared && declared->kind == kFunctionDefNode) RunGuarded(program.CodeOf(static_cast<FunctionDef&>(*declared)), result);
}

}  // namespace

namespace {

/// Builds the checked program's bytecode and runs it.
void BuildAndRun(TreeStream& stream, std::vector<Owned<FunctionDef>>& blocks) {
  std::vector<ClassDef*> classes;
  std::vector<FunctionDef*> functions;
  for (NodePtr& record : stream.records)
    if (record && record->kind == kClassDefNode) classes.push_back(static_cast<ClassDef*>(record.get()));
    else if (record && record->kind == kFunctionDefNode) functions.push_back(static_cast<FunctionDef*>(record.get()));
  for (Owned<FunctionDef>& block : blocks) functions.push_back(block.get());
  TBytecodeProgram program;
  program.Build(classes, functions);
  // As the compiled road runs a program: the static constructors, each class's static "Main",
  // then the top-level blocks with their results, and the static destructors last.
  for (ClassDef* definition : classes) RunStatic(program, definition->staticConstructor);
  for (ClassDef* definition : classes)
    if (FunctionDef* main = StaticMain(*definition)) {
      uint64_t result = 0;
      RunGuarded(program.CodeOf(*main), result);
    }
  for (Owned<FunctionDef>& block : blocks) {
    uint64_t result = 0;
    if (!RunGuarded(program.CodeOf(*block), result)) {
      std::puts("failed");
      continue;
    }
    const std::string text = ResultText(block->returnType, result);
    if (!text.empty()) std::puts(text.c_str());
  }
  for (ClassDef* definition : classes) {
    RunStatic(program, definition->staticDestructor);
    ReleaseStaticFields(*definition);
  }
  std::fflush(stdout);
}

}  // namespace

bool RunStreamBytecode(TreeStream& stream, std::string& report, std::string& error) {
  InstallToolDoubles();
  InstallBytecodeRoutines();
  std::vector<Owned<FunctionDef>> blocks;
  bool failed = false, built = false;
  StreamCheckHooks hooks;
  hooks.topLevelFunctions = &blocks;
  // As the compiled road: the string class's members again once the check registered its types.
  hooks.registered = [] {
    RegisterTextTypes();
    InstallBytecodeRoutines();
  };
  // The program runs while the check's run still holds what it made (array classes, instances).
  hooks.inspect = [&](VariablesStack& context) {
    for (const CompileError& entry : context.errors)
      if (entry.severity == 1) failed = true;
    if (!failed) BuildAndRun(stream, blocks), built = true;
  };
  if (!CheckTreeStream(stream, ERunOrigin::StoredTrees, report, error, hooks)) return false;
  if (failed) {
    error = "the program has errors";
    return false;
  }
  return built;
}
