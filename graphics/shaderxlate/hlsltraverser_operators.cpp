// The walker's one- and two-operand operators and assignments.
#include "graphics/shaderxlate/hlsltraverser.h"

namespace glslang {

namespace {

// Indexed by component number: 0 is x and 3 is w. Callers check the range first.
const char kComponentLetters[] = "xyzw";

// Operators spelled alike on every target. Null means "not in this table", and visitBinary then
// tries the comparisons and its own switch. Products of a matrix with a vector or matrix are left
// out because their factor order depends on the target.
const char* InfixOperator(TOperator op) {
  switch (op) {
    case EOpAdd: return " + ";
    case EOpSub: return " - ";
    case EOpDiv: return " / ";
    case EOpMul:
    case EOpVectorTimesScalar:
    case EOpMatrixTimesScalar: return " * ";
    case EOpLogicalOr: return " || ";
    case EOpLogicalAnd: return " && ";
    case EOpGreaterThan: return " > ";
    default: return nullptr;
  }
}

// Kept apart from the infix table because vector operands need any() or all() around these on some
// targets.
const char* ComparisonOperator(TOperator op) {
  switch (op) {
    case EOpEqual: return " == ";
    case EOpNotEqual: return " != ";
    case EOpLessThan: return " < ";
    case EOpLessThanEqual: return " <= ";
    case EOpGreaterThanEqual: return " >= ";
    default: return nullptr;
  }
}

/// The symbol an assignment to node declares: node itself, or the symbol it indexes into.
TIntermSymbol* DeclaredSymbol(TIntermTyped* node) {
  // A name counts as declared at its first assignment, so the symbol has to be found under an
  // index, member or swizzle too. The search goes one level down: v.x yields v, while a[0].x
  // yields null because its left side is another index.
  if (TIntermSymbol* symbol = node->getAsSymbolNode()) return symbol;
  TIntermBinary* binary = node->getAsBinaryNode();
  if (!binary) return nullptr;
  switch (binary->getOp()) {
    case EOpIndexDirect:
    case EOpIndexIndirect:
    case EOpIndexDirectStruct:
    case EOpVectorSwizzle: return binary->getLeft()->getAsSymbolNode();
    default: return nullptr;
  }
}

/// A one-operand built-in written as a call of the same name on every target.
const char* UnaryCallName(TOperator op, bool hlsl) {
  // The returned text includes the opening bracket, and WriteUnaryCall adds the closing one. Null
  // means the operator is not a plain call.
  switch (op) {
    case EOpSin: return "sin(";
    case EOpCos: return "cos(";
    case EOpTan: return "tan(";
    case EOpAtan: return "atan(";
    case EOpExp: return "exp(";
    case EOpLog: return "log(";
    case EOpExp2: return "exp2(";
    case EOpLog2: return "log2(";
    case EOpSqrt: return "sqrt(";
    case EOpAbs: return "abs(";
    case EOpSign: return "sign(";
    case EOpFloor: return "floor(";
    case EOpCeil: return "ceil(";
    case EOpLength: return "length(";
    case EOpNormalize: return "normalize(";
    case EOpFwidth: return "fwidth(";
    case EOpRound: return "round(";
    // The one name in this table that depends on the target.
    case EOpFract: return hlsl ? "frac(" : "fract(";
    default: return nullptr;
  }
}

}  // namespace

// Tries the two operator tables, then handles the operators that need their own form. It writes
// both operands itself and returns false on every path. An operator that matches nothing ends in
// Refuse.
bool THLSLTraverser::visitBinary(TVisit, TIntermBinary* node) {
  TOperator op = node->getOp();
  TIntermTyped* left = node->getLeft();
  TIntermTyped* right = node->getRight();
  if (const char* infix = InfixOperator(op)) {
    // The tree holds grouping by its shape and not by brackets, so each infix operation is
    // bracketed. Without this, (a + b) * c would come out as a + b * c.
    Write("(");
    WriteChild(left);
    Write(infix);
    WriteChild(right);
    Write(")");
    return false;
  }
  if (const char* comparison = ComparisonOperator(op)) {
    // == and != compare whole vectors in GLSL but per component elsewhere.
    bool perComponent = left->getType().isVector() && target != TargetGl100 && target != TargetSpirv;
    // Two vectors differ if any component differs and are equal if all components match. Comparing
    // (1, 2) with (1, 3) by != gives (false, true), and any() makes that true; by == it gives
    // (true, false), and all() makes that false.
    if (perComponent) Write(op == EOpNotEqual ? "any(" : "all(");
    WriteChild(left);
    Write(comparison);
    WriteChild(right);
    if (perComponent) Write(")");
    return false;
  }
  switch (op) {
    case EOpMatrixTimesVector:
    case EOpVectorTimesMatrix:
    case EOpMatrixTimesMatrix:
      // The other languages keep the matrices transposed, so the factors change places.
      if (IsHlslTarget(target)) {
        // M * v is written mul(v,M). Swapping both factors gives the same result as the original
        // product when the matrices are transposed.
        Write("mul(");
        WriteChild(right);
        Write(",");
        WriteChild(left);
        Write(")");
      } else {
        Write("(");
        WriteChild(left);
        Write(" * ");
        WriteChild(right);
        Write(")");
      }
      return false;
    case EOpIndexDirect:
    case EOpIndexIndirect:
    case EOpIndexDirectStruct:
    case EOpVectorSwizzle: WriteIndex(node); return false;
    case EOpAssign: WriteAssignment(node); return false;
    // The last argument says whether the semicolon may be dropped when the assignment stands
    // inside a larger expression.
    case EOpAddAssign: WriteCompoundAssignment(node, " += ", true); return false;
    case EOpSubAssign: WriteCompoundAssignment(node, " -= ", true); return false;
    case EOpMulAssign: WriteCompoundAssignment(node, " *= ", true); return false;
    case EOpVectorTimesScalarAssign:
    case EOpMatrixTimesScalarAssign: WriteCompoundAssignment(node, " *= ", false); return false;
    case EOpDivAssign: WriteCompoundAssignment(node, " /= ", false); return false;
    case EOpVectorTimesMatrixAssign:
    case EOpMatrixTimesMatrixAssign:
      // These targets write matrix products as mul() with the factors exchanged, which *= cannot
      // express, so the break leads to the refusal below the switch.
      if (IsHlslTarget(target)) break;
      WriteCompoundAssignment(node, " *= ", false);
      return false;
    default: break;
  }
  Refuse(node->getLoc(), OperatorLabel(op));
  return false;
}

// Writes the indexed value first and then a suffix: a member name, component letters or a
// bracketed index.
void THLSLTraverser::WriteIndex(TIntermBinary* node) {
  TIntermTyped* left = node->getLeft();
  TIntermTyped* right = node->getRight();
  WriteChild(left);
  switch (node->getOp()) {
    case EOpIndexDirectStruct: {
      // The right operand of a member access is a constant holding the member's position in the
      // structure, not its name, so the name is looked up in the type.
      int member = right->getAsConstantUnion()->getConstArray()[0].getIConst();
      Write(".");
      Write((*left->getType().getStruct())[member].type->getFieldName().c_str());
      return;
    }
    case EOpVectorSwizzle: {
      Write(".");
      // The selectors arrive as a list of constant integers, one per letter: 2, 1, 0 gives .zyx. A
      // value outside 0 to 3 is written as x, which keeps the array read in bounds.
      for (TIntermNode* selector : right->getAsAggregate()->getSequence()) {
        int index = selector->getAsConstantUnion()->getConstArray()[0].getIConst();
        Write(std::string(1, index >= 0 && index < 4 ? kComponentLetters[index] : 'x'));
      }
      return;
    }
    case EOpIndexDirect:
      // Letters only name a vector's components; arrays and matrix columns keep the index.
      if (left->getType().isVector() && !left->getType().isArray()) {
        // An index from 0 to 3 becomes a letter, so v[1] is written v.y. Other values fall through
        // to the bracket form.
        int index = right->getAsConstantUnion()->getConstArray()[0].getIConst();
        if (index >= 0 && index < 4) {
          Write(".");
          Write(std::string(1, kComponentLetters[index]));
          return;
        }
      }
      [[fallthrough]];
    default:
      Write("[");
      // The index is written as an expression so that a conditional inside it becomes ?: and not
      // an if statement.
      WriteExpression(right);
      Write("]");
      return;
  }
}

// Writes a whole statement and, at a name's first assignment, its declaration. A first "c = x"
// becomes "float3 c = x;". A first "c.x = 1.0" cannot declare and assign in one go, so it becomes
// "float3 c;" followed by the assignment on its own line.
void THLSLTraverser::WriteAssignment(TIntermBinary* node) {
  TIntermTyped* left = node->getLeft();
  bool previous = inExpression;
  Indent();
  inExpression = true;
  TIntermSymbol* symbol = DeclaredSymbol(left);
  bool declaresWhole = false;
  // The lookup also registers the name, so it must happen once per assignment. Uniforms, outputs
  // and gl_Position have to be in the table before the walk, or they would be declared here as
  // locals.
  if (symbol && DeclareOrFindLocal(symbol->getName()) == kNameNotFound) {
    WriteTypeName(symbol->getType());
    Write(" ");
    if (symbol != left) {
      Write(TargetName(symbol->getName()));
      // The type name carries no array size, so it goes after the variable: "float a[3];".
      if (symbol->getType().isArray()) {
        Write("[");
        WriteNumber(symbol->getType().getOuterArraySize());
        Write("]");
      }
      Write(";\n");
      Indent();
    } else {
      declaresWhole = true;
    }
  }
  WriteChild(left);
  // Adds the size when declaration and value share a line, as in "float a[3] = ...". It cannot be
  // written earlier because WriteChild has just put out the name. SPIR-V takes this path too,
  // since structured is false during its walk.
  if (declaresWhole && !structured && symbol->getType().isArray()) {
    Write("[");
    WriteNumber(symbol->getType().getOuterArraySize());
    Write("]");
  }
  Write(" = ");
  WriteChild(node->getRight());
  Write(";\n");
  inExpression = previous;
}

// Never declares its target, since a compound assignment reads the old value and the name must
// exist already.
void THLSLTraverser::WriteCompoundAssignment(TIntermBinary* node, const char* op, bool keepExpression) {
  bool previous = inExpression;
  Indent();
  inExpression = true;
  WriteChild(node->getLeft());
  Write(op);
  WriteChild(node->getRight());
  // The semicolon is left out only when the caller allows it and an expression was already open on
  // entry; previous is tested because inExpression has been set to true above.
  if (!(keepExpression && previous)) Write(";\n");
  inExpression = previous;
}

// Returns false before writing anything when the operator is not a simple call, so visitUnary can
// go on to its own cases.
bool THLSLTraverser::WriteUnaryCall(TIntermUnary* node) {
  const char* name = UnaryCallName(node->getOp(), IsHlslTarget(target));
  if (!name) return false;
  Write(name);
  WriteChild(node->getOperand());
  Write(")");
  return true;
}

bool THLSLTraverser::visitUnary(TVisit, TIntermUnary* node) {
  TIntermTyped* operand = node->getOperand();
  if (WriteUnaryCall(node)) return false;
  switch (node->getOp()) {
    case EOpNegative: {
      Write("-");
      // Remembers where the operand will begin as an offset, which stays valid while writing the
      // operand makes out grow; an iterator might not. Negating -1.0 first gives "--1.0", and the
      // inserted space turns it into "- -1.0".
      size_t start = out.size();
      WriteChild(operand);
      // Two minus signs in a row would read as a decrement.
      if (out.size() > start && out[start] == '-') out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), ' ');
      return false;
    }
    case EOpLogicalNot:
      Write("(!");
      WriteChild(operand);
      Write(")");
      return false;
    case EOpPostIncrement:
    case EOpPostDecrement:
      if (inExpression) Indent();
      WriteChild(operand);
      Write(node->getOp() == EOpPostIncrement ? "++" : "--");
      // Standing alone, the increment is a statement and ends itself. Inside an expression the
      // surrounding statement writes the semicolon. The prefix form below follows the same rule.
      if (!inExpression) Write(";\n");
      return false;
    case EOpPreIncrement:
    case EOpPreDecrement:
      if (inExpression) Indent();
      Write(node->getOp() == EOpPreIncrement ? "++" : "--");
      WriteChild(operand);
      if (!inExpression) Write(";\n");
      return false;
    case EOpConvIntToFloat:
      Write("float(");
      WriteChild(operand);
      Write(")");
      return false;
    case EOpConvFloatToInt:
      Write("int(");
      WriteChild(operand);
      Write(")");
      return false;
    case EOpConvBoolToFloat: {
      // Builds a float type of the operand's size so that the conversion gets the target's own
      // spelling: a three-component bool becomes vec3(...) or float3(...), a single one
      // float(...).
      TType floatType(EbtFloat, EvqTemporary, operand->getType().getVectorSize());
      WriteTypeName(floatType);
      Write("(");
      WriteChild(operand);
      Write(")");
      return false;
    }
    default: break;
  }
  Refuse(node->getLoc(), OperatorLabel(node->getOp()));
  return false;
}

}  // namespace glslang
