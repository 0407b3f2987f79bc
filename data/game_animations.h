// What the animation tables offer the running game: the 3D-model tests and the sprite flag.
#pragma once

#include "data/qelobjref.h"

/// The handle of an animation (table 9).
class TAnimationRef : public TQelObjRef {
public:
  TAnimationRef() = default;
  TAnimationRef(const TQelObjRef& other) : TQelObjRef(other) {}
  /// Sets or clears flag 1 of every sprite and writes the list back.
  void SetSpritesFlag(bool on) const;
};

/// The animation belongs to an outfit whose "OutfitModel" names a file.
bool HasOutfitModel(const TQelObjRef& animation);
/// An outfit's animation with model files, or an object's whose model is a JSON skeleton.
bool HasJsonModel(const TQelObjRef& animation);
