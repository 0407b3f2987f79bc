// Pictures shown at another scale: rescaled once on the GPU at the next frame, each into a page
// of its own.
#include "graphics/atlas.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/orthomatrix.h"
#include "graphics/renderer.h"
#include "graphics/renderershaders.h"

#include <algorithm>
#include <cstring>

// Hands out a new sprite at once, with its unscaled size and without parts; ProcessRescaledUploads
// adds the part later, and until then DrawSprite skips it. An empty picture is not queued and
// still counts as success.
bool TRenderer::QueueRescaledUpload(TAtlasSprite*& out, const uint8_t* pixels, int width, int height,
                                    int bytesPerPixel, float scale) {
  out = new TAtlasSprite;
  out->width = width;
  out->height = height;
  if (!pixels || width <= 0 || height <= 0) return true;
  // The entry keeps a plain pointer to the sprite, so a sprite deleted before processing must
  // first go through DropPendingRescale.
  TRescaleEntry entry{out, {}, width, height, scale};
  const size_t count = static_cast<size_t>(width) * height;
  // Three-byte pixels gain an opaque alpha byte, so two pixels grow from 6 to 8 bytes. Any other
  // value is read as four bytes per pixel.
  if (bytesPerPixel == 3) {
    entry.pixels.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
      std::memcpy(&entry.pixels[i * 4], &pixels[i * 3], 3);
      entry.pixels[i * 4 + 3] = 0xFF;
    }
  } else {
    // The pixels are copied, so the caller's buffer need not outlive this call.
    entry.pixels.assign(pixels, pixels + count * 4);
  }
  pendingRescales_.push_back(std::move(entry));
  return true;
}

// Fills the bound framebuffer from the texture on unit 0. The caller sets the target, the texture
// and the 0 to 1 projection beforehand.
void TRenderer::DrawUnitQuad(TShader& shader) {
  const bool flipped = gGraphicsSubSystem->upsideDown;
  const float vTop = flipped ? 0.0f : 1.0f, vBottom = flipped ? 1.0f : 0.0f;
  const float quad[16] = {0, 0, 0, vTop, 1, 0, 1, vTop, 1, 1, 1, vBottom, 0, 1, 0, vBottom};
  // One and zero replace the target's colour instead of blending with whatever a new framebuffer
  // holds.
  gGraphicsSubSystem->SetBlendMode(kBlendOne, kBlendZero, kBlendSameAsColor, kBlendSameAsColor);
  DrawQuad(shader, quad);
  gGraphicsSubSystem->UnbindTextureUnit(0);
}

// Works in two passes per picture: the revAA shader draws it into a framebuffer of twice its size,
// and the plain textured shader draws that at the final size. The result becomes a page of its
// own.
void TRenderer::ProcessRescaledUploads() {
  if (pendingRescales_.empty() || !resourcesCreated_) return;
  TGraphicsSubSystem& backEnd = *gGraphicsSubSystem;
  TFramebuffer* destination = backEnd.GetCurrentFramebuffer();
  const TMatrix4 unit = OrthoMatrix(0, 1, 1, 0);
  for (TRescaleEntry& entry : pendingRescales_) {
    // The cast cuts fractions off: 5 pixels at 0.5 give 2, and 3 pixels at 0.3 give 0. A skipped
    // sprite stays without parts, and its entry is still cleared at the end.
    const int scaledWidth = static_cast<int>(entry.scale * static_cast<float>(entry.width));
    const int scaledHeight = static_cast<int>(entry.scale * static_cast<float>(entry.height));
    // A picture scaled below one pixel has nothing to show, and a target of no size cannot be made.
    if (scaledWidth <= 0 || scaledHeight <= 0) continue;
    std::unique_ptr<TTexture> source(backEnd.CreateTexture());
    source->Create(true, true, 0, 0, 4, entry.width, entry.height);
    source->Upload(entry.pixels.data());
    // Clamping keeps samples at the border from picking up texels of the opposite edge.
    source->SetWrapMode(kWrapClampToEdge, 0, 0, 0, 0);

    std::unique_ptr<TFramebuffer> doubled(backEnd.CreateFramebuffer());
    doubled->Create(false, false, 2 * entry.width, 2 * entry.height);
    doubled->Bind();
    if (!shaders_->revAA) {
      shaders_->revAA.reset(backEnd.CreateShader());
      shaders_->revAA->LoadFromContainer("revAA.bin");
    }
    TShader& revAA = *shaders_->revAA;
    revAA.SetMat4("mvp_mat", unit.m);
    revAA.SetInt("tex", 0);
    revAA.SetFloat("depth", 0.0f);
    source->Bind(0);
    revAA.SetVec2("resolution", static_cast<float>(entry.width), static_cast<float>(entry.height));
    revAA.SetVec2("bias", 0, 0);
    DrawUnitQuad(revAA);

    std::unique_ptr<TFramebuffer> scaled(backEnd.CreateFramebuffer());
    scaled->Create(false, false, scaledWidth, scaledHeight);
    scaled->Bind();
    if (!shaders_->rescaleTextured) {
      shaders_->rescaleTextured.reset(backEnd.CreateShader());
      shaders_->rescaleTextured->LoadFromContainer("textured.bin");
    }
    TShader& textured = *shaders_->rescaleTextured;
    textured.SetMat4("mvp_mat", unit.m);
    textured.SetInt("texel", 0);
    textured.SetFloat("depth", 0.0f);
    textured.SetVec4("color", 1, 1, 1, 1);
    doubled->BindColorTexture(0);
    DrawUnitQuad(textured);

    auto holder = std::make_unique<TAtlasTexture>();
    // The texture is taken out of the framebuffer because that framebuffer is destroyed at the end
    // of this pass of the loop, while the page must keep the picture.
    holder->texture.reset(scaled->DetachTexture());
    holder->width = scaledWidth;
    holder->height = scaledHeight;
    holder->bytesPerTexel = 4;
    auto page = std::make_unique<TAtlasPage>(scaledWidth, scaledHeight);
    page->texture = std::move(holder);
    page->width = static_cast<float>(scaledWidth);
    page->height = static_cast<float>(scaledHeight);
    page->bytesPerTexel = 4;
    gAtlas.pages.push_back(std::move(page));
    TAtlasPart part;
    part.sourceRight = part.pageRight = scaledWidth;
    part.sourceBottom = part.pageBottom = scaledHeight;
    // The new page is the last one, so this index is right only after the push above.
    part.pageIndex = GetAtlasPageCount() - 1;
    entry.sprite->AddPart(part);
    // The cache counts the texture like any other.
    entry.sprite->memorySize = scaledWidth * scaledHeight * 4;
  }
  pendingRescales_.clear();
  if (destination)
    destination->Bind();
  else
    backEnd.BindScreenFramebuffer();
  // DrawUnitQuad left a replacing blend mode behind; this goes back to blending for premultiplied
  // colours.
  backEnd.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOne);
}

// Takes the sprite out of the queue so that processing won't write through a dead pointer. One
// match is enough, since each queued entry gets a sprite of its own; a sprite that isn't queued
// changes nothing.
void TRenderer::DropPendingRescale(const TAtlasSprite* sprite) {
  const auto it = std::find_if(pendingRescales_.begin(), pendingRescales_.end(),
                               [sprite](const TRescaleEntry& e) { return e.sprite == sprite; });
  if (it != pendingRescales_.end()) pendingRescales_.erase(it);
}
