// The 3D-model tests of animations and the marking of their sprites.
#include "data/game/game_animations.h"

#include <vector>

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"

// The null test comes first, so the key and path are read only from an existing parent.
bool HasOutfitModel(const TQelObjRef& animation) {
  const TQelObjRef parent = animation.GetParent();
  return !parent.IsNull() && parent.GetKey().tableId == eOutfits && !parent.GetPath(fOutfitModel).GetName().empty();
}

bool HasJsonModel(const TQelObjRef& animation) {
  const TQelObjRef parent = animation.GetParent();
  if (parent.IsNull()) return false;
  if (parent.GetKey().tableId == eOutfits) {
    // Only the count matters here; the list itself is not read.
    const std::vector<TCharString>* files = nullptr;
    return parent.GetPathListRef(fOutfitModelFiles, files) > 0;
  }
  if (parent.GetKey().tableId != eObjects) return false;
  const wxFileName model = parent.GetPath(fObjectModel);
  // This is a case-sensitive substring test, so any extension containing "json" passes.
  return !model.GetName().empty() && model.GetExt().find(L"json") != TString::npos;
}

void TAnimationRef::SetSpritesFlag(bool on) const {
  if (IsNull()) return;
  std::vector<TSprite> sprites;
  GetSpriteList(fAnimationSprites, sprites);
  for (TSprite& sprite : sprites) sprite.SetMirrored(on);
  // The loop changed a local list, so nothing reaches the animation without this write.
  Get()->SetSpriteList(fAnimationSprites, sprites, 1);
}
