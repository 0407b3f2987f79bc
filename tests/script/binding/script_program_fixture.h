// The engine types registered against a game, code generation and the script strings installed:
// programs compile and run on the native road the way the player runs them.
#pragma once

#include "script/ast/class_def.h"
#include "script/builtins/script_strings.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/typekeywords.h"
#include "tests/script/binding/binding_fixture.h"
#include "tests/support/log_texts.h"

#include <string>
#include <vector>

class ScriptProgramFixture : public BindingFixture {
protected:
  void SetUp() override {
    BindingFixture::SetUp();
    RegisterBuiltinTypeKeywords();
    InstallCodeGeneration();
    InstallScriptStrings();
    ScriptTextRoutines() = {};  // the player's own strings, as installed above
  }
  void TearDown() override {
    RemoveCodeGeneration();
    UnloadScriptPrograms();
    BindingFixture::TearDown();
  }
  /// The program's class of that name; fails the test when the program does not compile.
  ClassDef* Compile(const std::string& source, const std::string& name) {
    for (ClassDef* cls : CompileProgram(source))
      if (cls->Name() == name) return cls;
    ADD_FAILURE() << "no class " << name << " in:\n" << source << "\n" << Log();
    return nullptr;
  }
  std::string Log() const {
    std::string text;
    for (const std::string& line : log_.lines) text += line + "\n";
    return text;
  }
  std::vector<std::string> TakeLines() { return testsupport::TakeLogTexts(log_, taken_); }

  size_t taken_ = 0;
};
