// What the animation tables offer the running game: the 3D-model tests and the sprite flag.
#pragma once

#include "data/qelobjref.h"

#include <cstdint>

/// Values of AnimationReplay.
enum TAnimationReplay : int32_t {
#define QV_VALUE(name, value) name = value,
#include "data/game/animation_replays.def"
#undef QV_VALUE
};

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

// Handles of the tables' objects, with no members of their own; TSAnimation, of a running
// animation's record, is the base of the shared animation resource.
class TSAnimation : public TQelObjRef {
public:
  TSAnimation() = default;
  TSAnimation(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TAnimationFrameRef : public TQelObjRef {
public:
  TAnimationFrameRef() = default;
  TAnimationFrameRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TModelRef : public TQelObjRef {
public:
  TModelRef() = default;
  TModelRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TParticleRef : public TQelObjRef {
public:
  TParticleRef() = default;
  TParticleRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TParticleContainerRef : public TQelObjRef {
public:
  TParticleContainerRef() = default;
  TParticleContainerRef(const TQelObjRef& other) : TQelObjRef(other) {}
};
