// A program parsed from source text and run through the check phases, for the check tests.
#pragma once

#include "script/ast/check_run.h"
#include "script/ast/class_def.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/variables_stack.h"
#include "script/frontend/parse.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/typekeywords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// One parsed program and its check run.
struct Checked {
  CompileResult unit;
  std::unique_ptr<VariablesStack> context = std::make_unique<VariablesStack>();
  std::vector<std::string> messages;

  ClassDef& Class(const std::string& name) {
    auto* found = context->localClasses.Find(name);
    EXPECT_TRUE(found) << name;
    return *found->value;
  }
};

inline std::unique_ptr<Checked> Check(const std::string& text) {
  RegisterBuiltinTypeKeywords();
  RegisterEngineTypesDouble();
  auto checked = std::make_unique<Checked>();
  TOrvexParse parse(text);
  antlrcpp::Any result = CreateSyntaxTree(parse, EOrvexRule::CompileUnit);
  EXPECT_EQ(parse.Parser().getNumberOfSyntaxErrors(), 0u);
  checked->unit = std::move(result.as<CompileResult>());
  CheckRunDefinitions definitions;
  for (auto& each : checked->unit.classes) definitions.classes.push_back(each.get());
  for (auto& each : checked->unit.enums) definitions.enums.push_back(each.get());
  for (auto& each : checked->unit.extensions) definitions.extensions.push_back(each.get());
  CheckDefinitions(definitions, ERunOrigin::SourceText, *checked->context);
  for (const CompileError& error : checked->context->errors) checked->messages.push_back(error.message);
  return checked;
}
