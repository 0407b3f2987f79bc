// Drawing the skin XML's faces through the renderer.
#include "gui/skin_face.h"

#include <algorithm>

#include "assets/pictures/pictureio.h"
#include "base/matrix.h"
#include "graphics/renderer.h"

void DrawPictureRect(TPictureIO& picture, const TRect& source, const TFloatRect& destination, uint32_t color,
                     float alpha) {
  if (!gRenderer) return;
  gRenderer->DrawSpriteNineRect(picture.GetAtlasSprite(), TMatrix3(), source, destination, false, color, nullptr,
                                alpha, false);
}

void DrawNinePatches(TPictureIO& picture, const int c[4], const int r[4], const float x[4], const float y[4],
                     uint32_t color, float alpha) {
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const int left = static_cast<int>(x[i]);
      const int top = static_cast<int>(y[j]);
      const TFloatRect destination{static_cast<float>(left), static_cast<float>(top),
                                   static_cast<float>(static_cast<int>(x[i + 1]) - left),
                                   static_cast<float>(static_cast<int>(y[j + 1]) - top)};
      DrawPictureRect(picture, TRect(c[i], r[j], c[i + 1] - c[i], r[j + 1] - r[j]), destination, color, alpha);
    }
}

SkinFaceSprite::SkinFaceSprite() = default;
SkinFaceSprite::~SkinFaceSprite() = default;

bool SkinFaceSprite::EnsurePicture() {
  if (!picture_) {
    picture_ = std::make_unique<TPictureIO>();
    picture_->LoadFile(FromUTF8(picturePath), eLoadUpload);
  }
  return picture_->EnsureLoaded(eLoadUpload);
}

void SkinFaceSprite::Draw(const TFloatRect& rect) {
  if (!EnsurePicture()) return;
  if (inner.width < 0) {
    inner.width = source.width + inner.width - inner.x;
    inner.height = source.height + inner.height - inner.y;
  }
  if (inner.width <= 0) {
    DrawPictureRect(*picture_,
                    TRect(static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                          static_cast<int>(source.height)),
                    rect, color, 1.0f);
    return;
  }
  const int c[4] = {static_cast<int>(source.x), static_cast<int>(source.x + inner.x),
                    static_cast<int>(source.x + inner.x + inner.width), static_cast<int>(source.x + source.width)};
  const int r[4] = {static_cast<int>(source.y), static_cast<int>(source.y + inner.y),
                    static_cast<int>(source.y + inner.y + inner.height), static_cast<int>(source.y + source.height)};
  const float x1 = rect.x + inner.x;
  const float y1 = rect.y + inner.y;
  const float x[4] = {rect.x, x1, x1 + static_cast<float>(std::max(0, static_cast<int>(rect.width + inner.width - source.width))),
                      rect.x + rect.width};
  const float y[4] = {rect.y, y1,
                      y1 + static_cast<float>(std::max(0, static_cast<int>(rect.height + inner.height - source.height))),
                      rect.y + rect.height};
  DrawNinePatches(*picture_, c, r, x, y, color, 1.0f);
}

void SkinFaceSprite::DrawAt(float x, float y) {
  if (!EnsurePicture()) return;
  DrawPictureRect(*picture_,
                  TRect(static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                        static_cast<int>(source.height)),
                  {x, y, source.width, source.height}, color, 1.0f);
}

void SkinFaceGradient::Draw(const TFloatRect& rect) {
  if (!gRenderer) return;
  const TRect box(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                  static_cast<int>(rect.height));
  // A gradient needs two colours; with one it is a fill, with none nothing.
  if (gradient && colors.size() >= 2) gRenderer->DrawGradient(box, colors[0], colors[1], 1.0f, 1.0f);
  if (gradient && colors.size() == 1) gRenderer->DrawBox(box, colors[0], 1.0f);
  if (solid) gRenderer->DrawBox(box, solidColor, 1.0f);
  if (outline) gRenderer->DrawRectOutline(box, outlineColor, 1.0f);
  if (topline) gRenderer->DrawLine(TPoint(box.x, box.y), TPoint(box.x + box.width, box.y), toplineColor, 1.0f);
  if (bottomline) {
    const int y = box.y + box.height - 1;
    gRenderer->DrawLine(TPoint(box.x, y), TPoint(box.x + box.width, y), bottomlineColor, 1.0f);
  }
}

uint32_t SkinFaceGradient::GetColor() const {
  if (gradient) return colors.empty() ? 0xffffffff : colors[0];
  if (solid) return solidColor;
  return 0xffffffff;
}
