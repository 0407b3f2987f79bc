// Text drawn into the render target against FreeType's own glyph bitmaps placed at their advances.
#include "assets/fonts/freetypefont.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/scriptgraphics.h"
#include "graphics/shader.h"
#include "tests/assets/fonts/fontreference.h"
#include "tests/assets/fonts/framecapture.h"
#include "tests/graphics/rendererfixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 112;

/// One run of the expected picture: the text from the pen (x, top) in colour with alpha.
struct TExpectedRun {
  std::string text;
  float x;
  float top;
  uint32_t colour;
};

class FontDrawTest : public RendererTest {
protected:
  void SetUp() override {
    Start({kWidth, kHeight}, {kWidth, kHeight});
    gRenderer = renderer_.get();
    ASSERT_TRUE(font_.Load(FromUTF8(kDejaVuSans), 0xFFFFFF, false, 0, false, TPoint(), 30, 0));
    std::vector<uint32_t> codes;
    for (uint32_t c = 32; c < 127; ++c) codes.push_back(c);
    reference_ = RenderReference(30, codes);
    ASSERT_FALSE(reference_.empty());
  }
  void TearDown() override {
    font_.Unload();
    gRenderer = nullptr;
    RendererTest::TearDown();
  }

  TImage Frame(const std::function<void()>& draw) { return CaptureFrame(*renderer_, kWidth, kHeight, draw); }

  /// The reference bitmaps of every run, composed over black as premultiplied "over"; line
  /// feeds start a line one line height down. The baseline follows the font's ascent so far,
  /// so this runs after the draw.
  TImage Expected(const std::vector<TExpectedRun>& runs, float alpha = 1.0f, TPixel background = {0, 0, 0}) {
    TImage image(kWidth, kHeight, background);
    for (const TExpectedRun& run : runs) {
      float penX = run.x;
      float top = run.top;
      for (char c : run.text) {
        if (c == '\n') {
          penX = run.x;
          top += static_cast<float>(font_.lineHeight);
          continue;
        }
        const TReferenceGlyph& g = reference_.at(static_cast<uint32_t>(c));
        const int left = static_cast<int>(std::lround(penX)) + g.bearingX;
        const int row0 = static_cast<int>(std::lround(top)) + font_.maxAscent - g.bearingY;
        for (int r = 0; r < g.rows; ++r)
          for (int col = 0; col < g.width; ++col) {
            const float a = g.pixels[static_cast<size_t>(r) * g.width + col] / 255.0f * alpha;
            if (left + col < 0 || row0 + r < 0 || left + col >= kWidth || row0 + r >= kHeight) {
              ADD_FAILURE() << "glyph " << c << " leaves the picture";
              return image;
            }
            TPixel& p = image.At(left + col, row0 + r);
            const TPixel tint = Unpack(run.colour);
            for (int k = 0; k < 3; ++k)
              p[k] = static_cast<uint8_t>(std::lround(tint[k] * a + p[k] * (1 - a)));
          }
        penX += static_cast<float>(g.advance);
      }
    }
    return image;
  }

  void Draw(const std::string& text, float x, float y, bool singleLine = false,
            const std::vector<TTextColorRange>* ranges = nullptr, TTextVertexCache* cache = nullptr) {
    font_.DrawTextRange(text.data(), text.data() + text.size(), ranges, 0, cache, singleLine, nullptr, x, y, 1);
  }

  TFreetypeFont font_;
  std::map<uint32_t, TReferenceGlyph> reference_;
};

// Tolerance 1: the blend rounds each channel once on the GPU.
TEST_F(FontDrawTest, LinesMatchTheReferenceGlyphsAtTheirAdvances) {
  struct Case {
    const char* name;
    std::string text;
    bool singleLine;
    std::vector<TExpectedRun> expected;
  };
  const Case cases[] = {
      {"one line", "Quenvaline, 42!", false, {{"Quenvaline, 42!", 6, 3, 0xFFFFFF}}},
      {"line feed", "Ab\ncd", false, {{"Ab\ncd", 6, 3, 0xFFFFFF}}},
      {"carriage return and line feed start two lines", "Ab\r\ncd", false, {{"Ab\n\ncd", 6, 3, 0xFFFFFF}}},
      {"single line skips the breaks", "Ab\r\ncd", true, {{"Abcd", 6, 3, 0xFFFFFF}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TImage drawn = Frame([&] { Draw(c.text, 6, 3, c.singleLine); });
    ExpectImagesNear(drawn, Expected(c.expected), 1);
  }
}

TEST_F(FontDrawTest, BlankTextDrawsNothing) {
  for (const std::string text : {"", "   ", "\t \n\r\n "}) {
    SCOPED_TRACE("'" + text + "'");
    ExpectImagesNear(Frame([&] { Draw(text, 6, 3); }), TImage(kWidth, kHeight), 0);
  }
}

// The runs also check that the quads of each colour are the right characters.
TEST_F(FontDrawTest, ColourRangesTintTheirCharacters) {
  font_.alpha = 0.5f;
  struct Case {
    const char* name;
    std::vector<TTextColorRange> ranges;
    std::vector<TExpectedRun> expected;
  };
  const float bX = 6 + static_cast<float>(reference_.at('A').advance);
  const float dX = bX + static_cast<float>(reference_.at('B').advance + reference_.at(' ').advance);
  const Case cases[] = {
      {"range in the middle", {{1, 3, 0x0000FF, false}},
       {{"A", 6, 3, 0xFFFFFF}, {"B ", bX, 3, 0x0000FF}, {"D", dX, 3, 0xFFFFFF}}},
      {"text ends inside the range", {{1, 9, 0x00FF00, false}}, {{"A", 6, 3, 0xFFFFFF}, {"B D", bX, 3, 0x00FF00}}},
      {"two ranges", {{0, 1, 0xFF0000, false}, {3, 4, 0x0000FF, false}},
       {{"A", 6, 3, 0xFF0000}, {"B ", bX, 3, 0xFFFFFF}, {"D", dX, 3, 0x0000FF}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TImage drawn = Frame([&] { Draw("AB D", 6, 3, false, &c.ranges); });
    ExpectImagesNear(drawn, Expected(c.expected, 0.5f), 1);
  }
}

TEST_F(FontDrawTest, CachedVerticesDrawTheSameTextWherever) {
  TTextVertexCache cache;
  const TImage first = Frame([&] { Draw("Cached", 6, 3, false, nullptr, &cache); });
  ExpectImagesNear(first, Expected({{"Cached", 6, 3, 0xFFFFFF}}), 1);
  EXPECT_EQ(cache.count, 6 * 8);
  // The text passed now is not read: the cache holds the quads.
  const TImage moved = Frame([&] { Draw("Cached", 20, 40, false, nullptr, &cache); });
  ExpectImagesNear(moved, Expected({{"Cached", 20, 40, 0xFFFFFF}}), 1);
}

// What a one-line draw covers, read back from the frame: the outline, the shadow and the last
// letter reach past the advances, which a text kept inside the screen must allow for.
TEST_F(FontDrawTest, TheDrawnSizeCoversTheOutlineAndTheShadow) {
  TFreetypeFont outlined;
  ASSERT_TRUE(outlined.Load(FromUTF8(kDejaVuSans), 0xFFFFFF, true, 0xFF0000, true, TPoint(4, 3), 30, 3));
  const std::string text = "Walk to Door";
  const TImage drawn = Frame([&] {
    renderer_->DrawBox({0, 0, kWidth, kHeight}, 0x808080, 1);
    outlined.DrawText(text, nullptr, true, nullptr, 6, 3, 1.0f);
  });
  int inkRight = -1, inkBottom = -1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const TPixel& p = drawn.At(x, y);
      if (std::abs(p[0] - 128) + std::abs(p[1] - 128) + std::abs(p[2] - 128) <= 12) continue;
      inkRight = std::max(inkRight, x);
      inkBottom = std::max(inkBottom, y);
    }
  ASSERT_GE(inkRight, 0) << "nothing drawn";
  const TSize size = outlined.GetDrawnSize(text);
  EXPECT_GE(6 + size.width, inkRight + 1);
  EXPECT_LE(6 + size.width, inkRight + 3);
  EXPECT_GE(3 + size.height, inkBottom + 1);
  EXPECT_LE(3 + size.height, inkBottom + 3);
  EXPECT_LT(6 + outlined.GetTextWidth(text), inkRight + 1) << "the advances alone would do";
  outlined.Unload();
}

// The shadow is drawn first, in black, so it shows only over a lighter background.
TEST_F(FontDrawTest, ShadowLiesUnderTheTextAtItsOffset) {
  font_.shadow = true;
  font_.shadowOffset = TPoint(3, 2);
  const TImage drawn = Frame([&] {
    renderer_->DrawBox({0, 0, kWidth, kHeight}, 0x808080, 1);
    Draw("Shade", 6, 3);
  });
  ExpectImagesNear(drawn, Expected({{"Shade", 9, 5, 0x000000}, {"Shade", 6, 3, 0xFFFFFF}}, 1, {128, 128, 128}), 1);
}

TEST_F(FontDrawTest, LostPageIsRecreatedAndGlyphsRenderedAgain) {
  Frame([&] { Draw("Lost", 6, 3); });
  font_.GetAtlasPage().DeleteTexture();
  const TImage drawn = Frame([&] { Draw("Lost", 6, 3); });
  ExpectImagesNear(drawn, Expected({{"Lost", 6, 3, 0xFFFFFF}}), 1);
}

/// A game's font shader that paints each glyph's number into red, its coverage into blue.
const char* const kNumberVertex = R"(
attribute vec2 position;
attribute vec2 uv;
attribute float vertexId;
uniform mat4 mvp_mat;
varying vec2 v_uv;
varying float v_id;
void main() {
  v_uv = uv;
  v_id = vertexId;
  gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
})";
const char* const kNumberFragment = R"(
precision highp float;
uniform sampler2D texel;
varying vec2 v_uv;
varying float v_id;
void main() { gl_FragColor = vec4(v_id / 255.0, 0.0, 1.0, 1.0) * texture2D(texel, v_uv).a; })";

/// The font shader and its numbers, as a script sets them.
class TFontShaderSettings : public TScriptGraphicsSettings {
public:
  int32_t GetFontShaderId() const override { return id; }
  const std::vector<int32_t>& GetFontShaderIndices() const override { return indices; }
  const std::vector<float>& GetSceneMatrix() const override { return none; }
  const std::vector<float>& GetTextMatrix() const override { return none; }
  int32_t id = 0;
  std::vector<int32_t> indices;
  std::vector<float> none;
};

/// The largest value of each channel in the columns [x0, x1).
TPixel Brightest(const TImage& image, int x0, int x1) {
  TPixel most{0, 0, 0};
  for (int y = 0; y < image.height; ++y)
    for (int x = x0; x < x1; ++x)
      for (int k = 0; k < 3; ++k) most[k] = std::max(most[k], image.At(x, y)[k]);
  return most;
}

TEST_F(FontDrawTest, GameFontShaderGetsEachGlyphsNumber) {
  std::unique_ptr<TShader> shader(gGraphicsSubSystem->CreateShader());
  ASSERT_TRUE(shader->CompileRuntime(kNumberFragment, kNumberVertex, false));
  gRendererShared.compiledShaders.push_back(std::move(shader));
  TFontShaderSettings settings;
  renderer_->SetScriptGraphicsSettings(&settings);
  struct Case {
    const char* name;
    int32_t id;
    std::vector<int32_t> indices;
    TPixel first;
    TPixel second;
  };
  const Case cases[] = {
      {"a number for each glyph", 1, {40, 200}, {40, 0, 255}, {200, 0, 255}},
      {"the last number for the glyphs past the list", 1, {90}, {90, 0, 255}, {90, 0, 255}},
      {"no numbers", 1, {}, {0, 0, 255}, {0, 0, 255}},
      {"an id beyond the shaders", 2, {40}, {255, 255, 255}, {255, 255, 255}},
      {"no shader", 0, {40}, {255, 255, 255}, {255, 255, 255}},
  };
  // The space keeps the two glyphs apart.
  const int middle = 6 + reference_.at('A').advance + reference_.at(' ').advance / 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.id = c.id;
    settings.indices = c.indices;
    const TImage drawn = Frame([&] { Draw("A B", 6, 3); });
    EXPECT_EQ(Brightest(drawn, 0, middle), c.first);
    EXPECT_EQ(Brightest(drawn, middle, kWidth), c.second);
  }
}

}  // namespace
