// Whole frames on the recording stand-in: a scripted frame through the back end's calls, and
// the renderer's own frame of boxes and sprites into its target and onto the screen.
#include "graphics/atlas.h"
#include "graphics/metal/metalresources.h"
#include "graphics/metal/metalshader.h"
#include "graphics/renderer.h"
#include "graphics/startupservices.h"
#include "tests/graphics/metal/metalfixture.h"

#include <vector>

namespace {

using MetalFrame = MetalTest;

const float kQuad[] = {0, 0, 0, 0, 10, 0, 1, 0, 10, 10, 1, 1, 0, 10, 0, 1};
const uint32_t kQuadIndices[] = {0, 1, 2, 0, 2, 3};

// Clear, target A, target B, draws with two blends, a scissor, a resolve and the screen, then
// two more frames: each frame copies a buffer once however often it is drawn, at offsets that
// are multiples of 256, and the third frame waits on the first.
TEST_F(MetalFrame, AScriptedFrameRecordsItsPassesScissorsAndRingOffsets) {
  auto backEnd = StartBackEnd();
  std::unique_ptr<TFramebuffer> a(backEnd->CreateFramebuffer()), b(backEnd->CreateFramebuffer());
  a->Create(true, true, 64, 32);
  b->CreateWithOptions(false, false, 0, 64, 32);
  std::unique_ptr<TShader> shader(backEnd->CreateShader());
  ASSERT_TRUE(shader->LoadFromContainer("textured.bin"));
  std::unique_ptr<TTexture> picture(backEnd->CreateTexture());
  picture->Create(true, true, 0, 0, 4, 4, 4);
  std::vector<uint32_t> texels(16, 0xFF336699);
  picture->Upload(texels.data());
  std::unique_ptr<TBuffer> vertices(backEnd->CreateBuffer(false, true, 0));
  std::unique_ptr<TBuffer> indices(backEnd->CreateBuffer(true, false, 0));
  indices->Upload(sizeof kQuadIndices, kQuadIndices);
  mtl::Record("== frame 1");
  backEnd->BeginFrame();
  backEnd->Clear(true);
  a->Bind();
  shader->Use();
  shader->SetVec4("color", 1, 0.5f, 0.25f, 1);
  picture->Bind(0);
  vertices->Upload(sizeof kQuad, kQuad);
  indices->Bind();
  backEnd->SetBlendMode(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendSameAsColor, 0);
  backEnd->DrawIndexedTriangles(0, 6);
  backEnd->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendOne, kBlendZero);
  backEnd->DrawIndexedTriangles(0, 6);
  backEnd->EnableScissor(-5, 10, 50, 20);
  shader->SetVec4("color", 1, 1, 1, 0.5f);
  backEnd->DrawIndexedTriangles(0, 3);
  backEnd->DisableScissor();
  a->ResolveTo(b.get());
  backEnd->DrawTriangles(0, 3);
  b->BindColorTexture(0);
  backEnd->BindScreenFramebuffer();
  backEnd->DrawIndexedTriangles(0, 6);
  backEnd->EndFrame();
  for (int frame = 2; frame <= 3; ++frame) {
    mtl::Record("== frame " + std::to_string(frame));
    backEnd->BeginFrame();
    shader->Use();
    backEnd->DrawIndexedTriangles(0, 6);
    backEnd->DrawIndexedTriangles(0, 6);
    backEnd->EndFrame();
  }
  ExpectGolden(mtl::TakeRecording(), "scripted_frame.txt");
  EXPECT_EQ(mtl::FramesInFlight(), 2);
}

class MetalRendererFrame : public MetalTest {
protected:
  ~MetalRendererFrame() override {
    while (renderer_ && !gAtlas.sprites.empty()) renderer_->FreeAtlasSprite(gAtlas.sprites.back());
    renderer_.reset();  // deletes the back end
    gRendererShared = TRendererShared();
    MainWindow = nullptr;
  }

  void Start() {
    gGraphicsSubSystem = new TGraphicsSubSystemMetal();
    TSize render(100, 80);
    renderer_ = std::make_unique<TRenderer>(true, false, false, false, render);
    TRect viewport;
    ASSERT_TRUE(renderer_->Init(TSize(100, 80), render, viewport));
  }

  void Frame(TAtlasSprite* sprite) {
    renderer_->BeginFrame(true, 0);
    renderer_->DrawBox(TRect(5, 5, 20, 10), 0x0000FF, 0.5f);
    renderer_->DrawSprite(sprite, TMatrix3(), false, 0xFFFFFF, nullptr, false, 30, 20, 8, 1, 1);
    renderer_->DrawSprite(sprite, TMatrix3(), true, 0x80FF80, nullptr, true, 50, 20, 8, 1, 0.5f);
    renderer_->DrawGradient(TRect(0, 60, 100, 20), 0xFF0000, 0x00FF00, 1, 0.25f);
    renderer_->EndFrame(true, true);
  }

  std::unique_ptr<TRenderer> renderer_;
};

// The renderer draws into its target and composes it onto the screen, each draw with its own
// program though only some of them call Use; from the second frame on every pipeline state
// comes from the cache.
TEST_F(MetalRendererFrame, BoxesSpritesAndAGradientGoThroughTheTargetOntoTheScreen) {
  Start();
  std::vector<uint8_t> pixels(8 * 8 * 4, 0x7F);
  TAtlasSprite* sprite = nullptr;
  ASSERT_TRUE(renderer_->CreateAtlasSprite(sprite, pixels.data(), 8, 8, 4, 32, 0));
  Frame(sprite);
  const auto& state = static_cast<TGraphicsSubSystemMetal*>(gGraphicsSubSystem)->State();
  int32_t afterFirst = state.pipelineCreations;
  EXPECT_GT(afterFirst, 0);
  mtl::TakeRecording();
  Frame(sprite);
  ExpectGolden(mtl::TakeRecording(), "renderer_frame.txt");
  EXPECT_EQ(state.pipelineCreations, afterFirst);
}

}  // namespace
