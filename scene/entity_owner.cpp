// The entity-owning base and the entity events on the global registry.
#include "scene/entity_owner.h"

#include "ecs/entity_registry.h"

namespace {

EComponent* gObjectUnderConstruction = nullptr;

}  // namespace

TEntityOwner::TEntityOwner() { entity_ = GetRegistry().CreateEntity(); }

TEntityOwner::~TEntityOwner() { DestroyOwnEntity(); }

void TEntityOwner::DestroyOwnEntity() {
  if (entity_ == kNoEntity) return;
  GetRegistry().DestroyEntity(entity_);  // false when it went with its parent: nothing left to do
  entity_ = kNoEntity;
}

void TEntityOwner::SubscribeEvents(ReceiverClassId receiverType) { GetRegistry().RegisterEventReceiver(*this, receiverType); }

void SetEntityEventHandler(ReceiverClassId receiverType, EventTypeId event, TEventHandler handler) {
  GetRegistry().SetUserPointer(receiverType, event, handler);
}

void RaiseEntityEvent(EventTypeId event, EntityId entity, void* payload) { GetRegistry().DispatchEvent(event, entity, payload); }

void BroadcastEntityEvent(EventTypeId event, void* payload) { GetRegistry().BroadcastEvent(event, payload); }

EComponent* GetObjectUnderConstruction() { return gObjectUnderConstruction; }

TObjectUnderConstruction::TObjectUnderConstruction(EComponent* object) : previous_(gObjectUnderConstruction) {
  gObjectUnderConstruction = object;
}

TObjectUnderConstruction::~TObjectUnderConstruction() { gObjectUnderConstruction = previous_; }
