// The entity-owning base and the entity events on a game's registry.
#include "scene/entity_owner.h"

#include "ecs/entity_registry.h"

namespace {

// Ties a registry entity to the lifetime of its owner, forwards entity events to the registry and
// tracks the object under construction. That object is one global pointer, which each guard saves
// and puts back on destruction. Guards must therefore end in reverse order of creation, as nested
// scopes do.
EComponent* gObjectUnderConstruction = nullptr;

}  // namespace

TEntityOwner::TEntityOwner(TEntityRegistry& registry) : registry_(registry) { entity_ = registry_.CreateEntity(); }

TEntityOwner::~TEntityOwner() { DestroyOwnEntity(); }

void TEntityOwner::DestroyOwnEntity() {
  if (entity_ == kNoEntity) return;
  registry_.DestroyEntity(entity_);  // false when it went with its parent: nothing left to do
  // Clearing the id makes a repeated call do nothing, so the base destructor can follow a derived
  // one that has already destroyed the entity.
  entity_ = kNoEntity;
}

void TEntityOwner::SubscribeEvents(ReceiverClassId receiverType) { registry_.RegisterEventReceiver(*this, receiverType); }

void SetEntityEventHandler(TEntityRegistry& registry, ReceiverClassId receiverType, EventTypeId event,
                           TEventHandler handler) {
  registry.SetUserPointer(receiverType, event, handler);
}

void RaiseEntityEvent(TEntityRegistry& registry, EventTypeId event, EntityId entity, void* payload) {
  registry.DispatchEvent(event, entity, payload);
}

void BroadcastEntityEvent(TEntityRegistry& registry, EventTypeId event, void* payload) {
  registry.BroadcastEvent(event, payload);
}

EComponent* GetObjectUnderConstruction() { return gObjectUnderConstruction; }

TObjectUnderConstruction::TObjectUnderConstruction(EComponent* object) : previous_(gObjectUnderConstruction) {
  gObjectUnderConstruction = object;
}

TObjectUnderConstruction::~TObjectUnderConstruction() { gObjectUnderConstruction = previous_; }
