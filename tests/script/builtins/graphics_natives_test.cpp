// Pictures, render targets and shaders as Orvex blocks use them on the OpenGL ES back end:
// picture files made and measured by ImageMagick, a target's pixels read back as signed bytes,
// and compiled-shader texts made by python3's zlib and base64.
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "graphics/builtin/builtinshaders.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"
#include "lua/noise.h"
#include "script/frontend/compile_program.h"
#include "tests/script/builtins/engine_natives_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using GraphicsNatives = EngineNativesTest;

bool Logged(const testsupport::TLogCapture& log, const std::string& text) {
  return log.Bytes().find(text) != std::string::npos;
}

TEST_F(GraphicsNatives, PicturesLoadFromTheirPathWithoutTheQelPathPrefix) {
  Shell("mkdir pics && convert -size 3x2 xc:white pics/a.png");
  const std::string size = Shell("identify -format '%w %h' pics/a.png");
  const int64_t measured = Run(R"(Picture p = Graphics.LoadFromFile("qelpath:pics/a.png");
                                  if (p == null) { return -1; }
                                  point s = p.Size;
                                  return s.x * 100 + s.y;)");
  EXPECT_EQ(std::to_string(measured / 100) + " " + std::to_string(measured % 100), size);
  EXPECT_EQ(Run(R"(Picture p = Graphics.LoadFromFile("pics/a.png");
                   point size = p.Size;
                   p.Position = size;
                   return p.Position.x * 100 + p.Position.y;)"),
            measured);
  // The path is UTF-8.
  Shell("cp pics/a.png 'pics/b\u00e4r.png'");
  EXPECT_EQ(Run("Picture p = Graphics.LoadFromFile(\"qelpath:pics/b\u00e4r.png\"); return p == null ? 0 : p.Size.x;"), 3);
  testsupport::TLogCapture log;
  EXPECT_EQ(Run(R"(return Graphics.LoadFromFile("pics/missing.png") == null ? 1 : 0;)"), 1);
  EXPECT_EQ(Run(R"(return Graphics.LoadFromFile("") == null ? 1 : 0;)"), 1);
}

TEST_F(GraphicsNatives, APictureDrawsAtItsPositionInTheColourGiven) {
  Shell("convert -size 4x4 xc:'#FF0000' red.png");
  Load(R"(class Shown {
             static Picture picture;
             static int Make() { picture = Graphics.LoadFromFile("red.png"); picture.Position = picture.Size; return 1; }
             static int Draw() { picture.Draw(1.0, 0xFFFFFF); return 0; }
             static int Drop() { picture = null; return 0; }
           })");
  ASSERT_EQ(Call("Make"), 1);
  const std::string frame = Frame([&] { Call("Draw"); });
  const auto pixel = [&](int x, int y) { return static_cast<uint8_t>(frame[static_cast<size_t>((y * 64 + x) * 4)]); };
  // At (4, 4), the picture's own size.
  EXPECT_EQ(pixel(4, 4), 255);
  EXPECT_EQ(pixel(7, 7), 255);
  EXPECT_EQ(pixel(3, 5), 0);
  EXPECT_EQ(pixel(5, 8), 0);
  Call("Drop");
}

TEST_F(GraphicsNatives, ALineDrawsBetweenItsPointsAndNoiseIsTheEnginesOwn) {
  Load(R"(class Lines {
             static int Draw() { Graphics.DrawLine(point(4, 20), point(40, 20), 0xFFFFFF, 1.0); return 0; }
           })");
  const std::string frame = Frame([&] { Call("Draw"); });
  const auto pixel = [&](int x, int y) { return static_cast<uint8_t>(frame[static_cast<size_t>((y * 64 + x) * 4)]); };
  int lit = 0;
  for (int y = 18; y <= 22; ++y) lit += pixel(20, y) == 255;
  EXPECT_GE(lit, 1);
  EXPECT_EQ(pixel(20, 10), 0);
  EXPECT_EQ(pixel(50, 20), 0);
  // The float arguments reach the noise functions as the script gave them; compared as "%g".
  const auto shown = [](float value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return std::string(text);
  };
  for (const float x : {0.3f, -7.25f, 123.5f}) {
    const std::string given = std::to_string(x);
    EXPECT_EQ(Run("return Graphics.Noise(" + given + ").ToString() == \"" + shown(SimplexNoise1(x)) + "\" ? 1 : 0;"), 1) << x;
    EXPECT_EQ(Run("return Graphics.Noise(" + given + ", 0.75).ToString() == \"" + shown(SimplexNoise2(x, 0.75f)) + "\" ? 1 : 0;"), 1) << x;
  }
}

TEST_F(GraphicsNatives, ATargetsPixelsReadAsSignedBytes) {
  Load(R"(class Target {
             static Framebuffer target;
             static int Make() { target = Graphics.CreateFramebuffer(2, 1); target.Bind(); return 1; }
             static int Bytes() { return target.Read().Len; }
             // The bytes are compared through their text.
             static int Count(string value) {
               byte[] bytes = target.Read();
               int found = 0;
               for (int i = 0; i < bytes.Len; i++) {
                 byte b = bytes[i];
                 if (b.ToString() == value) { found++; }
               }
               return found;
             }
             static int White() { return Count("127"); }
             // A byte's text shows its bits unsigned: -128 is "128".
             static int Black() { return Count("128"); }
             static int Drop() { target = null; return 0; }
           })");
  ASSERT_EQ(Call("Make"), 1);
  gGraphicsSubSystem->SetClearColor(1, 1, 1, 1);
  gGraphicsSubSystem->Clear(false);
  EXPECT_EQ(Call("Bytes"), 8);
  EXPECT_EQ(Call("White"), 8);
  gGraphicsSubSystem->SetClearColor(0, 0, 0, 0);
  gGraphicsSubSystem->Clear(false);
  EXPECT_EQ(Call("Black"), 8);
  Call("Drop");
  // A target of no size reads as no bytes.
  EXPECT_EQ(Run("Framebuffer none = Graphics.CreateFramebuffer(0, 1); return none.Read().Len;"), 0);
}

TEST_F(GraphicsNatives, ShadersTakeTheirNumbersInOrderWhetherTheyLoadOrNot) {
  std::string container;
  ASSERT_TRUE(FindBuiltinShader("tunnel.bin", container));
  testsupport::WriteFileBytes(dir_.File("tunnel.bin"), container);
  const auto text = [&](const char* form) {
    const auto made = testsupport::RunPythonScript(testsupport::SourceDir() + "/tests/commands/player/compiled_shader_text.py",
                                                   {dir_.File("tunnel.bin"), form, dir_.File(form)});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return testsupport::ReadFileBytes(dir_.File(form));
  };
  const auto compile = [&](const std::string& shader) {
    return Run("return Shader.Compile(\"" + shader + "\");");
  };
  EXPECT_EQ(compile(text("exact")), 1);
  EXPECT_TRUE(gRendererShared.compiledShaders.at(0)->IsValid());
  testsupport::TLogCapture log;
  EXPECT_EQ(compile(text("cut")), 0);
  EXPECT_TRUE(Logged(log, "decompressing shader failed")) << log.Bytes();
  EXPECT_TRUE(Logged(log, "Shader.Compile: shader 2 did not load")) << log.Bytes();
  EXPECT_EQ(compile(text("short")), 0);
  EXPECT_EQ(compile("no-such-shader.bin"), 0);
  EXPECT_EQ(compile(text("exact")), 5);
  EXPECT_EQ(gRendererShared.compiledShaders.size(), 5u);
}

TEST_F(GraphicsNatives, AShaderObjectCompilesTheTextItStores) {
  std::string container;
  ASSERT_TRUE(FindBuiltinShader("tunnel.bin", container));
  testsupport::WriteFileBytes(dir_.File("tunnel.bin"), container);
  const auto made = testsupport::RunPythonScript(testsupport::SourceDir() + "/tests/commands/player/compiled_shader_text.py",
                                                 {dir_.File("tunnel.bin"), "exact", dir_.File("text")});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  TQelObjRef shader = game_->CreateObject(eShaders, TQelObjRef(), -1, false);
  shader.SetString(fShaderCompiled, FromUTF8(testsupport::ReadFileBytes(dir_.File("text"))), 0);
  EXPECT_EQ(Run("return Shaders.Index(0).Compile();"), 1);
  EXPECT_TRUE(gRendererShared.compiledShaders.at(0)->IsValid());
}

}  // namespace
