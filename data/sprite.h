// The sprite value of sprite fields: a picture path with position, transparency and pause.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/charstring.h"

enum TransparencyEnum : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/transparency.def"
#undef QV_VALUE
};

class TSprite {
public:
  TSprite() = default;
  /// A copy's size is 0 x 0 until its own picture's header is read.
  TSprite(const TSprite& other) { CopyDescription(other); }
  TSprite(TSprite&&) = default;
  explicit TSprite(const TString& path) { path_.AssignWide(path); }
  virtual ~TSprite() = default;
  /// Copies everything but the size; pictures extend it to drop what they hold first.
  virtual TSprite& operator=(const TSprite& other) {
    CopyDescription(other);
    return *this;
  }
  TSprite& operator=(TSprite&&) = default;
  /// The assignment under its own name, dispatched to the picture classes like it.
  void Assign(const TSprite& other) { *this = other; }

  /// Back to the default, keeping the size.
  void Reset() {
    position_ = TPoint(0, 0);
    path_.Clear();
    name_.Clear();
    transparency_ = eTransparencyAlpha;
    transpColor_ = 0;
    flags_ = 0;
    pause_ = -1;
  }

  /// The size is not compared, and the colour only in colour-key mode.
  bool operator==(const TSprite& other) const {
    return transparency_ == other.transparency_ &&
           (transparency_ != eTransparencyColorKey ||
            transpColor_ == other.transpColor_) &&
           pause_ == other.pause_ && path_ == other.path_ && position_ == other.position_ &&
           IsMirrored() == other.IsMirrored() && name_ == other.name_;
  }

  /// "{path='...',position={x=..,y=..},transparency=..,transpcolor=..,pause=..}".
  TString ToLuaString() const;
  /// Runs the text on the engine's Lua state and reads the sprite from the table it returns;
  /// defined by the Lua layer, which owns that state.
  bool FromLuaString(const TString& text);

  /// The other's Undefined matches anything, its colour key only the same colour.
  bool TransparencyMatches(const TSprite& other) const;
  /// The full paths differ, or the transparency modes (or colour keys) do.
  bool DiffersInPathOrTransparency(const TSprite& other) const;

  TCharString& GetPath() { return path_; }
  const TCharString& GetPath() const { return path_; }
  void SetPath(const TCharString& path) { path_ = path; }
  TString GetPathString() const { return path_.ToWide(); }
  bool IsPathEmpty() const { return path_.CStr()[0] == '\0'; }
  TCharString& GetName() { return name_; }
  const TCharString& GetName() const { return name_; }
  TString GetNameString() const { return name_.ToWide(); }
  void SetName(const TCharString& name) { name_ = name; }
  const TPoint& GetPosition() const { return position_; }
  void SetPosition(const TPoint& position) { position_ = position; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  void SetSize(int32_t width, int32_t height) { width_ = width; height_ = height; }
  int32_t GetTransparency() const { return transparency_; }
  void SetTransparency(int32_t mode) { transparency_ = mode; }
  /// The colour is taken only with the colour-key mode.
  void SetTransparency(int32_t mode, int32_t color) {
    transparency_ = mode;
    if (mode == eTransparencyColorKey) transpColor_ = color;
  }
  int32_t GetTransparentColor() const { return transpColor_; }
  void SetTransparentColor(int32_t color) { transpColor_ = color; }
  void SetColorKey(int32_t color) {
    transparency_ = eTransparencyColorKey;
    transpColor_ = color;
  }
  /// -1 when unset.
  int16_t GetPause() const { return pause_; }
  /// Keeps the low 16 bits.
  void SetPause(int32_t pause) { pause_ = static_cast<int16_t>(pause); }
  /// Bit 0: the picture has an alpha channel, known once its header has been read.
  bool HasAlpha() const { return flags_ & 1; }
  void SetAlpha(bool on) { flags_ = on ? (flags_ | 1) : (flags_ & ~1); }
  /// Bit 1: drawn mirrored horizontally.
  bool IsMirrored() const { return flags_ & 2; }
  void SetMirrored(bool on) { flags_ = on ? (flags_ | 2) : (flags_ & ~2); }

private:
  void CopyDescription(const TSprite& other) {
    name_ = other.name_;
    position_ = other.position_;
    transpColor_ = other.transpColor_;
    path_ = other.path_;
    flags_ = other.flags_;
    transparency_ = other.transparency_;
    pause_ = other.pause_;
  }

  TCharString name_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  TPoint position_;
  int32_t transpColor_ = 0;
  TCharString path_;
  uint8_t flags_ = 0;
  int32_t transparency_ = eTransparencyAlpha;
  int16_t pause_ = -1;
};
