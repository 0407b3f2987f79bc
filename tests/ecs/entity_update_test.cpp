// The per-frame entity update: scene matrices, transforms down the parent chain, fades,
// character scales, texts and particles, and entities that go during the update.
#include "ecs/entity_update.h"

#include "data/game/game_fields.h"
#include "data/sprite.h"
#include "ecs/animation_rect.h"
#include "ecs/ecomponent.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/physics_system.h"
#include "ecs/render_components.h"
#include "tests/data/game_fixture.h"
#include "tests/ecs/update_fakes.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using ecstest::Fake;

constexpr int32_t kNoShake[2] = {0, 0};

// The third component is 1 so that the translation of the matrix takes effect.
TVector3 Map(const TMatrix3& matrix, float x, float y) { return matrix.Transform(TVector3(x, y, 1.0f)); }

// Compares a mapped point rather than matrix entries, so the numbers in the tests are places on
// the screen. The third component of from is ignored.
void ExpectMaps(const TMatrix3& matrix, TVector3 from, float x, float y) {
  const TVector3 to = Map(matrix, from.x, from.y);
  EXPECT_NEAR(to.x, x, 1e-3);
  EXPECT_NEAR(to.y, y, 1e-3);
}

// Runs UpdateEntities on a registry, physics world and game database of its own. As members are
// built in this order, the registry is there before the physics system and the fake owners that
// refer to it.
class EntityUpdateTest : public ::testing::Test {
protected:
  // A root entity with a view of 1024 x 768. The default scene size allows scrolling up to 976
  // across and 1232 down, so the moderate values used by most tests are not clamped.
  EntityId Scene(float scrollX, float scrollY, int32_t sceneWidth = 2000, int32_t sceneHeight = 2000) {
    const EntityId scene = registry.CreateEntity();
    registry.Emplace<RTransform>(scene);
    RSceneScroll& scroll = *registry.Emplace<RSceneScroll>(scene);
    scroll.scrollX = scrollX;
    scroll.scrollY = scrollY;
    scroll.viewWidth = 1024;
    scroll.viewHeight = 768;
    scroll.sceneWidth = sceneWidth;
    scroll.sceneHeight = sceneHeight;
    return scene;
  }
  // Unlike a bare creation this also adds an RTransform, which World needs: it dereferences the
  // component without a check.
  EntityId Child(EntityId parent) {
    registry.SetCurrentParent(parent);
    const EntityId child = registry.CreateEntity();
    registry.SetCurrentParent(kNoEntity);
    registry.Emplace<RTransform>(child);
    return child;
  }
  void Frame(int32_t frameMs, const int32_t shake[2] = kNoShake) { UpdateEntities(registry, physics, frameMs, shake); }
  const TMatrix3& World(EntityId entity) { return registry.Get<RTransform>(entity)->matrix; }

  TEntityRegistry registry;
  EPhysicsSystem physics{registry};
  gametest::TGameFixture db;
  ecstest::TFakeOwners owners{registry.GetServices()};
};

// The scroll may go from 0 to scene size minus view size: 1280 - 1024 = 256 across and 1000 - 768
// = 232 down. A scene of 800 is narrower than the view, and its scroll stays at 0.
TEST_F(EntityUpdateTest, SceneScrollIsClampedToTheSceneAndShakesTheMatrix) {
  struct Case {
    int32_t sceneWidth;
    float scrollX;
    float clamped;
  };
  const Case cases[] = {
      {1280, 300.0f, 256.0f}, {1280, 256.0f, 256.0f}, {1280, -5.0f, 0.0f}, {1280, 100.0f, 100.0f}, {800, 50.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrollX);
    const EntityId scene = Scene(c.scrollX, 900.0f, c.sceneWidth, 1000);
    Frame(20);
    // The clamped value is written back to the component and not just used for the matrix.
    EXPECT_FLOAT_EQ(registry.Get<RSceneScroll>(scene)->scrollX, c.clamped);
    EXPECT_FLOAT_EQ(registry.Get<RSceneScroll>(scene)->scrollY, 232.0f);
    // Leaves one scene at a time, so each case starts from an empty registry.
    registry.DestroyEntity(scene);
  }
  const int32_t shake[2] = {3, -2};
  const EntityId scene = Scene(100.0f, 0.0f);
  Frame(20, shake);
  // Scroll and shake are both subtracted: 0 - 100 - 3 = -103 across, and 0 - 0 + 2 = 2 down.
  ExpectMaps(World(scene), {0, 0, 1}, -103.0f, 2.0f);
  ExpectMaps(registry.Get<RTransform>(scene)->inverse, {-103, 2, 1}, 0.0f, 0.0f);
}

TEST_F(EntityUpdateTest, TheScriptsMatrixActsOnTheScreenAfterTheScroll) {
  const TMatrix3 doubled = TMatrix3::MakeScale(2.0f, 2.0f);
  // The fakes keep a pointer, so the matrix has to live until the last frame of the test.
  owners.graphicsMatrix = &doubled;
  const EntityId scene = Scene(100.0f, 0.0f);
  Frame(20);
  // The scroll comes first, (10 - 100) * 2 = -180. The other order would give 10 * 2 - 100 = -80.
  ExpectMaps(World(scene), {10, 5, 1}, -180.0f, 10.0f);
  ExpectMaps(registry.Get<RTransform>(scene)->inverse, {-180, 10, 1}, 10.0f, 5.0f);
}

// Each child tests one part of the local transform: scroll factor, move, turn about a pivot, and
// scale about the middle of a sprite. The last one hangs below another child, so its result needs
// the parent's matrix of the same frame.
TEST_F(EntityUpdateTest, ChildrenComposeTheirLocalTransformWithTheirParentsWorld) {
  const EntityId scene = Scene(200.0f, 0.0f);
  const EntityId parallax = Child(scene);
  // At half the scroll across, the entity moves by 100 while the scene moves by 200.
  registry.Emplace<RScrollFactor>(parallax, RScrollFactor{0.5f, 1.0f});
  const EntityId moved = Child(scene);
  registry.Emplace<RTransforms>(moved, RTransforms{10.0f, 20.0f, 1.0f, 1.0f, 0.0f, 0, 0});
  const EntityId turned = Child(scene);
  // Half a turn about (10, 10) takes (0, 0) to (20, 20), before the scroll takes 200 off.
  registry.Emplace<RTransforms>(turned, RTransforms{0.0f, 0.0f, 1.0f, 1.0f, std::numbers::pi_v<float>, 10, 10});
  // The pivot of -1 is the middle of the sprite shown: (4 + 20 / 2, 6 + 11 / 2).
  TSprite sprite;
  sprite.GetPath() = TCharString("/pictures/box.png");
  sprite.SetPosition(TPoint(4, 6));
  sprite.SetSize(20, 11);
  const EntityId scaled = Child(moved);
  // Gives the pivot a picture to take its middle from. The height of 11 is halved as an integer,
  // so the middle is 6 + 5 = 11.
  registry.Emplace<RSprite>(scaled, RSprite{&sprite});
  registry.Emplace<RTransforms>(scaled, RTransforms{0.0f, 0.0f, 2.0f, 3.0f, 0.0f, -1, -1});
  // A root keeps what its owner wrote.
  const EntityId root = registry.CreateEntity();
  registry.Emplace<RTransform>(root)->matrix = TMatrix3::MakeTranslation(7.0f, 7.0f);

  Frame(20);
  ExpectMaps(World(parallax), {0, 0, 1}, -100.0f, 0.0f);
  ExpectMaps(World(moved), {0, 0, 1}, -190.0f, 20.0f);
  ExpectMaps(World(turned), {0, 0, 1}, 20.0f - 200.0f, 20.0f);
  // Scaled about (14, 11), then moved and scrolled with its parent.
  ExpectMaps(World(scaled), {15, 12, 1}, 16.0f + 10.0f - 200.0f, 14.0f + 20.0f);
  ExpectMaps(World(root), {0, 0, 1}, 7.0f, 7.0f);
  for (EntityId e : {parallax, moved, turned, scaled}) {
    SCOPED_TRACE(e);
    const RTransform& t = *registry.Get<RTransform>(e);
    // Taking a point there and back shows that the inverse was renewed together with the matrix.
    ExpectMaps(t.inverse, Map(t.matrix, 3.0f, 4.0f), 3.0f, 4.0f);
  }
}

/// Every animation shows a frame of 30 x 40 at (100, 200).
class TFixedFrames final : public TAnimationFrameSource {
public:
  // Installed on construction and taken out on destruction, so the services are not left with a
  // pointer to a source that is gone. Copying is ruled out because the destructor of a copy would
  // uninstall the original.
  explicit TFixedFrames(TEcsServices& services) : services_(services) { services_.animationFrames.Install(this); }
  ~TFixedFrames() { services_.animationFrames.Install(nullptr); }
  TFixedFrames(const TFixedFrames&) = delete;
  TFixedFrames& operator=(const TFixedFrames&) = delete;
  // Returns true to say that there is a frame; the other methods report that they have nothing to
  // offer.
  bool GetFramePicture(TGAnimation*, TPoint& position, int32_t& width, int32_t& height) override {
    position = TPoint(100, 200);
    width = 30;
    height = 40;
    return true;
  }
  TQuenvalineObject* GetAnimationData(TGAnimation*) override { return nullptr; }
  bool ProjectModel(TGAnimation*, const TRect&, TRect&) override { return false; }
  bool GetSkeletonRect(TGAnimation*, TRect&) override { return false; }

private:
  TEcsServices& services_;
};

// The two axes are handled separately. Across, -1 becomes the middle of the frame, 100 + 30 / 2 =
// 115; down, the given 5 is used and the frame's 200 plays no part.
TEST_F(EntityUpdateTest, APivotOfMinusOneTakesTheMiddleOfTheAnimationFrameOnThatAxisOnly) {
  TFixedFrames frames(registry.GetServices());
  int walk = 0;
  const EntityId root = registry.CreateEntity();
  registry.Emplace<RTransform>(root);
  const EntityId e = Child(root);
  registry.Emplace<RAnimation>(e, RAnimation{Fake<TGAnimation>(walk)});
  // Pivot (115, 5): doubling about it leaves that point where it is.
  registry.Emplace<RTransforms>(e, RTransforms{0.0f, 0.0f, 2.0f, 2.0f, 0.0f, -1, 5});
  Frame(20);
  ExpectMaps(World(e), {115, 5, 1}, 115.0f, 5.0f);
  // One unit away from the pivot becomes two, which shows that the scale really acts and the pivot
  // is not just a point left alone by an unchanged matrix.
  ExpectMaps(World(e), {116, 6, 1}, 117.0f, 7.0f);
}

// A fade from 1 to 0 over 500 ms in frames of 100 ms loses 0.2 a frame. The fifth frame reaches
// the target but keeps the RToDestAlpha; the sixth takes it away.
TEST_F(EntityUpdateTest, AFadeStepsTowardsItsTargetAndEndsInTheFrameAfterItsTime) {
  TQuenvalineObject* object = db.Create(eObjects);
  const EntityId e = registry.CreateEntity();
  registry.Emplace<TQuenvalineObject*>(e, object);
  registry.Emplace<RColor>(e);
  // Names the database field that follows the colour's alpha, stored there as a percentage.
  registry.Emplace<RAlphaField>(e, RAlphaField{fObjectVisibility});
  registry.Emplace<RToDestAlpha>(e, RToDestAlpha{1.0f, 0.0f, 500, 0});
  const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
  for (float alpha : expected) {
    Frame(100);
    EXPECT_NEAR(registry.Get<RColor>(e)->alpha, alpha, 1e-6);
    // The field holds whole numbers, so rounding may put it one off.
    EXPECT_NEAR(object->GetInt(fObjectVisibility), alpha * 100, 1);
    ASSERT_TRUE(registry.Has<RToDestAlpha>(e));
  }
  Frame(100);
  EXPECT_FALSE(registry.Has<RToDestAlpha>(e));
  // Exact, as the end of a fade sets the target itself and not a sum of steps.
  EXPECT_EQ(registry.Get<RColor>(e)->alpha, 0.0f);
  EXPECT_EQ(object->GetInt(fObjectVisibility), 0);

  // A fade of no length ends at once, even in a frame of no time, instead of dividing by zero.
  registry.Emplace<RToDestAlpha>(e, RToDestAlpha{0.0f, 0.5f, 0, 0});
  Frame(0);
  EXPECT_FALSE(registry.Has<RToDestAlpha>(e));
  EXPECT_EQ(registry.Get<RColor>(e)->alpha, 0.5f);
  EXPECT_EQ(object->GetInt(fObjectVisibility), 50);
}

// A scaling character gets the way system's 80 times its own factor in percent: 80 * 50 / 100 =
// 40. One that does not scale keeps the 65 it had, and its way system is not asked.
TEST_F(EntityUpdateTest, ScalingCharactersTakeTheirSizeFromTheWaySystem) {
  struct Case {
    bool scaling;
    int32_t factor;
    float size;
  };
  const Case cases[] = {{true, 50, 40.0f}, {true, 100, 80.0f}, {false, 50, 65.0f}};
  owners.wayScale = 80;
  int way = 0, figure = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    TQuenvalineObject* object = db.Create(eCharacters);
    object->SetBool(fCharacterScale, c.scaling, smAlways);
    object->SetInt(fCharacterScaleFactor, c.factor, smAlways);
    object->SetFloat(fCharacterSize, 65.0f, smAlways);
    const EntityId e = registry.CreateEntity();
    registry.Emplace<TQuenvalineObject*>(e, object);
    registry.Emplace<TGWaySystem*>(e, Fake<TGWaySystem>(way));
    registry.Emplace<TGCharacter*>(e, Fake<TGCharacter>(figure));
    registry.Emplace<EWalkPosition>(e, EWalkPosition{10, 300});
    registry.Emplace<ECharacterOnScene>(e);
    // The same two fake objects serve all cases, so the calls of the previous one must not be
    // counted again.
    owners.calls.clear();
    Frame(20);
    EXPECT_FLOAT_EQ(object->GetFloat(fCharacterSize), c.size);
    EXPECT_EQ(owners.Count("scale", &way), c.scaling ? 1 : 0);
    // The figure is placed once a frame whether or not it scales.
    EXPECT_EQ(owners.Count("place", &figure), 1);
    registry.DestroyEntity(e);
  }
}

// Both entities have the same components except for EActive, which alone decides whether text and
// particles move on.
TEST_F(EntityUpdateTest, OnlyActiveEntitiesAdvanceTheirTextsAndParticles) {
  int shownText = 0, hiddenText = 0, shownParticles = 0, hiddenParticles = 0;
  const EntityId shown = registry.CreateEntity();
  registry.Emplace<EActive>(shown);
  registry.Emplace<RText>(shown, RText{Fake<TGText>(shownText)});
  registry.Emplace<RParticles>(shown, RParticles{Fake<TParticles>(shownParticles)});
  const EntityId hidden = registry.CreateEntity();
  registry.Emplace<RText>(hidden, RText{Fake<TGText>(hiddenText)});
  registry.Emplace<RParticles>(hidden, RParticles{Fake<TParticles>(hiddenParticles)});
  Frame(30);
  EXPECT_EQ(owners.Count("text", &shownText), 1);
  // The text is updated first and is given the frame time in milliseconds.
  EXPECT_EQ(owners.calls.front().value, 30);
  EXPECT_EQ(owners.Count("particles", &shownParticles), 1);
  EXPECT_EQ(owners.Count("text", &hiddenText) + owners.Count("particles", &hiddenParticles), 0);
  // The physics world took the frame in seconds.
  EXPECT_NEAR(physics.GetStepFraction(), 0.5f, 1e-5);
}

// The text of second is updated first and destroys first, whose own text is still to come in the
// same walk and whose particles come in a later one. Neither may be touched afterwards.
TEST_F(EntityUpdateTest, AnEntityThatGoesDuringTheUpdateIsNotUpdatedAfter) {
  int firstText = 0, secondText = 0, particles = 0;
  // The pools are walked from their ends, so second comes first.
  const EntityId first = registry.CreateEntity();
  const EntityId second = registry.CreateEntity();
  for (EntityId e : {first, second}) {
    registry.Emplace<EActive>(e);
    registry.Emplace<RColor>(e);
  }
  registry.Emplace<RText>(first, RText{Fake<TGText>(firstText)});
  registry.Emplace<RParticles>(first, RParticles{Fake<TParticles>(particles)});
  // A fade on the entity that goes, so several pools lose an entry in the middle of the update.
  registry.Emplace<RToDestAlpha>(first, RToDestAlpha{1.0f, 0.0f, 500, 0});
  registry.Emplace<RText>(second, RText{Fake<TGText>(secondText)});
  // As a text that ends takes its speaker's bubble with it.
  owners.onText = [&](TGText* text) {
    if (text == Fake<TGText>(secondText)) registry.DestroyEntity(first);
  };
  Frame(100);
  EXPECT_EQ(owners.Count("text", &secondText), 1);
  EXPECT_EQ(owners.Count("text", &firstText), 0);
  EXPECT_EQ(owners.Count("particles"), 0);
  EXPECT_FALSE(registry.IsAlive(first));
}

/// Counts the outlines Box2D asks for.
class TOutlineCount final : public b2Draw {
public:
  // Box2D draws just the kinds of things whose flags are set, and shapes are enough here.
  TOutlineCount() { SetFlags(e_shapeBit); }
  // Both polygon calls count, so the result does not depend on whether a shape is drawn filled.
  // The empty overrides are there because b2Draw declares these methods pure virtual.
  void DrawPolygon(const b2Vec2*, int32, const b2Color&) override { ++outlines; }
  void DrawSolidPolygon(const b2Vec2*, int32, const b2Color&) override { ++outlines; }
  void DrawCircle(const b2Vec2&, float, const b2Color&) override {}
  void DrawSolidCircle(const b2Vec2&, float, const b2Vec2&, const b2Color&) override {}
  void DrawSegment(const b2Vec2&, const b2Vec2&, const b2Color&) override {}
  void DrawTransform(const b2Transform&) override {}
  void DrawPoint(const b2Vec2&, float, const b2Color&) override {}
  int outlines = 0;
};

// Works on the process-wide registry and physics system, which outlive the test. Whatever it adds
// must be gone at the end, or other tests would find it.
class PlayersPhysicsTest : public ::testing::Test {
protected:
  // The entity goes before the world is replaced, so that no component is left holding one of its
  // bodies. The debug drawing is unset because the drawer is a local of the test and already
  // destroyed.
  void TearDown() override {
    // Still kNoEntity if the test stopped before creating its entity.
    if (entity != kNoEntity) GetRegistry().DestroyEntity(entity);
    GetPhysicsSystem().SetDebugDraw(nullptr);
    ResetPhysicsSystem();
  }
  // Adds a box to the world without tying it to an entity; the test does that itself where it is
  // needed.
  b2Body* AddBody() {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = GetPhysicsSystem().GetWorld().CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.0f);
    return body;
  }

  EntityId entity = kNoEntity;
};

// Steps the shared world through the same update as the game's frame, then resets it. The
// reference to the physics system is kept across the reset, so the system must stay the same
// object and change just its world.
TEST_F(PlayersPhysicsTest, TheFrameStepsThePlayersWorldUntilAResetEmptiesIt) {
  TOutlineCount draw;
  EPhysicsSystem& physics = GetPhysicsSystem();
  physics.SetDebugDraw(&draw);
  entity = GetRegistry().CreateEntity();
  b2Body* body = AddBody();
  SetBodyEntity(body, entity);
  GetRegistry().Emplace<EPhysicsBody>(entity, EPhysicsBody{body});
  UpdateEntities(GetRegistry(), physics, 50, kNoShake);
  // 50 ms make two steps of 20 ms, and 10 ms wait for the next frame.
  EXPECT_NEAR(physics.GetAccumulator(), 0.01f, 1e-6);
  EXPECT_GT(body->GetPosition().y, 0.0f);
  // The position is also copied from the body to the component.
  EXPECT_GT(GetRegistry().Get<EPhysicsBody>(entity)->y, 0.0f);

  // Done before the reset so that no component points into the world that goes. The body pointer
  // is not used after this.
  GetRegistry().Remove<EPhysicsBody>(entity);
  ASSERT_TRUE(ResetPhysicsSystem());
  EXPECT_EQ(physics.GetWorld().GetBodyCount(), 0);
  // Time left over from the old world must not carry into the first step of the new one.
  EXPECT_EQ(physics.GetAccumulator(), 0.0f);
  // The new world keeps the debug drawing.
  AddBody();
  physics.GetWorld().DebugDraw();
  // Exactly the box added after the reset; none at all would mean the drawer was lost with the old
  // world.
  EXPECT_EQ(draw.outlines, 1);
}

}  // namespace
