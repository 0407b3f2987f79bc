// The one Box2D world of the player: fixed steps, the blend between the last two of them
// written back into the objects, and contacts and steps reported as entity events.
#pragma once

#include "ecs/entity_id.h"

#include <box2d/b2_world_callbacks.h>

#include <memory>
#include <vector>

class TEntityRegistry;
class b2Body;
class b2Draw;
class b2World;
struct EPhysicsBody;

class EPhysicsSystem final : public b2ContactListener {
public:
  static constexpr float kStep = 0.02f;  ///< seconds
  static constexpr int kMaxStepsPerFrame = 5;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  static constexpr float kPixelsPerMetre = 50.0f;

  explicit EPhysicsSystem(TEntityRegistry& registry);
  ~EPhysicsSystem() override;
  EPhysicsSystem(const EPhysicsSystem&) = delete;
  EPhysicsSystem& operator=(const EPhysicsSystem&) = delete;

  /// Advances by frame time in whole fixed steps (at most five; the time of further whole
  /// steps is dropped), then writes the blend of the last two states into the objects.
  void Step(float frameSeconds);
  /// One world step of any length, then the step event to every receiver.
  void StepOnce(float timeStep);
  /// Copies every moving body's state into both halves of its component.
  void SaveBodyStates();
  /// Blends each moving body by the step fraction and writes "ObjectOffset" (pixels) and
  /// "ObjectRotation" (radians) of its entity's data object, when they change.
  void Interpolate();

  /// The component of the body's entity; null when that entity has none for this body.
  EPhysicsBody* GetBodyComponent(b2Body* body);
  /// The body of the entity; null when it has none (or the entity is gone).
  b2Body* GetEntityBody(EntityId entity) const;
  /// Destroys the body now, or after the world's step or the write-back when it is busy
  /// (a contact or field handler that destroys an object); the body then names no entity.
  void DestroyBody(b2Body* body);

  /// Installs Box2D's debug drawing; kept across Reset.
  void SetDebugDraw(b2Draw* draw);
  /// A new empty world and no time carried over: the bodies of the old world are gone, so no
  /// component may still name one (the destroy listener clears them with their entities).
  /// Refused, false with a message, while the world steps or the blend is written.
  bool Reset();

  b2World& GetWorld() { return *world_; }
  float GetAccumulator() const { return accumulator_; }
  /// Accumulator x 50 after the last Step: how far the blend stands between the last two steps.
  float GetStepFraction() const { return fraction_; }

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

private:
  void CreateWorld();
  void Dispatch(uint64_t kind, b2Contact* contact);
  void DestroyDoomedBodies();

  TEntityRegistry* registry_;
  std::unique_ptr<b2World> world_;
  float accumulator_ = 0.0f;
  float fraction_ = 0.0f;
  /// While set, DestroyBody only queues.
  bool busy_ = false;
  std::vector<b2Body*> doomed_;
  b2Draw* debugDraw_ = nullptr;
};

/// The player's physics system, over the global registry; built on first use.
EPhysicsSystem& GetPhysicsSystem();
/// Resets the player's physics system (EPhysicsSystem::Reset).
bool ResetPhysicsSystem();

/// The entity a body belongs to, as its user data holds it.
EntityId GetBodyEntity(const b2Body* body);
void SetBodyEntity(b2Body* body, EntityId entity);
