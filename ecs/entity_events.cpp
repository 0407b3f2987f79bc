// Event handlers and their dispatch to the objects that own an entity.
#include "ecs/ecomponent.h"
#include "ecs/entity_registry.h"

#include "base/log.h"

void TEntityRegistry::SetUserPointer(ReceiverClassId receiverClass, EventTypeId kind, TEventHandler handler) {
  if (receiverClass >= handlers_.size()) handlers_.resize(receiverClass + 1);
  std::vector<TEventHandler>& row = handlers_[receiverClass];
  if (kind >= row.size()) row.resize(kind + 1, nullptr);
  row[kind] = handler;
}

bool TEntityRegistry::RegisterEventReceiver(EComponent& object, ReceiverClassId receiverClass) {
  const EntityId entity = object.GetEntity();
  if (!IsAlive(entity)) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Entity %d does not exist; its object cannot receive events", static_cast<int>(entity));
    return false;
  }
  EEvents* events = Get<EEvents>(entity);
  if (!events) events = Emplace<EEvents>(entity);
  if (!events) return false;  // its construction listener removed it
  events->receivers.insert(events->receivers.begin(), TEventReceiver{receiverClass, &object});
  return true;
}

void TEntityRegistry::DispatchEvent(EventTypeId kind, EntityId entity, void* argument) {
  // Looked up again for every receiver: a handler may destroy the entity or its receivers.
  for (size_t i = 0;; ++i) {
    const EEvents* events = Get<EEvents>(entity);
    if (!events || i >= events->receivers.size()) return;
    const TEventReceiver receiver = events->receivers[i];
    if (receiver.receiverClass >= handlers_.size()) continue;
    const std::vector<TEventHandler>& row = handlers_[receiver.receiverClass];
    if (kind < row.size() && row[kind]) row[kind](receiver.object, argument);
  }
}

void TEntityRegistry::BroadcastEvent(EventTypeId kind, void* argument) {
  TStorage<EEvents>& pool = GetStorage<EEvents>();
  for (uint32_t position = pool.Size(); position-- > 0;) {
    if (position >= pool.Size()) continue;  // a handler destroyed entities behind us
    DispatchEvent(kind, pool.At(position), argument);
  }
}
