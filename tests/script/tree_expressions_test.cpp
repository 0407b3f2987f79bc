// Expression trees beyond their golden dumps: interpolated strings against the pieces they were
// written from, floating literals under a comma-decimal locale, the expressions a hole drops,
// anonymous class names, and numbers at the edges of their widths.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <random>

#include "script/ast/class_def.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/tree_io.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"
#include "script/frontend/treedump.h"
#include "script/frontend/typekeywords.h"
#include "tests/script/built_trees.h"
#include "tests/support/support.h"

namespace {

using namespace testsupport;

class OrvexExpressions : public ::testing::Test {
protected:
  void SetUp() override { RegisterBuiltinTypeKeywords(); }
};

/// The value x = ...; assigns, from the first statement of a block.
INode* AssignedValue(TBuilt& built) {
  auto& statement = static_cast<AssignNode&>(*built.Root().statements.at(0));
  return statement.value.get();
}

/// One piece of a string literal as the check sees it: literal text, or an interpolated value
/// (a name, or an integer in a hole) with its format.
struct TPiece {
  bool text = true;
  std::string value;
  std::string format;
  bool operator==(const TPiece&) const = default;
};

/// Adjacent texts read as one.
void Append(std::vector<TPiece>& pieces, TPiece piece) {
  if (piece.text && piece.value.empty()) return;
  if (piece.text && !pieces.empty() && pieces.back().text) pieces.back().value += piece.value;
  else pieces.push_back(std::move(piece));
}

std::vector<TPiece> PiecesOf(const StringNode& node) {
  std::vector<TPiece> pieces;
  Append(pieces, {true, node.text, ""});
  EXPECT_EQ(node.parts.size(), node.formats.size());
  for (size_t i = 0; i < node.parts.size() && i < node.formats.size(); ++i) {
    const INode* part = node.parts[i].get();
    if (part->kind == kStringNode) {
      EXPECT_FALSE(static_cast<const StringNode*>(part)->text.empty()) << "an empty text piece";
      EXPECT_TRUE(node.formats[i].empty());
      pieces.push_back({true, static_cast<const StringNode*>(part)->text, ""});
    } else if (part->kind == kVarNode) {
      pieces.push_back({false, static_cast<const VarNode*>(part)->name, node.formats[i]});
    } else {
      pieces.push_back({false, std::to_string(static_cast<const IntNode*>(part)->value), node.formats[i]});
    }
  }
  return pieces;
}

// For random mixes of texts, escapes, "$$", names and holes, the node gives back what was
// written, in order, with each hole's format.
TEST_F(OrvexExpressions, InterpolatedStringsGiveBackTheirPieces) {
  std::mt19937 random(81);
  auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
  const std::string letters = "abcXYZ019 ,.-_!?";
  for (int round = 0; round < 300; ++round) {
    std::string source = "x = \"";
    std::vector<TPiece> expected;
    bool afterName = false;  // a name goes on through letters and digits that follow it
    for (int piece = pick(7); piece > 0; --piece) {
      switch (pick(5)) {
        case 0: {
          std::string text;
          for (int length = 1 + pick(6); length > 0; --length) text += letters[pick(static_cast<int>(letters.size()))];
          if (afterName) text.insert(text.begin(), ' ');
          source += text;
          Append(expected, {true, text, ""});
          afterName = false;
          break;
        }
        case 1:
          source += pick(2) ? "\\t" : "$$";
          Append(expected, {true, source.back() == 't' ? "\t" : "$", ""});
          afterName = false;
          break;
        case 2: {
          const std::string name = "n" + std::to_string(pick(100));
          source += "$" + name;
          Append(expected, {false, name, ""});
          afterName = true;
          break;
        }
        default: {
          const std::string value = pick(2) ? "h" + std::to_string(pick(100)) : std::to_string(pick(1000));
          const std::string format = pick(2) ? std::string() : std::string(pick(2) ? "F2" : "08x");
          source += "${" + value + (format.empty() ? "" : "|" + format) + "}";
          Append(expected, {false, value, format});
          afterName = false;
        }
      }
    }
    source += "\";";
    SCOPED_TRACE(source);
    TBuilt built(source, EOrvexRule::BlockEof);
    ASSERT_TRUE(built.errors.empty()) << built.errors.front();
    auto* node = AssignedValue(built);
    ASSERT_EQ(node->kind, kStringNode);
    EXPECT_EQ(PiecesOf(static_cast<StringNode&>(*node)), expected);
  }
}

// Only the first expression of a hole is taken; the check reports the rest instead of
// dropping them unseen.
TEST_F(OrvexExpressions, ExpressionsAfterTheFirstInAHoleAreReported) {
  const char* message = "an interpolation takes one expression, not a list";
  for (const auto& [text, reported] : {std::pair{"x = \"a${1, 2|d}\";", true}, {"x = \"a${1|d} $b\";", false}}) {
    SCOPED_TRACE(text);
    TBuilt built(text, EOrvexRule::BlockEof);
    ASSERT_TRUE(built.errors.empty());
    auto& string = static_cast<StringNode&>(*AssignedValue(built));
    EXPECT_EQ(string.unusedHoleExpressions, reported ? 1 : 0);
    ASSERT_EQ(string.parts.size(), reported ? 1u : 3u);
    EXPECT_EQ(string.formats[0], "d");
    VariablesStack context;
    string.TypeCheck(context);
    size_t found = 0;
    for (const CompileError& error : context.errors) found += error.message == message;
    EXPECT_EQ(found, reported ? 1u : 0u);
    EXPECT_EQ(static_cast<StringNode&>(*string.Clone({}, {})).unusedHoleExpressions, string.unusedHoleExpressions);
  }
}

/// Switches the process to a locale for a scope and back to "C" afterwards.
class TScopedLocale {
public:
  explicit TScopedLocale(const char* name) : set_(std::setlocale(LC_ALL, name) != nullptr) {}
  ~TScopedLocale() { std::setlocale(LC_ALL, "C"); }
  bool Set() const { return set_; }

private:
  bool set_;
};

// A comma-decimal locale changes what atof reads; the literals keep the C locale's values.
TEST_F(OrvexExpressions, FloatingLiteralsReadTheSameUnderACommaLocale) {
  const std::string text =
      "x = 1.5; x = 2.25d; x = 1e3; x = 0x1.8p1; x = 0x.Cp-2d; x = 3.14159265358979d; x = 1e999; x = 7.0e-3;";
  const std::string inC = DumpSyntaxTrees(text, EOrvexRule::BlockEof);
  TempDir folder;
  const std::string locales = folder.Path().string();
  CommandResult made = RunCommand("localedef -i de_DE -f UTF-8 " + ShellQuote(locales + "/de_DE.UTF-8") + " 2>&1");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ScopedEnvironment environment;
  environment.Set("LOCPATH", locales.c_str());
  TScopedLocale german("de_DE.UTF-8");
  ASSERT_TRUE(german.Set());
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  ASSERT_EQ(std::atof("1.5"), 1.0);  // what a locale-bound conversion makes of the literal
  EXPECT_EQ(DumpSyntaxTrees(text, EOrvexRule::BlockEof), inC);
  EXPECT_NE(inC.find("value 0x3fc00000"), std::string::npos);  // 1.5 as a float
}

/// The stored bytes of the creation x = new ... assigns.
std::string StoredCreation(const std::string& text) {
  TBuilt built(text, EOrvexRule::BlockEof);
  TreeStream stream;
  stream.records.push_back(std::move(static_cast<AssignNode&>(*built.Root().statements.at(0)).value));
  std::string bytes, error;
  EXPECT_TRUE(WriteTreeStream(stream, bytes, error)) << error;
  return bytes;
}

std::string AnonymousClassName(TBuilt& built, size_t statement) {
  auto& creation = static_cast<NewClassNode&>(*static_cast<AssignNode&>(*built.Root().statements.at(statement)).value);
  return TypeNameById(static_cast<ClassDef&>(*creation.classDef).nameId);
}

// Anonymous classes are numbered, not named after an address: distinct within the run, and a
// text compiled again from the start stores the same bytes.
TEST_F(OrvexExpressions, AnonymousClassNamesAreDistinctAndReproducible) {
  const std::string text = "x = new Base(1) { int n; void f() { } };";
  ResetAnonymousClassNumbers();
  const std::string first = StoredCreation(text);
  ResetAnonymousClassNumbers();
  EXPECT_EQ(StoredCreation(text), first);
  EXPECT_NE(first.find("Class0"), std::string::npos);

  ResetAnonymousClassNumbers();
  TBuilt two("x = new A() { int a; }; x = new A() { int a; };", EOrvexRule::BlockEof);
  TBuilt more("x = new A() { int a; };", EOrvexRule::BlockEof);
  EXPECT_EQ(AnonymousClassName(two, 0), "Class0");
  EXPECT_EQ(AnonymousClassName(two, 1), "Class1");
  EXPECT_EQ(AnonymousClassName(more, 0), "Class2");
}

// Values at the edges: wrapped integers, the infinities beyond a float's and a double's range
// (no undefined conversion on the way, under UBSan), and what lies just inside a float's.
TEST_F(OrvexExpressions, ExtremeNumbersWrapOrBecomeInfinite) {
  std::string hundred;  // 100 digits
  for (int i = 0; i < 10; ++i) hundred += "1234567890";
  struct TCase {
    std::string literal;
    std::string value;
  };
  const TCase cases[] = {
      {hundred, "IntNode -834729262"},  // Python's int(s) wrapped to 32 and 64 bits
      {hundred + "L", "Int64Node -5994306948999214382"},
      {"0xFFFFFFFFFFFFFFFFL", "Int64Node -1"},
      {"0x" + std::string(40, 'F'), "IntNode -1"},
      {"1e999", "FloatNode 0x7f800000"},
      {"1e999d", "DoubleNode 0x7ff0000000000000"},
      {"3.4028235e38", "FloatNode 0x7f7fffff"},  // the largest float, written rounded up
      {"3.4028236e38", "FloatNode 0x7f800000"},
      {"1e-999", "FloatNode 0x00000000"},
      {"0x1p-1074d", "DoubleNode 0x0000000000000001"},
      {"0x1p99999999999999999999d", "DoubleNode 0x7ff0000000000000"},
  };
  for (const TCase& entry : cases) {
    SCOPED_TRACE(entry.literal);
    std::string dump = DumpSyntaxTrees("x = " + entry.literal + ";", EOrvexRule::BlockEof);
    const std::string kind = entry.value.substr(0, entry.value.find(' '));
    const std::string value = entry.value.substr(kind.size() + 1);
    EXPECT_EQ(dump.find("error:"), std::string::npos) << dump;
    EXPECT_NE(dump.find("value " + kind), std::string::npos) << dump;
    EXPECT_NE(dump.find("  value " + value + "\n"), std::string::npos) << dump;
  }
}

}  // namespace

namespace {

// Printed back as source, operators read as the method calls they are built as.
TEST_F(OrvexExpressions, ExpressionsPrintBackAsSource) {
  const std::pair<const char*, const char*> cases[] = {
      {"x = a + b * c;", "x = a.Add(b.Mul(c))"},
      {"x = -f(1, y)[i].m;", "x = f(1, y)[i].m.Neg()"},
      {"x = c ? a?.b : d ?? e;", "x = c ? a?.b : d ?? e"},
      {"x = ..<n; x = a..>b; x = n...;", "x = ..<n;\nx = a..>b;\nx = n..."},
      {"x = [1, 2]; x = [k: v, l: w]; x = [:];", "x = [1, 2];\nx = [k : v, l : w];\nx = [:]"},
      {"f([weak a] (int n) => n);", "f([a] (int n) { return n})"},
      {"x = new Point(1, 2) { x = 3 };", "x = new Point(1, 2){ ...}"},
      {"x = /a+/g;", "x = new Regex(\"a+\", \"g\")"},
  };
  for (const auto& [text, printed] : cases) {
    TBuilt built(text, EOrvexRule::BlockEof);
    ASSERT_TRUE(built.errors.empty()) << text;
    EXPECT_EQ(built.Root().ToString(0), std::string(printed) + ";\n") << text;
  }
  // The stored form (orvex-ast --store, read by oxtree) reads back to the same trees.
  std::string bytes, error;
  ASSERT_TRUE(StoreSyntaxTrees("g(a ?? [1]);", EOrvexRule::BlockEof, bytes, error))
      << error;
  TreeStream stream;
  ASSERT_TRUE(ReadTreeStream(bytes, stream, error)) << error;
  ASSERT_EQ(stream.records.size(), 1u);
  EXPECT_EQ(stream.records[0]->ToString(0), "g(a ?? [1]);\n");
  EXPECT_FALSE(StoreSyntaxTrees("x = ;", EOrvexRule::BlockEof, bytes, error));
  EXPECT_EQ(error.rfind("error: ", 0), 0u) << error;
}

}  // namespace
