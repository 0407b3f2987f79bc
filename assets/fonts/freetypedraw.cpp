// Drawing UTF-8 text from a font's atlas page: one quad per glyph, one upload and one indexed draw
// per colour run.
#include "assets/fonts/freetypefont.h"

#include "base/matrix.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/scriptgraphics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFloatsPerQuad = 8;
// Four vertices of four 4-byte floats, x, y, u and v, make 64 bytes a quad; the fifth float for
// the game's shader makes it 80. Both must match the strides in DeclareLayout and the floats
// written by InterleaveVertices.
constexpr int kQuadBytes = 4 * 16;
constexpr int kGameQuadBytes = 4 * 20;
constexpr int kCacheBufferBytes = 20000;

bool IsLineBreak(uint32_t ch) { return ch == 10 || ch == 13; }
bool IsBlank(uint32_t ch) { return ch == 9 || ch == 32; }

// Needs pos < end, because the lead byte is read before any test. ASCII returns at once; for other
// bytes the decoder gets the position after the lead and the end of the text.
uint32_t NextCodePoint(const unsigned char*& pos, const unsigned char* end) {
  unsigned char lead = *pos++;
  if (lead < 0x80) return lead;
  return DecodeUTF8Sequence(lead, pos, end);
}

void SetPremultiplied(TShader& shader, const char* name, uint32_t packed, float alpha) {
  // 0.003921569 is 1/255, so a channel is brought to 0..1 and multiplied by alpha in one step, as
  // the kBlendOne source factor expects. 0x000000FF with alpha 0.5 gives red 0.5, green and blue
  // 0, and alpha 0.5.
  const float scale = alpha * 0.003921569f;
  shader.SetVec4(name, static_cast<float>(packed & 0xFF) * scale, static_cast<float>((packed >> 8) & 0xFF) * scale,
                 static_cast<float>((packed >> 16) & 0xFF) * scale, alpha);
}

/// Index of the first range that has not ended before firstCharIndex; ranges.size() when none.
size_t FirstRange(const std::vector<TTextColorRange>& ranges, size_t firstCharIndex) {
  // The comparison is strict, so a range that ends exactly at firstCharIndex is still returned;
  // DrawColourRuns closes it with an empty run at the first character. The scan expects the ranges
  // in ascending order.
  size_t k = 0;
  while (k < ranges.size() && ranges[k].end < firstCharIndex) ++k;
  return k;
}

/// The game's font shader while a script names one that exists; null otherwise.
TShader* GameFontShader(const TRenderer& renderer) {
  const TScriptGraphicsSettings* settings = renderer.GetScriptGraphicsSettings();
  if (!settings) return nullptr;
  const int32_t id = settings->GetFontShaderId();
  const auto& shaders = gRendererShared.compiledShaders;
  if (id < 1 || id > static_cast<int32_t>(shaders.size())) return nullptr;
  return shaders[static_cast<size_t>(id - 1)].get();
}

/// The game's font shader also gets each glyph's number as "vertexId".
void DeclareLayout(TShader& shader, bool withIds) {
  const int stride = withIds ? 20 : 16;
  const TVertexAttribute position{shader.GetAttributeLocation("position"), 0, stride, 2, 4, true};
  const TVertexAttribute uv{shader.GetAttributeLocation("uv"), 8, stride, 2, 4, true};
  if (withIds)
    gGraphicsSubSystem->SetVertexLayout(position, uv, {shader.GetAttributeLocation("vertexId"), 16, 20, 1, 4, true});
  else
    gGraphicsSubSystem->SetVertexLayout(position, uv);
}

// A quad is two triangles, six indices: first 2 and count 3 start at index 12 and draw 18. Empty
// runs are skipped here, so DrawColourRuns can flush without testing.
void DrawQuads(int first, int count) {
  if (count > 0) gGraphicsSubSystem->DrawIndexedTriangles(6 * first, 6 * count);
}

}  // namespace

TTextVertexCache::~TTextVertexCache() { delete buffer; }

void TFreetypeFont::DrawText(const std::string& text, TTextVertexCache* cache, bool singleLine,
                             const TMatrix3* transform, float x, float y, float scale) {
  if (!loaded) return;
  DrawTextRange(text.data(), text.data() + text.size(), nullptr, 0, cache, singleLine, transform, x, y, scale);
}

// One quad per byte is an upper bound, since every code point takes at least one byte. The three
// arrays grow together, so testing one is enough, and they are not shrunk for shorter texts.
void TFreetypeFont::ReserveQuads(size_t bytes) {
  const size_t floats = bytes * kFloatsPerQuad;
  if (quadPositions_.size() >= floats) return;
  quadPositions_.resize(floats);
  shadowPositions_.resize(floats);
  quadUVs_.resize(floats);
}

// Lays the text out with the same BuildQuads as a draw, at scale 1, and takes the furthest
// corners. It overwrites the shared quad arrays, so it must not run between a draw's build and its
// upload.
TSize TFreetypeFont::GetDrawnSize(const std::string& text) {
  if (!loaded || text.empty()) return TSize();
  ReserveQuads(text.size());
  const int quads = BuildQuads(text.data(), text.data() + text.size(), nullptr, 0, true, 1.0f);
  float right = 0, bottom = 0;
  for (const std::vector<float>* corners : {&quadPositions_, &shadowPositions_}) {
    if (corners == &shadowPositions_ && !shadow) break;
    for (size_t k = 0; k < static_cast<size_t>(quads) * kFloatsPerQuad; k += 2) {
      right = std::max(right, (*corners)[k]);
      // Corner heights are measured from the baseline, and maxAscent moves them to the top of the
      // line: an ascent of 22 and a corner 5 below the baseline give 27.
      bottom = std::max(bottom, (*corners)[k + 1] + static_cast<float>(maxAscent));
    }
  }
  return TSize(static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom)));
}

int TFreetypeFont::BuildQuads(const char* begin, const char* end, const std::vector<TTextColorRange>* ranges,
                              size_t firstCharIndex, bool singleLine, float scale) {
  const float pageWidth = static_cast<float>(std::max(atlasPage_.GetWidth(), 1));
  const float pageHeight = static_cast<float>(std::max(atlasPage_.GetHeight(), 1));
  const size_t noRange = ranges ? ranges->size() : 0;
  size_t range = ranges ? FirstRange(*ranges, firstCharIndex) : 0;
  bool emphasised = range < noRange && (*ranges)[range].start == firstCharIndex && (*ranges)[range].emphasis;
  float penX = 0;
  float penY = 0;
  size_t i = 0;
  int quads = 0;
  const auto* pos = reinterpret_cast<const unsigned char*>(begin);
  const auto* stop = reinterpret_cast<const unsigned char*>(end);
  while (pos < stop) {
    if (range < noRange && i + firstCharIndex == (*ranges)[range].start) emphasised = (*ranges)[range].emphasis;
    const uint32_t ch = NextCodePoint(pos, stop);
    if (IsLineBreak(ch)) {
      // With singleLine a break leaves the pen where it is, but it still counts as a character, so
      // that i keeps matching the range indices.
      if (!singleLine) {
        penX = 0;
        penY += scale * static_cast<float>(lineHeight);
      }
      ++i;
      continue;
    }
    const TFreetypeGlyph& g = emphasised ? GetEmphasisGlyph(ch) : GetGlyph(ch);
    ++i;
    if (range < noRange && i + firstCharIndex >= (*ranges)[range].end) {
      ++range;
      emphasised = false;
    }
    // Blanks make no quad and only move the pen. Quad numbers therefore run over the visible
    // glyphs alone, and DrawColourRuns has to skip the same characters when it counts.
    if (!IsBlank(ch)) {
      const float left = penX + scale * static_cast<float>(g.bearingX);
      const float right = left + scale * static_cast<float>(g.x1 - g.x0);
      const float top = penY - scale * static_cast<float>(g.bearingY);
      const float bottom = top + scale * static_cast<float>(g.y1 - g.y0);
      float* p = &quadPositions_[static_cast<size_t>(quads) * kFloatsPerQuad];
      const float corners[kFloatsPerQuad] = {left, top, right, top, right, bottom, left, bottom};
      const float shiftX = scale * static_cast<float>(shadowOffset.x);
      const float shiftY = scale * static_cast<float>(shadowOffset.y);
      float* s = &shadowPositions_[static_cast<size_t>(quads) * kFloatsPerQuad];
      for (int k = 0; k < kFloatsPerQuad; k += 2) {
        p[k] = corners[k];
        p[k + 1] = corners[k + 1];
        s[k] = corners[k] + shiftX;
        s[k + 1] = corners[k + 1] + shiftY;
      }
      // The bitmaps lie bottom row first, so the top of the quad samples the higher v.
      const float uLeft = static_cast<float>(g.x0) / pageWidth;
      const float uRight = uLeft + static_cast<float>(g.x1 - g.x0) / pageWidth;
      const float vBottom = static_cast<float>(g.y0) / pageHeight;
      const float vTop = vBottom + static_cast<float>(g.y1 - g.y0) / pageHeight;
      const float uv[kFloatsPerQuad] = {uLeft, vTop, uRight, vTop, uRight, vBottom, uLeft, vBottom};
      std::copy(uv, uv + kFloatsPerQuad, &quadUVs_[static_cast<size_t>(quads) * kFloatsPerQuad]);
      ++quads;
    }
    penX += scale * static_cast<float>(letterSpacing + g.advance);
  }
  return quads;
}

// Refills vertexScratch_ on each call, so the shadow pass uploads before the text pass comes here.
// v / 4 is the quad's number: three quads with the ids 7 and 9 get 7, 9 and 9.
void TFreetypeFont::InterleaveVertices(const std::vector<float>& positions, int quads,
                                       const std::vector<int32_t>* glyphIds) {
  const size_t floats = glyphIds ? 5 : 4;
  vertexScratch_.resize(static_cast<size_t>(quads) * 4 * floats);
  for (size_t v = 0; v < static_cast<size_t>(quads) * 4; ++v) {
    float* out = &vertexScratch_[v * floats];
    out[0] = positions[v * 2];
    out[1] = positions[v * 2 + 1];
    out[2] = quadUVs_[v * 2];
    out[3] = quadUVs_[v * 2 + 1];
    // Glyphs past the end of the list take its last number.
    if (glyphIds)
      out[4] = glyphIds->empty() ? 0.0f : static_cast<float>((*glyphIds)[std::min(v / 4, glyphIds->size() - 1)]);
  }
}

void TFreetypeFont::SetTextColour(TShader& shader, uint32_t packed) const {
  SetPremultiplied(shader, "color", packed, alpha);
}

// Walks the text again and draws each stretch once its colour ends; drawn is the first quad not
// yet drawn, counted the number of quads passed. The caller must have set the font's colour
// already. For "abcd" with a range [1, 3), a is drawn at j = 1 in the font's colour, bc at j = 3
// in the range's colour, and d after the loop in the font's colour again.
void TFreetypeFont::DrawColourRuns(TShader& shader, const char* begin, const char* end,
                                   const std::vector<TTextColorRange>& ranges, size_t firstCharIndex, int quads) {
  size_t range = FirstRange(ranges, firstCharIndex);
  bool beforeStart = range < ranges.size() && ranges[range].start != firstCharIndex;
  const auto relative = [firstCharIndex](size_t index) {
    // Signed, because a range may begin before this piece of the text: a start of 5 with
    // firstCharIndex 8 gives -3, where an unsigned subtraction would wrap to a huge number.
    return static_cast<int64_t>(index) - static_cast<int64_t>(firstCharIndex);
  };
  int drawn = 0;
  int counted = 0;
  int64_t j = 0;
  const auto* pos = reinterpret_cast<const unsigned char*>(begin);
  const auto* stop = reinterpret_cast<const unsigned char*>(end);
  while (pos < stop) {
    const uint32_t ch = NextCodePoint(pos, stop);
    if (range < ranges.size()) {
      if (beforeStart && j >= relative(ranges[range].start)) {
        DrawQuads(drawn, counted - drawn);
        drawn = counted;
        beforeStart = false;
      }
      if (j >= relative(ranges[range].end)) {
        SetTextColour(shader, ranges[range].colour);
        DrawQuads(drawn, counted - drawn);
        drawn = counted;
        SetTextColour(shader, colour);
        ++range;
        beforeStart = range < ranges.size() && j < relative(ranges[range].start);
      }
    }
    if (!IsLineBreak(ch) && !IsBlank(ch)) ++counted;
    ++j;
  }
  // The loop closes a range only on meeting a character past it, so one that reaches the end of
  // the text is still open here: with five characters and a range [2, 5), the loop ends at j = 5.
  const bool endsInside =
      range < ranges.size() && relative(ranges[range].start) <= j && j <= relative(ranges[range].end);
  SetTextColour(shader, endsInside ? ranges[range].colour : colour);
  DrawQuads(drawn, quads - drawn);
}

void TFreetypeFont::DrawTextRange(const char* begin, const char* end, const std::vector<TTextColorRange>* ranges,
                                  size_t firstCharIndex, TTextVertexCache* cache, bool singleLine,
                                  const TMatrix3* transform, float x, float y, float scale) {
  TGraphicsSubSystem* backEnd = gGraphicsSubSystem;
  TRenderer* renderer = gRenderer;
  if (!backEnd || !renderer || !begin || end < begin) return;
  TTexture* page = atlasPage_.GetTexture();
  if (!page || !page->IsValid()) {
    // A lost device took the page with it; every glyph is rendered again on demand.
    atlasPage_.CreateTexture(atlasWidth, atlasHeight);
    glyphs_.clear();
    // Emphasis glyphs lie in this font's page too, so their records are just as stale once the
    // page is new.
    if (emphasis) emphasis->glyphs_.clear();
    atlasFull = false;
  }
  if (lcd) {
    x = std::floor(x);
    y = std::floor(y);
  }
  backEnd->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendSameAsColor, kBlendSameAsColor);
  ReserveQuads(static_cast<size_t>(end - begin));
  if (atlasPage_.GetTexture()) atlasPage_.GetTexture()->Bind(0);

  // The cache is not compared with the text or the scale, so its owner must call Clear when either
  // changes. x and y may differ from draw to draw, because the vertices are built from (0, 0) and
  // the position is passed apart from them.
  const bool reuseCache = cache && cache->count != 0;
  const int quads =
      reuseCache ? cache->count / kFloatsPerQuad : BuildQuads(begin, end, ranges, firstCharIndex, singleLine, scale);
  if (quads == 0) return;
  // Glyphs built after the bind may have created the page.
  if (atlasPage_.GetTexture()) atlasPage_.GetTexture()->Bind(0);

  const float baseline = y + scale * static_cast<float>(maxAscent);
  renderer->EnsureQuadIndices(quads);
  TShader* shader = nullptr;
  TShader* gameShader = lcd ? nullptr : GameFontShader(*renderer);
  if (lcd) {
    shader = &renderer->GetLcdTextShader();
    shader->Use();
    SetPremultiplied(*shader, "bg", backgroundColour, 1.0f);
    shader->SetVec2("offset", std::floor(x), std::floor(baseline));
  } else {
    renderer->SetViewOffset(x, baseline);
    renderer->GetTexturedShader().Use();
    shader = gameShader ? gameShader : outline ? &renderer->GetOutlineTextShader() : &renderer->GetTexturedShader();
    if (outline) {
      shader->Use();
      SetPremultiplied(*shader, "borderColor", outlineColour, alpha);
    }
  }
  TMatrix4 mvp = renderer->GetProjection();
  if (transform) mvp = transform->ToMatrix4() * mvp;

  // A reused cache holds no shadow positions, so a cached text goes without its shadow.
  if (shadow && !reuseCache) {
    TShader& plain = renderer->GetTexturedShader();
    plain.Use();
    plain.SetInt("texel", 0);
    plain.SetVec4("color", 0, 0, 0, alpha);
    plain.SetMat4("mvp_mat", mvp.m);
    if (TBuffer* buffer = renderer->NextVertexBuffer()) {
      InterleaveVertices(shadowPositions_, quads, nullptr);
      buffer->Upload(quads * kQuadBytes, vertexScratch_.data());
      DeclareLayout(plain, false);
      DrawQuads(0, quads);
    }
  }

  // Put in use again, because the shadow pass leaves the plain shader active.
  shader->Use();
  shader->SetMat4("mvp_mat", mvp.m);
  shader->SetInt("texel", 0);
  SetTextColour(*shader, colour);
  shader->BindTextures();
  TBuffer* target = nullptr;
  if (cache) {
    if (!cache->buffer) cache->buffer = backEnd->CreateBuffer(false, true, kCacheBufferBytes);
    target = cache->buffer;
  } else {
    target = renderer->NextVertexBuffer();
  }
  if (target) {
    if (reuseCache) {
      target->Bind();
    } else {
      // GameFontShader finds a shader only through these settings, so the five-float vertices and
      // kGameQuadBytes go together.
      const TScriptGraphicsSettings* settings = gameShader ? renderer->GetScriptGraphicsSettings() : nullptr;
      InterleaveVertices(quadPositions_, quads, settings ? &settings->GetFontShaderIndices() : nullptr);
      target->UploadC(quads * (gameShader ? kGameQuadBytes : kQuadBytes), vertexScratch_.data());
      // Stored in floats: 3 quads are kept as 24, and the next draw divides by 8 to get 3 back.
      if (cache) cache->count = quads * kFloatsPerQuad;
    }
    DeclareLayout(*shader, gameShader != nullptr);
    if (ranges && !ranges->empty())
      DrawColourRuns(*shader, begin, end, *ranges, firstCharIndex, quads);
    else
      DrawQuads(0, quads);
  }
  backEnd->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendSameAsColor, kBlendSameAsColor);
  // Only the path without LCD moved the view offset; the LCD shader got its position as a uniform.
  if (!lcd) renderer->SetViewOffset(0, 0);
}
