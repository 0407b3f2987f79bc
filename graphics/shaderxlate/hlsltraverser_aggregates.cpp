// The walker's aggregates: function definitions, calls, built-in functions and constructors.
#include "graphics/shaderxlate/hlsltraverser.h"

namespace glslang {

namespace {

// glslang's mangled names put the parameter types after a parenthesis, so "main(" gives "main"; a
// name without one is returned whole.
std::string FunctionName(const TString& mangled) {
  std::string name(mangled.c_str());
  return name.substr(0, name.find('('));
}

/// Built-ins of two or more arguments written as a call, by target.
const char* BuiltinCallName(TOperator op, TShaderTarget target) {
  // The SPIR-V target is written as GLSL text, so it shares GLSL's spellings.
  bool glsl = target == TargetGl100 || target == TargetSpirv;
  switch (op) {
    case EOpMod: return glsl ? "mod(" : "fmod(";
    case EOpAtan: return glsl ? "atan(" : "atan2(";
    case EOpMix: return IsHlslTarget(target) ? "lerp(" : "mix(";
    case EOpModf: return "modf(";
    case EOpMin: return "min(";
    case EOpMax: return "max(";
    case EOpClamp: return "clamp(";
    case EOpStep: return "step(";
    case EOpSmoothStep: return "smoothstep(";
    case EOpDistance: return "distance(";
    case EOpCross: return "cross(";
    case EOpReflect: return "reflect(";
    // Null sends WriteBuiltinCall on to pow, dot and the comparisons.
    default: return nullptr;
  }
}

/// The component-wise comparisons: GLSL calls them by name, the others use the operator.
struct TComparison {
  TOperator op;
  // Includes the opening parenthesis, so the caller writes only the operands, a comma and the
  // closing one.
  const char* glslName;
  const char* infix;
};

const TComparison kComparisons[] = {
    {EOpVectorEqual, "equal(", " == "},          {EOpVectorNotEqual, "notEqual(", " != "},
    {EOpLessThan, "lessThan(", " < "},           {EOpLessThanEqual, "lessThanEqual(", " <= "},
    {EOpGreaterThan, "greaterThan(", " > "},     {EOpGreaterThanEqual, "greaterThanEqual(", " >= "},
};

}  // namespace

// Each argument goes through WriteExpression, so a user call nested in the list is written without
// indentation or a semicolon.
void THLSLTraverser::WriteArguments(const TIntermSequence& arguments, const char* separator) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) Write(separator);
    WriteExpression(arguments[i]);
  }
}

// Returning true lets glslang walk the children; false means they have been written here or are to
// be skipped. Only a plain sequence leaves its children to the walk.
bool THLSLTraverser::visitAggregate(TVisit, TIntermAggregate* node) {
  switch (node->getOp()) {
    case EOpSequence: return true;
    // The translator has already written the declarations, so visiting the linker's symbols would
    // put stray names in the output.
    case EOpLinkerObjects: return false;
    case EOpNull: Refuse(node->getLoc(), "an unfinished node"); return false;
    case EOpFunction: WriteFunctionDefinition(node); return false;
    case EOpParameters: WriteParameters(node); return false;
    case EOpFunctionCall:
      if (node->isUserDefined()) {
        WriteUserCall(node);
        return false;
      }
      // A call to a function the user did not define matches no constructor or built-in below, so
      // it ends in the refusal.
      break;
    default: break;
  }
  if (WriteConstructor(node) || WriteBuiltinCall(node)) return false;
  Refuse(node->getLoc(), OperatorLabel(node->getOp()));
  return false;
}

// Writes the header and the opening of main's body and leaves the brace open;
// WriteFunctionDefinition adds the body, the final return and the closing brace.
void THLSLTraverser::WriteEntryPoint() {
  if (metal && fragment) {
    Write("fragment float4 fs_func(PS_INPUT input [[stage_in]],\n  ");
    Write("  constant Constants &constants [[buffer(2)]]");
    if (!samplers.empty()) Write(",\n  ");
    for (size_t j = 0; j < samplers.size(); ++j) {
      // A texture and its sampler share one slot number, the sampler's place in declaration order.
      std::string name = TargetName(samplers[j]->getName()), slot = std::to_string(j);
      Write("texture2d<float, access::sample> " + name + " [[texture(" + slot + ")]],\n  ");
      Write("sampler " + name + "_samp [[sampler(" + slot + ")]]");
      if (j + 1 < samplers.size()) Write(",\n  ");
    }
    Write(")\n{\n  float4 outColor;\n");
  } else if (metal) {
    Write("vertex VS_OUTPUT vs_func(device const VS_INPUT *input [[buffer(0)]],\n  ");
    Write("  constant Constants &constants [[buffer(1)]],\n");
    Write("  uint mv_vertexId [[vertex_id]])\n{\n  VS_OUTPUT output;");
    // Each input is copied from the vertex's buffer element into a local of the same name. The
    // leading spaces for the next line are written at the end of each turn.
    for (TIntermSymbol* input : inputs) {
      std::string name = TargetName(input->getName());
      WriteTypeName(input->getType());
      Write(" " + name);
      // Leaving out the first letter matches both "color" and "Color". A byte of 255 is read as
      // 1.0 and 51 as 0.2.
      if (name.find("olor") != std::string::npos)
        // Colours arrive as bytes; the stage reads them as 0 to 1, as GL's normalised attributes.
        Write(" = float4(input[mv_vertexId]." + name + ") / 255.0;\n");
      else
        Write(" = input[mv_vertexId]." + name + ";\n");
      Write("  ");
    }
    if (inputs.empty()) Write("\n");
  } else if (pipelineInFunctions) {
    // The globals the other functions share hold the stage's input and output.
    Write(fragment ? std::string("float4 main(PS_INPUT stageInput) : ") + (pssl ? "S_TARGET_OUTPUT" : "SV_TARGET")
                   : std::string("VS_OUTPUT main(VS_INPUT stageInput)"));
    // The parameter is called stageInput because one called input would hide the global it is
    // copied to. No output variable is declared here for the same reason.
    Write("\n{\n  input = stageInput;\n");
  } else if (fragment) {
    Write(std::string("float4 main(PS_INPUT input) : ") + (pssl ? "S_TARGET_OUTPUT" : "SV_TARGET") +
          "\n{\n  float4 outColor;\n");
  } else {
    Write("VS_OUTPUT main(VS_INPUT input)\n{\n  VS_OUTPUT output;\n");
  }
}

void THLSLTraverser::WriteFunctionDefinition(TIntermAggregate* node) {
  const TIntermSequence& children = node->getSequence();
  TIntermAggregate* parameters = children.empty() ? nullptr : children[0]->getAsAggregate();
  TIntermNode* body = children.size() > 1 ? children[1] : nullptr;
  // glslang's name for a main without parameters is "main(". For the GL and SPIR-V targets main
  // takes the ordinary path below, with no added parameters or return value.
  bool entry = structured && !spirv && node->getName() == "main(";
  if (entry) {
    WriteEntryPoint();
    EnterScope();
  } else {
    // WriteParameters sets this when it writes a parameter; the Metal additions below use it to
    // decide on a leading comma, so it must be cleared for each function.
    hasParameters = false;
    // The scope opens before the parameters are written, so they are declared in the same scope as
    // the body and LeaveScope ends them together.
    EnterScope();
    WriteTypeName(node->getType());
    Write(" ");
    Write(TargetName(FunctionName(node->getName()).c_str()));
    Write("(");
    WriteChild(parameters);
    // Metal's samplers, constants and stage variables are parameters of the entry point, so other
    // functions can reach them only when they are passed on. The order here must match the
    // arguments WriteUserCall adds.
    if (metal && fragment) {
      if (hasParameters) Write(", ");
      for (TIntermSymbol* sampler : samplers) {
        std::string name = TargetName(sampler->getName());
        Write("texture2d<float, access::sample> " + name + ",\n  sampler " + name + "_samp ,\n  ");
      }
      Write("constant Constants &constants");
      if (pipelineInFunctions) Write(",\n  PS_INPUT input,\n  thread float4 &outColor");
      // The mangled name is kept, so overloads stay distinct. WriteUserCall adds the extra
      // arguments only for names in this list, and this one is entered before the body is written.
      metalFunctions.emplace_back(node->getName().c_str());
    }
    Write(")\n{\n");
  }
  WriteChild(body);
  LeaveScope();
  if (entry) Write(fragment ? "  return outColor;\n" : "  return output;\n");
  Write("}\n");
}

void THLSLTraverser::WriteParameters(TIntermAggregate* node) {
  bool first = true;
  for (TIntermNode* child : node->getSequence()) {
    TIntermSymbol* parameter = child->getAsSymbolNode();
    if (!parameter) continue;
    if (!first) Write(", ");
    first = false;
    std::string name = TargetName(parameter->getName());
    // One GLSL sampler parameter becomes two, the texture under its own name and the sampler with
    // "_samp" added; WriteUserCall splits the argument in the same way.
    if (parameter->getType().getBasicType() == EbtSampler && SplitsSamplers()) {
      Write((metal ? "texture2d<float, access::sample> " : "Texture2D ") + name);
      Write((metal ? ", sampler " : ", SamplerState ") + name + "_samp");
    } else {
      WriteTypeName(parameter->getType());
      Write(" " + name);
    }
    // Entered in the name table so that the body finds the parameter as a local.
    DeclareOrFindLocal(parameter->getName());
    hasParameters = true;
  }
}

void THLSLTraverser::WriteUserCall(TIntermAggregate* node) {
  // Outside an expression the call is a statement of its own and needs indentation and a
  // semicolon.
  bool statement = !inExpression;
  if (statement) Indent();
  Write(TargetName(FunctionName(node->getName()).c_str()) + "(");
  const TIntermSequence& arguments = node->getSequence();
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) Write(", ");
    WriteExpression(arguments[i]);
    TIntermSymbol* symbol = arguments[i]->getAsSymbolNode();
    if (symbol && symbol->getType().getBasicType() == EbtSampler && SplitsSamplers())
      Write(", " + TargetName(symbol->getName()) + "_samp");
  }
  // With one sampler tex and pipelineInFunctions set, f(x) is written as f(x, tex, tex_samp,
  // constants, input, outColor).
  bool extras = metal && fragment &&
                std::find(metalFunctions.begin(), metalFunctions.end(), node->getName().c_str()) != metalFunctions.end();
  if (extras) {
    if (!arguments.empty()) Write(", ");
    for (TIntermSymbol* sampler : samplers) {
      std::string name = TargetName(sampler->getName());
      Write(name + ", " + name + "_samp, ");
    }
    Write("constants");
    if (pipelineInFunctions) Write(", input, outColor");
  }
  Write(statement ? ");\n" : ")");
}

// Returns true even after a refusal: the failure is already recorded, and false would make
// visitAggregate refuse the node a second time with a vaguer message.
bool THLSLTraverser::WriteSampling(TIntermAggregate* node) {
  const TIntermSequence& arguments = node->getSequence();
  // The texture's name is needed to build the "_samp" name, so the sampler must be a plain symbol.
  TIntermSymbol* sampler = arguments.empty() ? nullptr : arguments[0]->getAsTyped()->getAsSymbolNode();
  if (!sampler || arguments.size() != 2) {
    Refuse(node->getLoc(), sampler ? "sampling with a bias or offset" : "sampling from a computed sampler");
    return true;
  }
  // HLSL and Metal vertex stages sample only at a chosen level, which GLSL ES 1.00 does not say.
  if (!fragment && structured && !spirv) {
    Refuse(node->getLoc(), "sampling a texture in a vertex stage");
    return true;
  }
  std::string name = TargetName(sampler->getName());
  switch (target) {
    case TargetGl100: Write("texture2D("); break;
    case TargetSpirv: Write("texture("); break;
    case TargetHlsl30: Write("tex2D("); break;
    case TargetHlsl40:
    case TargetPssl: Write(name + ".Sample(" + name + "_samp, "); break;
    case TargetMetal: Write(name + ".sample(" + name + "_samp, "); break;
  }
  // These targets take the sampler as the first argument, as in texture2D(tex, uv); the others
  // have already named it in the form tex.Sample(tex_samp, uv).
  if (target == TargetGl100 || target == TargetSpirv || target == TargetHlsl30) {
    WriteExpression(arguments[0]);
    Write(", ");
  }
  WriteExpression(arguments[1]);
  Write(")");
  return true;
}

bool THLSLTraverser::WriteBuiltinCall(TIntermAggregate* node) {
  TOperator op = node->getOp();
  const TIntermSequence& arguments = node->getSequence();
  if (op == EOpTexture) return WriteSampling(node);
  // The forms below read two operands, so a shorter list must stop here.
  if (arguments.size() < 2) return false;
  if (const char* name = BuiltinCallName(op, target)) {
    Write(name);
    WriteArguments(arguments, ", ");
    Write(")");
    return true;
  }
  TIntermTyped* a = arguments[0]->getAsTyped();
  TIntermTyped* b = arguments[1]->getAsTyped();
  switch (op) {
    case EOpPow:
      // GLSL leaves pow undefined for a negative base, so the absolute value is used on every
      // target: a base of -2 with exponent 2 gives 4.
      Write("pow(abs(");
      WriteExpression(a);
      Write("), ");
      WriteExpression(b);
      Write(")");
      return true;
    case EOpDot:
      // The dot product of two scalars is their plain product; the parentheses keep it whole
      // inside a larger expression.
      if (a->getType().isScalar()) {
        Write("(");
        WriteExpression(a);
        Write(" * ");
        WriteExpression(b);
        Write(")");
      } else {
        Write("dot(");
        WriteArguments(arguments, ", ");
        Write(")");
      }
      return true;
    default: break;
  }
  for (const TComparison& comparison : kComparisons) {
    if (comparison.op != op) continue;
    bool glsl = target == TargetGl100 || target == TargetSpirv;
    // The same node becomes lessThan(a, b) in GLSL and (a < b) elsewhere.
    Write(glsl ? comparison.glslName : "(");
    WriteExpression(a);
    Write(glsl ? ", " : comparison.infix);
    WriteExpression(b);
    Write(")");
    return true;
  }
  return false;
}

bool THLSLTraverser::WriteConstructor(TIntermAggregate* node) {
  const TType& type = node->getType();
  switch (node->getOp()) {
    case EOpConstructVec2:
    case EOpConstructVec3:
    case EOpConstructVec4:
    case EOpConstructBVec2:
    case EOpConstructBVec3:
    case EOpConstructBVec4:
    case EOpConstructIVec2:
    case EOpConstructIVec3:
    case EOpConstructIVec4:
    case EOpConstructUVec2:
    case EOpConstructUVec3:
    case EOpConstructUVec4:
    case EOpConstructMat2x2:
    case EOpConstructMat3x3:
    case EOpConstructMat4x4:
    case EOpConstructFloat:
    case EOpConstructInt:
    case EOpConstructUint:
    case EOpConstructBool: break;
    // Non-square matrices and structures fall through here, and visitAggregate then refuses them
    // by their label.
    default: return false;
  }
  if (type.isMatrix() && structured && !spirv) {
    // A 4x4 matrix is called column_major matrix in declarations but float4x4 when built.
    Write("float" + std::to_string(type.getMatrixCols()) + "x" + std::to_string(type.getMatrixRows()));
  } else {
    // A fresh type of just the basic type and dimensions keeps the node's own qualifiers out of
    // the written name.
    TType plain(type.getBasicType(), EvqTemporary, type.getVectorSize(), type.getMatrixCols(), type.getMatrixRows());
    WriteTypeName(plain);
  }
  Write("(");
  WriteArguments(node->getSequence(), ", ");
  Write(")");
  return true;
}

}  // namespace glslang
