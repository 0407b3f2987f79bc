// The tree creator's composite literals: function literals with their captures, maps and arrays.
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/treecreator_results.h"

using P = OrvexParser;

// functiondef : ( '[' capturelist ']' )? ( NAME '=>' exp | '(' paramlist ')' '=>' exp
//                                        | ( '(' paramlist ')' )? '{' block '}' )
antlrcpp::Any OrvexTreeCreator::visitEFuncDef(P::EFuncDefContext* context) {
  auto function = MakeNode<FunctionNode>();
  function->range = SourceRangeOf(context);
  auto* definition = ContextAs<P::FunctiondefContext>(RuleChild(context, 0));
  if (!definition) return NodeResult(std::move(function));
  // One pass over the parts: the rules by their classes, and the expression body the rule left.
  P::BlockContext* block = nullptr;
  P::ParamlistContext* parameters = nullptr;
  P::CapturelistContext* captures = nullptr;
  antlr4::ParserRuleContext* expression = nullptr;
  for (antlr4::tree::ParseTree* child : definition->children) {
    antlr4::ParserRuleContext* rule = RuleChild(child);
    if (!rule) continue;
    if (auto* part = ContextAs<P::BlockContext>(rule)) block = part;
    else if (auto* part = ContextAs<P::ParamlistContext>(rule)) parameters = part;
    else if (auto* part = ContextAs<P::CapturelistContext>(rule)) captures = part;
    else expression = rule;
  }
  if (block) {
    function->body = NodeOf(*this, block);
  } else {
    // An expression body returns the expression; a syntax error may leave none.
    auto body = MakeNode<ReturnNode>();
    if (expression) {
      body->range = SourceRangeOf(expression);
      body->value = NodeOf(*this, expression);
    }
    function->body = std::move(body);
  }
  if (parameters) {
    function->parameters = TakeValue<NodeList>(visitParamlist(parameters));
  } else if (antlr4::tree::TerminalNode* name = block ? nullptr : definition->NAME()) {
    // x => ...: the type comes from the function type the context expects
    auto parameter = MakeNode<bpParam>();
    parameter->name = TerminalText(name);
    parameter->range = SourceRangeOfToken(name);
    function->parameters.push_back(std::move(parameter));
  }
  if (captures) function->captures = TakeValue<NodeList>(visitCapturelist(captures));
  return NodeResult(std::move(function));
}

// capturelist : capture ( ',' capture )* ; capture : ( 'unowned' | 'weak' )? NAME '!'?
antlrcpp::Any OrvexTreeCreator::visitCapturelist(P::CapturelistContext* context) {
  NodeList captures;
  for (P::CaptureContext* written : context->capture()) {
    auto capture = MakeNode<bpCapture>();
    capture->name = TerminalText(written->NAME());
    capture->range = SourceRangeOf(written);
    capture->referenceMode = written->unownedKw ? 1 : written->weakKw ? 2 : 0;
    capture->isQualified = written->children.size() > 1 ? 1 : 0;
    captures.push_back(std::move(capture));
  }
  return captures;
}

// tableconstructor : '[' fieldlist ']' | '[' ':' ']' ; field : key=exp ':' value=exp
antlrcpp::Any OrvexTreeCreator::visitTableconstructor(P::TableconstructorContext* context) {
  auto map = MakeNode<MapConstructor>();
  map->range = SourceRangeOf(context);
  if (auto* fields = ContextAs<P::FieldlistContext>(RuleChild(context, 1))) {
    for (antlr4::tree::ParseTree* child : fields->children) {
      auto* field = ContextAs<P::FieldContext>(RuleChild(child));
      if (!field) continue;
      map->keys.push_back(NodeOf(*this, field->key));
      map->values.push_back(NodeOf(*this, field->value));
    }
  }
  return NodeResult(std::move(map));
}

// arrayconstructor : '[' entrylist ']' | '[]' ; entry : exp
antlrcpp::Any OrvexTreeCreator::visitArrayconstructor(P::ArrayconstructorContext* context) {
  auto array = MakeNode<ArrayConstructor>();
  array->range = SourceRangeOf(context);
  if (auto* entries = ContextAs<P::EntrylistContext>(RuleChild(context, 1)))
    for (antlr4::tree::ParseTree* child : entries->children)
      if (auto* entry = ContextAs<P::EntryContext>(RuleChild(child))) array->elements.push_back(NodeOf(*this, RuleChild(entry, 0)));
  return NodeResult(std::move(array));
}
