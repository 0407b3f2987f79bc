// World transforms, attachments and animation state against the numpy model of the same
// fixture skeleton.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/spine/animation.h"
#include "platform/spine/animationstate.h"
#include "tests/platform/spine/spine_fixture.h"
#include "tests/support/support.h"

namespace {

using namespace spinetest;

class YDownScope {
public:
  explicit YDownScope(bool yDown) { spine::Bone::setYDown(yDown); }
  ~YDownScope() { spine::Bone::setYDown(false); }
};

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, ':');) parts.push_back(part);
  return parts;
}

// The runtime's side of a scenario of skeleton_model.py.
Pose RunScenario(spine::SkeletonData& data, const std::string& scenario) {
  const auto parts = Split(scenario);
  YDownScope yDown(parts[0] == "ydown");
  spine::Skeleton skeleton(data);
  spine::AnimationStateData stateData(&data);
  spine::AnimationState state(&stateData);
  if (parts[0] == "skin") {
    EXPECT_TRUE(skeleton.setSkin(parts[1]));
  } else if (parts[0] == "pose") {
    state.setAnimation(0, data.findAnimation(parts[1]), parts[3] == "1");
    state.update(std::stof(parts[2]));
  } else if (parts[0] == "mix") {
    spine::Animation* from = data.findAnimation(parts[1]);
    spine::Animation* to = data.findAnimation(parts[3]);
    state.setAnimation(0, from, true);
    state.update(std::stof(parts[2]));
    stateData.setMix(from, to, std::stof(parts[4]));
    state.setAnimation(0, to, true);
    state.update(std::stof(parts[5]));
  }
  // A pose left from before must not show through.
  skeleton.findBone("upper")->rotation = 77;
  skeleton.getSlots()[1]->color.r = 0.1f;
  skeleton.setToSetupPose();
  state.apply(skeleton);
  if (parts[0] == "ydown") skeleton.setPosition(std::stof(parts[1]), std::stof(parts[2]));
  skeleton.updateWorldTransform();
  return Observe(skeleton);
}

void ExpectScenariosMatchModel(const std::vector<std::string>& scenarios) {
  const std::string json = testsupport::ReadFileBytes(FixturePath("arm.json"));
  std::string error;
  auto data = ReadSkeleton(json, &error);
  ASSERT_TRUE(data) << error;
  const auto expected = ModelPoses("arm.json", scenarios);
  ASSERT_EQ(expected.size(), scenarios.size());
  for (size_t i = 0; i < scenarios.size(); ++i)
    ExpectSamePose(RunScenario(*data, scenarios[i]), expected[i], scenarios[i]);
}

TEST(SkeletonPose, SetupPoseSkinsAndYDownMatchTheModel) {
  ExpectScenariosMatchModel({"setup", "skin:alt", "ydown:10:20"});
}

// Every timeline and curve kind at 20 times, within and past the duration, looping and not.
TEST(SkeletonPose, AnimationMatchesTheModelAtTwentyTimes) {
  std::vector<std::string> scenarios;
  for (const char* time : {"0", "0.1", "0.2", "0.25", "0.3", "0.35", "0.45", "0.5", "0.55", "0.62", "0.7",
                           "0.75", "0.8", "0.9", "0.97"})
    scenarios.push_back(std::string("pose:wave:") + time + ":1");
  // Looping wraps at the duration of 1 s; not looping holds the last frame.
  for (const char* looped : {"pose:wave:1.35:1", "pose:wave:2.7:1", "pose:wave:1:0", "pose:wave:1.35:0", "pose:wave:5:0"})
    scenarios.push_back(looped);
  ExpectScenariosMatchModel(scenarios);
}


// A mix of 0.2 s at its start, middle and end, and after it.
TEST(SkeletonPose, MixBlendsLinearlyInTheMixAlpha) {
  ExpectScenariosMatchModel({"mix:wave:0.6:other:0.2:0", "mix:wave:0.6:other:0.2:0.1", "mix:wave:0.6:other:0.2:0.2",
                             "mix:wave:0.6:other:0.2:0.35"});
}

}  // namespace
