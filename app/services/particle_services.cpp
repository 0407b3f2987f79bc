// The entity store updates, draws and deletes the particle systems its entities own.
#include "app/services/particle_services.h"

#include "assets/particles/particle_draw.h"
#include "assets/particles/particles.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "ecs/update_services.h"

// One object without state serves both slots. Destroy ends in delete, so a system handed to it
// must come from new and is gone afterwards.
class TParticleServices::TParticleEntityServices final : public TEntityParticles, public TParticleDrawing {
public:
  void Update(TParticles* particles) override { particles->Update(); }
  void Destroy(TParticles* particles) override { delete particles; }
  void Draw(TParticles* particles, const RTransform& transform, float alpha) override {
    particles->Draw(transform.matrix, alpha);
  }
};

TParticleServices::TParticleServices(TEcsServices& slots)
    : slots_(slots), services_(std::make_unique<TParticleEntityServices>()) {
  // The slots get a plain pointer; services_ keeps the ownership.
  slots_.entityParticles.Install(services_.get());
  slots_.particleDrawing.Install(services_.get());
}

TParticleServices::~TParticleServices() {
  // Members are destroyed after this body, so the slots are emptied while the object they point to
  // still exists.
  slots_.entityParticles.Install(nullptr);
  slots_.particleDrawing.Install(nullptr);
  ReleaseParticleShader();
}
