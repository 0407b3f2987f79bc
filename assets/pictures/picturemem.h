// TPictureMEM: a sprite description with the decoded pixels of its picture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/geometry.h"
#include "base/memoryblock.h"
#include "data/sprite.h"


/// Largest side a buffer may have.
constexpr int32_t kMaxPictureSide = 100000;

class TPictureMEM : public TSprite {
public:
  TPictureMEM() = default;
  explicit TPictureMEM(const TSprite& sprite) : TSprite(sprite) {}
  TPictureMEM(const TPictureMEM&) = delete;
  TPictureMEM& operator=(const TPictureMEM&) = delete;
  ~TPictureMEM() override { ReleaseBuffer(); }

  /// Later reservations take their bytes from the block (not owned; null for the heap).
  void SetReadBuffer(TMemoryBlock* block) { readBuffer_ = block; }
  TMemoryBlock* GetReadBuffer() const { return readBuffer_; }
  /// A buffer for the sprite's size; logs and returns false for a bad size or no memory.
  bool ReserveBuffer(bool withAlpha);
  void ReleaseBuffer();
  /// Copies pixels that live in a block or elsewhere into a heap buffer of the picture's own.
  bool MoveToOwnBuffer();
  /// Adopts pixels made elsewhere; the caller keeps ownership.
  void SetPixels(uint8_t* pixels, int32_t width, int32_t height, bool withAlpha, bool rgbOrder,
                 bool bottomUp);

  uint8_t* GetPixels() const { return pixels_; }
  uint64_t GetPixelBytes() const;
  int32_t GetBufferWidth() const { return bufferWidth_; }
  int32_t GetBufferHeight() const { return bufferHeight_; }
  int GetBytesPerTexel() const { return bytesPerTexel_; }
  int32_t GetRowBytes() const { return rowBytes_; }
  bool GetPremultiplyAlpha() const { return premultiplyAlpha_; }
  void SetPremultiplyAlpha(bool on) { premultiplyAlpha_ = on; }
  bool IsBottomUp() const { return bottomUp_; }
  bool IsRgbOrder() const { return rgbOrder_; }

  /// Row y counted from the top; null outside the buffer.
  uint8_t* GetRow(int32_t y) const;
  /// Packed colour (red in bits 0-7); 0xFFFFFF outside. A factor below 1 darkens.
  uint32_t GetColorAt(const TPoint& point, float factor = 1.0f) const;
  /// Alpha of a 4-byte buffer, rows counted from the buffer's start; 0 otherwise.
  uint8_t GetAlphaAt(const TPoint& point) const;
  const uint8_t* ReadTexel(const uint8_t* texel, uint8_t& r, uint8_t& g, uint8_t& b,
                           uint8_t& a) const;
  uint8_t* WriteTexel(uint8_t* texel, uint8_t r, uint8_t g, uint8_t b, uint8_t a) const;

  /// One bit per 4 x 4 block, 1 = transparent; false for an alpha mode without alpha.
  bool BuildHitMask(uint32_t keyColor, int32_t mode, std::vector<uint8_t>& mask,
                    int32_t& rowLength) const;
  void MirrorHorizontally();
  /// A source rectangle of (0,0,0,0) or (-1,-1,0,0) is the whole source.
  bool Blit(const TPictureMEM& source, TRect sourceRect, const TPoint& destination);
  bool CopyFrom(const TPictureMEM& source, const TRect& sourceRect);
  bool FillAndCopyFrom(const TPictureMEM& source, const TRect& sourceRect, int32_t width,
                       int32_t height, uint32_t fillColor, const TPoint& destination);
  /// Resamples the source to a new size (each side at least 1) with Lanczos filtering.
  bool ScaleFrom(const TPictureMEM& source, int32_t width, int32_t height, bool bottomUp);
  static float CubicWeight(float x);

private:
  TMemoryBlock* readBuffer_ = nullptr;
  uint8_t* pixels_ = nullptr;
  bool ownsPixels_ = false;
  int32_t bufferWidth_ = 0;
  int32_t bufferHeight_ = 0;
  int8_t bytesPerTexel_ = 0;
  int32_t rowBytes_ = 0;
  bool premultiplyAlpha_ = true;
  bool bottomUp_ = false;
  bool rgbOrder_ = true;
};
