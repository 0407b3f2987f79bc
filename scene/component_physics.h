// The physics kinds of a scene object's components: one body in the player's Box2D world and
// the box, circle and edge-chain shapes that become its fixtures.
#pragma once

#include "base/geometry.h"
#include "ecs/entity_id.h"

#include <cstdint>

class TComponentDescription;
class TEntityRegistry;
class TQelObjRef;
class b2Body;

inline constexpr int32_t kComponentBody = 3;
inline constexpr int32_t kComponentBox = 100;
inline constexpr int32_t kComponentCircle = 101;
inline constexpr int32_t kComponentEdgeChain = 102;

/// What the walk over one object's components carries from entry to entry.
struct TComponentWalkState {
  TPoint startPosition;  ///< pixels, from the start transform
  float startAngle = 0.0f;  ///< radians
  b2Body* body = nullptr;  ///< the body later shapes attach to
};

/// Creates the body at the walk's start position and angle and gives the entity EPhysicsBody.
/// A second body entry replaces the first, whose body leaves the world.
void AddComponentBody(TEntityRegistry& registry, EntityId entity, const TComponentDescription& description,
                      TComponentWalkState& state);

/// The fixtures of one shape entry on the walk's body; nothing without a body. A shape Box2D
/// cannot take (a box without area) is logged and dropped.
void AddComponentShape(const TQelObjRef& owner, int32_t type, const TComponentDescription& description,
                       const TComponentWalkState& state);
