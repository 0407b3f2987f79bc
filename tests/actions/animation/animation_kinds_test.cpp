// Skeletal and 3D animations through their stores: how they are built, stepped, drawn and let go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/animation/animation_models.h"
#include "actions/animation/animation_services.h"
#include "animation_fixture.h"
#include "base/matrix.h"

namespace {

using animationtest::TFrames;

// Replaces the skeleton and model stores with fakes and follows animations of both kinds from
// AddAnimation to release. Each fake is store and instance in one object: loading hands out the
// fake itself, and later calls leave traces that the tests read. The skeleton fake records calls
// as text and keeps the last time set, while the model fake keeps the evaluated time and counts
// releases. The fixture plugs both into the animation services, and the data objects choose the
// kind through the model path of their parent.
class TFakeSkeleton final : public TAnimationSkeleton, public TAnimationSkeletons {
public:
  int32_t Play(const std::string& file, const std::string& name, bool) override {
    calls.push_back("play " + file + " " + name);
    // Both ways of playing return this id, which comes back in "release 7" and shows that the
    // animation releases what it started.
    return 7;
  }
  int32_t PlayByName(const std::string& name, bool) override {
    calls.push_back("play " + name);
    return 7;
  }
  float GetPlayDuration(int32_t) override { return 1.0f; }
  float GetTime(int32_t) override { return time; }
  void SetTime(int32_t, bool, float seconds) override { time = seconds; }
  void SetPosition(int32_t, float x, float y) override { calls.push_back("at " + std::to_string(int(x)) + "," + std::to_string(int(y))); }
  void SetScale(int32_t, float x, float y) override { calls.push_back("scale " + std::to_string(x) + "," + std::to_string(y)); }
  void Draw(int32_t, const TMatrix3&, float red, float, float blue, float) override {
    calls.push_back("draw " + std::to_string(int(red * 255)) + " " + std::to_string(int(blue * 255)));
  }
  TRect GetRect(int32_t) override { return TRect(1, 2, 3, 4); }
  void ReleaseAnimation(int32_t id) override { calls.push_back("release " + std::to_string(id)); }
  void SetAttachment(const std::string& slot, const std::string& attachment) override {
    calls.push_back("attach " + slot + " " + attachment);
  }

  TAnimationSkeleton* LoadByPath(const TString& path) override {
    calls.push_back("load " + ToUTF8(path));
    // The attempt is recorded even when loading is switched off; the null result then sends the
    // animation to its sprites.
    return loadable ? this : nullptr;
  }
  TAnimationSkeleton* LoadById(int32_t, const std::vector<TString>& files) override {
    calls.push_back("load " + std::to_string(files.size()) + " files");
    return loadable ? this : nullptr;
  }
  void Release(TAnimationSkeleton*) override { calls.push_back("drop"); }

  bool loadable = true;
  float time = 0.0f;
  std::vector<std::string> calls;
};

// A model with fixed figures: a cycle lasts 1000 ms and evaluating gives one frame per 100 ms, so
// 300 ms is frame 3.
class TFakeModel final : public TAnimationModel, public TAnimationModels {
public:
  bool IsAnimationSelected() override { return selected; }
  void SelectAnimation() override { selected = true; }
  void Update(int32_t) override {}
  int32_t Evaluate(int32_t timeMs, int32_t) override {
    evaluatedAt = timeMs;
    return timeMs / 100;
  }
  int32_t GetFrameCount() override { return 10; }
  int32_t GetCurrentFrame() override { return 0; }
  int32_t GetPreviousFrame() override { return 0; }
  int32_t GetAnimationDuration(int32_t) override { return 1000; }
  // A positive request is passed through, while zero or less gives 15, the value the model test
  // finds written back into the data.
  int32_t GetEffectiveRate(int32_t requested) override { return requested > 0 ? requested : 15; }
  TPoint GetReferencePoint() override { return TPoint(); }
  TPictureIO* GetPicture() override { return nullptr; }
  TRect ProjectToRect(const TRect& frame) override { return frame; }

  bool HasModel(const TString&) override { return created; }
  // HasModel is false until this has been called, so the animation code has to create the model
  // before it asks for an instance.
  void CreateForOutfit(const TString&, const TQelObjRef&, const std::vector<TString>&) override { created = true; }
  TAnimationModel* GetInstance(const TString&, int32_t) override { return this; }
  void Validate(const TString&) override {}
  void Release(TAnimationModel*) override { ++released; }

  bool created = false, selected = false;
  int32_t evaluatedAt = -1, released = 0;
};

class AnimationKinds : public animationtest::AnimationFixture, public ::testing::Test {
protected:
  AnimationKinds() {
    animations.GetServices().skeletons = &skeleton;
    animations.GetServices().models = &model;
  }
  // The fakes belong to this class and are destroyed before the base's animation store. The
  // animations must therefore go while the fakes can still take the release calls, and the
  // pointers are cleared afterwards.
  ~AnimationKinds() override {
    animations.DeleteAllAnimations();
    animations.GetServices().skeletons = nullptr;
    animations.GetServices().models = nullptr;
  }
  // An endless animation on an object whose model path names a skeleton. With sprites at 0 there
  // is nothing to fall back on; a positive number gives it ordinary frames as well.
  TQelObjRef SkeletalAnimation(int32_t replay, int32_t sprites) {
    TQelObjRef object = db.CreateObject(eObjects, TQelObjRef(), -1, false);
    object.SetPath(fObjectModel, wxFileName(L"hero.json"), smAlways);
    TQelObjRef data = Animation("Idle", {sprites}, 100, 0, object, fObjectAnimations);
    data.SetString(fAnimationModelName, L"idle", smAlways);
    data.SetInt(fAnimationReplay, replay, smAlways);
    data.SetPoint(fAnimationCenter, TPoint(10, 20), smAlways);
    return data;
  }

  TFakeSkeleton skeleton;
  TFakeModel model;
};

TEST_F(AnimationKinds, SkeletonRunsBackwardsExactlyWhenStartedReversedUnlessInRandomOrder) {
  const struct {
    int32_t replay;
    bool reverse;
    float time;
  } cases[] = {{0, false, 0.25f}, {0, true, 0.75f}, {1, false, 0.25f}, {1, true, 0.75f}, {2, false, 0.25f}, {2, true, 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "replay " << c.replay << (c.reverse ? " reversed" : ""));
    const TQelObjRef data = SkeletalAnimation(c.replay, 0);
    TGAnimation* animation = animations.AddAnimation(data, kNoEntity, c.reverse, -1, 200.0f);
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->HasBones());
    EXPECT_TRUE(animation->HasDrawable());
    animation->SetElapsedSeconds(0.25f);
    animation->Draw(TMatrix3(), 0x0000ff, -1, nullptr, 1.0f);
    EXPECT_FLOAT_EQ(skeleton.time, c.time);
    // Hides this case's animation before the next one plays on the same fake skeleton.
    animations.HideAnimation(data);
  }
  // Drops the calls of the cases above, so the list below covers exactly one life cycle.
  skeleton.calls.clear();
  TGAnimation* animation = animations.AddAnimation(SkeletalAnimation(0, 0), kNoEntity, false, -1, 200.0f);
  animation->Draw(TMatrix3(), 0x0000ff, -1, nullptr, 1.0f);
  animations.DeleteAllAnimations();
  // The centre (10, 20) is negated and doubled to (-20, -40). The colour has red in its low byte,
  // so 0x0000ff draws as red 255 and blue 0. The play id is released before the skeleton itself is
  // dropped.
  EXPECT_EQ(skeleton.calls, (std::vector<std::string>{"load hero.json", "play idle", "at -20,-40", "scale 2.000000,2.000000",
                                                      "draw 255 0", "release 7", "drop"}));
}

TEST_F(AnimationKinds, SkeletonThatCannotLoadFallsBackToTheSprites) {
  skeleton.loadable = false;
  TGAnimation* animation = animations.AddAnimation(SkeletalAnimation(0, 2), kNoEntity, false, -1, 100.0f);
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->IsSpriteAnimation());
  EXPECT_EQ(animation->GetFrames().size(), 2u);
  // Without its skeleton and without sprites it shows nothing, and still ends.
  TQelObjRef frameless = SkeletalAnimation(0, 0);
  // SkeletalAnimation makes endless data, so one loop is set here to give the animation an end to
  // reach.
  frameless.SetInt(fAnimationNumberOfLoops, 1, smAlways);
  TGAnimation* empty = animations.AddAnimation(frameless, kNoEntity, false, -1, 100.0f);
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->HasDrawable());
  animations.UpdateAnimations(100);
  // The single update is enough: with no drawable there is no frame to wait for, and the store no
  // longer finds the animation.
  EXPECT_EQ(animations.FindRunningAnimationByData(frameless), nullptr);
}

TEST_F(AnimationKinds, ModelCycleEndsAfterItsDurationAndBackwardReplayEvaluatesFromTheEnd) {
  TQelObjRef character = db.CreateObject(eCharacters, TQelObjRef(), -1, false);
  TQelObjRef outfit = db.CreateObject(eOutfits, character, fCharacterOutfits, false);
  outfit.SetPath(fOutfitModel, wxFileName(L"hero.glb"), smAlways);
  // No sprites and two loops: the outfit's model path makes this a 3D animation, and the second
  // loop separates the end of a cycle from the end of the animation.
  TQelObjRef data = Animation("Run", {0}, 100, 2, outfit, fOutfitWalkAnimations);
  data.SetInt(fAnimationReplay, 1, smAlways);
  TGAnimation* animation = animations.AddAnimation(data, kNoEntity, false, -1, 100.0f);
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->Is3D());
  EXPECT_EQ(data.GetInt(fAnimationModelAnimSpeed), 15);  // the model's own rate written back
  // The owner is the character, one level above the outfit that holds the animation.
  EXPECT_EQ(animation->GetOwnerObject(), character);
  animations.UpdateAnimations(700);
  animation->Draw(TMatrix3(), 0xffffff, 90, nullptr, 1.0f);
  // Replay mode 1 counts from the end: 1000 - 700 = 300 ms, which the fake turns into frame 3.
  EXPECT_EQ(model.evaluatedAt, 300);
  EXPECT_EQ(animation->GetModelFrame(), 3);
  // 700 + 301 = 1001 ms, just past the 1000 ms of one cycle.
  animations.UpdateAnimations(301);  // past the duration: the first of two cycles ends
  EXPECT_FALSE(animation->IsInactive());
  // Another 1001 ms completes the second and last cycle, so the animation leaves the store and its
  // model is released exactly once.
  animations.UpdateAnimations(1001);
  EXPECT_EQ(animations.GetRunningAnimationCount(), 0);
  EXPECT_EQ(model.released, 1);
}

}  // namespace
