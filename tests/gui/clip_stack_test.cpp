// The root's clip stack against Mesa: the scissor box and switch that OpenGL ES holds after
// every push and pop.
#include "graphics/gles/glsubsystem.h"
#include "gui/base_container.h"
#include "tests/graphics/gles/glcontext.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

constexpr int kRootHeight = 300;

struct Scissor {
  bool enabled;
  std::array<GLint, 4> box;
  bool operator==(const Scissor&) const = default;
};

void PrintTo(const Scissor& scissor, std::ostream* out) {
  *out << (scissor.enabled ? "on " : "off ") << scissor.box[0] << "," << scissor.box[1] << "," << scissor.box[2]
       << "," << scissor.box[3];
}

Scissor ReadScissor() {
  Scissor scissor{};
  scissor.enabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  glGetIntegerv(GL_SCISSOR_BOX, scissor.box.data());
  return scissor;
}

/// (x, y from the bottom, width, height) of a rectangle stored as (x, y, width, height).
Scissor On(int x, int y, int width, int height) { return {true, {x, kRootHeight - y - height, width, height}}; }

class ClipStackTest : public ::testing::Test {
protected:
  void SetUp() override {
    context_ = std::make_unique<TGLTestContext>(400, kRootHeight);
    ASSERT_EQ(context_->Error(), "");
    backEnd_ = std::make_unique<TGraphicsSubSystemGL>(context_->Window());
    ASSERT_TRUE(backEnd_->Init());
    gGraphicsSubSystem = backEnd_.get();
    root_ = std::make_unique<BaseContainer>();
    root_->bounds = {0, 0, 400, kRootHeight};
  }
  void TearDown() override {
    root_.reset();
    gGraphicsSubSystem = nullptr;
    backEnd_.reset();
    context_.reset();
  }

  std::unique_ptr<TGLTestContext> context_;
  std::unique_ptr<TGraphicsSubSystemGL> backEnd_;
  std::unique_ptr<BaseContainer> root_;
};

TEST_F(ClipStackTest, EachPushAndPopLeavesTheScissorAsTheStackSays) {
  const Scissor off = ReadScissor();
  ASSERT_FALSE(off.enabled);
  root_->PushClipRect({10, 10, 100, 50});
  EXPECT_EQ(ReadScissor(), On(9, 9, 101, 52));
  EXPECT_EQ(root_->GetClipRect(), TRect(9, kRootHeight - 9 - 52, 101, 52));
  root_->PushClipRect({50, 20, 200, 200});
  EXPECT_EQ(ReadScissor(), On(50, 20, 60, 41));
  root_->PushClipRect({300, 250, 10, 10});
  EXPECT_EQ(ReadScissor(), On(300, 250, 0, 0)) << "an empty overlap";
  root_->PushClipRect({0, 0, 400, 300});
  EXPECT_EQ(ReadScissor(), On(300, 250, 0, 0)) << "inside an empty one";
  root_->PopClipRect();
  root_->PopClipRect();
  EXPECT_EQ(ReadScissor(), On(50, 20, 60, 41));
  root_->PopClipRect();
  // The outermost, as it was stored: no second margin on top of the first.
  EXPECT_EQ(ReadScissor(), On(9, 9, 101, 52));
  root_->ReapplyClip();
  EXPECT_EQ(ReadScissor(), On(9, 9, 101, 52));
  root_->PopClipRect();
  EXPECT_FALSE(ReadScissor().enabled);
  EXPECT_EQ(root_->GetClipRect(), TRect(0, 0, 400, kRootHeight));
  root_->PopClipRect();
  EXPECT_FALSE(ReadScissor().enabled) << "more pops than pushes";
  EXPECT_TRUE(root_->clipStack.empty());
}

TEST_F(ClipStackTest, AScrolledContainerClipsItsChildrenToItsBounds) {
  // A container in a scroll pane pushes its bounds, moved through its parents, while its
  // children draw, and pops them after.
  class Recorder : public Component {
  public:
    Recorder() : Component("probe") {}
    void Draw() override { seen = ReadScissor(); }
    Scissor seen{};
  };
  auto* pane = new Container("scrollpane");
  pane->bounds = {20, 30, 300, 200};
  root_->AppendChild(pane);
  auto* content = new Container("box");
  content->bounds = {5, 5, 100, 80};
  content->scrollOwner = pane;
  pane->AppendChild(content);
  auto* recorder = new Recorder;
  recorder->bounds = {0, 0, 10, 10};
  content->AppendChild(recorder);
  root_->Draw();
  EXPECT_EQ(recorder->seen, On(24, 34, 101, 82));
  EXPECT_FALSE(ReadScissor().enabled);
}

}  // namespace
