/*
 * Checks the table of built-in shaders against what its users expect: names and order, the entries
 * in each container, their inputs and constants, and whether the GLSL pairs compile and link. The
 * tests fetch a container by name through Builtin, and Entry parses one language and stage out of
 * it. Expected interfaces are kept as space-separated lists, which Words splits again. kTableOrder
 * drives the tests that visit the whole table, so a new shader has to be added there at the same
 * position as in kBuiltinShaders.
 */
#include "graphics/builtin/builtinshaders.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "graphics/shadercontainer.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace {

// The position matters as well as the name: TableHoldsTheNamedShadersInOrder compares index by
// index. The names also become the parameters of the GlslPairs tests.
const char* const kTableOrder[] = {
    "tunnel.bin", "yuv.bin", "yuv2.bin", "particleHaduken.bin", "outline.bin", "revAA.bin", "hq2x.bin",
    "bicubic.bin", "3d_blur.bin", "3d_ao.bin", "3d_diffuse.bin", "3d_edge.bin", "3d_blobshadow.bin",
    "3d_shadowproj.bin", "3d_geomonly.bin", "3d_toon.bin", "3d_dilation.bin", "3d_blurhori.bin",
    "3d_blurvert.bin", "3d_normal.bin", "colorinterpolate.bin", "text.bin", "color2.bin", "color.bin",
    "stipple.bin", "particles.bin", "commitShift.bin", "textured_grayscale.bin", "textured.bin", "depth.bin",
    "lightmap.bin", "sht_glow.bin", "sht_glowradial.bin", "sht_color.bin", "sht_blur.bin", "sht_transition.bin",
    "sht_ripple1.bin", "sht_ripple2.bin", "sht_ripple3.bin", "sht_ripple4.bin", "sht_tv1.bin", "sht_tv2.bin",
    "sht_tv3.bin", "sht_tv4.bin", "sht_highlight.bin", "sht_chroma.bin", "sht_light.bin", "sht_warp1.bin",
    "sht_warp2.bin", "sht_pearls.bin", "sht_lut.bin", "sht_ascii.bin", "sht_fourbit.bin", "sht_edgeglow.bin"};

// Compared byte for byte with the start of both GLSL stages, so a change in spacing or line order
// fails for the whole table.
const char kGlslPrologue[] = "//gl_100\n#ifdef GL_ES\nprecision mediump float;\nprecision lowp int;\n#endif\n";

// Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. After a
// miss the caller goes on with whatever the string holds.
std::string Builtin(const char* name) {
  std::string container;
  EXPECT_TRUE(FindBuiltinShader(name, container)) << name;
  return container;
}

// A failed read is recorded here together with name, language and stage, and the entry is returned
// anyway. Checks on it in the caller may then fail as a consequence, so the first message is the
// one to look at.
TShaderSourceEntry Entry(const char* name, const char* language, const char* stage) {
  TShaderSourceEntry entry;
  EXPECT_TRUE(ReadShaderEntry(Builtin(name), name, language, stage, entry)) << name << " " << language << " " << stage;
  return entry;
}

// Any run of whitespace separates words, and an empty text gives an empty list. That is how a
// table row states that no constant is required.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(BuiltinShaders, TableHoldsTheNamedShadersInOrder) {
  // Has to be fatal: with different counts the loop below could index past the end of the shorter
  // table.
  ASSERT_EQ(kBuiltinShaderCount, static_cast<int>(std::size(kTableOrder)));
  for (int i = 0; i < kBuiltinShaderCount; ++i) EXPECT_STREQ(kBuiltinShaders[i].name, kTableOrder[i]);
}

TEST(BuiltinShaders, NamesMatchExactly) {
  // The preset value shows that a failed lookup leaves the output string alone. The names tried
  // lack the extension, differ in case, or are empty.
  std::string out = "unchanged";
  EXPECT_FALSE(FindBuiltinShader("color", out));
  EXPECT_FALSE(FindBuiltinShader("COLOR.BIN", out));
  EXPECT_FALSE(FindBuiltinShader("", out));
  EXPECT_EQ(out, "unchanged");
}

TEST(BuiltinShaders, EachHoldsEightEntriesInItsStageOrder) {
  for (const char* name : kTableOrder) {
    SCOPED_TRACE(name);
    std::vector<std::string> order;
    for (const TShaderContainerEntry& entry : ListShaderEntries(Builtin(name)))
      order.push_back(entry.language + " " + entry.stage);
    std::vector<std::string> vs = {"glsl vs", "hlsl3 vs", "hlsl4 vs", "pssl vs"};
    std::vector<std::string> ps = {"glsl ps", "hlsl3 ps", "hlsl4 ps", "pssl ps"};
    // Shaders whose name begins with "3d_" store their four fragment entries before the vertex
    // entries; the others store the vertex entries first. Searching backwards from position 0 can
    // match only at the start, so this is a prefix test.
    std::vector<std::string> expected = std::string(name).rfind("3d_", 0) == 0 ? ps : vs;
    for (const std::string& e : std::string(name).rfind("3d_", 0) == 0 ? vs : ps) expected.push_back(e);
    EXPECT_EQ(order, expected);
  }
}

TEST(BuiltinShaders, GlslBodiesHaveTheTranslatorsForm) {
  for (const char* name : kTableOrder) {
    SCOPED_TRACE(name);
    TShaderSourceEntry vertex = Entry(name, "glsl", "vs");
    TShaderSourceEntry fragment = Entry(name, "glsl", "ps");
    EXPECT_EQ(vertex.body.rfind(kGlslPrologue, 0), 0u);
    EXPECT_EQ(fragment.body.rfind(kGlslPrologue, 0), 0u);
    // Rebuilds the layout comment from the parsed inputs, so the text in the body and the entry's
    // input list cannot drift apart. An input named position with 2 components gives the line
    // "//position 2".
    std::string comment = "//Input Layout:\n";
    for (const TShaderInput& input : vertex.inputs)
      comment += "//" + input.name + " " + std::to_string(input.components) + "\n";
    // The layout comment has to follow the prologue directly. The 1 is subtracted because sizeof
    // also counts the terminating null character.
    EXPECT_EQ(vertex.body.find(comment), sizeof(kGlslPrologue) - 1);
    EXPECT_TRUE(fragment.inputs.empty());
    // GLSL vertex entries list no constants, which is why the constant checks below use the other
    // languages.
    EXPECT_TRUE(vertex.constants.empty());
  }
}

TEST(BuiltinShaders, ColorSetsTheFragmentColourToItsUniform) {
  // Searches for the exact text, so even different spacing around the equals sign would fail.
  EXPECT_NE(Entry("color.bin", "glsl", "ps").body.find("gl_FragColor = color;"), std::string::npos);
  TShaderSourceEntry vertex = Entry("color.bin", "hlsl4", "vs");
  ASSERT_EQ(vertex.constants.size(), 2u);
  EXPECT_EQ(vertex.constants[0].name, "mvp_mat");
  EXPECT_EQ(vertex.constants[0].offset, 0);
  EXPECT_EQ(vertex.constants[1].name, "depth");
  EXPECT_EQ(vertex.constants[1].offset, 16);
  // Offsets and totals count single values, not bytes: the matrix takes 0 to 15, depth sits at 16,
  // and that makes 17.
  EXPECT_EQ(vertex.constantsTotal, 17);
  TShaderSourceEntry fragment = Entry("color.bin", "hlsl4", "ps");
  ASSERT_EQ(fragment.constants.size(), 1u);
  EXPECT_EQ(fragment.constants[0].name, "color");
  EXPECT_EQ(fragment.constantsTotal, 4);
}

TEST(BuiltinShaders, BoneMatricesFollowEachOther) {
  TShaderSourceEntry vertex = Entry("3d_diffuse.bin", "hlsl4", "vs");
  std::map<std::string, int> offsets;
  for (const TShaderConstant& c : vertex.constants) offsets[c.name] = c.offset;
  // Checked first because operator[] on the map would insert a missing name with offset 0 and hide
  // its absence in the subtraction below.
  ASSERT_TRUE(offsets.count("boneMatrices[0]") && offsets.count("boneMatrices[59]"));
  // From element 0 to element 59 there are 59 steps of 16 values, so the distance is 944. A gap or
  // padding between the matrices would make it larger.
  EXPECT_EQ(offsets["boneMatrices[59]"] - offsets["boneMatrices[0]"], 59 * 16);
  // The last matrix also has to end the constants: nothing may follow its 16 values.
  EXPECT_EQ(vertex.constantsTotal, offsets["boneMatrices[59]"] + 16);
}

// What the engine relies on: inputs (name:components, in order), and constants each stage must
// hold ("_t_" names are textures).
struct TInterfaceCase {
  const char* name;
  // This list is compared as a whole, so an additional, missing or reordered input fails.
  const char* inputs;
  // The constant lists are minimums: a stage may hold more than is named, and an empty string
  // requires nothing.
  const char* vertexConstants;
  const char* fragmentConstants;
};

const char kModelInputs[] = "inPosition:4 inNormal:3 inColor:4 inTexCoord:2 inBoneIndices:4 inBoneWeights:4";
// Naming the first and the last bone is enough to require room for 60 matrices;
// BoneMatricesFollowEachOther checks their spacing in one of these shaders.
const char kModelVertex[] = "modelMatrix modelViewProjectionMatrix boneMatrices[0] boneMatrices[59]";
const char kQuad[] = "position:2 uv:2";
// Required in the hlsl4 fragment stage of the effect shaders, except for the four that
// EffectShadersShareTheirCommonInterface skips.
const char kEffect[] = "time _t_composite renderpass mouse resolution";
const char kMultipassVertex[] = "mvp_mat renderpass firstpass lastpass down upsideDown";

// Not every shader has a row. Effects such as sht_tv1.bin are covered only by the common interface
// test, and rows such as sht_warp1.bin name just what they need beyond it. For sht_light.bin,
// lights[0] and lights[5] together require an array of at least six lights.
const TInterfaceCase kInterfaces[] = {
    {"color.bin", "position:2", "mvp_mat depth", "color"},
    {"color2.bin", "position:2 color:4", "mvp_mat", ""},
    {"colorinterpolate.bin", "position:2 interpolate:2", "mvp_mat", "color"},
    {"stipple.bin", "position:2", "mvp_mat depth", "color1 color2"},
    {"textured.bin", kQuad, "mvp_mat depth", "color _t_texel"},
    {"textured_grayscale.bin", kQuad, "mvp_mat depth", "color _t_texel"},
    {"depth.bin", kQuad, "mvp_mat depth", "_t_texel"},
    {"text.bin", kQuad, "mvp_mat color bg offset", "color bg _t_texel"},
    {"outline.bin", kQuad, "mvp_mat depth", "color borderColor _t_texel"},
    {"commitShift.bin", kQuad, "mvp_mat progress", "color progress _t_texel _t_texel2"},
    {"lightmap.bin", kQuad, "mvp_mat", "lmrect srect surfacefactor texturePos _t_source _t_lightmap"},
    {"particles.bin", "position:3 uv:2 color:4", "p_mat mv_mat t_mat", "_t_texel"},
    {"particleHaduken.bin", "position:2 uv:2 color:4 center:2 rotation:1 scale:1", "mvp_mat", "_t_texel"},
    {"3d_diffuse.bin", kModelInputs, kModelVertex,
     "lightPosition lightAmbientColor lightDiffuseColor useTexture _t__texture"},
    {"3d_toon.bin", kModelInputs, kModelVertex,
     "lightPosition lightAmbientColor lightDiffuseColor useTexture _t__texture _t_toonTexture"},
    {"3d_geomonly.bin", kModelInputs, kModelVertex, ""},
    {"3d_normal.bin", kModelInputs, kModelVertex, ""},
    {"3d_blur.bin", "inPosition:4 inTexCoord:2", "", "_t__texture"},
    {"3d_blurhori.bin", "inPosition:4 inTexCoord:2", "", "_t__texture"},
    {"3d_blurvert.bin", "inPosition:4 inTexCoord:2", "", "_t__texture"},
    {"3d_ao.bin", "inPosition:4 inTexCoord:2", "", "_t__texture _t_randomNormalTexture strength"},
    {"3d_edge.bin", "inPosition:4 inTexCoord:2", "", "_t__texture threshold contourColor"},
    {"3d_dilation.bin", "inPosition:4 inTexCoord:2", "", "_t__texture"},
    // The blob shadow's alpha is its distance from the centre alone: it samples nothing.
    {"3d_blobshadow.bin", "inPosition:4 inTexCoord:2", "modelViewProjectionMatrix", "shadowVisibility"},
    {"3d_shadowproj.bin", "inPosition:4 inTexCoord:2", "modelViewProjectionMatrix", "_t__texture shadowVisibility"},
    {"tunnel.bin", kQuad, "mvp_mat", "_t_composite _t_tex2 center progress width blurWidth"},
    {"yuv.bin", "position:2 texcoord:2", "mvp_mat", "_t_texy _t_texu _t_texv size uvSize"},
    {"yuv2.bin", "position:2 texcoord:2", "mvp_mat", "_t_tex _t_texuv size"},
    {"revAA.bin", kQuad, "mvp_mat resolution", "_t_tex resolution bias"},
    {"hq2x.bin", kQuad, "mvp_mat", "_t_tex _t_LUT resolution"},
    {"bicubic.bin", kQuad, "mvp_mat", "color _t_texel _t_kernelTex resolution"},
    {"sht_glow.bin", kQuad, kMultipassVertex,
     "_t_composite renderpass resolution exposure weights[0] firstpass lastpass down"},
    {"sht_glowradial.bin", kQuad, kMultipassVertex,
     "_t_composite renderpass resolution exposure weights[0] firstpass lastpass down"},
    {"sht_blur.bin", kQuad, kMultipassVertex, "_t_composite renderpass resolution exposure weights[0] firstpass lastpass"},
    {"sht_color.bin", kQuad, "mvp_mat renderpass",
     "_t_composite renderpass _t_noise noiseFactor iTime weights shader_coeff"},
    {"sht_transition.bin", kQuad, "mvp_mat renderpass", "progress progress_size _t_tex2 _t_transition_tex"},
    {"sht_ripple1.bin", kQuad, "mvp_mat renderpass", "speed speed_x speed_y intensity frequency"},
    {"sht_highlight.bin", kQuad, "mvp_mat renderpass", "strength"},
    {"sht_warp1.bin", kQuad, "mvp_mat renderpass", "strength"},
    {"sht_warp2.bin", kQuad, "mvp_mat renderpass", "strength"},
    {"sht_lut.bin", kQuad, "mvp_mat renderpass", "amount _t_LUT"},
    {"sht_light.bin", kQuad, "mvp_mat renderpass",
     "lightpos targetpos lights_count lights[0].type lights[5].position lights[5].targetpos lights[5].lightfalloff "
     "lights[5].ambient lights[5].diffuse lights[5].diffusefactor lights[5].exponent lights[5].cutoff"},
};

// Putting the names into a set drops order and offsets, so only presence is compared.
std::set<std::string> ConstantNames(const TShaderSourceEntry& entry) {
  std::set<std::string> names;
  for (const TShaderConstant& c : entry.constants) names.insert(c.name);
  return names;
}

// Reports each missing name separately and accepts additional ones.
void ExpectConstants(const TShaderSourceEntry& entry, const std::string& required) {
  std::set<std::string> names = ConstantNames(entry);
  for (const std::string& name : Words(required)) EXPECT_TRUE(names.count(name)) << name;
}

TEST(BuiltinShaders, KeepTheInterfacesTheEngineUses) {
  for (const TInterfaceCase& c : kInterfaces) {
    SCOPED_TRACE(c.name);
    // GLSL is left out because its vertex entries carry no constants to compare.
    for (const char* language : {"hlsl3", "hlsl4", "pssl"}) {
      SCOPED_TRACE(language);
      TShaderSourceEntry vertex = Entry(c.name, language, "vs");
      // Builds the same form as the table, for example "position:2 uv:2", so that count, order and
      // component numbers are compared in one step.
      std::string inputs;
      for (const TShaderInput& input : vertex.inputs)
        inputs += (inputs.empty() ? "" : " ") + input.name + ":" + std::to_string(input.components);
      EXPECT_EQ(inputs, c.inputs);
      ExpectConstants(vertex, c.vertexConstants);
      ExpectConstants(Entry(c.name, language, "ps"), c.fragmentConstants);
    }
  }
}

TEST(BuiltinShaders, EffectShadersShareTheirCommonInterface) {
  for (const char* name : kTableOrder) {
    std::string text = name;
    // Leaves out shaders that are not effects, and four effects whose rows in kInterfaces spell
    // out their own, different requirements.
    if (text.rfind("sht_", 0) != 0 || text == "sht_glow.bin" || text == "sht_glowradial.bin" ||
        text == "sht_blur.bin" || text == "sht_color.bin")
      continue;
    SCOPED_TRACE(name);
    ExpectConstants(Entry(name, "hlsl4", "vs"), "mvp_mat renderpass");
    ExpectConstants(Entry(name, "hlsl4", "ps"), kEffect);
  }
}

TEST(BuiltinShaders, OtherLanguagesNameTheirSemanticsAndByteColours) {
  struct TSemanticCase {
    const char* language;
    const char* semantics;
    const char* bytes;
  };
  // The lists run in input order, and the third input is the colour. GLSL gives it 4 bytes per
  // component like the others, hlsl4 and pssl give it 1. pssl also names the first two semantics
  // differently, as S_POSITION and TEXCOORD0.
  const TSemanticCase cases[] = {{"glsl", "POSITION TEXCOORD COLOR TEXCOORD1 TEXCOORD2 TEXCOORD3", "4 4 4 4 4 4"},
                                 {"hlsl4", "POSITION TEXCOORD COLOR TEXCOORD1 TEXCOORD2 TEXCOORD3", "4 4 1 4 4 4"},
                                 {"pssl", "S_POSITION TEXCOORD0 COLOR TEXCOORD1 TEXCOORD2 TEXCOORD3", "4 4 1 4 4 4"}};
  for (const TSemanticCase& c : cases) {
    SCOPED_TRACE(c.language);
    std::string semantics, bytes;
    for (const TShaderInput& input : Entry("particleHaduken.bin", c.language, "vs").inputs) {
      semantics += (semantics.empty() ? "" : " ") + input.semantic;
      bytes += (bytes.empty() ? "" : " ") + std::to_string(input.componentBytes);
    }
    EXPECT_EQ(semantics, c.semantics);
    EXPECT_EQ(bytes, c.bytes);
  }
}

// One test per shader name, so a pair that does not compile is reported by name and the others
// still run.
class GlslPairs : public testing::TestWithParam<const char*> {};

TEST_P(GlslPairs, ValidateAndLinkAsGlslEs) {
  testsupport::TempDir dir;
  const char* name = GetParam();
  std::string stem = dir.File(name);
  // The validator needs the version the bodies are written for as their first line.
  testsupport::WriteFileBytes(stem + ".vert", "#version 100\n" + Entry(name, "glsl", "vs").body);
  testsupport::WriteFileBytes(stem + ".frag", "#version 100\n" + Entry(name, "glsl", "ps").body);
  // Needs glslangValidator on the search path. It takes the stage from the .vert and .frag
  // extensions, and -l links both files, so varyings that do not match between the stages are
  // found too. Redirecting the error stream puts its messages into the output shown on failure.
  auto result = testsupport::RunCommand("glslangValidator -l " + testsupport::ShellQuote(stem + ".vert") + " " +
                                        testsupport::ShellQuote(stem + ".frag") + " 2>&1");
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

INSTANTIATE_TEST_SUITE_P(BuiltinShaders, GlslPairs, testing::ValuesIn(kTableOrder),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Test names may hold only letters, digits and underscores, so the dot
                           // and what follows are cut: "3d_blur.bin" becomes "3d_blur". The part
                           // before the dot therefore has to be unique in the table.
                           std::string label = info.param;
                           return label.substr(0, label.find('.'));
                         });

}  // namespace
