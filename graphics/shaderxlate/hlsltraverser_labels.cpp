// Names of the operators the translator refuses, as glslang's tree dump writes them.
#include "graphics/shaderxlate/hlsltraverser.h"

namespace glslang {

// Gives the construct's name for a refusal. A mat2x3 constructor, for instance, is turned down by
// WriteConstructor and WriteBuiltinCall, and visitAggregate then passes "Construct mat2x3" to
// Refuse. The results are string literals, so a caller may keep the pointer.
const char* OperatorLabel(TOperator op) {
  switch (op) {
    // An aggregate of this operator with two arguments is written as a call by WriteBuiltinCall
    // and does not reach its label from there.
    case EOpMod: return "mod";
    case EOpRightShift: return "right-shift";
    case EOpLeftShift: return "left-shift";
    case EOpAnd: return "bitwise and";
    case EOpInclusiveOr: return "inclusive-or";
    case EOpExclusiveOr: return "exclusive-or";
    case EOpLogicalXor: return "logical-xor";
    // Both operators share one text, so only the source location tells them apart in the message.
    case EOpMatrixTimesMatrixAssign:
    case EOpVectorTimesMatrixAssign: return "matrix mult second child into first child";
    case EOpModAssign: return "mod second child into first child";
    case EOpAndAssign: return "and second child into first child";
    case EOpInclusiveOrAssign: return "or second child into first child";
    case EOpExclusiveOrAssign: return "exclusive or second child into first child";
    case EOpLeftShiftAssign: return "left shift second child into first child";
    case EOpRightShiftAssign: return "right shift second child into first child";
    case EOpComma: return "Comma";
    case EOpBitwiseNot: return "Bitwise not";
    case EOpVectorLogicalNot: return "Negate conditional";
    case EOpConvIntToBool: return "Convert int to bool";
    case EOpConvFloatToBool: return "Convert float to bool";
    case EOpConvBoolToInt: return "Convert bool to int";
    case EOpRadians: return "radians";
    case EOpDegrees: return "degrees";
    case EOpAsin: return "arc sine";
    case EOpAcos: return "arc cosine";
    case EOpSinh: return "hyp. sine";
    case EOpCosh: return "hyp. cosine";
    case EOpTanh: return "hyp. tangent";
    case EOpInverseSqrt: return "inverse sqrt";
    case EOpTrunc: return "trunc";
    case EOpRoundEven: return "roundEven";
    case EOpIsNan: return "isnan";
    case EOpIsInf: return "isinf";
    case EOpDPdx: return "dPdx";
    case EOpDPdy: return "dPdy";
    case EOpDeterminant: return "determinant";
    case EOpMatrixInverse: return "inverse";
    case EOpTranspose: return "transpose";
    case EOpAny: return "any";
    case EOpAll: return "all";
    case EOpArrayLength: return "array length";
    case EOpMul: return "component-wise multiply";
    case EOpFma: return "fma";
    case EOpFrexp: return "frexp";
    case EOpLdexp: return "ldexp";
    case EOpFaceForward: return "face-forward";
    // BuiltinCallName has a form for reflect but none for refract, so a refract call is refused
    // under this name.
    case EOpRefract: return "refract";
    case EOpOuterProduct: return "outer product";
    case EOpConstructDouble: return "Construct double";
    // The square matrices have no label here because WriteConstructor writes them.
    case EOpConstructMat2x3: return "Construct mat2x3";
    case EOpConstructMat2x4: return "Construct mat2x4";
    case EOpConstructMat3x2: return "Construct mat3x2";
    case EOpConstructMat3x4: return "Construct mat3x4";
    case EOpConstructMat4x2: return "Construct mat4x2";
    case EOpConstructMat4x3: return "Construct mat4x3";
    case EOpConstructStruct: return "Construct structure";
    // Only EOpTexture reaches WriteSampling; these variants match nothing in WriteBuiltinCall and
    // are refused by name.
    case EOpTextureProj: return "textureProj";
    case EOpTextureLod: return "textureLod";
    case EOpTextureOffset: return "textureOffset";
    case EOpTextureFetch: return "textureFetch";
    case EOpTextureGrad: return "textureGrad";
    // The fallback must not be null, since Refuse takes a string_view, which cannot be built from
    // a null pointer. An operator without a label is still refused, with only its location to
    // identify it.
    default: return "<unknown op>";
  }
}

}  // namespace glslang
