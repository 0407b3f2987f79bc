/*
 * Reduces the shapes Box2D hands over to straight lines. The drawing callbacks pack their colour
 * and pass end points in physics units to Line, which converts them to pixels for gRenderer.
 * Circles become chords and points are dropped.
 */
#include "ecs/physics_debug_draw.h"

#include "ecs/physics_system.h"
#include "graphics/renderer.h"

TPoint b2DrawQel::ToPixels(const b2Vec2& point) const {
  // The offset is added before scaling, so it is in metres: offset 1 and point 0.5 give pixel 75.
  return TPoint(static_cast<int>((viewOffset_.x + point.x) * EPhysicsSystem::kPixelsPerMetre),
                static_cast<int>((viewOffset_.y + point.y) * EPhysicsSystem::kPixelsPerMetre));
}

void b2DrawQel::Line(const b2Vec2& from, const b2Vec2& to, uint32_t color) const {
  if (gRenderer) gRenderer->DrawLine(ToPixels(from), ToPixels(to), color, 1.0f);
}

uint32_t PackDebugColor(const b2Color& color) {
  // 0.5 gives 127. The mask keeps a channel above 1 out of its neighbours' bits, but wraps it:
  // 1.01 gives 257, then 1.
  const auto byte = [](float channel) { return static_cast<uint32_t>(static_cast<int>(channel * 255.0f)) & 0xFFu; };
  return byte(color.r) + byte(color.g) * 256u + byte(color.b) * 65536u;
}

void b2DrawQel::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
  if (vertexCount < 1) return;
  const uint32_t packed = PackDebugColor(color);
  // The closing edge comes first; a single vertex gives a line of no length.
  Line(vertices[vertexCount - 1], vertices[0], packed);
  for (int32 i = 1; i < vertexCount; ++i) Line(vertices[i - 1], vertices[i], packed);
}

void b2DrawQel::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
  DrawPolygon(vertices, vertexCount, color);
}

void b2DrawQel::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
  // Each direction is the last one turned by 22.5 degrees.
  constexpr float kCos = 0.9238795f, kSin = 0.38268346f;
  const uint32_t packed = PackDebugColor(color);
  b2Vec2 direction(1.0f, 0.0f);
  b2Vec2 from = center + b2Vec2(radius, 0.0f);
  for (int i = 0; i < 16; ++i) {
    // Both arguments are computed before Set stores them, so the new y still uses the old x.
    direction.Set(kCos * direction.x - kSin * direction.y, kSin * direction.x + kCos * direction.y);
    const b2Vec2 to = center + radius * direction;
    Line(from, to, packed);
    from = to;
  }
}

void b2DrawQel::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
  DrawCircle(center, radius, color);
  Line(center, center + radius * axis, PackDebugColor(color));
}

void b2DrawQel::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
  Line(p1, p2, PackDebugColor(color));
}

void b2DrawQel::DrawTransform(const b2Transform& xf) {
  constexpr float kAxisLength = 0.4f;
  const uint32_t red = PackDebugColor(b2Color(1.0f, 0.0f, 0.0f));
  // The rotation's cosine and sine form the body's x axis; the next line's (-s, c) is that axis
  // turned by 90 degrees.
  Line(xf.p, xf.p + kAxisLength * b2Vec2(xf.q.c, xf.q.s), red);
  Line(xf.p, xf.p + kAxisLength * b2Vec2(-xf.q.s, xf.q.c), red);
}

void b2DrawQel::DrawPoint(const b2Vec2&, float, const b2Color&) {}
