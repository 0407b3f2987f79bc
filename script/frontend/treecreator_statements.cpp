// The tree creator's statements: blocks with their join rules, the eleven kinds of statement,
// assignments and ++/-- as method calls, local variables and case values.
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/ast/variable_nodes.h"
#include "script/frontend/literaltext.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/treecreator_declarators.h"
#include "script/frontend/treecreator_results.h"

#include <cstring>

namespace {

using P = OrvexParser;

// Pairs a compound assignment's spelling with the method it calls. Rows are compared by their
// whole text, so their order has no effect and "<<=" can't be taken for a shorter operator.
struct TAssignMethod {
  const char* token;
  const char* method;
};
constexpr TAssignMethod kAssignMethods[] = {
    {"%=", "ModAssign"},  {"+=", "AddAssign"}, {"<<=", "ShlAssign"}, {"-=", "SubAssign"}, {">>=", "ShrAssign"},
    {"/=", "DivAssign"},  {"&=", "BandAssign"}, {"*=", "MulAssign"}, {"|=", "BorAssign"}, {"^=", "XorAssign"}};

/// The method a compound assignment calls; none for '=' (and for a token a partial tree lacks).
const char* AssignMethodOf(P::AssigntokenContext* token) {
  // A partial tree can lack the token or its children; null then sends BuildAssignment down its
  // plain assignment path.
  if (!token || token->children.empty()) return nullptr;
  const std::string text = token->children[0]->getText();
  for (const TAssignMethod& entry : kAssignMethods)
    if (text == entry.token) return entry.method;
  // '=' has no row in the table and ends here, so null means "build an AssignNode" to the caller,
  // not an error.
  return nullptr;
}

// Tells whether the last statement can be the callee of a split call. The null test is needed
// because list elements enter the statements unchecked.
bool IsNameOrMember(const NodeList& statements) {
  return !statements.empty() && statements.back() &&
         (statements.back()->kind == kVarNode || statements.back()->kind == kIndexNode);
}

// Accepts null and gives null for a childless tree, so calls can be nested, as in
// FirstChild(FirstChild(x)), without a test between them.
antlr4::tree::ParseTree* FirstChild(antlr4::tree::ParseTree* tree) {
  return tree && !tree->children.empty() ? tree->children[0] : nullptr;
}

/// Appends a statement's node, or every node of a declaration's list; drops an absent one.
void AppendStatement(NodeList& statements, antlrcpp::Any&& result) {
  // TakeNode leaves the result untouched unless it holds a NodePtr, which is why the list test
  // below may still read it after the std::move.
  if (NodePtr node = TakeNode(std::move(result))) {
    statements.push_back(std::move(node));
  } else if (result.is<NodeList>()) {
    // The elements go straight into the surrounding statements in their order: a declaration of a
    // and b adds two entries, not a nested list.
    for (NodePtr& element : result.as<NodeList>()) statements.push_back(std::move(element));
  }
}

}  // namespace

// block : stat*
antlrcpp::Any OrvexTreeCreator::visitBlock(P::BlockContext* context) {
  auto block = MakeNode<BlockNode>();
  // A missing context gives an empty block with no range set, never a null node.
  if (!context) return NodeResult(std::move(block));
  block->range = SourceRangeOf(context);
  NodeList& statements = block->statements;
  for (P::StatContext* statement : context->stat()) {
    antlrcpp::Any result = visit(statement);
    // Only a single node can be the second half of a split call. Lists from visitVardef and empty
    // results are settled here.
    if (!result.is<NodePtr>()) {
      AppendStatement(statements, std::move(result));
      continue;
    }
    NodePtr node = TakeNode(std::move(result));
    // The parser splits "f (x)" and "f (x).m" after a name standing alone; join them again.
    auto* call = dynamic_cast<P::OuterfunctioncallContext*>(statement);
    antlr4::tree::ParseTree* first = call ? FirstChild(call) : nullptr;
    // True for a statement that is just "(x)". With a post operator or an assigned value it is a
    // statement of its own and must not be joined.
    bool bareParenthesis = dynamic_cast<P::FexpContext*>(first) && !call->postOperator && !call->value;
    // For "f (x)" the list ends in the VarNode f when "(x)" arrives. The new call takes f as its
    // callee and x as its argument, and replaces f in place, so the block holds one statement
    // instead of two.
    if (bareParenthesis && IsNameOrMember(statements)) {
      auto joined = MakeNode<FunctionCallNode>();
      joined->range = SourceRangeOf(statement);
      // This leaves a null entry at the end of the list until the joined call is stored there, so
      // nothing may read the last statement in between.
      joined->callee = std::move(statements.back());
      if (node) joined->arguments.push_back(std::move(node));
      statements.back() = std::move(joined);
      continue;
    }
    // Recognises "(x).m" by its shape in the parse tree, since the built IndexNode alone doesn't
    // show that its object was written in parentheses.
    bool memberOfParenthesis = dynamic_cast<P::IndexNameOrVarContext*>(first) &&
                               dynamic_cast<P::FexpContext*>(FirstChild(first));
    // The kind test also keeps out "(x).m = 1", whose node is an AssignNode although its first
    // child may have the same shape.
    if (node && node->kind == kIndexNode && memberOfParenthesis && IsNameOrMember(statements)) {
      // Refers into the node, which must stay alive until its object, selector and template
      // arguments have been moved out below.
      auto& member = static_cast<IndexNode&>(*node);
      auto joinedCall = MakeNode<FunctionCallNode>();
      joinedCall->range = SourceRangeOf(statement);
      joinedCall->callee = std::move(statements.back());
      // The call has to go inside the member access: f followed by Index(x, m) becomes
      // Index(Call(f, x), m), that is f(x).m and not f((x).m).
      joinedCall->arguments.push_back(std::move(member.object));
      auto access = MakeNode<IndexNode>();
      access->range = SourceRangeOf(statement);
      access->isMemberAccess = member.isMemberAccess;
      access->object = std::move(joinedCall);
      access->selector = std::move(member.selector);
      access->templateArgs = std::move(member.templateArgs);
      // The last statement is a member access again, so a further "(y)" joins it too: "f (x).m
      // (y)" ends as one call of f(x).m with y.
      statements.back() = std::move(access);
      continue;  // the old member access goes, its children live on in the new nodes
    }
    if (node) statements.push_back(std::move(node));
  }
  return NodeResult(std::move(block));
}

// stat : yieldKw='yield'? 'return' exp? ';'
antlrcpp::Any OrvexTreeCreator::visitReturn(P::ReturnContext* context) {
  auto node = MakeNode<ReturnNode>();
  node->range = SourceRangeOf(context);
  // A return without an expression keeps a null value.
  node->value = NodeOf(*this, context->exp());
  node->isYield = context->yieldKw ? 1 : 0;
  return NodeResult(std::move(node));
}

// stat : variable ';'
antlrcpp::Any OrvexTreeCreator::visitVardef(P::VardefContext* context) {
  // Returns a NodeList rather than a node, as one statement can declare several variables. Code
  // that visits statements must accept both kinds.
  return context->variable() ? BuildLocalVariables(context->variable()) : NodeList();
}

// stat : functioncallOrIndex ( postOperator=operatorUnaryPostStat | assigntoken value=exp )? ';'
antlrcpp::Any OrvexTreeCreator::visitOuterfunctioncall(P::OuterfunctioncallContext* context) {
  // The value, not the assignment token, marks an assignment. A statement with neither operator
  // nor value yields its target's node unchanged, the form visitBlock looks for when joining.
  if (context->postOperator)
    return BuildPostOpCall(context, context->postOperator, context->functioncallOrIndex());
  if (context->value) return BuildAssignment(context, context->assigntoken(), context->value, context->functioncallOrIndex());
  return visit(context->functioncallOrIndex());
}

// stat : yieldKw='yield'? 'break' ';'
antlrcpp::Any OrvexTreeCreator::visitBreak(P::BreakContext* context) {
  auto node = MakeNode<BreakNode>();
  node->range = SourceRangeOf(context);
  node->isYield = context->yieldKw ? 1 : 0;
  return NodeResult(std::move(node));
}

// stat : 'continue' ';'
antlrcpp::Any OrvexTreeCreator::visitContinue(P::ContinueContext* context) {
  auto node = MakeNode<ContinueNode>();
  node->range = SourceRangeOf(context);
  return NodeResult(std::move(node));
}

// stat : 'do' '{' block '}' 'while' exp ';'
antlrcpp::Any OrvexTreeCreator::visitDowhile(P::DowhileContext* context) {
  return NodeResult(BuildLoop(context, context->exp(), context->block(), true));
}

// stat : 'while' exp '{' block '}'
antlrcpp::Any OrvexTreeCreator::visitWhile(P::WhileContext* context) {
  return NodeResult(BuildLoop(context, context->exp(), context->block(), false));
}

NodePtr OrvexTreeCreator::BuildLoop(P::StatContext* statement, P::ExpContext* condition, P::BlockContext* body,
                                    bool doWhile) {
  auto node = MakeNode<WhileNode>();
  node->range = SourceRangeOf(statement);
  node->condition = NodeOf(*this, condition);  // before the body, in both forms
  // An empty body still gives a BlockNode; the body stays null only when the block's context is
  // missing.
  if (body) node->body = TakeNode(visitBlock(body));
  node->isDoWhile = doWhile ? 1 : 0;
  return node;
}

// stat : 'if' condition=exp '{' thenBlock=block '}' elseif* ( 'else' '{' elseBlock=block '}' )?
antlrcpp::Any OrvexTreeCreator::visitIf(P::IfContext* context) {
  auto first = MakeNode<BranchNode>();
  first->range = SourceRangeOf(context);
  first->condition = NodeOf(*this, context->condition);
  // A missing block becomes an empty one, so the first branch gets a thenBlock even from a partial
  // tree.
  first->thenBlock = context->thenBlock ? TakeNode(visitBlock(context->thenBlock)) : MakeNode<BlockNode>();
  // Points at the end of the chain, where the next branch is hung. The nodes are owned through
  // elseBranch; this pointer owns nothing.
  BranchNode* last = first.get();
  for (P::ElseifContext* elseif : context->elseif()) {
    auto branch = MakeNode<BranchNode>();
    branch->range = SourceRangeOf(elseif);
    branch->condition = NodeOf(*this, elseif->condition);
    if (elseif->body) branch->thenBlock = TakeNode(visitBlock(elseif->body));
    // Taken before the move, which empties branch; the node itself stays where it is.
    BranchNode* next = branch.get();
    last->elseBranch = std::move(branch);
    last = next;
  }
  // The else block goes to the last branch: if a A, elseif b B, else C becomes Branch(a, A,
  // Branch(b, B, C)). An elseBranch thus holds either another BranchNode or a BlockNode.
  if (context->elseBlock) last->elseBranch = TakeNode(visitBlock(context->elseBlock));
  return NodeResult(std::move(first));
}

// stat : 'for' NAME 'in' exp '{' block '}'
antlrcpp::Any OrvexTreeCreator::visitForeach(P::ForeachContext* context) {
  auto node = MakeNode<ForeachNode>();
  node->range = SourceRangeOf(context);
  // A name made up by the parser's recovery is stored as an empty string.
  node->variable = TerminalText(context->NAME());
  node->collection = NodeOf(*this, context->exp());
  if (context->block()) node->body = TakeNode(visitBlock(context->block()));
  return NodeResult(std::move(node));
}

// stat : 'for' '(' variable? ';' condition=exp? ';' ( assign | postOp | functioncallOrIndex )? ')' '{' block '}'
antlrcpp::Any OrvexTreeCreator::visitFor(P::ForContext* context) {
  auto node = MakeNode<ForNode>();
  node->range = SourceRangeOf(context);
  // The increment is built first, ahead of the initializers and the condition that precede it in
  // the source. When all three forms are absent, NodeOf gives null.
  if (context->assign())
    node->increment = TakeNode(visitAssign(context->assign()));
  else if (context->postOp())
    node->increment = TakeNode(visitPostOp(context->postOp()));
  else
    node->increment = NodeOf(*this, context->functioncallOrIndex());
  if (context->variable()) node->initializers = BuildLocalVariables(context->variable());
  node->condition = NodeOf(*this, context->condition);
  if (context->block()) node->body = TakeNode(visitBlock(context->block()));
  return NodeResult(std::move(node));
}

// stat : 'switch' subject=exp '{' t_case* default_case? '}' ; t_case : 'case' t_case_values ':' stat+
antlrcpp::Any OrvexTreeCreator::visitSwitch(P::SwitchContext* context) {
  auto node = MakeNode<SwitchNode>();
  node->range = SourceRangeOf(context);
  node->value = NodeOf(*this, context->subject);
  for (P::T_caseContext* item : context->t_case()) {
    // caseValues and caseBlocks run in parallel: entry i of one belongs to entry i of the other.
    // Each case therefore adds one list, even an empty one, and one block. Cases 1, 2 and then 3
    // give {{1, 2}, {3}} and two blocks.
    NodeList values;
    if (P::T_case_valuesContext* list = item->t_case_values())
      for (P::T_case_valueContext* value : list->t_case_value()) values.push_back(NodeOf(*this, value));
    node->caseValues.push_back(std::move(values));
    node->caseBlocks.push_back(BuildCaseBody(item, item->stat()));
  }
  if (P::Default_caseContext* fallback = context->default_case())
    node->defaultBlock = BuildCaseBody(fallback, fallback->stat());
  return NodeResult(std::move(node));
}

// A case has its statements directly under it with no block context, so the BlockNode is made
// here. Its range is that of the whole case, values included.
NodePtr OrvexTreeCreator::BuildCaseBody(antlr4::ParserRuleContext* context, const std::vector<P::StatContext*>& statements) {
  auto body = MakeNode<BlockNode>();
  body->range = SourceRangeOf(context);
  for (P::StatContext* statement : statements) AppendStatement(body->statements, visit(statement));
  return body;
}

// assign : functioncallOrIndex assigntoken exp
antlrcpp::Any OrvexTreeCreator::visitAssign(P::AssignContext* context) {
  return BuildAssignment(context, context->assigntoken(), context->exp(), context->functioncallOrIndex());
}

// postOp : target=functioncallOrIndex operatorUnaryPostStat
antlrcpp::Any OrvexTreeCreator::visitPostOp(P::PostOpContext* context) {
  return BuildPostOpCall(context, context->operatorUnaryPostStat(), context->target);
}

// Serves both the statement and the increment of a for loop. "a += 2" becomes a.AddAssign(2),
// while "a = 2" becomes an AssignNode whose target is built before its value.
NodePtr OrvexTreeCreator::BuildAssignment(antlr4::ParserRuleContext* statement, P::AssigntokenContext* token,
                                          P::ExpContext* value, P::FunctioncallOrIndexContext* target) {
  const char* method = AssignMethodOf(token);
  if (!method) {
    auto assignment = MakeNode<AssignNode>();
    assignment->range = SourceRangeOf(statement);
    assignment->target = NodeOf(*this, target);
    assignment->value = NodeOf(*this, value);
    return assignment;
  }
  NodeList arguments;
  arguments.push_back(NodeOf(*this, value));  // the value is built before the target
  // Built in a statement of its own because C++ leaves the order of evaluating call arguments
  // open; this fixes value first, target second.
  NodePtr targetNode = NodeOf(*this, target);
  return MethodCall(std::move(targetNode), method, SourceRangeOf(target), SourceRangeOf(statement), std::move(arguments));
}

NodePtr OrvexTreeCreator::BuildPostOpCall(antlr4::ParserRuleContext* statement, P::OperatorUnaryPostStatContext* op,
                                          P::FunctioncallOrIndexContext* target) {
  // "i++" becomes i.Inc() with no arguments. Anything but "++", a missing operator included,
  // selects "Dec".
  const char* method = op && FirstChild(op) && FirstChild(op)->getText() == "++" ? "Inc" : "Dec";
  return MethodCall(NodeOf(*this, target), method, SourceRangeOf(statement), SourceRangeOf(statement), NodeList());
}

NodeList OrvexTreeCreator::BuildLocalVariables(P::VariableContext* variable) {
  NodeList locals;
  for (TDeclarator& declarator : DeclaratorsOf(*this, variable, true)) {
    // Each variable gets the range of the whole declaration, not of its own declarator.
    locals.push_back(DeclaredNode<VarDefNode>(declarator, SourceRangeOf(variable)));
  }
  return locals;
}

// t_case_value : t_int | t_double | interpolated_regular_string | ONECHAR_STRING | enumName=NAME '.' valueName=NAME
antlrcpp::Any OrvexTreeCreator::visitT_case_value(P::T_case_valueContext* context) {
  if (antlr4::tree::TerminalNode* literal = context->ONECHAR_STRING()) {
    auto character = MakeNode<CharNode>();
    character->range = SourceRangeOf(context);
    character->value = CharLiteralValue(literal->getText());
    return NodeResult(std::move(character));
  }
  // Color.Red becomes a member access on the VarNode "Color" with the StringNode "Red" as
  // selector. The three nodes share the range of the whole case value.
  if (context->enumName) {
    auto type = MakeNode<VarNode>();
    type->range = SourceRangeOf(context);
    type->name = context->enumName->getText();
    auto member = MakeNode<StringNode>();
    member->range = SourceRangeOf(context);
    member->text = TokenText(context->valueName);
    auto constant = MakeNode<IndexNode>();
    constant->range = SourceRangeOf(context);
    constant->isMemberAccess = 1;
    constant->object = std::move(type);
    constant->selector = std::move(member);
    return NodeResult(std::move(constant));
  }
  if (P::Interpolated_regular_stringContext* literal = context->interpolated_regular_string()) {
    auto string = MakeNode<StringNode>();
    string->range = SourceRangeOf(context);
    // The parts are joined into one constant: "cost ", "$$" and "5" give "cost $5", and escapes
    // are decoded. A part of another kind adds no text and only sets droppedInterpolation.
    for (P::Interpolated_regular_string_partContext* part : literal->interpolated_regular_string_part()) {
      if (auto* text = part->REGULAR_STRING_INSIDE())
        string->text += text->getText();
      else if (part->DOUBLE_DOLLAR())
        string->text += "$";
      else if (auto* escape = part->REGULAR_CHAR_INSIDE())
        string->text += EscapeDecode(escape->getText());
      else
        string->droppedInterpolation = 1;
    }
    return NodeResult(std::move(string));
  }
  // Numbers are built by the visit of their own rule. A childless context gives an empty result,
  // which NodeOf turns into a null value.
  return context->children.empty() ? antlrcpp::Any() : visit(context->children[0]);
}
