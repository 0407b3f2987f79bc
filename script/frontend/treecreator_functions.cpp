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
  P::FunctiondefContext* definition = context->functiondef();
  if (!definition) return NodeResult(std::move(function));
  if (P::BlockContext* block = definition->block()) {
    function->body = NodeOf(*this, block);
  } else {
    // An expression body returns the expression; a syntax error may leave none.
    auto body = MakeNode<ReturnNode>();
    if (P::ExpContext* expression = definition->exp()) {
      body->range = SourceRangeOf(expression);
      body->value = NodeOf(*this, expression);
    }
    function->body = std::move(body);
  }
  if (P::ParamlistContext* parameters = definition->paramlist()) {
    function->parameters = TakeValue<NodeList>(visitParamlist(parameters));
  } else if (antlr4::tree::TerminalNode* name = definition->NAME()) {
    // x => ...: the type comes from the function type the context expects
    auto parameter = MakeNode<bpParam>();
    parameter->name = TerminalText(name);
    parameter->range = SourceRangeOfToken(name);
    function->parameters.push_back(std::move(parameter));
  }
  if (P::CapturelistContext* captures = definition->capturelist())
    function->captures = TakeValue<NodeList>(visitCapturelist(captures));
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
  if (P::FieldlistContext* fields = context->fieldlist()) {
    for (P::FieldContext* field : fields->field()) {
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
  if (P::EntrylistContext* entries = context->entrylist())
    for (P::EntryContext* entry : entries->entry()) array->elements.push_back(NodeOf(*this, entry->exp()));
  return NodeResult(std::move(array));
}
