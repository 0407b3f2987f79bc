// The tree creator's operands: names, member access, indexing, calls (and default(T)), ref
// arguments and object creation.
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/treecreator_results.h"
#include "script/frontend/typekeywords.h"

using P = OrvexParser;

Owned<IndexNode> MemberAccess(NodePtr object, std::string name, SourceRange accessRange, SourceRange nameRange) {
  auto member = MakeNode<StringNode>();
  member->text = std::move(name);
  member->range = nameRange;
  auto access = MakeNode<IndexNode>();
  access->range = accessRange;
  access->isMemberAccess = 1;
  access->object = std::move(object);
  access->selector = std::move(member);
  return access;
}

NodePtr MethodCall(NodePtr target, const char* method, SourceRange accessRange, SourceRange callRange,
                   NodeList arguments) {
  auto call = MakeNode<FunctionCallNode>();
  call->range = callRange;
  call->callee = MemberAccess(std::move(target), method, accessRange);
  call->arguments = std::move(arguments);
  return call;
}

namespace {

/// x.name and x?.name: the member's range is its token's, or the access's when it is missing.
Owned<IndexNode> NamedAccess(OrvexTreeCreator& creator, antlr4::ParserRuleContext* context,
                             P::FunctioncallOrIndexContext* object, const antlr4::Token* name) {
  return MemberAccess(NodeOf(creator, object), TokenText(name), SourceRangeOf(context),
                      IsWritten(name) ? SourceRangeOfLabel(name) : SourceRangeOf(context));
}

}  // namespace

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
  auto access = NamedAccess(*this, context, context->functioncallOrIndex(), context->name);
  if (P::TypelistContext* arguments = context->typelist())
    for (P::TypeContext* type : arguments->type()) access->templateArgs.push_back(TypeOf(*this, type));
  return NodeResult(std::move(access));
}

// functioncallOrIndex : functioncallOrIndex '?.' name=NAME
antlrcpp::Any OrvexTreeCreator::visitEOptChain(P::EOptChainContext* context) {
  auto access = NamedAccess(*this, context, context->functioncallOrIndex(), context->name);
  access->optionalChain = 1;
  return NodeResult(std::move(access));
}

// functioncallOrIndex : functioncallOrIndex '[' exp ']'
antlrcpp::Any OrvexTreeCreator::visitIndexExp(P::IndexExpContext* context) {
  auto access = MakeNode<IndexNode>();
  access->range = SourceRangeOf(context);
  access->object = NodeOf(*this, context->functioncallOrIndex());
  access->selector = NodeOf(*this, context->exp());
  return NodeResult(std::move(access));
}

// functioncallOrIndex : functioncallOrIndex '(' explist? ')'
antlrcpp::Any OrvexTreeCreator::visitFcall(P::FcallContext* context) {
  // callee '(' explist? ')': the callee comes first, the list third
  NodePtr callee = NodeOf(*this, RuleChild(context, 0));
  NodeList arguments = ExpressionsOf(*this, ContextAs<P::ExplistContext>(RuleChild(context, 2)));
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

// exp : 'ref' functioncallOrIndex; marks the name or member it passes, adds no node
antlrcpp::Any OrvexTreeCreator::visitERefFuncCall(P::ERefFuncCallContext* context) {
  NodePtr operand = NodeOf(*this, context->functioncallOrIndex());
  if (operand && operand->kind == kIndexNode) {
    auto& access = static_cast<IndexNode&>(*operand);
    access.wantRef = access.refWritten = 1;
  } else if (operand && operand->kind == kVarNode) {
    auto& name = static_cast<VarNode&>(*operand);
    name.refRequested = name.writtenRef = 1;
  }
  return operand;
}

// exp : 'new' newType=type ( '(' explist? ')' )?
//       ( '{' ( setvariable ( ',' setvariable )* | ( variable ';' | function )+ ) '}' )?
antlrcpp::Any OrvexTreeCreator::visitENew(P::ENewContext* context) {
  if (!context->variable().empty() || !context->function().empty()) {
    auto creation = MakeNode<NewClassNode>();
    creation->range = SourceRangeOf(context);
    creation->classDef = BuildAnonymousClass(context);
    creation->arguments = ExpressionsOf(*this, context->explist());
    return NodeResult(std::move(creation));
  }
  auto creation = MakeNode<NewNode>();
  creation->range = SourceRangeOf(context);
  creation->type = TypeOf(*this, context->newType);
  creation->arguments = ExpressionsOf(*this, context->explist());
  for (P::SetvariableContext* member : context->setvariable())
    creation->initializers.push_back({TerminalText(member->NAME()), NodeOf(*this, member->exp())});
  return NodeResult(std::move(creation));
}
