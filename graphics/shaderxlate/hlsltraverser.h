// The tree walker that writes a stage's functions, statements and expressions in the target
// language once the translator has written the declarations.
#pragma once

#include "graphics/shaderxlate/shadertranslator.h"

#include <glslang/Include/InfoSink.h>
#include <glslang/Include/intermediate.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glslang {

/// Name-table codes below 0; locals carry their scope level (0 or more).
enum TNameCode : int {
  kNameNotFound = -1,
  kNameInput = -2,
  kNameOutput = -3,
  kNameUniform = -4,
};

class THLSLTraverser : public TIntermTraverser {
 public:
  explicit THLSLTraverser(TInfoSink& sink);

  void visitSymbol(TIntermSymbol* node) override;
  void visitConstantUnion(TIntermConstantUnion* node) override;
  bool visitBinary(TVisit, TIntermBinary* node) override;
  bool visitUnary(TVisit, TIntermUnary* node) override;
  bool visitSelection(TVisit, TIntermSelection* node) override;
  bool visitAggregate(TVisit, TIntermAggregate* node) override;
  bool visitLoop(TVisit, TIntermLoop* node) override;
  bool visitBranch(TVisit, TIntermBranch* node) override;
  bool visitSwitch(TVisit, TIntermSwitch* node) override;

  // Writing.
  void Write(std::string_view text) { out.append(text); }
  void WriteNumber(long long value) { out.append(std::to_string(value)); }
  void Indent() { out.append(static_cast<size_t>(depth > 0 ? depth : 0), ' '); }
  void AddDepth(int units) { depth += units; }
  void WriteTypeName(const TType& type);
  void WriteConstants(const TType& type, const TConstUnionArray& values, const TSourceLoc& loc);
  void WriteChild(TIntermNode* node) {
    if (node) node->traverse(this);
  }
  /// Writes a node with inExpression set, restoring the previous value.
  void WriteExpression(TIntermNode* node);

  /// Marks the translation failed: the target has no form for this construct.
  void Refuse(const TSourceLoc& loc, std::string_view construct);

  // The name table.
  int DeclareOrFindLocal(const TString& name);
  int FindName(const TString& name) const;
  void AddName(const TString& name, int code) { names.emplace_back(std::string(name.c_str()), code); }
  void EnterScope() { ++scopeLevel; }
  /// A user's name as written in the target: a word the target reserves, or one the
  /// generated code uses itself, gets a trailing underscore.
  std::string TargetName(const TString& name) const;
  void LeaveScope();

  TInfoSink& infoSink;
  std::string out;
  std::vector<std::pair<std::string, int>> names;
  std::vector<std::string> metalFunctions;
  /// Sampler uniforms and (vertex) pipeline inputs, in declaration order, for entry points.
  std::vector<TIntermSymbol*> samplers;
  std::vector<TIntermSymbol*> inputs;
  int scopeLevel = 0;
  bool structured = false;
  bool constantBuffer = false;
  bool pssl = false;
  bool metal = false;
  bool spirv = false;
  bool fragment = false;
  bool inExpression = false;
  bool hasParameters = false;
  bool failed = false;
  /// A function other than main reads an input or writes an output; the HLSL targets then
  /// keep the stage's input and output in globals, Metal passes them along.
  bool pipelineInFunctions = false;
  TShaderTarget target = TargetGl100;
  const char* vectorWord = "vec";
  const char* boolVectorWord = "bvec";

 private:
  void WriteAssignment(TIntermBinary* node);
  void WriteCompoundAssignment(TIntermBinary* node, const char* op, bool keepExpression);
  void WriteIndex(TIntermBinary* node);
  void WriteFunctionDefinition(TIntermAggregate* node);
  void WriteEntryPoint();
  void WriteParameters(TIntermAggregate* node);
  void WriteUserCall(TIntermAggregate* node);
  bool WriteBuiltinCall(TIntermAggregate* node);
  bool WriteConstructor(TIntermAggregate* node);
  void WriteArguments(const TIntermSequence& arguments, const char* separator);
  /// Textures and samplers are separate objects in HLSL 4, PSSL and Metal.
  bool SplitsSamplers() const { return target == TargetHlsl40 || target == TargetPssl || metal; }
  bool WriteSampling(TIntermAggregate* node);
  bool WriteUnaryCall(TIntermUnary* node);
  void WriteBlock(TIntermNode* block);
};

/// Whether a function other than main uses a pipeline input or output.
bool UsesPipelineOutsideMain(TIntermNode* root);

/// The operator's name in glslang's tree dump, for refusal messages.
const char* OperatorLabel(TOperator op);

}  // namespace glslang
