// The Lua text of a sprite value.
#include "data/sprite.h"

namespace {

// Writes a sprite as Lua table text and compares sprites by path and transparency. A mode without
// a case of its own is written as eTransparencyUndefined.
const wchar_t* TransparencyName(int32_t mode) {
  switch (mode) {
    case eTransparencyNone: return L"eTransparencyNone";
    case eTransparencyColorKey: return L"eTransparencyColorKey";
    case eTransparencyAlpha: return L"eTransparencyAlpha";
    default: return L"eTransparencyUndefined";
  }
}

}  // namespace

TString TSprite::ToLuaString() const {
  // Name, size and flags are left out, so a mirrored sprite gives the same text as an unmirrored
  // one.
  return TString::Format(L"{path='%s',position={x=%d,y=%d},transparency=%s,transpcolor=%d,pause=%d}",
                         path_.ToWidePath(1).c_str(), position_.x, position_.y,
                         TransparencyName(transparency_), transpColor_, int{pause_});
}

bool TSprite::TransparencyMatches(const TSprite& other) const {
  // Undefined is a wildcard only on the other's side: an undefined sprite does not match an alpha
  // one.
  if (other.transparency_ == eTransparencyUndefined) return true;
  if (other.transparency_ == eTransparencyColorKey) return transpColor_ == other.transpColor_;
  return transparency_ == other.transparency_;
}

bool TSprite::DiffersInPathOrTransparency(const TSprite& other) const {
  if (path_.ToFileName().GetFullPath() != other.path_.ToFileName().GetFullPath()) return true;
  // The modes are already equal when the colours are compared, so checking one side for colour key
  // is enough.
  return transparency_ != other.transparency_ ||
         (transparency_ == eTransparencyColorKey && transpColor_ != other.transpColor_);
}
