/*
 * Finds an object's entity through the interaction host, then asks the physics system for that
 * entity's body.
 */
#include "scene/object_body.h"

#include "ecs/physics_system.h"
#include "scene/interaction_services.h"

b2Body* GetObjectBody(TInteractionHost* host, const TQelObjRef& object) {
  if (!host || object.IsNull()) return nullptr;
  const EntityId entity = host->FindEntityForObject(object);
  if (entity == kNoEntity) return nullptr;
  return GetPhysicsSystem().GetEntityBody(entity);
}
