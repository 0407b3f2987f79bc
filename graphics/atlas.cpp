/*
 * Places pictures in texture pages and takes the space back. UploadToAtlas trims a picture, then
 * gives it a page of its own or cuts it into tiles; a tile whose own texture cannot be created
 * goes into a page shared with other tiles. Both ways append parts to the sprite, and
 * GiveBackParts later reads those parts to undo the placement. Parts name their page by its index
 * in gAtlas, so records are reused here, not erased. A sprite that holds page space must go
 * through ReleaseAtlasSprite, because its destructor only leaves the sprite list.
 */
#include "graphics/atlas.h"

#include "base/log.h"
#include "graphics/graphicssubsystem.h"

#include <algorithm>

TAtlasState gAtlas;

// Defined here because the header only declares TTexture, and unique_ptr needs the complete type
// to delete it.
TAtlasTexture::TAtlasTexture() = default;
TAtlasTexture::~TAtlasTexture() = default;

// The packer takes the pageSize of this moment, so pageSize has to be set before the first page is
// made.
TAtlasPage::TAtlasPage(int32_t usedWidth, int32_t usedHeight)
    : usedArea(usedWidth * usedHeight), packer(gAtlas.pageSize, gAtlas.pageSize, false) {}

TAtlasSprite::TAtlasSprite() { gAtlas.sprites.push_back(this); }

TAtlasSprite::~TAtlasSprite() {
  const auto it = std::find(gAtlas.sprites.begin(), gAtlas.sprites.end(), this);
  if (it != gAtlas.sprites.end()) gAtlas.sprites.erase(it);
}

const std::vector<std::unique_ptr<TAtlasPage>>& GetAtlasPages() { return gAtlas.pages; }

int GetAtlasPageCount() { return static_cast<int>(gAtlas.pages.size()); }

int32_t GetAtlasSpriteMemory(const TAtlasSprite& sprite) { return sprite.memorySize; }

namespace {

constexpr const wchar_t* kNoFreeTexture =
    L"Preallocated textures are used but no free texture was found. You should increase the "
    L"preallocated textures.";

// The first free slot, or a new record; its usedArea is set to width x height.
int TakeDedicatedPage(int width, int height) {
  // A slot counts as taken only once it has a texture. After a failed creation it is still free,
  // and the next call can return it again.
  for (size_t i = 0; i < gAtlas.pages.size(); ++i) {
    if (!gAtlas.pages[i]->texture) {
      gAtlas.pages[i]->usedArea = width * height;
      return static_cast<int>(i);
    }
  }
  gAtlas.pages.push_back(std::make_unique<TAtlasPage>(width, height));
  return static_cast<int>(gAtlas.pages.size()) - 1;
}

bool CreateTexture(TAtlasHost& host, TAtlasPage& page, int width, int height, int bytesPerTexel) {
  if (!host.CreatePageTexture(width, height, bytesPerTexel, page)) return false;
  page.width = static_cast<float>(page.texture->width);
  page.height = static_cast<float>(page.texture->height);
  page.bytesPerTexel = bytesPerTexel;
  return true;
}

void WarnNoFreeTexture(TAtlasHost& host) {
  if (host.HasPreallocatedPages() && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, kNoFreeTexture);
}

void GiveBackParts(TAtlasHost& host, TAtlasSprite& sprite) {
  for (const auto& part : sprite.parts) {
    // Pages outlive sprites only while the renderer does.
    if (part->pageIndex < 0 || part->pageIndex >= GetAtlasPageCount()) continue;
    TAtlasPage& page = *gAtlas.pages[static_cast<size_t>(part->pageIndex)];
    const int w = part->pageRight - part->pageLeft + 1;
    const int h = part->pageBottom - part->pageTop + 1;
    page.packer.ReleaseRect(TRect(part->pageLeft, part->pageTop, w, h));
    // The part of a 100x50 picture holds 101x51 texels, so usedArea goes from 5000 to -151. A
    // shared page counts exactly what its tiles hold and reaches 0 with the last one.
    page.usedArea -= w * h;
    // A dedicated page counts one texel less each way than it holds, so its ratio goes below 0.
    if (page.texture && page.FillRatio() <= 0) {
      host.DestroyPageTexture(page);
      page.texture.reset();
    }
  }
  sprite.parts.clear();
}

// The flags have opposite senses: right and bottom are true at the picture's edge, left and top
// are true when a neighbour lies there. A seam is therefore carried for left and top, but for not
// right and not bottom.
struct TTile {
  int x, y;  // corner in the local packer
  int width, height;  // texels held in the page
  bool right, bottom, left, top;  // R, B, L, T: edges reached and neighbours present
  int pageIndex = -1;
  int px = 0, py = 0;
};

// Room for a tile in pages that exist, or a full-size page, when its own texture failed.
bool ShareTile(TAtlasHost& host, TTile& tile, int bytesPerPixel, int flags) {
  for (size_t i = 0; i < gAtlas.pages.size(); ++i) {
    TAtlasPage& page = *gAtlas.pages[i];
    // A page made for a single picture or tile starts at ratio 1 and is passed over here. That
    // matters because its packer spans pageSize even when its texture is smaller.
    if (!page.texture || page.bytesPerTexel != bytesPerPixel || page.FillRatio() >= 0.99f) continue;
    int s1 = 0, s2 = 0;
    const TRect place = page.packer.FindPositionBestLongSideFit(tile.width, tile.height, s1, s2);
    if (place.height != 0) {
      page.packer.PlaceRect(place);
      page.usedArea += tile.width * tile.height;
      tile.pageIndex = static_cast<int>(i);
      tile.px = place.x;
      tile.py = place.y;
      return true;
    }
    if ((flags & kUploadNoTrim) || page.FillRatio() >= 0.98f) continue;
    const auto& free = page.packer.GetFreeRectangles();
    const auto largest = std::max_element(free.begin(), free.end(), [](const TRect& a, const TRect& b) {
      return a.width * a.height < b.width * b.height;
    });
    if (largest == free.end()) continue;
    const TRect room = *largest;
    const int area = room.width * room.height;
    // The whole tile fits nowhere in this page, so a smaller piece may go into its largest gap. A
    // 2046x1000 tile needs a gap above 613800 texels: 700x900 will do, and clearing right and
    // bottom makes the piece carry seams towards the rest, which UploadTiles places later.
    if (room.width > 100 && room.height > 100 && area > 10000 &&
        area > 0.3 * tile.width * tile.height) {
      if (room.width < tile.width) tile.right = false;
      if (room.height < tile.height) tile.bottom = false;
      tile.width = std::min(tile.width, room.width);
      tile.height = std::min(tile.height, room.height);
      page.packer.PlaceRect(TRect(room.x, room.y, tile.width, tile.height));
      page.usedArea += tile.width * tile.height;
      tile.pageIndex = static_cast<int>(i);
      tile.px = room.x;
      tile.py = room.y;
      return true;
    }
  }
  WarnNoFreeTexture(host);
  const int index = TakeDedicatedPage(tile.width, tile.height);
  TAtlasPage& page = *gAtlas.pages[static_cast<size_t>(index)];
  if (!CreateTexture(host, page, gAtlas.pageSize, gAtlas.pageSize, bytesPerPixel)) return false;
  page.packer.PlaceRect(TRect(0, 0, tile.width, tile.height));
  tile.pageIndex = index;
  tile.px = tile.py = 0;
  return true;
}

bool UploadOnePart(TAtlasHost& host, int offsetX, int offsetY, int width, int height,
                   int bytesPerPixel, TAtlasSprite& sprite) {
  const int index = TakeDedicatedPage(width, height);
  TAtlasPage& page = *gAtlas.pages[static_cast<size_t>(index)];
  if (!CreateTexture(host, page, width, height, bytesPerPixel)) return false;
  // One spare column and row are claimed beyond the texture. This is why UploadToAtlas sends only
  // pictures strictly smaller than pageSize here.
  page.packer.PlaceRect(TRect(0, 0, width + 1, height + 1));
  TAtlasPart part;
  part.sourceLeft = offsetX;
  part.sourceTop = offsetY;
  part.sourceRight = offsetX + width;
  part.sourceBottom = offsetY + height;
  part.pageRight = width;
  part.pageBottom = height;
  part.pageIndex = index;
  sprite.AddPart(part);
  return true;
}

bool UploadTiles(TAtlasHost& host, int offsetX, int offsetY, int width, int height,
                 int bytesPerPixel, TAtlasSprite& sprite, int flags) {
  const int pageSize = gAtlas.pageSize;
  // Tracks the picture, not a page: its free rectangles are the areas no tile covers yet, so the
  // loop ends when none is left.
  TRectPacker done(width, height, true);
  while (!done.GetFreeRectangles().empty()) {
    const TRect free = done.GetFreeRectangles().front();
    // The 3 extra texels allow for two seams and one spare; those not needed are taken off again
    // below. With pageSize 2048, a 3000x1000 picture first gets a 2046x1000 texture: 2045 columns
    // of its own and one seam column. The second tile starts at x 2045 and gets 956 columns: one
    // seam and the last 955.
    TTile tile{free.x, free.y, std::min(pageSize, free.width + 3), std::min(pageSize, free.height + 3),
               false, false, free.x != 0, free.y != 0};
    tile.right = tile.x + tile.width >= width;
    if (tile.right) --tile.width;
    tile.bottom = tile.y + tile.height >= height;
    if (tile.bottom) --tile.height;
    if (!tile.left) --tile.width;
    if (!tile.top) --tile.height;
    --tile.width;
    --tile.height;

    const int index = TakeDedicatedPage(tile.width, tile.height);
    TAtlasPage& page = *gAtlas.pages[static_cast<size_t>(index)];
    if (CreateTexture(host, page, tile.width, tile.height, bytesPerPixel)) {
      // The texture was made without the spare texel, but the packer area includes it, as the
      // sizes below expect.
      ++tile.width;
      ++tile.height;
      page.packer.PlaceRect(TRect(0, 0, tile.width, tile.height));
      tile.pageIndex = index;
    } else if (!ShareTile(host, tile, bytesPerPixel, flags)) {
      return false;
    }

    // The tile's own pixels, without the spare texel and the seams. Only these are marked done, so
    // neighbouring tiles overlap in the source by their seams.
    const int cw = tile.width - (tile.right ? 1 : 2) - (tile.left ? 1 : 0);
    const int ch = tile.height - (tile.bottom ? 1 : 2) - (tile.top ? 1 : 0);

    TAtlasPart part;
    part.pageX = static_cast<float>(tile.px);
    part.pageY = static_cast<float>(tile.py);
    part.pageLeft = tile.px;
    part.pageTop = tile.py;
    part.pageRight = tile.px + tile.width - 1;
    part.pageBottom = tile.py + tile.height - 1;
    part.pageIndex = tile.pageIndex;
    part.sourceLeft = offsetX + tile.x - (tile.left ? 1 : 0);
    part.sourceTop = offsetY + tile.y - (tile.top ? 1 : 0);
    part.sourceRight = offsetX + tile.x + cw + (tile.right ? 0 : 1);
    part.sourceBottom = offsetY + tile.y + ch + (tile.bottom ? 0 : 1);
    part.borderFlags = static_cast<uint8_t>((tile.left ? kBorderLeft : 0) |
                                            (tile.right ? 0 : kBorderRight) |
                                            (tile.top ? kBorderAbove : 0) |
                                            (tile.bottom ? 0 : kBorderBelow));
    sprite.AddPart(part);
    // A tile squeezed into a sliver of a shared page would carry nothing and never finish; the
    // caller gives its area back with the others.
    if (cw <= 0 || ch <= 0) {
      LogMessage(kLogError, L"A picture of %dx%d does not fit into the texture pages.", width, height);
      return false;
    }
    done.PlaceRect(TRect(tile.x, tile.y, cw, ch));
  }
  return true;
}

}  // namespace

bool UploadToAtlas(TAtlasHost& host, int width, int height, int bytesPerPixel,
                   TAtlasSprite& sprite, int flags, const uint8_t* pixels) {
  int offsetX = 0, offsetY = 0;
  if (width > 0 && height > 0 && bytesPerPixel == 4 && !(flags & kUploadNoTrim) && pixels)
    TrimTransparentBorder(offsetX, offsetY, width, height, pixels);
  sprite.memorySize = 0;
  if (width <= 0 || height <= 0) return true;

  // Both sides must be below pageSize; a picture of exactly pageSize is tiled, as the spare texel
  // would not fit.
  const bool ok = width < gAtlas.pageSize && height < gAtlas.pageSize
                      ? UploadOnePart(host, offsetX, offsetY, width, height, bytesPerPixel, sprite)
                      : UploadTiles(host, offsetX, offsetY, width, height, bytesPerPixel, sprite, flags);
  if (!ok) {
    // Tiles placed before the failure already hold page space, so they are returned too.
    GiveBackParts(host, sprite);
    return false;
  }
  int32_t memory = 0;
  // The bounds are inclusive, so the plain difference leaves out the spare texel: 100x50 at 4
  // bytes gives 20000.
  for (const auto& part : sprite.parts)
    memory += (part->pageRight - part->pageLeft) * (part->pageBottom - part->pageTop) * bytesPerPixel;
  sprite.memorySize = memory;
  return true;
}

TAtlasPart AllocateAtlasPart(TAtlasHost& host, int width, int height, int bytesPerTexel) {
  const int index = TakeDedicatedPage(width, height);
  TAtlasPage& page = *gAtlas.pages[static_cast<size_t>(index)];
  if (width > gAtlas.pageSize || height > gAtlas.pageSize) WarnNoFreeTexture(host);
  TAtlasPart part;
  if (!CreateTexture(host, page, width, height, bytesPerTexel)) return part;
  page.packer.PlaceRect(TRect(0, 0, width, height));
  part.sourceRight = width;
  part.sourceBottom = height;
  // No spare texel here: the part holds exactly width x height, so giving it back brings usedArea
  // to 0 and frees the texture.
  part.pageRight = width - 1;
  part.pageBottom = height - 1;
  part.pageIndex = index;
  return part;
}

void ReleaseAtlasSprite(TAtlasHost& host, TAtlasSprite* sprite) {
  if (!sprite) return;
  GiveBackParts(host, *sprite);
  delete sprite;
}
