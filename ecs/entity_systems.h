// The set-up of the entity systems: the physics debug draw and the listeners through which
// components release what they own.
#pragma once

class EPhysicsSystem;
class TEntityRegistry;

/// Once, when the game control is created.
void InitEntitySystems(TEntityRegistry& registry, EPhysicsSystem& physics);
