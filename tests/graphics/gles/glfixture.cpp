/*
 * Opens a back end on a 64 x 64 off-screen context, draws quads into render targets and reads them
 * back for comparison. The index buffer gets its two triangles once in SetUp, while DrawQuad
 * rewrites the vertex buffer on every call. MakeTarget leaves its target bound, and DrawQuad
 * scales to whichever target is current, so bind the target before drawing.
 */
#include "tests/graphics/gles/glfixture.h"

#include <cstdlib>

void GLBackEndTest::SetUp() {
  context_ = std::make_unique<TGLTestContext>(64, 64);
  // A failed ASSERT returns from this SetUp alone and leaves backEnd_ null, so a derived SetUp has
  // to test HasFatalFailure before it goes on.
  ASSERT_EQ(context_->Error(), "");
  backEnd_ = std::make_unique<TGraphicsSubSystemGL>(context_->Window());
  ASSERT_TRUE(backEnd_->Init());
  backEnd_->SetSurfaceSize(64, 64);
  vertices_.reset(backEnd_->CreateBuffer(false, true, 200000));
  indices_.reset(backEnd_->CreateBuffer(true, false, 24));
  const uint32_t quad[] = {0, 1, 2, 2, 1, 3};
  indices_->Upload(sizeof quad, quad);
}

std::unique_ptr<TFramebuffer> GLBackEndTest::MakeTarget(int width, int height, bool withDepth) {
  std::unique_ptr<TFramebuffer> target(backEnd_->CreateFramebuffer());
  target->Create(true, withDepth, width, height);
  target->Bind();
  return target;
}

std::unique_ptr<TShader> GLBackEndTest::Builtin(const char* name) {
  std::unique_ptr<TShader> shader(backEnd_->CreateShader());
  EXPECT_TRUE(shader->LoadFromContainer(name)) << name;
  return shader;
}

void GLBackEndTest::DrawQuad(TShader& shader, const TQuad& q) {
  TFramebuffer* target = backEnd_->GetCurrentFramebuffer();
  float w = target ? target->GetWidth() : backEnd_->surfaceWidth;
  float h = target ? target->GetHeight() : backEnd_->surfaceHeight;
  // Column by column: pixels 0..w become clip -1..1, so on a target 8 wide x = 4 gives 4 * 2 / 8 -
  // 1 = 0. z passes unchanged.
  const float mvp[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
  shader.Use();
  shader.SetMat4("mvp_mat", mvp);
  // Bottom left, bottom right, top left, top right, the order the indices 0 1 2, 2 1 3 expect; 16
  // bytes a vertex.
  const float vertices[] = {q.x0, q.y0, q.u0, q.v0, q.x1, q.y0, q.u1, q.v0,
                            q.x0, q.y1, q.u0, q.v1, q.x1, q.y1, q.u1, q.v1};
  vertices_->Upload(sizeof vertices, vertices);
  TVertexAttribute position{shader.GetAttributeLocation("position"), 0, 16, 2, 4, true};
  int uv = shader.GetAttributeLocation("uv");
  if (uv >= 0)
    backEnd_->SetVertexLayout(position, TVertexAttribute{uv, 8, 16, 2, 4, true});
  else
    backEnd_->SetVertexLayout(position);
  indices_->Bind();
  backEnd_->DrawIndexedTriangles(0, 6);
}

std::vector<uint8_t> GLBackEndTest::ReadTarget(TFramebuffer& target) {
  std::vector<uint8_t> pixels(static_cast<size_t>(target.GetWidth()) * target.GetHeight() * 4);
  target.ReadPixels(pixels.data());
  return pixels;
}

std::unique_ptr<TTexture> GLBackEndTest::MakeTexture(int bytesPerTexel, int width, int height,
                                                     const std::vector<uint8_t>& pixels, bool nearest) {
  std::unique_ptr<TTexture> texture(backEnd_->CreateTexture());
  texture->Create(nearest, nearest, 0, 1, bytesPerTexel, width, height);
  texture->Upload(pixels.data());
  return texture;
}

void ExpectImagesNear(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, int width,
                      int tolerance) {
  // Leaves this function when the sizes differ, since the loop indexes both images by the size of
  // the first.
  ASSERT_EQ(actual.size(), expected.size());
  int reported = 0;
  for (size_t i = 0; i < actual.size(); ++i)
    if (std::abs(int(actual[i]) - int(expected[i])) > tolerance && reported++ < 8)
      ADD_FAILURE() << "pixel (" << (i / 4) % width << ", " << (i / 4) / width << ") channel " << i % 4 << ": "
                    << int(actual[i]) << " instead of " << int(expected[i]);
  EXPECT_EQ(reported, 0) << "pixels differ";
}
