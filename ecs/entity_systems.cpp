/*
 * Wires component removal to the subsystems that own the things components point to.
 * InitEntitySystems hands physics its debug draw and stores one destroy listener per component
 * type in the registry. Both Remove and DestroyEntity run such a listener while the component
 * still exists, so each one can look up its entity's component and use it without a null test. The
 * owners are asked for through the registry's services at the moment of release, not at set-up.
 */
#include "ecs/entity_systems.h"

#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/physics_debug_draw.h"
#include "ecs/physics_system.h"
#include "ecs/render_components.h"
#include "ecs/update_services.h"

namespace {

/// Its view offset stays (0, 0), so one serves every world for the whole run.
b2DrawQel& DebugDraw() {
  // Static because physics is handed its address, which must stay valid after InitEntitySystems
  // returns.
  static b2DrawQel draw;
  return draw;
}

void OnConstructObjectPointer(EntityId) {}

}  // namespace

// Both references are captured by the listeners, so registry and physics must outlive every
// removal that runs them. The registry keeps one listener per type and event, so a later
// SetDestroyListener for the same type replaces the release set here.
void InitEntitySystems(TEntityRegistry& registry, EPhysicsSystem& physics) {
  physics.SetDebugDraw(&DebugDraw());
  registry.SetConstructionListener<TQuenvalineObject*>(OnConstructObjectPointer);

  registry.SetDestroyListener<EPhysicsBody>([&registry, &physics](EntityId entity) {
    EPhysicsBody& state = *registry.Get<EPhysicsBody>(entity);
    b2Body* body = state.body;
    // Cleared before the call, so code that reaches this component during DestroyBody finds no
    // body.
    state.body = nullptr;
    physics.DestroyBody(body);
  });
  registry.SetDestroyListener<RText>([&registry](EntityId entity) {
    TGText* text = registry.Get<RText>(entity)->text;
    if (!text) return;
    // The entity is passed along with the text, as it is with the animation below; the component's
    // pointer stays set until the pool erases it.
    if (TEntityTexts* texts = registry.GetServices().entityTexts.Get()) texts->DetachEntity(text, entity);
  });
  registry.SetDestroyListener<RParticles>([&registry](EntityId entity) {
    RParticles& owned = *registry.Get<RParticles>(entity);
    TParticles* particles = owned.particles;
    owned.particles = nullptr;
    if (!particles) return;
    if (TEntityParticles* systems = registry.GetServices().entityParticles.Get()) systems->Destroy(particles);
  });
  registry.SetDestroyListener<RSnoop>([&registry](EntityId entity) {
    TGAnimation* animation = registry.Get<RSnoop>(entity)->animation;
    if (!animation) return;
    if (TEntityAnimations* animations = registry.GetServices().entityAnimations.Get()) animations->RemoveOwner(animation, entity);
  });
  registry.SetDestroyListener<RMovie>([&registry](EntityId entity) {
    RMovie& owned = *registry.Get<RMovie>(entity);
    TMovie* movie = owned.movie;
    owned.movie = nullptr;
    if (!movie) return;
    if (TEntityMovies* movies = registry.GetServices().entityMovies.Get()) movies->Release(movie);
  });
  registry.SetDestroyListener<RParticlesLuaIndex>([&registry](EntityId entity) {
    RParticlesLuaIndex& handle = *registry.Get<RParticlesLuaIndex>(entity);
    const int32_t reference = handle.reference;
    handle.reference = -1;
    // -1 marks no handle; 0 would still be released as a reference.
    if (reference == -1) return;
    if (TEntityLua* lua = registry.GetServices().entityLua.Get()) lua->ReleaseParticlesHandle(reference);
  });
  registry.SetDestroyListener<EInteractionArea>(
      [&registry](EntityId entity) { registry.Get<EInteractionArea>(entity)->polygons.reset(); });
}
