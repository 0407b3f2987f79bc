// Coroutines and closures lowered through whole check runs: from source text, from stored
// trees without positions, and in two runs of one process.
#include "script/ast/check_run.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/tree_io.h"
#include "script/ast/variables_stack.h"
#include "tests/script/checked_program.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// Puts the coroutine library's source in front of a small class, checks both together and searches
// the printed text of the machine class the run made. Two tests go through Check; the last one
// writes the parsed trees to bytes, reads them back and starts the run itself. Machines belong to
// the run's context, so their text has to be taken before the context is reset.
std::string Library() {
  return testsupport::ReadFileBytes(testsupport::SourceDir() + "/script/library/coroutines.ox");
}

// Passes over empty entries and other node kinds; a miss marks the test failed and returns the
// first method, so that the reference is valid.
FunctionDef& Method(ClassDef& definition, const std::string& name) {
  for (NodePtr& node : definition.methods)
    if (node && node->kind == kFunctionDefNode && static_cast<FunctionDef&>(*node).name == name)
      return static_cast<FunctionDef&>(*node);
  ADD_FAILURE() << name;
  return static_cast<FunctionDef&>(*definition.methods.front());
}

/// The text of the first machine class the run made.
std::string MachineText(VariablesStack& context) {
  for (NodePtr& made : context.runClasses)
    if (made && made->kind == kClassDefNode && static_cast<ClassDef&>(*made).Name().rfind("StateMachine", 0) == 0)
      return made->ToString(0);
  // Empty text fails the searches for expected code but would satisfy a search that expects
  // nothing, so the latter needs a positive one beside it.
  return {};
}

// The local step is used again after the yield and so must outlast a suspension; the lowered text
// shows it as __step.
const char* const kCounter =
    "class Counter\n"
    "{\n"
    "  int Twice() { return 2; }\n"
    "  Coroutine<int> Count(int count)\n"
    "  {\n"
    "    int step = 1;\n"
    "    while step < count { yield return step; step = step + 1; }\n"
    "    Func<int> f = this.Twice;\n"
    "  }\n"
    "}\n";

TEST(CoroutineLowering, EachRunMakesItsOwnMachineAndForgetsItWhenItEnds) {
  std::string first;
  for (int runs = 0; runs < 2; ++runs) {
    SCOPED_TRACE(runs);
    auto program = Check(Library() + kCounter);
    EXPECT_TRUE(program->messages.empty()) << program->messages.front();
    const std::string text = MachineText(*program->context);
    EXPECT_EQ(text.find("yield"), std::string::npos) << text;
    EXPECT_NE(text.find("Current = __step;"), std::string::npos) << text;
    if (runs == 0) first = text;
    // Equal text means that generated names do not depend on how many runs came before.
    EXPECT_EQ(text, first);
    ClassDef& counter = program->Class("Counter");
    // The definitions outlive the context that owns the generated classes, so ending the run must
    // clear their pointers to them.
    program->context.reset();
    EXPECT_EQ(Method(counter, "Count").stateMachine, nullptr);
    EXPECT_EQ(Method(counter, "Twice").referenceScopeClass, nullptr);
  }
}

// The parameter frames becomes the field __frames, while the literal 1 is passed on unchanged.
TEST(CoroutineLowering, ASuspendingCallFromSourcePassesTheMachineBeforeItsArguments) {
  auto program = Check(Library() + "class Waits { void Later(int frames) { wait(frames); wait(1); } }\n");
  EXPECT_TRUE(program->messages.empty()) << program->messages.front();
  const std::string text = MachineText(*program->context);
  EXPECT_NE(text.find("wait(this, __frames);"), std::string::npos) << text;
  EXPECT_NE(text.find("wait(this, 1);"), std::string::npos) << text;
  EXPECT_NE(text.find("virtual void Resume()"), std::string::npos) << text;
}

TEST(CoroutineLowering, StoredTreesWithoutPositionsUseTheirHoistedFields) {
  // This test does not use Check, so it registers the keywords and engine types itself before
  // parsing.
  RegisterBuiltinTypeKeywords();
  RegisterEngineTypesDouble();
  TOrvexParse parse(Library() + kCounter);
  antlrcpp::Any result = CreateSyntaxTree(parse, EOrvexRule::CompileUnit);
  TreeStream written;
  for (auto& each : result.as<CompileResult>().classes) written.records.push_back(std::move(each));
  std::string bytes, error;
  ASSERT_TRUE(WriteTreeStream(written, bytes, error)) << error;
  TreeStream stored;
  ASSERT_TRUE(ReadTreeStream(bytes, stored, error)) << error;
  // Declared after stored, so it is destroyed first and the run ends before the trees it checked
  // are freed.
  VariablesStack context;
  CheckDefinitions(DefinitionsOf(stored.records), ERunOrigin::StoredTrees, context);
  for (const CompileError& report : context.errors) ADD_FAILURE() << report.message;
  const std::string text = MachineText(context);
  // Operators appear as method calls on the hoisted fields: step < count prints as
  // __step.Le(__count).
  for (const char* expected : {"__step = 1;", "__step.Le(__count)", "__step = __step.Add(1);", "Current = __step;"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
