// The base of running scene objects that own one entity, and the entity events they receive.
#pragma once

#include "ecs/ecomponent.h"
#include "ecs/entity_events.h"
#include "ecs/type_id.h"

class TEntityRegistry;

/// The row of class T's event handlers (TButton, TGCharacter, TCursorControl, TGInterface,
/// TItem, TObject, TGScene); only distinctness matters, never saved.
template <class T>
ReceiverClassId ReceiverTypeId() { return static_cast<ReceiverClassId>(EComponentClassId<T>()); }
/// The key of event type T inside a handler row.
template <class T>
EventTypeId EntityEventTypeId() { return static_cast<EventTypeId>(EntityEventId<T>()); }

/// Owns one entity of the game's registry, created below the registry's current parent before
/// anything else of the object. The derived class destroys it in its own destructor, before
/// the members its handlers use go; the base only destroys one that is still left.
class TEntityOwner : public EComponent {
public:
  TEntityOwner(const TEntityOwner&) = delete;
  TEntityOwner& operator=(const TEntityOwner&) = delete;

  /// Puts (receiverType, this) in front of the entity's receivers, adding EEvents (with its
  /// construction listener) when the entity has none.
  void SubscribeEvents(ReceiverClassId receiverType);
  /// The registry that holds the entity.
  TEntityRegistry& GetEntityRegistry() const { return registry_; }

protected:
  /// The registry must outlive the object.
  explicit TEntityOwner(TEntityRegistry& registry);
  ~TEntityOwner() override;
  /// Destroys the entity with everything below it; harmless when it is already gone.
  void DestroyOwnEntity();

  TEntityRegistry& registry_;
};

/// Stores the handler of one receiver class for one event; writing the same one again is harmless.
void SetEntityEventHandler(TEntityRegistry& registry, ReceiverClassId receiverType, EventTypeId event,
                           TEventHandler handler);
/// The same, typed: the handler receives the subscribed object as a Receiver.
template <class Receiver, class Event, void (*Handler)(Receiver& receiver, void* payload)>
void RegisterEntityEventHandler(TEntityRegistry& registry) {
  SetEntityEventHandler(registry, ReceiverTypeId<Receiver>(), EntityEventTypeId<Event>(),
                        [](EComponent* receiver, void* payload) { Handler(*static_cast<Receiver*>(receiver), payload); });
}

/// Calls the handlers of the entity's receivers, front to back; nothing without EEvents.
void RaiseEntityEvent(TEntityRegistry& registry, EventTypeId event, EntityId entity, void* payload);
template <class Event>
void RaiseEntityEvent(TEntityRegistry& registry, EntityId entity, void* payload) {
  RaiseEntityEvent(registry, EntityEventTypeId<Event>(), entity, payload);
}
/// The same for every entity with EEvents, from the pool's last element to its first.
void BroadcastEntityEvent(TEntityRegistry& registry, EventTypeId event, void* payload = nullptr);
template <class Event>
void BroadcastEntityEvent(TEntityRegistry& registry, void* payload = nullptr) {
  BroadcastEntityEvent(registry, EntityEventTypeId<Event>(), payload);
}

/// The object applying its components right now, or null: text creation falls back to its
/// entity for an owner that is not registered yet.
EComponent* GetObjectUnderConstruction();

/// Makes an object the one under construction for the guard's lifetime, then restores the
/// one before (null when none was set).
class TObjectUnderConstruction {
public:
  explicit TObjectUnderConstruction(EComponent* object);
  ~TObjectUnderConstruction();
  TObjectUnderConstruction(const TObjectUnderConstruction&) = delete;
  TObjectUnderConstruction& operator=(const TObjectUnderConstruction&) = delete;

private:
  EComponent* previous_;
};
