// The base of every engine object that owns an entity.
#pragma once

#include "ecs/entity_id.h"

class EComponent {
public:
  virtual ~EComponent() = default;

  EntityId GetEntity() const { return entity_; }
  /// Makes this object a receiver of its entity's events as the given class (in front of the
  /// receivers already there), on the global registry.
  void RegisterEventReceiver(ReceiverClassId receiverClass);

protected:
  // The derived constructor creates the entity first thing; its destructor destroys it.
  EntityId entity_ = kNoEntity;
};
