// The parser over its golden cases, the language's syntax errors, and the front end's guards:
// nesting too deep for the stack, and hole expressions that run into the next hole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "script/frontend/nesting.h"
#include "script/frontend/parsedump.h"
#include "tests/script/quiet_parse.h"
#include "tests/support/test_paths.h"

namespace {

using P = OrvexParser;

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, so a missing golden file shows up as a difference from the dump.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Puts the syntax errors behind the tree, one "error: " line each, so a golden file fixes the
// reports as well as the tree.
std::string Dump(std::string_view text, EOrvexRule rule) {
  std::vector<std::string> errors;
  std::string dump = DumpParseTree(text, rule, &errors);
  for (const std::string& error : errors)
    dump += "error: " + error + "\n";
  return dump;
}

// Each folder is named after the entry rule its cases start with.
TEST(OrvexParserGolden, EveryCaseParsesAsItsGoldenTree) {
  // Counted because the loops below would pass without a single check if the folders were empty.
  int cases = 0;
  const auto root = std::filesystem::path(testsupport::SourceDir()) / "tests/script/parser_cases";
  for (const auto& folder : std::filesystem::directory_iterator(root)) {
    EOrvexRule rule;
    // The rule has no value until the lookup fills it in, so an unknown folder name must stop the
    // test here. A stray file next to the folders stops it as well.
    ASSERT_TRUE(OrvexRuleByName(folder.path().filename().string(), &rule)) << folder.path();
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      if (entry.path().extension() != ".ox")
        continue;
      // The golden tree lies beside its case under the same name, so a.ox is compared with a.tree.
      std::filesystem::path golden = entry.path();
      golden.replace_extension(".tree");
      EXPECT_EQ(Dump(ReadFile(entry.path()), rule), ReadFile(golden)) << entry.path();
      ++cases;
    }
  }
  EXPECT_GT(cases, 20);
}

// What the language rules out parses to a tree with the runtime's own report, never an
// exception.
TEST(OrvexParserErrors, RuledOutTextGivesTheRuntimesMessage) {
  // One text with the rule it starts from and words that its first error must contain. Later
  // errors are not compared, since they depend on how the parser recovers.
  struct TCase {
    EOrvexRule rule;
    const char* text;
    const char* message;  // the start of the first error
  };
  const auto unit = EOrvexRule::CompileUnit, block = EOrvexRule::BlockEof, type = EOrvexRule::TypeEof;
  // The wording follows how the runtime recovers. It says "missing" when it can go on as if the
  // token were there, as in "if a return;", where 'return' may follow the '{'. It says
  // "extraneous" when dropping one token is enough, and "mismatched" when neither helps. "No
  // viable alternative" means that no alternative could be chosen at all, as for "a + b;", which
  // fails at 'a+'.
  const TCase cases[] = {
      {unit, "enum E { }", "missing NAME at '}'"},
      {unit, "enum E { A, }", "missing NAME"},
      {unit, "enum E { A = -1 }", "extraneous input '-'"},
      {unit, "struct P { int f() { } }", "extraneous input ')'"},
      {unit, "class C : { }", "missing NAME at '{'"},
      {unit, "class C : A<int> { }", "mismatched input '<'"},
      {unit, "interface I { void f(int a) { } }", "mismatched input '{'"},
      {unit, "class A { } ; class B { }", "extraneous input ';'"},
      {unit, "class C { static virtual void f() { } }", "no viable alternative at input"},
      {unit, "class C { virtual T g<T>(T a) { } }", "no viable alternative at input"},
      {unit, "class C { var a; }", "mismatched input ';' expecting '='"},
      {unit, "class C { outlet static int x; }", "extraneous input 'static'"},
      {unit, "class C { int X { set; get; } }", "mismatched input 'set'"},
      {unit, "class C { ~Foo() { } }", "missing '{' at '('"},
      {unit, "class C { int[ ] a; }", "no viable alternative at input"},
      {type, "int x", "extraneous input 'x'"},
      {block, "a + b;", "no viable alternative at input 'a+'"},
      {block, "new Foo();", "mismatched input 'new'"},
      {block, "-x;", "mismatched input '-'"},
      {block, "yield;", "no viable alternative at input 'yield;'"},
      {block, "if a return;", "missing '{' at 'return'"},
      {block, "{ f(); }", "mismatched input '{'"},
      {block, "do { } while x", "missing ';' at '<EOF>'"},
      {block, "for (x in items) { }", "extraneous input 'in'"},
      {block, "for (i = 0; i < n; i += 2) { }", "missing NAME at '='"},
      {block, "switch v { case 1: case 2: f(); }", "mismatched input 'case'"},
      {block, "switch v { default: d(); case 1: f(); }", "mismatched input 'case'"},
      {block, "switch v { case x: f(); }", "mismatched input ':'"},
      {block, "switch v { case -1: f(); }", "extraneous input '-'"},
      {block, "switch v { case a + 1: f(); }", "mismatched input '+'"},
      {block, "switch v { case @\"x\": f(); }", "mismatched input '@\"'"},
      {block, "x **= 2;", "no viable alternative at input"},
      {block, "x >>>= 1;", "no viable alternative at input"},
      {block, "f(a,);", "mismatched input ')'"},
      {block, "x = new Foo { };", "mismatched input '{'"},
      {block, "x = new Foo { a = 1; };", "mismatched input '{'"},
      {block, "x = ref 5;", "mismatched input '5'"},
      {block, "x = a?.(x);", "extraneous input '('"},
      {block, "x = a?.[0];", "missing NAME at '['"},
      {block, "x = (x) => x;", "mismatched input '=>'"},
      {block, "x = [ ];", "no viable alternative at input"},
      {block, "x = [] (int a) => a;", "missing ';' at '('"},
      {block, "x = [1, 2: 3];", "mismatched input ':'"},
      {block, "x = [1,, 2];", "mismatched input ','"},
      {block, "x = new T().x;", "mismatched input '.'"},
      {block, "x = 5.x;", "mismatched input '.'"},
      {block, "x = +a;", "extraneous input '+'"},
      {block, "x = a++;", "extraneous input '++'"},
      {block, "try { } catch { }", "mismatched input 'try'"},
  };
  for (const TCase& c : cases) {
    TQuietParse parsed(c.text, c.rule);
    // Even a text with errors gives a tree, in contrast to one that is nested too deeply.
    ASSERT_NE(parsed.tree, nullptr) << c.text;
    ASSERT_FALSE(parsed.errors.empty()) << c.text;
    EXPECT_NE(parsed.errors.front().find(c.message), std::string::npos) << c.text << ": " << parsed.errors.front();
  }
}

// The runtime's SLL prediction turns these down; the front end's parse accepts them.
TEST(OrvexParserErrors, RangesAfterOperatorsParse) {
  for (const char* text : {"x = a + b...c;", "x = a...b...c;", "x = a * b..<c;"}) {
    TQuietParse parsed(text, EOrvexRule::BlockEof);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(parsed.errors.empty()) << text << ": " << parsed.errors.front();
    // No errors alone would not show that the dots were read as a range, so the tree has to hold a
    // range node.
    EXPECT_NE(parsed.First<P::ERangeContext>(), nullptr) << text;
  }
}

TEST(OrvexParserHoles, HolesThatRunTogetherAreSyntaxErrors) {
  struct TCase {
    const char* text;
    std::vector<std::string> errors;
  };
  // A hole runs on when the next one starts with something that could continue its expression: a
  // and -b read as a-b, a and .b as a.b, b and (c) as a call, a and [0] as an index. The report
  // stands at the second '${', with columns counted from 0, so in the first text it is column 9. A
  // blank between the holes, or a next hole that starts with a name, keeps them apart.
  const TCase cases[] = {
      {"x = \"${a}${-b}\";", {"line 1:9 the expression of a hole runs on into the next '${'"}},
      {"x = \"${a}${.b}${(c)}\";",
       {"line 1:9 the expression of a hole runs on into the next '${'",
        "line 1:14 the expression of a hole runs on into the next '${'"}},
      {"x = \"${a}${b}\";", {}},
      {"x = \"${a} ${-b}\";", {}},
      {"x = \"${f(\"${a}${b}\")}${c}\";", {}},
      {"x = \"${f(\"${a}${[0]}\")}\";", {"line 1:14 the expression of a hole runs on into the next '${'"}},
      {"x = \"${a | x}${-b}\";", {}},
  };
  for (const TCase& c : cases) {
    TQuietParse parsed(c.text, EOrvexRule::BlockEof);
    EXPECT_EQ(parsed.errors, c.errors) << c.text;
    // The reports also count as the parser's own syntax errors, so a caller that asks the parser
    // for its number sees them.
    EXPECT_EQ(parsed.parse.Parser().getNumberOfSyntaxErrors(), c.errors.size()) << c.text;
  }
}

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i)
    out += piece;
  return out;
}

// Each construct that recurses in the parser, as deep as the limit allows and one level more.
struct TNesting {
  const char* what;
  EOrvexRule rule;
  // Builds a source nested exactly the given number of levels. It is a plain function pointer, so
  // the lambdas in the table cannot capture anything.
  std::string (*text)(size_t levels);
};
// A string and its hole count as two levels, so the strings row uses n / 2 pairs and adds
// parentheses when n is odd: 101 levels are 50 pairs and one "(a)". In the template calls the "f<"
// is itself a level, which leaves n - 1 for "M<" but n closing signs.
const TNesting kNestings[] = {
    {"parentheses", EOrvexRule::BlockEof, [](size_t n) { return "x = " + Repeat("(", n) + "a" + Repeat(")", n) + ";"; }},
    {"arrays", EOrvexRule::BlockEof, [](size_t n) { return "x = " + Repeat("[", n) + "a" + Repeat("]", n) + ";"; }},
    {"maps", EOrvexRule::BlockEof, [](size_t n) { return "x = " + Repeat("[a: ", n) + "b" + Repeat("]", n) + ";"; }},
    {"blocks", EOrvexRule::BlockEof, [](size_t n) { return Repeat("if a {", n) + Repeat("}", n); }},
    {"strings", EOrvexRule::BlockEof,
     [](size_t n) { return "x = " + Repeat("\"${", n / 2) + (n % 2 ? "(a)" : "a") + Repeat("}\"", n / 2) + ";"; }},
    {"prefix operators", EOrvexRule::BlockEof, [](size_t n) { return "x = " + Repeat("- ", n) + "a;"; }},
    {"conditionals", EOrvexRule::BlockEof, [](size_t n) { return "x = " + Repeat("a ? ", n) + "b" + Repeat(" : c", n) + ";"; }},
    {"function literals", EOrvexRule::BlockEof, [](size_t n) { return "x = " + Repeat("y => ", n) + "1;"; }},
    {"type arguments", EOrvexRule::TypeEof, [](size_t n) { return Repeat("M<", n) + "int" + Repeat(">", n); }},
    {"template calls", EOrvexRule::BlockEof,
     [](size_t n) { return "a.f<" + Repeat("M<", n - 1) + "int" + Repeat(">", n) + "(x);"; }},
};

TEST(OrvexParserNesting, DeepestAllowedNestingParses) {
  for (const TNesting& nesting : kNestings) {
    // Exactly at the limit, so a guard that counts one level too many fails here.
    std::string text = nesting.text(kMaxScriptNesting);
    TQuietParse parsed(text, nesting.rule);
    ASSERT_NE(parsed.tree, nullptr) << nesting.what;
    EXPECT_TRUE(parsed.errors.empty()) << nesting.what << ": " << parsed.errors.front();
  }
}

TEST(OrvexParserNesting, DeeperNestingIsRefusedWithOneSyntaxError) {
  for (const TNesting& nesting : kNestings) {
    // One level past the limit tests the border, and 2000 tests a depth far beyond it, which must
    // be refused in the same way and not exhaust the stack.
    for (size_t levels : {kMaxScriptNesting + 1, size_t(2000)}) {
      TQuietParse parsed(nesting.text(levels), nesting.rule);
      // A refused text gives no tree at all, so callers must be ready for null here.
      EXPECT_EQ(parsed.tree, nullptr) << nesting.what;
      ASSERT_EQ(parsed.errors.size(), 1u) << nesting.what;
      // The number is written out, so a change of the limit has to be made here too.
      EXPECT_NE(parsed.errors[0].find("nesting deeper than 100 levels"), std::string::npos) << parsed.errors[0];
    }
  }
}

// Long flat texts are no nesting: sequences, chains and separate statements.
TEST(OrvexParserNesting, LongFlatTextsAreNotNesting) {
  // Each text opens far more than 100 constructs in total but stays shallow at every point. A
  // guard must therefore lower its count when a bracket closes, as in the 300 inner arrays that
  // are only two deep. It must also not take the 200 '<' comparisons, which no '>' closes, for
  // type arguments.
  const std::string texts[] = {
      "x = " + Repeat("a + ", 1000) + "b;",
      "x = " + Repeat("a < b && ", 200) + "c;",
      "x = a" + Repeat(".b(c)[d]", 300) + ";",
      Repeat("x = a ? b : c; y = z => -w; f((1), [2], \"${3}\"); ", 100),
      "x = [" + Repeat("[1, 2], ", 300) + "];",
  };
  for (const std::string& text : texts) {
    TQuietParse parsed(text, EOrvexRule::BlockEof);
    ASSERT_NE(parsed.tree, nullptr) << text.substr(0, 40);
    EXPECT_TRUE(parsed.errors.empty()) << text.substr(0, 40) << ": " << parsed.errors.front();
  }
}

}  // namespace
