// Box2D bodies and fixtures from component descriptions; lengths in pixels, 0.02 m each.
#include "scene/component_physics.h"

#include "base/log.h"
#include "data/qelobjref.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/physics_system.h"
#include "scene/component_description.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

namespace {

// Turns component descriptions into Box2D bodies and fixtures. AddComponentBody places a body at
// the start position and angle held in the walk state and leaves its pointer there;
// AddComponentShape reads that pointer, so a body entry has to be handled before its shapes. The
// shape helpers point a fixture definition at a local shape, which is enough because Box2D clones
// the shape inside CreateFixture. Pixel lengths pass through one factor, so 100 pixels become 2 m.
constexpr float kMetresPerPixel = 0.02f;

b2Vec2 Metres(int32_t x, int32_t y) {
  return b2Vec2(static_cast<float>(x) * kMetresPerPixel, static_cast<float>(y) * kMetresPerPixel);
}

// The shape pointer stays null here; each Add function must set it before it calls CreateFixture.
b2FixtureDef FixtureSettings(const TComponentDescription& description) {
  b2FixtureDef fixture;
  fixture.isSensor = description.GetFlag("s");
  fixture.friction = description.GetNumber("fr");
  fixture.restitution = description.GetNumber("r");
  fixture.density = description.GetNumber("d");
  // With group 0 Box2D decides by category and mask alone. Each fixture made here has category bit
  // 1 and accepts all sixteen bits, so the filter never keeps two of them apart.
  fixture.filter.categoryBits = 1;
  fixture.filter.maskBits = 0xFFFF;
  fixture.filter.groupIndex = 0;
  return fixture;
}

void AddBox(const TQelObjRef& owner, b2Body& body, const TComponentDescription& description, b2FixtureDef& fixture) {
  const rapidjson::Value* box = description.Find("b");
  // A missing box, a value that is no object and an absent member all read as 0. An absent size
  // thus fails the area test below, while an absent x or y simply means 0.
  const auto member = [box](const char* name) {
    if (!box || !box->IsObject()) return 0;
    const auto found = box->FindMember(name);
    return found == box->MemberEnd() ? 0 : JsonIntegerToInt(found->value);
  };
  // Halves of whole pixels, rounded toward zero, as the editor places them.
  const int32_t halfWidth = member("w") / 2;
  const int32_t halfHeight = member("h") / 2;
  // Box2D aborts on a polygon of no or negative area once it weighs it.
  if (halfWidth <= 0 || halfHeight <= 0) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"Box shape of '%s' (id: %d) has no area and is left out", owner.GetNamePath(3).c_str(),
                 owner.GetKey().objectId);
    return;
  }
  b2PolygonShape shape;
  const b2Vec2 half = Metres(halfWidth, halfHeight);
  // SetAsBox takes half extents and a centre, so the corner x, y is moved by the halves. With x =
  // 10 and w = 41 the half is 20 and the centre 30: the box spans 10 to 50 and the odd pixel drops
  // off the far side.
  shape.SetAsBox(half.x, half.y, Metres(member("x") + halfWidth, member("y") + halfHeight), 0.0f);
  fixture.shape = &shape;
  body.CreateFixture(&fixture);
}

void AddCircle(b2Body& body, const TComponentDescription& description, b2FixtureDef& fixture) {
  b2CircleShape shape;
  // The radius may be fractional, so it is scaled directly instead of through Metres, which takes
  // whole pixels; 25 gives 0.5 m.
  shape.m_radius = description.GetNumber("rd") * kMetresPerPixel;
  const TPoint centre = description.GetPoint("p");
  shape.m_p = Metres(centre.x, centre.y);
  fixture.shape = &shape;
  body.CreateFixture(&fixture);
}

void AddEdgeChain(b2Body& body, const TComponentDescription& description, b2FixtureDef& fixture) {
  const rapidjson::Value* values = description.Find("p");
  if (!values || !values->IsArray()) return;
  std::vector<b2Vec2> points;
  // A lone x at the end has no y to pair with and is ignored.
  for (rapidjson::SizeType i = 0; i + 1 < values->Size(); i += 2)
    points.push_back(Metres(JsonIntegerToInt((*values)[i]), JsonIntegerToInt((*values)[i + 1])));
  // Each neighbouring pair becomes a fixture of its own: three points give two edges, and fewer
  // than two give none. The last point is not joined to the first. Writing i + 1 < size() avoids
  // the unsigned wrap of size() - 1 on an empty list.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    b2EdgeShape edge;
    edge.SetTwoSided(points[i], points[i + 1]);
    fixture.shape = &edge;
    body.CreateFixture(&fixture);
  }
}

}  // namespace

void AddComponentBody(TEntityRegistry& registry, EntityId entity, const TComponentDescription& description,
                      TComponentWalkState& state) {
  EPhysicsSystem& physics = GetPhysicsSystem();
  // Box2D aborts on a body made while its world steps (an object made by a contact handler).
  if (physics.GetWorld().IsLocked()) {
    if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"A physics body cannot be made while the world steps");
    // The state keeps its body pointer, null in a fresh walk, so shapes that follow then add
    // nothing.
    return;
  }
  if (EPhysicsBody* earlier = registry.Get<EPhysicsBody>(entity)) {
    // The pointer is copied out first because Remove ends the component that holds it; that
    // component is emptied before it goes.
    b2Body* orphan = earlier->body;
    earlier->body = nullptr;
    registry.Remove<EPhysicsBody>(entity);
    physics.DestroyBody(orphan);
  }
  b2BodyDef definition;
  definition.type = description.GetFlag("st") ? b2_staticBody : b2_dynamicBody;
  // In a body entry "fr" is this flag; in a shape entry the same key is the friction number.
  definition.fixedRotation = description.GetFlag("fr");
  // Box2D asserts that damping is not negative, so lower values become 0.
  definition.linearDamping = std::max(description.GetNumber("ld"), 0.0f);
  definition.angularDamping = std::max(description.GetNumber("ad"), 0.0f);
  // Without "gs" a body floats: games place bodies that only collide.
  definition.gravityScale = description.GetNumber("gs");
  definition.position = Metres(state.startPosition.x, state.startPosition.y);
  definition.angle = state.startAngle;
  definition.allowSleep = true;
  definition.awake = true;
  definition.bullet = false;
  definition.enabled = true;
  state.body = physics.GetWorld().CreateBody(&definition);
  SetBodyEntity(state.body, entity);
  registry.Emplace<EPhysicsBody>(entity, EPhysicsBody{state.body});
}

void AddComponentShape(const TQelObjRef& owner, int32_t type, const TComponentDescription& description,
                       const TComponentWalkState& state) {
  if (!state.body) return;
  b2FixtureDef fixture = FixtureSettings(description);
  switch (type) {
    case kComponentBox:
      AddBox(owner, *state.body, description, fixture);
      break;
    case kComponentCircle:
      AddCircle(*state.body, description, fixture);
      break;
    case kComponentEdgeChain:
      AddEdgeChain(*state.body, description, fixture);
      break;
    default:
      break;
  }
}
