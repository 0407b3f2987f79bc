// Frames read back from the screen: scene transitions at their start, middle and end, and the
// composition passes.
#include "graphics/gles/glsubsystem.h"
#include "graphics/shader.h"
#include "tests/graphics/rendererfixture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Renders small scenes through the renderer and compares the screen, pixel by pixel, with pictures
// computed on the CPU. A test calls Start with a surface and a render size, selects the render
// target (0) or an extra buffer (1 and up) with BeginFrame, draws, and then composes with EndFrame
// or DrawTransition. The helpers repeat the shaders' arithmetic, so a changed formula in a shader
// needs the same change here. Passes, compiled shaders and buffer counts travel through the global
// gRendererShared, which tests fill after Start and before composing.
constexpr int kWidth = 16;
constexpr int kHeight = 8;

// Both scenes differ left from right and top from bottom, so that a slide or a flip shows.
const TScene kOldScene = {{{0, 0, 8, 8}, 0x0000FF}, {{8, 0, 8, 8}, 0x00FF00}, {{0, 6, 16, 2}, 0xFFFFFF}};
// Colours carry red in the lowest byte: 0x0000FF is red, 0xFF0000 blue and 0x00FFFF yellow.
const TScene kNewScene = {{{0, 0, 8, 8}, 0xFF0000}, {{8, 0, 8, 8}, 0x00FFFF}, {{0, 0, 16, 1}, 0x808080}};

// Both fragment shaders below are linked with this vertex shader, so the varying v_uv must keep
// the same name and type in all three.
const char* const kPlainVertex = R"(
attribute vec2 position;
attribute vec2 uv;
uniform mat4 mvp_mat;
varying vec2 v_uv;
void main() {
  v_uv = uv;
  gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
})";

// The old scene arrives in composite and the new one in tex2, so progress 0 gives the old picture
// and 1 the new one.
const char* const kMixFragment = R"(
precision highp float;
uniform sampler2D composite;
uniform sampler2D tex2;
uniform float progress;
varying vec2 v_uv;
void main() { gl_FragColor = mix(texture2D(composite, v_uv), texture2D(tex2, v_uv), progress); })";

// Red and blue swapped in the first pass; any other pass number shows magenta.
const char* const kSwapFragment = R"(
precision highp float;
uniform sampler2D composite;
uniform float renderpass;
varying vec2 v_uv;
void main() {
  gl_FragColor = renderpass < 0.5 ? texture2D(composite, v_uv).bgra : vec4(1.0, 0.0, 1.0, 1.0);
})";

// Weights must lie within 0 to 1, since the result is cast to a byte without clamping; callers
// whose values go beyond that clamp first. Rounding is to nearest with halves upwards: 255 at
// weight 0.5 is 127.5 and becomes 128.
TImage Blend(const TImage& a, const TImage& b, double weightOfB) {
  TImage out(a.width, a.height);
  for (size_t i = 0; i < out.pixels.size(); ++i)
    for (int c = 0; c < 3; ++c)
      out.pixels[i][c] = static_cast<uint8_t>(std::lround(a.pixels[i][c] * (1 - weightOfB) + b.pixels[i][c] * weightOfB));
  return out;
}

// The shift shader reads the first picture at u + offset and the second beyond u = 1.
TImage Shifted(const TImage& first, const TImage& second, double offset) {
  TImage out(first.width, first.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // Sampling at the pixel's middle keeps the truncation below away from column edges. With
      // width 16 and offset 0.5, x = 0 gives u = 0.53125 and column 8 of the first picture, while
      // x = 8 gives 1.03125 and column 0 of the second.
      double u = (x + 0.5) / out.width + offset;
      out.At(x, y) = u < 1 ? first.At(static_cast<int>(u * out.width), y)
                           : second.At(static_cast<int>((u - 1) * out.width), y);
    }
  return out;
}

// The edges must differ, or the division has a zero divisor. Below edge0 the clamp yields 0 and
// above edge1 it yields 1; halfway between them the result is 0.5.
double SmoothStep(double edge0, double edge1, double x) {
  double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// The tunnel's opening around a centre in render pixels, as its shader computes it.
TImage Tunnel(const TImage& oldImage, const TImage& newImage, double progress, double cx = 0, double cy = 0,
              double blur = -1) {
  TImage out(oldImage.width, oldImage.height);
  // The radius is in the same units as the distance below, where the whole picture spans just 1.
  // At width 16 and progress 0.5 it is 8.5, so a tunnel centred on (0, 0) has long covered the
  // picture, whose farthest pixel is less than 1.42 away.
  const double radius = progress * (1 + out.width);
  // A negative blur stands for one hundredth of the width, 0.16 at 16 pixels.
  if (blur < 0) blur = 0.01 * out.width;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // Image rows count from the top but v counts from the bottom, hence the 1 minus: row 0 of 8
      // has v = 0.9375.
      double u = (x + 0.5) / out.width, v = 1 - (y + 0.5) / out.height;
      // Inside is 1 up to radius - blur and falls to 0 at the radius. At progress 0 the radius is
      // 0 and pixel distances from (0, 0) are positive, so the old picture stays whole.
      double inside = 1 - SmoothStep(radius - blur, radius, std::hypot(u - cx, v - cy));
      for (int c = 0; c < 3; ++c)
        out.At(x, y)[c] = static_cast<uint8_t>(
            std::lround(oldImage.At(x, y)[c] * (1 - inside) + newImage.At(x, y)[c] * inside));
    }
  return out;
}

// The two halves meet at 0.5. A value of 0.25 eases to 0.125, which is exactly 2 of 16 columns, so
// the shift cases compare whole columns without blending.
double EaseQuad(double t) { return t < 0.5 ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2; }

class RendererFrameTest : public RendererTest {
protected:
  // Needs the back end that Start sets up. A failed compilation is reported as a test failure but
  // does not stop the test, and the shader is returned all the same.
  std::unique_ptr<TShader> Compile(const char* fragment) {
    std::unique_ptr<TShader> shader(gGraphicsSubSystem->CreateShader());
    EXPECT_TRUE(shader->CompileRuntime(fragment, kPlainVertex, false));
    return shader;
  }
};

TEST_F(RendererFrameTest, TransitionsShowTheOldSceneTheNewOneAndWhatLiesBetween) {
  using Expected = std::function<TImage(const TImage& oldImage, const TImage& newImage, double value)>;
  struct Case {
    const char* name;
    int type;
    std::vector<double> values;
    Expected expected;
    bool compiledMix = false;  ///< the custom transition shader is a plain mix
  };
  const TImage black(kWidth, kHeight);
  // "Shift back" swaps the pictures and runs the offset from 1 down to 0: at value 0 the offset is
  // 1, so Shifted takes every column from its second argument, the old scene.
  const Case cases[] = {
      {"fade from black", 1, {0, 0.5, 1, 1.5}, [&](auto& o, auto&, double t) { return Blend(black, o, std::min(t, 1.0)); }},
      {"fade to black", 2, {0, 0.5, 1, 1.5}, [&](auto& o, auto&, double t) { return Blend(o, black, std::min(t, 1.0)); }},
      {"crossfade", 4, {-0.5, 0, 0.5, 1}, [](auto& o, auto& n, double t) { return Blend(o, n, std::max(t, 0.0)); }},
      {"shift", 5, {0, 0.25, 0.5, 1}, [](auto& o, auto& n, double t) { return Shifted(o, n, EaseQuad(t)); }},
      {"shift back", 6, {0, 0.25, 0.5, 1}, [](auto& o, auto& n, double t) { return Shifted(n, o, 1 - EaseQuad(t)); }},
      {"tunnel", 8, {0, 0.5, 1}, [](auto& o, auto& n, double t) { return Tunnel(o, n, t); }},
      {"second tunnel", 9, {0, 0.5, 1}, [](auto& o, auto& n, double t) { return Tunnel(o, n, t); }},
      {"custom", 11, {0, 0.5, 1}, [](auto& o, auto& n, double t) { return Blend(o, n, t); }, true},
      {"custom without a shader", 11, {0.5}, [&](auto&, auto&, double) { return black; }},
  };
  Start({kWidth, kHeight}, {kWidth, kHeight});
  const TImage oldImage = Paint(kOldScene, kWidth, kHeight), newImage = Paint(kNewScene, kWidth, kHeight);
  for (const Case& c : cases) {
    // Both settings outlive a case, so they are cleared each time; otherwise "custom without a
    // shader" would still find the mix shader of the case before it.
    gRendererShared.compiledShaders.clear();
    gRendererShared.customTransitionShader = 0;
    if (c.compiledMix) {
      gRendererShared.compiledShaders.push_back(Compile(kMixFragment));
      // The number counts from 1: the sole entry in the list is shader 1, and 0 goes with the
      // empty list.
      gRendererShared.customTransitionShader = 1;
    }
    for (double value : c.values) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << value);
      // The two fades need one scene, drawn into the render target. The other types take the old
      // scene from extra buffer 1 and the new one from buffer 2, and return to target 0 before the
      // transition.
      if (c.type <= 2) {
        renderer_->BeginFrame(true, 0);
        Draw(kOldScene);
      } else {
        renderer_->BeginFrame(false, 1);
        Draw(kOldScene);
        renderer_->BeginFrame(false, 2);
        Draw(kNewScene);
        renderer_->BeginFrame(false, 0);
      }
      renderer_->DrawTransition(c.type, static_cast<float>(value));
      // The screen is read before Present, because the back buffer's contents are not defined
      // after a swap.
      ExpectImagesNear(ReadScreen(), c.expected(oldImage, newImage, value));
      renderer_->Present();
    }
  }
}

TEST_F(RendererFrameTest, ACrossfadeHalfwayReadsBackTheMeanOfBothScenes) {
  Start({kWidth, kHeight}, {kWidth, kHeight});
  renderer_->BeginFrame(false, 1);
  renderer_->DrawBox({0, 0, kWidth, kHeight}, 0x20C0F0, 1);
  renderer_->BeginFrame(false, 2);
  renderer_->DrawBox({0, 0, kWidth, kHeight}, 0xE04010, 1);
  renderer_->BeginFrame(false, 0);
  renderer_->DrawTransition(4, 0.5f);
  const TPixel a = Unpack(0x20C0F0), b = Unpack(0xE04010);
  TPixel mean;
  // The colours are complementary around the middle: (240, 192, 32) and (16, 64, 224) add up to
  // 256 in each channel, so the mean is an even grey of 128.
  for (int c = 0; c < 3; ++c) mean[c] = static_cast<uint8_t>((a[c] + b[c]) / 2);
  ExpectImagesNear(ReadScreen(), TImage(kWidth, kHeight, mean));
  // The transition's frame is composed once; presenting it leaves the next frame plain.
  renderer_->Present();
  renderer_->BeginFrame(true, 0);
  renderer_->DrawBox({0, 0, kWidth, kHeight}, 0x20C0F0, 1);
  renderer_->EndFrame(false, true);
  ExpectImagesNear(ReadScreen(), TImage(kWidth, kHeight, a));
}

// The first pass reads the render target and writes extra buffer 1 through compiled shader 1; the
// second brings buffer 1 to the screen with shader 0, the plain textured one. A 32 x 16 picture on
// a 32 x 32 surface leaves bars of 8 rows above and below.
TEST_F(RendererFrameTest, TwoPassesRunThroughAnExtraBufferOntoTheClearedScreen) {
  Start({32, 32}, {32, 16});
  ASSERT_EQ(viewport_, TRect(0, 8, 32, 16));
  gRendererShared.extraBufferCount = 1;
  gRendererShared.compiledShaders.push_back(Compile(kSwapFragment));
  gRendererShared.passLists = {{{0, 1, 1, 1.0f, kBlendOne, kBlendZero, 1},
                                {1, 0, 0, 1.0f, kBlendSrcAlpha, kBlendOneMinusSrcAlpha, 1}}};
  renderer_->SetClearColor(0x804020);
  const TScene scene = {{{0, 0, 32, 8}, 0x0000FF}, {{0, 8, 32, 8}, 0x00FF40}};
  renderer_->BeginFrame(true, 0);
  Draw(scene);
  renderer_->EndFrame(false, true);

  // The bars keep the clear colour unswapped, since the passes cover the viewport alone.
  TImage expected(32, 32, Unpack(0x804020));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      const TPixel p = Unpack(y < 8 ? 0x0000FF : 0x00FF40);
      // Row 0 of the picture is screen row 8. Red and blue change places once: (255, 0, 0) becomes
      // (0, 0, 255), and (64, 255, 0) becomes (0, 255, 64).
      expected.At(x, 8 + y) = {p[2], p[1], p[0]};
    }
  ExpectImagesNear(ReadScreen(), expected);
}

// The first case reads buffer 5 of 2 and asks for shader 3, though this test compiles none. The
// second names buffers 10 and 9, which lie within the count of 12 but past the eight that exist,
// so a check against the count alone would let them through. Both must show the box unchanged.
TEST_F(RendererFrameTest, PassesNamingMissingBuffersOrShadersFallBackToTheTargetAndTextured) {
  const struct {
    int count;
    TRenderPass pass;
  } cases[] = {
      {2, {5, 0, 3, 1.0f, kBlendOne, kBlendZero, 1}},
      // A count beyond the eight buffers uses the eight.
      {12, {10, 9, 0, 1.0f, kBlendOne, kBlendZero, 1}},
  };
  Start({16, 16}, {16, 16});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    gRendererShared.extraBufferCount = c.count;
    gRendererShared.passLists = {{c.pass}};
    renderer_->BeginFrame(true, 0);
    renderer_->DrawBox({0, 0, 16, 16}, 0x336699, 1);
    renderer_->EndFrame(false, true);
    ExpectImagesNear(ReadScreen(), TImage(16, 16, Unpack(0x336699)));
    renderer_->Present();
  }
}

TEST_F(RendererFrameTest, ATransitionAfterTheFrameWasComposedDrawsStraightIntoTheViewport) {
  Start({32, 32}, {32, 16});
  renderer_->SetClearColor(0x204060);
  renderer_->BeginFrame(true, 0);
  // This white frame is already on the screen when the transition starts, so any part of the
  // viewport the crossfade failed to cover would stay white.
  renderer_->DrawBox({0, 0, 32, 16}, 0xFFFFFF, 1);
  renderer_->EndFrame(false, true);
  renderer_->BeginFrame(false, 1);
  renderer_->DrawBox({0, 0, 32, 16}, 0x0000FF, 1);
  renderer_->BeginFrame(false, 2);
  renderer_->DrawBox({0, 0, 32, 16}, 0x00FF00, 1);
  renderer_->BeginFrame(false, 0);
  renderer_->DrawTransition(4, 0.5f);
  TImage expected(32, 32, Unpack(0x204060));
  // Rows 8 to 23 are the viewport; the crossfade of red and green gives half of each, and the bars
  // keep the clear colour from the first composition.
  for (int y = 8; y < 24; ++y)
    for (int x = 0; x < 32; ++x) expected.At(x, y) = {128, 128, 0};
  ExpectImagesNear(ReadScreen(), expected);
}

TEST_F(RendererFrameTest, AViewOffsetMovesWhatIsDrawnByWholePixels) {
  const struct {
    float dx, dy;
  } cases[] = {{0, 0}, {3, 2}, {-2, 5}};
  Start({16, 16}, {16, 16});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    renderer_->BeginFrame(true, 0);
    renderer_->SetViewOffset(c.dx, c.dy);
    renderer_->DrawBox({4, 4, 4, 4}, 0x00FFFF, 1);
    renderer_->EndFrame(false, true);
    // Positive offsets move right and down: (-2, 5) takes the box from (4, 4) to (2, 9). The
    // offsets are whole numbers, so the casts lose nothing and the comparison can demand exact
    // equality.
    const int x = 4 + static_cast<int>(c.dx), y = 4 + static_cast<int>(c.dy);
    ExpectImagesNear(ReadScreen(), Paint({{{x, y, 4, 4}, 0x00FFFF}}, 16, 16), 0);
    renderer_->Present();
  }
}

TEST_F(RendererFrameTest, OnTheScreenAViewOffsetCountsInScreenPixels) {
  // A render target half the screen's height: the offset is not stretched by its ratio.
  Start({32, 32}, {32, 16});
  renderer_->BeginFrame(true, 0);
  renderer_->EndFrame(false, true);
  renderer_->SetScreenProjection();
  // The box belongs at (7, 12) to (10, 15), which contains (8, 13). Were the vertical offset
  // doubled by the ratio 32 / 16, it would start at row 20 and cover (8, 21) instead, so the
  // second check must find black.
  renderer_->SetViewOffset(3, 8);
  renderer_->DrawBox({4, 4, 4, 4}, 0x00FFFF, 1);
  const TImage screen = ReadScreen();
  EXPECT_EQ(screen.At(8, 13), Unpack(0x00FFFF));
  EXPECT_EQ(screen.At(8, 21), Unpack(0x000000));
  renderer_->Present();
}

TEST_F(RendererFrameTest, TheSharedIndexListsJoinCornersIntoQuadsAndStrips) {
  Start({16, 16}, {16, 16});
  std::unique_ptr<TShader> color(gGraphicsSubSystem->CreateShader());
  ASSERT_TRUE(color->LoadFromContainer("color.bin"));
  std::unique_ptr<TBuffer> vertices(gGraphicsSubSystem->CreateBuffer(false, true, 0));
  // Draws count indices from firstIndex on, with the corners given as pairs of floats, 8 bytes
  // apart. The index list is prepared last, directly before the draw that reads it.
  auto draw = [&](const std::vector<float>& corners, auto ensureIndices, int firstIndex, int count) {
    renderer_->BeginFrame(true, 0);
    color->Use();
    color->SetMat4("mvp_mat", renderer_->GetProjection().m);
    color->SetVec4("color", 1, 1, 0, 1);
    vertices->Upload(static_cast<int>(corners.size() * sizeof(float)), corners.data());
    gGraphicsSubSystem->SetVertexLayout(TVertexAttribute{color->GetAttributeLocation("position"), 0, 8, 2, 4, true});
    ensureIndices();
    gGraphicsSubSystem->DrawIndexedTriangles(firstIndex, count);
    renderer_->EndFrame(false, true);
    TImage screen = ReadScreen();
    renderer_->Present();
    return screen;
  };
  const uint32_t yellow = 0x00FFFF;
  // A strip of four corners is one rectangle.
  const TImage strip = draw({2, 2, 10, 2, 2, 6, 10, 6}, [&] { renderer_->EnsureStripIndices(2); }, 0, 6);
  ExpectImagesNear(strip, Paint({{{2, 2, 8, 4}, yellow}}, 16, 16), 0);
  // The list grows past the quads prepared at set-up; the last quad lies at its far end.
  const int quads = 9001;
  // Eight floats make one quad of four corners. The quads before the last have all corners at (0,
  // 0), so they have no area.
  std::vector<float> corners(static_cast<size_t>(quads) * 8, 0.0f);
  // Quad corners go round the outline, unlike the strip above, whose corners zigzag from the top
  // edge to the bottom one.
  const float last[8] = {4, 8, 12, 8, 12, 14, 4, 14};
  std::copy(last, last + 8, corners.end() - 8);
  // Six indices per quad put the last one at index 54000, where the list must name vertices 36000
  // to 36003. A list that stopped growing early, or wrapped its numbers, would miss the rectangle.
  const TImage quad = draw(corners, [&] { renderer_->EnsureQuadIndices(quads); }, (quads - 1) * 6, 6);
  ExpectImagesNear(quad, Paint({{{4, 8, 8, 6}, yellow}}, 16, 16), 0);
}

// Below 0.5 the tunnel uses the first centre, from exactly 0.5 on the second. With a second centre
// of -1 it stays with the first, and if that is -1 too it takes the middle of the picture, (8, 4).
TEST_F(RendererFrameTest, TheTunnelSwitchesToItsSecondCentreHalfway) {
  struct Case {
    TPoint a, b;
    int blur;
    double value;
    double cx, cy, expectedBlur;  // what the shader must be given
  };
  // Around (8, 4) at 0.5 the pixels lie about 7.6 to 8.9 away and the radius is 8.5, so the edge
  // crosses the picture. Around (5, 3) they all lie under 5.9, below the blur's start at 7.5, so
  // the new scene fills the screen; falling back to (8, 4) would leave old pixels.
  const Case cases[] = {
      {{0, 0}, {8, 4}, -1, 0.25, 0, 0, 0.16},
      {{0, 0}, {8, 4}, -1, 0.5, 8, 4, 0.16},
      {{-1, 0}, {-1, 0}, 1, 0.5, 8, 4, 1},
      {{5, 3}, {-1, 0}, 1, 0.5, 5, 3, 1},
  };
  Start({kWidth, kHeight}, {kWidth, kHeight});
  const TImage oldImage = Paint(kOldScene, kWidth, kHeight), newImage = Paint(kNewScene, kWidth, kHeight);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "centre " << c.cx << ", " << c.cy << " at " << c.value);
    renderer_->SetTunnelParameters(c.a, c.b, c.blur);
    renderer_->BeginFrame(false, 1);
    Draw(kOldScene);
    renderer_->BeginFrame(false, 2);
    Draw(kNewScene);
    renderer_->BeginFrame(false, 0);
    renderer_->DrawTransition(8, static_cast<float>(c.value));
    ExpectImagesNear(ReadScreen(), Tunnel(oldImage, newImage, c.value, c.cx, c.cy, c.expectedBlur), 2);
    renderer_->Present();
  }
}

}  // namespace
