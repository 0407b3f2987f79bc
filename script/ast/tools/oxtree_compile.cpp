// Compiles a checked stream with the code generation service and the test doubles of what the
// engine binding will give it: "Print", "Counts" and the descriptor table's strings.
#include "script/ast/tools/oxtree_compile.h"

#include "base/log.h"
#include "base/system_log.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/tools/oxtree_check.h"
#include "script/ast/tools/oxtree_run_natives.h"
#include "script/ast/type_names.h"
#include "script/ast/variables_stack.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/class_code.h"
#include "script/frontend/compiled_functions.h"
#include "script/frontend/script_calls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>

namespace {

// Checks a stream, generates code for its classes and lends them to a callback, and supplies the
// natives, types and log that such a run needs. CompileTreeStream installs these doubles first,
// then does its compiling inside the check's inspect hook, where the checked definitions are still
// held. Code generation is installed just before the classes are compiled and removed once the
// callback returns, so the callback must run the code itself and not keep it for later.
void PrintInt(int32_t value) {
  std::printf("%d\n", value);
  std::fflush(stdout);
}

/// "c STRONG WEAK" of the object's count word, or "c null".
void PrintCounts(void* object) {
  if (!object) {
    std::printf("c null\n");
  } else {
    // The count word is the object's second 64-bit word, at byte 8. The low 16 bits are the strong
    // count and the bits above them the weak one, so 0x20001 prints "c 1 2".
    const uint64_t count = static_cast<const uint64_t*>(object)[1];
    std::printf("c %u %u\n", static_cast<unsigned>(count & 0xFFFF), static_cast<unsigned>(count >> 16));
  }
  std::fflush(stdout);
}

/// The log of the tool: each line on standard error, apart from what the program prints.
class TStderrLog final : public TSystemLogWriter {
public:
  // Written with fputs, so a percent sign in a line stays plain text.
  void Write(const char* line) override {
    std::fputs(line, stderr);
    std::fputc('\n', stderr);
  }
};

}  // namespace

void InstallToolLog() {
  // Static because the installed pointer is used after this function returns; a second call
  // installs the same object again.
  static TStderrLog log;
  gSystemLogWriter.Install(&log);
}

void InstallToolDoubles() {
  // Comes first so that lines logged by the registrations below already reach standard error.
  InstallToolLog();
  // The operators of the basic types, which compiled code emits inline.
  ToolEngineTypes()();
  RegisterRunNatives();
  RegisterTextTypes();
  bpType print(kFuncPtrKind, IntType, VoidType);
  // The entry holds the native's address as an integer beside its type. Assigning by name replaces
  // an earlier entry, so installing twice leaves one.
  GlobalVariables()["Print"] = GlobalVariable{print, reinterpret_cast<uintptr_t>(&PrintInt), 0};
  bpType counts(kFuncPtrKind, bpType::Named(kClassKind, kObjectName), VoidType);
  GlobalVariables()["Counts"] = GlobalVariable{counts, reinterpret_cast<uintptr_t>(&PrintCounts), 0};
}

bool CompileTreeStream(TreeStream& stream, std::string& error,
                       const std::function<void(const std::vector<ClassDef*>&)>& compiled,
                       const std::function<void()>& registered) {
  InstallToolDoubles();
  std::string report;
  bool failed = false;
  StreamCheckHooks hooks;
  // CheckTreeStream registers the engine types again before it calls this, so the text types are
  // registered once more on top of them.
  hooks.registered = [&registered] {
    RegisterTextTypes();
    if (registered) registered();
  };
  hooks.inspect = [&](VariablesStack& context) {
    // Only severity 1 stops the compile; other entries let it go on.
    for (const CompileError& entry : context.errors)
      if (entry.severity == 1) failed = true;
    if (failed) return;
    InstallCodeGeneration();
    std::vector<ClassDef*> classes;
    for (NodePtr& record : stream.records)
      if (record && record->kind == kClassDefNode) classes.push_back(static_cast<ClassDef*>(record.get()));
    // The check gave each node its line of the printed program as its position.
    const std::string printed = PrintTreeStream(stream);
    // Maps each position to itself. The two extra entries cover index 0 and the line after the
    // last: three printed lines give 0 to 4.
    std::vector<int32_t> lines(static_cast<size_t>(std::count(printed.begin(), printed.end(), '\n')) + 2);
    std::iota(lines.begin(), lines.end(), 0);
    TKeepAliveList keepAlive;
    for (ClassDef* cls : classes) GenerateClassCode(*cls, &keepAlive, &lines);
    // Sorted once all classes have added their functions and before the callback can run any of
    // them.
    SortCompiledFunctionTable();
    compiled(classes);
    RemoveCodeGeneration();
  };
  if (!CheckTreeStream(stream, ERunOrigin::StoredTrees, report, error, hooks)) return false;
  if (failed) {
    // The report is filled after the inspect hook has run, so the message can only be put together
    // here.
    error = "the check reported errors:\n" + report;
    return false;
  }
  return true;
}

void RunStaticCode(ClassDef& cls, int32_t kind) {
  for (void* code : StaticCodeOf(cls, kind))
    if (code) RunScriptNative(code);
}

FunctionDef* StaticMain(ClassDef& cls) {
  for (NodePtr& node : cls.methods) {
    if (!node || node->kind != kFunctionDefNode) continue;
    auto& method = static_cast<FunctionDef&>(*node);
    // The first match in stored order wins; a "Main" that is not static or takes parameters is
    // passed over.
    if (method.name == "Main" && method.isStatic && method.parameters.empty()) return &method;
  }
  return nullptr;
}

bool TakeLogLevel(std::vector<std::string>& arguments) {
  for (size_t n = 0; n < arguments.size(); ++n) {
    if (arguments[n] != "--log-level") continue;
    if (n + 1 >= arguments.size()) return false;
    char* end = nullptr;
    const long level = std::strtol(arguments[n + 1].c_str(), &end, 10);
    // Text after the digits, as in "3x", leaves end short of the terminator and is refused, like a
    // level below 0 or above kLogMax.
    if (*end || level < 0 || level > kLogMax) return false;
    SetLogLevel(static_cast<int>(level));
    // Removes the option and its number, so later argument handling does not meet them. Only the
    // first occurrence is taken.
    arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(n), arguments.begin() + static_cast<std::ptrdiff_t>(n) + 2);
    return true;
  }
  // Without the option the level stays as it was, and that counts as success.
  return true;
}
