// A recording stand-in for code generation, installed for each test, with compiled code from
// MIR text run by the MIR stand-in, and classes and functions to generate.
#pragma once

#include "base/script_guard.h"
#include "platform/mir/mir_text.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_names.h"
#include "script/frontend/code_generation.h"
#include "script/frontend/compiled_functions.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class TRecordingCodeGeneration final : public TCodeGeneration {
public:
  void GenerateClassMembers(ClassDef& cls, x86GeneratorFactory& factory) override {
    calls.push_back("members " + TypeNameById(cls.nameId));
    if (onMembers) onMembers(cls, factory);
  }
  bool IsGenerated(const FunctionDef& definition) const override { return generated.contains(&definition); }
  void GenerateDefinition(FunctionDef& definition, ClassDef& owner, x86GeneratorFactory& factory) override {
    generated.insert(&definition);
    calls.push_back("define " + definition.name + " in " + TypeNameById(owner.nameId));
    if (onDefine) onDefine(definition, factory);
  }
  void BuildMIRModule(x86GeneratorFactory&) override { calls.push_back("build"); }
  void LinkClass(ClassDef& cls, x86GeneratorFactory&) override {
    calls.push_back("link " + TypeNameById(cls.nameId));
    if (onLink) onLink(cls);
  }
  TFunctionCode CodeOf(const INode& definition) const override {
    auto found = code.find(&definition);
    return found == code.end() ? TFunctionCode{} : found->second;
  }
  uint64_t InterpreterRun(void* entry, std::span<const uint64_t> arguments) override {
    interpreted.push_back({reinterpret_cast<uint64_t>(entry)});
    interpreted.back().insert(interpreted.back().end(), arguments.begin(), arguments.end());
    return interpreterResult;
  }
  MIR_context_t RunContext() const override { return context; }

  std::vector<std::string> calls;
  std::set<const FunctionDef*> generated;
  std::map<const INode*, TFunctionCode> code;
  std::vector<std::vector<uint64_t>> interpreted;  ///< code address, then the arguments
  uint64_t interpreterResult = 0;
  std::function<void(ClassDef&, x86GeneratorFactory&)> onMembers;
  std::function<void(FunctionDef&, x86GeneratorFactory&)> onDefine;
  std::function<void(ClassDef&)> onLink;
  MIR_context_t context = nullptr;
};

class CodeGenerationTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetScriptGuard();
    CompiledFunctionTable.clear();
    InterpreterMode = false;
    Natives().clear();
    codeGeneration_.context = MIR_init();
    MIR_set_error_func(codeGeneration_.context, [](const char* message) { ADD_FAILURE() << message; });
    ScriptEngine().SetCodeGeneration(&codeGeneration_);
  }
  void TearDown() override {
    ScriptEngine().SetCodeGeneration(nullptr);
    MIR_finish(codeGeneration_.context);
    CompiledFunctionTable.clear();
    InterpreterMode = false;
    ResetScriptGuard();
  }

  static std::map<std::string, void*>& Natives() {
    static std::map<std::string, void*> natives;
    return natives;
  }

  /// Reads and links the module text; the syntax must be right.
  void Link(const std::string& text) {
    std::string error;
    ASSERT_TRUE(mir::ReadText(codeGeneration_.context, text, error)) << error;
    MIR_link(codeGeneration_.context, nullptr, [](const char* name) -> void* {
      auto found = Natives().find(name);
      return found == Natives().end() ? nullptr : found->second;
    });
  }

  /// The linked function's code, as the module build records it; lines may be null.
  TFunctionCode CodeOfItem(const std::string& name, const LineTable* lines = nullptr) {
    MIR_item_t item = mir::FindItem(codeGeneration_.context, name);
    EXPECT_NE(item, nullptr) << name;
    if (!item) return {};
    void* entry = MIR_gen(codeGeneration_.context, item);
    return {entry, reinterpret_cast<uint64_t>(entry), int64_t(MIR_func_insn_count(item)), lines};
  }

  /// A function named name of cls, with the code of the MIR function of the same name, in the
  /// table as the link step records it.
  FunctionDef& Compiled(ClassDef& cls, const std::string& name, const LineTable* lines = nullptr) {
    FunctionDef& function = Function(cls, name);
    const TFunctionCode code = CodeOfItem(name, lines);
    codeGeneration_.code[&function] = code;
    CompiledFunctionTable.push_back({code.start, code.length, &function, &cls, lines});
    return function;
  }

  FunctionDef& Function(ClassDef& cls, const std::string& name) {
    auto function = MakeNode<FunctionDef>();
    function->name = name;
    function->ownerClass = &cls;
    FunctionDef& made = *function;
    cls.methods.push_back(std::move(function));
    return made;
  }

  static void Name(ClassDef& cls, const std::string& name) { cls.nameId = InternTypeName(name); }

  TRecordingCodeGeneration codeGeneration_;
  testsupport::TLogCapture log_;
};
