// The walker's name table, type names, constants and symbols.
#include "graphics/shaderxlate/hlsltraverser.h"

#include <charconv>
#include <cmath>
#include <set>

namespace glslang {

// Asks the base traverser for pre-visits alone, so each visit method runs once, before the node's
// children. The visit methods here write the children themselves and return false; returning true
// as well would write the operands a second time.
THLSLTraverser::THLSLTraverser(TInfoSink& sink) : TIntermTraverser(true, false, false, false), infoSink(sink) {}

// Reports the construct and marks the run as failed, but does not stop the walk. Callers still
// have to return by themselves, and several refusals can be reported in one run.
// TranslateIntermediate checks the flag at the end and then gives back an empty string instead of
// the partial text.
void THLSLTraverser::Refuse(const TSourceLoc& loc, std::string_view construct) {
  failed = true;
  infoSink.info.prefix(EPrefixError);
  infoSink.info.location(loc);
  // A string_view need not end in a null character, so it is copied into a string before c_str()
  // is taken.
  infoSink.info << "cannot translate " << std::string(construct).c_str() << "\n";
}

// Writes the node with inExpression set, which makes visitSelection print ?: instead of an if
// statement. The old value is put back rather than cleared, so a call from inside another
// expression leaves the outer one still marked.
void THLSLTraverser::WriteExpression(TIntermNode* node) {
  bool previous = inExpression;
  inExpression = true;
  WriteChild(node);
  inExpression = previous;
}

// Linear search in table order; the first entry with the name wins. The result is either a role
// such as kNameUniform or the scope level the name was added at.
int THLSLTraverser::FindName(const TString& name) const {
  for (const auto& [entry, code] : names)
    if (entry == name.c_str()) return code;
  return kNameNotFound;
}

// Looks the name up and, if it is new, registers it at the current scope level. The result tells
// what was true before the call, so kNameNotFound means "declare it now". A second call for the
// same name returns its level, so the caller must write the declaration straight after the first.
int THLSLTraverser::DeclareOrFindLocal(const TString& name) {
  int code = FindName(name);
  if (code != kNameNotFound) return code;
  AddName(name, scopeLevel);
  return kNameNotFound;
}

namespace {

// Names the generated code of the structured targets declares itself.
const std::set<std::string_view> kGeneratedNames = {"input", "output", "constants", "outColor", "vPos",
                                                     "mv_vertexId", "ubuf", "uFragColor", "stageInput"};
// Words GLSL ES 1.00 allows as names but the targets reserve.
const std::set<std::string_view> kGlsl450Words = {"sample", "patch", "subroutine", "buffer", "shared", "coherent",
                                                   "volatile", "restrict", "readonly", "writeonly", "noperspective",
                                                   "resource", "texture", "smooth", "layout", "centroid"};
// Matching is exact and case-sensitive: a variable named lerp becomes lerp_, while Lerp stays as
// it is.
const std::set<std::string_view> kHlslWords = {
    "sample", "texture", "matrix", "vector", "line", "point", "triangle", "lineadj", "triangleadj", "register",
    "packoffset", "sampler", "string", "dword", "pass", "technique", "snorm", "unorm", "globallycoherent",
    "groupshared", "nointerpolation", "linear", "centroid", "precise", "row_major", "column_major", "cbuffer",
    "tbuffer", "Texture2D", "SamplerState", "min16float", "uint", "lerp", "frac", "mul", "fmod", "atan2", "tex2D"};
const std::set<std::string_view> kMetalWords = {
    "texture", "sampler", "vertex", "fragment", "kernel", "device", "constant", "thread", "threadgroup", "uchar",
    "ushort", "uint", "half", "bool", "operator", "private", "protected", "typename", "auto", "mutable", "explicit",
    "friend", "virtual", "this", "new", "delete", "metal", "fmod", "atan2", "discard_fragment", "array", "bias",
    "level", "noise"};

}  // namespace

// Gives the name as it is written for the target, with an underscore added when it clashes, so
// input becomes input_. Declarations and uses must both go through here, or the two spellings
// would differ. The table in names keeps the source spelling, so look a name up before converting
// it.
std::string THLSLTraverser::TargetName(const TString& name) const {
  std::string text(name.c_str());
  bool taken = false;
  // The SPIR-V flag is tested as well because TranslateIntermediate clears structured before the
  // walk. Without it a renamed declaration would be used under its old name in the function
  // bodies.
  if (structured || spirv) taken = kGeneratedNames.contains(text);
  if (target == TargetSpirv) taken = taken || kGlsl450Words.contains(text);
  if (target == TargetHlsl30 || target == TargetHlsl40 || target == TargetPssl) taken = taken || kHlslWords.contains(text);
  if (target == TargetMetal) taken = taken || kMetalWords.contains(text);
  return taken ? text + "_" : text;
}

// Forgets the names declared at this level or deeper, then steps out; erasing has to come first
// because it compares with the level being left. Role codes are compared as plain numbers here, so
// they must stay below any scope level for uniforms, inputs and outputs to survive.
void THLSLTraverser::LeaveScope() {
  std::erase_if(names, [&](const auto& entry) { return entry.second >= scopeLevel; });
  --scopeLevel;
}

namespace {

void WriteVector(THLSLTraverser& walker, const char* word, int size) {
  walker.Write(word);
  walker.WriteNumber(size);
}

// Writes square matrix types; other shapes, and types with fewer than two columns, come out as
// <unknown>. A 3x3 matrix is mat3 in the GLSL targets and float3x3 elsewhere. A 4x4 one is
// float4x4 in Metal but the column_major matrix type in the HLSL family.
void WriteMatrix(THLSLTraverser& walker, const TType& type) {
  int cols = type.getMatrixCols(), rows = type.getMatrixRows();
  if (cols != rows || cols < 2) {
    walker.Write("<unknown>");
    return;
  }
  // Both flags are needed: while the SPIR-V declarations are written structured is still true, yet
  // the text has to be GLSL.
  bool hlslNames = walker.structured && !walker.spirv;
  if (cols == 4 && walker.structured && !walker.spirv && !walker.metal) {
    walker.Write("column_major matrix");
    return;
  }
  walker.Write(hlslNames ? "float" : "mat");
  walker.WriteNumber(cols);
  if (hlslNames) {
    walker.Write("x");
    walker.WriteNumber(cols);
  }
}

// Scalars use the plain word. A three-component int vector becomes ivec3 in GLSL and int3
// elsewhere, since the scalar word doubles as the vector prefix there.
void WriteInteger(THLSLTraverser& walker, const TType& type, const char* scalar, const char* glslVector) {
  if (type.getVectorSize() < 2 || type.isMatrix()) {
    walker.Write(scalar);
    return;
  }
  // GLSL spells integer vectors ivecN and uvecN, the other languages intN and uintN.
  WriteVector(walker, walker.structured && !walker.spirv ? scalar : glslVector, type.getVectorSize());
}

/// Shortest text that reads back as the same value, always a floating literal.
std::string FloatText(double value) {
  // The shortest form of a double fits easily in 64 characters, so the error branch, which yields
  // an empty text, is just a fallback.
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, error == std::errc() ? end : buffer);
  // A whole number such as 1 comes back as "1", which would be an integer literal, so it becomes
  // "1.0". Text like "1e+20" already reads as floating and is kept.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

// Writes the type without any array size, since that belongs after the variable's name; callers
// add it there. vectorWord and boolVectorWord come from the target's row and get the component
// count appended, giving vec3 or float3.
void THLSLTraverser::WriteTypeName(const TType& type) {
  if (type.getQualifier().isReadOnly()) Write("const ");
  switch (type.getBasicType()) {
    case EbtVoid: Write("void"); return;
    case EbtFloat:
    case EbtDouble:
      if (type.isMatrix()) return WriteMatrix(*this, type);
      if (type.getVectorSize() < 2) return Write("float");
      return WriteVector(*this, vectorWord, type.getVectorSize());
    case EbtInt: return WriteInteger(*this, type, "int", "ivec");
    case EbtUint: return WriteInteger(*this, type, "uint", "uvec");
    case EbtBool:
      if (type.getVectorSize() < 2) return Write("bool");
      return WriteVector(*this, boolVectorWord, type.getVectorSize());
    case EbtSampler: Write("sampler2D"); return;
    case EbtStruct: Write(type.getTypeName().c_str()); return;
    default: Write("<unknown>"); return;
  }
}

// Writes a scalar as a bare literal and anything with two or more components as a constructor
// call. The values are one flat list, so for arrays the element boundaries have to be worked out
// from the component count.
void THLSLTraverser::WriteConstants(const TType& type, const TConstUnionArray& values, const TSourceLoc& loc) {
  int count = type.computeNumComponents();
  // The loop below reads values[0] to values[count - 1]. An empty type or a shorter list writes
  // nothing.
  if (count <= 0 || values.size() < count) return;
  bool array = type.isArray();
  if (array && structured && !spirv) return Refuse(loc, "a constant array");
  // The same type without its array size. Its component count tells where one element ends and the
  // next begins.
  TType element(type.getBasicType(), EvqTemporary, type.getVectorSize(), type.getMatrixCols(), type.getMatrixRows());
  int elementSize = array ? element.computeNumComponents() : count;
  bool composite = count >= 2;
  if (composite) {
    WriteTypeName(type);
    Write(array ? "[](\n" : "(");
  }
  for (int i = 0; i < count; ++i) {
    // Opens a constructor at the start of each array element and closes the one before. For two
    // vec2 elements holding 1 to 4, elementSize is 2: i = 0 and i = 2 open "vec2(", i = 1 and i =
    // 3 write a comma, giving vec2(1.0, 2.0), then vec2(3.0, 4.0).
    if (array && i % elementSize == 0) {
      if (i > 0) Write("),\n");
      WriteTypeName(element);
      Write("(");
    } else if (i > 0) {
      Write(", ");
    }
    const TConstUnion& value = values[i];
    switch (value.getType()) {
      case EbtFloat:
      case EbtDouble:
        // Infinity and NaN have no literal: FloatText would turn them into "inf.0" and "nan.0".
        if (!std::isfinite(value.getDConst())) return Refuse(loc, "an infinite or undefined constant");
        Write(FloatText(value.getDConst()));
        break;
      case EbtInt: WriteNumber(value.getIConst()); break;
      case EbtUint: WriteNumber(value.getUConst()); break;
      case EbtBool: Write(value.getBConst() ? "true" : "false"); break;
      default:
        infoSink.info.prefix(EPrefixInternalError);
        infoSink.info.location(loc);
        infoSink.info << "Unknown constant\n";
        failed = true;
        return;
    }
  }
  // An array needs two brackets, one for its last element and one for the list.
  if (composite) Write(array ? "))" : ")");
}

void THLSLTraverser::visitConstantUnion(TIntermConstantUnion* node) {
  WriteConstants(node->getType(), node->getConstArray(), node->getLoc());
}

// Turns a name from the source into the place where the target keeps the value: a member of the
// constant block, of the input or output structure, or a plain variable. Names without a special
// place fall through to TargetName. The prefixes must match what the declaration writer emitted.
void THLSLTraverser::visitSymbol(TIntermSymbol* node) {
  // A named constant is written as its value.
  if (!node->getConstArray().empty()) return WriteConstants(node->getType(), node->getConstArray(), node->getLoc());
  const TString& name = node->getName();
  int code = FindName(name);
  // SPIR-V comes first because structured is already false during its walk. Its uniforms sit in
  // the block instance ubuf, while inputs and outputs are plain globals and need no prefix.
  if (spirv) {
    if (name == "gl_FragColor") return Write("uFragColor");
    if (code == kNameUniform) return Write("ubuf." + TargetName(name));
  }
  if (structured) {
    if (name == "gl_Position") return Write("output.Position");
    if (name == "gl_FragColor") return Write("outColor");
    if (name == "gl_FragCoord") return Write("vPos");
    if (code == kNameUniform) return Write((metal ? "constants." : "") + TargetName(name));
    if (code == kNameOutput) return Write("output." + TargetName(name));
    // Metal vertex inputs are the exception and are written without the input prefix.
    if (code == kNameInput && !(metal && !fragment)) return Write("input." + TargetName(name));
  }
  Write(TargetName(name));
}

}  // namespace glslang

namespace glslang {

namespace {

// Looks for pipeline variables used in functions other than main. Such functions cannot see main's
// parameters and locals, so the targets that pass the pipeline in structures need extra globals
// for them.
class TPipelineUseFinder : public TIntermTraverser {
 public:
  bool found = false;

  bool visitAggregate(TVisit, TIntermAggregate* node) override {
    // The linker objects list names the shader's inputs and outputs without using them; descending
    // into it could report a use that is not there. Other aggregates are entered normally.
    if (node->getOp() != EOpFunction) return node->getOp() != EOpLinkerObjects;
    // Function names carry their signature, so main without parameters is "main(". Its body is
    // skipped entirely.
    if (node->getName() != "main(") {
      inFunction_ = true;
      // The children are walked by hand so that the flag is set for just this function; returning
      // false then keeps the traverser from walking them again.
      for (TIntermNode* child : node->getSequence()) child->traverse(this);
      inFunction_ = false;
    }
    return false;
  }

  void visitSymbol(TIntermSymbol* node) override {
    TStorageQualifier storage = node->getQualifier().storage;
    bool pipeline = storage == EvqVaryingIn || storage == EvqVaryingOut || storage == EvqPosition ||
                    storage == EvqFragColor || storage == EvqFragCoord;
    found = found || (inFunction_ && pipeline);
  }

 private:
  bool inFunction_ = false;
};

}  // namespace

// The root must not be null. TranslateIntermediate checks that before calling.
bool UsesPipelineOutsideMain(TIntermNode* root) {
  TPipelineUseFinder finder;
  root->traverse(&finder);
  return finder.found;
}

}  // namespace glslang
