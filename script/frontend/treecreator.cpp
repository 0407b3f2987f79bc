// The tree creator's frame: depth-guarded dispatch, compile units, types, parameters and
// expression lists, and the entry that builds the trees of one parse.
#include "script/frontend/treecreator.h"

#include "script/ast/type_names.h"
#include "script/frontend/parse.h"
#include "script/frontend/tokentables.h"
#include "script/frontend/treecreator_results.h"
#include "script/frontend/typekeywords.h"

#include <support/CPPUtils.h>

uint16_t TypeNameId(const std::string& name) {
  int32_t id = InternTypeName(name);
  return id == kTypeNameTableFull ? 0 : static_cast<uint16_t>(id);
}

bpType TypeOf(OrvexTreeCreator& creator, OrvexParser::TypeContext* type) {
  return type ? TakeValue<bpType>(creator.visitType(type)) : bpType();
}

NodeList ExpressionsOf(OrvexTreeCreator& creator, OrvexParser::ExplistContext* list) {
  return list ? TakeValue<NodeList>(creator.visitExplist(list)) : NodeList();
}

antlrcpp::Any OrvexTreeCreator::visit(antlr4::tree::ParseTree* tree) {
  if (!tree) return {};
  if (depth_ >= kMaxCreatorDepth) {
    if (!tooDeep_) {
      if (auto* rule = dynamic_cast<antlr4::ParserRuleContext*>(tree)) tooDeep_ = rule->getStart();
      if (auto* terminal = dynamic_cast<antlr4::tree::TerminalNode*>(tree)) tooDeep_ = terminal->getSymbol();
    }
    return {};
  }
  ++depth_;
  auto leave = antlrcpp::finally([this] { --depth_; });
  return tree->accept(this);
}

// compileUnit : ( enumDef | interfaceDef | classDef | extensionDef | structDef )* EOF
antlrcpp::Any OrvexTreeCreator::visitCompileUnit(P::CompileUnitContext* context) {
  std::vector<P::InterfaceDefContext*> interfaces;
  std::vector<P::ClassDefContext*> classes;
  std::vector<P::EnumDefContext*> enums;
  std::vector<P::ExtensionDefContext*> extensions;
  std::vector<P::StructDefContext*> structs;
  for (antlr4::tree::ParseTree* child : context->children) {
    if (auto* definition = ContextAs<P::InterfaceDefContext>(child)) interfaces.push_back(definition);
    else if (auto* definition = ContextAs<P::ClassDefContext>(child)) classes.push_back(definition);
    else if (auto* definition = ContextAs<P::EnumDefContext>(child)) enums.push_back(definition);
    else if (auto* definition = ContextAs<P::ExtensionDefContext>(child)) extensions.push_back(definition);
    else if (auto* definition = ContextAs<P::StructDefContext>(child)) structs.push_back(definition);
  }
  CompileResult result;
  for (auto* definition : interfaces) result.classes.push_back(TakeOwned<ClassDef>(visitInterfaceDef(definition)));
  for (auto* definition : classes) result.classes.push_back(TakeOwned<ClassDef>(visitClassDef(definition)));
  for (auto* definition : enums) result.enums.push_back(TakeOwned<EnumDef>(visitEnumDef(definition)));
  for (auto* definition : extensions) result.extensions.push_back(TakeOwned<ExtensionDef>(visitExtensionDef(definition)));
  for (auto* definition : structs) result.classes.push_back(TakeOwned<ClassDef>(visitStructDef(definition)));
  return result;
}

// blockEof : block EOF
antlrcpp::Any OrvexTreeCreator::visitBlockEof(P::BlockEofContext* context) {
  CompileResult result;
  result.root = TakeNode(visitBlock(context->block()));
  return result;
}

// typeEof : type EOF
antlrcpp::Any OrvexTreeCreator::visitTypeEof(P::TypeEofContext* context) { return TypeOf(*this, context->type()); }

// type : refKw='ref'? NAME ( '<' type ( ',' type )* '>' )? arrs*
antlrcpp::Any OrvexTreeCreator::visitType(P::TypeContext* context) {
  antlr4::tree::TerminalNode* name = context->NAME();
  if (!name) {
    bpType unnamed(kEnumKind);
    unnamed.isRef = context->refKw ? 1 : 0;
    return unnamed;
  }
  const std::string text = name->getText();
  bpType type;
  if (auto* keyword = BuiltinTypeKeywords().Find(text))
    type.kind = keyword->value;
  else
    type = bpType::Named(kClassKind, TypeNameId(text));
  for (auto* argument : context->type()) type.templateArgs.push_back(TypeOf(*this, argument));
  if (text == "Class" && type.templateArgs.size() == 1) {
    type = bpType::Named(kTypeValueKind, TypeNameId(type.templateArgs[0].ToString()));
  }
  for (size_t i = context->arrs().size(); i > 0; --i) type = bpType(kArrayKind, type);
  TokenTypeTable().InsertOrAssign(static_cast<int32_t>(name->getSymbol()->getTokenIndex()), type);
  if (context->refKw) type.isRef = 1;
  return type;
}

// typeList : '.'? NAME ( '<' typelist '>' )? '(' ( type ( ',' type )* )? ')' EOF
antlrcpp::Any OrvexTreeCreator::visitTypeList(P::TypeListContext* context) {
  std::vector<bpType> parameters;
  for (auto* parameter : context->type()) parameters.push_back(TypeOf(*this, parameter));
  std::string text = TerminalText(context->NAME());
  if (auto* arguments = context->typelist()) {
    text += "<";
    for (size_t i = 0; i < arguments->type().size(); ++i) {
      if (i) text += ",";
      text += TypeOf(*this, arguments->type(i)).ToString();
    }
    text += ">";
  }
  bpType type = bpType::Named(kFuncPtrKind, TypeNameId(text));
  type.templateArgs = std::move(parameters);
  return type;
}

// paramlist : ( param ( ',' param )* )?
antlrcpp::Any OrvexTreeCreator::visitParamlist(P::ParamlistContext* context) {
  NodeList parameters;
  if (!context) return parameters;
  for (auto* parameter : context->param()) parameters.push_back(TakeOwned<bpParam>(visitParam(parameter)));
  return parameters;
}

// param : refKw='ref'? type NAME
antlrcpp::Any OrvexTreeCreator::visitParam(P::ParamContext* context) {
  auto parameter = MakeNode<bpParam>();
  parameter->type = TypeOf(*this, context->type());
  if (context->refKw) parameter->type.isRef = 1;
  parameter->name = TerminalText(context->NAME());
  parameter->range = IsWritten(context->NAME()) ? SourceRangeOfToken(context->NAME()) : SourceRangeOf(context);
  return parameter;
}

// explist : exp ( ',' exp )*
antlrcpp::Any OrvexTreeCreator::visitExplist(P::ExplistContext* context) {
  NodeList expressions;
  for (antlr4::tree::ParseTree* child : context->children)
    if (antlr4::ParserRuleContext* expression = RuleChild(child)) expressions.push_back(NodeOf(*this, expression));
  return expressions;
}

antlrcpp::Any CreateSyntaxTree(TOrvexParse& parse, EOrvexRule rule) {
  antlr4::ParserRuleContext* tree = parse.Run(rule);
  if (!tree) return {};
  OrvexTreeCreator creator;
  antlrcpp::Any result = creator.visit(tree);
  if (antlr4::Token* tooDeep = creator.TooDeepAt()) {
    parse.Parser().notifyErrorListeners(
        tooDeep, "nesting deeper than " + std::to_string(kMaxCreatorDepth) + " levels", nullptr);
    return {};
  }
  return result;
}
