// The OpenGL ES back end against the same GL calls made directly: a 2048 x 2048 RGBA upload and
// a frame of 10,000 textured quads, each with its own vertices, on Mesa's software renderer.
#include "graphics/gles/glsubsystem.h"
#include "graphics/gles/glshader.h"
#include "graphics/shader.h"
#include "tests/graphics/gles/glcontext.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kTextureSide = 2048;
constexpr int kQuads = 10000;
constexpr int kTargetSide = 256;

/// A fresh context per run, so that direct GL calls never leave the back end's cache stale.
struct TScene {
  // Members are destroyed in reverse order, so the buffers, texture, shader and target go first,
  // then the back end, and the context last. Keep the context declared first.
  TGLTestContext context{16, 16};
  TGraphicsSubSystemGL backEnd{nullptr};
  std::unique_ptr<TFramebuffer> target;
  std::unique_ptr<TShader> shader;
  std::unique_ptr<TTexture> texture;
  std::unique_ptr<TBuffer> vertices;
  std::unique_ptr<TBuffer> indices;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kTextureSide) * kTextureSide * 4, 0x5a);

  TScene() {
    backEnd.Init();
    target.reset(backEnd.CreateFramebuffer());
    target->Create(true, false, kTargetSide, kTargetSide);
    target->Bind();
    shader.reset(backEnd.CreateShader());
    shader->LoadFromContainer("textured.bin");
    texture.reset(backEnd.CreateTexture());
    texture->Create(false, false, 0, 1, 4, 64, 64);
    // A 64 x 64 RGBA image needs 16,384 bytes, far fewer than the shared pixel buffer holds.
    texture->Upload(pixels.data());
    vertices.reset(backEnd.CreateBuffer(false, true, 200000));
    indices.reset(backEnd.CreateBuffer(true, false, 24));
    // Two triangles share the diagonal between corners 1 and 2. Six 4-byte indices fill the 24
    // bytes requested above.
    const uint32_t quad[] = {0, 1, 2, 2, 1, 3};
    indices->Upload(sizeof quad, quad);
    // In OpenGL's column-major order this maps target pixels 0 to 256 onto clip space -1 to 1: x =
    // 64 becomes 64 * 2 / 256 - 1 = -0.5.
    const float mvp[16] = {2.0f / kTargetSide, 0, 0, 0, 0, 2.0f / kTargetSide, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    // OpenGL ES sets uniforms on the program in use, so Use comes before SetMat4.
    shader->Use();
    shader->SetMat4("mvp_mat", mvp);
    texture->Bind(0);
  }
  // The cast is unchecked and relies on the shader having come from the OpenGL back end.
  GLuint Program() { return static_cast<GLShader&>(*shader).GetProgram(); }
};


/// The four vertices (position, uv) of quad i: 8 x 8 pixels somewhere on the target.
void QuadVertices(int i, float* v) {
  // The remainder by 248 keeps the corner within 0 to 247, so the 8-pixel quad stays on the
  // target. Quad 100 lands at x = 700 % 248 = 204 and y = 1300 % 248 = 60.
  float x = float(i * 7 % (kTargetSide - 8)), y = float(i * 13 % (kTargetSide - 8));
  const float q[16] = {x, y, 0, 0, x + 8, y, 1, 0, x, y + 8, 0, 1, x + 8, y + 8, 1, 1};
  for (int k = 0; k < 16; ++k) v[k] = q[k];
}

void BM_UploadTexture_BackEnd(benchmark::State& state) {
  TScene scene;
  std::unique_ptr<TTexture> texture(scene.backEnd.CreateTexture());
  texture->Create(false, false, 0, 1, 4, kTextureSide, kTextureSide);
  for (auto _ : state) {
    texture->Upload(scene.pixels.data());
    // Waits for the upload to complete, so the iteration times the whole transfer and not just the
    // queueing of it.
    glFinish();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scene.pixels.size()));
}

void BM_UploadTexture_PlainGL(benchmark::State& state) {
  TScene scene;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The default minifying filter needs mipmaps, and only level 0 is given here, so a linear filter
  // is what makes the texture complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (auto _ : state) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Specifies the image afresh on every iteration, so the storage definition is timed along with
    // the copy.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSide, kTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 scene.pixels.data());
    glFinish();
  }
  glDeleteTextures(1, &texture);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scene.pixels.size()));
}

// One frame as the renderer draws it: per quad the program, its colour, the vertices, the layout,
// the index buffer and the draw.
void BM_DrawQuads_BackEnd(benchmark::State& state) {
  TScene scene;
  TShader& shader = *scene.shader;
  int position = shader.GetAttributeLocation("position"), uv = shader.GetAttributeLocation("uv");
  // Each vertex is 16 bytes, with the position at byte 0 and the uv at byte 8, matching what
  // QuadVertices writes.
  const TVertexAttribute a{position, 0, 16, 2, 4, true}, b{uv, 8, 16, 2, 4, true};
  float v[16];
  for (auto _ : state) {
    for (int i = 0; i < kQuads; ++i) {
      QuadVertices(i, v);
      shader.Use();
      shader.SetVec4("color", 1, 1, 1, 1);
      scene.vertices->Upload(sizeof v, v);
      scene.backEnd.SetVertexLayout(a, b);
      scene.indices->Bind();
      scene.backEnd.DrawIndexedTriangles(0, 6);
    }
    glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
}

// The GL calls the back end makes for that frame, written directly.
void BM_DrawQuads_PlainGL(benchmark::State& state) {
  // The scene's constructor has already bound the target and texture and set mvp_mat, which the
  // direct calls below depend on.
  TScene scene;
  GLuint program = scene.Program();
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  const uint32_t quad[] = {0, 1, 2, 2, 1, 3};
  GLint position = glGetAttribLocation(program, "position"), uv = glGetAttribLocation(program, "uv");
  GLint color = glGetUniformLocation(program, "color");
  // The program and the index buffer stay bound for the whole run, so the loop does not set them
  // again.
  glUseProgram(program);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(position);
  glEnableVertexAttribArray(uv);
  float v[16];
  for (auto _ : state) {
    for (int i = 0; i < kQuads; ++i) {
      QuadVertices(i, v);
      glUniform4f(color, 1, 1, 1, 1);
      // Passing null gives the buffer new storage, so the driver need not wait for earlier draws
      // that still read the old vertices.
      glBufferData(GL_ARRAY_BUFFER, sizeof v, nullptr, GL_DYNAMIC_DRAW);
      glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_DYNAMIC_DRAW);
      // The call records the buffer now bound to GL_ARRAY_BUFFER, and the last argument is a byte
      // offset into it, not an address.
      glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
      glVertexAttribPointer(uv, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
    glFinish();
  }
  glDeleteBuffers(2, buffers);
  // Counts quads, so the reported rate is quads per second: 3 iterations make 30,000 items.
  state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
}

}  // namespace

BENCHMARK(BM_UploadTexture_BackEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadTexture_PlainGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawQuads_BackEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawQuads_PlainGL)->Unit(benchmark::kMillisecond);
