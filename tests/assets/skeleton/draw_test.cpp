// A scene's skeletal animation drawn headless on Mesa: the vertices the renderer gets against
// the numpy model, the picture against its golden copy, and the same drawing from an atlas, from
// a packed container and with bad pictures and big meshes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/animation/running_animations.h"
#include "assets/skeleton/bones_system_spine.h"
#include "base/log.h"
#include "base/matrix.h"
#include "files/composedfile.h"
#include "files/gamefiles.h"
#include "graphics/atlas.h"
#include "tests/assets/skeleton/hero_files.h"
#include "tests/assets/skeleton/skeleton_scene.h"
#include "tests/assets/skeleton/vertex_recorder.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/platform/spine/spine_fixture.h"
#include "tests/support/test_paths.h"

namespace skeletontest {
namespace {

// Draws a skeletal animation into a 96 x 96 off-screen target through a back end that records the
// draw calls. DrawnFrom starts an animation in the scene and Drawn renders one moment of it,
// returning the frame's pixels and leaving the recorded calls in draws_. The tests check the calls
// against a numpy model or known counts, and the pixels against a golden picture, the background
// or another frame. The fixture sets the globals gAtlas, gGraphicsSubSystem and gRenderer, so
// scene, containers and sprite cache are released in a fixed order before the context goes.
constexpr int kSide = 96;
const TPoint kPlace(48, 88);
constexpr uint32_t kBackground = 0x406080;  // packed 0xBBGGRR
const std::string kGolden = testsupport::SourceDir() + "/tests/assets/skeleton/golden/hero_walk_025.png";

class SkeletonDraw : public RendererTest {
protected:
  void SetUp() override {
    gAtlas = TAtlasState();
    context_ = std::make_unique<TGLTestContext>(kSide, kSide);
    ASSERT_EQ(context_->Error(), "");
    // The recorder needs the context's window and has to be in place before the renderer is built,
    // so that the draws go through it.
    backEnd_ = new TVertexRecorderGL(context_->Window());
    gGraphicsSubSystem = backEnd_;
    renderer_ = std::make_unique<TRenderer>(true, false, false, false, TSize(kSide, kSide));
    surface_ = render_ = TSize(kSide, kSide);
    ASSERT_TRUE(renderer_->Init(surface_, render_, viewport_));
    gRenderer = renderer_.get();
    scene_ = std::make_unique<TSkeletonScene>();
  }
  void TearDown() override {
    scene_.reset();  // the skeletons' pictures go while the renderer is there
    // Containers are opened globally, so they are closed here to keep a packed game from leaking
    // into the next test.
    CloseComposedFiles();
    // Cached sprites are freed while the renderer and its context still exist.
    if (renderer_) renderer_->ClearSpriteCache();
    gRenderer = nullptr;
    RendererTest::TearDown();
  }

  /// The frame with the animation drawn over the background; its draw calls in draws_.
  std::string Drawn(TGAnimation& animation, float seconds, float alpha = 1.0f) {
    animation.SetElapsedSeconds(seconds);
    return Frame([&] {
      renderer_->DrawBox(TRect(0, 0, kSide, kSide), kBackground, 1.0f);
      // The background's own draw is dropped here, so that draws_ holds just the animation's
      // calls.
      backEnd_->draws.clear();
      animation.Draw(TMatrix3(), 0xffffff, -1, nullptr, alpha);
      // Copied inside the frame, before anything drawn later could be added to the record.
      draws_ = backEnd_->draws;
    });
  }
  std::string DrawnFrom(const std::string& skeletonPath, float seconds) {
    TGAnimation* animation = scene_->Start(skeletonPath, "walk", kPlace);
    EXPECT_NE(animation, nullptr);
    EXPECT_TRUE(animation && animation->HasBones());
    // A failed start gives an empty string, which cannot pass for a frame in the comparisons.
    return animation ? Drawn(*animation, seconds) : std::string();
  }
  /// The golden picture as RGBA rows from the top, through ImageMagick.
  static std::string Golden() {
    return testsupport::RunCommand("/usr/bin/convert " + testsupport::ShellQuote(kGolden) + " -depth 8 rgba:-").output;
  }
  /// Keeps a frame as a PNG for a look when a comparison fails; its path.
  std::string Keep(const std::string& frame, const std::string& name) {
    const std::string raw = files_.File(name + ".rgba");
    testsupport::WriteFileBytes(raw, frame);
    // The PNG goes to TMPDIR or /tmp rather than beside the raw file, so that it can still be
    // looked at after the test. Keep is called in the message of an expectation, which gtest
    // evaluates only when the check fails.
    const std::string kept = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + name + ".png";
    // Raw RGBA has no header, so size and depth have to be given before the input's name.
    testsupport::RunCommand("/usr/bin/convert -size " + std::to_string(kSide) + "x" + std::to_string(kSide) +
                            " -depth 8 rgba:" + testsupport::ShellQuote(raw) + " " + testsupport::ShellQuote(kept));
    return kept;
  }

  TVertexRecorderGL* backEnd_ = nullptr;
  std::unique_ptr<TSkeletonScene> scene_;
  std::vector<TRecordedDraw> draws_;
  THeroFiles files_;
};

TEST_F(SkeletonDraw, TheRendererGetsTheModelsVerticesInAtMostOneDrawASlot) {
  // The times stay text because the model takes them as part of its query, while the player gets
  // the same value through stof.
  for (const char* time : {"0", "0.25", "0.5"}) {
    SCOPED_TRACE(time);
    DrawnFrom(files_.Skeleton(), std::stof(time));
    const spinetest::Pose model =
        spinetest::ModelPoses("../../../assets/skeleton/fixtures/hero.json", {std::string("pose:walk:") + time + ":1"}).at(0);
    // The body's quad and the cape's four vertices, in the draw order.
    std::vector<double> expected = model.vertices.at("bodySlot");
    const std::vector<double>& cape = model.vertices.at("capeSlot");
    expected.insert(expected.end(), cape.begin(), cape.end());
    ASSERT_GE(draws_.size(), 1u);
    // The two slots may be batched into one draw or come as two; the vertices are joined below, so
    // either passes as long as the order holds.
    ASSERT_LE(draws_.size(), 2u);
    std::vector<float> drawn;
    int indices = 0;
    for (const TRecordedDraw& draw : draws_) {
      drawn.insert(drawn.end(), draw.vertices.begin(), draw.vertices.end());
      indices += draw.indexCount;
    }
    // Body and cape are two triangles each, 6 indices apiece.
    EXPECT_EQ(indices, 6 + 6);
    // The model gives 2 values a vertex and the recorder 4, with x and y first: 8 vertices are 16
    // values against 32.
    ASSERT_EQ(drawn.size(), expected.size() * 2);
    // The model poses y up at the origin; the player places it y down at the animation's place.
    for (size_t v = 0; v < expected.size() / 2; ++v) {
      EXPECT_NEAR(drawn[4 * v], expected[2 * v] + kPlace.x, 1e-3) << "vertex " << v;
      // A model point (0, 40) belongs at (48, 88 - 40) = (48, 48) on the target.
      EXPECT_NEAR(drawn[4 * v + 1], kPlace.y - expected[2 * v + 1], 1e-3) << "vertex " << v;
    }
  }
}

// Linear filtering and the rasteriser's edge rules may move single edge pixels between
// drivers: every channel within 3, and no more than 1 % of the pixels beyond that.
TEST_F(SkeletonDraw, OnePoseLooksAsItsGoldenPictureFromLooseFilesAnAtlasAndAContainer) {
  const std::string loose = DrawnFrom(files_.Skeleton(), 0.25f);
  const std::string golden = Golden();
  // Both must be 96 * 96 * 4 = 36864 bytes, as the loop indexes the golden picture by the frame's
  // length.
  ASSERT_EQ(golden.size(), loose.size());
  int differing = 0;
  for (size_t i = 0; i < loose.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(uint8_t(loose[i + c]) - uint8_t(golden[i + c])) > 3) {
        // The break counts a pixel once however many of its channels differ. Alpha is not
        // compared.
        ++differing;
        break;
      }
  // 9216 pixels allow 92 differing ones.
  EXPECT_LE(differing, kSide * kSide / 100) << "kept as " << Keep(loose, "hero_walk_025");

  THeroFiles atlas(THeroFiles::kAtlasPage);
  const std::string fromAtlas = DrawnFrom(atlas.Skeleton(), 0.25f);
  // Both frames come from the same driver, so they must match exactly, without the golden
  // picture's tolerance. Comparing inside EXPECT_TRUE keeps gtest from printing the binary frames.
  EXPECT_TRUE(fromAtlas == loose) << "from the atlas, kept as " << Keep(fromAtlas, "hero_atlas");

  // Packed: the skeleton, 0x01 and the atlas in one member; the page is a file beside it.
  testsupport::WriteFileBytes(atlas.File("game.qed"), "<game/>");
  TComposedFile game;
  game.ResetForWriting(-1, kComposedMain, true);
  TString member;
  ASSERT_TRUE(game.AddFile(FromUTF8(atlas.File("game.qed")), &member, nullptr, 0));
  ASSERT_TRUE(game.Write(FromUTF8(atlas.File("game.qel")), L"PASSWORD", nullptr));
  // Opening the main container is what makes the game count as packed, which is asserted before
  // the last drawing.
  ASSERT_TRUE(OpenPackedGame(FromUTF8(atlas.File("game.qel")), L"PASSWORD"));
  std::filesystem::create_directory(atlas.File("packed"));
  std::filesystem::copy_file(atlas.File("hero.png"), atlas.File("packed/hero.png"));
  atlas.Write("packed/hero.json", testsupport::ReadFileBytes(atlas.Skeleton()) + '\x01' +
                                      testsupport::ReadFileBytes(atlas.File("hero.atlas")));
  TComposedFile scenes;
  scenes.ResetForWriting(-1, kComposedScenes, true);
  // This overwrites `member`, so the name used for drawing below is the one the scenes container
  // gave the skeleton.
  ASSERT_TRUE(scenes.AddFile(FromUTF8(atlas.File("packed/hero.json")), &member, nullptr, 0));
  ASSERT_TRUE(scenes.Write(FromUTF8(atlas.File("scenes.qs")), L"PASSWORD", nullptr));
  TGameComposedFiles containers;
  containers.scenes = {1, FromUTF8(atlas.File("scenes.qs"))};
  OpenComposedFiles(containers, L"PASSWORD");
  // With the loose skeleton gone, the drawing can get it only from the container; hero.png stays
  // in the folder as the atlas page.
  std::filesystem::remove(atlas.File("packed/hero.json"));
  ASSERT_TRUE(IsPackedGame());
  const std::string packed = DrawnFrom(ToUTF8(member), 0.25f);
  EXPECT_TRUE(packed == loose) << "from the container, kept as " << Keep(packed, "hero_packed");
}

TEST_F(SkeletonDraw, FadingTheSkeletonBlendsItsPremultipliedPicturesWithTheBackground) {
  TGAnimation* animation = scene_->Start(files_.Skeleton(), "walk", kPlace);
  ASSERT_NE(animation, nullptr);
  const std::string full = Drawn(*animation, 0);
  const std::string half = Drawn(*animation, 0, 0.5f);
  const TPixel background = Unpack(kBackground);
  // Inside the body's region at the setup pose: (24..56, 20..52).
  for (const TPoint p : {TPoint(30, 30), TPoint(40, 45), TPoint(50, 25)}) {
    const size_t at = (static_cast<size_t>(p.y) * kSide + p.x) * 4;
    // At half alpha a premultiplied picture gives half of its own colour plus the rest of the
    // background, which is the mean of the full frame and the background. A channel of 200 over
    // 128 must become 164.
    for (size_t c = 0; c < 3; ++c)
      EXPECT_NEAR(uint8_t(half[at + c]), (uint8_t(full[at + c]) + background[c]) / 2.0, 2) << p.x << "," << p.y;
  }
}

TEST_F(SkeletonDraw, AMissingAttachmentPictureLeavesOnlyItsSlotUndrawn) {
  // The picture goes before the skeleton is started, so the loader never sees it.
  std::filesystem::remove(files_.File("cape.png"));
  SetLogLevel(kLogError);
  TGAnimation* animation = scene_->Start(files_.Skeleton(), "walk", kPlace);
  ASSERT_NE(animation, nullptr);
  Drawn(*animation, 0.25f);
  ASSERT_EQ(draws_.size(), 1u);
  EXPECT_EQ(draws_[0].vertices.size(), 16u) << "the body's quad";
  Drawn(*animation, 0.5f);
  EXPECT_EQ(draws_.size(), 1u) << "and again in the next frame";
  // The log level is global, so it is raised again for the tests that follow.
  SetLogLevel(kLogMax);
}

// A side x side grid of vertices under one bone, two triangles a cell.
std::string GridSkeleton(int side) {
  // `side` must be at least 2, since the texture coordinates are divided by side - 1.
  std::string uvs, vertices, triangles;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const std::string sep = (x || y) ? "," : "";
      uvs += sep + std::to_string(x / float(side - 1)) + "," + std::to_string(y / float(side - 1));
      // The skeleton's y points up, so y is negated to put row y of the grid y pixels below the
      // animation's place.
      vertices += sep + std::to_string(x) + "," + std::to_string(-y);
      if (x + 1 < side && y + 1 < side) {
        // For side 38 the first cell has a = 0, b = 1, c = 38 and d = 39, which gives the
        // triangles 0, 1, 39 and 39, 38, 0. The last column and row start no cell.
        const int a = y * side + x, b = a + 1, c = a + side, d = c + 1;
        triangles += (triangles.empty() ? "" : ",") + std::to_string(a) + "," + std::to_string(b) + "," +
                     std::to_string(d) + "," + std::to_string(d) + "," + std::to_string(c) + "," + std::to_string(a);
      }
    }
  // The attachment is called `cape` so that the mesh uses the hero's cape picture, and the
  // rotation of 0 gives `walk` a key without moving the grid.
  return R"({"skeleton": {}, "bones": [{"name": "root"}], "slots": [{"name": "net", "bone": "root", "attachment": "cape"}],
             "skins": [{"name": "default", "attachments": {"net": {"cape": {"type": "mesh", "uvs": [)" + uvs +
         R"(], "vertices": [)" + vertices + R"(], "triangles": [)" + triangles + R"(]}}}}],
             "animations": {"walk": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}]}}}}})";
}

TEST_F(SkeletonDraw, AMeshOf1444VerticesIsDrawnAndCounted) {
  // 38 * 38 = 1444 vertices are 2888 world values, just within the limit that the next test
  // passes.
  const std::string path = files_.Write("net.json", GridSkeleton(38));
  TGAnimation* animation = scene_->Start(path, "walk", TPoint(10, 10));
  ASSERT_NE(animation, nullptr);
  const std::string frame = Drawn(*animation, 0);
  ASSERT_EQ(draws_.size(), 1u);
  EXPECT_EQ(draws_[0].vertices.size(), 1444u * 4);
  EXPECT_EQ(draws_[0].indexCount, 37 * 37 * 6);
  // The last vertex lies at (37, 37) in the grid and is moved by the place (10, 10) to (47, 47).
  EXPECT_FLOAT_EQ(draws_[0].vertices[4 * 1443], 10 + 37);
  EXPECT_FLOAT_EQ(draws_[0].vertices[4 * 1443 + 1], 10 + 37);
  // Pixel (20, 20) lies well inside the grid, which covers 10 to 47 both ways.
  const size_t inside = (20u * kSide + 20) * 4;
  EXPECT_NE(frame.substr(inside, 3), std::string({char(0x80), char(0x60), char(0x40)})) << "the cape shows";
  TRect bounds;
  ASSERT_TRUE(animation->GetSkeletonRect(bounds));
  // The rectangle is a position and a size: from 10 to 47 is 37 each way.
  EXPECT_EQ(bounds, TRect(10, 10, 37, 37));
}

// 1600 vertices are 3200 world values, past the 3000 a mesh may have.
TEST_F(SkeletonDraw, AMeshOf1600VerticesIsNeitherDrawnNorCounted) {
  const std::string path = files_.Write("net.json", GridSkeleton(40));
  TGAnimation* animation = scene_->Start(path, "walk", TPoint(10, 10));
  ASSERT_NE(animation, nullptr);
  const std::string frame = Drawn(*animation, 0);
  // The whole mesh is left out; nothing is drawn of the part that would fit the limit.
  EXPECT_TRUE(draws_.empty());
  const size_t inside = (20u * kSide + 20) * 4;
  EXPECT_EQ(frame.substr(inside, 3), std::string({char(0x80), char(0x60), char(0x40)})) << "only the background";
  TRect bounds;
  // The call still succeeds for a skeleton whose only mesh was skipped, and the rectangle comes
  // back as all zeros, without the animation's place.
  ASSERT_TRUE(animation->GetSkeletonRect(bounds));
  EXPECT_EQ(bounds, TRect(0, 0, 0, 0));
}

}  // namespace
}  // namespace skeletontest
