// The render components as the registry stores them, and the values derived from data fields.
#include "ecs/render_components.h"

#include "ecs/entity_registry.h"
#include "ecs/render_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RenderComponentsTest, AddedComponentsTakeTheirStartValues) {
  TEntityRegistry registry;
  const EntityId e = registry.CreateEntity();
  const RTransform* t = registry.Emplace<RTransform>(e);
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 9; ++i) {
    // Entries 0, 4 and 8 are the diagonal of the 3x3 matrix, so both the matrix and its inverse
    // start as the identity.
    const float identity = i % 4 == 0 ? 1.0f : 0.0f;
    EXPECT_EQ(t->matrix.m[i], identity);
    EXPECT_EQ(t->inverse.m[i], identity);
  }
  EXPECT_EQ(t->flag, 0);
  const RSceneScroll* s = registry.Emplace<RSceneScroll>(e);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->scrollX, 0.0f);
  EXPECT_EQ(s->areaWidth, 0);
  EXPECT_FALSE(s->scrollOnEdges);
  // The arguments fill c0, c1, c2 and alpha in that order, so the second and the last show that
  // none has been shifted.
  const RColor* c = registry.Emplace<RColor>(e, 0.5f, 0.25f, 1.0f, 0.75f);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->c1, 0.25f);
  EXPECT_EQ(c->alpha, 0.75f);
  EXPECT_EQ(registry.Emplace<RBrightness>(e)->factor, 1.0f);
}

TEST(RenderComponentsTest, TheDumpNamesEachComponentWithItsLength) {
  TEntityRegistry registry;
  const EntityId e = registry.CreateEntity();
  // All the components sit on one entity, so a single dump has to list every one of them.
  registry.Emplace<RColor>(e);
  registry.Emplace<RTransform>(e);
  registry.Emplace<RAlphaField>(e);
  registry.Emplace<RSprite>(e);
  registry.Emplace<RParticles>(e);
  registry.Emplace<RMovie>(e);
  registry.Emplace<RObjBehRender>(e);
  registry.Emplace<RAnimation>(e);
  registry.Emplace<RAnimations>(e);
  registry.Emplace<RLightmapAffected>(e);
  registry.Emplace<RToDestAlpha>(e);
  registry.Emplace<RTransforms>(e);
  registry.Emplace<RBrightness>(e);
  registry.Emplace<RText>(e);
  registry.Emplace<RSnoop>(e);
  registry.Emplace<RScrollFactor>(e);
  registry.Emplace<RSceneScroll>(e);
  const std::string dump = registry.DumpText(e);
  // A name is preceded by its number of characters, as in "6RColor". The commas added around it
  // make the search match a whole entry and not a part of a longer one.
  for (const char* name : {"6RColor", "10RTransform", "11RAlphaField", "7RSprite", "10RParticles", "6RMovie",
                           "13RObjBehRender", "10RAnimation", "11RAnimations", "17RLightmapAffected",
                           "12RToDestAlpha", "11RTransforms", "11RBrightness", "5RText", "6RSnoop",
                           "13RScrollFactor", "12RSceneScroll"})
    EXPECT_NE(dump.find(std::string(",") + name + ","), std::string::npos) << name << " in " << dump;
}

TEST(RenderValuesTest, TintBytesGoToTheFactorsFromTheLowest) {
  // The lowest byte, 0x33 = 51, becomes c0 = 51 / 255 = 0.2; the next two bytes go to c1 and c2.
  const RColor c = ColorFromTint(0xFF112233u);
  EXPECT_FLOAT_EQ(c.c0, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(c.c1, 0x22 / 255.0f);
  EXPECT_FLOAT_EQ(c.c2, 0x11 / 255.0f);
  EXPECT_EQ(c.alpha, 1.0f);
}

TEST(RenderValuesTest, VisibilityPercentBecomesOpacity) {
  struct Case {
    int32_t percent;
    bool clamp;
    float alpha;
  };
  // The opacity is the percentage over 100, held to 0..1 only when clamp is set: 150 gives 1 with
  // it and 1.5 without, -5 gives 0 or -0.05.
  const Case cases[] = {{150, true, 1.0f}, {-5, true, 0.0f}, {40, true, 0.4f}, {150, false, 1.5f}, {-5, false, -0.05f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(AlphaFromVisibility(c.percent, c.clamp), c.alpha) << c.percent << " clamp " << c.clamp;
}

TEST(RenderValuesTest, AnOpenScrollableAreaTakesTheBackground) {
  struct Case {
    TRect area;
    TRect expected;
  };
  // The axes are handled apart. In these cases a size gives way to the background's when position
  // plus size is not above 0: -1 + 1 = 0 turns into 1600, while -1 + 2 = 1 keeps the width of 2. A
  // negative position becomes 0 either way.
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0, 1600, 900}},
      {{-1, -1, 1, 0}, {0, 0, 1600, 900}},
      {{-1, 0, 2, 0}, {0, 0, 2, 900}},
      {{10, 20, 0, 300}, {10, 20, 0, 300}},  // a zero width away from 0 stays
      {{100, 50, 800, 600}, {100, 50, 800, 600}},
  };
  for (const Case& c : cases) {
    // A new component for each case, so no value is carried over from the one before.
    RSceneScroll scroll;
    SetScrollableArea(scroll, c.area, 1600, 900);
    EXPECT_EQ(TRect(scroll.areaX, scroll.areaY, scroll.areaWidth, scroll.areaHeight), c.expected)
        << c.area.x << "," << c.area.y << "," << c.area.width << "," << c.area.height;
    // The scene size is the background's in every case, also where the area keeps its own size.
    EXPECT_EQ(scroll.sceneWidth, 1600);
    EXPECT_EQ(scroll.sceneHeight, 900);
  }
}

}  // namespace
