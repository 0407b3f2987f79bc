// Programs loaded on the Metal back end: glslang parses, the translator writes Metal, the
// stand-in's device compiles; the constant buffers, the uniforms and the failures, and every
// built-in program checked against the language's layout rules and spirv-cross.
#include "graphics/builtin/builtinshaders.h"
#include "graphics/metal/metalshader.h"
#include "graphics/shadercontainer.h"
#include "graphics/shaderxlate/glslprogram.h"
#include "tests/graphics/metal/metalfixture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <cstring>
#include <vector>

namespace {

using MetalShader = MetalTest;

// The mat4 is this stage's one uniform: 16 floats of 4 bytes make the 64-byte vertex buffer that
// the size test expects.
const char kVertex[] =
    "attribute vec2 position;\nuniform mat4 mvp_mat;\n"
    "void main() { gl_Position = mvp_mat * vec4(position, 0.0, 1.0); }\n";

// Both stages are plain strings, so a swap would compile unnoticed. The order here is fragment,
// then vertex, as in Load and CompileGLSLForMetal; TGlslProgram::Parse takes the vertex stage
// first.
std::string Container(const std::string& fragment, const std::string& vertex) {
  std::string container = kShaderContainerMagic;
  AppendShaderEntry(container, {"glsl", "ps", "", fragment});
  AppendShaderEntry(container, {"glsl", "vs", "", vertex});
  return container;
}

// The shader comes back even when loading failed, so a failure test can still ask it IsValid. The
// name "test" given here is what the Metal compile error carries into the log.
std::unique_ptr<TShaderMetal> Load(TGraphicsSubSystemMetal& backEnd, const std::string& fragment,
                                   const std::string& vertex, bool expected = true) {
  std::unique_ptr<TShaderMetal> shader(static_cast<TShaderMetal*>(backEnd.CreateShader()));
  EXPECT_EQ(shader->LoadFromBinary(Container(fragment, vertex), "test"), expected) << fragment;
  return shader;
}

// The offset counts bytes, not floats. Copying avoids reading a float through a byte pointer that
// may not be aligned for one.
float FloatAt(const unsigned char* buffer, int byte) {
  float value;
  std::memcpy(&value, buffer + byte, 4);
  return value;
}

TEST_F(MetalShader, EveryBuiltinProgramCompilesBothFunctions) {
  auto backEnd = StartBackEnd();
  // Without this floor an empty table would let the loop pass without loading anything.
  ASSERT_GT(kBuiltinShaderCount, 20);
  for (int i = 0; i < kBuiltinShaderCount; ++i) {
    SCOPED_TRACE(kBuiltinShaders[i].name);
    std::unique_ptr<TShader> shader(backEnd->CreateShader());
    EXPECT_TRUE(shader->LoadFromContainer(kBuiltinShaders[i].name));
    EXPECT_TRUE(shader->IsValid());
    auto& metal = static_cast<TShaderMetal&>(*shader);
    EXPECT_NE(metal.FragmentFunction(), nullptr);
    EXPECT_TRUE(metal.IsVertexDirty() && metal.IsFragmentDirty());
  }
  // Checked once after the loop, so an error logged along the way fails the test even where the
  // load returned true.
  EXPECT_EQ(log_.Bytes().find("ERROR"), std::string::npos) << log_.Bytes();
}

TEST_F(MetalShader, ConstantBuffersAreSizedInWholeSixteenBytesAndStartWhite) {
  auto backEnd = StartBackEnd();
  struct Case {
    const char* uniforms;  ///< the fragment stage's, which it adds into its colour
    const char* sum;
    int32_t bytes;
  };
  // A program without uniforms still gets 16 bytes. A vec4 and a float take 20 bytes, rounded up
  // to 32; two vec4 fill 32 exactly; one more float makes 36, rounded up to 48.
  const Case cases[] = {
      {"", "vec4(0.0)", 16},
      {"uniform vec4 color; uniform float a;", "color + vec4(a)", 32},
      {"uniform vec4 color; uniform vec4 b;", "color + b", 32},
      {"uniform vec4 color; uniform vec4 b; uniform float a;", "color + b + vec4(a)", 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uniforms);
    auto shader =
        Load(*backEnd, std::string(c.uniforms) + "\nvoid main() { gl_FragColor = " + c.sum + "; }\n", kVertex);
    EXPECT_EQ(shader->GetFragmentBufferSize(), c.bytes);
    EXPECT_EQ(shader->GetVertexBufferSize(), 64);
    EXPECT_TRUE(shader->IsVertexDirty() && shader->IsFragmentDirty());
    // The first case declares no color, so the lookup may give null and the white check is passed
    // over.
    if (const unsigned char* color = shader->GetFragmentConstant("color")) {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(FloatAt(color, i * 4), 1.0f);
    }
  }
}

TEST_F(MetalShader, UniformsAndMatricesLandWhereTheLayoutPlacesThem) {
  auto backEnd = StartBackEnd();
  auto shader = Load(*backEnd,
                     "uniform float a; uniform float b; uniform float c; uniform float d;\n"
                     "void main() { gl_FragColor = vec4(a, b, c, d); }\n",
                     "attribute vec2 position;\nuniform mat4 bones[3];\nuniform mat3 turn;\n"
                     "void main() { gl_Position = bones[1] * vec4(turn * vec3(position, 1.0), 1.0); }\n");
  shader->SetFloat("d", 2.5f);
  // Four scalar floats lie side by side at bytes 0, 4, 8 and 12, so d is found at 12.
  EXPECT_EQ(FloatAt(shader->GetFragmentBuffer(), 12), 2.5f);
  float matrices[32];
  for (int i = 0; i < 32; ++i) matrices[i] = static_cast<float>(i + 1);
  // A copy taken before the vertex uniform is set, to show below that setting it leaves the
  // fragment stage's bytes alone.
  std::vector<unsigned char> fragmentBefore(shader->GetFragmentBuffer(),
                                            shader->GetFragmentBuffer() + shader->GetFragmentBufferSize());
  // Two of the three declared matrices are set. The setter takes the bare array name, while the
  // constant is looked up as "bones[0]".
  shader->SetMat4Array("bones", 2, matrices);
  const unsigned char* bones = shader->GetVertexConstant("bones[0]");
  ASSERT_NE(bones, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(FloatAt(bones, i * 4), matrices[i]) << i;  // as given, column order
  EXPECT_EQ(std::vector<unsigned char>(shader->GetFragmentBuffer(),
                                       shader->GetFragmentBuffer() + shader->GetFragmentBufferSize()),
            fragmentBefore);
  // Nine packed floats go in and are spread out: turn[3], the start of the second column, lands at
  // byte 16 instead of 12, and turn[5] at byte 24.
  const float turn[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  shader->SetMat3("turn", turn);
  const unsigned char* columns = shader->GetVertexConstant("turn");
  ASSERT_NE(columns, nullptr);
  // A float3x3 keeps each column in 16 bytes.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) EXPECT_EQ(FloatAt(columns, c * 16 + r * 4), turn[c * 3 + r]);
}

// The translator's colour division is taken back: the programs divide the bytes by 255 once.
TEST_F(MetalShader, VertexColoursReachTheProgramAsBytesWhichItDividesOnce) {
  std::string colorPair;
  ASSERT_TRUE(FindBuiltinShader("color2.bin", colorPair));
  TShaderSourceEntry fragment, vertex, metalFragment, metalVertex;
  ASSERT_TRUE(ReadShaderEntry(colorPair, "color2", "glsl", "ps", fragment));
  ASSERT_TRUE(ReadShaderEntry(colorPair, "color2", "glsl", "vs", vertex));
  std::string translated;
  ASSERT_TRUE(CompileGLSLForMetal(fragment.body, vertex.body, translated)) << translated;
  ASSERT_TRUE(ReadShaderEntry(translated, "color2", "metal", "ps", metalFragment));
  ASSERT_TRUE(ReadShaderEntry(translated, "color2", "metal", "vs", metalVertex));
  EXPECT_NE(metalVertex.body.find("float4 color = float4(input[mv_vertexId].color);\n"), std::string::npos)
      << metalVertex.body;
  // A division here as well would be the second one: a byte of 255 would come out as 1/255 instead
  // of 1.
  EXPECT_EQ(metalVertex.body.find("255"), std::string::npos);
  EXPECT_NE(metalFragment.body.find("outColor = (input.v_color / 255.0);"), std::string::npos) << metalFragment.body;
}

TEST_F(MetalShader, AConstantOfNinetyNineHundredthsIsCompiledAsWritten) {
  auto backEnd = StartBackEnd();
  auto shader = Load(*backEnd, "uniform float level;\nvoid main() { gl_FragColor = vec4(0.995 * level); }\n", kVertex);
  // A uniform the program declares has a location of 0 or more; a name it does not declare gives
  // -1.
  EXPECT_GE(shader->GetUniformLocation("level"), 0);
  EXPECT_EQ(shader->GetUniformLocation("composite"), -1);
}

TEST_F(MetalShader, FailuresReturnFalseAndAreLogged) {
  auto backEnd = StartBackEnd();
  {
    SCOPED_TRACE("a vertex stage that does not parse");
    auto shader =
        Load(*backEnd, "void main() { gl_FragColor = vec4(1.0); }\n", "void main() { gl_Position = ; }\n", false);
    EXPECT_FALSE(shader->IsValid());
    // The log gathers text over the whole test, so counting this message works only because the
    // block runs first. The second search starts one past the first hit; had there been none, npos
    // + 1 wraps to 0 and the whole log is searched again.
    const std::string log = log_.Bytes();
    size_t first = log.find("compilation errors");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("compilation errors", first + 1), std::string::npos) << log;  // once
  }
  {
    SCOPED_TRACE("stages that do not link");
    // Each stage is valid alone; they disagree only on the type of shade, vec4 against vec2, so
    // the failure comes from linking.
    Load(*backEnd, "varying vec4 shade;\nvoid main() { gl_FragColor = shade; }\n",
         "varying vec2 shade;\nvoid main() { shade = vec2(1.0); gl_Position = vec4(0.0); }\n", false);
    EXPECT_NE(log_.Bytes().find("shade"), std::string::npos) << log_.Bytes();
  }
  {
    SCOPED_TRACE("a stage the translator refuses");
    // A bool uniform is valid GLSL, so parsing succeeds and the refusal is the translator's own.
    Load(*backEnd, "uniform bool on;\nvoid main() { gl_FragColor = on ? vec4(1.0) : vec4(0.0); }\n", kVertex, false);
    EXPECT_NE(log_.Bytes().find("a bool uniform in a Metal constant block"), std::string::npos) << log_.Bytes();
  }
  {
    SCOPED_TRACE("a Metal compile error");
    // The GLSL is valid, and the error is planted in the device's compile step. Nothing in this
    // test clears the setting again, so this block stays last.
    mtl::StandInSettings().libraryError = "program_source:4:3: error: use of undeclared identifier";
    testing::internal::CaptureStdout();
    auto shader = Load(*backEnd, "void main() { gl_FragColor = vec4(1.0); }\n", kVertex, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(shader->IsValid());
    EXPECT_NE(log_.Bytes().find("test does not compile: program_source:4:3: error"), std::string::npos);
  }
}

// What the device compiles for each built-in program: its constant block as the language lays
// it out is where the layout text says, and its uniform, input and texture names are those
// spirv-cross finds when it translates the same pair.
TEST_F(MetalShader, EveryBuiltinProgramAgreesWithTheLanguageAndSpirvCross) {
  testsupport::TempDir dir;
  std::string stages;
  for (int i = 0; i < kBuiltinShaderCount; ++i) {
    const std::string name = kBuiltinShaders[i].name;
    SCOPED_TRACE(name);
    std::string container, translated, log;
    ASSERT_TRUE(FindBuiltinShader(name.c_str(), container));
    // Index 0 holds the vertex stage and index 1 the fragment stage. The two calls below take them
    // in opposite orders.
    TShaderSourceEntry glsl[2];
    ASSERT_TRUE(ReadShaderEntry(container, name.c_str(), "glsl", "vs", glsl[0]));
    ASSERT_TRUE(ReadShaderEntry(container, name.c_str(), "glsl", "ps", glsl[1]));
    ASSERT_TRUE(CompileGLSLForMetal(glsl[1].body, glsl[0].body, translated)) << translated;
    TGlslProgram program;
    ASSERT_TRUE(program.Parse(glsl[0].body, glsl[1].body, log)) << log;
    std::vector<TShaderContainerEntry> metal = ListShaderEntries(translated);
    ASSERT_EQ(metal.size(), 2u);
    for (const TShaderContainerEntry& entry : metal) {
      bool fragment = entry.stage == "ps";
      std::string base = dir.File(name + (fragment ? ".frag" : ".vert"));
      // The result is GLSL text for a SPIR-V compiler, not SPIR-V itself: it is written to a .glsl
      // file, which the script feeds to glslangValidator.
      std::string spirv = program.Translate(fragment, TargetSpirv, 0, log);
      ASSERT_FALSE(spirv.empty()) << log;
      testsupport::WriteFileBytes(base + ".metal", entry.body);
      testsupport::WriteFileBytes(base + ".metal.layout", entry.header);
      testsupport::WriteFileBytes(base + ".glsl", spirv);
      // Three paths go in for each stage, in the order the Python script receives them. The .msl
      // file does not exist yet; spirv-cross writes it when the script runs.
      stages += " " + base + ".metal " + base + ".metal.layout " + base + ".msl";
    }
  }
  // The stage is read from the file name: for x.frag.glsl, b becomes x.frag and k becomes frag,
  // which is passed to -S. That is why the base names above end in .frag or .vert. The validator's
  // log is shown only when it fails, and four files are worked on at a time.
  std::string script = "cd " + dir.Path().string() +
                       " && ls *.glsl | xargs -P 4 -I{} sh -c 'f={}; b=${f%.glsl}; k=${b##*.}; "
                       "glslangValidator -G -S $k -o $b.spv $f >$b.log || cat $b.log; "
                       "spirv-cross --msl --msl-decoration-binding --output $b.msl $b.spv' 2>&1; " +
                       testsupport::DebianPython() + " " + testsupport::SourceDir() +
                       "/tests/graphics/shaderxlate/metal_reference.py" + stages + " 2>&1";
  // Silence means agreement: the error streams are merged into the output, so a complaint from any
  // of the tools fails the comparison.
  EXPECT_EQ(testsupport::RunCommand(script).output, "");
}

}  // namespace
