// The animation core: frame sequences, loops, ranges, random order and waits, pauses, positions
// and the skeleton timing.
#include "actions/animation/animation_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "animation_fixture.h"
#include "base/log.h"
#include "tests/support/log_capture.h"

namespace {

using animationtest::TFrames;

// Drives single animations by hand, without the store that normally updates them. A test builds a
// data object, makes an active record from it, constructs the animation on both and calls Start;
// after that, time is added with AddElapsed and takes effect in StepFrame. Run repeats this pair
// of calls and writes the visible indexes as a string, so a whole playback can be compared at
// once. The remaining tests step the animation themselves or only ask for positions and times.
class AnimationCore : public animationtest::AnimationFixture, public ::testing::Test {
protected:
  TAnimationServices services;
  /// Steps by ms until the animation ends or after steps; one word a step: the index, "-" when
  /// nothing shows, "end@i" when it ended at index i.
  static std::string Run(TCAnimation& animation, int32_t ms, int steps) {
    std::string out;
    for (int i = 0; i < steps; ++i) {
      // Time has to be added before the step that uses it. Time beyond a frame's pause is not
      // carried over: with 40 ms steps and a pause of 100 ms each frame lasts three steps (40, 80,
      // 120), not sometimes two.
      animation.AddElapsed(static_cast<float>(ms));
      animation.StepFrame(false);
      if (!out.empty()) out += ' ';
      const int32_t index = animation.GetCurrentSpriteIndex();
      // The index at the end is part of the result: one past the last frame when playing forwards
      // (end@3 for three frames), -1 when playing backwards.
      if (animation.IsInactive()) return out + "end@" + std::to_string(index);
      out += animation.GetCurrentSprite() ? std::to_string(index) : "-";
    }
    return out;
  }
};

// One playback and its expected string. The setup function changes the data object before the
// record is made; afterStart changes the animation itself between Start and the first step.
struct TSequenceCase {
  const char* name;
  TFrames frames;
  int32_t pause;
  int32_t loops;
  std::function<void(TQelObjRef& data)> setup;
  bool reverse;
  std::function<void(TCAnimation& animation)> afterStart;
  int32_t ms;
  int steps;
  const char* expected;
};

// Each row can be traced by hand. With own pauses of 50, -1 and 200 over an animation pause of
// 100, steps of 50 ms show index 0 once, index 1 twice because -1 falls back to 100, and index 2
// four times.
TEST_F(AnimationCore, FrameSequencesFollowLoopsDirectionRangeOrderAndPauses) {
  const auto none = [](TQelObjRef&) {};
  const auto nothing = [](TCAnimation&) {};
  const TSequenceCase cases[] = {
      {"forward once", {3}, 100, 1, none, false, nothing, 100, 10, "0 1 2 end@3"},
      {"three loops", {3}, 100, 3, none, false, nothing, 100, 20, "0 1 2 0 1 2 0 1 2 end@3"},
      {"started reversed", {3}, 100, 1, none, true, nothing, 100, 10, "2 1 0 end@-1"},
      {"backward replay", {3}, 100, 1, [](TQelObjRef& d) { d.SetInt(fAnimationReplay, 1, smAlways); }, false, nothing,
       100, 10, "2 1 0 end@-1"},
      {"backward replay started reversed plays forwards", {3}, 100, 1,
       [](TQelObjRef& d) { d.SetInt(fAnimationReplay, 1, smAlways); }, true, nothing, 100, 10, "0 1 2 end@3"},
      {"range 3..5 of ten", {10}, 100, 1, none, false,
       [](TCAnimation& a) {
         // First and last frame count from one and are inclusive, so 3 to 5 plays the indexes 2, 3
         // and 4 and ends at 5.
         a.SetInt(fAnimationFirstFrame, 3, smChangedSilent);
         a.SetInt(fAnimationLastFrame, 5, smChangedSilent);
       },
       100, 10, "2 3 4 end@5"},
      {"short steps wait out the pause", {3}, 100, 1, none, false, nothing, 40, 10, "0 0 0 1 1 1 2 2 2 end@3"},
      {"frames' own pauses, -1 takes the animation's", {3, {50, -1, 200}}, 100, 1, none, false, nothing, 50, 12,
       "0 1 1 2 2 2 2 end@3"},
      {"pause 0 moves one frame a step", {3}, 0, 1, none, false, nothing, 0, 10, "0 1 2 end@3"},
      {"pause -1 holds the first frame", {3}, -1, 1, none, false, nothing, 1000, 4, "0 0 0 0"},
      // The n-th change of a cycle is replaced at once by the next cycle's first frame.
      {"random order, one cycle of n frames", {4}, 100, 2, [](TQelObjRef& d) { d.SetInt(fAnimationReplay, 2, smAlways); },
       false, nothing, 100, 20, "0 3 1 3 1 0 1 3 end@1"},
      {"random order over a one-frame range", {4}, 100, 1, [](TQelObjRef& d) { d.SetInt(fAnimationReplay, 2, smAlways); },
       false,
       [](TCAnimation& a) {
         // With a single frame to choose from, random order shows index 1 once and ends there.
         a.SetInt(fAnimationFirstFrame, 2, smChangedSilent);
         a.SetInt(fAnimationLastFrame, 2, smChangedSilent);
       },
       100, 5, "1 end@1"},
      {"range selecting no frame ends", {3}, 100, 1, none, false,
       [](TCAnimation& a) {
         // As frames count from one, the range 0 to 0 holds none and the first step already ends
         // the animation.
         a.SetInt(fAnimationFirstFrame, 0, smChangedSilent);
         a.SetInt(fAnimationLastFrame, 0, smChangedSilent);
       },
       100, 5, "end@-1"},
      {"loop-random waits between cycles", {2}, 1000, 0, [](TQelObjRef& d) { d.SetBool(fAnimationLoopRandom, true, smAlways); },
       false, nothing, 1000, 30, "- - - - - - - - - - - - - - - - - - 0 1 - - - - - - - - - -"},
  };
  for (const TSequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeding again for each case keeps the random orders independent of the cases before it. The
    // expected strings of the random rows belong to this seed and to the number of random draws
    // the code makes, so an extra draw changes them.
    srand(7);
    TQelObjRef data = Animation(c.name, c.frames, c.pause, c.loops);
    // The setup must run before the record and the animation are created, so that replay mode and
    // random waits are in place from the start.
    c.setup(data);
    TCAnimation animation(services, Record(data), data);
    animation.Start(c.reverse, 100.0f);
    c.afterStart(animation);
    EXPECT_EQ(Run(animation, c.ms, c.steps), c.expected);
  }
}

TEST_F(AnimationCore, LoopsCountDownAndTheLastCycleEndsWithoutPicture) {
  const TQelObjRef data = Animation("Loops", {2}, 10, 3);
  TCAnimation animation(services, Record(data), data);
  // A newly built animation counts as stopped until Start is called.
  EXPECT_TRUE(animation.IsStopped());
  animation.Start(false, 100.0f);
  EXPECT_FALSE(animation.IsStopped());
  std::vector<int32_t> loops;
  // The size limit keeps the test from hanging if the animation never ends.
  while (!animation.IsInactive() && loops.size() < 20) {
    animation.AddElapsed(10);
    animation.StepFrame(false);
    loops.push_back(animation.GetInt(fAnimationLoops));
  }
  // The count drops when a new cycle shows its first frame, not when the old one shows its last:
  // two steps each at 3, 2 and 1, and the seventh step brings 0 and the end.
  EXPECT_EQ(loops, (std::vector<int32_t>{3, 3, 2, 2, 1, 1, 0}));
  EXPECT_EQ(animation.GetCurrentSprite(), nullptr);
  EXPECT_FALSE(animation.HasValidFrame());
}

TEST_F(AnimationCore, ForcedStepAdvancesAHeldFrame) {
  const TQelObjRef data = Animation("Held", {3}, -1, 1);
  TCAnimation animation(services, Record(data), data);
  animation.Start(false, 100.0f);
  animation.StepFrame(false);
  // A pause of -1 means no time limit, so even 100 seconds leave index 0 showing; the forced step
  // below moves on regardless of the pause.
  animation.AddElapsed(100000);
  animation.StepFrame(false);
  EXPECT_EQ(animation.GetCurrentSpriteIndex(), 0);
  animation.StepFrame(true);
  EXPECT_EQ(animation.GetCurrentSpriteIndex(), 1);
}

TEST_F(AnimationCore, NegativeLoopCountIsLoggedAndPlaysEndlessly) {
  testsupport::TLogCapture log;
  // The warning must pass the log filter whatever level the test run uses, so the level is set
  // before the animation is built and started.
  actiontest::ScopedLogLevel level(kLogWarning);
  const TQelObjRef data = Animation("Broken", {2}, 10, -2);
  TCAnimation animation(services, Record(data), data);
  animation.Start(false, 100.0f);
  EXPECT_NE(log.Bytes().find("Animation \"Broken\" (data id: " + std::to_string(data.GetKey().objectId) +
                             ") has an invalid number of loops (-2)."),
            std::string::npos);
  EXPECT_TRUE(animation.IsEndless());
  // Ten steps over two frames make five full passes, more than a count of two could give if the
  // sign were simply dropped.
  for (int i = 0; i < 10; ++i) {
    animation.AddElapsed(10);
    animation.StepFrame(false);
  }
  EXPECT_FALSE(animation.IsInactive());
}

// A range outside the frames shows nothing for the missing frames and still ends.
TEST_F(AnimationCore, RangePastTheFramesEndsWithoutPictures) {
  const TQelObjRef data = Animation("Past", {3}, 10, 1);
  TCAnimation animation(services, Record(data), data);
  animation.Start(false, 100.0f);
  animation.SetInt(fAnimationFirstFrame, 2, smChangedSilent);
  animation.SetInt(fAnimationLastFrame, 6, smChangedSilent);
  // The range 2 to 6 covers the indexes 1 to 5. Only 1 and 2 have a frame; 3, 4 and 5 still take
  // their steps without a picture.
  EXPECT_EQ(Run(animation, 10, 20), "1 2 - - - end@6");
}

struct TPositionCase {
  float size;
  bool mirrored;
  TPoint framePosition;
  TPoint expected;
};

// The offset is frame position minus centre, scaled by size percent and added to the animation's
// position. At size 200, (7, 15) minus (10, 10) gives (-3, 5), scaled to (-6, 10).
TEST_F(AnimationCore, FramePositionIsTheOffsetFromTheCentreScaledAndRoundedHalfAway) {
  const TPositionCase cases[] = {
      {100.0f, false, {7, 15}, {7 - 10 + 300, 15 - 10 + 400}},
      {50.0f, false, {7, 15}, {-2 + 300, 3 + 400}},  // (-3, 5): -1.5 -> -2, 2.5 -> 3
      {200.0f, false, {7, 15}, {-6 + 300, 10 + 400}},
      {100.0f, true, {7, 15}, {10 - 7 - 20 + 300, 5 + 400}},  // mirrored: c.x - p.x - width
  };
  for (const TPositionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << (c.mirrored ? " mirrored" : ""));
    TQelObjRef data = Animation("Placed", {1});
    std::vector<TSprite> sprites;
    data.GetSpriteList(fAnimationSprites, sprites);
    sprites[0].SetPosition(c.framePosition);
    sprites[0].SetMirrored(c.mirrored);
    data.SetSpriteList(fAnimationSprites, sprites, smAlways);
    // The mirrored case needs the picture's real width, 20. UsePictures reads the list back and
    // replaces only the paths, so the position and the mirroring set above survive.
    UsePictures(data, 20, 30);
    data.SetPoint(fAnimationCenter, TPoint(10, 10), smAlways);
    data.SetPoint(fAnimationPosition, TPoint(300, 400), smAlways);
    TCAnimation animation(services, Record(data), data);
    // Before the first step the result is the origin, not the animation's own position of (300,
    // 400).
    EXPECT_EQ(animation.GetCurrentFramePosition(), TPoint(0, 0));  // no picture yet
    animation.Start(false, c.size);
    animation.StepFrame(false);
    ASSERT_NE(animation.GetCurrentSprite(), nullptr);
    EXPECT_EQ(animation.GetCurrentFramePosition(), c.expected);
  }
}

TEST_F(AnimationCore, SkeletonTimingHoldsFramesForTheirOwnPauses) {
  TQelObjRef data = Animation("Timed", {1});
  TCAnimation plain(services, Record(data), data);
  EXPECT_FLOAT_EQ(plain.GetPausedDuration(0.5f), 0.5f);  // no pauses: display time is skeleton time
  EXPECT_FLOAT_EQ(plain.GetBonesTimeForElapsed(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(plain.GetPausedDuration(0.0f), 0.01f);
  data.SetIntList(fAnimationPauses, {100, -1, 50}, smAlways);
  TCAnimation paused(services, Record(data), data);
  // Three frames of 1/30 s: held 100 ms, 1/30 s and 50 ms.
  EXPECT_NEAR(paused.GetPausedDuration(0.1f), 0.1f + 0.03334f, 1e-5);
  // Only whole frames of 0.03334 s count. 0.2 s holds five, since six would need 0.20004: the
  // three listed holds, then two frames beyond the list at plain length.
  EXPECT_NEAR(paused.GetPausedDuration(0.2f), 0.1f + 0.03334f + 0.05f + 0.03334f * 2, 1e-5);
  // Of 0.15 s the first frame uses 0.1 and the second 0.03334. The remaining 0.01666 s falls
  // within the third frame's 50 ms hold, so the skeleton stays at two frames.
  EXPECT_NEAR(paused.GetBonesTimeForElapsed(0.15f), 2 * 0.03334f, 1e-5);
  EXPECT_NEAR(paused.GetBonesTimeForElapsed(0.05f), 0.0f, 1e-6);
  // Lengths too large to count down in floats end instead of spinning.
  EXPECT_GT(paused.GetPausedDuration(1e9f), 0.0f);
  EXPECT_GT(paused.GetBonesTimeForElapsed(1e9f), 0.0f);
}

}  // namespace
