// The translator's entry: the target header, the declarations and the layout text, then the
// walker for the functions.
#include "graphics/shaderxlate/shadertranslator.h"

#include "graphics/shaderxlate/constantlayout.h"
#include "graphics/shaderxlate/hlsltraverser.h"

#include <glslang/MachineIndependent/localintermediate.h>

#include <set>

using glslang::TIntermSymbol;
using glslang::TType;

namespace {

// What differs between targets: the opening text, the vector words and the flags that steer both
// the declarations and the walk.
struct TTargetRow {
  const char* header;
  const char* vectorWord;
  const char* boolVectorWord;
  bool structured, constantBuffer, pssl, metal, spirv;
};

// Indexed directly by TShaderTarget, so the rows must follow the order of that enumeration. The
// SPIR-V row sets structured and constantBuffer because its declarations need a constant block;
// both are cleared before the function bodies are written.
const TTargetRow kTargets[] = {
    {"//gl_100\n#ifdef GL_ES\nprecision mediump float;\nprecision lowp int;\n#endif\n", "vec", "bvec", false,
     false, false, false, false},
    {"//hlsl_3_0\n", "float", "bool", true, false, false, false, false},
    {"//hlsl_4_0\n", "float", "bool", true, true, false, false, false},
    {"//pssl\n", "float", "bool", true, true, true, false, false},
    {"//metal\n#include <metal_stdlib>\n#include <metal_common>\nusing namespace metal;\n\n", "float", "bool", true,
     true, false, true, false},
    {"//spirv\n#version 450\n", "vec", "bvec", true, true, false, false, true},
};

// Callers pass words without their first letter, so "olor" matches both color and Color.
bool Contains(const glslang::TString& name, const char* part) { return name.find(part) != glslang::TString::npos; }

/// Counts TEXCOORD semantics within one list.
struct TSemantics {
  bool pssl;
  int counter = 0;

  // The first one is bare on most targets and numbered on PSSL: TEXCOORD, TEXCOORD1, TEXCOORD2
  // against TEXCOORD0, TEXCOORD1, TEXCOORD2.
  std::string Counted() {
    int n = counter++;
    if (n == 0) return pssl ? "TEXCOORD0" : "TEXCOORD";
    return "TEXCOORD" + std::to_string(n);
  }

  // Guesses the semantic from the variable's name. The order of the tests decides: a name starting
  // with p counts as a position before its other letters are looked at, so pColor gets POSITION
  // and not COLOR. Pass second as true for lists that follow a built-in Position member, which
  // makes this one POSITION1.
  std::string Of(const glslang::TString& name, bool second) {
    if (name.compare(0, 1, "p") == 0 || Contains(name, "osition"))
      return pssl ? "S_POSITION" : second ? "POSITION1" : "POSITION";
    if (name.compare(0, 1, "u") == 0 || name.compare(0, 1, "t") == 0 || Contains(name, "oord")) return Counted();
    if (Contains(name, "olor")) return "COLOR";
    if (Contains(name, "ormal")) return "NORMAL";
    if (Contains(name, "eights")) return "BLENDWEIGHT";
    if (Contains(name, "ndices")) return "BLENDINDICES";
    // Unrecognized names share the texture coordinate counter, so they stay distinct but depend on
    // declaration order.
    return Counted();
  }
};

/// The stage's linker objects by role, in declaration order.
struct TStageSymbols {
  std::vector<TIntermSymbol*> inputs, outputs, uniforms;

  // Reads the linker objects list, which is the last child of the root. If the tree has no such
  // list the three vectors stay empty and the shader is treated as having no interface. The
  // pointers belong to the tree, which must outlive this object.
  explicit TStageSymbols(TIntermNode* root) {
    glslang::TIntermAggregate* sequence = root->getAsAggregate();
    if (!sequence || sequence->getSequence().empty()) return;
    glslang::TIntermAggregate* linker = sequence->getSequence().back()->getAsAggregate();
    if (!linker || linker->getOp() != glslang::EOpLinkerObjects) return;
    for (TIntermNode* child : linker->getSequence()) {
      TIntermSymbol* symbol = child->getAsSymbolNode();
      if (!symbol) continue;
      switch (symbol->getQualifier().storage) {
        case glslang::EvqVaryingIn: inputs.push_back(symbol); break;
        case glslang::EvqVaryingOut: outputs.push_back(symbol); break;
        case glslang::EvqUniform: uniforms.push_back(symbol); break;
        default: break;
      }
    }
  }
};

bool IsSampler(const TIntermSymbol* symbol) { return symbol->getType().getBasicType() == glslang::EbtSampler; }

// The type number stored in the layout text: 1 to 4 for a float or float vector by size, 6 for a
// single int, 0 for matrices and the rest. Textures use 5, which WriteConstantLayout writes
// itself.
int TypeCode(const TType& type) {
  bool isFloat = type.getBasicType() == glslang::EbtFloat;
  if (isFloat && type.isMatrix()) return 0;
  if (isFloat && !type.isStruct()) return type.getVectorSize();
  if (type.getBasicType() == glslang::EbtInt && type.isScalar()) return 6;
  return 0;
}

// Writes the text ahead of the functions into the walker and gathers the layout text alongside. It
// also fills the walker's name table, so it has to run completely before the walk starts.
class TDeclarationWriter {
 public:
  TDeclarationWriter(glslang::THLSLTraverser& walker, const glslang::TIntermediate& intermediate)
      : w_(walker), symbols_(intermediate.getTreeRoot()) {
    for (TIntermSymbol* uniform : symbols_.uniforms)
      if (IsSampler(uniform)) w_.samplers.push_back(uniform);
  }

  // The order matters. The input layout must precede the constant part that starts with #,
  // structures must be declared before the uniforms that use them, and the globals at the end need
  // the input and output structures.
  void WriteAll() {
    if (!w_.fragment) WriteInputLayout();
    if (w_.structured) WriteConstantLayout();
    WriteStructures();
    WriteUniforms();
    WriteTextures();
    WriteInputs();
    WriteOutputs();
    WritePipelineGlobals();
    w_.Write("\n");
    // Registered at level 0 so that the first assignment in the shader is not taken for the
    // declaration of a local.
    w_.AddName("gl_Position", 0);
    w_.AddName("gl_FragColor", 0);
  }

  // Filled by WriteAll as a run of fields that each end in a semicolon; read it afterwards.
  std::string layout;

 private:
    std::string Name(const TIntermSymbol* symbol) const { return w_.TargetName(symbol->getName()); }
  /// Layout texts keep the source's names: the engine sets constants by them.
  static std::string SourceName(const TIntermSymbol* symbol) { return symbol->getName().c_str(); }

  // Adds four fields per vertex input: name, component count, bytes per component and semantic. A
  // vec4 named a_color gives "a_color;4;1;COLOR;" on a structured target and "a_color;4;4;COLOR;"
  // on GLSL ES. The same facts go into the shader as comment lines.
  void WriteInputLayout() {
    w_.Write("//Input Layout:\n");
    TSemantics semantics{w_.pssl};
    for (TIntermSymbol* input : symbols_.inputs) {
      w_.Write("//");
      w_.WriteTypeName(input->getType());
      w_.Write(" " + Name(input));
      std::string semantic = semantics.Of(input->getName(), false);
      if (w_.structured) w_.Write(semantic);
      w_.Write("\n");
      const TType& type = input->getType();
      // A matrix is recorded with 0 components.
      int components = type.isMatrix() ? 0 : type.getVectorSize();
      // Color inputs count one byte per component on structured targets, in line with the uint4
      // and uchar4 types WriteInputs declares for constant buffer targets.
      int bytes = w_.structured && Contains(input->getName(), "olor") ? 1 : 4;
      layout += SourceName(input) + ";" + std::to_string(components) + ";" + std::to_string(bytes) + ";" + semantic + ";";
    }
  }

  // A negative code leaves the third field out. Array elements use that, so their entries have two
  // fields where others have three.
  void Entry(const std::string& name, int offset, int code) {
    layout += name + ";" + std::to_string(offset) + ";";
    if (code >= 0) layout += std::to_string(code) + ";";
  }

  // Records where each uniform lies. The placement carries a running offset, so uniforms must be
  // placed in the order WriteUniforms declares them, or the offsets would not fit the declared
  // block.
  void WriteConstantLayout() {
    layout += "#";
    w_.Write("\n//Constant Layout:\n");
    TConstantLayout placement(w_.target);
    int texture = 0;
    for (TIntermSymbol* uniform : symbols_.uniforms) {
      const TType& type = uniform->getType();
      std::string name = SourceName(uniform);
      if (IsSampler(uniform)) {
        // Samplers take no space in the block. Their entry holds a running number instead of an
        // offset, counted in the same order as the registers in WriteTextures.
        Entry("_t_" + name, texture++, 5);
        continue;
      }
      if (w_.metal && type.getBasicType() == glslang::EbtBool) {
        w_.Refuse(uniform->getLoc(), "a bool uniform in a Metal constant block");
        continue;
      }
      int count = type.isArray() ? type.getOuterArraySize() : 1;
      TType element(type, 0);
      // For an array this is the type of one element, for anything else the uniform's own type.
      const TType& single = type.isArray() ? element : type;
      if (type.isStruct()) {
        // A structure that is not an array runs once, without an index in its name. For an array
        // lights of two, the entries are named lights[0].color, lights[1].color and so on, with
        // each element opened and closed as its own structure.
        for (int i = 0; i < count; ++i) {
          placement.StartStructure(single);
          for (const glslang::TTypeLoc& member : *single.getStruct()) {
            std::string entry = name + (type.isArray() ? "[" + std::to_string(i) + "]" : "") + "." +
                                member.type->getFieldName().c_str();
            Entry(entry, placement.Place(*member.type), 0);
          }
          placement.EndStructure(single);
        }
      } else if (type.isArray()) {
        for (int i = 0; i < count; ++i) Entry(name + "[" + std::to_string(i) + "]", placement.PlaceElement(single), -1);
      } else {
        Entry(name, placement.Place(type), TypeCode(type));
      }
    }
    int size = placement.End();
    layout += "#size;" + std::to_string(size) + ";";
    // Rounds up to a multiple of 4: 13 gives 16 / 4 * 4 = 16, and 16 gives 19 / 4 * 4 = 16. The
    // layout text above keeps the unrounded size.
    w_.Write("//size " + std::to_string((size + 3) / 4 * 4) + "\n");
  }

  void WriteStructures() {
    std::set<std::string> written;
    for (TIntermSymbol* uniform : symbols_.uniforms) {
      const TType& type = uniform->getType();
      // Several uniforms may share a structure type; insert reports false for a name already
      // written, so it is declared once.
      if (!type.isStruct() || !written.insert(type.getTypeName().c_str()).second) continue;
      w_.Write("struct " + std::string(type.getTypeName().c_str()) + "\n{\n");
      for (const glslang::TTypeLoc& member : *type.getStruct()) {
        w_.Write("  ");
        w_.WriteTypeName(*member.type);
        w_.Write(" " + std::string(member.type->getFieldName().c_str()) + ";\n");
      }
      w_.Write("};\n");
    }
  }

  // Declares the uniforms as members of one block where the target has constant buffers, and as
  // separate globals on GLSL ES and HLSL 3.0. Whatever is opened here must be closed by the
  // matching branch at the end.
  void WriteUniforms() {
    bool block = w_.structured && w_.constantBuffer;
    if (block) {
      // The vertex block takes binding 0 and the fragment block binding 1; textures start at 2.
      if (w_.spirv) w_.Write(std::string("layout (binding = ") + (w_.fragment ? "1" : "0") + ") uniform buf {\n");
      else if (w_.metal) w_.Write("struct Constants\n{\n");
      else if (w_.pssl) w_.Write("ConstantBuffer constants\n{\n");
      else w_.Write("cbuffer constants\n{\n");
    }
    bool hlsl3 = w_.target == TargetHlsl30;
    int registerNumber = 0, declared = 0;
    for (TIntermSymbol* uniform : symbols_.uniforms) {
      // Structured targets declare samplers apart from the constants, so they are neither members
      // of the block nor entered in the name table as uniforms.
      if (w_.structured && IsSampler(uniform)) continue;
      const TType& type = uniform->getType();
      w_.Write(!w_.structured ? "uniform " : hlsl3 ? "" : "  ");
      w_.WriteTypeName(type);
      w_.Write(" " + Name(uniform));
      if (type.isArray()) w_.Write("[" + std::to_string(type.getOuterArraySize()) + "]");
      if (hlsl3) {
        w_.Write(" : register(c" + std::to_string(registerNumber) + ")");
        // Moves on by the registers the uniform occupies, so the next one does not overlap it. An
        // array of 3 elements at 4 registers each advances the number by 12.
        registerNumber += TConstantLayout::RegisterCount(type) * (type.isArray() ? type.getOuterArraySize() : 1);
      }
      w_.Write(";\n");
      // Stored under the source name, because visitSymbol looks names up before converting them.
      w_.AddName(uniform->getName(), glslang::kNameUniform);
      ++declared;
    }
    if (!w_.structured) return;
    if (w_.spirv) {
      // GLSL does not allow a block without members, so a shader without plain uniforms gets a
      // placeholder.
      if (declared == 0) w_.Write("  int empty;\n");
      w_.Write("} ubuf;\n");
    } else if (w_.metal) {
      w_.Write("};\n");
    } else if (!hlsl3) {
      w_.Write("}\n");
    }
  }

  void WriteTextures() {
    // GLSL ES has already declared its samplers among the uniforms.
    if (!w_.structured || w_.metal) return;
    int i = 0;
    for (TIntermSymbol* uniform : symbols_.uniforms) {
      if (!IsSampler(uniform)) continue;
      // The number is taken before i goes up, so registers count from 0. The SPIR-V binding below
      // uses the raised value plus one: the first texture gets 2, after the two constant blocks.
      std::string name = Name(uniform), index = std::to_string(i++);
      if (w_.spirv) {
        w_.Write("layout (binding = " + std::to_string(i + 1) + ") uniform sampler2D " + name + ";\n");
      } else if (w_.target == TargetHlsl30) {
        w_.Write("sampler " + name + " : register(s" + index + ");\n");
      } else {
        // Sampler and texture are separate objects here and share one number in their two register
        // sets.
        w_.Write("SamplerState " + name + "_samp : register(s" + index + ");\n");
        w_.Write("Texture2D " + name + " : register(t" + index + ");\n");
      }
    }
  }

  // Declares the stage's inputs as members of a structure, as numbered SPIR-V variables, or as
  // attributes and varyings in GLSL ES. The fragment structure starts with Position, just as
  // VS_OUTPUT does, so the members line up between the stages.
  void WriteInputs() {
    bool structs = w_.structured && !w_.spirv;
    if (structs) {
      if (w_.fragment)
        w_.Write(std::string("\nstruct PS_INPUT\n{\n  float4 Position ") +
                 (w_.metal ? "" : w_.pssl ? ": S_POSITION" : ": SV_POSITION") + ";\n");
      else
        w_.Write("\nstruct VS_INPUT\n{\n");
    }
    TSemantics semantics{w_.pssl};
    int location = 0;
    for (TIntermSymbol* input : symbols_.inputs) {
      const TType& type = input->getType();
      if (w_.spirv) {
        w_.Write("layout (location = " + std::to_string(location++) + ") in ");
        w_.WriteTypeName(type);
        w_.Write(" " + Name(input) + ";\n");
      } else {
        w_.Write(w_.structured ? "  " : w_.fragment ? "varying " : "attribute ");
        // Metal pads a float3 to 16 bytes, while packed_float3 takes 12, which is what the
        // layout's three components of 4 bytes describe. Scalars have no packed form.
        if (w_.metal && !w_.fragment && type.getVectorSize() > 1 && !type.isMatrix()) w_.Write("packed_");
        if (w_.constantBuffer && !w_.fragment && Contains(input->getName(), "olor"))
          w_.Write(w_.metal ? "uchar4" : "uint4");
        else
          w_.WriteTypeName(type);
        w_.Write(" " + Name(input));
        // The fragment stage passes true so that its semantics come out like those WriteOutputs
        // gives the vertex outputs. For this the two shaders must declare their varyings in the
        // same order, as the counter does not look at names.
        if (w_.structured && !w_.metal) w_.Write(" : " + semantics.Of(input->getName(), w_.fragment));
        w_.Write(";\n");
      }
      w_.AddName(input->getName(), glslang::kNameInput);
      w_.inputs.push_back(input);
    }
    // The color output that visitSymbol writes in place of gl_FragColor.
    if (w_.spirv && w_.fragment) w_.Write("layout (location = 0) out vec4 uFragColor;\n");
    if (structs) w_.Write("};\n");
  }

  void WriteOutputs() {
    // A fragment shader's only declared output is its color, which is not part of this list.
    if (w_.fragment) return;
    bool structs = w_.structured && !w_.spirv;
    if (structs)
      w_.Write(std::string("struct VS_OUTPUT\n{\n  float4 Position ") +
               (w_.metal ? "[[position]]" : w_.pssl ? ": S_POSITION" : ": SV_POSITION") + ";\n");
    TSemantics semantics{w_.pssl};
    int location = 0;
    for (TIntermSymbol* output : symbols_.outputs) {
      if (w_.spirv) {
        // Locations are handed out by position, so vertex outputs and fragment inputs meet only if
        // both shaders declare them in the same order.
        w_.Write("layout (location = " + std::to_string(location++) + ") out ");
      } else {
        w_.Write(w_.structured ? "  " : "varying ");
      }
      w_.WriteTypeName(output->getType());
      w_.Write(" " + Name(output));
      if (structs && !w_.metal) w_.Write(" : " + semantics.Of(output->getName(), true));
      w_.Write(";\n");
      // Marks the name as an output, so visitSymbol adds the output prefix and an assignment to it
      // is not mistaken for a new local.
      w_.AddName(output->getName(), glslang::kNameOutput);
    }
    if (structs) w_.Write("};\n");
  }

  // Gives helper functions file-level input and output variables to reach the pipeline through.
  // The names must match the prefixes visitSymbol writes. GLSL targets have such globals by
  // nature, and Metal is left out here.
  void WritePipelineGlobals() {
    if (!w_.pipelineInFunctions || !w_.structured || w_.spirv || w_.metal) return;
    w_.Write(w_.fragment ? "static PS_INPUT input;\nstatic float4 outColor;\n"
                         : "static VS_INPUT input;\nstatic VS_OUTPUT output;\n");
  }

  glslang::THLSLTraverser& w_;
  TStageSymbols symbols_;
};

}  // namespace

// Picks the target, writes the declarations, walks the tree and returns the text. An empty string
// stands for a missing tree, tree being false, an unknown target or any refusal on the way; for
// refusals the reasons are in infoSink.
std::string TranslateIntermediate(const glslang::TIntermediate& intermediate, TInfoSink& infoSink, bool tree,
                                  TShaderTarget target, uint32_t flags) {
  TIntermNode* root = intermediate.getTreeRoot();
  // The upper bound on target also protects the index into kTargets below.
  if (!root || !tree || target > TargetSpirv) return {};
  glslang::THLSLTraverser walker(infoSink);
  infoSink.debug.erase();
  walker.fragment = intermediate.getStage() == EShLangFragment;
  const TTargetRow& row = kTargets[target];
  // The walker must be fully set up before the first type or name is written, as the flags and
  // vector words choose every spelling.
  walker.target = target;
  walker.structured = row.structured;
  walker.constantBuffer = row.constantBuffer;
  walker.pssl = row.pssl;
  walker.metal = row.metal;
  walker.spirv = row.spirv;
  walker.vectorWord = row.vectorWord;
  walker.boolVectorWord = row.boolVectorWord;
  walker.Write(row.header);
  if (target == TargetGl100)
    for (const std::string& extension : intermediate.getRequestedExtensions())
      walker.Write("#extension " + extension + " : enable\n");

  // Has to be known before WriteAll, whose last step declares the globals that depend on it.
  walker.pipelineInFunctions = glslang::UsesPipelineOutsideMain(root);
  if (walker.pipelineInFunctions && walker.metal && !walker.fragment)
    walker.Refuse(root->getLoc(), "a vertex input or output used outside main");
  TDeclarationWriter declarations(walker, intermediate);
  declarations.WriteAll();
  // From here on SPIR-V is written like ordinary GLSL: the function bodies must not use the
  // structure prefixes or float4-style names. The spirv flag and the target stay set and still
  // steer names and uniform access.
  if (walker.spirv) walker.structured = walker.constantBuffer = false;
  root->traverse(&walker);
  if (walker.failed) return {};

  // Reached only on success, so the debug log never holds the text of a failed translation.
  infoSink.debug << walker.out.c_str();
  if (!(flags & kTranslatePackedEntry)) return walker.out;
  // Packs stage, layout and shader into one string, with a length before each of the last two
  // because both may contain semicolons themselves. A GLSL ES vertex shader with one float input a
  // has the layout "a;1;4;TEXCOORD;", which is 15 characters, so the result starts
  // "glsl;vs;15;a;1;4;TEXCOORD;" and goes on with the shader's length and text.
  const std::string& layout = declarations.layout;
  return std::string(target == TargetMetal ? "metal" : "glsl") + ";" + (walker.fragment ? "ps" : "vs") + ";" +
         std::to_string(layout.size()) + ";" + layout + std::to_string(walker.out.size()) + ";" + walker.out;
}
