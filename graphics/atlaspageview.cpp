// One atlas page as the developer console shows it: the texture, the parts that live sprites
// hold in it and its free rectangles.
#include "graphics/atlaspageview.h"

#include "base/geometry.h"
#include "graphics/atlas.h"
#include "graphics/renderer.h"

#include <memory>

// Paints from back to front: backdrop, page texture, areas held by sprites, then free rectangles.
// The checks come first because place and box divide by scale and the page size is read from a
// page with a texture.
bool DrawAtlasPageInfo(TRenderer& renderer, int pageIndex, TFloatPoint position, uint32_t backgroundColour,
                       TString& summaryLine, TFloatPoint mouse, float backgroundAlpha, float scale) {
  if (pageIndex < 0 || pageIndex >= GetAtlasPageCount() || scale <= 0) return false;
  const TAtlasPage& page = *gAtlas.pages[static_cast<size_t>(pageIndex)];
  if (!page.texture) return false;
  // Maps page texels to the screen: with position.x 10 and scale 2, texel 100 lands at 60.
  const auto place = [&](float x, float y) { return TFloatPoint{position.x + x / scale, position.y + y / scale}; };
  const auto box = [&](const TRect& r, uint32_t colour, float alpha) {
    const TFloatPoint at = place(static_cast<float>(r.x), static_cast<float>(r.y));
    renderer.FillRectF(at.x, at.y, static_cast<float>(r.width) / scale, static_cast<float>(r.height) / scale,
                       colour, alpha);
  };
  const auto outline = [&](const TRect& r, uint32_t colour, float alpha) {
    const TFloatPoint at = place(static_cast<float>(r.x), static_cast<float>(r.y));
    renderer.DrawRectOutline(TRect(TruncateToInt(at.x), TruncateToInt(at.y), TruncateToInt(r.width / scale),
                                   TruncateToInt(r.height / scale)),
                             colour, alpha);
  };
  const int width = static_cast<int>(page.width), height = static_cast<int>(page.height);
  box(TRect(-1, -1, width + 2, height + 2), backgroundColour, backgroundAlpha);

  // The constructor enters this temporary sprite in gAtlas.sprites, so the loop below has to skip
  // it, or the whole page would be marked as held. Its part claims nothing in the packer or
  // usedArea, so plain deletion on return is enough.
  auto whole = std::make_unique<TAtlasSprite>();
  TAtlasPart part;
  part.sourceRight = width;
  part.sourceBottom = height;
  part.pageRight = width - 1;
  part.pageBottom = height - 1;
  part.pageIndex = pageIndex;
  whole->AddPart(part);
  renderer.DrawSprite(whole.get(), TMatrix3(), false, 0xFFFFFF, nullptr, false, position.x, position.y,
                      static_cast<float>(width), 1 / scale, 1);

  for (const TAtlasSprite* sprite : gAtlas.sprites) {
    if (sprite == whole.get()) continue;
    for (const auto& held : sprite->parts) {
      if (held->pageIndex != pageIndex) continue;
      // Part bounds are inclusive, hence the + 1: 0 to 100 is 101 texels.
      const TRect r(held->pageLeft, held->pageTop, held->pageRight - held->pageLeft + 1,
                    held->pageBottom - held->pageTop + 1);
      // Sprites that only the sprite cache holds are grey.
      if (sprite->GetRefCount() == 1) {
        box(r, 0xCCCCCC, 0.5f);
      } else {
        box(r, 0x0000FF, 0.2f);
        outline(r, 0xFF00FF, 1);
      }
    }
  }
  for (const TRect& free : page.packer.GetFreeRectangles()) {
    const TFloatPoint a = place(static_cast<float>(free.x), static_cast<float>(free.y));
    const TFloatPoint b = place(static_cast<float>(free.x + free.width), static_cast<float>(free.y + free.height));
    // The right and bottom edges are excluded, so on the border between two adjoining rectangles
    // only one is highlighted.
    if (mouse.x >= a.x && mouse.x < b.x && mouse.y >= a.y && mouse.y < b.y)
      box(free, 0xFF00FFFF, 0.4f);
    else
      outline(free, 0x00FFFF, 0.6f);
  }

  const double area = static_cast<double>(page.width) * page.height;
  // Widened to 64 bits before multiplying. A 2048x2048 page at 4 bytes gives 16384 KB; with
  // 1048576 texels claimed, the line reads 25% and 4096/16384 KB.
  const int64_t totalKB = (static_cast<int64_t>(page.bytesPerTexel) * height * width) >> 10;
  summaryLine = TString::Format(L"Ratio: %d%%, Memory Size: %lld/%lld KB, Byte/Texel: %d",
                                static_cast<int>(page.usedArea * 100 / area),
                                static_cast<long long>(page.usedArea * totalKB / area),
                                static_cast<long long>(totalKB), page.bytesPerTexel);
  return true;
}
