// The shader translator's declarations, layout texts and statement forms, target by target.
#include "graphics/shaderxlate/glslprogram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sampler tex is declared but never read in main, and the layout and declaration tests still
// expect to find it. The name a_color also matters, since the expected layouts give that attribute
// its own semantic and, on Metal, byte components.
constexpr char kPartVertex[] =
    "attribute vec2 a_position;\nattribute vec2 a_texCoord;\nattribute vec4 a_color;\n"
    "uniform mat4 mvp_mat;\nuniform vec4 color;\nuniform sampler2D tex;\n"
    "varying vec2 v_uv;\nvarying vec4 v_color;\n"
    "void main() {\n  v_uv = a_texCoord;\n  v_color = a_color * color;\n"
    "  gl_Position = mvp_mat * vec4(a_position, 0.0, 1.0);\n}\n";
// This stage has no uniforms, which is what lets a test look at an empty constant part.
constexpr char kPlainFragment[] = "varying vec2 v_uv;\nvoid main() { gl_FragColor = vec4(v_uv, 0.0, 1.0); }\n";
// Writes the v_uv varying that kPlainFragment reads, so the two parse as a pair.
constexpr char kPlainVertex[] = "attribute vec2 position;\nvarying vec2 v_uv;\n"
                                "void main() { v_uv = position; gl_Position = vec4(position, 0.0, 1.0); }\n";

struct TStage {
  std::string layout, source, log;
};

/// Splits a packed entry into its layout text and source.
TStage Unpack(const std::string& entry) {
  // An entry reads language;stage;layout length;layout, then source length;source. For
  // "glsl;vs;3;abc2;xy" the semicolons are at 4, 7 and 9, the layout is the 3 bytes from 10, the
  // next semicolon is at 14 and the source is "xy".
  TStage stage;
  size_t first = entry.find(';'), second = entry.find(';', first + 1), third = entry.find(';', second + 1);
  // A refused translation is an empty string. Each find then returns npos, npos + 1 wraps to 0,
  // and the stage comes back empty instead of stoul throwing on missing digits.
  if (third == std::string::npos) return stage;
  // The layout text is itself full of semicolons, so its end comes from the stored length and not
  // from a search.
  size_t length = std::stoul(entry.substr(second + 1, third - second - 1));
  stage.layout = entry.substr(third + 1, length);
  // The search starts just past the layout, where the digits of the source length stand.
  size_t sourceStart = entry.find(';', third + 1 + length);
  stage.source = entry.substr(sourceStart + 1);
  // Everything after the last separator was taken as source, so the stored length must equal it.
  // This holds because a single entry is unpacked, with nothing behind it.
  EXPECT_EQ(std::stoul(entry.substr(third + 1 + length, sourceStart - third - 1 - length)), stage.source.size());
  return stage;
}

TStage Translate(const std::string& vertex, const std::string& fragment, TShaderTarget target, bool fragmentStage) {
  TGlslProgram program;
  std::string log;
  // EXPECT is used because gtest's ASSERT macros return without a value and do not compile in a
  // function that returns a TStage.
  EXPECT_TRUE(program.Parse(vertex, fragment, log)) << log;
  // Both stages are parsed together, but one is translated per call. The log string is shared with
  // Parse, so stage.log holds the messages of both steps.
  std::string entry = program.Translate(fragmentStage, target, kTranslatePackedEntry, log);
  TStage stage = Unpack(entry);
  stage.log = log;
  return stage;
}

/// A fragment stage holding the given body, over the uniforms and inputs the cases share.
TStage Fragment(const std::string& body, TShaderTarget target, const std::string& globals = "") {
  // The extra globals come after color, tex and uv, so helper functions in them can use those
  // names. It also means color takes the first place in each layout, ahead of uniforms a case
  // adds.
  std::string fragment = "uniform vec4 color;\nuniform sampler2D tex;\nvarying vec2 uv;\n" + globals +
                         "void main() {\n" + body + "\n}\n";
  // The vertex stage exists to make a complete pair and to write the uv varying; the result
  // returned is the fragment stage.
  std::string vertex = "attribute vec2 position;\nvarying vec2 uv;\n"
                       "void main() { uv = position; gl_Position = vec4(position, 0.0, 1.0); }\n";
  return Translate(vertex, fragment, target, true);
}

TEST(ShaderTranslatorLayout, MetalVertexStageOfThreeInputsAndThreeUniforms) {
  TStage stage = Translate(kPartVertex, kPlainFragment, TargetMetal, false);
  // Inputs are name;components;bytes per component;semantic. After the '#', mvp_mat fills units 0
  // to 15 and color 16 to 19, which gives the size of 20. The texture is listed with its slot, 0,
  // and adds nothing to the size.
  EXPECT_EQ(stage.layout,
            "a_position;2;4;POSITION;a_texCoord;2;4;TEXCOORD;a_color;4;1;COLOR;"
            "#mvp_mat;0;0;color;16;4;_t_tex;0;5;#size;20;");
  EXPECT_NE(stage.source.find("//Input Layout:\n//float2 a_positionPOSITION\n//float2 a_texCoordTEXCOORD\n"
                              "//float4 a_colorCOLOR\n\n//Constant Layout:\n//size 20\n"),
            std::string::npos)
      << stage.source;
  EXPECT_NE(stage.source.find("struct Constants\n{\n  float4x4 mvp_mat;\n  float4 color;\n};\n"), std::string::npos);
  // One vertex takes 8 + 8 + 4 = 20 bytes here, matching the component counts and byte sizes in
  // the layout text, so the two have to change together.
  EXPECT_NE(stage.source.find("struct VS_INPUT\n{\n  packed_float2 a_position;\n  packed_float2 a_texCoord;\n"
                              "  packed_uchar4 a_color;\n};\n"),
            std::string::npos);
  EXPECT_NE(stage.source.find("output.Position = (constants.mvp_mat * float4(a_position, 0.0, 1.0));\n"),
            std::string::npos);
  // The colour bytes read as 0 to 1, as GL's normalised attributes give them.
  EXPECT_NE(stage.source.find("float4 a_color = float4(input[mv_vertexId].a_color) / 255.0;\n"), std::string::npos);

  // One parsed program serves several Translate calls, for different stages and targets, without
  // parsing again.
  TGlslProgram program;
  std::string log;
  ASSERT_TRUE(program.Parse(kPartVertex, kPlainFragment, log));
  std::string entry = program.Translate(false, TargetMetal, kTranslatePackedEntry, log);
  EXPECT_EQ(entry.rfind("metal;vs;" + std::to_string(stage.layout.size()) + ";", 0), 0u);
  EXPECT_EQ(program.Translate(true, TargetHlsl40, kTranslatePackedEntry, log).rfind("glsl;ps;", 0), 0u);
  // With no flags the result is the bare source, without the language, stage, lengths and layout
  // that the packed form puts around it.
  EXPECT_EQ(program.Translate(false, TargetMetal, 0, log), stage.source);
}

TEST(ShaderTranslatorLayout, GlslVertexStageDeclaresUniformsAndAttributes) {
  TStage stage = Translate(kPartVertex, kPlainFragment, TargetGl100, false);
  // For GLSL the text stops after the inputs, with no '#' and no constants. The colour is four
  // components of 4 bytes here, against 1 byte on Metal.
  EXPECT_EQ(stage.layout, "a_position;2;4;POSITION;a_texCoord;2;4;TEXCOORD;a_color;4;4;COLOR;");
  EXPECT_NE(stage.source.find("uniform mat4 mvp_mat;\nuniform vec4 color;\nuniform sampler2D tex;\n"
                              "attribute vec2 a_position;\nattribute vec2 a_texCoord;\nattribute vec4 a_color;\n"),
            std::string::npos)
      << stage.source;
  EXPECT_EQ(Translate(kPartVertex, kPlainFragment, TargetGl100, true).layout, "");
  // The first '#' closes the empty input list and the second belongs to the #size field, so a
  // stage with no constants still has both.
  EXPECT_EQ(Translate(kPartVertex, kPlainFragment, TargetHlsl40, true).layout, "##size;0;");
}

// The layout must match exactly, while sizeComment is looked up anywhere in the generated source.
struct TPlacementCase {
  const char* uniforms;
  TShaderTarget target;
  const char* layout;
  const char* sizeComment;
};

TEST(ShaderTranslatorLayout, ConstantsArePlacedByEachTargetsRules) {
  // Offsets and sizes count four-byte units, four to a register. On HLSL 4, a and c take 0 and 1;
  // a vec3 at 2 would cross into the next register, so b moves to 4 and the size is 7. The size
  // comment rounds that up to whole registers, hence 8, and likewise 9 becomes 12. HLSL 3 gives
  // each scalar its own register, so the second float lands at 4. Array elements are listed one by
  // one without a type code, and structure members with code 0.
  const TPlacementCase cases[] = {
      {"uniform float a; uniform vec3 b;", TargetHlsl40, "#a;0;1;b;1;3;#size;4;", "//size 4"},
      {"uniform float a; uniform float c; uniform vec3 b;", TargetHlsl40, "#a;0;1;c;1;1;b;4;3;#size;7;", "//size 8"},
      // A vec2 never straddles a 16-byte register.
      {"uniform float a; uniform float b; uniform float c; uniform vec2 d;", TargetHlsl40,
       "#a;0;1;b;1;1;c;2;1;d;4;2;#size;6;", "//size 8"},
      {"uniform float a; uniform float b;", TargetHlsl30, "#a;0;1;b;4;1;#size;5;", "//size 8"},
      {"uniform vec4 lights[2];", TargetHlsl40, "#lights[0];0;lights[1];4;#size;8;", "//size 8"},
      {"uniform float weights[3];", TargetHlsl40, "#weights[0];0;weights[1];4;weights[2];8;#size;9;", "//size 12"},
      {"struct L { vec3 pos; float r; }; uniform L l;", TargetHlsl40, "#l.pos;0;0;l.r;3;0;#size;4;", "//size 4"},
      // Metal: a float3 takes 16 bytes, a float2 aligns to 8, float arrays keep a 4-byte stride.
      {"uniform float a; uniform vec3 b;", TargetMetal, "#a;0;1;b;4;3;#size;8;", "//size 8"},
      {"uniform float a; uniform vec2 b; uniform float weights[3];", TargetMetal,
       "#a;0;1;b;2;2;weights[0];4;weights[1];5;weights[2];6;#size;7;", "//size 8"},
      // std140: a vec3 aligns like a vec4 but leaves its last component to a float.
      {"uniform vec3 b; uniform float a;", TargetSpirv, "#b;0;3;a;3;1;#size;4;", "//size 4"},
      {"uniform float a; uniform vec3 b;", TargetSpirv, "#a;0;1;b;4;3;#size;7;", "//size 8"},
  };
  for (const TPlacementCase& c : cases) {
    // The body reads none of the uniforms, so the cases also show that unused ones keep their
    // place in the layout.
    std::string fragment = std::string(c.uniforms) + "\nvoid main() { gl_FragColor = vec4(0.0); }\n";
    TStage stage = Translate(kPlainVertex, fragment, c.target, true);
    EXPECT_EQ(stage.layout, c.layout) << c.uniforms << " on target " << c.target;
    EXPECT_NE(stage.source.find(c.sizeComment), std::string::npos) << c.uniforms << "\n" << stage.source;
  }
}

TEST(ShaderTranslatorLayout, RegistersArraysAndStructuresAreDeclaredOnce) {
  // The color uniform that Fragment adds takes c0, which pushes a and b to c1 and c2. One register
  // each agrees with the HLSL 3 offsets in the placement table, where neighbouring floats are four
  // units apart.
  TStage hlsl3 = Fragment("gl_FragColor = vec4(a + b);", TargetHlsl30, "uniform float a;\nuniform float b;\n");
  EXPECT_NE(hlsl3.source.find("float4 color : register(c0);\nfloat a : register(c1);\nfloat b : register(c2);\n"),
            std::string::npos)
      << hlsl3.source;
  // The layout text lists array elements separately, but the source has to declare the array once
  // as a whole.
  TStage arrays = Fragment("gl_FragColor = lights[1];", TargetHlsl40, "uniform vec4 lights[2];\n");
  EXPECT_NE(arrays.source.find("  float4 lights[2];\n"), std::string::npos) << arrays.source;
  TStage twice = Fragment("gl_FragColor = vec4(p.r + q.r);", TargetMetal,
                          "struct L { vec3 pos; float r; };\nuniform L p;\nuniform L q;\n");
  // The first and last occurrence being the same position means the structure is declared once,
  // although two uniforms use it.
  EXPECT_EQ(twice.source.find("struct L\n"), twice.source.rfind("struct L\n")) << twice.source;
  // Metal: a float3 member takes 16 bytes.
  EXPECT_NE(twice.layout.find("p.pos;4;0;p.r;8;0;q.pos;12;0;q.r;16;0;#size;20;"), std::string::npos) << twice.layout;
}

TEST(ShaderTranslatorLayout, InputSemanticsFollowTheNames) {
  std::string vertex =
      "attribute vec3 pos;\nattribute vec2 particle;\nattribute vec3 tangent;\nattribute vec2 uv;\n"
      "attribute vec2 a_uv;\nattribute vec2 a_extra;\nattribute vec3 a_normal;\n"
      "void main() { gl_Position = vec4(pos + tangent + a_normal, particle.x + uv.x + a_uv.x + a_extra.x); }\n";
  std::string fragment = "void main() { gl_FragColor = vec4(1.0); }\n";
  std::string layout = Translate(vertex, fragment, TargetHlsl40, false).layout;
  // Cutting at the '#' leaves the inputs alone. Names without a semantic of their own share one
  // TEXCOORD counter in declaration order: tangent, uv, a_uv and a_extra get no number, 1, 2 and
  // 3. POSITION is not counted, so pos and particle both get it plain.
  EXPECT_EQ(layout.substr(0, layout.find('#')),
            "pos;3;4;POSITION;particle;2;4;POSITION;tangent;3;4;TEXCOORD;uv;2;4;TEXCOORD1;"
            "a_uv;2;4;TEXCOORD2;a_extra;2;4;TEXCOORD3;a_normal;3;4;NORMAL;");
  // PSSL writes the number of the first counted semantic as well, where HLSL leaves the zero out.
  EXPECT_NE(Translate(vertex, fragment, TargetPssl, false).layout.find("tangent;3;4;TEXCOORD0;"), std::string::npos);

  // A tenth counted semantic keeps its number.
  std::string many, sum;
  // Eleven attributes, a0 to a10, take the counter into two digits. Each is added to the sum so
  // that all of them are used by the shader.
  for (int i = 0; i < 11; ++i) {
    many += "attribute float a" + std::to_string(i) + ";\n";
    sum += " + a" + std::to_string(i);
  }
  TStage eleven = Translate(many + "void main() { gl_Position = vec4(0.0" + sum + "); }\n", fragment, TargetHlsl40, false);
  EXPECT_NE(eleven.layout.find("a10;1;4;TEXCOORD10;"), std::string::npos) << eleven.layout;
}

TEST(ShaderTranslatorLayout, SpirvDeclaresAnEmptyBlockAndBindsTexturesFromTwo) {
  TStage stage = Fragment("gl_FragColor = texture2D(tex, uv);", TargetSpirv, "uniform sampler2D second;\n");
  // The constant block holds binding 1 and textures follow in declaration order, so tex, which
  // Fragment declares first, gets 2 and second gets 3.
  EXPECT_NE(stage.source.find("layout (binding = 1) uniform buf {\n  vec4 color;\n} ubuf;\n"
                              "layout (binding = 2) uniform sampler2D tex;\n"
                              "layout (binding = 3) uniform sampler2D second;\n"),
            std::string::npos)
      << stage.source;
  // Written out in full because Fragment adds the color uniform, and this case needs a stage with
  // samplers and no plain uniforms.
  std::string samplersOnly = "uniform sampler2D tex;\nvarying vec2 v_uv;\n"
                             "void main() { gl_FragColor = texture2D(tex, v_uv); }\n";
  TStage empty = Translate(kPlainVertex, samplersOnly, TargetSpirv, true);
  // GLSL does not allow a block without members, so an unused int stands in and the block stays
  // declared.
  EXPECT_NE(empty.source.find("uniform buf {\n  int empty;\n} ubuf;\n"), std::string::npos) << empty.source;
  EXPECT_NE(empty.source.find("uFragColor = texture(tex, v_uv);"), std::string::npos) << empty.source;
}

// The body becomes the inside of main and globals go before it, as Fragment arranges them;
// expected is a piece of the generated source.
struct TStatementCase {
  const char* body;
  const char* globals;
  TShaderTarget target;
  const char* expected;
};

TEST(ShaderTranslatorStatements, FormsOfTheTargets) {
  // Uniforms are reached through constants on Metal and ubuf on SPIR-V, and by bare name
  // elsewhere. A constant index into a vector becomes a swizzle, so v[1] gives v.y and m[1][0]
  // gives m[1].x, while an index into an array stays. Metal helpers receive textures, samplers and
  // constants as parameters, and g gets the texture although it reads color alone. Comparing
  // vectors with == on Metal yields one bool per component, hence the all() around it. The space
  // in "- -color" keeps the two signs from reading as a decrement.
  const TStatementCase cases[] = {
      {"vec4 c = texture2D(tex, uv) * color; gl_FragColor = c;", "", TargetMetal,
       "float4 c = (tex.sample(tex_samp, input.uv) * constants.color);\n"},
      {"gl_FragColor = color;", "", TargetHlsl30, "outColor = color;"},
      {"gl_FragColor = color;", "", TargetHlsl40, "outColor = color;"},
      {"gl_FragColor = color;", "", TargetPssl, "outColor = color;"},
      {"gl_FragColor = color;", "", TargetMetal, "outColor = constants.color;"},
      {"gl_FragColor = color;", "", TargetSpirv, "uFragColor = ubuf.color;"},
      {"gl_FragColor = color;", "", TargetGl100, "gl_FragColor = color;"},
      {"gl_FragColor = mix(color, color, 0.5);", "", TargetHlsl40, "lerp(color, color, 0.5)"},
      {"gl_FragColor = mix(color, color, 0.5);", "", TargetMetal, "mix(constants.color, constants.color, 0.5)"},
      {"gl_FragColor = fract(color);", "", TargetPssl, "frac(color)"},
      {"gl_FragColor = fract(color);", "", TargetMetal, "fract(constants.color)"},
      {"gl_FragColor = vec4(pow(uv.x, 2.0));", "", TargetHlsl40, "pow(abs(input.uv.x), 2.0)"},
      {"gl_FragColor = vec4(dot(uv.x, uv.y));", "", TargetGl100, "vec4((uv.x * uv.y))"},
      {"vec4 c; c.x = 1.0; gl_FragColor = c;", "", TargetMetal, "float4 c;\n  c.x = 1.0;\n"},
      {"vec2 v = uv; gl_FragColor = vec4(v[1]);", "", TargetGl100, "vec4(v.y)"},
      {"gl_FragColor = vec4(w[1]);", "uniform float w[2];\n", TargetGl100, "vec4(w[1])"},
      {"gl_FragColor = vec4(uv.x > uv.y, uv.x < uv.y, 0.0, 1.0);", "", TargetGl100,
       "float((uv.x > uv.y)), float(uv.x < uv.y)"},
      {"if (rand(uv) > 0.5) gl_FragColor = color;", "float rand(vec2 p) { return p.x; }\n", TargetGl100,
       "  if((rand(uv) > 0.5))\n"},
      {"gl_FragColor = f(uv);", "vec4 f(vec2 p) { return texture2D(tex, p); }\n", TargetMetal,
       "float4 f(float2 p, texture2d<float, access::sample> tex,\n  sampler tex_samp ,\n  constant Constants &constants)"},
      {"gl_FragColor = f(uv);", "vec4 f(vec2 p) { return texture2D(tex, p); }\n", TargetMetal,
       "f(input.uv, tex, tex_samp, constants)"},
      {"gl_FragColor = g();", "vec4 g() { return color; }\n", TargetMetal, "g(tex, tex_samp, constants)"},
      {"gl_FragColor = vec4(m[1][0]);", "uniform mat4 m;\n", TargetGl100, "vec4(m[1].x)"},
      // Forms the translator adds for what GLSL ES shaders use.
      {"if (uv.x > 0.5) discard; gl_FragColor = color;", "", TargetGl100, "    discard;\n"},
      {"if (uv.x > 0.5) discard; gl_FragColor = color;", "", TargetMetal, "    discard_fragment();\n"},
      {"bool b = !(uv.x > 0.5); gl_FragColor = vec4(b);", "", TargetHlsl40, "bool b = (!(input.uv.x > 0.5));"},
      {"ivec2 k = ivec2(int(uv.x), 2); gl_FragColor = vec4(k.x);", "", TargetGl100, "ivec2 k = ivec2(int(uv.x), 2);"},
      {"ivec2 k = ivec2(int(uv.x), 2); gl_FragColor = vec4(k.x);", "", TargetMetal, "int2 k = int2(int(input.uv.x), 2);"},
      {"gl_FragColor = vec4(uv.x * 0.0000001);", "", TargetGl100, "(uv.x * 1e-07)"},
      {"gl_FragColor = vec4(0.1, 1.0 / 3.0, 2.0, 3.5);", "", TargetGl100,
       "vec4(0.1, 0.3333333333333333, 2.0, 3.5)"},
      {"for (;;) { if (uv.x > 0.5) break; } gl_FragColor = color;", "", TargetGl100, "while(true)\n"},
      {"for (int i = 0; i < 3; i++) { gl_FragColor += color; }", "", TargetHlsl40, "while(i < 3)\n"},
      {"gl_FragColor = vec4(equal(vec4(uv.x), color));", "", TargetGl100, "vec4(equal(vec4(uv.x), color))"},
      {"gl_FragColor = vec4(equal(vec4(uv.x), color));", "", TargetHlsl40, "float4((float4(input.uv.x) == color))"},
      {"gl_FragColor = uv == uv.yx ? color : vec4(0.0);", "", TargetMetal, "all(input.uv == input.uv.yx)"},
      {"gl_FragColor = -(-color);", "", TargetGl100, "- -color"},
      // Names the target reserves or the generated code uses.
      {"float sample = uv.x; gl_FragColor = vec4(sample);", "", TargetSpirv, "float sample_ = uv.x;"},
      {"float constants = uv.x; gl_FragColor = vec4(constants);", "", TargetMetal, "float constants_ = input.uv.x;"},
  };
  for (const TStatementCase& c : cases) {
    TStage stage = Fragment(c.body, c.target, c.globals);
    // The log is printed too, since a refused translation leaves the source empty and the reason
    // is found there alone.
    EXPECT_NE(stage.source.find(c.expected), std::string::npos)
        << c.body << " on target " << c.target << ": no \"" << c.expected << "\" in\n" << stage.source << stage.log;
  }
}

TEST(ShaderTranslatorStatements, MatrixTimesVectorPerTarget) {
  // HLSL swaps the operands. In mul(v, M) the vector is a row, which equals GLSL's M * v when the
  // rows of M hold the GLSL columns, so operand order and matrix layout must change together.
  EXPECT_NE(Translate(kPartVertex, kPlainFragment, TargetHlsl40, false)
                .source.find("output.Position = mul(float4(input.a_position, 0.0, 1.0),mvp_mat);\n"),
            std::string::npos);
  EXPECT_NE(Translate(kPartVertex, kPlainFragment, TargetSpirv, false)
                .source.find("gl_Position = (ubuf.mvp_mat * vec4(a_position, 0.0, 1.0));\n"),
            std::string::npos);
}

TEST(ShaderTranslatorStatements, FunctionsReadingTheStageInputShareIt) {
  // Shade reads the varying uv, which in the generated code is a field of main's input structure,
  // so the helper needs a way to reach it.
  std::string globals = "vec4 Shade() { return texture2D(tex, uv) * color; }\n";
  TStage hlsl = Fragment("gl_FragColor = Shade();", TargetHlsl40, globals);
  EXPECT_NE(hlsl.source.find("static PS_INPUT input;\nstatic float4 outColor;\n"), std::string::npos) << hlsl.source;
  // HLSL keeps input as a static global. The copy from stageInput has to be the first thing in
  // main, because a helper called before it would read an unset structure.
  EXPECT_NE(hlsl.source.find("float4 main(PS_INPUT stageInput) : SV_TARGET\n{\n  input = stageInput;\n"),
            std::string::npos);
  TStage metal = Fragment("gl_FragColor = Shade();", TargetMetal, globals);
  // Metal has no mutable globals, so the input and a reference to the output colour are passed as
  // parameters. Helpers that do not touch a varying, such as f in the statement cases, get
  // neither.
  EXPECT_NE(metal.source.find("constant Constants &constants,\n  PS_INPUT input,\n  thread float4 &outColor)"),
            std::string::npos)
      << metal.source;
  // The call passes the added arguments in the same order as the parameters: textures and
  // samplers, constants, input, output.
  EXPECT_NE(metal.source.find("Shade(tex, tex_samp, constants, input, outColor)"), std::string::npos);
}

struct TRefusalCase {
  const char* body;
  const char* globals;
  TShaderTarget target;
  const char* message;
};

TEST(ShaderTranslatorStatements, ConstructsWithoutATranslationAreRefusedByName) {
  // Refusal can depend on the target, so each case names one. The bool uniform, for example, is
  // refused for what a Metal constant block can hold, and the message says so.
  const TRefusalCase cases[] = {
      {"gl_FragColor = texture2D(texs[1], uv);", "uniform sampler2D texs[2];\n", TargetMetal,
       "cannot translate sampling from a computed sampler"},
      {"gl_FragColor = texture2D(tex, uv, 1.0);", "", TargetHlsl40, "cannot translate sampling with a bias or offset"},
      {"gl_FragColor = vec4(radians(uv.x));", "", TargetGl100, "cannot translate radians"},
      {"gl_FragColor = texture2DProj(tex, vec3(uv, 1.0));", "", TargetGl100, "cannot translate textureProj"},
      {"gl_FragColor = vec4(b ? 1.0 : 0.0);", "uniform bool b;\n", TargetMetal,
       "cannot translate a bool uniform in a Metal constant block"},
  };
  for (const TRefusalCase& c : cases) {
    TGlslProgram program;
    std::string log;
    std::string fragment = std::string("uniform sampler2D tex;\nvarying vec2 uv;\n") + c.globals + "void main() {\n" +
                           c.body + "\n}\n";
    // These sources are valid GLSL, so parsing has to succeed. Otherwise the empty result below
    // would come from the parser and not from the translator's refusal.
    ASSERT_TRUE(program.Parse("attribute vec2 position;\nvarying vec2 uv;\nvoid main() { uv = position; "
                              "gl_Position = vec4(position, 0.0, 1.0); }\n",
                              fragment, log))
        << log;
    // A refusal gives an empty string and no partial entry, so a caller can append the result to a
    // container without leaving a broken entry in it.
    EXPECT_EQ(program.Translate(true, c.target, kTranslatePackedEntry, log), "") << c.body;
    EXPECT_NE(log.find(c.message), std::string::npos) << c.body << ": " << log;
    // The log starts empty, and having "ERROR: " at position 0 means nothing was written before
    // the refusal.
    EXPECT_EQ(log.rfind("ERROR: ", 0), 0u) << log;
  }
  TStage vertexSampling = Translate(
      "attribute vec2 position;\nuniform sampler2D tex;\nvoid main() { gl_Position = texture2D(tex, position); }\n",
      "void main() { gl_FragColor = vec4(1.0); }\n", TargetMetal, false);
  // The Translate helper carries the log out in the stage, so the message can be checked even when
  // there is no entry to unpack.
  EXPECT_NE(vertexSampling.log.find("sampling a texture in a vertex stage"), std::string::npos);
}

TEST(ShaderTranslatorBadInput, BrokenSourcesAndMissingTreesGiveNothing) {
  TGlslProgram program;
  std::string log;
  // An int cannot be assigned to the vec4 gl_Position, so the vertex stage fails although the
  // fragment stage is valid. The translation below asks for that valid stage and still gets
  // nothing, as the pair is parsed as one.
  EXPECT_FALSE(program.Parse("void main() { gl_Position = 1; }", kPlainFragment, log));
  EXPECT_NE(log.find("ERROR"), std::string::npos);
  EXPECT_EQ(program.Translate(true, TargetMetal, kTranslatePackedEntry, log), "");
  // Clearing the log keeps the messages of one broken source out of the output for the next.
  log.clear();
  // The % operator is not defined for floating-point vectors, so this time it is the fragment
  // stage that fails.
  EXPECT_FALSE(program.Parse(kPlainVertex, "void main() { gl_FragColor = vec4(1.0) % 2; }", log));
  log.clear();
  // The same object parses a good pair after two failures, so a failed Parse must leave nothing
  // behind that blocks a later one.
  ASSERT_TRUE(program.Parse(kPlainVertex, kPlainFragment, log)) << log;
  // The trees are present at this point, so the empty result comes from the target value alone.
  EXPECT_EQ(program.Translate(true, static_cast<TShaderTarget>(6), kTranslatePackedEntry, log), "");
}

}  // namespace
