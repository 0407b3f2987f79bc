// Drawing particles on the OpenGL ES back end in an off-screen context: the chunks of draw
// calls and the pixels of the colour formula.
#include "assets/particles/particle_draw.h"
#include "assets/particles/particles.h"
#include "base/matrix.h"
#include "graphics/gles/glsubsystem.h"
#include "tests/graphics/rendererfixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// The back end, also keeping the index count of every indexed draw.
class TCountingGL final : public TGraphicsSubSystemGL {
public:
  using TGraphicsSubSystemGL::TGraphicsSubSystemGL;
  // Notes the count and then draws as usual, so the pixel tests see real output through the same
  // back end.
  void DrawIndexedTriangles(int firstIndex, int count) override {
    counts.push_back(count);
    TGraphicsSubSystemGL::DrawIndexedTriangles(firstIndex, count);
  }
  std::vector<int> counts;
};

class ParticleDraw : public RendererTest {
protected:
  static constexpr int kSide = 32;

  // Does the whole setup itself instead of calling the base class, so that the counting back end
  // is the one in use. The context has to come first, as the back end is built on its window, and
  // the renderer last.
  void SetUp() override {
    context_ = std::make_unique<TGLTestContext>(kSide, kSide);
    ASSERT_EQ(context_->Error(), "");
    backEnd_ = new TCountingGL(context_->Window());
    gGraphicsSubSystem = backEnd_;
    renderer_ = std::make_unique<TRenderer>(true, false, false, false, TSize(kSide, kSide));
    surface_ = render_ = TSize(kSide, kSide);
    ASSERT_TRUE(renderer_->Init(surface_, render_, viewport_));
    gRenderer = renderer_.get();
  }
  void TearDown() override {
    // The shader is released first, before the base class takes down what the test was drawing
    // with.
    ReleaseParticleShader();
    gRenderer = nullptr;
    RendererTest::TearDown();
  }
  /// A system with one white 2 x 2 image.
  void MakeSystem(TParticles& system) {
    // A plain emitter is enough: Draw needs one to be present, as the last test shows.
    system.emitter = std::make_unique<Emitter>();
    system.frames.emplace_back();
    std::unique_ptr<TTexture> texture(gGraphicsSubSystem->CreateTexture());
    texture->Create(true, true, 0, 1, 4, 2, 2);
    // Sixteen bytes are 2 x 2 pixels of four channels. White texels leave the particle's own
    // colour unchanged.
    const std::vector<uint8_t> white(16, 255);
    texture->Upload(white.data());
    system.SetTexture(std::move(texture));
  }
  static TParticle At(float x, float y, uint8_t r, uint8_t g, uint8_t b, float alpha) {
    TParticle p;
    p.x = x;
    p.y = y;
    p.size = 8;
    p.scale = 1;
    p.life = 1;
    p.red = r;
    p.green = g;
    p.blue = b;
    p.alpha = alpha;
    return p;
  }
  static TPixel PixelAt(const std::string& frame, int x, int y) {
    // Rows of 32 pixels with four bytes each: (16, 16) starts at byte (16 * 32 + 16) * 4 = 2112.
    // The alpha byte is left out.
    const size_t at = (static_cast<size_t>(y) * kSide + x) * 4;
    return {static_cast<uint8_t>(frame[at]), static_cast<uint8_t>(frame[at + 1]), static_cast<uint8_t>(frame[at + 2])};
  }

  TCountingGL* backEnd_ = nullptr;
};

// Each particle takes six indices, so 2500 of them make chunks of 1000, 1000 and 500. Had the free
// slot been drawn, the last count would be 3006.
TEST_F(ParticleDraw, ManyParticlesGoOutInChunksOfAThousand) {
  TParticles system;
  MakeSystem(system);
  for (int i = 0; i < 2500; ++i) system.particles.push_back(At(float(i % kSide), 5, 255, 255, 255, 1));
  TParticle free = At(1, 1, 1, 1, 1, 1);
  free.age = TParticle::kFreeSlot;
  system.particles.push_back(free);
  Frame([&] {
    // Cleared inside the frame, so that draws made before this point are not counted.
    backEnd_->counts.clear();
    system.Draw(TMatrix3(), 1);
    EXPECT_EQ(backEnd_->counts, (std::vector<int>{6000, 6000, 3000})) << "free slots are not drawn";
  });
}

// With k = 128 red becomes 200 * 128 / 255 = 100. Additive drawing gives 40 + 100 = 140; blending
// first scales the background by 1 - 128 / 255 and gives 100 + 20 = 120. The last case reaches the
// same k as 0.25 * 2.
TEST_F(ParticleDraw, AdditiveAndBlendedParticlesGiveTheColourFormula) {
  // The low byte is red, so 0x28, 0x50 and 0x78 give 40, 80 and 120.
  renderer_->SetClearColor(0x785028);  // (40, 80, 120)
  const struct {
    bool additive;
    float drawAlpha, particleAlpha;
    TPixel expected;
  } cases[] = {
      // k = 128: colour bytes (100, 50, 25) and opacity 128.
      {true, 1, 0.5f, {140, 130, 145}},
      {false, 1, 0.5f, {120, 90, 85}},
      // Above 1 the opacity stays a full byte: colour bytes (200, 100, 50) over the background.
      {false, 1, 3, {200, 100, 50}},
      {true, 0.25f, 2, {140, 130, 145}},
  };
  for (const auto& c : cases) {
    TParticles system;
    MakeSystem(system);
    system.additive = c.additive;
    system.particles.push_back(At(16, 16, 200, 100, 50, c.particleAlpha));
    const std::string frame = Frame([&] { system.Draw(TMatrix3(), c.drawAlpha); });
    const TPixel pixel = PixelAt(frame, 16, 16);
    // One step of tolerance allows for rounding in the blending.
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(pixel[channel], c.expected[channel], 1) << c.additive << " " << c.particleAlpha << " " << channel;
    EXPECT_EQ(PixelAt(frame, 2, 2), (TPixel{40, 80, 120})) << "outside the quad";
  }
}

// Two systems, each with a particle ready to draw: the first has frames but no emitter, the second
// an emitter but no frames. Neither may issue a draw call.
TEST_F(ParticleDraw, NothingWithoutEmitterOrFrames) {
  TParticles system;
  MakeSystem(system);
  system.particles.push_back(At(16, 16, 255, 255, 255, 1));
  system.emitter.reset();
  Frame([&] {
    backEnd_->counts.clear();
    system.Draw(TMatrix3(), 1);
    TParticles empty;
    empty.emitter = std::make_unique<Emitter>();
    empty.particles.push_back(At(16, 16, 255, 255, 255, 1));
    empty.Draw(TMatrix3(), 1);
    EXPECT_TRUE(backEnd_->counts.empty());
  });
}

}  // namespace
