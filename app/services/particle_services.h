// The particle systems' share in entities: their update, their draw and their end.
#pragma once

#include <memory>

class TParticleServices {
public:
  /// Fills the entity particle and particle drawing slots for as long as it lives.
  TParticleServices();
  /// Empties them and frees the shared particle shader while the renderer still lives.
  ~TParticleServices();

private:
  class TParticleEntityServices;
  std::unique_ptr<TParticleEntityServices> services_;
};
