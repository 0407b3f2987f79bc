// Programs of the OpenGL ES back end: the built-in containers, run-time source, uniform look-ups
// and the shader's own textures.
#include "graphics/builtin/builtinshaders.h"
#include "graphics/gles/glshader.h"
#include "graphics/shadercontainer.h"
#include "graphics/shaderpicture.h"
#include "tests/graphics/gles/glfixture.h"
#include "tests/support/log_capture.h"

#include <GLES3/gl3.h>

namespace {

using testsupport::TLogCapture;

// Writes no varying, and the "link" case below relies on that: a fragment stage that reads one
// finds nothing to feed it.
constexpr char kVertex[] = "attribute vec2 position;\nuniform mat4 mvp_mat;\n"
                           "void main() { gl_Position = mvp_mat * vec4(position, 0.0, 1.0); }\n";
constexpr char kFragment[] = "precision mediump float;\nuniform vec4 color;\n"
                             "void main() { gl_FragColor = color; }\n";

// Counts lines, not occurrences: find gives a bool that adds 0 or 1, so a line holding the text
// twice still counts once.
int CountLines(const TLogCapture& log, const std::string& text) {
  int count = 0;
  for (const std::string& line : log.Lines()) count += line.find(text) != std::string::npos;
  return count;
}

/// A container with only the "glsl" stages.
std::string GlslContainer(const std::string& vertex, const std::string& fragment) {
  // The magic has to lead the container, so the string starts with it and the entries are appended
  // behind.
  std::string container = kShaderContainerMagic;
  AppendShaderEntry(container, {"glsl", "vs", "", vertex});
  AppendShaderEntry(container, {"glsl", "ps", "", fragment});
  return container;
}

class GLShaderTest : public GLBackEndTest {};

// One capture spans the whole loop and must stay empty, so a mere warning from a program that
// links still fails the test.
TEST_F(GLShaderTest, EveryBuiltinProgramCompilesAndLinksWithoutALog) {
  TLogCapture log;
  for (int i = 0; i < kBuiltinShaderCount; ++i) {
    const char* name = kBuiltinShaders[i].name;
    std::unique_ptr<TShader> shader(backEnd_->CreateShader());
    EXPECT_TRUE(shader->LoadFromContainer(name)) << name;
    EXPECT_TRUE(shader->IsValid()) << name;
    // Starts as GL_FALSE because a failing glGetProgramiv leaves its output untouched; a bad
    // program name then can't pass as linked.
    GLint linked = GL_FALSE;
    glGetProgramiv(static_cast<GLShader&>(*shader).GetProgram(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE) << name;
  }
  EXPECT_EQ(log.Bytes(), "");
}

TEST_F(GLShaderTest, BrokenSourceFailsWithItsLogAndTheBackEndStaysUsable) {
  struct Case {
    const char* what;
    const char* fragment;
    const char* vertex;
  };
  // Each case stops at a different step: an undeclared name in the fragment stage, an int assigned
  // to a vec4 in the vertex stage, two stages that compile but don't link, and a null source.
  const Case cases[] = {
      {"fragment", "void main() { gl_FragColor = undefinedThing; }\n", kVertex},
      {"vertex", kFragment, "void main() { gl_Position = 1; }\n"},
      {"link", "precision mediump float;\nvarying vec3 unfed;\nvoid main() { gl_FragColor = vec4(unfed, 1.0); }\n",
       kVertex},
      {"no fragment", nullptr, kVertex},
  };
  // The baseline for the leak check. It is compared inside the loop while the failed shader is
  // still alive, so CompileRuntime itself has to delete its GL objects; leaving them to the
  // destructor would fail.
  int64_t objectsBefore = backEnd_->GetObjectCounts().Total();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLogCapture log;
    std::unique_ptr<TShader> shader(backEnd_->CreateShader());
    EXPECT_FALSE(shader->CompileRuntime(c.fragment, c.vertex, false));
    EXPECT_FALSE(shader->IsValid());
    EXPECT_EQ(backEnd_->GetObjectCounts().Total(), objectsBefore);
    // The null fragment case is exempt, as it has no source for a compiler to complain about.
    if (c.fragment) {
      EXPECT_GE(CountLines(log, "log: "), 1);
    }
    shader->SetVec4("color", 1, 1, 1, 1);  // does nothing, and does not reach GL
    EXPECT_EQ(shader->GetUniformLocation("color"), -1);
    // Reading the error also clears it, so asking in each round ties a GL error to the case that
    // raised it.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }

  // A broken container: no GLSL entries.
  std::unique_ptr<TShader> broken(backEnd_->CreateShader());
  EXPECT_FALSE(broken->LoadFromBinary("QSBIN\nhlsl4;vs;0;1;x", "broken.bin"));
  EXPECT_FALSE(broken->LoadFromContainer("/nonexistent/shader.bin"));

  // From here on the same back end must still draw correctly after all the failures above.
  std::unique_ptr<TFramebuffer> target = MakeTarget(2, 2);
  std::unique_ptr<TShader> shader(backEnd_->CreateShader());
  ASSERT_TRUE(shader->CompileRuntime(kFragment, kVertex, false));
  // The refused second compile must leave the first program intact, since the uniform and the draw
  // below use it.
  EXPECT_FALSE(shader->CompileRuntime(kFragment, kVertex, false)) << "a program compiles once";
  shader->SetVec4("color", 0, 1, 0, 1);
  // One and zero write the source colour unchanged, so the expected pixels don't depend on what
  // the target held before.
  backEnd_->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
  DrawQuad(*shader, {0, 0, 2, 2});
  ExpectImagesNear(ReadTarget(*target), {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}, 2, 0);
}

TEST_F(GLShaderTest, UniformLocationsAreLookedUpOncePerName) {
  std::unique_ptr<TShader> shader = Builtin("textured.bin");
  // Capturing begins after the program is loaded, so only messages from the look-ups are counted.
  TLogCapture log;
  int texel = shader->GetUniformLocation("texel");
  ASSERT_NE(texel, -1);
  // The "_t_" spelling reaches the same uniform as the plain name. "_x" below is shorter than that
  // prefix and must simply give -1.
  EXPECT_EQ(shader->GetUniformLocation("_t_texel"), texel);
  EXPECT_EQ(shader->GetUniformLocation("_x"), -1);
  // The second miss must be answered from memory: two look-ups leave one log line. A missing name
  // is therefore remembered just like a found one.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(shader->GetUniformLocation("nothing"), -1);
  EXPECT_EQ(CountLines(log, "no uniform nothing in shader"), 1);
  // The same name has already missed as a uniform, yet it logs its own line here, so attribute
  // misses are remembered apart from uniform misses.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(shader->GetAttributeLocation("nothing"), -1);
  EXPECT_EQ(CountLines(log, "no attrib nothing in shader"), 1);
  EXPECT_NE(shader->GetAttributeLocation("uv"), -1);
}

TEST_F(GLShaderTest, ContainerSourcesCompileAtHighPrecision) {
  // The replacement is plain text: a name starting "lowp" after a blank becomes "highp...".
  std::string fragment = "precision mediump float;\nuniform lowp vec4 color;\nuniform float lowpass;\n"
                         "void main() { gl_FragColor = color * lowpass; }\n";
  std::unique_ptr<TShader> shader(backEnd_->CreateShader());
  ASSERT_TRUE(shader->LoadFromBinary(GlslContainer(kVertex, fragment), "memory-file"));
  GLuint program = static_cast<GLShader&>(*shader).GetProgram();
  GLint location = shader->GetUniformLocation("color");
  ASSERT_NE(location, -1);
  // In "uniform float lowpass" and in "color * lowpass" the name follows a blank, so both become
  // "highpass". The source still compiles because declaration and use change together, and only
  // the new name can be found.
  EXPECT_EQ(shader->GetUniformLocation("lowpass"), -1);
  EXPECT_NE(shader->GetUniformLocation("highpass"), -1);

  // Reads back the text that GL was given, which works only while the two stages stay attached to
  // the linked program.
  GLuint stages[2];
  GLsizei count = 0;
  glGetAttachedShaders(program, 2, &count, stages);
  std::string sources;
  for (GLsizei i = 0; i < count; ++i) {
    char text[1024];
    glGetShaderSource(stages[i], sizeof text, nullptr, text);
    sources += text;
  }
  // Both stages are joined in one string, so this holds for the pair whatever order GL returned
  // them in.
  EXPECT_EQ(sources.find("mediump"), std::string::npos);
  EXPECT_NE(sources.find("precision highp float;"), std::string::npos);
}

// Stands in for the visual assets' pictures: a loaded file shows the test's texture.
class TFakePicture : public TShaderPicture {
public:
  // The factory takes no arguments, so the test hands over its texture through this static. It is
  // read when LoadFile runs and must be set before SetTexture; the picture doesn't own it.
  static inline TTexture* texture = nullptr;
  // Counts constructions, which shows whether a sampler reuses its picture or gets a new one.
  static inline int made = 0;
  TFakePicture() { ++made; }
  // Loading drops the framebuffer, so a sampler that showed a target turns to the file's texture.
  void LoadFile(const std::string&) override { texture_ = texture, framebuffer_ = nullptr; }
  void ReleaseTexture() override { texture_ = nullptr; }
  void SetFramebuffer(TFramebuffer* framebuffer) override { framebuffer_ = framebuffer; }
  TFramebuffer* GetPartFramebuffer() override { return framebuffer_; }
  TTexture* GetPartTexture() override { return texture_; }

private:
  TFramebuffer* framebuffer_ = nullptr;
  TTexture* texture_ = nullptr;
};

class GLShaderTexturesTest : public GLBackEndTest {
protected:
  void SetUp() override {
    TFakePicture::made = 0;
    // Installed before the base SetUp, so the fake factory is already in place when the rest of
    // the fixture starts.
    SetShaderPictureFactory([]() -> std::unique_ptr<TShaderPicture> { return std::make_unique<TFakePicture>(); });
    GLBackEndTest::SetUp();
  }
  // The factory and the texture pointer outlive a test. By now the test's own texture has been
  // destroyed, so the pointer must not be carried into the next one.
  void TearDown() override {
    SetShaderPictureFactory(nullptr);
    TFakePicture::texture = nullptr;
  }
};

TEST_F(GLShaderTexturesTest, ShaderTexturesAreBoundFromUnitTwoWithTheirAddressing) {
  // The clear below paints this target blue. It has to happen before the 4x1 target is made, which
  // is the one the draws go to.
  std::unique_ptr<TFramebuffer> source = MakeTarget(2, 1);
  backEnd_->SetClearColor(0, 0, 1, 1);
  backEnd_->Clear(false);
  // Two texels side by side, red then green, so that repeating and clamping give different rows.
  std::unique_ptr<TTexture> stripes = MakeTexture(4, 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
  TFakePicture::texture = stripes.get();

  std::unique_ptr<TFramebuffer> target = MakeTarget(4, 1);
  std::unique_ptr<TShader> textured = Builtin("textured.bin");
  textured->SetVec4("color", 1, 1, 1, 1);
  backEnd_->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
  auto drawTwice = [&] {  // u from 0 to 2: the texture twice when it repeats
    // Binding is repeated before each draw, because the calls in between change the picture or its
    // addressing.
    textured->BindTextures();
    DrawQuad(*textured, {0, 0, 4, 1, 0, 0, 2, 1});
    std::vector<uint8_t> pixels = ReadTarget(*target);
    GLint unit = 0;
    glGetUniformiv(static_cast<GLShader&>(*textured).GetProgram(), textured->GetUniformLocation("texel"), &unit);
    EXPECT_EQ(unit, 2);
    return pixels;
  };

  textured->SetTextureFramebuffer("texel", source.get());
  ExpectImagesNear(drawTwice(), {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255}, 4, 0);

  textured->SetTexture("texel", "stripes.png");
  textured->SetTextureAddressing("texel", kWrapRepeat, 0, 0, 0, 0);
  // The four pixel centres lie at u 0.25, 0.75, 1.25 and 1.75. Repeating takes the last two back
  // to 0.25 and 0.75, giving red, green, red, green.
  ExpectImagesNear(drawTwice(), {255, 0, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255}, 4, 0);
  textured->SetTextureAddressing("texel", kWrapClampToEdge, 0, 0, 0, 0);
  // Clamping holds u 1.25 and 1.75 at the right edge, so the last two pixels stay green.
  ExpectImagesNear(drawTwice(), {255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}, 4, 0);
  // The target and the file went through the same sampler one after the other and share a single
  // picture.
  EXPECT_EQ(TFakePicture::made, 1) << "one picture per sampler";

  // A name the program has no sampler for must not make a picture.
  textured->SetTexture("nothing", "other.png");
  EXPECT_EQ(TFakePicture::made, 1);
}

}  // namespace
