// The tree creator over its golden dumps, its visit order, the partial trees of the parser's
// error corpus, an exception inside a visit, and trees too long or too deep to recurse over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/frontend/tokentables.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/treecreator_results.h"
#include "script/frontend/treedump.h"
#include "script/frontend/typekeywords.h"
#include "tests/script/built_trees.h"
#include "tests/script/quiet_parse.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

using namespace testsupport;

namespace fs = std::filesystem;

class OrvexTrees : public ::testing::Test {
protected:
  void SetUp() override { RegisterBuiltinTypeKeywords(); }
};

// Each folder is named after the entry rule its cases start with.
TEST_F(OrvexTrees, EveryCaseBuildsAsItsGoldenDump) {
  int cases = 0;
  for (const auto& folder : fs::directory_iterator(fs::path(testsupport::SourceDir()) / "tests/script/tree_cases")) {
    EOrvexRule rule;
    ASSERT_TRUE(OrvexRuleByName(folder.path().filename().string(), &rule)) << folder.path();
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      if (entry.path().extension() != ".ox") continue;
      fs::path golden = entry.path();
      golden.replace_extension(".ast");
      ResetAnonymousClassNumbers();  // the goldens name them from 0
      EXPECT_EQ(DumpSyntaxTrees(ReadFileBytes(entry.path().string()), rule), ReadFileBytes(golden.string()))
          << entry.path();
      ++cases;
    }
  }
  EXPECT_GE(cases, 24);
}

TEST_F(OrvexTrees, KeywordsNameTheirKinds) {
  const std::pair<const char*, int> rows[] = {
      {"void", 0},  {"any", 3},    {"int", 5},    {"string", 11}, {"char", 6},        {"bool", 4},
      {"float", 7}, {"double", 8}, {"long", 9},   {"Array", 14},  {"Func", 18},       {"MemFuncPtr", 17},
      {"FuncPtr", 16}, {"range", 19}, {"byte", 22}, {"IntPtr", 21}};
  for (const auto& [name, kind] : rows) {
    const auto* entry = BuiltinTypeKeywords().Find(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->value, kind) << name;
  }
  EXPECT_EQ(BuiltinTypeKeywords().Count(), 16);
  EXPECT_EQ(BuiltinTypeKeywords().Find("Int"), nullptr);
}

// Records the names the runtime's dispatch reaches, in order.
class TOrderCreator : public OrvexTreeCreator {
public:
  antlrcpp::Any visit(antlr4::tree::ParseTree* tree) override {
    if (auto* name = dynamic_cast<OrvexParser::FvarContext*>(tree)) order += name->getText();
    return OrvexTreeCreator::visit(tree);
  }
  std::string order;
};

TEST_F(OrvexTrees, PartsAreVisitedInTheirOrder) {
  struct TCase {
    const char* text;
    const char* order;
  };
  const TCase cases[] = {
      {"t += v;", "vt"},                           // a compound assignment: the value first
      {"t = v;", "tv"},                            // a plain one: the target first
      {"s++;", "s"},
      {"for (int i = a; c; s++) { b; }", "sacb"},  // step, initializer, condition, body
      {"for (; c; s = v) { b; }", "svcb"},
      {"while c { b; }", "cb"},
      {"do { b; } while c;", "cb"},
      {"if c { b; } else if d { e; } else { g; }", "cbdeg"},
      {"x = l + r;", "xrl"},                       // an operator: its right operand first
      {"x = l < r;", "xrl"},
      {"x = l && r;", "xrl"},
      {"x = a + b * c;", "xcba"},
      {"x = c ? t : f;", "xctf"},
      {"x = l ?? r;", "xlr"},
      {"x = l...r;", "xlr"},
      {"x = [k: v, l: w];", "xkvlw"},
  };
  for (const TCase& entry : cases) {
    TQuietParse parsed(entry.text, EOrvexRule::Block);
    ASSERT_TRUE(parsed.errors.empty()) << entry.text;
    TOrderCreator creator;
    creator.visit(parsed.tree);
    EXPECT_EQ(creator.order, entry.order) << entry.text;
  }
}

TEST_F(OrvexTrees, TypeNameTokensRecordTheirTypesWithoutRef) {
  TokenTypeTable().Clear();
  TQuietParse parsed("ref Map<string,int[]>[]", EOrvexRule::TypeEof);
  OrvexTreeCreator creator;
  bpType type = creator.visit(parsed.tree).as<bpType>();
  EXPECT_EQ(type.kind, kArrayKind);
  EXPECT_EQ(type.isRef, 1);
  EXPECT_EQ(TokenTypeTable().Count(), 3u);
  const auto* map = TokenTypeTable().Find(1);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->value.isRef, 0);
  EXPECT_EQ(map->value.ToString(), "Map<string,int[]>[]");
}

// A case value cannot hold an interpolation: the node says so, for the check to report.
TEST_F(OrvexTrees, StringCaseValuesMarkADroppedInterpolation) {
  TBuilt built("switch x { case \"a${b}c\": f(); case \"plain\": g(); }", EOrvexRule::BlockEof);
  ASSERT_TRUE(built.errors.empty()) << built.errors.front();
  auto& node = static_cast<SwitchNode&>(*built.Root().statements.at(0));
  auto& interpolated = static_cast<StringNode&>(*node.caseValues.at(0).at(0));
  auto& plain = static_cast<StringNode&>(*node.caseValues.at(1).at(0));
  EXPECT_EQ(interpolated.text, "ac");
  EXPECT_EQ(interpolated.droppedInterpolation, 1);
  EXPECT_EQ(plain.droppedInterpolation, 0);
}

// Recovery leaves contexts half filled; every file of the parser's and the lexer's cases
// builds without an exception (and, under the sanitisers, without a leak or a bad read).
TEST_F(OrvexTrees, PartialTreesOfTheErrorCorpusBuild) {
  int files = 0;
  const fs::path root = fs::path(testsupport::SourceDir()) / "tests/script";
  for (const char* corpus : {"parser_cases", "lexer_cases", "tree_cases"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / corpus)) {
      if (entry.path().extension() != ".ox") continue;
      std::string text = ReadFileBytes(entry.path().string());
      for (EOrvexRule rule : {EOrvexRule::CompileUnit, EOrvexRule::BlockEof, EOrvexRule::TypeEof,
                              EOrvexRule::TypeList, EOrvexRule::Block}) {
        EXPECT_NO_THROW(TBuilt(text, rule)) << entry.path();
      }
      ++files;
    }
  }
  EXPECT_GT(files, 50);
}

// The generated 8,800-line corpus builds whole: nothing refused, every definition present (the
// lexer's own reports on the corpus are no concern here).
TEST_F(OrvexTrees, TheCorpusBuildsWhole) {
  std::string corpus = ReadFileBytes(ORVEX_CORPUS);
  ASSERT_GT(corpus.size(), 100000u);
  TBuilt built(corpus, EOrvexRule::CompileUnit);
  for (const std::string& error : built.errors) EXPECT_EQ(error.find("nesting"), std::string::npos) << error;
  ASSERT_TRUE(built.result.is<CompileResult>());
  const CompileResult& unit = built.result.as<CompileResult>();
  EXPECT_GT(unit.classes.size() + unit.enums.size() + unit.extensions.size(), 10u);
  for (const auto& definition : unit.classes) EXPECT_NE(definition, nullptr);
}

TEST_F(OrvexTrees, MissingPartsGiveTheirEmptyResults) {
  // Recovery makes up the missing parameter name: it reads as missing, ranged by its context.
  TBuilt parameter("interface I { void f(x); } class { }", EOrvexRule::CompileUnit);
  ASSERT_EQ(parameter.errors.size(), 2u);
  auto& unit = parameter.result.as<CompileResult>();
  ASSERT_EQ(unit.classes.size(), 2u);
  auto& method = static_cast<IFunctionDef&>(*unit.classes[0]->interfaceMethods.at(0));
  ASSERT_EQ(method.parameters.size(), 2u);  // "this", then the parameter without a name
  auto& unnamed = static_cast<bpParam&>(*method.parameters[1]);
  EXPECT_EQ(unnamed.name, "");
  EXPECT_EQ(unnamed.range.firstToken, 6);
  EXPECT_EQ(unit.classes[1]->nameId, -1);

  TBuilt branch("if a;", EOrvexRule::BlockEof);
  auto& first = static_cast<BranchNode&>(*branch.Root().statements.at(0));
  ASSERT_NE(first.thenBlock, nullptr);
  EXPECT_EQ(first.thenBlock->kind, kBlockNode);
  EXPECT_EQ(first.thenBlock->range.firstToken, -1);
}

// The runtime's Any throws on a read of another kind; pointer reads test first and yield none.
TEST_F(OrvexTrees, PointerReadsOfForeignResultsYieldNone) {
  antlrcpp::Any empty, list = NodeList(), number = 0L, node = NodePtr(MakeNode<VarNode>());
  for (antlrcpp::Any* foreign : {&empty, &list, &number}) {
    EXPECT_THROW(foreign->as<NodePtr>(), std::bad_cast);
    EXPECT_EQ(TakeNode(std::move(*foreign)), nullptr);
    EXPECT_EQ(TakeOwned<FunctionDef>(std::move(*foreign)), nullptr);
  }
  EXPECT_EQ(TakeOwned<FunctionDef>(std::move(node)), nullptr);  // a node is read as a node only
  EXPECT_NE(TakeNode(std::move(node)), nullptr);
  EXPECT_THROW(TakeValue<NodeList>(std::move(number)), std::bad_cast);
}

class TThrowingCreator : public OrvexTreeCreator {
public:
  antlrcpp::Any visitT_int(OrvexParser::T_intContext* context) override {
    if (context->getText() == "3") throw std::runtime_error("inside a visit");
    return OrvexTreeCreator::visitT_int(context);
  }
};

// What results already hold is freed on the way out (LeakSanitizer watches this binary).
TEST_F(OrvexTrees, AnExceptionInsideAVisitLeavesNothingBehind) {
  TQuietParse parsed("class A { int a = 1; } class B { void f() { x = 2; y += 3; } } enum E { Z }",
                     EOrvexRule::CompileUnit);
  ASSERT_TRUE(parsed.errors.empty());
  TThrowingCreator creator;
  EXPECT_THROW(creator.visit(parsed.tree), std::runtime_error);
}

size_t DeepCount() {
  const char* count = std::getenv("ORVEX_DEEP_COUNT");
  return count ? std::strtoul(count, nullptr, 10) : 5000;
}

std::string Repeat(const std::string& text, size_t count) {
  std::string out;
  out.reserve(text.size() * count);
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

TEST_F(OrvexTrees, LongBlocksBuildInFull) {
  TBuilt built(Repeat("x;\n", DeepCount()), EOrvexRule::BlockEof);
  ASSERT_TRUE(built.errors.empty());
  EXPECT_EQ(built.Root().statements.size(), DeepCount());
}

// The parser nests these to the left without brackets; the creator refuses them with the
// front end's depth error at their first token instead of overflowing the stack.
TEST_F(OrvexTrees, LeftNestedChainsTooDeepAreRefused) {
  const std::string texts[] = {"x = a" + Repeat(" + a", DeepCount()) + ";", "x = a" + Repeat(".b", DeepCount()) + ";",
                               "f()" + Repeat("()", DeepCount()) + ";"};
  for (const std::string& text : texts) {
    TBuilt built(text, EOrvexRule::BlockEof);
    ASSERT_EQ(built.errors.size(), 1u) << text.substr(0, 12);
    EXPECT_NE(built.errors[0].find("nesting deeper than 1000 levels"), std::string::npos) << built.errors[0];
    EXPECT_FALSE(built.result.isNotNull());
  }
  TBuilt shallow("x = a" + Repeat(".b", 900) + ";", EOrvexRule::BlockEof);
  EXPECT_TRUE(shallow.errors.empty());
  EXPECT_TRUE(shallow.result.is<CompileResult>());
}

}  // namespace
