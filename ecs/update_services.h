// What the per-frame entity update and the destroy listeners need of the subsystems above the
// entity store: one small interface per owner, installed in its slot of the registry's services
// (ecs/ecs_services.h) by that owner's start-up (tests install fakes).
#pragma once

#include "base/geometry.h"
#include "ecs/entity_id.h"

#include <cstdint>

struct TMatrix3;
class TGAnimation;
class TGCharacter;
class TGText;
class TGWaySystem;
class TMovie;
class TParticles;

/// The running texts of the scenes.
class TEntityTexts {
public:
  /// Time-out and speech wait of a shown text.
  virtual void UpdateText(TGText* text, int32_t frameMs) = 0;
  /// The text forgets its entity when it is this one.
  virtual void DetachEntity(TGText* text, EntityId entity) = 0;

protected:
  ~TEntityTexts() = default;
};

/// The characters and their way systems.
class TEntityCharacters {
public:
  /// The character scale in percent that the way system gives the position.
  virtual int32_t GetScaleAt(TGWaySystem* waySystem, TPoint position) = 0;
  /// Puts the character's running animation at its position and size.
  virtual void PlaceAnimation(TGCharacter* character) = 0;

protected:
  ~TEntityCharacters() = default;
};

/// The particle systems, which entities own.
class TEntityParticles {
public:
  /// Advances by the time since the system's last update.
  virtual void Update(TParticles* particles) = 0;
  /// Destroys and frees the system.
  virtual void Destroy(TParticles* particles) = 0;

protected:
  ~TEntityParticles() = default;
};

/// The running animations.
class TEntityAnimations {
public:
  /// The animation is hidden once it has no owner left.
  virtual void RemoveOwner(TGAnimation* animation, EntityId entity) = 0;

protected:
  ~TEntityAnimations() = default;
};

/// The movies, which entities own.
class TEntityMovies {
public:
  /// Releases the movie's end callback and Lua reference, closes it, destroys and frees it.
  virtual void Release(TMovie* movie) = 0;

protected:
  ~TEntityMovies() = default;
};

/// The Lua state's share in entities.
class TEntityLua {
public:
  /// The graphics module's "matrix1" when it holds exactly nine values; false otherwise.
  virtual bool GetGraphicsMatrix(TMatrix3& matrix) = 0;
  /// Clears the particle pointer in the userdata under the registry reference, then frees
  /// the reference.
  virtual void ReleaseParticlesHandle(int32_t reference) = 0;

protected:
  ~TEntityLua() = default;
};
