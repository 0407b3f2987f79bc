// The entity store updates, draws and deletes the particle systems its entities own.
#include "app/particle_services.h"

#include "assets/particles/particle_draw.h"
#include "assets/particles/particles.h"
#include "ecs/draw_services.h"
#include "ecs/render_components.h"
#include "ecs/update_services.h"

namespace {

// One stateless object fills both slots: the entity store updates and deletes through one
// interface and draws through the other.
class TParticleEntityServices final : public TEntityParticles, public TParticleDrawing {
public:
  void Update(TParticles* particles) override { particles->Update(); }
  // Takes ownership: the system must come from new and must not be used afterwards.
  void Destroy(TParticles* particles) override { delete particles; }
  void Draw(TParticles* particles, const RTransform& transform, float alpha) override {
    particles->Draw(transform.matrix, alpha);
  }
};

TParticleEntityServices& Services() {
  static TParticleEntityServices services;
  return services;
}

}  // namespace

void InstallParticleServices() {
  gEntityParticles.Install(&Services());
  gParticleDrawing.Install(&Services());
}

void UninstallParticleServices() {
  // Both slots are emptied before the shader is freed, so no draw can come through them once it is
  // gone.
  gEntityParticles.Install(nullptr);
  gParticleDrawing.Install(nullptr);
  ReleaseParticleShader();
}
