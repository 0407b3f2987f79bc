// Frames of running animations on the picture preload threads: queued in frame order, moved up
// while the animation plays, ready before they are shown.
#include <gtest/gtest.h>

#include "actions/animation/animation_services.h"
#include "animation_fixture.h"
#include "frame_probe.h"
#include "assets/pictures/preloadqueue.h"
#include "base/clock.h"
#include "base/matrix.h"

namespace {

using animationtest::TFrames;

class AnimationPreload : public animationtest::AnimationFixture, public ::testing::Test {
protected:
  ~AnimationPreload() override {
    animations.DeleteAllAnimations();  // before the queue goes
    animations.GetServices().preloadQueue = nullptr;
  }
  static int Finished(const TGAnimation& animation) {
    int count = 0;
    for (const auto& frame : animation.GetFrames()) count += animationtest::IsPreloadFinished(*frame) ? 1 : 0;
    return count;
  }
  static std::vector<int32_t> Priorities(const TGAnimation& animation) { return animationtest::FramePriorities(animation); }

  void Start(int threads, uint64_t blockSize) {
    queue = animationtest::MakePreloadQueue(threads, blockSize);
    animations.GetServices().preloadQueue = queue.get();
  }

  std::unique_ptr<TPicturePreloadQueue> queue;
};

// The playing frames overtake a batch queued before them; once the threads have them, none of
// them is loaded again or waited for while the animation plays.
TEST_F(AnimationPreload, FramesAreDecodedOnTheThreadsAheadOfEarlierBatches) {
  TQelObjRef data = Animation("Playing", {6}, 100, 1);
  UsePictures(data, 32, 32);
  TQelObjRef background = Animation("Background", {12}, 100, 0);
  UsePictures(background, 512, 512);
  Start(1, 8 << 20);
  queue->Resume();
  animations.PreloadAnimation(background);
  const TGAnimation* batch = animations.FindRunningAnimationByData(background);
  TGAnimation* animation = animations.AddAnimation(data, kNoEntity, false, -1, 100.0f);
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(Priorities(*animation), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  const int before = Finished(*batch);
  for (int waited = 0; Finished(*animation) < 6 && waited < 20000; waited += 5) {
    SleepMs(5);
    queue->TakeDone();
  }
  ASSERT_EQ(Finished(*animation), 6);
  EXPECT_LE(Finished(*batch) - before, 1);  // at most the one a thread had already taken
  int notReady = 0, shown = 0;
  while (animation && shown < 10) {
    ++shown;
    if (!animationtest::IsPreloadFinished(*animation->GetCurrentSprite())) ++notReady;
    animation->EnsureCurrentFrameLoaded();
    animations.UpdateAnimations(100);
    animation = animations.FindRunningAnimationByData(data);
  }
  EXPECT_EQ(shown, 6);
  EXPECT_EQ(notReady, 0);
}

TEST_F(AnimationPreload, DrawingMovesTheNextTwoWaitingFramesToTheFront) {
  Start(1, 1 << 20);  // stopped: the frames stay waiting
  const TQelObjRef button = db.CreateObject(eButtons, TQelObjRef(), -1, false);
  TQelObjRef data = Animation("Pressed", {5}, 100, 0, button, -1);
  UsePictures(data, 8, 8);
  TGAnimation* animation = animations.AddAnimation(data, kNoEntity, false, -1, 100.0f);
  EXPECT_EQ(Priorities(*animation), (std::vector<int32_t>(5, 999)));  // buttons queue behind the rest
  animation->Draw(TMatrix3(), 0xffffff, -1, nullptr, 1.0f);
  EXPECT_EQ(Priorities(*animation), (std::vector<int32_t>{999, 0, 1, 999, 999}));
  animations.UpdateAnimations(100);
  animations.UpdateAnimations(100);
  animation->Draw(TMatrix3(), 0xffffff, -1, nullptr, 1.0f);
  EXPECT_EQ(Priorities(*animation), (std::vector<int32_t>{999, 0, 1, 0, 1}));
}

}  // namespace
