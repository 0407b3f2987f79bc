// The generated parser against its tables, its visitor interface and its context contract.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "script/grammar/OrvexParserVisitor.h"
#include "tests/script/quiet_parse.h"
#include "tests/support/test_paths.h"

namespace {

using P = OrvexParser;

// Gives an empty string when the file cannot be opened, which the tests then notice as a missing
// section or an empty list of names.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}
// Set before main runs, as a namespace-level object. The folder is in the build tree because the
// files read from it are generated.
const std::string kGrammarDir = testsupport::BinaryDir() + "/script/grammar/";

// The visitor's operations in their declaration order, typed from the language's definition.
#define ORVEX_VISITS(X) \
  X(CompileUnit) X(TypeList) X(TypeEof) X(BlockEof) X(EnumDef) X(Enumlist) X(EnumValue) X(StructDef) \
  X(ClassDef) X(InterfaceDef) X(ExtensionDef) X(Ifunction) X(Variable) X(Variableinner_var) \
  X(Variableinner_type) X(Classfield) X(Setvariable) X(Function) X(Tplfunction) X(Constructor) \
  X(Subconstructor) X(Paramlist) X(Namelist) X(Typelist) X(Param) X(Arrs) X(Type) X(Block) X(Return) \
  X(Vardef) X(Outerfunctioncall) X(Break) X(Continue) X(Dowhile) X(While) X(If) X(Foreach) X(For) \
  X(Switch) X(Assign) X(PostOp) X(Elseif) X(T_case) X(Default_case) X(T_case_values) X(T_case_value) \
  X(Assigntoken) X(Explist) X(EOptional) X(ETernary) X(EBitOr) X(EBitShift) X(EUnaryPost) X(ETable) \
  X(EFuncDef) X(ERange) X(ENew) X(EFuncCall) X(EAddSub) X(EArray) X(EAnd) X(EFalse) X(EBitXor) X(ETrue) \
  X(EInt) X(EDouble) X(EOr) X(EIs) X(EMulDiv) X(EUnary) X(EAs) X(ENull) X(ERefFuncCall) X(EComp) \
  X(EBitAnd) X(Fdefault) X(EOneChar) X(Fvar) X(EInterpolatedVString) X(Fexp) X(EOptChain) \
  X(IndexNameOrVar) X(ERegex) X(EInterpolatedString) X(Fcall) X(IndexExp) X(Functiondef) X(Capturelist) \
  X(Capture) X(Tableconstructor) X(Arrayconstructor) X(Entrylist) X(Entry) X(Fieldlist) X(Field) \
  X(OperatorComparison) X(OperatorAddSub) X(OperatorMulDivMod) X(OperatorShift) X(OperatorUnary) \
  X(OperatorUnaryPostStat) X(OperatorUnaryPost) X(OperatorRange) X(Interpolated_regular_string) \
  X(Interpolated_verbatim_string) X(Interpolated_regular_string_part) X(Interpolated_verbatim_string_part) \
  X(Interpolated_string_expression) X(T_int) X(T_double)

// Implements every operation (so the interface is concrete with all 110) and records each call.
class TRecordingVisitor : public OrvexParserVisitor {
public:
  // Names in the order of the calls, each parent before its children, because a call is recorded
  // before it goes down.
  std::vector<std::string> visits;
// The override makes a name in the list without a matching operation a compile error. Going on
// into the children is what lets one accept on the root record the whole tree.
#define ORVEX_RECORD(name)                                       \
  antlrcpp::Any visit##name(P::name##Context* context) override { \
    visits.push_back(#name);                                     \
    return visitChildren(context);                               \
  }
  ORVEX_VISITS(ORVEX_RECORD)
#undef ORVEX_RECORD
};

// A visitor of another kind: contexts must only visit their children for it.
class TForeignVisitor : public antlr4::tree::AbstractParseTreeVisitor {
public:
  // Counts leaves only. The class does not derive from the parser's own visitor interface, so a
  // context finds no operation of its own to call on it.
  int terminals = 0;
  antlrcpp::Any visitTerminal(antlr4::tree::TerminalNode*) override {
    ++terminals;
    return defaultResult();
  }
};

TEST(OrvexParserTables, RuntimeReadsTheGeneratedMachine) {
  // An empty text is enough, as only the parser object and its tables are wanted.
  TQuietParse parsed("", EOrvexRule::CompileUnit);
  P& parser = parsed.parse.Parser();
  const antlr4::atn::ATN& atn = parser.getATN();
  // These counts hold for the grammar as it stands. A new rule or token changes them, and they
  // have to be updated together with it.
  EXPECT_EQ(atn.states.size(), 969u);
  EXPECT_EQ(atn.ruleToStartState.size(), 64u);
  EXPECT_EQ(atn.getNumberOfDecisions(), 104u);
  EXPECT_EQ(atn.maxTokenType, 117u);
  EXPECT_TRUE(atn.ruleToStartState[P::RuleExp]->isLeftRecursiveRule);
  EXPECT_TRUE(atn.ruleToStartState[P::RuleFunctioncallOrIndex]->isLeftRecursiveRule);
  // The serialized machine, as the tool also writes it into its interpreter file.
  std::string interp = ReadFile(kGrammarDir + "OrvexParser.interp");
  // The marker is six characters long with its two line breaks, so the list of numbers starts six
  // further on.
  size_t atnLine = interp.find("\natn:\n");
  ASSERT_NE(atnLine, std::string::npos);
  std::string words = interp.substr(atnLine + 6);
  // The numbers are separated by commas, so there is one more number than there are commas.
  EXPECT_EQ(std::count(words.begin(), words.end(), ',') + 1, 8783);

  ASSERT_EQ(parser.getRuleNames().size(), 64u);
  // Rule indexes are positions in this list: 38 here is the index that expression contexts report
  // in a later test.
  EXPECT_EQ(parser.getRuleNames()[38], "exp");
  EXPECT_EQ(parser.getRuleNames()[0], "compileUnit");
  EXPECT_EQ(parser.getRuleNames()[63], "t_double");
  EXPECT_EQ(parser.getGrammarFileName(), "OrvexParser.g4");
  // Token types run from 0 to 117, with 0 standing for the invalid one, hence 118 names.
  ASSERT_EQ(parser.getTokenNames().size(), 118u);
  EXPECT_EQ(parser.getTokenNames()[0], "<INVALID>");
  EXPECT_EQ(parser.getTokenNames()[5], "';'");
  EXPECT_EQ(parser.getTokenNames()[93], "NAME");
  EXPECT_EQ(parser.getTokenNames()[117], "'}}'");
  EXPECT_EQ(parser.getVocabulary().getMaxTokenType(), 117u);
}

TEST(OrvexParserTables, PredicatesTestTheOperatorLevels) {
  TQuietParse parsed("x = a;", EOrvexRule::BlockEof);
  P& parser = parsed.parse.Parser();
  // With no precedence on the stack every level holds; other rules and indexes are always true.
  EXPECT_TRUE(parser.sempred(nullptr, 5, 0));
  EXPECT_TRUE(parser.sempred(nullptr, P::RuleExp, 15));
  EXPECT_TRUE(parser.sempred(parsed.tree, P::RuleExp, 0));
  EXPECT_TRUE(parser.sempred(parsed.tree, P::RuleFunctioncallOrIndex, 18));
}

TEST(OrvexParserVisitorInterface, OperationsFollowTheDefinitionsOrder) {
  std::string header = ReadFile(kGrammarDir + "OrvexParserVisitor.h");
  // The group catches the part of the name after "visit", the same form as in the list above.
  std::regex visit("virtual antlrcpp::Any visit([A-Za-z_]*)");
  std::vector<std::string> declared;
  // The iterator points into the header text, so that text must stay in a variable for the whole
  // loop.
  for (auto it = std::sregex_iterator(header.begin(), header.end(), visit); it != std::sregex_iterator(); ++it)
    declared.push_back((*it)[1]);
// Turns each entry into a quoted name and a comma. The comma after the last one is allowed in an
// initializer list.
#define ORVEX_NAME(name) #name,
  const std::vector<std::string> expected = {ORVEX_VISITS(ORVEX_NAME)};
#undef ORVEX_NAME
  EXPECT_EQ(expected.size(), 110u);
  // Compares order as well as names, so swapping two operations fails too.
  EXPECT_EQ(declared, expected);
}

// accept calls exactly the operation of the context's own class; a foreign visitor gets the
// children, the same as for the three rule contexts of the labelled rules.
TEST(OrvexParserContexts, AcceptDispatchesByClass) {
  TQuietParse parsed("class C { int f() { return a - b; } }", EOrvexRule::CompileUnit);
  ASSERT_TRUE(parsed.errors.empty());
  TRecordingVisitor recorder;
  parsed.tree->accept(&recorder);
  // The minus gives EAddSub, then its left side, its operator and its right side. A plain name
  // such as a is an Fvar inside an EFuncCall. Paramlist appears although the function has no
  // parameters, so that context is there even when it is empty.
  const std::vector<std::string> expected = {"CompileUnit", "ClassDef", "Function", "Type", "Paramlist", "Block",
                                             "Return", "EAddSub", "EFuncCall", "Fvar", "OperatorAddSub",
                                             "EFuncCall", "Fvar"};
  EXPECT_EQ(recorder.visits, expected);
  // Cleared so that front() shows the first call of the second accept and not CompileUnit from the
  // first. Accepting on an inner context starts at that context.
  recorder.visits.clear();
  parsed.First<P::EAddSubContext>()->accept(&recorder);
  EXPECT_EQ(recorder.visits.front(), "EAddSub");

  TForeignVisitor foreign;
  parsed.tree->accept(&foreign);
  // Fifteen tokens from "class" to the last brace and the end of input make 16.
  EXPECT_EQ(foreign.terminals, 16);  // every token, the end of input included
}

TEST(OrvexParserContexts, EveryClassReportsTheIndexOfItsRule) {
  // Written to hold at least one of each context in the table: the map gives the table, the field
  // and the double, and the returned string gives the interpolated parts.
  TQuietParse parsed("class C { int f() { for x in a { y = [1: 2.5]; } if b { } return \"${c}\"; } }",
                     EOrvexRule::CompileUnit);
  ASSERT_TRUE(parsed.errors.empty());
  struct TCase {
    antlr4::ParserRuleContext* context;
    size_t rule;
  };
  // Contexts of labelled alternatives report the index of the rule they belong to. So foreach, if
  // and return all give 28, and a call and a table both give 38. Code that needs to tell them
  // apart must look at the class, not the index.
  const TCase cases[] = {
      {parsed.First<P::CompileUnitContext>(), 0},   {parsed.First<P::ClassDefContext>(), 8},
      {parsed.First<P::FunctionContext>(), 17},     {parsed.First<P::BlockContext>(), 27},
      {parsed.First<P::ForeachContext>(), 28},      {parsed.First<P::IfContext>(), 28},
      {parsed.First<P::ReturnContext>(), 28},       {parsed.First<P::EFuncCallContext>(), 38},
      {parsed.First<P::ETableContext>(), 38},       {parsed.First<P::FvarContext>(), 39},
      {parsed.First<P::EInterpolatedStringContext>(), 39}, {parsed.First<P::FieldContext>(), 48},
      {parsed.First<P::Interpolated_string_expressionContext>(), 61}, {parsed.First<P::T_doubleContext>(), 63},
  };
  for (const TCase& c : cases) {
    ASSERT_NE(c.context, nullptr) << c.rule;
    EXPECT_EQ(c.context->getRuleIndex(), c.rule);
  }
}

TEST(OrvexParserContexts, ErrorBeforeTheAlternativeLeavesTheRuleContext) {
  // The parser fails while it is still choosing an alternative, so no labelled context takes the
  // place of the plain one.
  TQuietParse parsed("a + b;", EOrvexRule::BlockEof);
  ASSERT_FALSE(parsed.errors.empty());
  P::StatContext* stat = parsed.First<P::StatContext>();
  ASSERT_NE(stat, nullptr);
  // Compares the exact class. A labelled context derives from StatContext, so finding one through
  // the base type would not prove that it is the base itself.
  EXPECT_EQ(typeid(*stat), typeid(P::StatContext));
  EXPECT_NE(stat->exception, nullptr);
  TRecordingVisitor recorder;
  stat->accept(&recorder);
  // The plain context has no operation on the visitor, so accept goes straight to the children,
  // and none of them records a call.
  EXPECT_TRUE(recorder.visits.empty());
}

TEST(OrvexParserContexts, IndexedAccessorsPastTheEndGiveNull) {
  // Two statements and two arguments, so index 1 is the last valid one in both lists and 2 is the
  // first past the end.
  TQuietParse parsed("f(a, b); g();", EOrvexRule::BlockEof);
  P::BlockContext* block = parsed.First<P::BlockContext>();
  EXPECT_NE(block->stat(1), nullptr);
  EXPECT_EQ(block->stat(2), nullptr);
  EXPECT_EQ(parsed.First<P::ExplistContext>()->exp(2), nullptr);
  // An empty text still gives a block context, with an empty list of statements.
  TQuietParse empty("", EOrvexRule::BlockEof);
  EXPECT_TRUE(empty.First<P::BlockContext>()->stat().empty());
  EXPECT_EQ(empty.First<P::BlockContext>()->stat(0), nullptr);
}

// Labels are either tokens or contexts, hence two overloads. An unset label reads "(null)", which
// differs from a context that matched no tokens and reads as an empty string.
std::string Text(antlr4::Token* token) { return token ? token->getText() : "(null)"; }
// The text of a context is its tokens joined without the blanks between them, so "A = 1" reads
// "A=1" in the expected values.
std::string Text(antlr4::ParserRuleContext* context) { return context ? context->getText() : "(null)"; }

// The element labels the tree creator reads: set exactly when their element was matched.
TEST(OrvexParserContexts, LabelsTellPresence) {
  struct TCase {
    const char* text;
    EOrvexRule rule;
    // Turns the labels of one parsed text into a single string, so a row can check several labels
    // and their absence in one comparison.
    std::function<std::string(const TQuietParse&)> read;
    const char* expected;
  };
  auto unit = EOrvexRule::CompileUnit, block = EOrvexRule::BlockEof;
  // Each row pairs forms in which a label is set with forms in which it must stay null.
  const TCase cases[] = {
      {"sealed class C<T> : Base, IThing { }", unit, [](const TQuietParse& p) {
         // The base classes and interfaces come under one label, in source order, with nothing
         // that tells them apart.
         auto* c = p.First<P::ClassDefContext>();
         return Text(c->sealedKw) + " " + Text(c->name) + " " + Text(c->templateNames) + " " + Text(c->baseNames);
       }, "sealed C T Base,IThing"},
      {"class C { }", unit, [](const TQuietParse& p) {
         auto* c = p.First<P::ClassDefContext>();
         return Text(c->sealedKw) + " " + Text(c->templateNames) + " " + Text(c->baseNames);
       }, "(null) (null) (null)"},
      {"struct S<T> { T x; }", unit, [](const TQuietParse& p) { return Text(p.First<P::StructDefContext>()->templateNames); }, "T"},
      {"enum E { A = 1 }", unit, [](const TQuietParse& p) {
         auto* e = p.First<P::EnumDefContext>();
         return Text(e->name) + " " + Text(e->values) + " " + Text(p.First<P::EnumValueContext>()->name);
       }, "E A=1 A"},
      {"class C { Foo(int a) : Base(a) { } ~Foo { } static { } }", unit, [](const TQuietParse& p) {
         // The three forms share one context class, and which of the three labels is set tells
         // them apart: Foo sets the name, ~Foo the destructor name, and the static block the
         // keyword.
         std::string out;
         for (auto* c : p.All<P::ConstructorContext>())
           out += Text(c->name) + "/" + Text(c->destructorName) + "/" + Text(c->staticKw) + " ";
         auto* sub = p.First<P::SubconstructorContext>();
         return out + Text(sub->name) + "(" + Text(sub->args) + ")";
       }, "Foo/(null)/(null) (null)/Foo/(null) (null)/(null)/static Base(a)"},
      {"class C { unowned int a; weak var b = c; static outlet int d; }", unit, [](const TQuietParse& p) {
         // Six labels are printed without separators. A weak or unowned before a type and one
         // before var have labels of their own, so "weak var b" fills the sixth place and not the
         // fourth.
         std::string out;
         for (auto* v : p.All<P::VariableContext>())
           out += Text(v->staticKw) + Text(v->outletKw) + Text(v->unownedKw) + Text(v->weakKw) + Text(v->varUnownedKw) +
                  Text(v->varWeakKw) + " ";
         return out;
       }, "(null)(null)unowned(null)(null)(null) (null)(null)(null)(null)(null)weak staticoutlet(null)(null)(null)(null) "},
      {"class C { int X => 1; int Y { get => a; set; } = 2; int Z { get { r(); } set { s(); } } }", unit,
       [](const TQuietParse& p) {
         // The short form X => 1 sets only the body expression. For Y, "set;" sets the keyword but
         // no block, so the keyword has to be tested to see whether a setter exists. Z has blocks
         // for both.
         std::string out;
         for (auto* f : p.All<P::ClassfieldContext>())
           out += Text(f->bodyExp) + "," + Text(f->getExp) + "," + Text(f->getBlock) + "," + Text(f->setKw) + "," +
                  Text(f->setBlock) + "," + Text(f->initExp) + " ";
         return out;
       }, "1,(null),(null),(null),(null),(null) (null),a,(null),set,(null),2 (null),(null),r();,set,s();,(null) "},
      {"class C { static ref int f(ref int a, ref ref int b) { } }", unit, [](const TQuietParse& p) {
         // A first ref before a parameter belongs to the parameter and a second one to its type,
         // so "ref int a" gives ref+(null) and "ref ref int b" gives ref+ref.
         auto* f = p.First<P::FunctionContext>();
         std::string out = Text(f->staticKw) + Text(f->virtualKw) + Text(f->refKw) + " " + Text(f->returnType) + " " +
                           Text(f->name) + " |";
         for (auto* param : p.All<P::ParamContext>())
           out += " " + Text(param->refKw) + "+" + Text(param->type()->refKw);
         return out;
       }, "static(null)ref int f | ref+(null) ref+ref"},
      {"class C { static T g<T, U>(T a) { } }", unit, [](const TQuietParse& p) {
         auto* t = p.First<P::TplfunctionContext>();
         return Text(t->staticKw) + " " + Text(t->returnType) + " " + Text(t->name) + " " + Text(t->templateNames);
       }, "static T g T,U"},
      {"interface I { int f(); }", unit, [](const TQuietParse& p) {
         auto* f = p.First<P::IfunctionContext>();
         return Text(f->returnType) + " " + Text(f->name) + " " + Text(p.First<P::InterfaceDefContext>()->name);
       }, "int f I"},
      {"x++; x += 2; f(1); return; yield return a; yield break; break;", block, [](const TQuietParse& p) {
         // One context class covers x++, x += 2 and f(1). The first has an operator, the second a
         // value, and the plain call has neither.
         std::string out;
         for (auto* o : p.All<P::OuterfunctioncallContext>())
           out += Text(o->postOperator) + "," + Text(o->value) + " ";
         for (auto* r : p.All<P::ReturnContext>())
           out += Text(r->yieldKw) + " ";
         // Returns and breaks are collected apart, so the output lists both returns before both
         // breaks, whatever their order in the source.
         for (auto* b : p.All<P::BreakContext>())
           out += Text(b->yieldKw) + " ";
         return out;
       }, "++,(null) (null),2 (null),(null) (null) yield yield (null) "},
      {"if a { } else if b { c(); } if d { } else { e(); }", block, [](const TQuietParse& p) {
         // The source has three conditions but two if contexts, because "else if" has a context of
         // its own and is not a nested if. The empty then-block reads as an empty string, while
         // the absent else reads "(null)".
         std::string out;
         for (auto* i : p.All<P::IfContext>())
           out += Text(i->condition) + "," + Text(i->thenBlock) + "," + Text(i->elseBlock) + " ";
         auto* e = p.First<P::ElseifContext>();
         return out + Text(e->condition) + "," + Text(e->body);
       }, "a,,(null) d,,e(); b,c();"},
      {"switch v { case 1: a(); case Color.Red: b(); case 3: c(); } switch w { }", block, [](const TQuietParse& p) {
         // A label on a repeated element keeps the last match, so caseItem is case 3 although the
         // switch has three cases. A switch without cases leaves it null.
         auto switches = p.All<P::SwitchContext>();
         auto* value = p.All<P::T_case_valueContext>()[1];
         return Text(switches[0]->subject) + " " + Text(switches[0]->caseItem) + " " + Text(switches[1]->caseItem) + " " +
                Text(value->enumName) + "." + Text(value->valueName);
       }, "v case3:c(); (null) Color.Red"},
      {"for (;;) { } for (int i = 0; i < n; i++) { }", block, [](const TQuietParse& p) {
         // An omitted condition is null, so readers must test for it before use.
         auto loops = p.All<P::ForContext>();
         return Text(loops[0]->condition) + " " + Text(loops[1]->condition) + " " + Text(p.First<P::PostOpContext>()->target);
       }, "(null) i<n i"},
      {"x = y is Foo; x = y as Foo f; x = a - b - c;", block, [](const TQuietParse& p) {
         // The name after a type is optional: "is Foo" leaves it null and "as Foo f" sets it.
         // Subtraction groups from the left, so a - b - c has a - b as its left side, and the cast
         // confirms that this side is an EAddSub too.
         auto* is = p.First<P::EIsContext>();
         auto* as = p.First<P::EAsContext>();
         auto* sub = p.First<P::EAddSubContext>();
         return Text(is->left) + " " + Text(is->targetType) + " " + Text(is->name) + " | " + Text(as->targetType) + " " +
                Text(as->name) + " | " + Text(sub->left) + " " + Text(sub->op) + " " + Text(sub->right) + " " +
                (dynamic_cast<P::EAddSubContext*>(sub->left) ? "nested" : "flat");
       }, "y Foo (null) | Foo f | a-b - c nested"},
      {"x = a ? b : c; x = !a; x = a...; x = new Foo(); x = a * b; x = a << b; x = a ... b;", block, [](const TQuietParse& p) {
         // The same three dots are a postfix operator in "a..." and a range in "a ... b", so each
         // form is read from its own context class.
         auto* t = p.First<P::ETernaryContext>();
         return Text(t->condition) + Text(t->whenTrue) + Text(t->whenFalse) + " " + Text(p.First<P::EUnaryContext>()->operand) +
                " " + Text(p.First<P::EUnaryPostContext>()->operand) + " " + Text(p.First<P::ENewContext>()->newType) + " " +
                Text(p.First<P::EMulDivContext>()->op) + " " + Text(p.First<P::EBitShiftContext>()->op) + " " +
                Text(p.First<P::ERangeContext>()->op);
       }, "abc a a Foo * << ..."},
      {"x = a.b?.c; x = d; x = [weak e, unowned f, g!] () => 1; x = [1: 2];", block, [](const TQuietParse& p) {
         // Assignment targets are Fvar contexts too, so index 0 is the x on the left and index 1
         // is the a. The third capture, g!, has neither keyword.
         std::string out = Text(p.First<P::EOptChainContext>()->name) + " " + Text(p.First<P::IndexNameOrVarContext>()->name) +
                           " " + Text(p.All<P::FvarContext>()[1]->name) + " |";
         for (auto* c : p.All<P::CaptureContext>())
           out += " " + Text(c->weakKw) + "/" + Text(c->unownedKw);
         auto* field = p.First<P::FieldContext>();
         return out + " | " + Text(field->key) + ":" + Text(field->value);
       }, "c b a | weak/(null) (null)/unowned (null)/(null) | 1:2"},
  };
  for (const TCase& c : cases) {
    TQuietParse parsed(c.text, c.rule);
    // Must stop the row on an error, because the readers use the contexts they find without a null
    // check.
    ASSERT_TRUE(parsed.errors.empty()) << c.text << ": " << parsed.errors.front();
    EXPECT_EQ(c.read(parsed), c.expected) << c.text;
  }
}

}  // namespace
