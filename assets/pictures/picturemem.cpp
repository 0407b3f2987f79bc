// The pixel buffer of a picture: reservation, texel access, hit masks and copies.
#include "assets/pictures/picturemem.h"

#include <algorithm>
#include <new>

#include "base/log.h"

namespace {

// Manages a pixel buffer that comes from the heap, from a shared memory block or from a caller,
// with ownsPixels_ telling whether it may be deleted. ReserveBuffer and SetPixels fix the layout
// that the rest relies on. GetRow hides the row order, and ReadTexel and WriteTexel hide the
// channel order and texel size, so masks, mirroring and copies need not care about them. CopyFrom
// and FillAndCopyFrom reserve a buffer first and then go through Blit.
constexpr uint64_t kBlockGrowth = 1048576;

bool SameRGB(uint8_t r, uint8_t g, uint8_t b, uint32_t color) {
  return r == (color & 0xFF) && g == ((color >> 8) & 0xFF) && b == ((color >> 16) & 0xFF);
}

}  // namespace

bool TPictureMEM::ReserveBuffer(bool withAlpha) {
  ReleaseBuffer();
  int32_t width = GetWidth(), height = GetHeight();
  if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    if (gLogLevel >= 1) LogMessage(1, L"Image size of %s is invalid", GetPath().ToWide().c_str());
    return false;
  }
  bufferWidth_ = width;
  bufferHeight_ = height;
  bytesPerTexel_ = withAlpha ? 4 : 3;
  rowBytes_ = width * bytesPerTexel_;
  // Both sides may be 100000, so 400000 bytes a row times 100000 rows gives 40,000,000,000, which
  // needs 64 bits.
  uint64_t need = uint64_t(rowBytes_) * uint64_t(height);
  if (readBuffer_) {
    // Growing replaces the block's storage, so pixels that other pictures still hold in it become
    // invalid; MoveToOwnBuffer is the way to keep them.
    if (readBuffer_->capacity < need) {
      // Rounds up to whole steps: a need of 1,500,000 bytes gives a capacity of 2,097,152.
      uint64_t capacity = (need + kBlockGrowth - 1) / kBlockGrowth * kBlockGrowth;
      readBuffer_->data.reset(new (std::nothrow) uint8_t[capacity]);
      // A failed allocation leaves capacity 0, so the next reservation tries again.
      readBuffer_->capacity = readBuffer_->data ? capacity : 0;
      readBuffer_->used = 0;
    }
    // The used count is read but not advanced here, so until it moves, another reservation from
    // the block gets the same bytes.
    if (readBuffer_->data && readBuffer_->capacity - readBuffer_->used >= need)
      pixels_ = readBuffer_->data.get() + readBuffer_->used;
  } else {
    pixels_ = new (std::nothrow) uint8_t[need];
    ownsPixels_ = pixels_ != nullptr;
  }
  // Also reached when the block is large enough in total but has too little left after its used
  // part.
  if (!pixels_) {
    if (gLogLevel >= 0)
      LogMessage(0, L"Could not reserve memory (%d KB) for image '%s'.", int(need / 1024),
                 GetPath().ToWide().c_str());
    bytesPerTexel_ = 0;
    rowBytes_ = 0;
    return false;
  }
  rgbOrder_ = true;
  bottomUp_ = false;
  return true;
}

void TPictureMEM::ReleaseBuffer() {
  // Block memory and adopted pixels belong to others and are only forgotten.
  if (ownsPixels_) delete[] pixels_;
  pixels_ = nullptr;
  ownsPixels_ = false;
  bytesPerTexel_ = 0;
  rowBytes_ = 0;
}

// Rows must be tightly packed, because the row length is computed as width times texel size. The
// pixels must not be this picture's own heap buffer, which is released first, and they have to
// outlive their use here unless MoveToOwnBuffer follows.
void TPictureMEM::SetPixels(uint8_t* pixels, int32_t width, int32_t height, bool withAlpha,
                            bool rgbOrder, bool bottomUp) {
  ReleaseBuffer();
  pixels_ = pixels;
  SetSize(width, height);
  bufferWidth_ = width;
  bufferHeight_ = height;
  SetTransparency(withAlpha ? eTransparencyAlpha : eTransparencyNone);
  bytesPerTexel_ = withAlpha ? 4 : 3;
  rowBytes_ = width * bytesPerTexel_;
  rgbOrder_ = rgbOrder;
  bottomUp_ = bottomUp;
}

bool TPictureMEM::MoveToOwnBuffer() {
  // Pixels already owned count as success, and having none counts as failure.
  if (!pixels_ || ownsPixels_) return pixels_ != nullptr;
  uint64_t bytes = GetPixelBytes();
  auto* copy = new (std::nothrow) uint8_t[bytes];
  // On failure the picture goes on using the pixels it had.
  if (!copy) return false;
  std::copy(pixels_, pixels_ + bytes, copy);
  pixels_ = copy;
  ownsPixels_ = true;
  return true;
}

uint64_t TPictureMEM::GetPixelBytes() const {
  return pixels_ ? uint64_t(rowBytes_) * uint64_t(bufferHeight_) : 0;
}

uint8_t* TPictureMEM::GetRow(int32_t y) const {
  if (!pixels_ || y < 0 || y >= bufferHeight_) return nullptr;
  // In a bottom-up buffer of 10 rows, row 0 is stored as row 9.
  int32_t stored = bottomUp_ ? bufferHeight_ - 1 - y : y;
  return pixels_ + uint64_t(stored) * uint64_t(rowBytes_);
}

uint32_t TPictureMEM::GetColorAt(const TPoint& point, float factor) const {
  if (!pixels_ || point.x < 0 || point.y < 0 || point.x >= bufferWidth_ ||
      point.y >= bufferHeight_)
    return 0xFFFFFF;
  uint8_t r, g, b, a;
  ReadTexel(GetRow(point.y) + int64_t(point.x) * bytesPerTexel_, r, g, b, a);
  if (factor < 1.0f) {
    r = uint8_t(r * factor);
    g = uint8_t(g * factor);
    b = uint8_t(b * factor);
  }
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

uint8_t TPictureMEM::GetAlphaAt(const TPoint& point) const {
  if (!pixels_ || bytesPerTexel_ != 4 || point.x < 0 || point.y < 0 || point.x >= bufferWidth_ ||
      point.y >= bufferHeight_)
    return 0;
  return pixels_[uint64_t(point.y) * uint64_t(rowBytes_) + uint64_t(point.x) * 4 + 3];
}

// Returns the address of the next texel, so callers walk a row by feeding the result back in.
// Three-byte texels read as opaque.
const uint8_t* TPictureMEM::ReadTexel(const uint8_t* texel, uint8_t& r, uint8_t& g, uint8_t& b,
                                      uint8_t& a) const {
  r = texel[rgbOrder_ ? 0 : 2];
  g = texel[1];
  b = texel[rgbOrder_ ? 2 : 0];
  a = bytesPerTexel_ == 4 ? texel[3] : 255;
  return texel + bytesPerTexel_;
}

uint8_t* TPictureMEM::WriteTexel(uint8_t* texel, uint8_t r, uint8_t g, uint8_t b,
                                 uint8_t a) const {
  // Null passes through, so a walk that starts from a row outside the buffer writes nothing.
  if (!texel) return nullptr;
  texel[rgbOrder_ ? 0 : 2] = r;
  texel[1] = g;
  texel[rgbOrder_ ? 2 : 0] = b;
  if (bytesPerTexel_ == 4) texel[3] = a;
  return texel + bytesPerTexel_;
}

bool TPictureMEM::BuildHitMask(uint32_t keyColor, int32_t mode, std::vector<uint8_t>& mask,
                               int32_t& rowLength) const {
  if (!pixels_ || (mode == eTransparencyAlpha && bytesPerTexel_ != 4)) return false;
  // One bit per block, rounded up twice: a width of 100 gives 25 blocks and so 4 bytes.
  rowLength = ((bufferWidth_ + 3) / 4 + 7) / 8;
  int32_t rows = (bufferHeight_ + 3) / 4;
  mask.assign(size_t(rowLength) * size_t(rows), 0);
  for (int32_t y = 0; y < bufferHeight_; y += 4) {
    const uint8_t* row = GetRow(y);
    // Only the top left texel of each block is tested and stands for all of it.
    for (int32_t x = 0; x < bufferWidth_; x += 4) {
      uint8_t r, g, b, a;
      ReadTexel(row + int64_t(x) * bytesPerTexel_, r, g, b, a);
      // With alpha, 126 is transparent and 127 is solid. Modes other than alpha and colour key
      // treat pure black as transparent.
      bool transparent = mode == eTransparencyAlpha      ? a < 127
                         : mode == eTransparencyColorKey ? SameRGB(r, g, b, keyColor)
                                                         : (r | g | b) == 0;
      // Texel (36, 8) is block 9 of mask row 2, which sets bit 1 of that row's byte 1.
      if (transparent) mask[size_t(y / 4) * rowLength + (x / 4) / 8] |= uint8_t(1 << ((x / 4) % 8));
    }
  }
  return true;
}

void TPictureMEM::MirrorHorizontally() {
  for (int32_t y = 0; y < bufferHeight_; ++y) {
    uint8_t* row = GetRow(y);
    // The two columns move inwards until they meet, so the middle column of an odd width stays
    // put.
    for (int32_t l = 0, r = bufferWidth_ - 1; l < r; ++l, --r)
      std::swap_ranges(row + int64_t(l) * bytesPerTexel_, row + int64_t(l + 1) * bytesPerTexel_,
                       row + int64_t(r) * bytesPerTexel_);
  }
}

bool TPictureMEM::Blit(const TPictureMEM& source, TRect rect, const TPoint& destination) {
  if (rect.width == 0 && rect.height == 0 && rect.x == rect.y && (rect.x == 0 || rect.x == -1))
    rect = TRect(0, 0, source.GetWidth(), source.GetHeight());
  // Clipping keeps the right and bottom edges.
  int32_t right = std::min(rect.GetRight(), source.bufferWidth_ - 1);
  int32_t bottom = std::min(rect.GetBottom(), source.bufferHeight_ - 1);
  // The edges were taken before this, so x = -5 with a right edge of 14 becomes x = 0 and 15
  // columns. The destination does not move along.
  rect.x = std::max(rect.x, 0);
  rect.y = std::max(rect.y, 0);
  if (!pixels_ || !source.pixels_) return false;
  // A negative destination copies nothing yet reports success.
  if (destination.x < 0 || destination.y < 0) return true;
  int32_t width = std::min(right - rect.x + 1, bufferWidth_ - destination.x);
  int32_t height = std::min(bottom - rect.y + 1, bufferHeight_ - destination.y);
  bool colorKey = GetTransparency() == eTransparencyColorKey;
  // Row order need not match for the fast path, since GetRow resolves it separately for each side.
  bool sameLayout = rgbOrder_ == source.rgbOrder_ && bytesPerTexel_ == source.bytesPerTexel_;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* from = source.GetRow(rect.y + y) + int64_t(rect.x) * source.bytesPerTexel_;
    uint8_t* to = GetRow(destination.y + y) + int64_t(destination.x) * bytesPerTexel_;
    if (sameLayout && !colorKey) {
      std::copy(from, from + int64_t(width) * bytesPerTexel_, to);
      continue;
    }
    for (int32_t x = 0; x < width; ++x) {
      uint8_t r, g, b, a;
      from = source.ReadTexel(from, r, g, b, a);
      // The key is this picture's, not the source's, and its result replaces any alpha the source
      // had.
      if (colorKey) a = SameRGB(r, g, b, uint32_t(GetTransparentColor())) ? 0 : 255;
      to = WriteTexel(to, r, g, b, a);
    }
  }
  return true;
}

bool TPictureMEM::CopyFrom(const TPictureMEM& source, const TRect& sourceRect) {
  // A colour key needs the alpha channel too, because Blit stores the outcome of the key test
  // there.
  bool alpha = (source.HasAlpha() && GetTransparency() == eTransparencyAlpha) ||
               GetTransparency() == eTransparencyColorKey;
  if (!ReserveBuffer(alpha)) return false;
  SetAlpha(true);
  return Blit(source, sourceRect, TPoint(0, 0));
}

bool TPictureMEM::FillAndCopyFrom(const TPictureMEM& source, const TRect& sourceRect,
                                  int32_t width, int32_t height, uint32_t fillColor,
                                  const TPoint& destination) {
  // The size has to be set first, as ReserveBuffer takes its dimensions from the sprite.
  SetSize(width, height);
  if (!ReserveBuffer(source.HasAlpha() || source.GetTransparency() == eTransparencyColorKey))
    return false;
  SetAlpha(true);
  // The fill has alpha 0, so in a four-byte buffer whatever the blit leaves uncovered stays
  // transparent.
  for (int32_t y = 0; y < bufferHeight_; ++y) {
    uint8_t* texel = GetRow(y);
    for (int32_t x = 0; x < bufferWidth_; ++x)
      texel = WriteTexel(texel, fillColor & 0xFF, (fillColor >> 8) & 0xFF, (fillColor >> 16) & 0xFF, 0);
  }
  return Blit(source, sourceRect, destination);
}

float TPictureMEM::CubicWeight(float x) {
  // Cubic B-spline weight, built from cubes cut off at zero: 4/6 at x = 0, 1/6 at -1 and 1, and 0
  // from a distance of 2 on. The weights at whole steps add up to 1.
  auto cube = [](float t) { return t > 0 ? t * t * t : 0.0f; };
  return (cube(x + 2) - 4 * cube(x + 1) + 6 * cube(x) - 4 * cube(x - 1)) / 6;
}
