// Box2D's debug drawing of the physics world as lines over the game, for the game's authors.
#pragma once

#include "base/geometry.h"

#include <box2d/b2_draw.h>

#include <cstdint>

/// Draws through the one renderer; nothing without one.
class b2DrawQel final : public b2Draw {
public:
  /// Shapes, joints, bounding boxes and centres of mass; not the broad-phase pairs.
  static constexpr uint32 kFlags = e_shapeBit | e_jointBit | e_aabbBit | e_centerOfMassBit;

  b2DrawQel() { SetFlags(kFlags); }

  /// The closed outline.
  void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
  /// The outline only, unfilled.
  void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
  /// Sixteen lines.
  void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
  /// The circle and its radius along axis.
  void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
  void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
  /// The body's x and y axes, 0.4 m long, in red.
  void DrawTransform(const b2Transform& xf) override;
  /// Nothing.
  void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

  /// Where the drawing's origin lies, in physics units; (0, 0) at start.
  void SetViewOffset(float x, float y) { viewOffset_.Set(x, y); }
  /// A physics point in pixels: 50 a unit after the view offset, truncated toward zero.
  TPoint ToPixels(const b2Vec2& point) const;

private:
  void Line(const b2Vec2& from, const b2Vec2& to, uint32_t color) const;

  b2Vec2 viewOffset_{0.0f, 0.0f};
};
/// 0xBBGGRR of the colour's channels; its alpha plays no part.
uint32_t PackDebugColor(const b2Color& color);
