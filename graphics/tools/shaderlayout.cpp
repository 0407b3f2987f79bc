// Walking a stage's declarations for its inputs and constant layout.
#include "graphics/tools/shaderlayout.h"

#include "graphics/shadercontainer.h"

#include <glslang/Include/Types.h>
#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ShaderLang.h>

namespace {

constexpr int kRegisterUnits = 4;

// Rounds a non-negative value up to a multiple: 5 becomes 8 for an alignment of 4, and 8 stays 8.
int AlignUp(int value, int alignment) { return (value + alignment - 1) / alignment * alignment; }

// Lays out one stage. The offset and the sampler slot carry on from one AddUniform call to the
// next, so the calls must come in declaration order and each stage needs a fresh builder.
class TLayoutBuilder {
public:
  explicit TLayoutBuilder(TStageLayout& layout) : layout_(layout) {}

  void AddUniform(const std::string& name, const glslang::TType& type) {
    // Samplers are numbered by a counter of their own and take no room among the constants.
    if (type.getBasicType() == glslang::EbtSampler) {
      layout_.constants.push_back({"_t_" + name, samplerSlot_++, kConstantTexture});
      return;
    }
    if (type.isArray()) {
      glslang::TType element(type, 0);
      offset_ = AlignUp(offset_, kRegisterUnits);
      for (int i = 0; i < type.getOuterArraySize(); ++i) {
        // Each element starts on a register, but the last one is not padded: float a[3] from 0
        // lands at 0, 4 and 8, and a float after it goes to 9.
        offset_ = AlignUp(offset_, kRegisterUnits);
        AddUniform(name + "[" + std::to_string(i) + "]", element);
      }
      return;
    }
    if (type.isStruct()) {
      offset_ = AlignUp(offset_, kRegisterUnits);
      ++structDepth_;
      for (const glslang::TTypeLoc& member : *type.getStruct())
        AddUniform(name + "." + member.type->getFieldName().c_str(), *member.type);
      --structDepth_;
      // Unlike an array, a structure also pads its end: after one holding a single vec3 the next
      // constant starts at 4. totalUnits was set before this padding and stays 3.
      offset_ = AlignUp(offset_, kRegisterUnits);
      return;
    }
    int units = type.isMatrix() ? type.getMatrixCols() * type.getMatrixRows() : type.getVectorSize();
    // After a float at 0, a vec3 still fits at 1 because 1 + 3 is 4, while a vec4 moves on to 4.
    if (type.isMatrix())
      offset_ = AlignUp(offset_, kRegisterUnits);
    else if (offset_ % kRegisterUnits + units > kRegisterUnits)
      offset_ = AlignUp(offset_, kRegisterUnits);
    layout_.constants.push_back({name, offset_, TypeCode(type)});
    offset_ += units;
    layout_.totalUnits = offset_;
  }

private:
  int TypeCode(const glslang::TType& type) const {
    // Tested first, so that even a plain float inside a structure gets kConstantOther. Elements of
    // a float array outside structures keep their component count.
    if (structDepth_ > 0 || type.isMatrix()) return kConstantOther;
    if (type.getBasicType() == glslang::EbtFloat) return type.getVectorSize();  // 1 to 4
    if (type.getBasicType() == glslang::EbtInt && type.isScalar()) return kConstantInt;
    return kConstantOther;
  }

  TStageLayout& layout_;
  int offset_ = 0;
  int samplerSlot_ = 0;
  int structDepth_ = 0;
};

// Only names not listed here use up a texture coordinate: inPosition, inUV, inColor, inExtra
// become POSITION, TEXCOORD, COLOR, TEXCOORD1. The index is capped at 3 to stay inside the table.
const char* InputSemantic(const std::string& name, int& texcoordIndex, bool pssl) {
  if (name == "position" || name == "inPosition") return pssl ? "S_POSITION" : "POSITION";
  if (name == "color" || name == "inColor") return "COLOR";
  if (name == "inNormal") return "NORMAL";
  if (name == "inBoneIndices") return "BLENDINDICES";
  if (name == "inBoneWeights") return "BLENDWEIGHT";
  static const char* const kTexcoords[] = {"TEXCOORD", "TEXCOORD1", "TEXCOORD2", "TEXCOORD3"};
  int index = texcoordIndex++;
  if (index == 0 && pssl) return "TEXCOORD0";
  return kTexcoords[index < 3 ? index : 3];
}

// Writes name, component count, bytes per component and semantic, each closed by a semicolon. A
// vec4 inColor gives "inColor;4;4;COLOR;" for glsl and "inColor;4;1;COLOR;" otherwise.
std::string InputsSection(const TStageLayout& layout, bool glsl, bool pssl) {
  std::string text;
  int texcoordIndex = 0;
  for (const TStageInput& input : layout.inputs) {
    const char* semantic = InputSemantic(input.name, texcoordIndex, pssl);
    bool byteColour = !glsl && std::string(semantic) == "COLOR";
    text += input.name + ';' + std::to_string(input.components) + ';' + (byteColour ? "1" : "4") + ';' +
            semantic + ';';
  }
  return text;
}

}  // namespace

// The shader must have been parsed successfully, because the tree root is used without a test.
TStageLayout DescribeStage(glslang::TShader& shader, bool vertexStage) {
  TStageLayout layout;
  TLayoutBuilder builder(layout);
  glslang::TIntermAggregate* root = shader.getIntermediate()->getTreeRoot()->getAsAggregate();
  for (TIntermNode* node : root->getSequence()) {
    glslang::TIntermAggregate* objects = node->getAsAggregate();
    // The linker objects node lists the stage's global symbols; other top-level nodes, such as
    // function bodies, are skipped.
    if (!objects || objects->getOp() != glslang::EOpLinkerObjects) continue;
    for (TIntermNode* object : objects->getSequence()) {
      glslang::TIntermSymbol* symbol = object->getAsSymbolNode();
      if (!symbol) continue;
      const glslang::TType& type = symbol->getType();
      std::string name = symbol->getName().c_str();
      if (type.getQualifier().storage == glslang::EvqUniform)
        builder.AddUniform(name, type);
      else if (vertexStage && type.getQualifier().storage == glslang::EvqVaryingIn)
        layout.inputs.push_back({name, type.isMatrix() ? 0 : type.getVectorSize()});
    }
  }
  return layout;
}

std::string GlslHeader(const TStageLayout& layout) { return InputsSection(layout, true, false); }

// Without inputs, a single vec4 named tint gives "#tint;0;4;#size;4;". A constant of type
// kConstantOther has no third field, so a reader cannot count on one.
std::string ConstantHeader(const TStageLayout& layout, bool pssl) {
  std::string text = InputsSection(layout, false, pssl) + '#';
  for (const TStageConstant& constant : layout.constants) {
    text += constant.name + ';' + std::to_string(constant.offset) + ';';
    if (constant.typeCode != kConstantOther) text += std::to_string(constant.typeCode) + ';';
  }
  return text + "#size;" + std::to_string(layout.totalUnits) + ';';
}

// Every line starts with two slashes, so the text can be put into the GLSL body and parsed again
// without changing the layout.
std::string InputLayoutComment(const TStageLayout& layout) {
  std::string text = "//Input Layout:\n";
  for (const TStageInput& input : layout.inputs)
    text += "//" + input.name + " " + std::to_string(input.components) + "\n";
  return text;
}
