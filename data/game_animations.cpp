// The 3D-model tests of animations and the marking of their sprites.
#include "data/game_animations.h"

#include <vector>

#include "data/game_tables.h"

namespace {

// Looks at an animation's parent to tell whether a 3D model stands behind it, and sets the
// mirrored flag on its sprites. The two model tests only read path fields of the parent, whereas
// the flag is written to the animation itself.
enum : int32_t {
  kAnimationSprites = 235,
  kOutfitModel = 708,
  kOutfitModelFiles = 807,
  kObjectModel = 791,
};

}  // namespace

bool HasOutfitModel(const TQelObjRef& animation) {
  const TQelObjRef parent = animation.GetParent();
  // GetName() is the file name without folder and extension, so a path holding only a folder
  // counts as no model.
  return !parent.IsNull() && parent.GetKey().tableId == eOutfits && !parent.GetPath(kOutfitModel).GetName().empty();
}

bool HasJsonModel(const TQelObjRef& animation) {
  const TQelObjRef parent = animation.GetParent();
  if (parent.IsNull()) return false;
  if (parent.GetKey().tableId == eOutfits) {
    const std::vector<TCharString>* files = nullptr;
    return parent.GetPathListRef(kOutfitModelFiles, files) > 0;
  }
  if (parent.GetKey().tableId != eObjects) return false;
  const wxFileName model = parent.GetPath(kObjectModel);
  return !model.GetName().empty() && model.GetExt().find(L"json") != TString::npos;
}

void TAnimationRef::SetSpritesFlag(bool on) const {
  if (IsNull()) return;
  std::vector<TSprite> sprites;
  GetSpriteList(kAnimationSprites, sprites);
  for (TSprite& sprite : sprites) sprite.SetFlag1(on);
  // The loop above changed a local copy of the list, so without this call the flags would be lost.
  Get()->SetSpriteList(kAnimationSprites, sprites, 1);
}
