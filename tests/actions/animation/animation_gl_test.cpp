// Running animations drawn headless through the renderer, beside ImageMagick's composition of
// the same frame picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "actions/animation/running_animations.h"
#include "base/matrix.h"
#include "draw_scene.h"
#include "tests/assets/pictures/uploadfixture.h"

namespace {

// Compares what the renderer draws for an animation with a picture that ImageMagick composes from
// the same source file. Drawn paints the background and the animation into one frame, Composed
// builds the expected frame, and Differences counts the bytes that do not match. A second test
// watches texture memory instead, to see when a frame's texture is released. The animations come
// from a shared scene helper and need the renderer that the base class sets up.
constexpr uint32_t kBackground = 0x406080;  // packed 0xBBGGRR
// The same colour as kBackground in ImageMagick's order: 0x80 is 128 red, 0x60 is 96 green and
// 0x40 is 64 blue.
const char* const kBackgroundRGB = "'rgb(128,96,64)'";

class AnimationGlDraw : public picturetest::UploadTest {
protected:
  void SetUp() override {
    UploadTest::SetUp();
    Make(picturetest::kConvert + " -size 10x6 plasma:fractal -seed 3 png32:d.png");
  }
  void TearDown() override {
    scene.GetAnimations().DeleteAllAnimations();  // their textures go while the renderer is there
    UploadTest::TearDown();
  }
  std::string Drawn(TGAnimation& animation, float alpha) {
    return Frame([&] {
      // Each drawing starts from a fully covered background, so nothing from an earlier case shows
      // through.
      renderer_->DrawBox(TRect(0, 0, kWidth, kHeight), kBackground, 1.0f);
      animation.Draw(TMatrix3(), 0xffffff, -1, nullptr, alpha);
    });
  }
  std::string Composed(const std::string& overlay, TPoint at) {
    std::vector<uint8_t> rgba = Reference("-size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + " xc:" +
                                          kBackgroundRGB + " \\( " + overlay + " \\) -geometry +" + std::to_string(at.x) +
                                          "+" + std::to_string(at.y) + " -compose Over -composite -alpha off");
    std::string frame;
    // The fourth byte is set to 255 for every pixel, so that alpha does not count as a difference.
    for (size_t i = 0; i + 3 <= rgba.size(); i += 4) frame.append({char(rgba[i]), char(rgba[i + 1]), char(rgba[i + 2]), '\xff'});
    return frame;
  }
  // Counts bytes, not pixels, that are more than 2 apart. Different sizes give -1, which cannot
  // pass for a match. The casts matter where char is signed: 127 and 128 would otherwise lie 255
  // apart.
  static int Differences(const std::string& actual, const std::string& expected) {
    if (actual.size() != expected.size()) return -1;
    int differing = 0;
    for (size_t i = 0; i < actual.size(); ++i) differing += std::abs(uint8_t(actual[i]) - uint8_t(expected[i])) > 2;
    return differing;
  }

  // This member lives on after TearDown has run, so its animations must be deleted there and not
  // left to its destructor.
  animationtest::TDrawScene scene;
};

TEST_F(AnimationGlDraw, FrameDrawsAtItsOffsetFromTheCentreScaledWithTheAnimation) {
  const struct {
    const char* name;
    float size;
    bool mirrored;
    std::string overlay;
    TPoint at;
  } cases[] = {
      {"unscaled", 100.0f, false, "d.png", {10 + 3, 8 + 2}},
      {"doubled: the picture and its offset", 200.0f, false, "d.png -sample 200%", {10 + 6, 8 + 4}},
      {"mirrored: counted from the centre's other side", 100.0f, true, "d.png -flop", {50 + 2 - 5 - 10, 8 + 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The mirrored picture lies to the left of its position: from x 10 it would start at 10 + 2 -
    // 5 - 10 = -3, outside the frame, while from 50 it starts at 37.
    const TPoint position = c.mirrored ? TPoint(50, 8) : TPoint(10, 8);
    TGAnimation* animation = scene.Start({File("d.png"), {5, 3}, {2, 1}, position, c.mirrored}, c.size);
    ASSERT_NE(animation, nullptr);
    const TPoint framePosition = animation->GetCurrentSprite()->GetPosition();
    EXPECT_EQ(Differences(Drawn(*animation, 1.0f), Composed(c.overlay, c.at)), 0);
    EXPECT_EQ(animation->GetCurrentSprite()->GetPosition(), framePosition);  // put back after the draw
  }
}

// During the last pass each frame lets its texture go once the next one replaces it; earlier
// passes keep theirs for the next.
TEST_F(AnimationGlDraw, LastPassDropsEachFramesTextureAsTheNextReplacesIt) {
  // With one loop the first pass is already the last; with two it is not, so the same steps must
  // give opposite results for the first frame.
  for (int32_t loops : {1, 2}) {
    SCOPED_TRACE(testing::Message() << loops << " loops");
    TGAnimation* animation = scene.Start({File("d.png"), {0, 0}, {0, 0}, {0, 0}, false, 3, loops}, 100.0f);
    ASSERT_NE(animation, nullptr);
    // The picture is drawn before its texture memory is checked, and drawn again after the update
    // so that the second frame replaces the first.
    Drawn(*animation, 1.0f);
    TPictureIO& first = *animation->GetFrames()[0];
    ASSERT_GT(first.GetTextureMemory(), 0);
    scene.GetAnimations().UpdateAnimations(100);
    Drawn(*animation, 1.0f);
    EXPECT_EQ(first.GetTextureMemory() > 0, loops > 1);
    EXPECT_GT(animation->GetFrames()[1]->GetTextureMemory(), 0);
  }
}

}  // namespace
