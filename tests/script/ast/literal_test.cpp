// Literal expressions: interpolations, int literals meeting a float, default(T), and texts
// that read back as the same literal, numbers as coreutils' printf prints them.
#include "script/ast/expression_nodes.h"
#include "script/ast/tools/engine_types_double.h"
#include "script/ast/type_names.h"
#include "tests/script/ast/tree_builders.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace testtrees;

/// What coreutils' printf prints for the format and argument.
std::string CoreutilsPrintf(const std::string& format, const std::string& argument) {
  // The single quotes in the command mean that neither string may contain one of its own. The full
  // path picks the coreutils program and not the printf built into many shells, whose number texts
  // may differ.
  return testsupport::RunCommand("/usr/bin/printf '" + format + "' '" + argument + "'").output;
}

// The expected texts are computed by the external program when the test runs, so the test needs it
// installed at that path.
TEST(LiteralTexts, NumbersPrintAsPrintfDoes) {
  struct Case {
    NodePtr node;
    const char* format;
    const char* argument;
  };
  // Taking the node by value moves its ownership in, and the result is the base pointer, so one
  // table can hold double, float, int and 64-bit int nodes.
  auto number = [](auto node, auto value) {
    node->value = value;
    return NodePtr(std::move(node));
  };
  std::vector<Case> cases;
  // The values cover both forms of %g, which keeps six significant digits: 123456789 becomes
  // 1.23457e+08, 0.0001 stays in plain form and 1e-5 switches to an exponent. The "-0" case checks
  // that the sign of zero survives.
  for (const char* value : {"0.1", "1e20", "1e-5", "123456789", "-0", "100", "0.0001", "1e300"})
    cases.push_back({number(MakeNode<DoubleNode>(), std::strtod(value, nullptr)), "%g", value});
  // The arguments for floats are the exact decimal values of the rounded floats, so printf starts
  // from the same number as the node and not from the shorter source text.
  cases.push_back({number(MakeNode<FloatNode>(), 0.1f), "%g", "0.100000001490116119384765625"});
  cases.push_back({number(MakeNode<FloatNode>(), 1e20f), "%g", "100000002004087734272"});
  // The minimum has no positive counterpart in its type, so a printer that negated first and then
  // wrote the digits would overflow here. The 64-bit minimum below tests the same edge.
  cases.push_back({number(MakeNode<IntNode>(), INT32_MIN), "%d", "-2147483648"});
  cases.push_back({number(MakeNode<IntNode>(), INT32_MAX), "%d", "2147483647"});
  cases.push_back({number(MakeNode<Int64Node>(), INT64_MIN), "%lld", "-9223372036854775808"});
  cases.push_back({number(MakeNode<Int64Node>(), -1), "%lld", "-1"});
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.argument);
    EXPECT_EQ(entry.node->ToString(0), CoreutilsPrintf(entry.format, entry.argument));
  }
}

// The expected text follows the parts in order. A variable without a name gives ${}, the text part
// gives " and $$", the null part gives nothing, and the 4 with its format gives ${4|02d}. A dollar
// in plain text is doubled so that it can't be read as the start of an interpolation.
TEST(LiteralTexts, TextsAndCharactersAreEscaped) {
  auto literal = MakeNode<StringNode>();
  literal->text = "say \"hi\" \\ $5\n\t\r\x01";
  literal->parts.push_back(MakeNode<VarNode>());
  literal->parts.push_back(Text(" and $"));
  literal->parts.push_back(NodePtr());
  literal->parts.push_back(Int(4));
  // Formats run parallel to the parts by index, so "02d" belongs to the 4 at index 3. The null
  // part at index 2 still needs its own empty entry.
  literal->formats = {"", "", "", "02d"};
  EXPECT_EQ(literal->ToString(0), "\"say \\\"hi\\\" \\\\ $$5\\n\\t\\r\\x01${} and $$${4|02d}\"");
  literal->isWide = 1;
  EXPECT_EQ(literal->ToString(0).substr(0, 3), "L\"s");

  struct CharCase {
    int32_t value;
    const char* text;
  };
  // Characters beyond ASCII are written as UTF-8, such as 0xE9 as the bytes C3 A9. 0xD800 is a
  // surrogate and has no valid UTF-8 form, so it falls back to a hexadecimal escape, and -1 does
  // too, printed as the unsigned ffffffff.
  for (const CharCase& entry : std::vector<CharCase>{{'x', "'x'"},
                                                     {'\n', "'\\n'"},
                                                     {'\'', "'\\''"},
                                                     {'\\', "'\\\\'"},
                                                     {0, "'\\x00'"},
                                                     {0xE9, "'\xC3\xA9'"},
                                                     {0x1F600, "'\xF0\x9F\x98\x80'"},
                                                     {0xD800, "'\\u{d800}'"},
                                                     {-1, "'\\u{ffffffff}'"}}) {
    CharNode character;
    character.value = entry.value;
    EXPECT_EQ(character.ToString(0), entry.text) << entry.value;
  }
  EXPECT_EQ(MakeNode<NullNode>()->ToString(0), "null");
  BoolNode yes;
  yes.value = 1;
  EXPECT_EQ(yes.ToString(0), "true");
}

/// A part whose check records nothing and whose type is given.
class TypedPart : public LocalNode {
public:
  // A LocalNode answers GetType with its own type field, so filling the field is enough to pose as
  // a value of that type.
  explicit TypedPart(const bpType& partType) { type = partType; }
};

// Builds the literal a${part|format}b. The trailing text part is there so that each check also
// meets a part that must stay unconverted.
Owned<StringNode> Interpolation(bool wide, const bpType& partType, const std::string& format) {
  auto literal = MakeNode<StringNode>();
  literal->text = "a";
  literal->isWide = wide;
  literal->parts.push_back(MakeNode<TypedPart>(partType));
  literal->parts.push_back(Text("b"));
  literal->formats = {format, ""};
  return literal;
}

TEST(LiteralChecks, InterpolatedPartsBecomeToStringCallsUnlessTheyAreText) {
  RegisterEngineTypesDouble();  // "wstring"
  struct Case {
    const char* name;
    bool wide;
    bpType partType;
    std::string format;
    bool converted;
  };
  // A format alone makes a narrow string convert in a narrow literal, but a wide string in a wide
  // literal stays as it is even with one. A narrow string is accepted in a wide literal, while a
  // wide string in a narrow literal has to be converted.
  const std::vector<Case> cases = {
      {"an int without format", false, IntType, "", true},
      {"a string without format", false, StringType, "", false},
      {"a string with a format", false, StringType, "x", true},
      {"a string in a wide literal", true, StringType, "", false},
      {"a wide string with a format in a wide literal", true, WStringType, "x", false},
      {"a wide string in a narrow literal", false, WStringType, "", true},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    VariablesStack context;
    auto literal = Interpolation(entry.wide, entry.partType, entry.format);
    EXPECT_TRUE(literal->TypeCheck(context));
    EXPECT_EQ(literal->checked, 1);
    // There is one flag per part, and the second one stands for the text "b", which is false in
    // every case.
    EXPECT_EQ(literal->converted, (std::vector<bool>{entry.converted, false}));
    EXPECT_TRUE(context.errors.empty());
    // This compares addresses: the literal answers with the shared type object, chosen by its
    // width and not by the types of its parts.
    EXPECT_EQ(literal->GetType(), entry.wide ? &WStringType : &StringType);
    if (!entry.converted) continue;
    auto& call = static_cast<FunctionCallNode&>(*literal->parts[0]);
    ASSERT_EQ(call.kind, kFunctionCallNode);
    // The part is rewritten in place to part.ToString(...), a call whose callee is a member access
    // with the method name as a text selector. The selector was never in the source, so its range
    // keeps the -1 of a node without tokens.
    auto& callee = static_cast<IndexNode&>(*call.callee);
    EXPECT_EQ(callee.isMemberAccess, 1);
    EXPECT_EQ(static_cast<StringNode&>(*callee.selector).text, "ToString");
    EXPECT_EQ(callee.selector->range.firstToken, -1);
    // An empty format gives a call without arguments. Otherwise the format is the single argument
    // with a percent sign put in front, so "x" arrives as "%x".
    ASSERT_EQ(call.arguments.size(), entry.format.empty() ? 0u : 1u);
    if (!entry.format.empty()) {
      EXPECT_EQ(static_cast<StringNode&>(*call.arguments[0]).text, "%" + entry.format);
    }
    // Checked again, the call stays as it is.
    EXPECT_TRUE(literal->TypeCheck(context));
    EXPECT_EQ(literal->parts[0]->kind, kFunctionCallNode);
  }
}

// A refused format doesn't fail the check: TypeCheck still returns true, the part stays
// unconverted and exactly one error is recorded.
TEST(LiteralChecks, OnlyConversionsThatFitTheValueReachToString) {
  RegisterEngineTypesDouble();  // "wstring"
  struct Case {
    bpType type;
    std::string format;
    bool accepted;
  };
  const bpType object = bpType::Named(kClassKind, kObjectName);
  // The accepted form is flags, width, precision, length and one conversion letter that suits the
  // type. "%02d" is refused because the check adds the percent sign itself, and "5" because it has
  // no letter. "*d" and "2$d" would make printf look for further arguments, and "n" would make it
  // store through a pointer, so even a plain object, which takes both "s" and "d", refuses "n".
  const std::vector<Case> cases = {
      {IntType, "02d", true},     {IntType, "x", true},        {IntType, "+ #0o", true},  {IntType, "999d", true},
      {LongType, "-5X", true},    {DoubleType, "-8.3f", true}, {FloatType, ".2e", true},  {StringType, "-10.3s", true},
      {object, "s", true},        {object, "d", true},         {IntType, "%n", false},    {IntType, "n", false},
      {IntType, "lld", true},     {IntType, "1000d", true},    {LongType, "015lld", true}, {IntType, "hhx", true},
      {DoubleType, "Lf", true},   {DoubleType, "lf", true},    {IntType, "5d px", false},  {IntType, "Ld", false},
      {IntType, "lc", false},     {DoubleType, "hf", false},   {DoubleType, "llf", false}, {StringType, "ls", false},
      {IntType, "5", false},      {IntType, "d d", false},
      {IntType, "2$d", false},    {IntType, "*d", false},      {IntType, "dd", false},    {IntType, "%02d", false},
      {DoubleType, "1.1000f", true}, {IntType, "s", false},   {IntType, "f", false},     {DoubleType, "d", false},
      {StringType, "x", true},    {object, "n", false}};
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.type.ToString() + " " + entry.format);
    VariablesStack context;
    auto literal = Interpolation(false, entry.type, entry.format);
    EXPECT_TRUE(literal->TypeCheck(context));
    EXPECT_EQ(literal->parts[0]->kind == kFunctionCallNode, entry.accepted);
    if (entry.accepted) {
      EXPECT_TRUE(context.errors.empty());
    } else {
      ASSERT_EQ(context.errors.size(), 1u);
      // The message quotes the format as it was written, without the added percent sign.
      EXPECT_EQ(context.errors[0].message, "invalid format \"" + entry.format + "\"");
    }
  }
}

// The literal's type follows the expected type on top of the context's stack at its latest check,
// so the same node can change from float back to int.
TEST(LiteralChecks, AnIntLiteralIsAFloatOnlyWhereOneIsExpected) {
  VariablesStack context;
  IntNode literal(1);
  context.PushExpectedType(&FloatType);
  literal.TypeCheck(context);
  EXPECT_EQ(literal.GetType(), &FloatType);
  // The copy is made while the original counts as a float, yet it answers int: the outcome of a
  // check isn't copied, and the copy needs its own.
  NodePtr copy = literal.Clone({}, {});
  EXPECT_EQ(copy->GetType(), &IntType);
  context.PopExpectedType();
  literal.TypeCheck(context);
  EXPECT_EQ(literal.GetType(), &IntType);
}

// Simple values lower to a literal node, with an enum using the int literal. Strings and ranges
// lower to a "new" expression, and classes, arrays, closures and IntPtr to null. The last four
// types have no lowered form, but their check still returns true.
TEST(LiteralChecks, DefaultLowersByKind) {
  RegisterEngineTypesDouble();  // the classes a lowered "new" checks against
  struct Case {
    bpType type;
    int32_t lowered;  ///< -1 for none
  };
  bpType array(kArrayKind, IntType);
  const std::vector<Case> cases = {
      {BoolType, kBoolNode},   {IntType, kIntNode},          {EnumType, kIntNode},
      {CharType, kCharNode},   {FloatType, kFloatNode},      {DoubleType, kDoubleNode},
      {LongType, kInt64Node},  {StringType, kNewNode},       {WStringType, kNewNode},
      {bpType(kRangeKind), kNewNode}, {bpType::Named(kClassKind, kObjectName), kNullNode}, {array, kNullNode},
      {bpType(kClosureKind), kNullNode}, {IntPtrType, kNullNode}, {ByteType, -1},
      {VoidType, -1},          {bpType(kAnyKind), -1},       {bpType(kTypeValueKind), -1}};
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.type.ToString());
    VariablesStack context;
    DefaultNode node;
    node.type = entry.type;
    node.range = {4, 5};
    EXPECT_TRUE(node.TypeCheck(context));
    // The node keeps answering with its own type field and not with the type of the lowered node.
    // That matters for null, which says nothing about the class that was asked for.
    EXPECT_EQ(node.GetType(), &node.type);
    if (entry.lowered < 0) {
      EXPECT_EQ(node.lowered, nullptr);
      continue;
    }
    ASSERT_NE(node.lowered, nullptr);
    EXPECT_EQ(node.lowered->kind, entry.lowered);
    // The lowered node takes over the source range, so a message about it points at the default
    // expression. It also stays an expression, with the statement flag at 0.
    EXPECT_EQ(node.lowered->range.lastToken, 5);
    EXPECT_EQ(node.lowered->executable, 0);
    if (entry.lowered == kNewNode) {
      EXPECT_EQ(static_cast<NewNode&>(*node.lowered).type, entry.type);
    }
  }
  DefaultNode named;
  named.type = bpType::Named(kClassKind, static_cast<uint16_t>(InternTypeName("T")));
  EXPECT_EQ(named.ToString(0), "default(T)");
  // The two lists pair up by position: each name in the first is replaced by the type at the same
  // index in the second, so T becomes int.
  NodePtr copy = named.Clone({"T"}, {IntType});
  EXPECT_EQ(copy->ToString(0), "default(int)");
}

TEST(LiteralCopies, TextsDropAbsentPartsWithTheirFormats) {
  auto literal = MakeNode<StringNode>();
  literal->text = "a";
  literal->isWide = 1;
  literal->parts.push_back(NodePtr());
  literal->parts.push_back(Int(7));
  literal->parts.push_back(Text("b"));
  // "lost" belongs to the null part at index 0 and must vanish together with it. If only the part
  // were dropped, the formats would shift and the 7 would print with "lost" instead of "x".
  literal->formats = {"lost", "x", ""};
  literal->range = {2, 3};
  // The check state is set by hand, without a check, so that the assertions below can see the copy
  // start without it.
  literal->checked = 1;
  literal->converted = {false, false, false};
  NodePtr copy = literal->Clone({}, {});
  auto& copied = static_cast<StringNode&>(*copy);
  EXPECT_EQ(copied.formats, (std::vector<std::string>{"x", ""}));
  ASSERT_EQ(copied.parts.size(), 2u);
  EXPECT_EQ(static_cast<IntNode&>(*copied.parts[0]).value, 7);
  EXPECT_EQ(copied.checked, 0);
  EXPECT_TRUE(copied.converted.empty());
  EXPECT_EQ(copied.isWide, 1);
  EXPECT_EQ(copied.range.firstToken, 2);
  EXPECT_EQ(copied.ToString(0), "L\"a${7|x}b\"");
  int visited = 0;
  literal->Visit(nullptr, [&](INode* parent, INode*) {
    ++visited;
    EXPECT_TRUE(parent == nullptr || parent == literal.get());
  });
  // The three visits are the literal itself and its two present parts; the null part is skipped.
  // The literal is reported with the null parent passed in, and the parts with the literal as
  // their parent.
  EXPECT_EQ(visited, 3);
}

}  // namespace
