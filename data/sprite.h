// The sprite value of sprite fields: a picture path with position, transparency and pause.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/charstring.h"

enum TTransparency : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/transparency.def"
#undef QV_VALUE
};

class TSprite {
public:
  TSprite() = default;
  TSprite(const TSprite&) = default;
  TSprite(TSprite&&) = default;
  virtual ~TSprite() = default;
  virtual TSprite& operator=(const TSprite&) = default;
  TSprite& operator=(TSprite&&) = default;

  /// Back to the default, keeping the size.
  void Reset() {
    position_ = TPoint(0, 0);
    path_.Clear();
    secondPath_.Clear();
    transparency_ = eTransparencyAlpha;
    transparentColor_ = 0;
    flags_ = 0;
    pause_ = -1;
  }

  /// The size is not compared, and the colour only in colour-key mode.
  bool operator==(const TSprite& other) const {
    return transparency_ == other.transparency_ &&
           (transparency_ != eTransparencyColorKey ||
            transparentColor_ == other.transparentColor_) &&
           pause_ == other.pause_ && path_ == other.path_ && position_ == other.position_ &&
           HasFlag1() == other.HasFlag1() && secondPath_ == other.secondPath_;
  }

  /// "{path='...',position={x=..,y=..},transparency=..,transpcolor=..,pause=..}".
  TString ToLuaString() const;

  TCharString& GetPath() { return path_; }
  const TCharString& GetPath() const { return path_; }
  TCharString& GetSecondPath() { return secondPath_; }
  const TCharString& GetSecondPath() const { return secondPath_; }
  const TPoint& GetPosition() const { return position_; }
  void SetPosition(const TPoint& position) { position_ = position; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  void SetSize(int32_t width, int32_t height) { width_ = width; height_ = height; }
  int32_t GetTransparency() const { return transparency_; }
  void SetTransparency(int32_t mode) { transparency_ = mode; }
  int32_t GetTransparentColor() const { return transparentColor_; }
  void SetTransparentColor(int32_t color) { transparentColor_ = color; }
  /// -1 when unset.
  int16_t GetPause() const { return pause_; }
  void SetPause(int16_t pause) { pause_ = pause; }
  /// Bit 0: the picture has an alpha channel, known once its header has been read.
  bool HasAlpha() const { return flags_ & 1; }
  void SetAlpha(bool on) { flags_ = on ? (flags_ | 1) : (flags_ & ~1); }
  bool HasFlag1() const { return flags_ & 2; }
  void SetFlag1(bool on) { flags_ = on ? (flags_ | 2) : (flags_ & ~2); }

private:
  TCharString secondPath_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  TPoint position_;
  int32_t transparentColor_ = 0;
  TCharString path_;
  uint8_t flags_ = 0;
  int32_t transparency_ = eTransparencyAlpha;
  int16_t pause_ = -1;
};
