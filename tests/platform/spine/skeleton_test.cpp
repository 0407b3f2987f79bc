// Skins, slots, track entries and renderer objects of the skeleton runtime.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/spine/animation.h"
#include "platform/spine/animationstate.h"
#include "tests/platform/spine/spine_fixture.h"
#include "tests/support/support.h"

namespace {

using namespace spinetest;

std::unique_ptr<spine::SkeletonData> ReadArm() {
  auto data = ReadSkeleton(testsupport::ReadFileBytes(FixturePath("arm.json")));
  EXPECT_TRUE(data);
  return data;
}

std::string AttachmentOf(const spine::Skeleton& skeleton, const char* slot) {
  const spine::Attachment* attachment = skeleton.findSlot(slot)->getAttachment();
  return attachment ? attachment->getName() : "-";
}

TEST(SpineSkeleton, SkinsSwapWhatTheOldSkinShowed) {
  auto data = ReadArm();
  spine::Skeleton skeleton(*data);
  EXPECT_EQ(data->getSkins().front().get(), data->getDefaultSkin());
  EXPECT_TRUE(skeleton.setSkin("alt"));
  EXPECT_EQ(AttachmentOf(skeleton, "headSlot"), "head-alt");
  EXPECT_EQ(AttachmentOf(skeleton, "upperSlot"), "upperImg");  // alt has none: the default's
  skeleton.setSkin(data->getDefaultSkin());
  EXPECT_EQ(AttachmentOf(skeleton, "headSlot"), "head");
  EXPECT_FALSE(skeleton.setSkin("winter"));
  EXPECT_EQ(skeleton.getSkin(), nullptr);
  EXPECT_EQ(skeleton.getAttachment(4, "head")->getName(), "head");
  EXPECT_EQ(skeleton.getAttachment(4, "nothing"), nullptr);
}

TEST(SpineSkeleton, ANewAttachmentDropsTheDeform) {
  auto data = ReadArm();
  spine::Skeleton skeleton(*data);
  spine::AnimationStateData stateData(data.get());
  spine::AnimationState state(&stateData);
  state.setAnimation(0, data->findAnimation("wave"), true);
  state.update(0.5f);
  state.apply(skeleton);
  spine::Slot& hand = *skeleton.findSlot("handSlot");
  ASSERT_EQ(hand.deform.size(), 8u);
  hand.setAttachment(hand.getAttachment());
  EXPECT_EQ(hand.deform.size(), 8u);
  hand.setAttachment(nullptr);
  EXPECT_TRUE(hand.deform.empty());
}

// Offsets for another shape (left from a mesh swapped under the animation) are not read.
TEST(SpineSkeleton, DeformOfAnotherLengthIsIgnored) {
  auto data = ReadArm();
  spine::Skeleton skeleton(*data);
  skeleton.updateWorldTransform();
  spine::Slot& hand = *skeleton.findSlot("handSlot");
  auto& mesh = dynamic_cast<spine::MeshAttachment&>(*hand.getAttachment());
  float plain[8], deformed[8];
  mesh.computeWorldVertices(hand, plain);
  hand.deform.assign(3, 100.0f);
  mesh.computeWorldVertices(hand, deformed);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(plain[i], deformed[i]);
}

TEST(SpineSkeleton, ARegionWithoutSizeStaysFinite) {
  spine::RegionAttachment region("r");
  region.width = 10;
  region.height = 10;
  region.updateOffset();
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(std::isfinite(region.getOffset()[i])) << i;
}

TEST(SpineSkeleton, AnEmptySkeletonPosesWithoutBones) {
  auto data = ReadSkeleton("{}");
  ASSERT_TRUE(data);
  spine::Skeleton skeleton(*data);
  EXPECT_EQ(skeleton.getRootBone(), nullptr);
  skeleton.setToSetupPose();
  skeleton.updateWorldTransform();
  EXPECT_TRUE(skeleton.getDrawOrder().empty());
}

TEST(SpineAnimationState, TrackZeroOnly) {
  auto data = ReadArm();
  spine::AnimationStateData stateData(data.get());
  spine::AnimationState state(&stateData);
  spine::Animation* wave = data->findAnimation("wave");
  EXPECT_EQ(state.getCurrent(0), nullptr);
  EXPECT_EQ(state.setAnimation(1, wave, true), nullptr);
  EXPECT_EQ(state.setAnimation(0, nullptr, true), nullptr);
  EXPECT_EQ(state.getCurrent(0), nullptr);
  spine::TrackEntry* entry = state.setAnimation(0, wave, false);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(state.getCurrent(0), entry);
  EXPECT_EQ(state.getCurrent(1), nullptr);
  EXPECT_EQ(entry->getAnimation(), wave);
  EXPECT_FALSE(entry->getLoop());
  state.update(0.25f);
  state.update(0.5f);
  EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.75f);
}

// Without a mix duration for the pair the new animation takes over at once.
TEST(SpineAnimationState, NoMixTakesOverAtOnce) {
  auto data = ReadArm();
  spine::AnimationStateData stateData(data.get());
  spine::AnimationState state(&stateData);
  state.setAnimation(0, data->findAnimation("wave"), true);
  state.update(0.6f);
  state.setAnimation(0, data->findAnimation("other"), true);
  state.update(0.1f);
  spine::Skeleton mixed(*data), plain(*data);
  state.apply(mixed);
  data->findAnimation("other")->apply(plain, 0.1f, true, 1);
  mixed.updateWorldTransform();
  plain.updateWorldTransform();
  ExpectSamePose(Observe(mixed), Observe(plain), "no mix");
}

TEST(SpineAnimationState, MixDurationsByPair) {
  auto data = ReadArm();
  spine::AnimationStateData stateData(data.get());
  const spine::Animation* wave = data->findAnimation("wave");
  const spine::Animation* other = data->findAnimation("other");
  stateData.setMix(wave, other, 0.2f);
  EXPECT_FLOAT_EQ(stateData.getMix(wave, other), 0.2f);
  EXPECT_FLOAT_EQ(stateData.getMix(other, wave), 0.0f);
  EXPECT_EQ(stateData.getSkeletonData(), data.get());
}

TEST(SpineAttachments, RendererObjectsAreDisposedWithTheData) {
  static int disposed = 0;
  disposed = 0;
  auto data = ReadArm();
  for (const auto& [key, attachment] : data->getDefaultSkin()->getAttachments())
    attachment->setRendererObject(&disposed, [](void* count) { ++*static_cast<int*>(count); });
  const int attachments = int(data->getDefaultSkin()->getAttachments().size());
  EXPECT_EQ(attachments, 6);  // the bounding box is not kept
  // Replacing an object disposes the old one.
  data->getDefaultSkin()->getAttachments().begin()->second->setRendererObject(nullptr);
  EXPECT_EQ(disposed, 1);
  data.reset();
  EXPECT_EQ(disposed, attachments);
}

}  // namespace
