// The registry's object map: find an entity's object of a receiver class.
#include "ecs/entity_registry.h"
#include "ecs/object_map.h"

// The map is created on the first registration; a later object for the same class replaces the
// pointer without deleting the earlier object.
bool TEntityRegistry::SetComponentObject(EntityId entity, ReceiverClassId receiverClass, EComponent* object) {
  EObjectMapComponent* map = Get<EObjectMapComponent>(entity);
  if (!map) map = Emplace<EObjectMapComponent>(entity, std::make_unique<EObjectMap>());
  if (!map) return false;
  (**map)[static_cast<int>(receiverClass)] = object;
  return true;
}

EComponent* TEntityRegistry::GetComponentObject(EntityId entity, ReceiverClassId receiverClass) {
  EObjectMapComponent* map = Get<EObjectMapComponent>(entity);
  if (!map) return nullptr;
  // Find yields the address of the stored pointer, or null without an entry, hence the second
  // dereference.
  EComponent** object = (*map)->Find(static_cast<int>(receiverClass));
  return object ? *object : nullptr;
}
