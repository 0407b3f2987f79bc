// The tree creator's declarations: enums, structs, classes, interfaces, extensions and their
// members. Methods get their receiver "this" from the enclosing visit, after their own.
#include "base/tstring.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/statement_nodes.h"
#include "script/frontend/literaltext.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/treecreator_declarators.h"
#include "script/frontend/treecreator_results.h"

namespace {

using P = OrvexParser;

std::vector<std::string> NamesOf(P::NamelistContext* names) {
  std::vector<std::string> texts;
  if (names)
    for (auto* name : names->NAME()) texts.push_back(name->getText());
  return texts;
}

/// A class, struct or interface ranged by its context, with its name id (-1 when the name is
/// missing).
Owned<ClassDef> NewClassDef(antlr4::ParserRuleContext* context, const antlr4::Token* name) {
  auto definition = MakeNode<ClassDef>();
  definition->range = SourceRangeOf(context);
  definition->nameId = IsWritten(name) ? TypeNameId(name->getText()) : -1;
  return definition;
}

bpType ReceiverType(int32_t nameId, const std::vector<std::string>& templateNames = {}) {
  bpType type = bpType::Named(kClassKind, static_cast<uint16_t>(nameId < 0 ? 0 : nameId));
  for (const std::string& name : templateNames) type.templateArgs.push_back(bpType::Named(kClassKind, TypeNameId(name)));
  return type;
}

void InsertReceiver(NodeList& parameters, const bpType& receiver) {
  auto self = MakeNode<bpParam>();
  self->name = "this";
  self->type = receiver;
  parameters.insert(parameters.begin(), std::move(self));
}

/// Appends a method and gives it its receiver unless it is static.
void AddMethod(NodeList& methods, Owned<FunctionDef> method, const bpType& receiver) {
  if (method && !method->isStatic) InsertReceiver(method->parameters, receiver);
  methods.push_back(std::move(method));
}

void AddVariables(OrvexTreeCreator& creator, NodeList& fields, const std::vector<P::VariableContext*>& variables) {
  for (auto* variable : variables)
    for (NodePtr& field : TakeValue<NodeList>(creator.visitVariable(variable))) fields.push_back(std::move(field));
}

/// What functions, template functions and accessors share: no flags, no name, void.
Owned<FunctionDef> NewFunction(antlr4::ParserRuleContext* context) {
  auto function = MakeNode<FunctionDef>();
  function->range = SourceRangeOf(context);
  function->isVirtual = 0;
  return function;
}

/// The return type as written; void when a partial tree left the type context empty.
bpType ReturnTypeOf(OrvexTreeCreator& creator, P::TypeContext* type) {
  return type && !type->children.empty() ? TypeOf(creator, type) : bpType();
}

/// The getter of "type name => expression;" and "get => expression;": it returns the expression.
Owned<FunctionDef> ExpressionGetter(OrvexTreeCreator& creator, P::ExpContext* expression) {
  auto getter = NewFunction(expression);
  auto result = MakeNode<ReturnNode>();
  result->range = SourceRangeOf(expression);
  result->value = NodeOf(creator, expression);
  getter->body = std::move(result);
  return getter;
}

}  // namespace

std::vector<TDeclarator> DeclaratorsOf(OrvexTreeCreator& creator, P::VariableContext* variable, bool initializerFirst) {
  std::vector<TDeclarator> declarators;
  int32_t typedOwnership = variable->unownedKw ? 1 : variable->weakKw ? 2 : 0;
  for (auto* inner : variable->variableinner_type()) {
    TDeclarator declarator;
    declarator.name = TerminalText(inner->NAME());
    declarator.ownership = typedOwnership;
    auto declareType = [&] { declarator.type = std::make_unique<bpType>(TypeOf(creator, variable->type())); };
    if (!initializerFirst) declareType();
    if (auto* arguments = inner->explist()) {
      // name(arguments) constructs the declared type
      auto construction = MakeNode<NewNode>();
      construction->range = SourceRangeOf(arguments);
      construction->type = TypeOf(creator, variable->type());
      construction->arguments = ExpressionsOf(creator, arguments);
      declarator.initializer = std::move(construction);
    } else {
      declarator.initializer = NodeOf(creator, inner->exp());
    }
    if (initializerFirst) declareType();
    declarators.push_back(std::move(declarator));
  }
  int32_t varOwnership = variable->varUnownedKw ? 1 : variable->varWeakKw ? 2 : 0;
  for (auto* inner : variable->variableinner_var()) {
    TDeclarator declarator;
    declarator.name = TerminalText(inner->NAME());
    declarator.ownership = varOwnership;
    declarator.initializer = NodeOf(creator, inner->exp());
    declarators.push_back(std::move(declarator));
  }
  return declarators;
}

// enumDef : 'enum' name=NAME '{' values=enumlist '}' ; enumValue : name=NAME ( '=' t_int )?
antlrcpp::Any OrvexTreeCreator::visitEnumDef(P::EnumDefContext* context) {
  auto definition = MakeNode<EnumDef>();
  definition->nameId = TypeNameId(TokenText(context->name));
  if (!context->values) return definition;
  uint32_t running = 0;  // wraps like the 32-bit value it stands for
  for (auto* value : context->values->enumValue()) {
    uint32_t number;
    if (auto* literal = value->t_int()) {
      std::string text = literal->getText();
      std::string_view digits = text;
      DropLongSuffix(digits);  // a long suffix is no digit
      // The next entry without a value counts on from this one (A = 5, B gives B 6).
      number = static_cast<uint32_t>(IntegerDigitsValue(digits));
      running = number + 1;
    } else if (value->name) {
      number = running++;
    } else {
      continue;
    }
    int32_t signedNumber = static_cast<int32_t>(number);
    definition->entries.push_back(EnumEntry{TokenText(value->name), signedNumber, MakeNode<IntNode>(signedNumber)});
  }
  return definition;
}

// structDef : 'struct' name=NAME ( '<' templateNames=namelist '>' )? '{' ( variable ';' )* '}'
antlrcpp::Any OrvexTreeCreator::visitStructDef(P::StructDefContext* context) {
  auto definition = NewClassDef(context, context->name);
  definition->isStruct = 1;
  definition->templateParams = NamesOf(context->templateNames);
  AddVariables(*this, definition->fields, context->variable());
  return definition;
}

// classDef : sealedKw='sealed'? 'class' name=NAME ( '<' templateNames=namelist '>' )?
//            ( ':' baseNames=namelist )? '{' ( variable ';' | classfield | function | constructor | tplfunction )* '}'
antlrcpp::Any OrvexTreeCreator::visitClassDef(P::ClassDefContext* context) {
  auto definition = NewClassDef(context, context->name);
  definition->isSealed = context->sealedKw ? 1 : 0;
  definition->templateParams = NamesOf(context->templateNames);
  const bpType receiver = ReceiverType(definition->nameId, definition->templateParams);
  // The members by kind, in one pass: they are built kind by kind.
  std::vector<P::VariableContext*> variables;
  std::vector<P::TplfunctionContext*> templateMethods;
  std::vector<P::FunctionContext*> methods;
  std::vector<P::ClassfieldContext*> properties;
  std::vector<P::ConstructorContext*> constructorContexts;
  for (antlr4::tree::ParseTree* child : context->children) {
    if (auto* member = ContextAs<P::VariableContext>(child)) variables.push_back(member);
    else if (auto* member = ContextAs<P::FunctionContext>(child)) methods.push_back(member);
    else if (auto* member = ContextAs<P::ClassfieldContext>(child)) properties.push_back(member);
    else if (auto* member = ContextAs<P::ConstructorContext>(child)) constructorContexts.push_back(member);
    else if (auto* member = ContextAs<P::TplfunctionContext>(child)) templateMethods.push_back(member);
  }
  AddVariables(*this, definition->fields, variables);
  for (auto* method : templateMethods)
    AddMethod(definition->methods, TakeOwned<FunctionDef>(visitTplfunction(method)), receiver);
  for (auto* method : methods)
    AddMethod(definition->methods, TakeOwned<FunctionDef>(visitFunction(method)), receiver);
  for (auto* property : properties) {
    auto field = TakeOwned<FieldDef>(visitClassfield(property));
    if (field && !field->isStatic) {
      if (field->getter) InsertReceiver(static_cast<FunctionDef&>(*field->getter).parameters, receiver);
      if (field->setter) InsertReceiver(static_cast<FunctionDef&>(*field->setter).parameters, receiver);
    }
    definition->properties.push_back(std::move(field));
  }
  auto constructors = MakeNode<OverloadNode>();
  for (auto* constructor : constructorContexts) {
    auto function = TakeOwned<FunctionDef>(visitConstructor(constructor));
    if (!function) continue;
    if (function->functionKind == kStaticConstructorFunction)
      definition->staticConstructor = std::move(function);
    else if (function->functionKind != kConstructorFunction)
      definition->destructor = std::move(function);
    else
      constructors->overloads.push_back(std::move(function));
  }
  definition->constructors = std::move(constructors);
  definition->baseNames = NamesOf(context->baseNames);
  return definition;
}

// interfaceDef : 'interface' name=NAME '{' ifunction* '}'
antlrcpp::Any OrvexTreeCreator::visitInterfaceDef(P::InterfaceDefContext* context) {
  auto definition = NewClassDef(context, context->name);
  definition->isInterface = 1;
  const bpType receiver = ReceiverType(definition->nameId);
  for (auto* method : context->ifunction()) {
    auto function = TakeOwned<IFunctionDef>(visitIfunction(method));
    if (function) InsertReceiver(function->parameters, receiver);
    definition->interfaceMethods.push_back(std::move(function));
  }
  return definition;
}

// extensionDef : 'extension' name=NAME '{' ( tplfunction | function )* '}'
antlrcpp::Any OrvexTreeCreator::visitExtensionDef(P::ExtensionDefContext* context) {
  auto definition = MakeNode<ExtensionDef>();
  definition->declarationRange = SourceRangeOf(context);
  definition->targetName = TokenText(context->name);
  const bpType receiver = ReceiverType(TypeNameId(definition->targetName));
  for (auto* method : context->tplfunction())
    AddMethod(definition->methods, TakeOwned<FunctionDef>(visitTplfunction(method)), receiver);
  for (auto* method : context->function())
    AddMethod(definition->methods, TakeOwned<FunctionDef>(visitFunction(method)), receiver);
  return definition;
}

// ifunction : returnType=type name=NAME '(' paramlist ')' ';'
antlrcpp::Any OrvexTreeCreator::visitIfunction(P::IfunctionContext* context) {
  auto function = MakeNode<IFunctionDef>();
  function->range = SourceRangeOf(context);
  function->name = TokenText(context->name);
  function->parameters = TakeValue<NodeList>(visitParamlist(context->paramlist()));
  function->returnType = TypeOf(*this, context->returnType);
  return function;
}

// variable : staticKw='static'? outletKw='outlet'? ( type variableinner_type (',' ...)* | 'var' variableinner_var (',' ...)* )
antlrcpp::Any OrvexTreeCreator::visitVariable(P::VariableContext* context) {
  NodeList fields;
  for (TDeclarator& declarator : DeclaratorsOf(*this, context, false)) {
    auto field = DeclaredNode<VariableDef>(declarator, SourceRangeOf(context));
    field->isStatic = context->staticKw ? 1 : 0;
    field->inImplicitConstructor = context->outletKw ? 1 : 0;
    fields.push_back(std::move(field));
  }
  return fields;
}

// classfield : ( 'virtual' | 'override' | 'static' )? type NAME
//   ( '=>' bodyExp=exp ';' | '{' 'get' ( '=>' getExp=exp ';' | '{' getBlock=block '}' | ';' )
//     ( setKw='set' ( '{' setBlock=block '}' | ';' ) )? '}' ( '=' initExp=exp ';' )? )
antlrcpp::Any OrvexTreeCreator::visitClassfield(P::ClassfieldContext* context) {
  auto field = MakeNode<FieldDef>();
  field->range = SourceRangeOf(context);
  field->type = TypeOf(*this, context->type());
  field->name = TerminalText(context->NAME());
  field->isVirtual = context->virtualKw ? 1 : 0;
  field->isOverride = context->overrideKw ? 1 : 0;
  field->isStatic = context->staticKw ? 1 : 0;
  if (context->initExp) field->defaultValue = NodeOf(*this, context->initExp);
  Owned<FunctionDef> getter;
  if (context->getBlock) {
    getter = NewFunction(context->getBlock);
    getter->body = TakeNode(visitBlock(context->getBlock));
  } else if (context->bodyExp || context->getExp) {
    getter = ExpressionGetter(*this, context->bodyExp ? context->bodyExp : context->getExp);
  } else {
    field->isAutoProperty = 1;
  }
  if (getter) {
    getter->returnType = field->type;
    field->getter = std::move(getter);
  }
  if (!context->setKw) {
    field->isReadOnly = 1;
  } else if (!field->isAutoProperty && context->setBlock) {
    auto setter = NewFunction(context->setBlock);
    setter->body = TakeNode(visitBlock(context->setBlock));
    auto newValue = MakeNode<bpParam>();
    newValue->name = "newValue";
    newValue->type = field->type;
    setter->parameters.push_back(std::move(newValue));
    field->setter = std::move(setter);
  }
  return field;
}

// function : ( 'virtual' | 'override' | 'static' )? refKw='ref'? returnType=type name=NAME '(' paramlist ')' '{' block '}'
antlrcpp::Any OrvexTreeCreator::visitFunction(P::FunctionContext* context) {
  auto function = NewFunction(context);
  function->isVirtual = context->virtualKw ? 1 : 0;
  function->isOverride = context->overrideKw ? 1 : 0;
  function->isStatic = context->staticKw ? 1 : 0;
  function->name = TokenText(context->name);
  function->body = TakeNode(visitBlock(context->block()));
  function->parameters = TakeValue<NodeList>(visitParamlist(context->paramlist()));
  function->returnType = ReturnTypeOf(*this, context->returnType);
  if (context->refKw) function->returnType.isRef = 1;
  return function;
}

// tplfunction : staticKw='static'? returnType=type name=NAME '<' templateNames=namelist '>' '(' paramlist ')' '{' block '}'
antlrcpp::Any OrvexTreeCreator::visitTplfunction(P::TplfunctionContext* context) {
  auto function = NewFunction(context);
  function->isStatic = context->staticKw ? 1 : 0;
  function->name = TokenText(context->name);
  function->body = TakeNode(visitBlock(context->block()));
  function->parameters = TakeValue<NodeList>(visitParamlist(context->paramlist()));
  function->returnType = ReturnTypeOf(*this, context->returnType);
  function->templateParameters = NamesOf(context->templateNames);
  return function;
}

// constructor : ( name=NAME '(' paramlist ')' ( ':' subconstructor ( ',' subconstructor )* )?
//               | '~' destructorName=NAME | staticKw='static' ) '{' block '}'
antlrcpp::Any OrvexTreeCreator::visitConstructor(P::ConstructorContext* context) {
  auto function = NewFunction(context);
  function->functionKind = context->staticKw        ? kStaticConstructorFunction
                           : context->destructorName ? kDestructorFunction
                                                     : kConstructorFunction;
  function->body = TakeNode(visitBlock(context->block()));
  if (context->paramlist()) function->parameters = TakeValue<NodeList>(visitParamlist(context->paramlist()));
  for (auto* base : context->subconstructor()) {
    if (!base->args) continue;
    function->initializers.push_back(FunctionInitializer{TokenText(base->name), ExpressionsOf(*this, base->args)});
  }
  return function;
}

namespace {

// Numbers the anonymous classes of the run in creation order: a name stays unique while the
// run lasts and does not hang on where the allocator put the definition.
uint32_t anonymousClassNumber = 0;

}  // namespace

void ResetAnonymousClassNumbers() { anonymousClassNumber = 0; }

// new Base(arguments) { ( variable ';' | function )+ }: variables before methods, whatever the
// order written; the class is declared by the check, not listed with the compile unit's
Owned<ClassDef> OrvexTreeCreator::BuildAnonymousClass(P::ENewContext* context) {
  auto definition = MakeNode<ClassDef>();
  definition->range = SourceRangeOf(context);
  definition->nameId = TypeNameId(ToUTF8(TString::Format(L"Class%x", anonymousClassNumber++)));
  const bpType receiver = ReceiverType(definition->nameId);
  AddVariables(*this, definition->fields, context->variable());
  for (auto* method : context->function())
    AddMethod(definition->methods, TakeOwned<FunctionDef>(visitFunction(method)), receiver);
  definition->baseNames.push_back(context->newType ? context->newType->getText() : std::string());
  return definition;
}
