// The helpers that keep a scene object's data fields on its entity: opacity and fades, local
// transform and shader, interaction polygon, and the frame rectangle of its animation.
#include "ecs/entity_helpers.h"

#include "data/game/game_fields.h"
#include "data/game/game_xmlnames.h"
#include "ecs/animation_rect.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "ecs/shader_list.h"
#include "tests/data/game_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fixture works on the registry that GetRegistry returns, which outlives each test. Whatever a
// test adds to it has to be taken out again: the entity, the listener and any installed service.
class EntityHelpersTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterGameXMLNames());
    entity = registry.CreateEntity();
    registry.Emplace<RColor>(entity, 1.0f, 1.0f, 1.0f, 1.0f);
    // Counting destroyed fades tells a fade restarted in place from one that was removed and added
    // again, which the component's values alone would not show.
    registry.SetDestroyListener<RToDestAlpha>([this](EntityId) { ++fadeDestroys; });
  }
  void TearDown() override {
    registry.DestroyEntity(entity);
    // The listener captures this fixture, so it must be gone before the fixture is. It is cleared
    // after the entity, whose destruction may still call it.
    registry.SetDestroyListener<RToDestAlpha>(nullptr);
  }

  TEntityRegistry& registry = GetRegistry();
  gametest::TGameFixture db;
  EntityId entity = kNoEntity;
  int fadeDestroys = 0;
};

// Opacity and fades.

TEST_F(EntityHelpersTest, AnImmediateOpacityIsClampedAndEndsAFade) {
  // Opacity is passed in percent and stored as a fraction: 150 is clamped to 1.0 and -5 to 0.0. A
  // duration of zero or less sets it at once, while a positive one leaves an RToDestAlpha behind.
  SetEntityAlpha(GetRegistry(), entity, 40, 300);
  ASSERT_TRUE(registry.Has<RToDestAlpha>(entity));
  SetEntityAlpha(GetRegistry(), entity, 150, 0);
  EXPECT_FLOAT_EQ(registry.Get<RColor>(entity)->alpha, 1.0f);
  EXPECT_FALSE(registry.Has<RToDestAlpha>(entity));
  EXPECT_EQ(fadeDestroys, 1);
  SetEntityAlpha(GetRegistry(), entity, -5, -1);
  EXPECT_FLOAT_EQ(registry.Get<RColor>(entity)->alpha, 0.0f);
  EXPECT_EQ(fadeDestroys, 1);  // no fade was left to end
}

TEST_F(EntityHelpersTest, AFadeStartsFromTheCurrentOpacityAndRestartsFromWhereItIs) {
  registry.Get<RColor>(entity)->alpha = 0.8f;
  SetEntityAlpha(GetRegistry(), entity, -20, 500);
  const RToDestAlpha* fade = registry.Get<RToDestAlpha>(entity);
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->start, 0.8f);
  EXPECT_FLOAT_EQ(fade->target, 0.0f);
  EXPECT_EQ(fade->duration, 500);
  EXPECT_EQ(fade->elapsed, 0);
  EXPECT_FLOAT_EQ(registry.Get<RColor>(entity)->alpha, 0.8f);  // the frames do the fading

  // Imitates a fade from 0.8 to 0.0 at its halfway point: 250 of 500 has elapsed and the opacity
  // is 0.4. The new fade has to start there, not at the old start of 0.8.
  registry.Get<RToDestAlpha>(entity)->elapsed = 250;
  registry.Get<RColor>(entity)->alpha = 0.4f;
  SetEntityAlpha(GetRegistry(), entity, 90, 200);
  fade = registry.Get<RToDestAlpha>(entity);
  EXPECT_FLOAT_EQ(fade->start, 0.4f);
  EXPECT_FLOAT_EQ(fade->target, 0.9f);
  EXPECT_EQ(fade->duration, 200);
  EXPECT_EQ(fade->elapsed, 0);
  EXPECT_EQ(fadeDestroys, 0);  // restarted in place, not removed
}

// Local transform and shader.

const TRenderPropertyFields kObjectFields{fObjectRotation, fObjectRotationCenter, fObjectScaleX, fObjectScaleY,
                                          fObjectOffset,   fObjectMatrixId,       fObjectShaderSet};

// Adds an object whose rotation, scale and offset are neutral, so a test changes just the value it
// is about, and a shader list that stands in for the script's.
class RenderPropertiesTest : public EntityHelpersTest {
protected:
  void SetUp() override {
    EntityHelpersTest::SetUp();
    object = db.Create(eObjects);
    object->SetFloat(fObjectRotation, 0.0f, smAlways);
    object->SetFloat(fObjectScaleX, 1.0f, smAlways);
    object->SetFloat(fObjectScaleY, 1.0f, smAlways);
    // The centre is deliberately not zero. It is copied into the pivot, but does not count as a
    // transform by itself: with the other values neutral, RTransforms is still removed.
    object->SetPoint(fObjectRotationCenter, TPoint(-1, 7), smAlways);
    registry.GetServices().scriptShaderList.Install(&shaders);
  }
  void TearDown() override {
    // The services keep the address of a fixture member, so it is withdrawn before that member is
    // destroyed.
    registry.GetServices().scriptShaderList.Install(nullptr);
    EntityHelpersTest::TearDown();
  }

  // The two vectors run in parallel and must have the same length, since neither lookup checks its
  // index. Indices start at 0 while shader ids start at 1, so id 2 reads entry 1.
  struct FakeShaders : TScriptShaderList {
    std::vector<TShader*> list;
    std::vector<bool> valid;
    int32_t Count() const override { return static_cast<int32_t>(list.size()); }
    TShader* At(int32_t index) const override { return list[static_cast<size_t>(index)]; }
    bool IsValid(int32_t index) const override { return valid[static_cast<size_t>(index)]; }
  };
  // Makes a distinct address to compare with, for example 32 for n = 2. No shader lies there, so
  // the pointer must not be dereferenced; n = 0 would give null.
  static TShader* Fake(uintptr_t n) { return reinterpret_cast<TShader*>(n * 16); }
  // The component is itself a pointer, so the result has two levels: null means the entity has no
  // shader component, and one dereference gives the shader.
  TShader* const* Shader() { return registry.Get<TShader*>(entity); }

  TQuenvalineObject* object = nullptr;
  FakeShaders shaders;
};

TEST_F(RenderPropertiesTest, TransformsAreStoredOnlyWhileNotNeutral) {
  // One offset coordinate away from zero is enough to store the whole component, neutral values
  // included.
  object->SetPoint(fObjectOffset, TPoint(3, 0), smAlways);
  SetEntityRenderProperties(GetRegistry(), object, entity, kObjectFields, nullptr);
  const RTransforms* t = registry.Get<RTransforms>(entity);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->offsetX, 3.0f);
  EXPECT_EQ(t->offsetY, 0.0f);
  EXPECT_EQ(t->scaleX, 1.0f);
  EXPECT_EQ(t->scaleY, 1.0f);
  EXPECT_EQ(t->rotation, 0.0f);
  EXPECT_EQ(t->pivotX, -1);
  EXPECT_EQ(t->pivotY, 7);

  object->SetFloat(fObjectRotation, 0.5f, smAlways);
  object->SetFloat(fObjectScaleY, 2.0f, smAlways);
  SetEntityRenderProperties(GetRegistry(), object, entity, kObjectFields, nullptr);
  EXPECT_EQ(registry.Get<RTransforms>(entity)->rotation, 0.5f);  // overwritten in place
  EXPECT_EQ(registry.Get<RTransforms>(entity)->scaleY, 2.0f);

  TRenderPropertyFields noRotation = kObjectFields;
  // A field index of -1 says that the object has no such field. With one transform field missing,
  // the existing component is left as it is, even though the values set below are all neutral.
  noRotation.rotation = -1;
  object->SetPoint(fObjectOffset, TPoint(), smAlways);
  object->SetFloat(fObjectRotation, 0.0f, smAlways);
  object->SetFloat(fObjectScaleY, 1.0f, smAlways);
  SetEntityRenderProperties(GetRegistry(), object, entity, noRotation, nullptr);
  EXPECT_TRUE(registry.Has<RTransforms>(entity));  // left alone

  SetEntityRenderProperties(GetRegistry(), object, entity, kObjectFields, nullptr);
  EXPECT_FALSE(registry.Has<RTransforms>(entity));
}

TEST_F(RenderPropertiesTest, ShaderIdsResolveOnlyToValidScriptShaders) {
  shaders.list = {Fake(1), Fake(2)};
  shaders.valid = {false, true};
  struct Case {
    int32_t id;
    TShader* fallback;
    TShader* before;  // null: no component before
    TShader* after;   // null: no component after
  };
  // Two kinds of id behave differently. A positive id that does not resolve, because it is invalid
  // or beyond the two entries, keeps what the entity had. Zero or a negative id means no script
  // shader, so the fallback is taken, or the component removed if there is none.
  const Case cases[] = {
      {2, nullptr, nullptr, Fake(2)},  // added
      {2, nullptr, Fake(9), Fake(2)},  // overwritten
      {1, nullptr, Fake(9), Fake(9)},  // not valid: unchanged
      {3, nullptr, Fake(9), Fake(9)},  // beyond the list: unchanged
      {3, nullptr, nullptr, nullptr},
      {0, nullptr, Fake(9), nullptr},  // removed without a fallback
      {-1, Fake(5), nullptr, Fake(5)},
      {0, Fake(5), Fake(9), Fake(5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shader " << c.id << " before " << c.before);
    // The entity is shared by the cases, so the shader left by the previous one is cleared first.
    registry.Remove<TShader*>(entity);
    if (c.before) registry.Emplace<TShader*>(entity, c.before);
    object->SetInt(fObjectShaderSet, c.id, smAlways);
    SetEntityRenderProperties(GetRegistry(), object, entity, kObjectFields, c.fallback);
    if (c.after) {
      // Stops the test before a null result would be dereferenced on the next line.
      ASSERT_NE(Shader(), nullptr);
      EXPECT_EQ(*Shader(), c.after);
    } else {
      EXPECT_EQ(Shader(), nullptr);
    }
  }
}

TEST_F(RenderPropertiesTest, ANullObjectTakesTheFallback) {
  registry.Emplace<TShader*>(entity, Fake(9));
  // The shader field is a real one, so it is the null object that leads to the fallback, which
  // replaces the shader already there. The transform fields are all -1.
  SetEntityRenderProperties(GetRegistry(), nullptr, entity, {-1, -1, -1, -1, -1, -1, fCharacterShaderSet}, Fake(4));
  ASSERT_NE(Shader(), nullptr);
  EXPECT_EQ(*Shader(), Fake(4));
  EXPECT_FALSE(registry.Has<RTransforms>(entity));
}

// Interaction polygon.

TEST_F(EntityHelpersTest, AnIllegalBorderIsKeptAndReportedOnceWhileItStays) {
  TQuenvalineObject* object = db.Create(eObjects);
  object->SetName("Door");
  // The separator splits the list into two polygons: a triangle and a single point, which is no
  // legal border.
  const TPointList points{{0, 0}, {10, 0}, {10, 10}, kPolygonSeparator, {5, 5}};
  testsupport::TLogCapture log;
  // The helper is called again and again with the same border, as a frame loop would do, and must
  // report it on the first call alone.
  for (int frame = 0; frame < 5; ++frame) SetInteractionPolygon(GetRegistry(), entity, object, points);

  const std::string line =
      "Illegal polygon border for object 'Door' (id: " + std::to_string(object->GetKey().objectId) + ")";
  const std::string bytes = log.Bytes();
  const size_t first = bytes.find(line);
  EXPECT_NE(first, std::string::npos) << bytes;
  EXPECT_EQ(bytes.find(line, first + 1), std::string::npos) << bytes;
  EXPECT_TRUE(registry.Has<EInteractable>(entity));
  const EInteractionArea* area = registry.Get<EInteractionArea>(entity);
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->polygons->Count(), 2);
  EXPECT_EQ(area->polygons->Item(1), (TPointList{{5, 5}}));
  // The bounds span the points of both polygons; the separator is a marker and must not widen
  // them.
  EXPECT_EQ(area->bounds, GetPointsBoundingRect({{0, 0}, {10, 0}, {10, 10}, {5, 5}}));

  // A changed border is judged anew; a legal one is quiet.
  SetInteractionPolygon(GetRegistry(), entity, object, {{0, 0}, {4, 0}});
  // Two points were still too few, three are enough. The new list replaces the old polygons and
  // bounds and is not added to them.
  SetInteractionPolygon(GetRegistry(), entity, object, {{0, 0}, {4, 0}, {4, 4}});
  const std::string after = log.Bytes();
  // The capture has been running since the start of the test, so the report for the two-point
  // border is the second occurrence of the line.
  EXPECT_NE(after.find(line, after.find(line) + 1), std::string::npos) << after;
  EXPECT_EQ(registry.Get<EInteractionArea>(entity)->polygons->Count(), 1);
  EXPECT_EQ(registry.Get<EInteractionArea>(entity)->bounds, GetPointsBoundingRect({{0, 0}, {4, 0}, {4, 4}}));
}

TEST_F(EntityHelpersTest, AnEmptyPointListChangesNothing) {
  // The empty list is dealt with before an object is needed, so null will do here.
  SetInteractionPolygon(GetRegistry(), entity, nullptr, {});
  EXPECT_FALSE(registry.Has<EInteractable>(entity));
  EXPECT_FALSE(registry.Has<EInteractionArea>(entity));
}

// Animation frame rectangle.

class FakeFrames : public TAnimationFrameSource {
public:
  // The three flags are what the methods below return. The output arguments are filled in either
  // way, so a caller that overlooked a false result would end up with a wrong rectangle instead of
  // an empty one.
  bool picture = true;
  bool model = false;
  bool skeleton = false;
  TQuenvalineObject* data = nullptr;

  bool GetFramePicture(TGAnimation*, TPoint& position, int32_t& width, int32_t& height) override {
    position = TPoint(4, -2);
    width = 33;
    height = 10;
    return picture;
  }
  TQuenvalineObject* GetAnimationData(TGAnimation*) override { return data; }
  // Doubling the frame makes a projected rectangle easy to tell from the one that was passed in.
  bool ProjectModel(TGAnimation*, const TRect& frame, TRect& projected) override {
    projected = TRect(frame.x * 2, frame.y * 2, frame.width * 2, frame.height * 2);
    return model;
  }
  bool GetSkeletonRect(TGAnimation*, TRect& rect) override {
    rect = TRect(1, 2, 3, 4);
    return skeleton;
  }
};

TEST_F(EntityHelpersTest, TheAnimationRectangleScalesTheFramePicture) {
  FakeFrames frames;
  frames.data = db.Create(eActiveAnimations);
  // The size is a percentage, so 150 scales the picture by 1.5.
  frames.data->SetFloat(fAnimationSize, 150.0f, smAlways);
  registry.GetServices().animationFrames.Install(&frames);
  EXPECT_EQ(GetEntityAnimationRect(GetRegistry(), entity), TRect());  // no animation
  // The address merely has to be something other than null; FakeFrames ignores the animation it is
  // given.
  registry.Emplace<RAnimation>(entity, reinterpret_cast<TGAnimation*>(&frames));

  struct Case {
    bool picture, model, skeleton;
    TRect expected;
  };
  // Size is scaled, position is not: 33 by 10 at (4, -2) becomes 49 by 15 at the same place. The
  // model is handed that scaled frame, hence 98 by 30; the raw picture would have given 66 by 20.
  // Without a picture the skeleton's rectangle is used unscaled, and without either the result is
  // empty.
  const Case cases[] = {
      {true, false, false, TRect(4, -2, 49, 15)},  // 1.5 x 33 = 49.5 truncated
      {true, true, false, TRect(8, -4, 98, 30)},
      {false, false, true, TRect(1, 2, 3, 4)},
      {false, false, false, TRect()},
  };
  for (const Case& c : cases) {
    frames.picture = c.picture;
    frames.model = c.model;
    frames.skeleton = c.skeleton;
    EXPECT_EQ(GetEntityAnimationRect(GetRegistry(), entity), c.expected) << c.picture << c.model << c.skeleton;
  }
  // The frame source is a local of this test, while the services live on with the shared registry.
  registry.GetServices().animationFrames.Install(nullptr);
}

}  // namespace
