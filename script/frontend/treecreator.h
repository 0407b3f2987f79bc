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

  // The operands statements stand on: names, members, calls, parentheses, integers.
  Any visitFvar(P::FvarContext* context) override;
  Any visitFdefault(P::FdefaultContext* context) override;
  Any visitIndexNameOrVar(P::IndexNameOrVarContext* context) override;
  Any visitFcall(P::FcallContext* context) override;
  Any visitFexp(P::FexpContext* context) override;
  Any visitEFuncCall(P::EFuncCallContext* context) override;
  Any visitEInt(P::EIntContext* context) override;
  Any visitT_int(P::T_intContext* context) override;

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

  // The other expressions, literals and function literals: their children's walk, no node yet.
  Any visitEOptional(P::EOptionalContext* c) override { return WalkChildren(c); }
  Any visitETernary(P::ETernaryContext* c) override { return WalkChildren(c); }
  Any visitEBitOr(P::EBitOrContext* c) override { return WalkChildren(c); }
  Any visitEBitShift(P::EBitShiftContext* c) override { return WalkChildren(c); }
  Any visitEUnaryPost(P::EUnaryPostContext* c) override { return WalkChildren(c); }
  Any visitETable(P::ETableContext* c) override { return WalkChildren(c); }
  Any visitEFuncDef(P::EFuncDefContext* c) override { return WalkChildren(c); }
  Any visitERange(P::ERangeContext* c) override { return WalkChildren(c); }
  Any visitENew(P::ENewContext* c) override { return WalkChildren(c); }
  Any visitEAddSub(P::EAddSubContext* c) override { return WalkChildren(c); }
  Any visitEArray(P::EArrayContext* c) override { return WalkChildren(c); }
  Any visitEAnd(P::EAndContext* c) override { return WalkChildren(c); }
  Any visitEFalse(P::EFalseContext* c) override { return WalkChildren(c); }
  Any visitEBitXor(P::EBitXorContext* c) override { return WalkChildren(c); }
  Any visitETrue(P::ETrueContext* c) override { return WalkChildren(c); }
  Any visitEDouble(P::EDoubleContext* c) override { return WalkChildren(c); }
  Any visitEOr(P::EOrContext* c) override { return WalkChildren(c); }
  Any visitEIs(P::EIsContext* c) override { return WalkChildren(c); }
  Any visitEMulDiv(P::EMulDivContext* c) override { return WalkChildren(c); }
  Any visitEUnary(P::EUnaryContext* c) override { return WalkChildren(c); }
  Any visitEAs(P::EAsContext* c) override { return WalkChildren(c); }
  Any visitENull(P::ENullContext* c) override { return WalkChildren(c); }
  Any visitERefFuncCall(P::ERefFuncCallContext* c) override { return WalkChildren(c); }
  Any visitEComp(P::ECompContext* c) override { return WalkChildren(c); }
  Any visitEBitAnd(P::EBitAndContext* c) override { return WalkChildren(c); }
  Any visitEOneChar(P::EOneCharContext* c) override { return WalkChildren(c); }
  Any visitEInterpolatedVString(P::EInterpolatedVStringContext* c) override { return WalkChildren(c); }
  Any visitEOptChain(P::EOptChainContext* c) override { return WalkChildren(c); }
  Any visitERegex(P::ERegexContext* c) override { return WalkChildren(c); }
  Any visitEInterpolatedString(P::EInterpolatedStringContext* c) override { return WalkChildren(c); }
  Any visitIndexExp(P::IndexExpContext* c) override { return WalkChildren(c); }
  Any visitFunctiondef(P::FunctiondefContext* c) override { return WalkChildren(c); }
  Any visitCapturelist(P::CapturelistContext* c) override { return WalkChildren(c); }
  Any visitCapture(P::CaptureContext* c) override { return WalkChildren(c); }
  Any visitTableconstructor(P::TableconstructorContext* c) override { return WalkChildren(c); }
  Any visitArrayconstructor(P::ArrayconstructorContext* c) override { return WalkChildren(c); }
  Any visitEntrylist(P::EntrylistContext* c) override { return WalkChildren(c); }
  Any visitEntry(P::EntryContext* c) override { return WalkChildren(c); }
  Any visitFieldlist(P::FieldlistContext* c) override { return WalkChildren(c); }
  Any visitField(P::FieldContext* c) override { return WalkChildren(c); }
  Any visitInterpolated_regular_string(P::Interpolated_regular_stringContext* c) override { return WalkChildren(c); }
  Any visitInterpolated_verbatim_string(P::Interpolated_verbatim_stringContext* c) override {
    return WalkChildren(c);
  }
  Any visitInterpolated_regular_string_part(P::Interpolated_regular_string_partContext* c) override {
    return WalkChildren(c);
  }
  Any visitInterpolated_verbatim_string_part(P::Interpolated_verbatim_string_partContext* c) override {
    return WalkChildren(c);
  }
  Any visitInterpolated_string_expression(P::Interpolated_string_expressionContext* c) override {
    return WalkChildren(c);
  }
  Any visitT_double(P::T_doubleContext* c) override { return WalkChildren(c); }

private:
  /// Visits every child (depth counted) and drops what they yield.
  Any WalkChildren(antlr4::tree::ParseTree* context);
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

/// Runs the parse with the rule and builds its trees: a CompileResult for compileUnit and
/// blockEof, a bpType for typeEof and typeList, a node for block. A tree too deep to build is
/// refused with a syntax error at its first token and yields an empty result.
antlrcpp::Any CreateSyntaxTree(TOrvexParse& parse, EOrvexRule rule);
