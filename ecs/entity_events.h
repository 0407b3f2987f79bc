// Entity events: the kinds, the handler type and the component through which events reach
// the objects that own an entity.
#pragma once

#include "ecs/entity_id.h"

#include <vector>

class EComponent;

/// Argument: the running TGAnimation that starts playing on the entity.
struct AnimationStartedEvent {};
/// Argument: the TGAnimation that ended or was removed.
struct AnimationRemovedEvent {};
/// No argument; broadcast after each fixed physics step.
struct PhysicsStepEvent {};
/// Argument: the frame time in milliseconds, an int32_t; broadcast once a frame.
struct AuxiliaryEvent {};
/// Argument: the b2Contact, sent to both bodies' entities.
struct ContactBeginEvent {};
struct ContactEndEvent {};

/// Called with the receiving object (the class's own, as registered) and the event's argument.
using TEventHandler = void (*)(EComponent* receiver, void* argument);

struct TEventReceiver {
  ReceiverClassId receiverClass;
  EComponent* object;
};

/// The objects that take the entity's events, in dispatch order.
struct EEvents {
  std::vector<TEventReceiver> receivers;
};
