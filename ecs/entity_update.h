// The entity systems' step of every game frame, and the transforms down the parent chain.
#pragma once

#include <cstdint>

class EPhysicsSystem;
class TEntityRegistry;

/// Physics, texts, character scales, draw order, scene matrices, transforms, fades and
/// particles. frameMs is the main loop's frame time; shakeOffset the screen shake (x, y) in
/// pixels.
void UpdateEntities(TEntityRegistry& registry, EPhysicsSystem& physics, int32_t frameMs, const int32_t shakeOffset[2]);

/// Every child's world transform from its parent's and its own local transform; roots keep
/// theirs. Relies on the draw order, which puts parents before their children.
void UpdateTransforms(TEntityRegistry& registry);
