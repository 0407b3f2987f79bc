// Glyph pixels read back from the atlas page against FreeType's own bitmaps, and the recycling
// of a page.
#include "assets/fonts/freetypefont.h"
#include "graphics/gles/glsubsystem.h"
#include "graphics/gles/gltexture.h"
#include "tests/assets/fonts/fontreference.h"
#include "tests/graphics/gles/glcontext.h"
#include "tests/support/support.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Has TFreetypeFont render glyphs into its atlas page, reads the page back from the GPU and
// compares the texels with expected bitmaps, mostly FreeType's own from RenderReference. Each test
// gets a fresh GL context, graphics subsystem and font, and loads the font before asking for
// glyphs. GetGlyph puts a glyph on the page on demand, so it has to run before ReadPage. Glyph
// boxes are half-open and their page rows run bottom up, while the expected bitmaps run top down,
// so the comparisons flip the row.
class FontAtlasTest : public ::testing::Test {
protected:
  // The context comes first because the subsystem's Init needs a current one. A fatal failure here
  // skips the test body, but TearDown still runs.
  void SetUp() override {
    context_ = std::make_unique<TGLTestContext>(64, 64);
    ASSERT_EQ(context_->Error(), "");
    gGraphicsSubSystem = new TGraphicsSubSystemGL(nullptr);
    ASSERT_TRUE(gGraphicsSubSystem->Init());
  }
  void TearDown() override {
    // The font goes while the subsystem and the context still exist, and the context goes last: GL
    // objects can only be deleted while a context is current.
    font_.reset();
    delete gGraphicsSubSystem;
    gGraphicsSubSystem = nullptr;
    context_.reset();
  }

  /// The whole page as RGBA, row 0 first.
  std::vector<uint8_t> ReadPage() {
    TSpritePartTexture& page = font_->GetAtlasPage();
    auto* texture = dynamic_cast<TTextureGL*>(page.GetTexture());
    std::vector<uint8_t> pixels(static_cast<size_t>(page.GetWidth()) * page.GetHeight() * 4);
    // Without a GL texture the result is all zeros but still of full size, so callers can index
    // it.
    if (!texture) return pixels;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    // OpenGL ES can't read a texture directly, so the page is attached to a temporary framebuffer
    // and read through that. The earlier binding is put back afterwards, so later drawing goes
    // where it did before.
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->GetName(), 0);
    // RGBA bytes make each row a multiple of 4 long, so the default pack alignment adds no padding
    // and the rows lie tightly in the vector.
    glReadPixels(0, 0, page.GetWidth(), page.GetHeight(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
  }

  /// The glyph's metrics and its page pixels (every channel the coverage) equal the reference.
  void ExpectGlyphAsReference(uint32_t code, const TReferenceGlyph& expected) {
    SCOPED_TRACE("code " + std::to_string(code));
    const TFreetypeGlyph& glyph = font_->GetGlyph(code);
    EXPECT_EQ(glyph.code, static_cast<int32_t>(code));
    EXPECT_EQ(glyph.advance, expected.advance);
    EXPECT_EQ(glyph.bearingX, expected.bearingX);
    EXPECT_EQ(glyph.bearingY, expected.bearingY);
    // The sizes are fatal checks because the loops below index the page by the expected size. They
    // leave only this helper; the calling test goes on.
    ASSERT_EQ(glyph.x1 - glyph.x0, expected.width);
    ASSERT_EQ(glyph.y1 - glyph.y0, expected.rows);
    std::vector<uint8_t> page = ReadPage();
    int pageWidth = font_->GetAtlasPage().GetWidth();
    int mismatches = 0;
    for (int r = 0; r < expected.rows; ++r) {
      // Flips the row: with 20 rows and y0 = 5, r = 0 reads page row 24 and r = 19 reads page row
      // 5.
      int pageRow = glyph.y0 + expected.rows - 1 - r;
      for (int x = 0; x < expected.width; ++x) {
        uint8_t coverage = expected.pixels[static_cast<size_t>(r) * expected.width + x];
        const uint8_t* texel = &page[(static_cast<size_t>(pageRow) * pageWidth + glyph.x0 + x) * 4];
        for (int c = 0; c < 4; ++c) mismatches += texel[c] != coverage;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }

  // The size must equal the one given to RenderReference, or neither metrics nor pixels can match.
  void LoadDejaVu(float size, bool outline = false) {
    ASSERT_TRUE(font_->Load(FromUTF8(kDejaVuSans), 0xFFFFFF, outline, 0xFF, false, TPoint(), size, 2));
  }

  /// The glyph's page texel at (x, y) of its bitmap, row 0 the bottom one.
  static const uint8_t* Texel(const std::vector<uint8_t>& page, int pageWidth, const TFreetypeGlyph& glyph,
                              int x, int y) {
    // There is no range check: x and y must lie inside the glyph's box.
    return &page[(static_cast<size_t>(glyph.y0 + y) * pageWidth + glyph.x0 + x) * 4];
  }

  std::unique_ptr<TGLTestContext> context_;
  // Made with the fixture, before SetUp, so a test can set the atlas size before it loads a font.
  std::unique_ptr<TFreetypeFont> font_ = std::make_unique<TFreetypeFont>();
};

TEST_F(FontAtlasTest, GlyphPixelsAndWidthsEqualFreetypeOwnRendering) {
  // Letters with descenders, an accent above the ascent, a sign outside Latin-1 and punctuation.
  const std::string text = "Ag\xC3\x85j\xE2\x82\xAC W,%";
  // The 12 bytes of the text decode to these 9 codes: C3 85 is U+00C5 and E2 82 AC is U+20AC.
  const std::vector<uint32_t> codes = {'A', 'g', 0xC5, 'j', 0x20AC, ' ', 'W', ',', '%'};
  auto reference = RenderReference(30, codes);
  // A code missing from the reference would otherwise be inserted as an empty glyph by
  // reference[code] below.
  ASSERT_EQ(reference.size(), codes.size());
  LoadDejaVu(30);
  int advances = 0;
  for (uint32_t code : codes) {
    ExpectGlyphAsReference(code, reference[code]);
    advances += reference[code].advance;
  }
  EXPECT_EQ(font_->GetTextWidth(text), advances);
  font_->letterSpacing = 3;
  // The spacing counts once per character, the last included, and not per byte: 9 characters add
  // 27 pixels.
  EXPECT_EQ(font_->GetTextWidth(text), advances + 3 * static_cast<int>(codes.size()));

  // A page far from full keeps its glyphs over a frame.
  size_t glyphs = font_->GetGlyphCount();
  font_->UpdateAtlas();
  EXPECT_EQ(font_->GetGlyphCount(), glyphs);
  ExpectGlyphAsReference('g', reference['g']);
}

TEST_F(FontAtlasTest, FullOrNearlyFullPageIsRecycledAndRedrawnRight) {
  auto reference = RenderReference(30, {'A', 'g'});
  ASSERT_EQ(reference.size(), 2u);
  // A page exactly the size of one placed 'A' with its gap: more than 90 % used, nothing more fits.
  font_->atlasWidth = reference['A'].width + 1;
  font_->atlasHeight = reference['A'].rows + 1;
  LoadDejaVu(30);
  ExpectGlyphAsReference('A', reference['A']);
  // The 'A' fitted, so the page isn't flagged as full; UpdateAtlas must recycle it for being
  // nearly full alone.
  EXPECT_FALSE(font_->atlasFull);

  font_->UpdateAtlas();
  EXPECT_EQ(font_->GetGlyphCount(), 0u);
  EXPECT_EQ(font_->GetAtlasPage().GetUsedArea(), 0);

  ExpectGlyphAsReference('A', reference['A']);
  // With the 'A' back on the page there is no room for 'g': it gets an empty box but keeps its
  // true advance, so text still measures right. The reference is read before the next UpdateAtlas,
  // which drops the page's glyphs.
  const TFreetypeGlyph& g = font_->GetGlyph('g');
  EXPECT_TRUE(font_->atlasFull);
  EXPECT_EQ(g.x1, g.x0);
  EXPECT_EQ(g.y1, g.y0);
  EXPECT_EQ(g.advance, reference['g'].advance);

  // This must also forget the empty 'g', or GetGlyph would go on returning it instead of rendering
  // the letter.
  font_->UpdateAtlas();
  EXPECT_FALSE(font_->atlasFull);
  ExpectGlyphAsReference('g', reference['g']);
}

TEST_F(FontAtlasTest, ReloadStartsFromAnEmptyPage) {
  auto reference = RenderReference(20, {'W'});
  ASSERT_EQ(reference.size(), 1u);
  LoadDejaVu(30);
  // These two leave pixels of size 30 on the page for the reload to get rid of.
  font_->GetGlyph('W');
  font_->GetGlyph('A');
  LoadDejaVu(20);
  EXPECT_EQ(font_->GetGlyphCount(), 0u);
  EXPECT_EQ(font_->GetAtlasPage().GetUsedArea(), 0);
  ExpectGlyphAsReference('W', reference['W']);
  // The rest of the page holds no glyph pixels of the earlier size.
  std::vector<uint8_t> page = ReadPage();
  const TFreetypeGlyph& w = font_->GetGlyph('W');
  int stray = 0;
  int pageWidth = font_->GetAtlasPage().GetWidth();
  // Four bytes make a texel: on a page 256 wide, i = 2056 is texel 514, at x = 2, y = 2.
  for (size_t i = 0; i < page.size(); i += 4) {
    int x = static_cast<int>(i / 4) % pageWidth;
    int y = static_cast<int>(i / 4) / pageWidth;
    bool inW = x >= w.x0 && x < w.x1 && y >= w.y0 && y < w.y1;
    // Alpha is enough here, since a plain glyph has its coverage in all four channels.
    stray += !inW && page[i + 3] != 0;
  }
  EXPECT_EQ(stray, 0);
}

// A BDF font's glyphs are 1-bit bitmaps, rows of a byte each here: read as 8-bit rows they
// were read past their end. Each row below is one glyph's, as the file gives it.
TEST_F(FontAtlasTest, OneBitBitmapGlyphsShowTheirBits) {
  struct Case {
    uint32_t code;
    int width;
    std::vector<const char*> rows;
  };
  // A row takes a whole byte even for the 3 pixel wide 'i': 40 is 0100 0000, so only its middle
  // pixel is set.
  const std::vector<Case> cases = {{'A', 8, {"18", "24", "42", "7E", "42", "42", "42", "00"}},
                                   {'i', 3, {"40", "00", "C0", "40", "40", "40", "E0", "00"}}};
  // The number after CHARS has to equal the number of cases.
  std::string bdf =
      "STARTFONT 2.1\nFONT -test-bits-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
      "FONTBOUNDINGBOX 8 8 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 7\nFONT_DESCENT 1\nENDPROPERTIES\n"
      "CHARS 2\n";
  for (const Case& c : cases) {
    // For 'A' this gives BBX 8 8 0 -1: 8 columns and 8 rows, the lowest one row below the
    // baseline, as FONT_DESCENT 1 says.
    bdf += "STARTCHAR c" + std::to_string(c.code) + "\nENCODING " + std::to_string(c.code) +
           "\nSWIDTH 1000 0\nDWIDTH " + std::to_string(c.width + 1) + " 0\nBBX " + std::to_string(c.width) +
           " 8 0 -1\nBITMAP\n";
    for (const char* row : c.rows) bdf += std::string(row) + "\n";
    bdf += "ENDCHAR\n";
  }
  bdf += "ENDFONT\n";
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("bits.bdf"), bdf);
  // The size has to be the font's own 8 pixels, as FreeType doesn't scale bitmap fonts.
  ASSERT_TRUE(font_->Load(FromUTF8(dir.File("bits.bdf")), 0xFFFFFF, false, 0xFF, false, TPoint(), 8, 2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const TFreetypeGlyph& glyph = font_->GetGlyph(c.code);
    ASSERT_EQ(glyph.x1 - glyph.x0, c.width);
    ASSERT_EQ(glyph.y1 - glyph.y0, 8);
    std::vector<uint8_t> page = ReadPage();
    int mismatches = 0;
    for (int r = 0; r < 8; ++r) {
      const unsigned bits = static_cast<unsigned>(std::stoul(c.rows[static_cast<size_t>(r)], nullptr, 16));
      for (int x = 0; x < c.width; ++x) {
        // The highest bit is the leftmost pixel: 18 is 0001 1000, which sets x = 3 and x = 4.
        const uint8_t expected = (bits >> (7 - x)) & 1 ? 255 : 0;
        const uint8_t* texel = Texel(page, font_->GetAtlasPage().GetWidth(), glyph, x, 7 - r);
        for (int channel = 0; channel < 4; ++channel) mismatches += texel[channel] != expected;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(FontAtlasTest, LcdGlyphsEqualFreetypeSubpixelRendering) {
  const std::vector<uint32_t> codes = {'A', 'g', 'W'};
  auto reference = RenderReference(30, codes, true);
  ASSERT_EQ(reference.size(), codes.size());
  LoadDejaVu(30);
  // Set before the first GetGlyph, since a glyph is rendered when it is first asked for.
  font_->lcd = true;
  for (uint32_t code : codes) {
    SCOPED_TRACE(code);
    const TReferenceGlyph& expected = reference[code];
    const TFreetypeGlyph& glyph = font_->GetGlyph(code);
    EXPECT_EQ(glyph.advance, expected.advance);
    // The reference width counts subpixels, three to a pixel: 63 of them make a glyph 21 wide.
    ASSERT_EQ(glyph.x1 - glyph.x0, expected.width / 3);
    ASSERT_EQ(glyph.y1 - glyph.y0, expected.rows);
    std::vector<uint8_t> page = ReadPage();
    int mismatches = 0;
    for (int r = 0; r < expected.rows; ++r) {
      for (int x = 0; x < expected.width / 3; ++x) {
        const uint8_t* rgb = &expected.pixels[static_cast<size_t>(r) * expected.width + 3 * x];
        const uint8_t* texel = Texel(page, font_->GetAtlasPage().GetWidth(), glyph, x, expected.rows - 1 - r);
        // Alpha is the mean of the three, rounded down: 255, 128 and 0 give 127.
        uint8_t alpha = static_cast<uint8_t>((rgb[0] + rgb[1] + rgb[2]) / 3);
        mismatches += texel[0] != rgb[0] || texel[1] != rgb[1] || texel[2] != rgb[2] || texel[3] != alpha;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(FontAtlasTest, OutlinedGlyphsCarryTheFillInRedAndTheBorderInGreen) {
  auto reference = RenderReference(30, {'I', 'o'});
  ASSERT_EQ(reference.size(), 2u);
  LoadDejaVu(30, true);
  for (uint32_t code : {'I', 'o'}) {
    SCOPED_TRACE(code);
    const TReferenceGlyph& plain = reference[code];
    const TFreetypeGlyph& glyph = font_->GetGlyph(code);
    EXPECT_EQ(glyph.advance, plain.advance);
    int width = glyph.x1 - glyph.x0;
    int height = glyph.y1 - glyph.y0;
    // A border of radius 2 on each side, and the box's one extra column and row at most.
    ASSERT_GE(width, plain.width + 4);
    ASSERT_LE(width, plain.width + 6);
    ASSERT_GE(height, plain.rows + 4);
    ASSERT_LE(height, plain.rows + 6);
    std::vector<uint8_t> page = ReadPage();
    int pageWidth = font_->GetAtlasPage().GetWidth();
    // The fill is FreeType's own gray bitmap, set inside the border.
    bool matched = false;
    // Where the fill sits in the larger box isn't known exactly, so each offset is tried until one
    // makes the whole red channel agree, zeros around the fill included.
    for (int dy = 0; dy + plain.rows <= height && !matched; ++dy) {
      for (int dx = 0; dx + plain.width <= width && !matched; ++dx) {
        bool same = true;
        for (int y = 0; y < height && same; ++y) {
          for (int x = 0; x < width && same; ++x) {
            int px = x - dx;
            // Flips the row: with 22 rows and dy = 2, y = 2 is the bottom row 21 and y = 23 the
            // top row 0.
            int row = plain.rows - 1 - (y - dy);
            bool inside = px >= 0 && px < plain.width && row >= 0 && row < plain.rows;
            uint8_t fill = inside ? plain.pixels[static_cast<size_t>(row) * plain.width + px] : 0;
            same = Texel(page, pageWidth, glyph, x, y)[0] == fill;
          }
        }
        matched = same;
      }
    }
    EXPECT_TRUE(matched);
    int border = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint8_t* t = Texel(page, pageWidth, glyph, x, y);
        EXPECT_EQ(t[2], 0);
        // Alpha has to cover both fill and border, whichever is stronger at the texel.
        EXPECT_GE(t[3], std::max(t[0], t[1]));
        border += t[1] > 0 && t[0] == 0;
      }
    }
    // The bound is the perimeter of the plain box, 50 texels for one of 3 x 22, so a missing or
    // very thin border fails.
    EXPECT_GT(border, 2 * (plain.width + plain.rows));
  }
  // The outline leaves the space without metrics: it advances 30 x 5/21 pixels.
  EXPECT_EQ(font_->GetGlyph(' ').advance, 7);
  // The border adds nothing to the advances, and the text width uses the same 7 pixels for the
  // space (150 / 21 is about 7.14).
  EXPECT_EQ(font_->GetTextWidth("I I"), 2 * reference['I'].advance + 7);
}

}  // namespace
