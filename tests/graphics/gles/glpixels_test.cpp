// Small scenes drawn on Mesa's software renderer and read back pixel by pixel.
#include "tests/graphics/gles/glfixture.h"
#include "tests/support/support.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// Keeps the low eight bits of each draw; the same seed repeats the same bytes, so a failure can be
// reproduced.
std::vector<uint8_t> RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

// Passes the bytes through a file in dir and keeps the 32 hex digits, which cuts off the file name
// md5sum prints after them.
std::string Md5sum(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  WriteFileBytes(dir.File(name), std::string(bytes.begin(), bytes.end()));
  return RunCommand("md5sum < " + ShellQuote(dir.File(name))).output.substr(0, 32);
}

using Pixel = std::array<uint8_t, 4>;

std::vector<uint8_t> Fill(int width, int height, Pixel pixel) {
  std::vector<uint8_t> image;
  for (int i = 0; i < width * height; ++i) image.insert(image.end(), pixel.begin(), pixel.end());
  return image;
}

// Rows run bottom-up as ReadTarget returns them, so y counts from the bottom. In an image 8 wide,
// (1, 2) starts at byte (2 * 8 + 1) * 4 = 68. Coordinates are not checked against the image.
void SetPixel(std::vector<uint8_t>& image, int width, int x, int y, Pixel pixel) {
  std::copy(pixel.begin(), pixel.end(), image.begin() + (static_cast<size_t>(y) * width + x) * 4);
}

// Shares one "color.bin" program among the scenes. Each test binds its own target first, because
// DrawColour draws into the current one.
class GLPixelsTest : public GLBackEndTest {
protected:
  /// A quad in one colour through "color.bin" at the given depth.
  void DrawColour(const TQuad& quad, float r, float g, float b, float a, float depth = 0) {
    colour_->Use();
    colour_->SetVec4("color", r, g, b, a);
    colour_->SetFloat("depth", depth);
    DrawQuad(*colour_, quad);
  }

  void SetUp() override {
    GLBackEndTest::SetUp();
    // When the base SetUp has failed there may be no back end to load a program from.
    if (!HasFatalFailure()) colour_ = Builtin("color.bin");
  }
  void TearDown() override { colour_.reset(); }

  std::unique_ptr<TShader> colour_;
};

TEST_F(GLPixelsTest, TextureDrawnOneToOneReadsBackIdentical) {
  // The RGB case has rows that are no multiple of four bytes and reads back through the
  // back end's RGB read.
  struct Case {
    int bytesPerTexel, width, height;
  };
  // The 37 wide case has rows of 37 * 3 = 111 bytes, so a transfer that assumed rows aligned to
  // four bytes would shift every row after the first.
  for (Case c : {Case{4, 256, 128}, Case{3, 37, 11}}) {
    SCOPED_TRACE(c.bytesPerTexel);
    std::vector<uint8_t> source = RandomBytes(static_cast<size_t>(c.width) * c.height * c.bytesPerTexel, c.width);
    std::unique_ptr<TFramebuffer> target = MakeTarget(c.width, c.height);
    std::unique_ptr<TTexture> texture = MakeTexture(c.bytesPerTexel, c.width, c.height, source);
    std::unique_ptr<TShader> textured = Builtin("textured.bin");
    textured->Use();
    textured->SetVec4("color", 1, 1, 1, 1);
    texture->Bind(0);
    // One and zero copy the source as it is; the random alpha values would otherwise mix in what
    // the target held.
    backEnd_->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
    // The quad is as large as the target and uv runs 0 to 1, so each pixel centre falls on the
    // centre of one texel.
    DrawQuad(*textured, {0, 0, float(c.width), float(c.height)});

    std::vector<uint8_t> readBack;
    if (c.bytesPerTexel == 4) {
      readBack = ReadTarget(*target);
    } else {
      // Three bytes a pixel with no padding, the same layout as the source, so the two digests can
      // be compared directly.
      readBack.resize(source.size());
      ASSERT_TRUE(backEnd_->ReadPixels(0, 0, c.width, c.height, readBack.data()));
    }
    TempDir dir;
    EXPECT_EQ(Md5sum(dir, "readback", readBack), Md5sum(dir, "source", source));
  }
}

TEST_F(GLPixelsTest, BlendModesCombineSourceAndTarget) {
  struct Case {
    int src, dst, srcAlpha, dstAlpha;
    // Expected channel = s * sourceFactor + t * targetFactor, clamped to 0..1. The factors are
    // written out by hand, so the expectation does not depend on the back end's own mode table.
    double sourceFactor[4], targetFactor[4];  // per channel, from source s and target t below
  };
  // Source colour s = (0.8, 0.4, 0.2, 0.5) over target t = (0.2, 0.6, 1.0, 0.25).
  const double s[4] = {0.8, 0.4, 0.2, 0.5}, t[4] = {0.2, 0.6, 1.0, 0.25};
  // Zero for both alpha modes makes alpha use the colour factors: the first row gives alpha 0.5 *
  // 0.5 + 0.25 * 0.5 = 0.375, while the second, with its own alpha modes, gives 0.5 * 1 + 0.25 *
  // 0.5 = 0.625. The last row passes mode numbers the back end does not know and expects both
  // factors to be zero, hence black with alpha 0.
  const Case cases[] = {
      {kBlendSrcAlpha, kBlendOneMinusSrcAlpha, 0, 0, {.5, .5, .5, .5}, {.5, .5, .5, .5}},
      {kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOneMinusSrcAlpha, {.5, .5, .5, 1}, {.5, .5, .5, .5}},
      {kBlendOne, kBlendOne, 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {kBlendDstColor, kBlendZero, 0, 0, {t[0], t[1], t[2], t[3]}, {0, 0, 0, 0}},
      {kBlendOneMinusDstAlpha, kBlendSrcColor, 0, 0, {.75, .75, .75, .75}, {s[0], s[1], s[2], s[3]}},
      {12, -1, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  std::unique_ptr<TFramebuffer> target = MakeTarget(8, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.src << " " << c.dst << " " << c.srcAlpha << " " << c.dstAlpha);
    // All cases share one target, so t has to be put back before each draw.
    backEnd_->SetClearColor(float(t[0]), float(t[1]), float(t[2]), float(t[3]));
    backEnd_->Clear(false);
    backEnd_->SetBlendMode(c.src, c.dst, c.srcAlpha, c.dstAlpha);
    // Covers the left half of the 8 x 4 target; the right half must keep the clear colour.
    DrawColour({0, 0, 4, 4}, float(s[0]), float(s[1]), float(s[2]), float(s[3]));

    // The clamp matters for one plus one, where blue reaches 0.2 + 1.0 = 1.2 and has to be stored
    // as 255.
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    Pixel blended, cleared;
    for (int i = 0; i < 4; ++i) {
      blended[i] = byte(s[i] * c.sourceFactor[i] + t[i] * c.targetFactor[i]);
      cleared[i] = byte(t[i]);
    }
    std::vector<uint8_t> expected = Fill(8, 4, cleared);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) SetPixel(expected, 8, x, y, blended);
    // Two steps are allowed because the target colour is already rounded to a byte before it is
    // blended, and the result is rounded again.
    ExpectImagesNear(ReadTarget(*target), expected, 8, 2);
  }
}

TEST_F(GLPixelsTest, ScissorLimitsDrawsToItsRectangleFromTheBottomLeft) {
  std::unique_ptr<TFramebuffer> target = MakeTarget(8, 6);
  backEnd_->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
  backEnd_->SetClearColor(0, 0, 0, 1);
  backEnd_->Clear(false);
  // Left 1, bottom 2, width 3, height 2: columns 1 to 3 of rows 2 and 3, the ranges of the loops
  // below.
  backEnd_->EnableScissor(1, 2, 3, 2);
  DrawColour({0, 0, 8, 6}, 1, 0, 0, 1);
  std::vector<uint8_t> expected = Fill(8, 6, {0, 0, 0, 255});
  for (int y = 2; y < 4; ++y)
    for (int x = 1; x < 4; ++x) SetPixel(expected, 8, x, y, {255, 0, 0, 255});
  ExpectImagesNear(ReadTarget(*target), expected, 8, 0);

  // The second quad covers the whole target in another colour, so a scissor left on would show as
  // red or black pixels around the rectangle.
  backEnd_->DisableScissor();
  DrawColour({0, 0, 8, 6}, 0, 0, 1, 1);
  ExpectImagesNear(ReadTarget(*target), Fill(8, 6, {0, 0, 255, 255}), 8, 0);
}

TEST_F(GLPixelsTest, DepthTestKeepsTheNearerDrawAndClearWithoutDepthKeepsDepth) {
  // Columns 0-3 at depth 0.5, then columns 2-5 at depth 0.8: only the uncovered part of the
  // second quad shows. Nearer is smaller, and "depth" is written to the clip z.
  std::unique_ptr<TFramebuffer> target = MakeTarget(6, 2, true);
  backEnd_->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
  backEnd_->SetDepthTest(true);
  backEnd_->SetClearColor(0, 0, 0, 1);
  // True clears the depth along with the colour, so the first quad has nothing nearer to lose
  // against.
  backEnd_->Clear(true);
  DrawColour({0, 0, 4, 2}, 1, 0, 0, 1, 0.5f);
  // In columns 2 and 3 the stored 0.5 is nearer than 0.8, so red stays; columns 4 and 5 turn blue
  // and now hold 0.8.
  DrawColour({2, 0, 6, 2}, 0, 0, 1, 1, 0.8f);
  std::vector<uint8_t> expected = Fill(6, 2, {255, 0, 0, 255});
  for (int y = 0; y < 2; ++y)
    for (int x = 4; x < 6; ++x) SetPixel(expected, 6, x, y, {0, 0, 255, 255});
  ExpectImagesNear(ReadTarget(*target), expected, 6, 0);

  // Colour cleared, depth kept: a quad between the two shows only where the far one was.
  backEnd_->Clear(false);
  // 0.7 is behind the 0.5 kept in columns 0 to 3 and in front of the 0.8 in columns 4 and 5. Had
  // the clear wiped the depth, the whole target would be green.
  DrawColour({0, 0, 6, 2}, 0, 1, 0, 1, 0.7f);
  expected = Fill(6, 2, {0, 0, 0, 255});
  for (int y = 0; y < 2; ++y)
    for (int x = 4; x < 6; ++x) SetPixel(expected, 6, x, y, {0, 255, 0, 255});
  ExpectImagesNear(ReadTarget(*target), expected, 6, 0);

  // Depth cleared too, or the test off: everything draws.
  backEnd_->Clear(true);
  DrawColour({0, 0, 6, 2}, 0, 1, 0, 1, 0.8f);
  backEnd_->SetDepthTest(false);
  // Farther than the 0.8 just stored, so white appears in columns 0 to 2 because the test is off
  // and for no other reason.
  DrawColour({0, 0, 3, 2}, 1, 1, 1, 1, 0.9f);
  expected = Fill(6, 2, {0, 255, 0, 255});
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) SetPixel(expected, 6, x, y, {255, 255, 255, 255});
  ExpectImagesNear(ReadTarget(*target), expected, 6, 0);
}

// Draws depth into one target, then shows that target's depth texture as a colour in a second one,
// where it can be read back as bytes.
TEST_F(GLPixelsTest, DepthTextureHoldsTheDrawnDepth) {
  std::unique_ptr<TFramebuffer> depthTarget = MakeTarget(4, 4, true);
  backEnd_->SetDepthTest(true);
  backEnd_->Clear(true);
  DrawColour({0, 0, 2, 4}, 1, 0, 0, 1, 0.5f);  // window depth (0.5 + 1) / 2
  backEnd_->SetDepthTest(false);

  // Making the second target binds it, so the depth texture is not sampled while it is still
  // attached to the current framebuffer.
  std::unique_ptr<TFramebuffer> target = MakeTarget(4, 4);
  std::unique_ptr<TShader> textured = Builtin("textured.bin");
  textured->Use();
  textured->SetVec4("color", 1, 1, 1, 1);
  depthTarget->BindDepthTexture(0);
  backEnd_->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
  DrawQuad(*textured, {0, 0, 4, 4});
  std::vector<uint8_t> pixels = ReadTarget(*target);
  // Column 0 lies under the quad: clip z 0.5 becomes window depth 0.75, and 0.75 * 255 = 191.25.
  // Column 3 was not covered and holds the far value 1.
  EXPECT_NEAR(pixels[0], 191, 1);  // 0.75 of full scale in the red channel
  EXPECT_EQ(pixels[3 * 4], 255);   // cleared depth
}

TEST_F(GLPixelsTest, WrapModeRepeatsOnlyForMode2) {
  const std::vector<uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255};  // red, green
  const Pixel red = {255, 0, 0, 255}, green = {0, 255, 0, 255};
  struct Case {
    int mode;
    Pixel third, fourth;
  };
  // Mode 7 stands for a value with no named constant; it is expected to clamp like the two clamp
  // modes.
  for (Case c : {Case{kWrapRepeat, red, green}, Case{kWrapClampToEdge, green, green}, Case{kWrapClamp, green, green},
                 Case{7, green, green}}) {
    SCOPED_TRACE(c.mode);
    std::unique_ptr<TFramebuffer> target = MakeTarget(4, 1);
    std::unique_ptr<TTexture> texture = MakeTexture(4, 2, 1, texels);
    std::unique_ptr<TShader> textured = Builtin("textured.bin");
    textured->Use();
    textured->SetVec4("color", 1, 1, 1, 1);
    texture->Bind(0);
    texture->SetWrapMode(c.mode, 0, 0, 0, 0);
    backEnd_->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
    // u runs from 0 to 2 over four pixels, with centres at 0.25, 0.75, 1.25 and 1.75. The last two
    // lie past the edge: repeating brings them back to 0.25 and 0.75, red and green, while
    // clamping holds both at the green edge texel.
    DrawQuad(*textured, {0, 0, 4, 1, 0, 0, 2, 1});
    std::vector<uint8_t> expected;
    for (Pixel p : {red, green, c.third, c.fourth}) expected.insert(expected.end(), p.begin(), p.end());
    ExpectImagesNear(ReadTarget(*target), expected, 4, 0);
  }
}

}  // namespace

namespace {

// Draws a texture through a program loaded afresh for each call, so no uniform carries over from
// an earlier draw.
class GLTextureTest : public GLBackEndTest {
protected:
  /// The texture drawn over the whole current target through "textured.bin".
  std::vector<uint8_t> Draw(TTexture& texture, TFramebuffer& target) {
    std::unique_ptr<TShader> textured = Builtin("textured.bin");
    textured->SetVec4("color", 1, 1, 1, 1);
    texture.Bind(0);
    backEnd_->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
    // The size comes from the argument but the draw goes to the current target, so the caller must
    // have bound that same target.
    DrawQuad(*textured, {0, 0, float(target.GetWidth()), float(target.GetHeight())});
    return ReadTarget(target);
  }
};

TEST_F(GLTextureTest, UploadRectReplacesOnlyItsRectangle) {
  for (int bytesPerTexel : {3, 4}) {
    SCOPED_TRACE(bytesPerTexel);
    std::unique_ptr<TFramebuffer> target = MakeTarget(5, 3);
    std::unique_ptr<TTexture> texture = MakeTexture(bytesPerTexel, 5, 3, std::vector<uint8_t>(5 * 3 * bytesPerTexel, 0));
    std::vector<uint8_t> patch;
    for (int i = 0; i < 3 * 2; ++i) {
      // The red values 0, 40 up to 200 tell the six texels apart; copying the first three or four
      // bytes makes the same patch fit both formats.
      const uint8_t texel[] = {uint8_t(40 * i), 200, 10, 255};
      patch.insert(patch.end(), texel, texel + bytesPerTexel);
    }
    // The patch holds 3 x 2 texels with no gaps. With three bytes a texel its rows are 9 bytes
    // long, again no multiple of four.
    texture->UploadRect(1, 1, 3, 2, patch.data());
    // Texels outside the rectangle stay zero, but a texture without an alpha channel samples as
    // alpha 1, hence 255.
    std::vector<uint8_t> expected = Fill(5, 3, {0, 0, 0, uint8_t(bytesPerTexel == 3 ? 255 : 0)});
    // Index 4 lands at column 1 + 4 % 3 = 2 and row 1 + 4 / 3 = 2.
    for (int i = 0; i < 6; ++i) SetPixel(expected, 5, 1 + i % 3, 1 + i / 3, {uint8_t(40 * i), 200, 10, 255});
    ExpectImagesNear(Draw(*texture, *target), expected, 5, 0);
  }
}

TEST_F(GLTextureTest, FloatTexturesHoldFourChannels) {
  std::unique_ptr<TFramebuffer> target = MakeTarget(2, 1);
  std::unique_ptr<TTexture> texture(backEnd_->CreateTexture());
  texture->CreateFloat(2, 1);
  const float texels[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.0f, 0.5f, 0.5f};
  texture->Upload(texels);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // 0.25 * 255 = 63.75 gives 64. 0.5 falls on 127.5 and may round either way, which the tolerance
  // of one allows.
  ExpectImagesNear(Draw(*texture, *target), {64, 128, 191, 255, 255, 0, 128, 128}, 2, 1);
}

TEST_F(GLTextureTest, MipmapsAverageTheImageWhenDrawnSmall) {
  // A white centre in a black ring: a 1 x 1 draw samples the centre without mipmaps and the
  // average (a quarter) from the smallest level with them.
  std::vector<uint8_t> ring = Fill(4, 4, {0, 0, 0, 255});
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) SetPixel(ring, 4, x, y, {255, 255, 255, 255});
  std::unique_ptr<TTexture> texture = MakeTexture(4, 4, 4, ring, false);
  std::unique_ptr<TFramebuffer> small = MakeTarget(1, 1);
  // The single pixel samples at (0.5, 0.5), where the four white centre texels meet, so linear
  // filtering still returns white.
  EXPECT_NEAR(Draw(*texture, *small)[0], 255, 1);
  texture->GenerateMipmaps();
  texture->EnableMipmapFilter(false);
  // Four of the sixteen texels are white, so the 1 x 1 level averages 255 / 4 = 63.75.
  EXPECT_NEAR(Draw(*texture, *small)[0], 64, 2);

  // The same from a render target's colour texture.
  std::unique_ptr<TFramebuffer> source(backEnd_->CreateFramebuffer());
  source->Create(false, false, 4, 4);
  source->Bind();
  // Copies the ring into the render target one to one. The mipmaps have to be generated after this
  // draw, since they are computed from what the texture holds at that moment.
  Draw(*texture, *source);
  source->GenerateMipmaps();
  // Binds the small target again before sampling, so that the source's colour texture is not read
  // while it is being drawn into.
  small->Bind();
  std::unique_ptr<TShader> textured = Builtin("textured.bin");
  textured->SetVec4("color", 1, 1, 1, 1);
  source->BindColorTexture(0);
  DrawQuad(*textured, {0, 0, 1, 1});
  EXPECT_NEAR(ReadTarget(*small)[0], 64, 2);
}

TEST_F(GLTextureTest, CullingDropsCounterClockwiseTriangles) {
  // Left half clockwise, right half counter-clockwise, in the target's pixels (y up).
  std::unique_ptr<TFramebuffer> target = MakeTarget(4, 2);
  std::unique_ptr<TShader> colour = Builtin("color.bin");
  colour->SetVec4("color", 1, 1, 1, 1);
  // The matrix DrawQuad would build for a 4 x 2 target, written out because this test uploads its
  // own triangles.
  const float mvp[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
  colour->SetMat4("mvp_mat", mvp);
  // The first triangle goes (0,0), (0,2), (2,2), up and then right, which is clockwise. The third
  // goes (2,0), (4,0), (4,2), right and then up, counter-clockwise.
  const float triangles[] = {0, 0, 0, 2, 2, 2, 0, 0, 2, 2, 2, 0, 2, 0, 4, 0, 4, 2, 2, 0, 4, 2, 2, 2};
  vertices_->Upload(sizeof triangles, triangles);
  backEnd_->SetVertexLayout({colour->GetAttributeLocation("position"), 0, 8, 2, 4, true});
  backEnd_->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
  for (bool culling : {true, false}) {
    SCOPED_TRACE(culling);
    // Without a clear in every round, pixels of one round would still be there in the next and
    // hide a triangle that was dropped.
    backEnd_->Clear(false);
    backEnd_->SetCulling(culling);
    backEnd_->DrawTriangles(0, 12);
    std::vector<uint8_t> expected = Fill(4, 2, {255, 255, 255, 255});
    if (culling)
      for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) SetPixel(expected, 4, x, y, {0, 0, 0, 0});
    ExpectImagesNear(ReadTarget(*target), expected, 4, 0);
  }
}

}  // namespace
