// Frames held back and compared: what they draw, and which of them the back end leaves out.
#include "graphics/gles/glframerecord.h"
#include "tests/graphics/gles/glfixture.h"

#include <functional>

namespace {

class GLFrameRecordTest : public GLBackEndTest {
public:
  // The cases' steps reach these.
  using GLBackEndTest::backEnd_;
  using GLBackEndTest::DrawQuad;
  using GLBackEndTest::MakeTexture;
  std::unique_ptr<TShader> colour_;

protected:
  void SetUp() override {
    GLBackEndTest::SetUp();
    if (HasFatalFailure()) return;
    colour_ = Builtin("color.bin");
    target_ = MakeTarget(16, 16);
    backEnd_->SetFrameResting(true);
  }
  void TearDown() override {
    colour_.reset();
    target_.reset();
  }

  /// One frame into the target: a clear and two quads; extra runs inside the frame.
  void DrawFrame(float red, const std::function<void()>& extra = nullptr) {
    backEnd_->BeginFrame();
    target_->Bind();
    backEnd_->SetClearColor(0, 0, 0.5f, 1);
    backEnd_->Clear(false);
    backEnd_->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    colour_->Use();
    colour_->SetVec4("color", red, 0, 0, 1);
    colour_->SetFloat("depth", 0);
    DrawQuad(*colour_, {2, 2, 10, 10});
    colour_->SetVec4("color", 0, 0.5f, 0, 0.5f);
    DrawQuad(*colour_, {6, 6, 14, 14});
    if (extra) extra();
    backEnd_->EndFrame();
  }

  int64_t Rested() const { return backEnd_->GetRestedFrames(); }

  std::unique_ptr<TFramebuffer> target_;
};

TEST_F(GLFrameRecordTest, HeldFrameDrawsWhatImmediateCommandsDraw) {
  backEnd_->SetFrameResting(false);
  DrawFrame(1);
  const std::vector<uint8_t> immediate = ReadTarget(*target_);
  backEnd_->SetClearColor(0, 0, 0, 0);
  backEnd_->Clear(false);
  backEnd_->SetFrameResting(true);
  DrawFrame(1);
  EXPECT_EQ(ReadTarget(*target_), immediate);
  // A read inside the frame sees what the frame drew so far.
  std::vector<uint8_t> inside;
  DrawFrame(1, [&] { inside = ReadTarget(*target_); });
  EXPECT_EQ(inside, immediate);
}

TEST_F(GLFrameRecordTest, RepeatedFrameIsNotRunAgain) {
  // The first frames still differ in the bindings they find made; then they settle.
  for (int i = 0; i < 4 && Rested() == 0; ++i) DrawFrame(1);
  ASSERT_EQ(Rested(), 1);
  const std::vector<uint8_t> drawn = ReadTarget(*target_);
  // Wiped behind the back end's back: only a frame that runs draws it again.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  DrawFrame(1);
  EXPECT_EQ(Rested(), 2);
  EXPECT_NE(ReadTarget(*target_), drawn);
  backEnd_->RequestFrame();
  DrawFrame(1);
  EXPECT_EQ(Rested(), 2);
  EXPECT_EQ(ReadTarget(*target_), drawn);
}

TEST_F(GLFrameRecordTest, AnyChangeRunsTheFrame) {
  struct Case {
    const char* what;
    std::function<void(GLFrameRecordTest&)> between;  // after the frame rests
    std::function<void(GLFrameRecordTest&)> inside;
    float red;
  };
  const Case cases[] = {
      {"another colour", nullptr, nullptr, 0.5f},
      {"a uniform set between frames", [](GLFrameRecordTest& t) { t.colour_->SetFloat("depth", 0); }, nullptr, 1},
      {"a texture upload inside",
       nullptr,
       [](GLFrameRecordTest& t) {
         std::unique_ptr<TTexture> texture = t.MakeTexture(4, 1, 1, {1, 2, 3, 4});
       },
       1},
      {"an extra draw", nullptr, [](GLFrameRecordTest& t) { t.DrawQuad(*t.colour_, {0, 0, 1, 1}); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t settled = Rested();
    for (int i = 0; i < 5 && Rested() == settled; ++i) DrawFrame(1);
    ASSERT_GT(Rested(), settled) << "the frame rests unchanged";
    const int64_t before = Rested();
    if (c.between) c.between(*this);
    DrawFrame(c.red, c.inside ? [&] { c.inside(*this); } : std::function<void()>());
    EXPECT_EQ(Rested(), before);
  }
}

TEST_F(GLFrameRecordTest, RestingOffRunsEveryFrame) {
  backEnd_->SetFrameResting(false);
  for (int i = 0; i < 4; ++i) DrawFrame(1);
  EXPECT_EQ(Rested(), 0);
}

}  // namespace
