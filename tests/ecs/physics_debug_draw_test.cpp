// The physics debug draw: its pixel mapping and colours, and its lines read back from the
// render target beside the same lines drawn by ImageMagick.
#include "ecs/physics_debug_draw.h"

#include "ecs/entity_registry.h"
#include "ecs/entity_systems.h"
#include "ecs/physics_system.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/support/support.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int kSize = 200;

TImage Reference(const std::string& draw) {
  const auto result = testsupport::RunCommand("/usr/bin/convert -size 200x200 xc:black +antialias " + draw +
                                              " -depth 8 rgb:-");
  EXPECT_EQ(result.exitCode, 0) << draw;
  TImage image(kSize, kSize);
  if (result.output.size() != image.pixels.size() * 3) {
    ADD_FAILURE() << "ImageMagick gave " << result.output.size() << " bytes";
    return image;
  }
  for (size_t i = 0; i < image.pixels.size(); ++i)
    for (int c = 0; c < 3; ++c) image.pixels[i][c] = static_cast<uint8_t>(result.output[i * 3 + c]);
  return image;
}

class PhysicsDebugDrawTest : public RendererTest {
protected:
  void SetUp() override {
    Start({kSize, kSize}, {kSize, kSize});
    gRenderer = renderer_.get();
  }
  void TearDown() override {
    gRenderer = nullptr;
    RendererTest::TearDown();
  }

  /// The render target after draw ran in a fresh frame.
  TImage RenderFrame(const std::function<void()>& draw) {
    const std::string rgba = Frame(draw);
    TImage image(kSize, kSize);
    for (size_t i = 0; i < image.pixels.size() && i * 4 + 2 < rgba.size(); ++i)
      for (int c = 0; c < 3; ++c) image.pixels[i][c] = static_cast<uint8_t>(rgba[i * 4 + c]);
    return image;
  }

  b2DrawQel draw;
};

TEST(PhysicsDebugDrawMapping, PointsTruncateTowardZeroAndColoursDropTheirAlpha) {
  struct Case {
    b2Vec2 offset;
    b2Vec2 point;
    TPoint pixel;
  };
  const Case cases[] = {
      {{0, 0}, {-0.01f, 0.0f}, {0, 0}},     {{0, 0}, {1.0f, -1.0f}, {50, -50}},
      {{0, 0}, {2.5f, -1.01f}, {125, -50}}, {{2, 2}, {-1.0f, -1.0f}, {50, 50}},
  };
  for (const Case& c : cases) {
    b2DrawQel draw;
    draw.SetViewOffset(c.offset.x, c.offset.y);
    EXPECT_EQ(draw.ToPixels(c.point), c.pixel) << c.point.x << ", " << c.point.y;
  }
  EXPECT_EQ(PackDebugColor(b2Color(1.0f, 0.0f, 0.0f, 0.0f)), 0x0000FFu);
  EXPECT_EQ(PackDebugColor(b2Color(0.9f, 0.7f, 0.5f, 0.5f)), 229u + 178u * 256u + 127u * 65536u);
}

TEST_F(PhysicsDebugDrawTest, ABoxOutlineIsFourOpaqueLinesBetweenItsCorners) {
  // A box of half-size 1 at the origin, seen from a view offset that brings all of it in.
  draw.SetViewOffset(2.0f, 2.0f);
  b2PolygonShape box;
  box.SetAsBox(1.0f, 1.0f);
  const TImage actual = RenderFrame([&] { draw.DrawSolidPolygon(box.m_vertices, box.m_count, b2Color(0, 1, 1, 0.25f)); });
  const TImage expected = Reference("-fill none -stroke '#00ffff' -draw 'rectangle 50,50 150,150'");
  ExpectWithinPixels(actual, expected, 1);
}

TEST_F(PhysicsDebugDrawTest, ACircleIsSixteenLinesAndASolidOneShowsItsAxis) {
  const TImage circle = RenderFrame([&] { draw.DrawCircle({2.0f, 2.0f}, 1.0f, b2Color(1, 1, 1)); });
  // The sixteen-sided outline lies within half a pixel of the true circle, its corners cut to
  // whole pixels toward zero.
  ExpectWithinPixels(circle, Reference("-fill none -stroke white -draw 'circle 100,100 150,100'"), 2);
  const TImage solid = RenderFrame([&] { draw.DrawSolidCircle({2.0f, 2.0f}, 1.0f, {0.0f, -1.0f}, b2Color(1, 1, 1)); });
  ExpectWithinPixels(solid, Reference("-fill none -stroke white -draw 'circle 100,100 150,100' -draw 'line 100,100 100,50'"), 2);
}

TEST_F(PhysicsDebugDrawTest, TheWorldDrawsShapesAndCentresOnceTheSystemsAreSetUp) {
  TEntityRegistry registry;
  EPhysicsSystem physics(registry);
  InitEntitySystems(registry, physics);
  b2BodyDef def;  // static: Box2D draws it in (0.5, 0.9, 0.5)
  def.position.Set(2.0f, 2.0f);
  b2Body* body = physics.GetWorld().CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(1.0f, 1.0f);
  body->CreateFixture(&box, 1.0f);
  const TImage actual = RenderFrame([&] { physics.GetWorld().DebugDraw(); });
  // The outline, the body's axes in red, and the fat bounding box 0.11 m further out (Box2D's
  // 0.1 m of aabb extension and 0.01 m of polygon radius).
  const TImage expected = Reference(
      "-fill none -stroke '#7fe57f' -draw 'rectangle 50,50 150,150' -stroke '#ff0000' -draw 'line 100,100 120,100' "
      "-draw 'line 100,100 100,120' -stroke '#e54ce5' -draw 'rectangle 44,44 155,155'");
  ExpectWithinPixels(actual, expected, 1);
}

}  // namespace
