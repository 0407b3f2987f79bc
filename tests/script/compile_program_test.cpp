// Whole programs and single blocks from source text, through MIR code generation, run.
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/codegen/code_generation_service.h"
#include "script/frontend/compile_program.h"
#include "script/frontend/script_calls.h"
#include "script/frontend/typekeywords.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CompileProgramTest : public testing::Test {
protected:
  CompileProgramTest() {
    RegisterBuiltinTypeKeywords();
    RegisterEngineTypesDouble();
    InstallToolDoubles();
    InstallCodeGeneration();
  }
  ~CompileProgramTest() override {
    RemoveCodeGeneration();
    UnloadScriptPrograms();
  }
  static std::vector<std::string> Names(const std::vector<ClassDef*>& classes) {
    std::vector<std::string> names;
    for (ClassDef* cls : classes) names.push_back(cls->Name());
    return names;
  }
};

constexpr const char* kTwoClasses = R"(class Door
{
  static int opened;
  static { opened = 41; Print(opened); }
}
class Key
{
  static { Print(2); }
}
)";

TEST_F(CompileProgramTest, LoadsTheClassesAndRunsEachStaticConstructorOnce) {
  testing::internal::CaptureStdout();
  const std::vector<ClassDef*> classes = CompileProgram(kTwoClasses);
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(LoadedScriptClasses, classes);
  // Each ran once, in the order of the class table.
  std::vector<std::string> lines;
  for (ClassDef* cls : classes) lines.push_back(cls->Name() == "Door" ? "41" : "2");
  EXPECT_EQ(printed, lines[0] + "\n" + lines[1] + "\n");
}

TEST_F(CompileProgramTest, AFailingStaticConstructorEndsOnlyItself) {
  testsupport::TLogCapture log;
  testing::internal::CaptureStdout();
  const std::vector<ClassDef*> classes =
      CompileProgram("class Bad { int v; static Bad none; static { Print(none.v); } }\n"
                     "class Good { static { Print(5); } }\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "5\n");
  EXPECT_EQ(classes.size(), 2u);
  EXPECT_NE(log.Bytes().find("nullcheck fail"), std::string::npos) << log.Bytes();
}

TEST_F(CompileProgramTest, TwoProgramsLeaveBothClassSetsInOrder) {
  const std::vector<ClassDef*> first = CompileProgram("class One { static int F() { return 1; } }");
  const std::vector<ClassDef*> second = CompileProgram("class Two { } class Three { }");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 2u);
  std::vector<ClassDef*> both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(LoadedScriptClasses, both);
}

TEST_F(CompileProgramTest, CompileErrorsAreAllLoggedAndNothingLoads) {
  testsupport::TLogCapture log;
  EXPECT_TRUE(CompileProgram("class Bad\n{\n  int F() { return first; }\n  int G() { return second; }\n}\n").empty());
  EXPECT_TRUE(LoadedScriptClasses.empty());
  const std::string logged = log.Bytes();
  EXPECT_NE(logged.find("line 3: "), std::string::npos) << logged;
  EXPECT_NE(logged.find("line 4: "), std::string::npos) << logged;
  EXPECT_NE(logged.find("  int G() { return second; }\n"), std::string::npos) << logged;
  EXPECT_NE(logged.find("                   ######"), std::string::npos) << logged;
  // The failed run ends after a method taken as a value marked its tree.
  EXPECT_TRUE(CompileProgram("class Taken\n{\n  int M() { return 1; }\n  void N() { Func<int> f = M; int x = \"s\"; }\n}\n").empty());
  EXPECT_TRUE(LoadedScriptClasses.empty());
}

TEST_F(CompileProgramTest, ASyntaxErrorLoadsNothing) {
  testsupport::TLogCapture log;
  EXPECT_TRUE(CompileProgram("class { int }").empty());
  EXPECT_TRUE(LoadedScriptClasses.empty());
  EXPECT_NE(log.Bytes().find("line 1: "), std::string::npos);
}

struct TBlockCase {
  const char* text;
  bool ran;
  uint64_t value;
};

TEST_F(CompileProgramTest, ABlockRunsOnceAndTellsItsValueFromAFailure) {
  const TBlockCase cases[] = {
      {"return 3;", true, 3},
      // A real 0 is a result, not a failure.
      {"return 0;", true, 0},
      {"int n = 4; int m = n; n = 20; return n;", true, 20},
      {"return 1 +;", false, 0},
      {"int n = ;", false, 0},
      // A token after the block is an error, not dropped.
      {"return 1; }", false, 0},
      {"return missing;", false, 0},
  };
  for (const TBlockCase& each : cases) {
    testsupport::TLogCapture log;
    const TSourceRun run = CompileSourceAndRun(each.text);
    EXPECT_EQ(run.ran, each.ran) << each.text;
    EXPECT_EQ(run.value, each.value) << each.text;
    if (!each.ran) {
      EXPECT_NE(log.Bytes().find("line 1: "), std::string::npos) << each.text << "\n" << log.Bytes();
    }
  }
}

TEST_F(CompileProgramTest, AFailureInABlockEndsOnlyThatRun) {
  testsupport::TLogCapture log;
  const TSourceRun failed = CompileSourceAndRun("int[] a = null; return a[0];");
  EXPECT_NE(log.Bytes().find("nullcheck fail"), std::string::npos) << log.Bytes();
  EXPECT_FALSE(failed.ran);
  const TSourceRun next = CompileSourceAndRun("return 7;");
  EXPECT_TRUE(next.ran);
  EXPECT_EQ(next.value, 7u);
}

// Many tokens come before each failing statement: a position counted in tokens names no line.
TEST_F(CompileProgramTest, FailureTracesNameTheSourceLines) {
  {
    testsupport::TLogCapture log;
    CompileProgram("class Bad {\n  int v; static Bad none; static int a; static int b;\n  static {\n"
                   "    a = 1; b = 2; a = a + b;\n    Print(none.v);\n  }\n}\n");
    EXPECT_NE(log.Bytes().find(" line 5+"), std::string::npos) << log.Bytes();
  }
  testsupport::TLogCapture log;
  CompileSourceAndRun("int a = 1; int b = 2; int c = a + b;\nint[] none = null;\n\nreturn none[c];\n");
  EXPECT_NE(log.Bytes().find(" line 4+"), std::string::npos) << log.Bytes();
}

// The code holds its own copy of each literal's text: the tree may change or go first.
TEST_F(CompileProgramTest, StringLiteralsKeepTheirTextWhenTheTreeChanges) {
  const std::vector<ClassDef*> classes =
      CompileProgram("class Say { static void Hello() { printString(\"hello ${1} from the literal\"); } }\n");
  ASSERT_EQ(classes.size(), 1u);
  FunctionDef* hello = nullptr;
  for (NodePtr& node : classes[0]->methods) {
    auto& method = static_cast<FunctionDef&>(*node);
    if (method.name == "Hello") hello = &method;
    method.Visit(nullptr, [](INode*, INode* visited) {
      if (visited->kind == kStringNode) static_cast<StringNode*>(visited)->text.assign(300, 'x');
    });
  }
  ASSERT_TRUE(hello);
  testing::internal::CaptureStdout();
  RunScriptNative(CodeAddress(*hello));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello 1 from the literal\n");
}

}  // namespace
