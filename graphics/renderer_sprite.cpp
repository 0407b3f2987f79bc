// Atlas sprites drawn whole or by a source rectangle, and the batches that collect their quads.
#include "graphics/atlas.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/renderershaders.h"
#include "graphics/shaderdrawcallback.h"

#include <algorithm>
#include <cstring>

// How a part's texture is addressed.
struct TPartTexture {
  // A size of 1 keeps the divisions by width and height defined when no texture could be bound.
  float width = 1;
  float height = 1;
  // True when texture coordinates must be worked out from the part's place on a page; false lets
  // DrawSprite take the whole texture.
  bool onPage = false;
  /// A render target's texture whose first row is the picture's bottom one.
  bool rowsFromBottom = false;
  TTexture* texture = nullptr;  ///< the page's; null for a part's own framebuffer

  // Mirrors a row coordinate for such textures: 0.25 becomes 0.75. Callers pass each v through
  // here.
  float V(float v) const { return rowsFromBottom ? 1.0f - v : v; }
};

namespace {

// Binds a part's page texture (or its own framebuffer's colour texture) on unit 0.
TPartTexture BindPartTexture(const TAtlasPart& part) {
  TPartTexture size;
  // A valid page index wins over the part's own framebuffer. If that page has no texture, nothing
  // is bound and the defaults are returned.
  if (part.pageIndex >= 0 && part.pageIndex < GetAtlasPageCount()) {
    const auto& holder = gAtlas.pages[static_cast<size_t>(part.pageIndex)]->texture;
    if (holder && holder->texture) {
      holder->texture->Bind(0);
      size = {static_cast<float>(holder->width), static_cast<float>(holder->height), true, false,
              holder->texture.get()};
    }
  } else if (part.ownFramebuffer) {
    part.ownFramebuffer->BindColorTexture(0);
    size = {static_cast<float>(part.pageRight - part.pageLeft),
            static_cast<float>(part.pageBottom - part.pageTop), false, !gGraphicsSubSystem->upsideDown};
  }
  return size;
}

// A quad of a shader with a script draw callback goes to the script instead of the GPU.
bool HandOverQuad(TShaderDrawCallback* callback, const TShader& shader, const float* vertices,
                  const TPartTexture& texture) {
  // Returns true when the script took the quad, and the caller must then not draw it. For a part
  // with its own framebuffer the script gets a null texture.
  if (!callback || shader.drawCallbackName.empty()) return false;
  callback->RunDrawCallback(shader.drawCallbackName, vertices, static_cast<int32_t>(texture.width),
                            static_cast<int32_t>(texture.height), texture.texture);
  return true;
}

// Writes one vertex of four floats, position then texture coordinate, which matches the 16-byte
// stride of the batch layout. The third component of 1 lets the matrix move the point as well as
// turn and scale it.
void Corner(const TMatrix3& transform, float x, float y, float u, float v, float* out) {
  const TVector3 p = TVector3(x, y, 1) * transform;
  out[0] = p.x;
  out[1] = p.y;
  out[2] = u;
  out[3] = v;
}

// The four corners top-left, top-right, bottom-right, bottom-left with their texture corners.
void SpriteQuad(const TMatrix3& transform, float xa, float ya, float xb, float yb, float uLeft,
                float vTop, float uRight, float vBottom, float* out) {
  // Fills 16 floats. For a flipped sprite xa lies to the right of xb while the texture corners
  // stay in order, and that mirrors the picture.
  Corner(transform, xa, ya, uLeft, vTop, out);
  Corner(transform, xb, ya, uRight, vTop, out + 4);
  Corner(transform, xb, yb, uRight, vBottom, out + 8);
  Corner(transform, xa, yb, uLeft, vBottom, out + 12);
}

}  // namespace

// Prepares a valid custom shader completely, including its textures and native callback; a null or
// invalid one falls back to the textured shader. DrawSpriteNineRect calls this once for all parts,
// so the native callback runs once there too.
TShader& TRenderer::SpriteShader(TShader* shader) {
  if (shader && shader->IsValid()) {
    shader->Use();
    shader->SetMat4("mvp_mat", projection_.m);
    shader->BindTextures();
    if (shader->nativeCallback) shader->nativeCallback();
    return *shader;
  }
  return *shaders_->textured;
}

void TRenderer::SetSpriteColor(TShader& shader, uint32_t color, float alpha) {
  SetPremultipliedColor(shader, color, alpha);
  // Unit 0 is where BindPartTexture puts the part's texture.
  shader.SetInt("texel", 0);
}

// Colours are premultiplied, so the source factor is one in both modes; additive drawing only
// keeps the full destination. The blend mode is set even when a script takes the quad.
void TRenderer::DrawTexturedQuad(TShader& shader, const float* vertices, bool additive, const TPartTexture& texture) {
  gGraphicsSubSystem->SetBlendMode(kBlendOne, additive ? kBlendOne : kBlendOneMinusSrcAlpha,
                                   kBlendSameAsColor, kBlendSameAsColor);
  if (!HandOverQuad(shaderDrawCallback_, shader, vertices, texture)) DrawQuad(shader, vertices);
}

// Draws the first part only. Plain quads are collected in a run through AddToSpriteRun, and all
// others are drawn at once.
void TRenderer::DrawSprite(TAtlasSprite* sprite, const TMatrix3& transform, bool flip,
                           uint32_t color, TShader* shader, bool additive, float x, float y,
                           float width, float scale, float alpha) {
  if (!resourcesCreated_ || !sprite || sprite->parts.empty()) return;
  const TAtlasPart& part = *sprite->parts.front();
  TShader& use = SpriteShader(shader);
  // A flip mirrors inside the given width: with width 100 a part from 10 to 40 gets a = 90 and b =
  // 60.
  const float a = static_cast<float>(flip ? width - part.sourceLeft : part.sourceLeft);
  const float b = static_cast<float>(flip ? width - part.sourceRight : part.sourceRight);
  const TPartTexture texture = BindPartTexture(part);
  // The part's own rectangle of its page: the whole texture on a dedicated page.
  float uRight = 1, vBottom = 1, uLeft = 0, vTop = 0;
  if (texture.onPage) {
    // For a part 32 pixels wide at pageX 64 on a page of 256, u runs from 0.25 to 0.375.
    uLeft = part.pageX / texture.width;
    vTop = part.pageY / texture.height;
    uRight = (part.pageX + static_cast<float>(part.sourceRight - part.sourceLeft)) / texture.width;
    vBottom = (part.pageY + static_cast<float>(part.sourceBottom - part.sourceTop)) / texture.height;
  }
  float vertices[16];
  SpriteQuad(transform, x + scale * a, y + scale * static_cast<float>(part.sourceTop), x + scale * b,
             y + scale * static_cast<float>(part.sourceBottom), uLeft, texture.V(vTop), uRight,
             texture.V(vBottom), vertices);
  const void* source = texture.texture ? static_cast<const void*>(texture.texture) : part.ownFramebuffer;
  // A run is drawn later with the textured shader alone, so a quad with another shader or with a
  // callback can't join it.
  const bool plain = &use == shaders_->textured.get() && use.drawCallbackName.empty() && !use.nativeCallback;
  if (plain && source && AddToSpriteRun(source, color, alpha, additive, vertices)) return;
  SetSpriteColor(use, color, alpha);
  DrawTexturedQuad(use, vertices, additive, texture);
}

// Adds one quad to the current run. False means that nothing was stored and the caller has to draw
// the quad itself.
bool TRenderer::AddToSpriteRun(const void* source, uint32_t color, float alpha, bool additive,
                               const float* vertices) {
  TSpriteRun& run = *spriteRun_;
  // One source, colour, alpha and blend mode hold for a whole run, so a quad that differs in any
  // of them draws the collected ones first.
  if (!run.vertices.empty() &&
      !(run.source == source && run.color == color && run.alpha == alpha && run.additive == additive))
    DrawSpriteRun();
  if (run.vertices.empty()) {
    // The run is drawn before whatever reaches the GPU next, so the draw order stays.
    if (!gGraphicsSubSystem->CallBeforeNextCommand(&DrawSpriteRunOf, this)) return false;
    run.source = source;
    run.color = color;
    run.alpha = alpha;
    run.additive = additive;
  }
  // Four corners of four floats; DrawSpriteRun divides by 16 to get the number of quads back.
  run.vertices.insert(run.vertices.end(), vertices, vertices + 16);
  return true;
}

// The hook takes a plain function and a void pointer, so the renderer passed at registration is
// cast back here.
void TRenderer::DrawSpriteRunOf(void* renderer) { static_cast<TRenderer*>(renderer)->DrawSpriteRun(); }

void TRenderer::DrawSpriteRun() {
  TSpriteRun& run = *spriteRun_;
  if (run.vertices.empty()) return;
  // The hook is removed first, since the commands below would otherwise call back into this method
  // while the run is still full.
  gGraphicsSubSystem->CallBeforeNextCommand(nullptr, nullptr);
  TShader& shader = *shaders_->textured;
  SetSpriteColor(shader, run.color, run.alpha);
  gGraphicsSubSystem->SetBlendMode(kBlendOne, run.additive ? kBlendOne : kBlendOneMinusSrcAlpha, kBlendSameAsColor,
                                   kBlendSameAsColor);
  // 48 floats make 3 quads. The vertices are cleared only after the draw has read them.
  DrawQuad(shader, run.vertices.data(), static_cast<int>(run.vertices.size() / 16));
  run.vertices.clear();
}

// Stretches the src rectangle of the sprite over dst, part by part. With a batch open the quads
// are only collected, and EndLineBatch draws them.
void TRenderer::DrawSpriteNineRect(TAtlasSprite* sprite, const TMatrix3& transform, const TRect& src,
                                   const TFloatRect& dst, bool flip, uint32_t color,
                                   TShader* shader, float alpha, bool additive) {
  if (!resourcesCreated_ || !sprite || src.width <= 0 || src.height <= 0) return;
  const float sx = dst.width / static_cast<float>(src.width);
  const float sy = dst.height / static_cast<float>(src.height);
  // The bands come before the parts, and before SpriteShader makes a custom shader current,
  // because they use the colour shader.
  DrawSpriteBands(*sprite, src, dst, color, alpha);
  TShader& use = SpriteShader(shader);
  for (const auto& partPointer : sprite->parts) {
    const TAtlasPart& part = *partPointer;
    TRect c(part.sourceLeft, part.sourceTop, part.sourceRight - part.sourceLeft,
            part.sourceBottom - part.sourceTop);
    // The overlap of part and src, in sprite pixels: a part from 0 to 64 and a src from 50 to 90
    // share 50 to 64. Parts without overlap are skipped.
    const int x0 = std::max(c.x, src.x), y0 = std::max(c.y, src.y);
    const int x1 = std::min(c.x + c.width, src.x + src.width);
    const int y1 = std::min(c.y + c.height, src.y + src.height);
    if (x1 <= x0 || y1 <= y0) continue;
    // With spriteClip_ set the quad covers all of src, and the overlap only decides whether the
    // part is drawn.
    c = spriteClip_ ? src : TRect(x0, y0, x1 - x0, y1 - y0);
    // Each flagged side loses one pixel. Left and above also move the origin: 0 to 64 with both
    // left and right flagged becomes x = 1, width = 62. Positions and texture coordinates both
    // come from c, so the picture doesn't shift.
    if (part.borderFlags & kBorderRight) c.width -= 1;
    if (part.borderFlags & kBorderBelow) c.height -= 1;
    if (part.borderFlags & kBorderLeft) {
      c.x += 1;
      c.width -= 1;
    }
    if (part.borderFlags & kBorderAbove) {
      c.y += 1;
      c.height -= 1;
    }
    const TPartTexture texture = BindPartTexture(part);
    const float left = static_cast<float>(c.x - src.x), right = static_cast<float>(c.x + c.width - src.x);
    float xa = dst.x + sx * left, xb = dst.x + sx * right;
    // Measured from the right edge instead: with dst from 0 to 100 and no scaling, 10 to 30
    // becomes 90 to 70.
    if (flip) {
      xa = dst.x + dst.width - sx * left;
      xb = dst.x + dst.width - sx * right;
    }
    const float ya = dst.y + sy * static_cast<float>(c.y - src.y);
    const float yb = dst.y + sy * static_cast<float>(c.y + c.height - src.y);
    // The offset inside the part, added to its place on the page so that a trimmed quad still
    // shows its own pixels.
    const float lx = static_cast<float>(c.x - part.sourceLeft), ly = static_cast<float>(c.y - part.sourceTop);
    float vertices[16];
    SpriteQuad(transform, xa, ya, xb, yb, (part.pageX + lx) / texture.width,
               texture.V((part.pageY + ly) / texture.height),
               (part.pageX + lx + static_cast<float>(c.width)) / texture.width,
               texture.V((part.pageY + ly + static_cast<float>(c.height)) / texture.height), vertices);
    // A script callback needs every quad separately, so such shaders bypass an open batch.
    if (!batch_->on || !use.drawCallbackName.empty()) {
      SetSpriteColor(use, color, alpha);
      if (texture.onPage) use.SetVec2("resolution", texture.width, texture.height);
      DrawTexturedQuad(use, vertices, additive, texture);
      continue;
    }
    // Only the first quad sets blend mode, colour and vertex layout; the later ones add nothing
    // but vertices.
    if (batch_->setUpPending) {
      gGraphicsSubSystem->SetBlendMode(kBlendOne, additive ? kBlendOne : kBlendOneMinusSrcAlpha,
                                       kBlendSameAsColor, kBlendSameAsColor);
      SetSpriteColor(use, color, alpha);
      StartBatch(kBatchQuads, {use.GetAttributeLocation("position"), 0, 16, 2, 4, true},
                 {use.GetAttributeLocation("uv"), 8, 16, 2, 4, true});
    }
    // Counts indices, six per quad, while only four vertices are stored: 10 quads give 60 indices
    // and 160 floats.
    batch_->count += 6;
    batch_->vertices.insert(batch_->vertices.end(), vertices, vertices + 16);
  }
  // A custom shader may have come with additive blending, so the usual mode is set again.
  if (shader) gGraphicsSubSystem->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendSameAsColor, kBlendSameAsColor);
  batch_->setUpPending = false;
}

// Fills plain strips along the left and top of dst. The band sizes are in sprite pixels, so they
// are shifted by src and scaled like the parts.
void TRenderer::DrawSpriteBands(const TAtlasSprite& sprite, const TRect& src, const TFloatRect& dst,
                                uint32_t color, float alpha) {
  if (sprite.leftBand <= 0 && sprite.topBand <= 0) return;
  const uint32_t band = MultiplyColors(sprite.bandColour, color);
  const float scale = alpha / 255.0f;
  TShader& shader = *shaders_->color;
  shader.SetVec4("color", (band & 0xFF) * scale, ((band >> 8) & 0xFF) * scale,
                 ((band >> 16) & 0xFF) * scale, (band >> 24) * scale);
  float leftEnd = dst.x;
  if (sprite.leftBand > 0) {
    // With leftBand 10, src from 0 to 50 and dst 100 wide, the strip is 20 wide. The top band
    // starts where it ends, so the corner isn't blended twice.
    leftEnd = dst.x + dst.width * static_cast<float>(sprite.leftBand - src.x) / static_cast<float>(src.width);
    FillCorners(shader, dst.x, dst.y, leftEnd, dst.y + dst.height);
  }
  if (sprite.topBand > 0)
    FillCorners(shader, leftEnd, dst.y, dst.x + dst.width,
                dst.y + dst.height * static_cast<float>(sprite.topBand - src.y) / static_cast<float>(src.height));
}

// Keeps the layout for EndLineBatch, which has to set it again before drawing. Without a buffer
// the batch still collects, but EndLineBatch drops it undrawn.
void TRenderer::StartBatch(int kind, const TVertexAttribute& first, const TVertexAttribute& second) {
  batch_->kind = kind;
  batch_->buffer = NextVertexBuffer();
  if (batch_->buffer) batch_->buffer->Bind();
  batch_->layout[0] = first;
  batch_->layout[1] = second;
  gGraphicsSubSystem->SetVertexLayout(first, second);
  batch_->setUpPending = false;
}

// Draws a batch that is still open before starting a new one. The setup waits for the first quad,
// when shader and colour are known.
void TRenderer::BeginLineBatch() {
  EndLineBatch();
  batch_->on = true;
  batch_->setUpPending = true;
  batch_->count = 0;
}

// Uploads everything collected and draws it in one call. Without an open batch the count is 0 and
// only the state is reset.
void TRenderer::EndLineBatch() {
  if (batch_->count >= 1 && batch_->buffer) {
    batch_->buffer->Upload(static_cast<int>(batch_->vertices.size() * sizeof(float)), batch_->vertices.data());
    // Draws in between may have set layouts of their own.
    gGraphicsSubSystem->SetVertexLayout(batch_->layout[0], batch_->layout[1]);
    // For quads the count is a number of indices; for lines it goes to DrawLines as it is.
    if (batch_->kind == kBatchQuads) {
      EnsureQuadIndices(static_cast<int>(batch_->vertices.size() / 8));
      gGraphicsSubSystem->DrawIndexedTriangles(0, batch_->count);
    } else {
      gGraphicsSubSystem->DrawLines(0, batch_->count);
    }
  }
  batch_->on = false;
  batch_->setUpPending = false;
  batch_->vertices.clear();
  batch_->count = 0;
}
