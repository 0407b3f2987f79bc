// Atlas sprites made from decoded pixels, the textures of atlas pages and the sprite cache.
#include "base/log.h"
#include "base/thread.h"
#include "graphics/atlas.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/spritecache.h"
#include "graphics/startupservices.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns decoded pixels into sprites on shared atlas pages and manages those pages' textures.
// Three-byte pixels are first widened to four; a placement step then splits the picture into
// parts, and the part rectangles are copied through a shared scratch buffer into the page
// textures. Placement and upload run under the render mutex, which also guards that scratch
// buffer. Pages own their textures, and sprites refer to pages by index. The sprite cache calls at
// the end forward to a separate cache object, which must already exist.
constexpr size_t kScratchStep = 1048576;

// Reads the source as tightly packed rows of three bytes, with no padding between rows, and
// returns a new buffer with a row size of width * 4.
std::vector<uint8_t> ExpandToRGBA(const uint8_t* pixels, int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    std::memcpy(&rgba[i * 4], &pixels[i * 3], 3);
    rgba[i * 4 + 3] = 0xFF;
  }
  return rgba;
}

}  // namespace

bool TRenderer::CreateAtlasSprite(TAtlasSprite*& out, const uint8_t* pixels, int width, int height,
                                  int bytesPerPixel, int stride, int flags) {
  // Assigned before anything can fail, so the caller's pointer is set on a false return too.
  out = new TAtlasSprite;
  out->width = width;
  out->height = height;
  std::vector<uint8_t> expanded;
  if (pixels && bytesPerPixel == 3) {
    expanded = ExpandToRGBA(pixels, width, height);
    pixels = expanded.data();
    bytesPerPixel = 4;
    stride = width * 4;
  }
  // Taken after the conversion, so widening a large picture does not hold up other users of the
  // mutex.
  TMutexLocker lock(&RenderMutex());
  // Without pixels the sprite just reserves one part of the requested size, and nothing is
  // uploaded.
  if (!pixels) {
    out->AddPart(AllocateAtlasPart(*this, width, height, bytesPerPixel));
    return true;
  }
  if (!UploadToAtlas(*this, width, height, bytesPerPixel, *out, flags, pixels)) return false;
  std::vector<uint8_t>& scratch = gRendererShared.uploadScratch;
  for (const auto& part : out->parts) {
    const size_t needed = static_cast<size_t>(part->pageRight - part->pageLeft) *
                          static_cast<size_t>(part->pageBottom - part->pageTop) * 4;
    // Grows in whole steps to avoid frequent reallocation: a 300 by 200 part needs 240000 bytes
    // and gets 1048576.
    if (scratch.size() < needed) scratch.assign((needed + kScratchStep - 1) / kScratchStep * kScratchStep, 0);
    // A part 64 wide at pageX 10 uploads 65 columns starting at column 9; at pageX 0 it uploads 64
    // from column 0.
    const int rectWidth = part->pageRight - part->pageLeft + (part->pageX > 0 ? 1 : 0);
    const int rectHeight = part->pageBottom - part->pageTop + (part->pageY > 0 ? 1 : 0);
    const uint8_t* source = pixels;
    if (part->sourceLeft != 0 || part->sourceTop != 0 || rectWidth != width || rectHeight != height) {
      const size_t rowBytes = static_cast<size_t>(rectWidth) * 4;
      // The extra column and row can exceed the size reserved above: 512 by 512 fits one step
      // exactly, but 513 by 513 needs 1052676 bytes.
      if (scratch.size() < rowBytes * rectHeight) scratch.resize(rowBytes * rectHeight);
      // A part in a shared page uploads one column and row more than it carries; those are
      // never read from beyond the picture.
      const int rows = std::min(rectHeight, height - part->sourceTop);
      // With a picture 100 wide, sourceLeft 60 and a 41 column rectangle, 160 of the 164 row bytes
      // are copied, which stops at the picture's edge.
      const size_t copyBytes =
          std::min(rowBytes, static_cast<size_t>(width - part->sourceLeft) * bytesPerPixel);
      for (int row = 0; row < rows; ++row)
        std::memcpy(&scratch[row * rowBytes],
                    pixels + static_cast<size_t>(bytesPerPixel) * part->sourceLeft +
                        static_cast<size_t>(stride) * (part->sourceTop + row),
                    copyBytes);
      source = scratch.data();
    }
    if (!textureCompression_) {
      TAtlasTexture& texture = *gAtlas.pages[static_cast<size_t>(part->pageIndex)]->texture;
      texture.texture->UploadRect(std::max(static_cast<int>(part->pageX) - 1, 0),
                                  std::max(static_cast<int>(part->pageY) - 1, 0), rectWidth,
                                  rectHeight, source);
    }
  }
  return true;
}

void TRenderer::FreeAtlasSprite(TAtlasSprite* sprite) {
  // Done while the sprite still exists, so that no queued rescale refers to it after the release.
  DropPendingRescale(sprite);
  ReleaseAtlasSprite(*this, sprite);
}

// An unsupported format drops the page's present texture, while a missing graphics subsystem
// leaves it as it was. The new texture is handed to the page once it is fully set up.
bool TRenderer::CreatePageTexture(int width, int height, int bytesPerTexel, TAtlasPage& page) {
  if (bytesPerTexel != 3 && bytesPerTexel != 4) {
    page.texture.reset();
    LogMessage(kLogError, L"Unsupported texture format. Bytes per texel: %d", bytesPerTexel);
    return false;
  }
  if (!gGraphicsSubSystem) return false;
  auto holder = std::make_unique<TAtlasTexture>();
  holder->texture.reset(gGraphicsSubSystem->CreateTexture());
  holder->texture->Create(nearest_, nearest_, 0, textureCompression_ ? 1 : 0, bytesPerTexel, width, height);
  holder->width = width;
  holder->height = height;
  holder->bytesPerTexel = bytesPerTexel;
  page.texture = std::move(holder);
  return true;
}

void TRenderer::DestroyPageTexture(TAtlasPage& page) { page.texture.reset(); }

void TRenderer::PreallocatePages(int count) {
  if (count <= 0) return;
  preallocatedPages_ = true;
  for (int i = 0; i < count; ++i) {
    auto page = std::make_unique<TAtlasPage>(0, 0);
    page->width = page->height = static_cast<float>(gAtlas.pageSize);
    page->bytesPerTexel = 4;
    CreatePageTexture(gAtlas.pageSize, gAtlas.pageSize, 4, *page);
    gAtlas.pages.push_back(std::move(page));
  }
}

// Frees the packing space but keeps the pages and their textures, so page indices stay the same.
void TRenderer::ResetPagePackers() {
  for (auto& page : gAtlas.pages) page->packer.Clear();
}

// Looks at the first part alone, so a sprite spread over several pages yields the first one's
// texture. The page keeps ownership of the result.
TTexture* TRenderer::GetSpriteAtlasTexture(const TAtlasSprite* sprite) const {
  if (!sprite || sprite->parts.empty()) return nullptr;
  const int index = sprite->parts.front()->pageIndex;
  if (index < 0 || index >= GetAtlasPageCount()) return nullptr;
  const auto& texture = gAtlas.pages[static_cast<size_t>(index)]->texture;
  return texture ? texture->texture.get() : nullptr;
}

TAtlasSprite* TRenderer::FindCachedSprite(const TString& key) const { return spriteCache_->Find(key); }
void TRenderer::AddCachedSprite(const TString& key, TAtlasSprite* sprite) { spriteCache_->Insert(key, sprite); }
bool TRenderer::RemoveCachedSprite(const TString& key) { return spriteCache_->Remove(key); }
bool TRenderer::TrimSpriteCache() { return spriteCache_->Trim(); }
void TRenderer::GetSpriteCacheReport(std::vector<TString>& lines) const { spriteCache_->GetReport(lines); }
void TRenderer::SetSpriteCacheSize(int megabytes) { spriteCache_->SetCacheSize(megabytes); }
int32_t TRenderer::GetSpriteCacheUsage() const { return spriteCache_->GetCount(); }
void TRenderer::ClearSpriteCache() { spriteCache_->Clear(); }
