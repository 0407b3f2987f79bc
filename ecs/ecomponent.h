// The base of every engine object that owns an entity.
#pragma once

#include "ecs/entity_id.h"

class EComponent {
public:
  virtual ~EComponent() = default;

  EntityId GetEntity() const { return entity_; }

protected:
  // The derived constructor creates the entity first thing; its destructor destroys it.
  EntityId entity_ = kNoEntity;
};
