#include "ecs/physics_system.h"

#include "base/log.h"
#include "data/game/game_fields.h"
#include "data/quenvalineobject.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace {

/// Marks a body whose entity is gone; no alive entity has this id.
constexpr uintptr_t kNoBodyEntity = kNoEntity;

/// Sets busy for the scope, restoring the earlier value.
class TBusyScope {
public:
  explicit TBusyScope(bool& busy) : busy_(busy), before_(busy) { busy_ = true; }
  ~TBusyScope() { busy_ = before_; }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

private:
  bool& busy_;
  bool before_;
};

}  // namespace

EntityId GetBodyEntity(const b2Body* body) {
  return static_cast<EntityId>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

void SetBodyEntity(b2Body* body, EntityId entity) { body->GetUserData().pointer = entity; }

EPhysicsSystem::EPhysicsSystem(TEntityRegistry& registry) : registry_(&registry) { CreateWorld(); }

EPhysicsSystem::~EPhysicsSystem() = default;

void EPhysicsSystem::CreateWorld() {
  world_ = std::make_unique<b2World>(b2Vec2(0.0f, 9.81f));
  world_->SetAutoClearForces(false);
  world_->SetContactListener(this);
  world_->SetDebugDraw(debugDraw_);
}

void EPhysicsSystem::SetDebugDraw(b2Draw* draw) {
  debugDraw_ = draw;
  world_->SetDebugDraw(draw);
}

bool EPhysicsSystem::Reset() {
  if (busy_ || world_->IsLocked()) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"The physics world cannot be reset while it steps");
    return false;
  }
  doomed_.clear();  // they go with the old world
  world_.reset();
  CreateWorld();
  accumulator_ = 0.0f;
  fraction_ = 0.0f;
  return true;
}

EPhysicsSystem& GetPhysicsSystem() {
  static EPhysicsSystem physics(GetRegistry());
  return physics;
}

bool ResetPhysicsSystem() { return GetPhysicsSystem().Reset(); }

void EPhysicsSystem::Step(float frameSeconds) {
  accumulator_ += frameSeconds;
  const float whole = std::floor(accumulator_ * 50.0f);
  const int steps = static_cast<int>(whole);
  // All whole steps leave the accumulator, also those beyond the limit: that time is dropped.
  if (steps > 0) accumulator_ = std::fmaf(-whole, kStep, accumulator_);
  fraction_ = accumulator_ * 50.0f;
  for (int i = std::min(steps, kMaxStepsPerFrame); i > 0; --i) {
    SaveBodyStates();
    StepOnce(kStep);
  }
  world_->ClearForces();
  Interpolate();
}

void EPhysicsSystem::StepOnce(float timeStep) {
  {
    const TBusyScope busy(busy_);
    world_->Step(timeStep, kVelocityIterations, kPositionIterations);
  }
  DestroyDoomedBodies();
  registry_->BroadcastEvent(static_cast<EventTypeId>(EntityEventId<PhysicsStepEvent>()));
}

void EPhysicsSystem::SaveBodyStates() {
  for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
    if (body->GetType() == b2_staticBody) continue;
    EPhysicsBody* state = GetBodyComponent(body);
    if (!state) continue;
    const b2Vec2 position = body->GetPosition();
    state->x = state->previousX = position.x;
    state->y = state->previousY = position.y;
    state->angle = state->previousAngle = body->GetAngle();
  }
}

void EPhysicsSystem::Interpolate() {
  {
    // The field handlers may destroy objects, and with them bodies of this list.
    const TBusyScope busy(busy_);
    const float t = fraction_;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
      if (body->GetType() == b2_staticBody) continue;
      const EntityId entity = GetBodyEntity(body);
      EPhysicsBody* state = GetBodyComponent(body);
      if (!state) continue;
      const b2Vec2 position = body->GetPosition();
      state->x = position.x * t + state->previousX * (1.0f - t);
      state->y = position.y * t + state->previousY * (1.0f - t);
      state->angle = state->previousAngle * (1.0f - t) + body->GetAngle() * t;
      TQuenvalineObject** object = registry_->Get<TQuenvalineObject*>(entity);
      if (!object || !*object) continue;
      // Copied out first: the handlers behind the writes may move the pools.
      TQuenvalineObject* data = *object;
      const TPoint offset(static_cast<int32_t>(state->x * kPixelsPerMetre),
                          static_cast<int32_t>(state->y * kPixelsPerMetre));
      const float angle = state->angle;
      data->SetPoint(fObjectOffset, offset, smChanged);
      if (registry_->Get<TQuenvalineObject*>(entity)) data->SetFloat(fObjectRotation, angle, smChanged);
    }
  }
  DestroyDoomedBodies();
}

EPhysicsBody* EPhysicsSystem::GetBodyComponent(b2Body* body) {
  EPhysicsBody* state = registry_->Get<EPhysicsBody>(GetBodyEntity(body));
  return state && state->body == body ? state : nullptr;
}

b2Body* EPhysicsSystem::GetEntityBody(EntityId entity) const {
  const EPhysicsBody* state = registry_->Get<EPhysicsBody>(entity);
  return state ? state->body : nullptr;
}

void EPhysicsSystem::DestroyBody(b2Body* body) {
  if (!body || std::find(doomed_.begin(), doomed_.end(), body) != doomed_.end()) return;
  // From now on the body belongs to nobody: its last contacts end without reaching the
  // object that is going.
  SetBodyEntity(body, static_cast<EntityId>(kNoBodyEntity));
  doomed_.push_back(body);
  DestroyDoomedBodies();
}

void EPhysicsSystem::DestroyDoomedBodies() {
  // Box2D refuses to destroy a body while it steps, and the contact handlers that destroying
  // a body runs may not destroy bodies either: those wait here until the world is free.
  if (busy_ || world_->IsLocked()) return;
  const TBusyScope busy(busy_);
  while (!doomed_.empty()) {
    b2Body* body = doomed_.back();
    doomed_.pop_back();
    world_->DestroyBody(body);
  }
}

void EPhysicsSystem::BeginContact(b2Contact* contact) {
  Dispatch(EntityEventId<ContactBeginEvent>(), contact);
}

void EPhysicsSystem::EndContact(b2Contact* contact) { Dispatch(EntityEventId<ContactEndEvent>(), contact); }

void EPhysicsSystem::Dispatch(uint64_t kind, b2Contact* contact) {
  // Both entities are read first: the first handler may destroy the other object.
  const EntityId a = GetBodyEntity(contact->GetFixtureA()->GetBody());
  const EntityId b = GetBodyEntity(contact->GetFixtureB()->GetBody());
  registry_->DispatchEvent(static_cast<EventTypeId>(kind), a, contact);
  registry_->DispatchEvent(static_cast<EventTypeId>(kind), b, contact);
}
