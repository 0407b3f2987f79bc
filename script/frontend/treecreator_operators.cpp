// The tree creator's operators: binary and prefix operators as method calls, "#" as the member
// "Len", ranges, the conditional and null-coalescing expressions, type tests and casts.
#include "script/ast/expression_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/treecreator_results.h"

#include <memory>

namespace {

using P = OrvexParser;

struct TOperatorMethod {
  const char* token;
  const char* method;
};

// The first row of each table also stands for an operator a partial tree lacks; a comparison
// with any other token (a single '=' among them) compares like '=='.
constexpr TOperatorMethod kMulDivMethods[] = {{"*", "Mul"}, {"/", "Div"}, {"%", "Mod"}};
constexpr TOperatorMethod kAddSubMethods[] = {{"+", "Add"}, {"-", "Sub"}};
constexpr TOperatorMethod kShiftMethods[] = {{"<<", "Shl"}, {">", "Shr"}};  // ">>" is two '>' tokens
constexpr TOperatorMethod kComparisonMethods[] = {{"==", "Eq"}, {"!=", "Neq"}, {"<", "Le"},
                                                  {"<=", "Leq"}, {">", "Ge"},  {">=", "Geq"}};
constexpr TOperatorMethod kPrefixMethods[] = {{"~", "Bnot"}, {"-", "Neg"}, {"!", "Not"}};

/// The text of an operator context's first token; empty when the context or token is missing.
std::string OperatorText(antlr4::ParserRuleContext* op) {
  return op && !op->children.empty() ? op->children[0]->getText() : std::string();
}

template <size_t N>
const char* MethodOf(const std::string& token, const TOperatorMethod (&table)[N], const char* otherwise) {
  for (const TOperatorMethod& entry : table)
    if (token == entry.token) return entry.method;
  return otherwise;
}

template <size_t N>
const char* MethodOf(antlr4::ParserRuleContext* op, const TOperatorMethod (&table)[N]) {
  return MethodOf(OperatorText(op), table, table[0].method);
}

/// 0 for "...", 1 for "..<", 2 for "..>"; -1 for any other token.
int32_t RangeKindOf(const std::string& token) {
  if (token == "...") return 0;
  if (token == "..<") return 1;
  if (token == "..>") return 2;
  return -1;
}

NodePtr Range(int32_t kind, NodePtr from, NodePtr to, SourceRange range) {
  auto node = MakeNode<RangeNode>();
  node->range = range;
  node->operatorKind = kind;
  node->from = std::move(from);
  node->to = std::move(to);
  return node;
}

/// `value is T name` and `value as T name`: the type first, then the value.
template <class Test, class Context>
antlrcpp::Any TypeTest(OrvexTreeCreator& creator, Context* context) {
  auto test = MakeNode<Test>();
  test->range = SourceRangeOf(context);
  test->type = std::make_unique<bpType>(TypeOf(creator, context->targetType));
  test->initializer = NodeOf(creator, context->left);
  test->name = TokenText(context->name);
  return NodeResult(std::move(test));
}

}  // namespace

antlrcpp::Any OrvexTreeCreator::OperatorCall(antlr4::ParserRuleContext* context, P::ExpContext* left,
                                             P::ExpContext* right, const char* method) {
  NodeList arguments;
  arguments.push_back(NodeOf(*this, right));  // the right operand is built first
  return MethodCall(NodeOf(*this, left), method, SourceRangeOf(left), SourceRangeOf(context), std::move(arguments));
}

antlrcpp::Any OrvexTreeCreator::visitEMulDiv(P::EMulDivContext* context) {
  return OperatorCall(context, context->left, context->right, MethodOf(context->op, kMulDivMethods));
}

antlrcpp::Any OrvexTreeCreator::visitEAddSub(P::EAddSubContext* context) {
  return OperatorCall(context, context->left, context->right, MethodOf(context->op, kAddSubMethods));
}

antlrcpp::Any OrvexTreeCreator::visitEBitShift(P::EBitShiftContext* context) {
  return OperatorCall(context, context->left, context->right, MethodOf(context->op, kShiftMethods));
}

antlrcpp::Any OrvexTreeCreator::visitEComp(P::ECompContext* context) {
  const char* method = MethodOf(OperatorText(context->operatorComparison()), kComparisonMethods, "Eq");
  return OperatorCall(context, context->left, context->right, method);
}

antlrcpp::Any OrvexTreeCreator::visitEBitAnd(P::EBitAndContext* context) {
  return OperatorCall(context, context->left, context->right, "Band");
}

antlrcpp::Any OrvexTreeCreator::visitEBitXor(P::EBitXorContext* context) {
  return OperatorCall(context, context->left, context->right, "Xor");
}

antlrcpp::Any OrvexTreeCreator::visitEBitOr(P::EBitOrContext* context) {
  return OperatorCall(context, context->left, context->right, "Bor");
}

antlrcpp::Any OrvexTreeCreator::visitEAnd(P::EAndContext* context) {
  return OperatorCall(context, context->left, context->right, "And");
}

antlrcpp::Any OrvexTreeCreator::visitEOr(P::EOrContext* context) {
  return OperatorCall(context, context->left, context->right, "Or");
}

// exp : operatorUnary operand=exp; no constant folding: -5 calls "Neg" on 5
antlrcpp::Any OrvexTreeCreator::visitEUnary(P::EUnaryContext* context) {
  const std::string op = OperatorText(context->operatorUnary());
  if (int32_t kind = RangeKindOf(op); kind >= 0)
    return Range(kind, nullptr, NodeOf(*this, context->operand), SourceRangeOf(context));
  if (op == "#") return NodeResult(MemberAccess(NodeOf(*this, context->operand), "Len", SourceRangeOf(context->operand)));
  const char* method = MethodOf(op, kPrefixMethods, nullptr);
  if (!method) return {};
  return MethodCall(NodeOf(*this, context->operand), method, SourceRangeOf(context->operand), SourceRangeOf(context),
                    NodeList());
}

// exp : operand=exp operatorUnaryPost; n... is open above
antlrcpp::Any OrvexTreeCreator::visitEUnaryPost(P::EUnaryPostContext* context) {
  int32_t kind = RangeKindOf(OperatorText(context->operatorUnaryPost()));
  if (kind < 0) return {};
  return Range(kind, NodeOf(*this, context->operand), nullptr, SourceRangeOf(context));
}

antlrcpp::Any OrvexTreeCreator::visitERange(P::ERangeContext* context) {
  int32_t kind = std::max(RangeKindOf(OperatorText(context->op)), 0);
  NodePtr from = NodeOf(*this, context->left);
  return Range(kind, std::move(from), NodeOf(*this, context->right), SourceRangeOf(context));
}

antlrcpp::Any OrvexTreeCreator::visitETernary(P::ETernaryContext* context) {
  auto node = MakeNode<TernaryNode>();
  node->range = SourceRangeOf(context);
  node->condition = NodeOf(*this, context->condition);
  node->whenTrue = NodeOf(*this, context->whenTrue);
  node->whenFalse = NodeOf(*this, context->whenFalse);
  return NodeResult(std::move(node));
}

// exp : left=exp '??' right=exp
antlrcpp::Any OrvexTreeCreator::visitEOptional(P::EOptionalContext* context) {
  auto node = MakeNode<OptNode>();
  node->range = SourceRangeOf(context);
  node->value = NodeOf(*this, context->left);
  node->fallback = NodeOf(*this, context->right);
  return NodeResult(std::move(node));
}

antlrcpp::Any OrvexTreeCreator::visitEIs(P::EIsContext* context) { return TypeTest<IsNode>(*this, context); }

antlrcpp::Any OrvexTreeCreator::visitEAs(P::EAsContext* context) { return TypeTest<AsNode>(*this, context); }
