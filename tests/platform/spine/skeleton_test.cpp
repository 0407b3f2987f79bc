// Skins, slots, track entries and renderer objects of the skeleton runtime.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/spine/animation.h"
#include "platform/spine/animationstate.h"
#include "platform/spine/skeletonjson.h"
#include "tests/platform/spine/spine_fixture.h"
#include "tests/support/support.h"

namespace {

using namespace spinetest;

// Checks the skeleton runtime's state changes: skins, slot deforms, reader scale, track times,
// mixing and the disposal of renderer objects. Many tests take their data from ReadArm, put a
// Skeleton and perhaps an AnimationState on it, change something and read the result back, either
// as single values or as a whole pose through Observe. The data is shared by the skeletons and
// states built on it, so tests declare it first and it is destroyed last.
std::unique_ptr<spine::SkeletonData> ReadArm() {
  auto data = ReadSkeleton(testsupport::ReadFileBytes(FixturePath("arm.json")));
  EXPECT_TRUE(data);
  return data;
}

// The slot has to exist, as the result of findSlot is used unchecked. An empty slot gives "-", as
// it does in Observe.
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
  // This overload takes the skin itself. The head that "alt" had put in the slot has to change
  // back to the default's.
  skeleton.setSkin(data->getDefaultSkin());
  EXPECT_EQ(AttachmentOf(skeleton, "headSlot"), "head");
  // An unknown name does more than return false: it leaves the skeleton with no skin, not with the
  // previous one.
  EXPECT_FALSE(skeleton.setSkin("winter"));
  EXPECT_EQ(skeleton.getSkin(), nullptr);
  // With no skin set the lookup still finds the default skin's attachment. The 4 is a slot index.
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
  // Eight numbers are x and y for four vertices. An ASSERT, because the checks below mean nothing
  // if the animation left no deform.
  ASSERT_EQ(hand.deform.size(), 8u);
  // Setting the attachment the slot already has is no change, so the offsets stay. They go only
  // when the shape they belong to goes.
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
  // A cast to a reference throws when the attachment is no mesh, so a changed fixture fails here
  // and not further down.
  auto& mesh = dynamic_cast<spine::MeshAttachment&>(*hand.getAttachment());
  // Room for the x and y of the hand's four vertices; a fixture mesh with more would need larger
  // arrays.
  float plain[8], deformed[8];
  mesh.computeWorldVertices(hand, plain);
  // Three offsets where the mesh needs eight. If any were used, a vertex would move far enough for
  // the exact comparison to fail.
  hand.deform.assign(3, 100.0f);
  mesh.computeWorldVertices(hand, deformed);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(plain[i], deformed[i]);
}

TEST(SpineSkeleton, ARegionWithoutSizeStaysFinite) {
  spine::RegionAttachment region("r");
  region.width = 10;
  region.height = 10;
  region.updateOffset();
  // isfinite rejects both infinity and NaN, the results of dividing by a size of zero.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(std::isfinite(region.getOffset()[i])) << i;
}

TEST(SpineSkeleton, AnEmptySkeletonPosesWithoutBones) {
  // An empty object is a valid skeleton without bones or slots, so the calls below must cope with
  // a null root and empty lists.
  auto data = ReadSkeleton("{}");
  ASSERT_TRUE(data);
  spine::Skeleton skeleton(*data);
  EXPECT_EQ(skeleton.getRootBone(), nullptr);
  skeleton.setToSetupPose();
  skeleton.updateWorldTransform();
  EXPECT_TRUE(skeleton.getDrawOrder().empty());
}

// The reader's scale reaches lengths, positions, attachments and moves, not angles or factors.
TEST(SpineSkeleton, TheReaderScalesLengthsAndPositions) {
  const std::string json = R"({"bones": [{"name": "root", "x": 3, "y": 4, "length": 5, "rotation": 30, "scaleX": 2}],
    "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
    "skins": [{"name": "default", "attachments": {"s": {
      "r": {"x": 1, "y": 2, "width": 6, "height": 8, "rotation": 10, "scaleX": 3},
      "m": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "vertices": [1, 2, 3, 4, 5, 6], "triangles": [0, 1, 2]}}}}],
    "animations": {"a": {"bones": {"root": {"translate": [{"x": 7, "y": 8}]}},
      "deform": {"default": {"s": {"m": [{"vertices": [1, 1]}]}}}}}})";
  // ReadSkeleton keeps its reader to itself, so a test that sets the scale needs its own loader
  // and reader. The reader keeps a pointer to the loader, which is therefore declared first.
  spinetest::PlainLoader loader;
  spine::SkeletonJson reader(&loader);
  reader.setScale(2);
  auto data = reader.readSkeletonData(json.data(), json.size());
  ASSERT_TRUE(data) << reader.getError();
  const spine::BoneData& bone = *data->getBones()[0];
  // At scale 2 the position 3, 4 becomes 6, 8 and the length 5 becomes 10, while the rotation of
  // 30 and the scaleX of 2 stay.
  EXPECT_EQ(std::vector<float>({bone.x, bone.y, bone.length, bone.rotation, bone.scaleX}),
            std::vector<float>({6, 8, 10, 30, 2}));
  auto& region = dynamic_cast<spine::RegionAttachment&>(*data->getDefaultSkin()->getAttachment(0, "r"));
  EXPECT_EQ(std::vector<float>({region.x, region.y, region.width, region.height, region.rotation, region.scaleX}),
            std::vector<float>({2, 4, 12, 16, 10, 3}));
  auto& mesh = dynamic_cast<spine::MeshAttachment&>(*data->getDefaultSkin()->getAttachment(0, "m"));
  EXPECT_EQ(mesh.vertices, std::vector<float>({2, 4, 6, 8, 10, 12}));
  spine::Skeleton skeleton(*data);
  // Time 0, not looping, full strength: the single key of each timeline applies completely.
  data->findAnimation("a")->apply(skeleton, 0, false, 1);
  // The translation adds to the setup position and both are scaled: (3 + 7) * 2 = 20 and (4 + 8) *
  // 2 = 24.
  EXPECT_EQ(std::vector<float>({skeleton.getRootBone()->x, skeleton.getRootBone()->y}), std::vector<float>({20, 24}));
  // The key gives two of the six numbers, 1 and 1, doubled to 2; the rest are filled with zeros to
  // the mesh's full length.
  EXPECT_EQ(skeleton.getSlots()[0]->deform, std::vector<float>({2, 2, 0, 0, 0, 0}));
}

TEST(SpineAnimationState, TrackZeroOnly) {
  auto data = ReadArm();
  spine::AnimationStateData stateData(data.get());
  spine::AnimationState state(&stateData);
  spine::Animation* wave = data->findAnimation("wave");
  EXPECT_EQ(state.getCurrent(0), nullptr);
  // Another track or a null animation is refused with null, and neither attempt leaves an entry on
  // track 0.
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
  // Updates add up: 0.25 + 0.5.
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
  // The reference skeleton gets "other" alone at 0.1 s and full strength. Anything left of "wave",
  // which had reached 0.6 s, would show as a difference.
  spine::Skeleton mixed(*data), plain(*data);
  state.apply(mixed);
  data->findAnimation("other")->apply(plain, 0.1f, true, 1);
  mixed.updateWorldTransform();
  plain.updateWorldTransform();
  ExpectSamePose(Observe(mixed), Observe(plain), "no mix");
}

// Time set back before the mix began holds the mix at its start instead of running past it.
TEST(SpineAnimationState, AMixSetBackStaysAtItsStart) {
  auto data = ReadArm();
  spine::AnimationStateData stateData(data.get());
  stateData.setMix(data->findAnimation("wave"), data->findAnimation("other"), 0.2f);
  // Plays "wave" for the first time, switches to "other" and plays for the second. Each run has
  // its own state and skeleton, so the two results share only the data and the mix duration.
  const auto bonesAfter = [&](float before, float after) {
    spine::AnimationState state(&stateData);
    state.setAnimation(0, data->findAnimation("wave"), true);
    state.update(before);
    state.setAnimation(0, data->findAnimation("other"), true);
    state.update(after);
    spine::Skeleton skeleton(*data);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    return Observe(skeleton).bones;
  };
  // Going back 0.05 s puts "wave" at 0.55 s, the same as in the second run, which is at the very
  // start of its mix. Unclamped, the mix share would be -0.05 / 0.2 = -0.25 and push the pose
  // beyond "wave".
  const auto setBack = bonesAfter(0.6f, -0.05f), atStart = bonesAfter(0.55f, 0);
  for (const auto& [name, values] : atStart)
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(setBack.at(name)[i], values[i], 1e-4) << name;
}

TEST(SpineAnimationState, MixDurationsByPair) {
  auto data = ReadArm();
  spine::AnimationStateData stateData(data.get());
  const spine::Animation* wave = data->findAnimation("wave");
  const spine::Animation* other = data->findAnimation("other");
  stateData.setMix(wave, other, 0.2f);
  EXPECT_FLOAT_EQ(stateData.getMix(wave, other), 0.2f);
  // The duration belongs to the pair in its order; the way back keeps the default of 0.
  EXPECT_FLOAT_EQ(stateData.getMix(other, wave), 0.0f);
  EXPECT_EQ(stateData.getSkeletonData(), data.get());
}

TEST(SpineAttachments, RendererObjectsAreDisposedWithTheData) {
  static int disposed = 0;
  // The static keeps its count when the test is repeated in one process, so it starts again from
  // zero.
  disposed = 0;
  auto data = ReadArm();
  // The disposer captures nothing and gets the object itself as its argument, here the address of
  // the counter.
  for (const auto& [key, attachment] : data->getDefaultSkin()->getAttachments())
    attachment->setRendererObject(&disposed, [](void* count) { ++*static_cast<int*>(count); });
  // Counted now, because the skin is gone after the reset below.
  const int attachments = int(data->getDefaultSkin()->getAttachments().size());
  EXPECT_EQ(attachments, 6);  // the bounding box is not kept
  // Replacing an object disposes the old one.
  data->getDefaultSkin()->getAttachments().begin()->second->setRendererObject(nullptr);
  // The null that replaces the object has nothing to dispose, so the reset adds the other five and
  // the total is 6, one for each attachment.
  EXPECT_EQ(disposed, 1);
  data.reset();
  EXPECT_EQ(disposed, attachments);
}

}  // namespace
