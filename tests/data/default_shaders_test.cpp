// The default shader sources compile with the reference GLSL compiler, as GL ES and desktop GL.
#include "data/default_shaders.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/support.h"

namespace {

struct ShaderCase {
  const char* stage;
  const char* source;
  const char* lastStatement;
};

const ShaderCase kShaders[] = {
    {"frag", kDefaultFragmentShader, "  gl_FragColor = (texture2D (texel, uvVarying) * color);\n}\n"},
    {"vert", kDefaultVertexShader, "  uvVarying = uv;\n}\n"},
};

TEST(DefaultShaders, CompileWithGlslangAsGlesAndDesktopGl) {
  testsupport::TempDir dir;
  for (const ShaderCase& c : kShaders) {
    // Without a version line glslang takes desktop GLSL 1.10, where GL_ES is not defined;
    // "#version 100" makes it GL ES and takes the precision lines in.
    for (const char* prefix : {"", "#version 100\n"}) {
      const std::string file = dir.File(std::string("shader.") + c.stage);
      testsupport::WriteFileBytes(file, prefix + std::string(c.source));
      const testsupport::CommandResult r =
          testsupport::RunCommand("glslangValidator " + testsupport::ShellQuote(file) + " 2>&1");
      EXPECT_EQ(r.exitCode, 0) << c.stage << " " << prefix << r.output;
    }
  }
}

TEST(DefaultShaders, StartWithThePrecisionGuardAndHaveOneNewlinePerLine) {
  for (const ShaderCase& c : kShaders) {
    const std::string s = c.source;
    EXPECT_EQ(s.rfind("#ifdef GL_ES\nprecision lowp float;\nprecision lowp int;\n#endif\n", 0), 0u) << c.stage;
    EXPECT_NE(s.find("\nvoid main ()\n{\n"), std::string::npos) << c.stage;
    EXPECT_TRUE(s.ends_with(c.lastStatement)) << c.stage;
    EXPECT_EQ(s.find("\n\n"), std::string::npos) << c.stage;
    EXPECT_EQ(s.find_first_of("\r\t"), std::string::npos) << c.stage;
  }
}

}  // namespace
