// The engine types registered against a game, with an Orvex program compiled against them on
// the native road, its classes by name and its static int functions read from C++.
#pragma once

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/binding/handler_lists.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/script_calls.h"
#include "script/frontend/typekeywords.h"
#include "tests/script/binding/binding_fixture.h"

#include <initializer_list>
#include <map>
#include <string>

class CompiledProgramFixture : public BindingFixture {
protected:
  /// Compiles the source; false, with the log, unless every class named was compiled.
  ::testing::AssertionResult Compile(const char* source, std::initializer_list<const char*> names) {
    RegisterBuiltinTypeKeywords();
    InstallCodeGeneration();
    InstallScriptObserverHooks();
    for (ClassDef* cls : CompileProgram(source)) classes_[cls->Name()] = cls;
    for (const char* name : names)
      if (!classes_.contains(name)) return ::testing::AssertionFailure() << name << " is missing\n" << Logged();
    return ::testing::AssertionSuccess();
  }
  void TearDown() override {
    // What the database holds of the scripts goes with it, while their code is there.
    ShutdownScriptEngine();
    game_.reset();
    RemoveScriptObserverHooks();
    RemoveCodeGeneration();
    UnloadScriptPrograms();
    BindingFixture::TearDown();
  }

  /// The int a static function of the class returns.
  int32_t Static(const std::string& cls, const std::string& name) {
    for (NodePtr& node : classes_.at(cls)->methods)
      if (node && static_cast<FunctionDef&>(*node).name == name)
        return static_cast<int32_t>(RunScriptNative(CodeAddress(*node)));
    ADD_FAILURE() << cls << "." << name;
    return -1;
  }
  /// A static function of the class, with one argument word.
  void Run(const char* cls, const std::string& name, uint64_t argument = 0) {
    CallMember(*classes_.at(cls), name, argument, 0);
  }
  std::string Logged() const {
    std::string text;
    for (const std::string& line : log_.lines) text += line + "\n";
    return text;
  }

  std::map<std::string, ClassDef*> classes_;
};
