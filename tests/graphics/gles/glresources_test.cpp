// Resource lifetimes, the binding cache, render targets and vertex layouts of the OpenGL ES
// back end.
#include "graphics/gles/glbuffer.h"
#include "graphics/gles/glframebuffer.h"
#include "graphics/gles/glshader.h"
#include "graphics/gles/gltexture.h"
#include "tests/graphics/gles/glfixture.h"
#include "tests/support/log_capture.h"

#include <SDL.h>

#include <functional>

namespace {

using testsupport::TLogCapture;

constexpr char kVertex[] = "attribute vec2 position;\nvoid main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
constexpr char kFragment[] = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";

class GLResourcesTest : public GLBackEndTest {};

// Compares the back end's own object counts before and after many cycles, and also asks GL whether
// the last name is still alive. Each object is destroyed while still bound, the case in which a
// stale binding could keep it.
TEST_F(GLResourcesTest, CreateAndDestroyCyclesLeaveNoObjectBehind) {
  // Held by value, so the cycles below cannot change the numbers they are compared with.
  const TGLObjectCounts before = backEnd_->GetObjectCounts();
  const std::vector<uint8_t> texels(4 * 4 * 4, 0x7f);
  struct Case {
    const char* kind;
    std::function<GLuint()> makeAndDestroy;  // returns a name the destroyed object had
    GLboolean (*isAlive)(GLuint);
  };
  const Case cases[] = {
      {"texture",
       [&] {
         std::unique_ptr<TTexture> texture = MakeTexture(4, 4, 4, texels);
         texture->Bind(0);
         // The name is read before the unique_ptr goes out of scope; by the time the caller has
         // it, the texture object is destroyed.
         return static_cast<TTextureGL&>(*texture).GetName();
       },
       glIsTexture},
      {"framebuffer",
       [&] {
         std::unique_ptr<TFramebuffer> target(backEnd_->CreateFramebuffer());
         target->Create(false, true, 4, 4);
         target->Bind();
         return static_cast<TFramebufferGL&>(*target).GetColorTexture();
       },
       glIsTexture},
      {"program",
       [&] {
         std::unique_ptr<TShader> shader(backEnd_->CreateShader());
         // The fragment source comes first, then the vertex source.
         shader->CompileRuntime(kFragment, kVertex, false);
         shader->Use();
         return static_cast<GLShader&>(*shader).GetProgram();
       },
       glIsProgram},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    GLuint last = 0;
    for (int i = 0; i < 10000; ++i) last = c.makeAndDestroy();
    // Moves the framebuffer and texture unit 0 off whatever the last cycle left there before GL is
    // asked about the name.
    backEnd_->BindScreenFramebuffer();
    backEnd_->UnbindTextureUnit(0);
    glUseProgram(0);  // a deleted program lives on while it is current
    EXPECT_FALSE(c.isAlive(last));
    const TGLObjectCounts& after = backEnd_->GetObjectCounts();
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.framebuffers, before.framebuffers);
    EXPECT_EQ(after.programs, before.programs);
    EXPECT_EQ(after.shaders, before.shaders);
    EXPECT_EQ(after.buffers, before.buffers);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLResourcesTest, CurrentFramebufferFollowsBindsAndForgetsADeletedTarget) {
  EXPECT_EQ(backEnd_->GetCurrentFramebuffer(), nullptr);
  std::unique_ptr<TFramebuffer> target(backEnd_->CreateFramebuffer());
  target->Create(false, true, 256, 128);
  EXPECT_TRUE(target->IsValid());
  EXPECT_EQ(backEnd_->GetCurrentFramebuffer(), nullptr) << "Create does not make it current";
  target->Bind();
  EXPECT_EQ(backEnd_->GetCurrentFramebuffer(), target.get());
  GLint viewport[4];
  // Asks GL itself, so the test sees the viewport really set and not merely the back end's record
  // of it.
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 256);
  EXPECT_EQ(viewport[3], 128);
  backEnd_->BindScreenFramebuffer();
  EXPECT_EQ(backEnd_->GetCurrentFramebuffer(), nullptr);
  glGetIntegerv(GL_VIEWPORT, viewport);
  // The surface size given in the fixture's SetUp: going back to the screen has to restore the
  // viewport as well.
  EXPECT_EQ(viewport[2], 64);
  target->Bind();
  // Destroyed while current. The back end keeps a pointer to its current target, which must become
  // null here or the next DrawQuad would read a deleted object.
  target.reset();
  EXPECT_EQ(backEnd_->GetCurrentFramebuffer(), nullptr);
}

TEST_F(GLResourcesTest, IncompleteTargetIsLoggedAndKept) {
  TLogCapture log;
  std::unique_ptr<TFramebuffer> target(backEnd_->CreateFramebuffer());
  // A 0 x 0 attachment can never be complete in GL. The failure goes to the log, while the object
  // still reports itself valid.
  target->Create(false, false, 0, 0);
  EXPECT_TRUE(target->IsValid());
  EXPECT_NE(log.Bytes().find("OpenGL init: "), std::string::npos);
}

TEST_F(GLResourcesTest, DetachedColourTextureOutlivesItsFramebuffer) {
  std::unique_ptr<TFramebuffer> source = MakeTarget(2, 2);
  backEnd_->SetClearColor(1, 0, 1, 1);
  backEnd_->Clear(false);
  // The caller owns the detached texture from here on. The framebuffer's texture name drops to 0,
  // so its destruction below leaves the texture alone.
  std::unique_ptr<TTexture> detached(source->DetachTexture());
  EXPECT_EQ(static_cast<TFramebufferGL&>(*source).GetColorTexture(), 0u);
  EXPECT_EQ(detached->GetWidth(), 2);
  source.reset();
  ASSERT_TRUE(detached->IsValid());

  std::unique_ptr<TFramebuffer> target = MakeTarget(2, 2);
  std::unique_ptr<TShader> textured = Builtin("textured.bin");
  textured->SetVec4("color", 1, 1, 1, 1);
  detached->Bind(0);
  backEnd_->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
  DrawQuad(*textured, {0, 0, 2, 2});
  // The magenta cleared into the source before the detach must still be there after the
  // framebuffer is gone.
  ExpectImagesNear(ReadTarget(*target), {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255}, 2, 0);
}

class GLLayoutTest : public GLBackEndTest {
protected:
  // Reads the flag from GL and not from the back end's cache, so a cache out of step with GL would
  // show.
  bool ArrayEnabled(int index) {
    GLint enabled = 0;
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled;
  }
};

// Draws the same quad through SetVertexAttribute and through SetVertexLayout and expects the same
// picture. Bytes normalised on the way in would be divided by 255 twice, turning 10 into nearly 0.
TEST_F(GLLayoutTest, ByteColoursReachTheProgramUnnormalisedOnBothPaths) {
  // Two triangles of "color2.bin": position (2 floats) and colour (4 unsigned bytes), 12 bytes
  // a vertex; the program divides the colour by 255.
  struct Vertex {
    float x, y;
    uint8_t rgba[4];
  };
  // Corners are given in clip space and the matrix is the identity, so the two triangles fill the
  // target.
  const Vertex quad[] = {{-1, -1, {10, 20, 30, 255}}, {1, -1, {10, 20, 30, 255}}, {-1, 1, {10, 20, 30, 255}},
                         {-1, 1, {10, 20, 30, 255}},  {1, -1, {10, 20, 30, 255}}, {1, 1, {10, 20, 30, 255}}};
  std::unique_ptr<TFramebuffer> target = MakeTarget(2, 2);
  std::unique_ptr<TShader> shader = Builtin("color2.bin");
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  shader->SetMat4("mvp_mat", identity);
  int position = shader->GetAttributeLocation("position"), colour = shader->GetAttributeLocation("color");
  // The two attributes must take locations 0 and 1, in either order, because the checks below look
  // at arrays 0 and 1 by number.
  ASSERT_EQ(std::min(position, colour), 0);
  ASSERT_EQ(std::max(position, colour), 1);
  backEnd_->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
  const std::vector<uint8_t> expected = {10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255};
  for (bool pending : {false, true}) {
    SCOPED_TRACE(pending ? "pending table" : "layout");
    backEnd_->Clear(false);
    vertices_->Upload(sizeof quad, quad);
    if (pending) {
      // Takes location, component count, stride, offset and component size, whereas the layout
      // below puts the offset second and the count fourth.
      backEnd_->SetVertexAttribute(position, 2, sizeof(Vertex), 0, 4);
      backEnd_->SetVertexAttribute(colour, 4, sizeof(Vertex), 8, 1);
    } else {
      backEnd_->SetVertexLayout({position, 0, sizeof(Vertex), 2, 4, true}, {colour, 8, sizeof(Vertex), 4, 1, true});
    }
    backEnd_->DrawTriangles(0, 6);
    ExpectImagesNear(ReadTarget(*target), expected, 2, 1);
    EXPECT_TRUE(ArrayEnabled(0));
    EXPECT_TRUE(ArrayEnabled(1));
  }
  // The pending table describes one draw; the arrays stay as they were for the next one.
  backEnd_->Clear(false);
  // No attribute is set before this draw; it has to work from the arrays the previous one left
  // enabled.
  backEnd_->DrawTriangles(0, 6);
  ExpectImagesNear(ReadTarget(*target), expected, 2, 1);
  EXPECT_TRUE(ArrayEnabled(1));
  // Naming one attribute has to switch off the array the earlier draws used for the other, or
  // later draws would go on fetching colours.
  backEnd_->SetVertexLayout({position, 0, sizeof(Vertex), 2, 4, true});
  EXPECT_FALSE(ArrayEnabled(1));
}

TEST_F(GLLayoutTest, IndexedDrawsStartAtTheirFirstIndex) {
  // Indices 0-5 would cover the left half, 6-11 the right half.
  std::unique_ptr<TFramebuffer> target = MakeTarget(4, 1);
  std::unique_ptr<TShader> colour = Builtin("color.bin");
  colour->SetVec4("color", 1, 1, 1, 1);
  // Pixels of a 4 x 1 target to clip space: x = 2 gives 2 * 0.5 - 1 = 0, the middle.
  const float mvp[16] = {0.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
  colour->SetMat4("mvp_mat", mvp);
  const float positions[] = {0, 0, 2, 0, 0, 1, 2, 1, 4, 0, 4, 1};
  // Replaces the fixture's six quad indices with twelve; vertices 1 and 3 are shared by both
  // halves.
  const uint32_t indices[] = {0, 1, 2, 2, 1, 3, 1, 4, 3, 3, 4, 5};
  vertices_->Upload(sizeof positions, positions);
  backEnd_->SetVertexLayout({colour->GetAttributeLocation("position"), 0, 8, 2, 4, true});
  indices_->Upload(sizeof indices, indices);
  backEnd_->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
  // The start is counted in indices, not bytes: six 4-byte indices are skipped, so drawing begins
  // at byte 24.
  backEnd_->DrawIndexedTriangles(6, 6);
  ExpectImagesNear(ReadTarget(*target), {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255}, 4, 0);
}

TEST(GLBackEnd, InitFailsWithoutACurrentContext) {
  TGLTestContext context(16, 16);
  ASSERT_EQ(context.Error(), "");
  // The context still exists but is no longer current on this thread, which is the state Init has
  // to detect and log.
  SDL_GL_MakeCurrent(context.Window(), nullptr);
  TLogCapture log;
  TGraphicsSubSystemGL backEnd(nullptr);
  EXPECT_FALSE(backEnd.Init());
  EXPECT_NE(log.Bytes().find("no current OpenGL ES context"), std::string::npos);
}

TEST_F(GLResourcesTest, DescriptionAndRefusalsOfBadArguments) {
  EXPECT_NE(backEnd_->GetDescription().find("OpenGL ES"), std::string::npos);
  // 2048 is the smallest limit OpenGL ES 3.0 allows an implementation to report.
  EXPECT_GE(backEnd_->GetMaxTextureSize(), 2048);
  uint8_t pixel[3];
  // A negative size, a null destination and a size of 2^60 pixels, whose byte count does not fit
  // in 32 bits. The array holds one RGB pixel, so each call has to be refused before anything is
  // written.
  EXPECT_FALSE(backEnd_->ReadPixels(0, 0, -1, 1, pixel));
  EXPECT_FALSE(backEnd_->ReadPixels(0, 0, 1, 1, nullptr));
  EXPECT_FALSE(backEnd_->ReadPixels(0, 0, 1 << 30, 1 << 30, pixel));
  TLogCapture log;
  // The index is far beyond any attribute table; it must be logged and not used as a subscript.
  backEnd_->SetVertexAttribute(1 << 30, 2, 8, 0, 4);
  EXPECT_NE(log.Bytes().find("out of range"), std::string::npos);

  // One byte a texel would have GL read four from the caller's pixels.
  std::unique_ptr<TTexture> texture(backEnd_->CreateTexture());
  texture->Create(true, true, 0, 0, 1, 4, 4);
  EXPECT_FALSE(texture->IsValid());
  EXPECT_NE(log.Bytes().find("texture of 1 bytes per texel refused"), std::string::npos);
  const std::vector<uint8_t> oneBytePixels(16);
  // Uploading to the refused texture has to do nothing: the buffer holds 4 * 4 = 16 bytes, and GL
  // must not have recorded an error.
  texture->Upload(oneBytePixels.data());
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
