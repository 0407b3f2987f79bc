// The shader commands and the graphics module's GPU functions on the OpenGL ES back end in an
// off-screen context: compiled-shader texts made by python3, pass lists, and a script's own
// geometry drawn into a render target and shown through a sampler, against numpy.
#include <gtest/gtest.h>

#include "commands/player/shader_commands.h"
#include "graphics/builtin/builtinshaders.h"
#include "graphics/renderer.h"
#include "tests/commands/player/shader_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_paths.h"

#include <fstream>

namespace {

using ShaderCommands = shadertest::ShaderFixture;

const char kFillVertex[] = R"(attribute vec2 position;
attribute vec4 colour;
uniform mat4 mvp_mat;
varying vec4 v_colour;
void main() { v_colour = colour; gl_Position = mvp_mat * vec4(position, 0.0, 1.0); }
)";
const char kFillFragment[] = R"(precision mediump float;
varying vec4 v_colour;
void main() { gl_FragColor = v_colour; }
)";
const char kShowFragment[] = R"(precision mediump float;
uniform sampler2D _t_target;
varying vec2 v_uv;
void main() { gl_FragColor = texture2D(_t_target, v_uv); }
)";
// Red and blue swapped in the first pass; any later pass shows magenta.
const char kSwapFragment[] = R"(precision mediump float;
uniform sampler2D composite;
uniform float renderpass;
varying vec2 v_uv;
void main() { gl_FragColor = renderpass < 0.5 ? texture2D(composite, v_uv).bgra : vec4(1.0, 0.0, 1.0, 1.0); }
)";

TEST_F(ShaderCommands, CompiledShaderTextsLoadOnlyWhenTheirSizeIsExact) {
  std::string container;
  ASSERT_TRUE(FindBuiltinShader("tunnel.bin", container));
  std::ofstream(dir_.File("tunnel.bin"), std::ios::binary) << container;
  const auto text = [&](const char* form) {
    const auto made = testsupport::RunPythonScript(testsupport::SourceDir() + "/tests/commands/player/compiled_shader_text.py",
                                                   {dir_.File("tunnel.bin"), form, dir_.File(form)});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return testsupport::ReadFileBytes(dir_.File(form));
  };
  SetString("text", text("exact"));
  ASSERT_EQ(Run("n = shaderCompile(text)"), "");
  EXPECT_EQ(player_->Eval("return n"), "1");
  EXPECT_TRUE(gRendererShared.compiledShaders[0]->IsValid());
  for (const char* form : {"plus1", "minus1", "negative", "max", "cut", "short"}) {
    SCOPED_TRACE(form);
    const size_t before = ShaderCount();
    SetString("text", text(form));
    testsupport::TLogCapture log;
    testsupport::PeakMemory memory;
    EXPECT_NE(Run("shaderCompile(text)").find("Failed to execute command shaderCompile"), std::string::npos);
    EXPECT_LT(memory.GrowthBytes(), 64u << 20);
    EXPECT_TRUE(luatest::Logged(log, "decompressing shader failed")) << log.Bytes();
    // The number is taken all the same: the next shader gets the one after it.
    EXPECT_EQ(ShaderCount(), before + 1);
    EXPECT_FALSE(gRendererShared.compiledShaders.back()->IsValid());
  }
}

TEST_F(ShaderCommands, PassTablesFillTheConfigurationsWithTheirBlendNumbers) {
  ASSERT_EQ(Run("shaderSetOptions({{}})"), "");
  ASSERT_EQ(gRendererShared.passLists.size(), 1u);
  const TRenderPass& plain = gRendererShared.passLists[0].at(0);
  EXPECT_EQ(std::tie(plain.source, plain.target, plain.shader, plain.downsize, plain.comp_src, plain.comp_dst, plain.clear),
            std::make_tuple(0, 0, 0, 1.0f, int16_t{kBlendOne}, int16_t{kBlendZero}, int16_t{1}));
  for (int n = -1; n <= 11; ++n) {
    ASSERT_EQ(Run("shaderSetOptions({{comp_src = " + std::to_string(n) + ", comp_dst = " + std::to_string(n) +
                  " + 0.5}})"),
              "");
    const int expected = n >= 0 && n <= 10 ? n + 1 : kBlendOne;
    EXPECT_EQ(gRendererShared.passLists[0].at(0).comp_src, expected) << n;
    EXPECT_EQ(gRendererShared.passLists[0].at(0).comp_dst, expected) << n;
  }
  testsupport::TLogCapture log;
  ASSERT_EQ(Run("shaderSetOptions({renderbuffers = 3, transition = 2, 5, {shader = 4, source = 1, target = 2,"
                " downsize = 0.5, clear = 0, colour = 1}}, 1)"),
            "");
  EXPECT_TRUE(luatest::Logged(log, "ShaderSetOptions: colour option not recognized")) << log.Bytes();
  ASSERT_EQ(gRendererShared.passLists.size(), 2u);
  ASSERT_EQ(gRendererShared.passLists[1].size(), 1u);
  const TRenderPass& set = gRendererShared.passLists[1][0];
  EXPECT_EQ(std::tie(set.shader, set.source, set.target, set.downsize, set.clear),
            std::make_tuple(4, 1, 2, 0.5f, int16_t{0}));
  EXPECT_EQ(gRendererShared.extraBufferCount, 3);
  EXPECT_EQ(gRendererShared.customTransitionShader, 2);
  EXPECT_NE(Run("shaderSetOptions({}, 5)").find("Failed to execute command shaderSetOptions"), std::string::npos);
  EXPECT_TRUE(luatest::Logged(log, "invalid pass number 5")) << log.Bytes();
  EXPECT_EQ(gRendererShared.passLists.size(), 2u);
}

TEST_F(ShaderCommands, TwoPassesComposeTheFrameThroughAGameShader) {
  SetString("vertex", shadertest::kTexturedVertex);
  SetString("swap", kSwapFragment);
  ASSERT_EQ(Run("local s = shaderCompile(vertex, swap) shaderSetOptions({renderbuffers = 1,"
                " {source = 0, target = 1, shader = s}, {source = 1, target = 0, comp_src = 4, comp_dst = 5}})"),
            "");
  renderer_->SetClearColor(0x804020);
  const TScene scene = {{{0, 0, 64, 20}, 0x0000FF}, {{0, 20, 64, 30}, 0x00FF40}};
  renderer_->BeginFrame(true, 0);
  Draw(scene);
  renderer_->EndFrame(false, true);
  TImage expected(64, 64, Unpack(0x804020));
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 64; ++x) {
      const TPixel p = Unpack(y < 20 ? 0x0000FF : 0x00FF40);
      expected.At(x, y) = {p[2], p[1], p[0]};
    }
  ExpectImagesNear(ReadScreen(), expected);
}

TEST_F(ShaderCommands, AScriptsGeometryDrawnIntoATargetShowsThroughItsSampler) {
  for (const auto& [name, text] : {std::pair{"fill.vert", kFillVertex}, {"fill.frag", kFillFragment},
                                   {"show.vert", shadertest::kTexturedVertex}, {"show.frag", kShowFragment}})
    std::ofstream(dir_.File(name)) << text;
  for (const char* pair : {"fill.vert fill.frag", "show.vert show.frag"}) {
    const auto checked = testsupport::RunCommand("cd " + dir_.Path().string() + " && glslangValidator " + pair);
    ASSERT_EQ(checked.exitCode, 0) << checked.output;
  }
  SetString("fillVertex", kFillVertex);
  SetString("fillFragment", kFillFragment);
  SetString("showVertex", shadertest::kTexturedVertex);
  SetString("showFragment", kShowFragment);
  // x0, y0, x1, y1 and the colour of each rectangle; two triangles each.
  const std::vector<std::vector<double>> rects = {{4, 6, 40, 30, 1, 0.2, 0, 1}, {20, 24, 60, 58, 0, 0.6, 1, 1}};
  std::string vertices = "verts = {", indices = "idx = {";
  for (size_t r = 0; r < rects.size(); ++r) {
    const auto& q = rects[r];
    for (const auto& [x, y] : {std::pair{q[0], q[1]}, {q[2], q[1]}, {q[2], q[3]}, {q[0], q[3]}}) {
      vertices += std::to_string(x) + "," + std::to_string(y);
      for (int c = 4; c < 8; ++c) vertices += "," + std::to_string(q[c]);
      vertices += ",";
    }
    const int b = static_cast<int>(r) * 4;
    for (int i : {0, 1, 2, 0, 2, 3}) indices += std::to_string(b + i) + ",";
  }
  ASSERT_EQ(Run(vertices + "} " + indices + "}"), "");
  std::string error;
  const std::string rows = Frame([&] {
    error = Run(R"(
      fill = shaderCompile(fillVertex, fillFragment)
      broken = shaderCompile('void main() { nope }', 'also broken')
      show = shaderCompile(showVertex, showFragment)
      local target = graphics.createFramebuffer(64, 64)
      local vb, ib = graphics.createBuffer(false, #verts * 4), graphics.createIndexBuffer(false, #idx * 4)
      vb:update(verts)
      ib:update(idx)
      target:bind()
      graphics.clear(0, 0, 0, 1)
      graphics.transferMode(2, 1, 0, 0)
      graphics.shaderUse(fill)
      graphics.shaderUniform(fill, 'mvp_mat', graphics.orthogonal(0, 64, 64, 0))
      vb:bind() ib:bind()
      graphics.setupOffsets(graphics.shaderAttrib(fill, 'position'), 2, 24, 0)
      graphics.setupOffsets(graphics.shaderAttrib(fill, 'colour'), 4, 24, 8)
      graphics.drawIndexed(0, #idx)
      graphics.bindFramebuffer()
      -- A render target's first row is its bottom one unless the back end says otherwise.
      local top, bottom = 1, 0
      if graphics.isUpsideDown() then top, bottom = 0, 1 end
      local quad = graphics.createBuffer(true, 64)
      quad:update({0, 0, 0, top, 64, 0, 1, top, 64, 64, 1, bottom, 0, 64, 0, bottom})
      local quadIndices = graphics.createIndexBuffer(false, 24)
      quadIndices:update({0, 1, 2, 0, 2, 3})
      graphics.shaderUniform(show, '_t_target', target)
      graphics.shaderUse(show)
      graphics.shaderUniform(show, 'mvp_mat', graphics.orthogonal())
      quad:bind() quadIndices:bind()
      graphics.setupOffsets(graphics.shaderAttrib(show, 'position'), 2, 16, 0)
      graphics.setupOffsets(graphics.shaderAttrib(show, 'uv'), 2, 16, 8)
      graphics.drawIndexed(0, 6)
    )");
  });
  ASSERT_EQ(error, "");
  // Sizes the back end cannot make are refused before they reach it.
  for (const char* call : {"graphics.createFramebuffer(0, 64)", "graphics.createFramebuffer(64, 1 << 40)",
                           "graphics.createBuffer(false, -4)"})
    EXPECT_NE(Run(call).find("size out of range"), std::string::npos) << call;
  EXPECT_EQ(player_->Eval("return fill .. ' ' .. broken .. ' ' .. show"), "1 2 3");
  std::vector<std::string> arguments = {"64", "64", dir_.File("expected")};
  for (const auto& q : rects)
    for (double v : q) arguments.push_back(std::to_string(v));
  const auto painted = testsupport::RunPythonScript(testsupport::SourceDir() + "/tests/commands/player/frame_reference.py",
                                                    arguments);
  ASSERT_EQ(painted.exitCode, 0) << painted.output;
  const std::string expected = testsupport::ReadFileBytes(dir_.File("expected"));
  ASSERT_EQ(rows.size(), expected.size());
  int reported = 0;
  for (size_t i = 0; i < rows.size(); ++i)
    if (std::abs(static_cast<uint8_t>(rows[i]) - static_cast<uint8_t>(expected[i])) > 1 && reported++ < 8)
      ADD_FAILURE() << "pixel (" << (i / 4) % 64 << ", " << i / 256 << ") channel " << i % 4 << ": "
                    << int(static_cast<uint8_t>(rows[i])) << " instead of " << int(static_cast<uint8_t>(expected[i]));
}

}  // namespace
