#include "scene/object_body.h"

#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "scene/interaction_services.h"

b2Body* GetObjectBody(TInteractionHost* host, const TQelObjRef& object) {
  if (!host || object.IsNull()) return nullptr;
  const EntityId entity = host->FindEntityForObject(object);
  if (entity == kNoEntity) return nullptr;
  const EPhysicsBody* body = GetRegistry().Get<EPhysicsBody>(entity);
  return body ? body->body : nullptr;
}
