// The entity draw pass: a scene's root and children drawn in order with their tints, pictures,
// animations, texts, particles, movies and callbacks, as a call list and as pixels; tints and
// directions per kind of entity; movies that end; snoop animations.
#include "ecs/draw_pass.h"

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/game_xmlnames.h"
#include "assets/pictures/pictureio.h"
#include "ecs/draw_order.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "ecs/render_values.h"
#include "graphics/atlas.h"
#include "graphics/renderer.h"
#include "tests/data/game_fixture.h"
#include "tests/ecs/draw_fakes.h"
#include "tests/ecs/recording_gl.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Builds entities on the global registry and takes them away again.
class DrawPassTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterGameXMLNames());
    // Writes into the same list as the fakes, so a test can see whether a movie goes before or
    // after its callbacks run.
    registry.SetDestroyListener<RMovie>([this](EntityId e) {
      fakes.calls.push_back("movie of entity destroyed");
      destroyedMovies.push_back(e);
    });
  }
  void TearDown() override {
    // Roots go while the listener is still set, so movies removed here are reported too. Only then
    // is the listener cleared: it captures this fixture, while the registry is global and lives
    // on.
    for (EntityId root : roots) registry.DestroyEntity(root);
    registry.SetDestroyListener<RMovie>(nullptr);
  }

  EntityId Entity(EntityId parent, float z) {
    // A new entity takes its parent from the registry's current parent, so that is set first and
    // reset straight after. Otherwise the next entity created elsewhere would land under this one.
    registry.SetCurrentParent(parent);
    const EntityId e = registry.CreateEntity();
    registry.SetCurrentParent(kNoEntity);
    registry.Get<EParent>(e)->z = z;
    if (parent == kNoEntity) roots.push_back(e);
    return e;
  }
  /// Renderable and active, with its colour and a translation, as creators make them.
  EntityId Shown(EntityId parent, float z, RColor color = {}, float x = 0, float y = 0) {
    const EntityId e = Entity(parent, z);
    registry.Emplace<ERenderable>(e);
    registry.Emplace<EActive>(e);
    registry.Emplace<RColor>(e, color);
    // The first matrix carries the place on the target; the second is left at its default.
    registry.Emplace<RTransform>(e, RTransform{TMatrix3::MakeTranslation(x, y), TMatrix3(), 0});
    return e;
  }
  TFakeShown* Fake(const char* name, TRect box = TRect(), uint32_t color = 0xFFFFFF) {
    return &shown.emplace_back(TFakeShown{name, box, true, color});
  }
  TQuenvalineObject* Object(int32_t table, const char* name) {
    TQuenvalineObject* object = db.Create(table);
    object->SetName(name);
    return object;
  }
  void Frame(EntityId root) {
    // Drawing walks the pools as they stand, so they are sorted first. Without this, entities
    // would come out in an order left by creation and removal.
    SortDrawOrder(registry);
    DrawEntities(GetRegistry(), root);
  }

  // Declared ahead of the fakes, whose initializer reads it: members are initialized in the order
  // they are declared.
  TEntityRegistry& registry = GetRegistry();
  gametest::TGameFixture db;
  TFakeDrawing fakes{registry.GetServices()};
  // A deque, because handles point at its elements: adding at the end leaves the existing ones
  // where they are, which a growing vector would not.
  std::deque<TFakeShown> shown;
  std::vector<EntityId> roots;
  std::vector<EntityId> destroyedMovies;
};

// A scene of a root and six children: mixed z, one inactive, one light-mapped character, an
// animation over a sprite, a movie with a scroll pane and a particle system, plus a grandchild
// and a child that is not renderable, neither of which is drawn.
class DrawPassSceneTest : public DrawPassTest {
protected:
  void SetUp() override {
    DrawPassTest::SetUp();
    // The order matters: the context comes first, then the back end that works on its window, then
    // the renderer that uses the back end, and the scene last, since its pictures are uploaded.
    context_ = std::make_unique<TGLTestContext>(kWidth, kHeight);
    ASSERT_EQ(context_->Error(), "");
    // The recorder shares the fakes' call list, so graphics calls and interface calls appear
    // interleaved in the order they happen. The renderer deletes it later, so this pointer is only
    // borrowed.
    recorder_ = new TRecordingGL(context_->Window(), fakes.calls);
    gGraphicsSubSystem = recorder_;
    renderer_ = std::make_unique<TRenderer>(true, false, false, false, TSize(kWidth, kHeight));
    TSize render(kWidth, kHeight);
    TRect viewport;
    ASSERT_TRUE(renderer_->Init(TSize(kWidth, kHeight), render, viewport));
    gRenderer = renderer_.get();
    fakes.renderer = renderer_.get();
    // Global state, reset so that an earlier test can't change which calls this one records.
    gAtlas = TAtlasState();
    BuildScene();
  }
  void TearDown() override {
    // Taken down in reverse: entities first, since they point at the pictures; then the pictures
    // and cached sprites, while renderer and context still exist; then the renderer, and the
    // context last.
    DrawPassTest::TearDown();
    pictures_.clear();
    // SetUp can stop at a failed assertion before the renderer exists, and TearDown still runs.
    if (renderer_) renderer_->ClearSpriteCache();
    gRenderer = nullptr;
    renderer_.reset();  // deletes the back end
    gGraphicsSubSystem = nullptr;
    gRendererShared = TRendererShared();
    context_.reset();
  }

  /// A white picture at the box's place, uploaded.
  TPictureIO* Picture(TRect box) {
    TPictureIO& picture = pictures_.emplace_back();
    picture.SetPosition(TPoint(box.x, box.y));
    // Four bytes per pixel, all 0xFF: opaque white, so the tint alone decides the drawn colour. A
    // 10 by 20 box takes 800 bytes.
    std::vector<uint8_t> white(static_cast<size_t>(box.width) * box.height * 4, 0xFF);
    EXPECT_TRUE(picture.UploadExternalPixels(white.data(), box.width, box.height, 4));
    return &picture;
  }

  void BuildScene() {
    // The children below are created in another order than they should appear. By z the lamp (1)
    // comes first, then hero (1.5), door (2), tv (3) and smoke (1000), so a missing sort would
    // show.
    root = Shown(kNoEntity, -1.0f);
    registry.Emplace<RSprite>(root, Picture(TRect(0, 0, kWidth, kHeight)));
    // Scales the white background to 255 * 0.8 = 204, or 0xCC, and darkens the children's colours
    // in the same way.
    registry.Emplace<RBrightness>(root, 0.8f);
    registry.Emplace<TGScene*>(root, Handle<TGScene>(*Fake("cellar")));
    fakes.savegamePictures.box = TRect(0, 44, kWidth, 4);
    fakes.savegameNames.box = TRect(0, 0, kWidth, 2);
    TShader* glow = Handle<TShader>(*Fake("glow"));

    // Colour and brightness multiply to 204, 102 and 51. Red sits in the low byte, so the packed
    // tint is 0x3366CC.
    const EntityId door = Shown(root, 2.0f, RColor{1.0f, 0.5f, 0.25f, 1.0f}, 14, 8);
    TQuenvalineObject* doorObject = Object(eObjects, "Door");
    doorObject->SetInt(fObjectDirection, 3, 1);
    registry.Emplace<TQuenvalineObject*>(door, doorObject);
    registry.Emplace<TShader*>(door, glow);
    registry.Emplace<RObjBehRender>(door);
    registry.Emplace<TObject*>(door, Handle<TObject>(*Fake("Door")));
    registry.Emplace<RAnimation>(door, Handle<TGAnimation>(*Fake("door-open", TRect(0, 0, 10, 20))));
    // The door has a sprite as well as a drawable animation, so the call list shows which of the
    // two the pass picks.
    registry.Emplace<RSprite>(door, Picture(TRect(0, 0, 10, 20)));
    // The component holds a pointer to this vector, so it is a fixture member and not a local: the
    // frame is drawn after BuildScene returns.
    doorSparkles = {Handle<TGAnimation>(*Fake("door-sparkle", TRect(2, 2, 2, 2)))};
    registry.Emplace<RAnimations>(door, &doorSparkles);
    // Has what a drawn entity needs. Only its depth, a child of a child of the root, keeps it out
    // of the picture.
    const EntityId knob = Shown(door, 5.0f);
    registry.Emplace<RSprite>(knob, Picture(TRect(0, 0, 4, 4)));

    const EntityId lamp = Shown(root, 1.0f, RColor{0.0f, 1.0f, 0.0f, 0.5f}, 4, 4);
    TFakeShown* flicker = Fake("lamp-flicker");
    // An animation that isn't drawable makes the pass fall back to the lamp's sprite.
    flicker->drawable = false;
    registry.Emplace<RAnimation>(lamp, Handle<TGAnimation>(*flicker));
    registry.Emplace<RSprite>(lamp, Picture(TRect(0, 0, 12, 12)));

    // Built without EActive. Its white sprite covers the whole target, so drawing it by mistake
    // would spoil the image at once.
    const EntityId ghost = Entity(root, 0.5f);
    registry.Emplace<ERenderable>(ghost);
    registry.Emplace<RColor>(ghost);
    registry.Emplace<RTransform>(ghost);
    registry.Emplace<TQuenvalineObject*>(ghost, Object(eObjects, "Ghost"));
    registry.Emplace<TShader*>(ghost, glow);
    registry.Emplace<RSprite>(ghost, Picture(TRect(0, 0, kWidth, kHeight)));

    const EntityId hero = Shown(root, 1.5f, RColor{}, 20, 10);
    TQuenvalineObject* heroObject = Object(eCharacters, "Hero");
    // -1 means no tint of its own, so the hero takes the light map's colour.
    heroObject->SetInt(fCharacterTint, -1, 1);
    registry.Emplace<TQuenvalineObject*>(hero, heroObject);
    registry.Emplace<TGCharacter*>(hero, Handle<TGCharacter>(*Fake("Hero")));
    registry.Emplace<RLightmapAffected>(hero);
    // Differs from the translation (20, 10), so the position logged for the light map tells which
    // of the two was used.
    registry.Emplace<EWalkPosition>(hero, 30, 40);
    registry.Emplace<RAnimation>(hero, Handle<TGAnimation>(*Fake("hero-walk", TRect(0, 0, 8, 16))));
    registry.Emplace<RText>(hero, Handle<TGText>(*Fake("hello", TRect(0, -8, 8, 4))));

    const EntityId tv = Shown(root, 3.0f, RColor{}, 40, 20);
    movie.name = "intro";
    movie.width = 32;
    movie.height = 24;
    // More frames than the test draws, so the movie plays and no end callbacks mix into the list.
    movie.frames = 5;
    // At scale 0.5 the 32 by 24 movie covers 16 by 12 at (40, 20).
    registry.Emplace<RMovie>(tv, Handle(movie), 0.0f, 0.0f, 0.5f);
    // The pane's box is given in target coordinates because a pane is drawn without a transform.
    registry.Emplace<TextScrollPane*>(tv, Handle<TextScrollPane>(*Fake("credits", TRect(40, 34, 16, 4), 0x00FFFF)));

    const EntityId smoke = Shown(root, 1000.0f, RColor{}, 2, 30);
    registry.Emplace<RParticles>(smoke, Handle<TParticles>(*Fake("smoke", TRect(0, 0, 10, 6), 0x404040)));

    // Active but without ERenderable. Its sprite would hide the whole scene if the pass took it.
    const EntityId hint = Entity(root, 4.0f);
    registry.Emplace<EActive>(hint);
    registry.Emplace<RSprite>(hint, Picture(TRect(0, 0, kWidth, kHeight)));
  }

  void DrawFrame() {
    renderer_->BeginFrame(true, 0);
    // Recording covers the entity pass alone, so the calls of beginning and ending a frame stay
    // out of the list.
    recorder_->recording = true;
    Frame(root);
    recorder_->recording = false;
  }
  TImage ReadTarget() {
    TFramebuffer* target = renderer_->GetTargetFramebuffer();
    // Sized by the framebuffer itself, whose width also serves as the row stride below.
    std::vector<uint8_t> rgba(static_cast<size_t>(target->GetWidth()) * target->GetHeight() * 4);
    target->ReadPixels(rgba.data());
    TImage image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Rows are read from the bottom up while the image counts from the top, so image row 0
        // comes from row 47.
        const uint8_t* p = &rgba[(static_cast<size_t>(kHeight - 1 - y) * target->GetWidth() + x) * 4];
        image.At(x, y) = {p[0], p[1], p[2]};
      }
    return image;
  }

  EntityId root = kNoEntity;
  // A member because the movie component keeps a pointer to it beyond BuildScene.
  TFakeMovie movie;
  std::vector<TGAnimation*> doorSparkles;
  std::unique_ptr<TGLTestContext> context_;
  // A deque for stable addresses: sprites hold pointers to these pictures while more are added.
  std::deque<TPictureIO> pictures_;
  TRecordingGL* recorder_ = nullptr;
  std::unique_ptr<TRenderer> renderer_;
};

TEST_F(DrawPassSceneTest, RecordsTheGoldenCallList) {
  DrawFrame();
  renderer_->EndFrame(false, false);
  const std::string calls = Joined(fakes.calls);
  // Compared as raw bytes, so line endings count. The actual list is printed on failure and can be
  // held against the file.
  EXPECT_EQ(calls, testsupport::ReadFileBytes(testsupport::SourceDir() + "/tests/ecs/golden/draw_pass_scene.txt"))
      << "actual calls:\n"
      << calls;
}

// Over (premultiplied colour, one minus source alpha), as frames blend.
void Fill(TImage& image, const TRect& box, uint32_t color, float alpha = 1.0f) {
  const TPixel c = Unpack(color);
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x)
      for (int i = 0; i < 3; ++i) {
        uint8_t& p = image.At(x, y)[i];
        // For the half-transparent lamp, red and blue become 0 * 0.5 + 204 * 0.5 = 102, while
        // green stays 204 because both sides have it.
        p = static_cast<uint8_t>(std::lround(c[i] * alpha + p * (1.0f - alpha)));
      }
}

TEST_F(DrawPassSceneTest, ReadsBackTheExpectedImage) {
  DrawFrame();
  // Read before the frame is ended, while the target still holds what the pass drew.
  const TImage actual = ReadTarget();
  renderer_->EndFrame(false, false);

  // The fills repeat the draw order, which matters where boxes overlap: the door covers x 14 to 23
  // and the hero x 20 to 27, so the shared columns must show the door.
  TImage expected(kWidth, kHeight);
  Fill(expected, TRect(0, 0, kWidth, kHeight), 0xCCCCCC);  // background at brightness 0.8
  Fill(expected, TRect(0, 44, kWidth, 4), 0x000080);       // savegame pictures
  Fill(expected, TRect(4, 4, 12, 12), 0x00CC00, 0.5f);     // lamp: its sprite, half transparent
  Fill(expected, TRect(20, 10, 8, 16), 0x40C080);          // hero in the light map's colour
  Fill(expected, TRect(20, 2, 8, 4), 0xFFFFFF);            // hero's text
  Fill(expected, TRect(14, 8, 10, 20), 0x3366CC);          // the door over the hero
  Fill(expected, TRect(16, 10, 2, 2), 0x3366CC);           // its sparkle
  Fill(expected, TRect(40, 20, 16, 12), 0xFFFFFF);         // the movie at half size
  Fill(expected, TRect(40, 34, 16, 4), 0x00FFFF);          // the credits pane
  Fill(expected, TRect(2, 30, 10, 6), 0x404040);           // smoke
  Fill(expected, TRect(0, 0, kWidth, 2), 0x800000);        // savegame names last
  // Allows a difference of one per channel, since blending may round differently from Fill.
  ExpectImagesNear(actual, expected, 1);
}

// Tints and directions, one child under a root.

struct TTintCase {
  const char* name;
  float brightness;  // below 0: the root has none
  RColor color;
  int32_t table;  // -1: no data object
  // Read only when the table is eCharacters; in other rows it has no effect.
  int32_t characterTint;
  bool lightmapped;
  bool scene;
  // Red is in the low byte, so 0xFF0000 is blue.
  uint32_t tint;
  int32_t direction;
};

constexpr int32_t kNoObject = -1;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Factors are scaled to 255 and cut, not rounded: 1 and 0.5 at brightness 0.5 give 127 and 63, so
// 0x003F7F. At brightness 1.5, 0.5 becomes 191 and the others stop at 255. A character's own tint
// counts only when light-mapped and with an empty top byte; -1 and 0xFF000000 both fall through to
// the light map. That tint ignores brightness, as 0xFF0000 at 0.5 shows. Direction 5 comes from
// the fake character, 6 from the object's field.
const TTintCase kTintCases[] = {
    {"no brightness, white and translucent", -1.0f, {1, 1, 1, 0.3f}, kNoObject, 0, false, true, 0xFFFFFF, 0},
    {"brightness scales each factor, truncated", 0.5f, {1, 0.5f, 0, 1}, kNoObject, 0, false, true, 0x003F7F, 0},
    {"a packed tint comes back as it was", 1.0f, ColorFromTint(0x2040FF), kNoObject, 0, false, true, 0x2040FF, 0},
    {"brightness above one saturates", 1.5f, {1, 0.5f, 1, 1}, kNoObject, 0, false, true, 0xFFBFFF, 0},
    {"a factor that is not a number packs as nothing", 1.0f, {1, kNaN, 1, 1}, kNoObject, 0, false, true, 0xFF00FF, 0},
    {"a character's own tint beats the light map", 0.5f, {1, 1, 1, 1}, eCharacters, 0xFF0000, true, true, 0xFF0000, 5},
    {"a character tint with an alpha byte takes the light map", 1.0f, {1, 1, 1, 1}, eCharacters, int32_t(0xFF000000), true,
     true, 0x40C080, 5},
    {"a character without a tint takes the light map", 1.0f, {1, 1, 1, 1}, eCharacters, -1, true, true, 0x40C080, 5},
    {"a character off the light map keeps its colour", 1.0f, {1, 0, 0, 1}, eCharacters, 0x00FF00, false, true, 0x0000FF, 5},
    {"an object takes the light map and its direction", 1.0f, {1, 1, 1, 1}, eObjects, 0, true, true, 0x40C080, 6},
    {"without a scene there is no light map", 1.0f, {0, 0, 1, 1}, eObjects, 0, true, false, 0xFF0000, 6},
    {"an object of another table faces no direction", 1.0f, {1, 1, 1, 1}, eScenes, 0, false, true, 0xFFFFFF, 0},
};

TEST_F(DrawPassTest, TintAndDirectionFollowTheRootTheColourAndTheLightMap) {
  for (const TTintCase& c : kTintCases) {
    SCOPED_TRACE(c.name);
    const EntityId root = Shown(kNoEntity, 0.0f);
    // A negative brightness means the component is left out altogether, which is a different case
    // from a brightness of 1.
    if (c.brightness >= 0) registry.Emplace<RBrightness>(root, c.brightness);
    if (c.scene) registry.Emplace<TGScene*>(root, Handle<TGScene>(*Fake("scene")));
    const EntityId child = Shown(root, 1.0f, c.color);
    registry.Emplace<RAnimation>(child, Handle<TGAnimation>(*Fake("child")));
    if (c.table != kNoObject) {
      TQuenvalineObject* object = Object(c.table, "child");
      if (c.table == eCharacters) {
        object->SetInt(fCharacterTint, c.characterTint, 1);
        registry.Emplace<TGCharacter*>(child, Handle<TGCharacter>(*Fake("character")));
      }
      if (c.table == eObjects) object->SetInt(fObjectDirection, 6, 1);
      registry.Emplace<TQuenvalineObject*>(child, object);
    }
    if (c.lightmapped) registry.Emplace<RLightmapAffected>(child);
    // No case expects this number, so a child that isn't drawn fails the check instead of passing
    // on the tint of the case before.
    fakes.lastTint = 0xDEAD;
    Frame(root);
    EXPECT_EQ(fakes.lastTint, c.tint);
    EXPECT_EQ(fakes.lastDirection, c.direction);
    // Removed right away so that the next case starts without this root and child in the pools.
    registry.DestroyEntity(root);
  }
}

TEST_F(DrawPassTest, AnInactiveRootDrawsOnlyItsActiveChildrenAndTheSavegameNames) {
  const EntityId root = Shown(kNoEntity, 0.0f);
  // Takes away the root's own animation and the savegame pictures, but neither the child nor the
  // savegame names, which belong to the scene.
  registry.Remove<EActive>(root);
  registry.Emplace<RAnimation>(root, Handle<TGAnimation>(*Fake("background")));
  registry.Emplace<TGScene*>(root, Handle<TGScene>(*Fake("hall")));
  const EntityId child = Shown(root, 1.0f);
  registry.Emplace<RAnimation>(child, Handle<TGAnimation>(*Fake("chair")));
  Frame(root);
  EXPECT_EQ(Joined(fakes.calls),
            "animation chair tint ffffff direction 0 shader none alpha 1.00 at (0,0)\n"
            "savegame names of hall\n");
}

// Movies.

TEST_F(DrawPassTest, AMovieThatEndsRunsItsCallbacksOnceAndIsGoneTheNextFrame) {
  const EntityId root = Shown(kNoEntity, 0.0f);
  TFakeMovie intro;
  intro.name = "intro";
  intro.width = 40;
  intro.height = 20;
  intro.scriptCallback = true;
  intro.luaReference = 12;
  const EntityId screen = Shown(root, 1.0f, RColor{}, 10, 5);
  // Also stretches the offset: x is 10 + 2 * 3 = 16, while y is 5 + 4 = 9. The width is 40 * 2 *
  // 0.5 = 40 and the height 20 * 0.5 = 10.
  registry.Get<RTransform>(screen)->matrix.m[0] = 2.0f;  // twice as wide
  registry.Emplace<RMovie>(screen, Handle(intro), 3.0f, 4.0f, 0.5f);
  // A second movie whose script callback takes its own entity away.
  TFakeMovie outro;
  outro.name = "outro";
  outro.width = 8;
  outro.height = 8;
  // With no frames left the first draw already reports the end, so the callback runs in frame 1.
  outro.frames = 0;
  outro.scriptCallback = true;
  const EntityId closing = Shown(root, 2.0f);
  registry.Emplace<RMovie>(closing, Handle(outro));
  // Destroys the entity in the middle of the walk. The pass must hold the callback by then, since
  // it still has to release it after the component is gone, and must go on to the caption behind
  // it.
  outro.onEnd = [&] { registry.DestroyEntity(closing); };
  const EntityId after = Shown(root, 3.0f);
  registry.Emplace<RText>(after, Handle<TGText>(*Fake("caption")));

  Frame(root);
  Frame(root);
  Frame(root);
  EXPECT_EQ(Joined(fakes.calls),
            // Frame 1: (3, 4) moved to (16, 9); 40 x 20 at twice the width and half the size.
            "movie intro into (16,9) 40x10: playing\n"
            "movie outro into (0,0) 8x8: ended\n"
            "script callback of outro\n"
            "movie of entity destroyed\n"  // with its entity
            "script callback of outro released\n"
            "text caption alpha 1.00 at (0,0)\n"
            // Frame 2: the script callback, then the Lua one; each released; then the movie.
            "movie intro into (16,9) 40x10: ended\n"
            "script callback of intro\n"
            "Lua reference 12 run\n"
            "script callback of intro released\n"
            "Lua reference 12 freed\n"
            "movie of entity destroyed\n"
            "text caption alpha 1.00 at (0,0)\n"
            // Frame 3: nothing left to play.
            "text caption alpha 1.00 at (0,0)\n");
  // Once its movie has ended the entity loses only the component and itself lives on.
  EXPECT_FALSE(registry.Has<RMovie>(screen));
  // One entry per movie, in the order they ended: the one removed by its callback is not reported
  // again by the pass.
  EXPECT_EQ(destroyedMovies, (std::vector<EntityId>{closing, screen}));
}

// Snoop animations.

TEST_F(DrawPassTest, SnoopAnimationsOfActiveEntitiesArePlacedAndDrawnPlainInPoolOrder) {
  const EntityId root = Shown(kNoEntity, 0.0f);
  // The dark colour, low alpha and shader are there to be ignored: the glint is drawn white,
  // without a shader, at the snoop component's own alpha of 0.75.
  const EntityId chest = Shown(root, 1.0f, RColor{0, 0, 0, 0.2f}, 7, 8);
  registry.Emplace<RSnoop>(chest, 0.75f, 30, 40, Handle<TGAnimation>(*Fake("chest-glint")));
  registry.Emplace<TShader*>(chest, Handle<TShader>(*Fake("glow")));
  const EntityId hidden = Shown(root, 2.0f);
  registry.Remove<EActive>(hidden);
  registry.Emplace<RSnoop>(hidden, 1.0f, 0, 0, Handle<TGAnimation>(*Fake("hidden-glint")));
  const EntityId empty = Shown(root, 3.0f);
  // An entry with no animation has to be skipped without being touched.
  registry.Emplace<RSnoop>(empty, 1.0f, 0, 0, nullptr);
  // Its lower z plays no part, because the pools aren't sorted in this test. It comes first only
  // because the walk starts at the end of the pool.
  const EntityId lever = Shown(root, 0.5f);  // added last: first from the end
  registry.Emplace<RSnoop>(lever, 0.5f, 1, 2, Handle<TGAnimation>(*Fake("lever-glint")));

  DrawSnoopAnimations(GetRegistry());
  EXPECT_EQ(Joined(fakes.calls),
            "animation lever-glint position (1,2) scale -1\n"
            "animation lever-glint tint ffffff direction -1 shader none alpha 0.50 at (0,0)\n"
            "animation chest-glint position (30,40) scale -1\n"
            "animation chest-glint tint ffffff direction -1 shader none alpha 0.75 at (7,8)\n");
}

}  // namespace
