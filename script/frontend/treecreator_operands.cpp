// The tree creator's operands of statements: names, member access, calls (and default(T)),
// parenthesised expressions and integer literals.
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/frontend/literaltext.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/treecreator_results.h"
#include "script/frontend/typekeywords.h"

using P = OrvexParser;

// functioncallOrIndex : name=NAME
antlrcpp::Any OrvexTreeCreator::visitFvar(P::FvarContext* context) {
  auto name = MakeNode<VarNode>();
  name->range = SourceRangeOf(context);
  name->name = TokenText(context->name);
  return NodeResult(std::move(name));
}

// functioncallOrIndex : 'default'
antlrcpp::Any OrvexTreeCreator::visitFdefault(P::FdefaultContext* context) {
  auto name = MakeNode<VarNode>();
  name->range = SourceRangeOf(context);
  name->name = "default";
  return NodeResult(std::move(name));
}

// functioncallOrIndex : functioncallOrIndex '.' name=NAME ( '<' typelist '>' )?
antlrcpp::Any OrvexTreeCreator::visitIndexNameOrVar(P::IndexNameOrVarContext* context) {
  auto access = MakeNode<IndexNode>();
  access->range = SourceRangeOf(context);
  access->isMemberAccess = 1;
  access->object = NodeOf(*this, context->functioncallOrIndex());
  auto member = MakeNode<StringNode>();
  member->text = TokenText(context->name);
  member->range = IsWritten(context->name) ? SourceRangeOfLabel(context->name) : SourceRangeOf(context);
  access->selector = std::move(member);
  if (P::TypelistContext* arguments = context->typelist())
    for (P::TypeContext* type : arguments->type()) access->templateArgs.push_back(TypeOf(*this, type));
  return NodeResult(std::move(access));
}

// functioncallOrIndex : functioncallOrIndex '(' explist? ')'
antlrcpp::Any OrvexTreeCreator::visitFcall(P::FcallContext* context) {
  NodePtr callee = NodeOf(*this, context->functioncallOrIndex());
  NodeList arguments = ExpressionsOf(*this, context->explist());
  bool isDefault = callee && callee->kind == kVarNode && static_cast<VarNode&>(*callee).name == "default" &&
                   arguments.size() == 1 && arguments[0] && arguments[0]->kind == kVarNode;
  if (isDefault) {
    // default(T) names a type, not a function
    const std::string& typeName = static_cast<VarNode&>(*arguments[0]).name;
    auto value = MakeNode<DefaultNode>();
    value->range = SourceRangeOf(context);
    if (auto* keyword = BuiltinTypeKeywords().Find(typeName))
      value->type = bpType(keyword->value);
    else
      value->type = bpType::Named(kClassKind, TypeNameId(typeName));
    return NodeResult(std::move(value));
  }
  auto call = MakeNode<FunctionCallNode>();
  call->range = SourceRangeOf(context);
  call->callee = std::move(callee);
  call->arguments = std::move(arguments);
  return NodeResult(std::move(call));
}

// functioncallOrIndex : '(' exp ')'
antlrcpp::Any OrvexTreeCreator::visitFexp(P::FexpContext* context) { return visit(context->exp()); }

// exp : functioncallOrIndex
antlrcpp::Any OrvexTreeCreator::visitEFuncCall(P::EFuncCallContext* context) {
  return visit(context->functioncallOrIndex());
}

// exp : t_int
antlrcpp::Any OrvexTreeCreator::visitEInt(P::EIntContext* context) { return visit(context->t_int()); }

// t_int : INT | HEX, each with an optional 'L' for 64 bits; the value wraps in its width
antlrcpp::Any OrvexTreeCreator::visitT_int(P::T_intContext* context) {
  std::string text = context->getText();
  std::string_view digits = text;
  if (DropLongSuffix(digits)) {
    auto number = MakeNode<Int64Node>();
    number->range = SourceRangeOf(context);
    number->value = static_cast<int64_t>(IntegerDigitsValue(digits));
    return NodeResult(std::move(number));
  }
  auto number = MakeNode<IntNode>(static_cast<int32_t>(static_cast<uint32_t>(IntegerDigitsValue(digits))));
  number->range = SourceRangeOf(context);
  return NodeResult(std::move(number));
}
