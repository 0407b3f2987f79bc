// OrvexTreeCreator: the visitor that turns Orvex parse trees into syntax trees and definitions.
// Every visit returns what its context stands for; results own their nodes (Owned<...>) until
// the receiver takes them, so an exception leaving a visit frees everything built so far.
#pragma once

#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/grammar/OrvexParserVisitor.h"

#include <cstddef>
#include <vector>

class TOrvexParse;
enum class EOrvexRule;

/// A compile unit's definitions (interfaces, classes, structs in that order), or a block parse's
/// root block. The receiver owns all of it.
struct CompileResult {
  std::vector<Owned<ClassDef>> classes;
  std::vector<Owned<EnumDef>> enums;
  std::vector<Owned<ExtensionDef>> extensions;
  NodePtr root;
};

/// How deep the creator follows a parse tree; deeper parts (left-nested operator or member
/// chains, which the parser's nesting guard cannot see) are refused.
inline constexpr size_t kMaxCreatorDepth = 1000;

class OrvexTreeCreator : public OrvexParserVisitor {
public:
  using P = OrvexParser;
  using Any = antlrcpp::Any;

  /// Dispatches through accept; past kMaxCreatorDepth the result is empty and the context noted.
  Any visit(antlr4::tree::ParseTree* tree) override;
  /// The first token of the first part refused as too deep, or none.
  antlr4::Token* TooDeepAt() const { return tooDeep_; }

  // Compile units, types, parameters and expression lists.
  Any visitCompileUnit(P::CompileUnitContext* context) override;
  Any visitTypeList(P::TypeListContext* context) override;
  Any visitTypeEof(P::TypeEofContext* context) override;
  Any visitBlockEof(P::BlockEofContext* context) override;
  Any visitParamlist(P::ParamlistContext* context) override;
  Any visitParam(P::ParamContext* context) override;
  Any visitType(P::TypeContext* context) override;
  Any visitExplist(P::ExplistContext* context) override;

  // Declarations.
  Any visitEnumDef(P::EnumDefContext* context) override;
  Any visitStructDef(P::StructDefContext* context) override;
  Any visitClassDef(P::ClassDefContext* context) override;
  Any visitInterfaceDef(P::InterfaceDefContext* context) override;
  Any visitExtensionDef(P::ExtensionDefContext* context) override;
  Any visitIfunction(P::IfunctionContext* context) override;
  Any visitVariable(P::VariableContext* context) override;
  Any visitClassfield(P::ClassfieldContext* context) override;
  Any visitFunction(P::FunctionContext* context) override;
  Any visitTplfunction(P::TplfunctionContext* context) override;
  Any visitConstructor(P::ConstructorContext* context) override;

  // Statements.
  Any visitBlock(P::BlockContext* context) override;
  Any visitReturn(P::ReturnContext* context) override;
  Any visitVardef(P::VardefContext* context) override;
  Any visitOuterfunctioncall(P::OuterfunctioncallContext* context) override;
  Any visitBreak(P::BreakContext* context) override;
  Any visitContinue(P::ContinueContext* context) override;
  Any visitDowhile(P::DowhileContext* context) override;
  Any visitWhile(P::WhileContext* context) override;
  Any visitIf(P::IfContext* context) override;
  Any visitForeach(P::ForeachContext* context) override;
  Any visitFor(P::ForContext* context) override;
  Any visitSwitch(P::SwitchContext* context) override;
  Any visitAssign(P::AssignContext* context) override;
  Any visitPostOp(P::PostOpContext* context) override;
  Any visitT_case_value(P::T_case_valueContext* context) override;

  // Names, member access, indexing, calls, default(T), ref and new.
  Any visitFvar(P::FvarContext* context) override;
  Any visitFdefault(P::FdefaultContext* context) override;
  Any visitIndexNameOrVar(P::IndexNameOrVarContext* context) override;
  Any visitEOptChain(P::EOptChainContext* context) override;
  Any visitIndexExp(P::IndexExpContext* context) override;
  Any visitFcall(P::FcallContext* context) override;
  Any visitERefFuncCall(P::ERefFuncCallContext* context) override;
  Any visitENew(P::ENewContext* context) override;

  // Operators, ranges, conditionals, type tests and casts.
  Any visitEMulDiv(P::EMulDivContext* context) override;
  Any visitEAddSub(P::EAddSubContext* context) override;
  Any visitEBitShift(P::EBitShiftContext* context) override;
  Any visitEComp(P::ECompContext* context) override;
  Any visitEBitAnd(P::EBitAndContext* context) override;
  Any visitEBitXor(P::EBitXorContext* context) override;
  Any visitEBitOr(P::EBitOrContext* context) override;
  Any visitEAnd(P::EAndContext* context) override;
  Any visitEOr(P::EOrContext* context) override;
  Any visitEUnary(P::EUnaryContext* context) override;
  Any visitEUnaryPost(P::EUnaryPostContext* context) override;
  Any visitERange(P::ERangeContext* context) override;
  Any visitETernary(P::ETernaryContext* context) override;
  Any visitEOptional(P::EOptionalContext* context) override;
  Any visitEIs(P::EIsContext* context) override;
  Any visitEAs(P::EAsContext* context) override;

  // Literals and interpolated strings.
  Any visitETrue(P::ETrueContext* context) override;
  Any visitEFalse(P::EFalseContext* context) override;
  Any visitENull(P::ENullContext* context) override;
  Any visitT_int(P::T_intContext* context) override;
  Any visitT_double(P::T_doubleContext* context) override;
  Any visitEOneChar(P::EOneCharContext* context) override;
  Any visitERegex(P::ERegexContext* context) override;
  Any visitEInterpolatedString(P::EInterpolatedStringContext* context) override;
  Any visitEInterpolatedVString(P::EInterpolatedVStringContext* context) override;

  // Function literals, maps and arrays.
  Any visitEFuncDef(P::EFuncDefContext* context) override;
  Any visitCapturelist(P::CapturelistContext* context) override;
  Any visitTableconstructor(P::TableconstructorContext* context) override;
  Any visitArrayconstructor(P::ArrayconstructorContext* context) override;

  // What stands for its single sub-context.
  Any visitFexp(P::FexpContext* context) override { return visit(context->exp()); }
  Any visitEFuncCall(P::EFuncCallContext* context) override { return visit(SoleChild(context)); }
  Any visitETable(P::ETableContext* context) override { return visit(SoleChild(context)); }
  Any visitEArray(P::EArrayContext* context) override { return visit(SoleChild(context)); }
  Any visitEInt(P::EIntContext* context) override { return visit(SoleChild(context)); }
  Any visitEDouble(P::EDoubleContext* context) override { return visit(SoleChild(context)); }

  // Read by the visit of their parent, never on their own.
  Any visitEnumlist(P::EnumlistContext*) override { return {}; }
  Any visitEnumValue(P::EnumValueContext*) override { return {}; }
  Any visitTypelist(P::TypelistContext*) override { return {}; }
  Any visitVariableinner_var(P::Variableinner_varContext*) override { return 0; }
  Any visitVariableinner_type(P::Variableinner_typeContext*) override { return 0; }
  Any visitSubconstructor(P::SubconstructorContext*) override { return 0; }
  Any visitArrs(P::ArrsContext*) override { return 0; }
  Any visitSetvariable(P::SetvariableContext*) override { return 0L; }
  Any visitNamelist(P::NamelistContext*) override { return 0L; }
  Any visitElseif(P::ElseifContext*) override { return 0L; }
  Any visitT_case(P::T_caseContext*) override { return 0L; }
  Any visitDefault_case(P::Default_caseContext*) override { return 0L; }
  Any visitT_case_values(P::T_case_valuesContext*) override { return 0L; }
  Any visitAssigntoken(P::AssigntokenContext*) override { return 0L; }
  Any visitOperatorComparison(P::OperatorComparisonContext*) override { return 0L; }
  Any visitOperatorAddSub(P::OperatorAddSubContext*) override { return 0L; }
  Any visitOperatorMulDivMod(P::OperatorMulDivModContext*) override { return 0L; }
  Any visitOperatorShift(P::OperatorShiftContext*) override { return 0; }
  Any visitOperatorUnary(P::OperatorUnaryContext*) override { return 0L; }
  Any visitOperatorUnaryPostStat(P::OperatorUnaryPostStatContext*) override { return 0L; }
  Any visitOperatorUnaryPost(P::OperatorUnaryPostContext*) override { return 0L; }
  Any visitOperatorRange(P::OperatorRangeContext*) override { return 0L; }
  Any visitFunctiondef(P::FunctiondefContext*) override { return 0L; }
  Any visitCapture(P::CaptureContext*) override { return 0L; }
  Any visitFieldlist(P::FieldlistContext*) override { return 0L; }
  Any visitField(P::FieldContext*) override { return 0L; }
  Any visitEntrylist(P::EntrylistContext*) override { return 0L; }
  Any visitEntry(P::EntryContext*) override { return 0L; }
  Any visitInterpolated_regular_string(P::Interpolated_regular_stringContext*) override { return 0L; }
  Any visitInterpolated_verbatim_string(P::Interpolated_verbatim_stringContext*) override { return 0L; }
  Any visitInterpolated_regular_string_part(P::Interpolated_regular_string_partContext*) override { return 0L; }
  Any visitInterpolated_verbatim_string_part(P::Interpolated_verbatim_string_partContext*) override { return 0L; }
  Any visitInterpolated_string_expression(P::Interpolated_string_expressionContext*) override { return 0L; }


private:
  static antlr4::tree::ParseTree* SoleChild(antlr4::ParserRuleContext* context) {
    return context->children.empty() ? nullptr : context->children[0];
  }
  /// operand.method(arguments) for an operator: the call ranged by the operator's context.
  Any OperatorCall(antlr4::ParserRuleContext* context, P::ExpContext* left, P::ExpContext* right,
                   const char* method);
  /// The anonymous class of new Base(arguments) { members }.
  Owned<ClassDef> BuildAnonymousClass(P::ENewContext* context);
  /// The narrow StringNode of a regular or verbatim string literal, ranged by its context.
  NodePtr BuildString(antlr4::ParserRuleContext* context, antlr4::ParserRuleContext* literal, bool verbatim);
  NodePtr BuildAssignment(antlr4::ParserRuleContext* statement, P::AssigntokenContext* token, P::ExpContext* value,
                          P::FunctioncallOrIndexContext* target);
  NodePtr BuildPostOpCall(antlr4::ParserRuleContext* statement, P::OperatorUnaryPostStatContext* op,
                          P::FunctioncallOrIndexContext* target);
  NodeList BuildLocalVariables(P::VariableContext* variable);
  /// A while or do-while loop.
  NodePtr BuildLoop(P::StatContext* statement, P::ExpContext* condition, P::BlockContext* body, bool doWhile);
  /// The statements of a case or default body, without the join rules of a block.
  NodePtr BuildCaseBody(antlr4::ParserRuleContext* context, const std::vector<P::StatContext*>& statements);

  size_t depth_ = 0;
  antlr4::Token* tooDeep_ = nullptr;
};

/// Anonymous classes are named "Class%x" after a count of the run's; this starts it again at 0
/// (tests only: names already handed out may then come again).
void ResetAnonymousClassNumbers();

/// Runs the parse with the rule and builds its trees: a CompileResult for compileUnit and
/// blockEof, a bpType for typeEof and typeList, a node for block. A tree too deep to build is
/// refused with a syntax error at its first token and yields an empty result.
antlrcpp::Any CreateSyntaxTree(TOrvexParse& parse, EOrvexRule rule);
