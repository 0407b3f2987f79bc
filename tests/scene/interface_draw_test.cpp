// An interface drawn by the renderer in an off-screen context while it fades, beside
// ImageMagick's composition of its pictures at the same opacity.
#include "tests/assets/pictures/uploadfixture.h"
#include "tests/scene/fading_bar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

const char* const kBackdrop = "'rgb(128,96,64)'";
constexpr uint32_t kBackdropPacked = 0x406080;  // 0xBBGGRR

class InterfaceDrawTest : public picturetest::UploadTest {
protected:
  void SetUp() override {
    UploadTest::SetUp();
    // A background with an alpha ramp, so that the fade meets every kind of pixel.
    Make(picturetest::kConvert +
         " -size 40x30 gradient:blue-white -alpha set -channel A -fx '0.5+0.5*i/w' +channel png32:back.png");
    Make(picturetest::kConvert + " -size 8x8 xc:red png32:use.png");
    Make(picturetest::kConvert + " -size 10x10 xc:yellow png32:key.png");
    bar = std::make_unique<TFadingBar>(File("back.png"), File("use.png"), File("key.png"));
  }
  void TearDown() override {
    bar.reset();
    UploadTest::TearDown();
  }

  std::string Drawn() {
    return Frame([&] {
      renderer_->DrawBox(TRect(0, 0, kWidth, kHeight), kBackdropPacked, 1.0f);
      bar->Draw();
    });
  }
  /// The background at (4, 6), the command's picture at (34, 8) and the item centred in the
  /// slot at (14, 16), each at the opacity, over the backdrop.
  std::string Composed(float opacity) {
    const std::string fade = " -channel A -evaluate multiply " + std::to_string(opacity) + " +channel \\)";
    const std::vector<uint8_t> rgba =
        Reference("-size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + " xc:" + kBackdrop +
                  " \\( back.png" + fade + " -geometry +4+6 -composite \\( use.png" + fade +
                  " -geometry +34+8 -composite \\( key.png" + fade + " -geometry +14+16 -composite -alpha off");
    std::string frame;
    for (size_t i = 0; i + 3 <= rgba.size(); i += 4) frame.append({char(rgba[i]), char(rgba[i + 1]), char(rgba[i + 2]), '\xff'});
    return frame;
  }

  std::unique_ptr<TFadingBar> bar;
};

void ExpectFramesNear(const std::string& actual, const std::string& expected, int width, int tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  int reported = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    const int a = uint8_t(actual[i]), e = uint8_t(expected[i]);
    if (std::abs(a - e) > tolerance && reported++ < 6)
      ADD_FAILURE() << "pixel (" << (i / 4) % width << ", " << (i / 4) / width << ") channel " << i % 4 << ": " << a
                    << " instead of " << e;
  }
  EXPECT_EQ(reported, 0) << "frames differ";
}

TEST_F(InterfaceDrawTest, AFadeDimsTheBackgroundTheButtonsAndTheItemsAlike) {
  bar->StartFade();
  for (auto [ms, opacity] : {std::pair{0, 1.0f}, std::pair{500, 0.5f}, std::pair{1000, 0.0f}}) {
    SCOPED_TRACE(ms);
    bar->SetTime(static_cast<uint64_t>(ms));
    ExpectFramesNear(Drawn(), Composed(opacity), kWidth, 2);
  }
}

TEST_F(InterfaceDrawTest, AHiddenInterfaceDrawsNothing) {
  bar->Hide();
  std::string backdrop;
  for (int i = 0; i < kWidth * kHeight; ++i) backdrop.append({'\x80', '\x60', '\x40', '\xff'});
  EXPECT_EQ(Drawn(), backdrop);
}

}  // namespace
