// Packing a bitmap font's letters, trimmed of their transparent margins, into one glyph sheet
// on the renderer's atlas.
#include "assets/fonts/gamefont.h"

#include "assets/pictures/pictureio.h"
#include "base/log.h"
#include "data/game/game_fields.h"
#include "graphics/atlas.h"
#include "graphics/rectpacker.h"
#include "graphics/renderer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSheetWidth = 512;
constexpr int kSheetMaxHeight = 4096;

/// The picture as top-down RGBA rows whatever its layout; pictures without alpha are opaque.
std::vector<uint8_t> RgbaPixels(const TPictureIO& picture) {
  const int32_t width = picture.GetBufferWidth();
  const int32_t height = picture.GetBufferHeight();
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  uint8_t* out = rgba.data();
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* texel = picture.GetRow(y);
    for (int32_t x = 0; x < width; ++x, out += 4) texel = picture.ReadTexel(texel, out[0], out[1], out[2], out[3]);
  }
  return rgba;
}

/// The part of the letter inside the picture: letters reaching past its edges are cut.
TRect InsidePicture(const TRect& letter, int32_t width, int32_t height) {
  const int x0 = std::clamp(letter.x, 0, width), y0 = std::clamp(letter.y, 0, height);
  const int x1 = std::clamp(letter.x + std::max(letter.width, 0), 0, width);
  const int y1 = std::clamp(letter.y + std::max(letter.height, 0), 0, height);
  return TRect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

bool TCFont::LoadLetterPixels(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height) {
  if (!picture_->LoadFile(picture_->GetPath().ToWide(), eLoadDecodeOnly) || !picture_->GetPixels()) return false;
  width = picture_->GetBufferWidth();
  height = picture_->GetBufferHeight();
  rgba = RgbaPixels(*picture_);
  picture_->ReleaseBuffer();
  return true;
}

void TCFont::ReleaseSheet() {
  TAtlasSprite* sprite = sheet_;
  sheet_ = nullptr;
  // A renderer that has gone took its sprites with it.
  if (sprite && gRenderer) gRenderer->FreeAtlasSprite(sprite);
}

void TCFont::PrepareGlyphSheet() {
  if (!picture_ || sheet_ || !gRenderer) return;
  // The letters are cut once; a sheet the atlas could not take is kept to try again.
  if (!sheetPacked_) PackSheet();
  if (sheetPixels_.empty()) return;
  TAtlasSprite* sprite = nullptr;
  if (gRenderer->CreateAtlasSprite(sprite, sheetPixels_.data(), kSheetWidth, sheetHeight_, 4, kSheetWidth * 4,
                                   kUploadNoTrim)) {
    sheet_ = sprite;
    std::vector<uint8_t>().swap(sheetPixels_);
  } else {
    gRenderer->FreeAtlasSprite(sprite);
  }
}

void TCFont::PackSheet() {
  int32_t pictureWidth = 0, pictureHeight = 0;
  std::vector<uint8_t> pixels;
  if (!LoadLetterPixels(pixels, pictureWidth, pictureHeight)) return;
  sheetPacked_ = true;

  TRectPacker packer(kSheetWidth, kSheetMaxHeight, false);
  sheetHeight_ = 0;
  const TString alphabet = fontObject_.GetString(fFontAlphabet);
  struct TCopy {
    TRect from;
    TRect to;
  };
  std::vector<TCopy> copies;
  for (size_t i = 0; i < letters_.size() && i < alphabet.size(); ++i) {
    const TRect& given = letters_[i];
    TRect letter = InsidePicture(given, pictureWidth, pictureHeight);
    int cutX = 0, cutY = 0;
    TrimTransparentBorderInRect(cutX, cutY, letter.width, letter.height, pictureWidth, letter.y, letter.x,
                                pixels.data());
    letter.x += cutX;
    letter.y += cutY;
    // Measured from the rectangle as given, also when that reached outside the picture.
    const int dx = letter.x - given.x, dy = letter.y - given.y;
    TRect placed;
    if (letter.width > 0 && letter.height > 0) {
      int score1 = 0, score2 = 0;
      placed = packer.FindPositionBottomLeft(letter.width, letter.height, score1, score2);
      if (placed.width > 0) {
        packer.PlaceRect(placed);
        sheetHeight_ = std::max(sheetHeight_, placed.y + placed.height);
        copies.push_back({letter, placed});
      } else {
        LogMessage(kLogWarning, L"Font '%s' (id: %d): letter %d does not fit into the glyph sheet.",
                   GetName().ToWide().c_str(), GetKey().objectId, static_cast<int>(i));
        placed = TRect();
      }
    }
    TBitmapGlyph& glyph = glyphs_[static_cast<int32_t>(alphabet[i])];
    glyph.rect = placed;
    glyph.dx = dx;
    glyph.dy = dy;
  }
  if (sheetHeight_ == 0) return;

  sheetPixels_.assign(static_cast<size_t>(kSheetWidth) * static_cast<size_t>(sheetHeight_) * 4, 0);
  for (const TCopy& copy : copies)
    for (int row = 0; row < copy.from.height; ++row)
      std::memcpy(&sheetPixels_[(static_cast<size_t>(copy.to.y + row) * kSheetWidth + copy.to.x) * 4],
                  &pixels[(static_cast<size_t>(copy.from.y + row) * pictureWidth + copy.from.x) * 4],
                  static_cast<size_t>(copy.from.width) * 4);
}
