// The hit test on a character's frame picture: its transparent pixels, by the picture's hit
// mask uploaded in an off-screen context, let the cursor through to what lies behind.
#include "scene/interaction_hit.h"

#include "ecs/animation_rect.h"
#include "ecs/entity_helpers.h"
#include "ecs/entity_registry.h"
#include "ecs/logic_components.h"
#include "ecs/render_components.h"
#include "scene/interaction_services.h"
#include "tests/assets/pictures/uploadfixture.h"
#include "tests/data/game_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Every animated entity shows the same frame at (20, 20).
struct TFakeFrames : TAnimationFrameSource, TAnimationHitSource {
  bool GetFramePicture(TGAnimation*, TPoint& at, int32_t& w, int32_t& h) override {
    at = TPoint(20, 20), w = 24, h = 8;
    return true;
  }
  TQuenvalineObject* GetAnimationData(TGAnimation*) override { return record; }
  bool ProjectModel(TGAnimation*, const TRect&, TRect&) override { return false; }
  bool GetSkeletonRect(TGAnimation*, TRect&) override { return false; }
  const TPictureIO* GetFramePicture(TGAnimation*, bool& is3D) override {
    is3D = false;
    return picture;
  }
  bool ModelMissesAt(TGAnimation*, const TPoint&) override { return false; }
  TQuenvalineObject* record = nullptr;
  const TPictureIO* picture = nullptr;
};

class MaskHitTest : public picturetest::UploadTest {
protected:
  void SetUp() override {
    UploadTest::SetUp();
    frames.record = db.Create(eActiveAnimations);
    frames.record->SetFloat(fAnimationSize, 100.0f, smAlways);
    GetRegistry().GetServices().animationFrames.Install(&frames);
    root = registry.CreateEntity();
  }
  void TearDown() override {
    registry.DestroyEntity(root);
    GetRegistry().GetServices().animationFrames.Install(nullptr);
    UploadTest::TearDown();
  }
  EntityId Target(int32_t table, const char* name, float z) {
    registry.SetCurrentParent(root);
    const EntityId e = registry.CreateEntity();
    registry.SetCurrentParent(kNoEntity);
    TQuenvalineObject* object = db.Create(table);
    object->SetName(name);
    registry.Emplace<TQuenvalineObject*>(e, object);
    registry.Emplace<EActive>(e);
    registry.Emplace<EInteractable>(e);
    registry.Emplace<RTransform>(e);
    registry.Get<EParent>(e)->z = z;
    return e;
  }
  /// A character in front (z 1) showing the frame, and a wall behind it (z 0).
  void PlaceCharacterBeforeWall() {
    SetInteractionPolygon(GetRegistry(), Target(eObjects, "Wall", 0.0f), nullptr, {{0, 0}, {60, 0}, {60, 40}, {0, 40}});
    const EntityId hero = Target(eCharacters, "Hero", 1.0f);
    registry.Emplace<EInteractWithAnimation>(hero);
    registry.Emplace<RAnimation>(hero, RAnimation{reinterpret_cast<TGAnimation*>(&frames)});
  }
  std::string At(int32_t x, int32_t y) {
    const EntityId hit = FindEntityAt(GetRegistry(), root, {x, y}, THitFilter{true, true, kNoEntity}, &frames);
    return hit == kNoEntity ? "-" : (*registry.Get<TQuenvalineObject*>(hit))->GetName().CStr();
  }

  gametest::TGameFixture db;
  TEntityRegistry& registry = GetRegistry();
  EntityId root = kNoEntity;
  TFakeFrames frames;
};

TEST_F(MaskHitTest, TransparentPixelsOfTheFrameLetTheCursorThrough) {
  // Opaque in the left 16 columns, clear in the right 8.
  Make(picturetest::kConvert + " -size 24x8 xc:none -fill red -draw 'rectangle 0,0 15,7' png32:half.png");
  TSprite description;
  description.GetPath() = TCharString(File("half.png").c_str());
  TPictureIO picture(description, true);
  ASSERT_TRUE(picture.LoadFile(FromUTF8(File("half.png")), eLoadDecodeOnly));
  ASSERT_TRUE(picture.CreateBlankTexture(24, 8, 4));
  frames.picture = &picture;
  PlaceCharacterBeforeWall();

  EXPECT_EQ(At(20 + 15, 23), "Hero");
  EXPECT_EQ(At(20 + 16, 23), "Wall") << "a clear pixel of the frame";
  picture.SetMirrored(true);  // drawn mirrored: the clear columns are on the left
  EXPECT_EQ(At(20 + 3, 23), "Wall");
  EXPECT_EQ(At(20 + 20, 23), "Hero");
  picture.SetMirrored(false);

  frames.record->SetFloat(fAnimationSize, 200.0f, smAlways);  // 48 x 16: the offset is halved
  EXPECT_EQ(At(20 + 31, 30), "Hero");
  EXPECT_EQ(At(20 + 33, 30), "Wall");

  picture.GetPath() = TCharString();  // a picture without a path counts as its rectangle
  EXPECT_EQ(At(20 + 33, 30), "Hero");
}

}  // namespace
