// The Lua text of a sprite value.
#include "data/sprite.h"

namespace {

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
  return TString::Format(L"{path='%s',position={x=%d,y=%d},transparency=%s,transpcolor=%d,pause=%d}",
                         path_.ToWidePath(1).c_str(), position_.x, position_.y,
                         TransparencyName(transparency_), transparentColor_, int{pause_});
}
