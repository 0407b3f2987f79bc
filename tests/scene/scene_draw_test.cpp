// A started fixture scene drawn through the entity draw pass on the OpenGL ES back end in an
// off-screen context, read back and compared with the image it must give.
#include "ecs/draw_order.h"
#include "ecs/draw_pass.h"
#include "ecs/entity_registry.h"
#include "graphics/gles/glsubsystem.h"
#include "scene/scene_drawing.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using runscene::RunningSceneFixture;

// Draws a started scene with real OpenGL ES calls and compares the pixels with a picture painted
// by hand. SetUp builds the context, the graphics subsystem and the renderer in that order and
// installs the scene drawer; TearDown undoes this while the context is still there. The test
// writes its pictures to a temporary directory, hangs them on scene objects and starts the scene.
// DrawScene then sorts, draws and reads back one frame, and Fill builds the expected image from
// back to front.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

class SceneDrawTest : public RunningSceneFixture {
protected:
  void SetUp() override {
    context = std::make_unique<TGLTestContext>(kWidth, kHeight);
    ASSERT_EQ(context->Error(), "");
    gGraphicsSubSystem = new TGraphicsSubSystemGL(context->Window());
    renderer = std::make_unique<TRenderer>(true, false, false, false, TSize(kWidth, kHeight));
    TSize render(kWidth, kHeight);
    TRect viewport;
    ASSERT_TRUE(renderer->Init(TSize(kWidth, kHeight), render, viewport));
    gRenderer = renderer.get();
    GetRegistry().GetServices().sceneDrawing.Install(&drawer);
  }
  void TearDown() override {
    GetRegistry().GetServices().sceneDrawing.Install(nullptr);
    // The scene must be released while the renderer and the context exist. Left to the base
    // destructor, it would go only after both were gone.
    scene.reset();
    gRenderer = nullptr;
    renderer.reset();
    gGraphicsSubSystem = nullptr;
    // Resets the shared renderer state to a fresh value, so that nothing from this test reaches
    // the next one.
    gRendererShared = TRendererShared();
    context.reset();
  }

  // PNG24 forces plain RGB without palette or alpha, so the file holds exactly the colour given. A
  // failed command is reported, but the path is returned all the same.
  std::string MakePicture(const std::string& name, int width, int height, const char* color) {
    const std::string path = dir.File(name);
    EXPECT_EQ(testsupport::RunCommand("/usr/bin/convert -size " + std::to_string(width) + "x" + std::to_string(height) + " xc:'" +
                                      color + "' PNG24:" + testsupport::ShellQuote(path))
                  .exitCode,
              0);
    return path;
  }
  /// A scene object whose sprite shows the picture at a position.
  TQuenvalineObject* Shown(const char* name, int32_t center, const std::string& path, TPoint at) {
    TQuenvalineObject* object = AddObject(name, center);
    TQuenvalineObject* sprite = Create(object, eSprites, fObjectSprites, "sprite");
    TSprite picture;
    picture.GetPath() = TCharString::FromWideString(runscene::Wide(path));
    picture.SetPosition(at);
    sprite->SetSprite(fSpriteSprite, picture, smAlways);
    // The sprite being a child of the object is not enough; this link makes it the one the object
    // shows.
    object->SetLink(fObjectSprite, sprite->GetKey(), false);
    return object;
  }
  TImage DrawScene() {
    renderer->BeginFrame(true, 0);
    // The draw pass relies on the order made here, so sorting comes before drawing.
    SortDrawOrder(registry);
    DrawEntities(GetRegistry(), scene->GetEntity());
    TFramebuffer* target = renderer->GetTargetFramebuffer();
    std::vector<uint8_t> rgba(static_cast<size_t>(target->GetWidth()) * target->GetHeight() * 4);
    target->ReadPixels(rgba.data());
    renderer->EndFrame(false, false);
    TImage image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // OpenGL returns the bottom row first, so image row 0 is read from buffer row 47. The row
        // length is that of the framebuffer, and the alpha byte is dropped.
        const uint8_t* p = &rgba[(static_cast<size_t>(kHeight - 1 - y) * target->GetWidth() + x) * 4];
        image.At(x, y) = {p[0], p[1], p[2]};
      }
    return image;
  }

  testsupport::TempDir dir;
  // Hides the fixture's member of the same name. StartScene belongs to the base class and still
  // uses the scene context there.
  std::unique_ptr<TGLTestContext> context;
  std::unique_ptr<TRenderer> renderer;
  TSceneDrawer drawer{nullptr};
};

// Blends the colour over what is already there, so boxes must be filled from back to front. Blue
// 127 at alpha 0.5 over 100 gives 63.5 + 50 = 113.5, rounded to 114. The box has to lie inside the
// image.
void Fill(TImage& image, const TRect& box, TPixel color, float alpha = 1.0f) {
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x)
      for (int i = 0; i < 3; ++i) {
        uint8_t& p = image.At(x, y)[i];
        p = static_cast<uint8_t>(std::lround(color[i] * alpha + p * (1.0f - alpha)));
      }
}

TEST_F(SceneDrawTest, TheSceneShowsItsVisibleObjectsInDepthOrderOverItsBackground) {
  // Halves every colour of the scene: the background's 200 becomes 100, and a full 255 becomes
  // about 127.
  sceneData->SetInt(fSceneBrightness, 50, smAlways);
  TSprite background;
  background.GetPath() = TCharString::FromWideString(runscene::Wide(MakePicture("hall.png", kWidth, kHeight, "rgb(200,200,200)")));
  sceneData->SetSprite(fSceneSprite, background, smAlways);
  // SceneObjects order, first on top: the door over the lamp over the table.
  Shown("Door", 9, MakePicture("door.png", 10, 20, "rgb(255,0,0)"), TPoint(8, 8));
  // Has the same centre as the door, so the place in the list decides. They overlap from 8,8 to
  // 15,15, where red must win.
  Shown("Lamp", 9, MakePicture("lamp.png", 12, 12, "rgb(0,255,0)"), TPoint(4, 4));
  TQuenvalineObject* table = Shown("Table", 1, MakePicture("table.png", 30, 10, "rgb(0,0,255)"), TPoint(0, 30));
  table->SetInt(fObjectVisibility, 50, smAlways);
  // Both visibilities are set to 50 so that no fade is under way when the frame is drawn.
  table->SetInt(fObjectDestVisibility, 50, smAlways);
  TQuenvalineObject* ghost = Shown("Ghost", 20, MakePicture("ghost.png", 8, 8, "rgb(255,255,255)"), TPoint(50, 4));
  TQuenvalineObject* never = Create(sceneData, eConditions, fSceneConditions, "Never");
  never->SetBool(fConditionValue, false, smAlways);
  // Ghost has full visibility and the second highest centre, so only the false condition keeps its
  // white square out of the picture.
  ghost->SetLink(fObjectCondition, never->GetKey(), false);
  TQuenvalineObject* hidden = Shown("Hidden", 21, MakePicture("hidden.png", 8, 8, "rgb(255,255,0)"), TPoint(50, 30));
  hidden->SetInt(fObjectVisibility, 0, smAlways);
  hidden->SetInt(fObjectDestVisibility, 0, smAlways);
  StartScene();

  const TImage actual = DrawScene();
  TImage expected(kWidth, kHeight);
  Fill(expected, TRect(0, 0, kWidth, kHeight), {100, 100, 100});  // at brightness 50
  Fill(expected, TRect(0, 30, 30, 10), {0, 0, 127}, 0.5f);
  Fill(expected, TRect(4, 4, 12, 12), {0, 127, 0});
  Fill(expected, TRect(8, 8, 10, 20), {127, 0, 0});
  // The tolerance takes up rounding, such as 127.5 being stored as 127 or 128.
  ExpectImagesNear(actual, expected, 2);
}

}  // namespace
