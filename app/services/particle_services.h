// The particle systems' share in entities: their update, their draw and their end.
#pragma once

#include <memory>

struct TEcsServices;

class TParticleServices {
public:
  /// Fills the entity particle and particle drawing slots for as long as it lives.
  explicit TParticleServices(TEcsServices& slots);
  /// Empties them and frees the shared particle shader while the renderer still lives.
  ~TParticleServices();

private:
  class TParticleEntityServices;
  TEcsServices& slots_;
  std::unique_ptr<TParticleEntityServices> services_;
};
