// IK and transform constraints on skeletons small enough to pose by hand, and the events of
// a skeleton file.
#include <gtest/gtest.h>

#include <string>

#include "platform/spine/animation.h"
#include "platform/spine/animationstate.h"
#include "tests/platform/spine/spine_fixture.h"

namespace {

using spinetest::ReadSkeleton;

struct Point {
  float x, y;
};

Point WorldOf(spine::Skeleton& skeleton, const char* bone) {
  const spine::Bone& found = *skeleton.findBone(bone);
  return {found.getWorldX(), found.getWorldY()};
}

// Where the bone's x axis points, degrees counter-clockwise.
float WorldRotationOf(spine::Skeleton& skeleton, const char* bone) {
  const spine::Bone& found = *skeleton.findBone(bone);
  return std::atan2(found.getC(), found.getA()) * 180 / float(M_PI);
}

Point TipOf(spine::Skeleton& skeleton, const char* bone) {
  const spine::Bone& found = *skeleton.findBone(bone);
  const float length = found.getData().length;
  return {found.getWorldX() + found.getA() * length, found.getWorldY() + found.getC() * length};
}

// A two-bone arm of 10 + 10 along x from the origin, and a goal bone the constraints aim at.
std::string Arm(const std::string& goal, const std::string& constraints) {
  return R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 10},
    {"name": "lower", "parent": "upper", "x": 10, "length": 10},
    {"name": "hand", "parent": "lower", "x": 10},
    {"name": "goal", "parent": "root", )" + goal + R"(}], )" + constraints + "}";
}

TEST(SpineConstraints, IkChainsReachTheTarget) {
  struct Case {
    const char* what;
    std::string goal, ik;
    Point upperTip, lowerTip;
  };
  const Case cases[] = {
      {"one bone turns to the target", R"("x": 0, "y": 10)", R"("bones": ["upper"])", {0, 10}, {0, 20}},
      {"half the mix turns half way", R"("x": 0, "y": 10)", R"("bones": ["upper"], "mix": 0.5)",
       {7.0710678f, 7.0710678f}, {14.142136f, 14.142136f}},
      {"stretching reaches a far target", R"("x": 30, "y": 0)", R"("bones": ["upper"], "stretch": true)",
       {30, 0}, {60, 0}},  // the child takes on the stretch
      {"two bones bend counter-clockwise at the elbow", R"("x": 10, "y": 10)", R"("bones": ["upper", "lower"])",
       {10, 0}, {10, 10}},
      {"or clockwise", R"("x": 10, "y": 10)", R"("bones": ["upper", "lower"], "bendPositive": false)",
       {0, 10}, {10, 10}},
      {"a target out of reach straightens the arm", R"("x": 0, "y": -40)", R"("bones": ["upper", "lower"])",
       {0, -10}, {0, -20}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto data = ReadSkeleton(Arm(c.goal, R"("ik": [{"name": "reach", "target": "goal", )" + c.ik + "}]"), &error);
    ASSERT_NE(data, nullptr) << c.what << ": " << error;
    spine::Skeleton skeleton(*data);
    skeleton.updateWorldTransform();
    const Point upper = TipOf(skeleton, "upper"), lower = TipOf(skeleton, "lower");
    EXPECT_NEAR(upper.x, c.upperTip.x, 1e-3) << c.what;
    EXPECT_NEAR(upper.y, c.upperTip.y, 1e-3) << c.what;
    EXPECT_NEAR(lower.x, c.lowerTip.x, 1e-3) << c.what;
    EXPECT_NEAR(lower.y, c.lowerTip.y, 1e-3) << c.what;
    // The hand follows the bone it hangs from.
    EXPECT_NEAR(WorldOf(skeleton, "hand").x, lower.x, 1e-3) << c.what;
    EXPECT_NEAR(WorldOf(skeleton, "hand").y, lower.y, 1e-3) << c.what;
  }
}

TEST(SpineConstraints, TransformConstraintsCopyTheTarget) {
  struct Case {
    const char* what;
    std::string transform;
    float rotation;
    Point position;
  };
  // The goal stands at (5, 5) turned by 30 degrees; the lower arm's own world rotation is 0
  // and its origin (10, 0).
  const Case cases[] = {
      {"rotation copied", R"("rotateMix": 1, "translateMix": 0, "scaleMix": 0, "shearMix": 0)", 30, {10, 0}},
      {"rotation with an offset", R"("rotation": 15, "translateMix": 0, "scaleMix": 0, "shearMix": 0)", 45, {10, 0}},
      {"half the rotation", R"("rotateMix": 0.5, "translateMix": 0, "scaleMix": 0, "shearMix": 0)", 15, {10, 0}},
      {"position copied", R"("rotateMix": 0, "scaleMix": 0, "shearMix": 0)", 0, {5, 5}},
      {"relative rotation adds", R"("relative": true, "translateMix": 0, "scaleMix": 0, "shearMix": 0)", 30, {10, 0}},
      {"local rotation copied", R"("local": true, "translateMix": 0, "scaleMix": 0, "shearMix": 0)", 30, {10, 0}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto data = ReadSkeleton(
        Arm(R"("x": 5, "y": 5, "rotation": 30)", R"("transform": [{"name": "copy", "bones": ["lower"], "target": "goal", )" +
                                                      c.transform + "}]"),
        &error);
    ASSERT_NE(data, nullptr) << c.what << ": " << error;
    spine::Skeleton skeleton(*data);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(WorldRotationOf(skeleton, "lower"), c.rotation, 1e-3) << c.what;
    EXPECT_NEAR(WorldOf(skeleton, "lower").x, c.position.x, 1e-3) << c.what;
    EXPECT_NEAR(WorldOf(skeleton, "lower").y, c.position.y, 1e-3) << c.what;
    EXPECT_NEAR(WorldRotationOf(skeleton, "hand"), c.rotation, 1e-3) << c.what << ": the hand turns with it";
    EXPECT_NEAR(WorldRotationOf(skeleton, "upper"), 0, 1e-3) << c.what << ": the parent keeps its pose";
  }
}

// The engine draws with y growing downwards: the constraints pose in the skeleton's own frame,
// which is then turned over with everything else.
TEST(SpineConstraints, AYDownSkeletonReachesItsTurnedOverTarget) {
  const auto data = ReadSkeleton(Arm(R"("x": 10, "y": 10)", R"("ik": [{"name": "reach", "target": "goal", "bones": ["upper", "lower"]}])"));
  ASSERT_NE(data, nullptr);
  spine::Bone::setYDown(true);
  spine::Skeleton skeleton(*data);
  skeleton.setPosition(100, 50);
  skeleton.updateWorldTransform();
  spine::Bone::setYDown(false);
  EXPECT_NEAR(WorldOf(skeleton, "lower").x, 110, 1e-3);
  EXPECT_NEAR(WorldOf(skeleton, "lower").y, 50, 1e-3);
  EXPECT_NEAR(WorldOf(skeleton, "hand").x, 110, 1e-3);
  EXPECT_NEAR(WorldOf(skeleton, "hand").y, 40, 1e-3);
}

TEST(SpineConstraints, AnimationsKeyTheMixesAndSetupRestoresThem) {
  const auto data = ReadSkeleton(Arm(R"("x": 0, "y": 10, "rotation": 90)",
                                     R"("ik": [{"name": "reach", "bones": ["upper"], "target": "goal"}],
    "transform": [{"name": "copy", "bones": ["lower"], "target": "goal", "translateMix": 0, "scaleMix": 0, "shearMix": 0}],
    "animations": {"relax": {"ik": {"reach": [{"time": 0, "mix": 0}, {"time": 1, "mix": 1}]},
                             "transform": {"copy": [{"time": 0, "rotateMix": 0}]}}})"));
  ASSERT_NE(data, nullptr);
  spine::Skeleton skeleton(*data);
  spine::AnimationStateData stateData(data.get());
  spine::AnimationState state(&stateData);
  state.setAnimation(0, data->findAnimation("relax"), false);
  state.update(0.5f);
  state.apply(skeleton);
  skeleton.updateWorldTransform();
  EXPECT_NEAR(WorldRotationOf(skeleton, "upper"), 45, 1e-3);
  EXPECT_NEAR(WorldRotationOf(skeleton, "lower"), 45, 1e-3) << "no copied rotation on top";
  skeleton.setToSetupPose();
  skeleton.updateWorldTransform();
  EXPECT_NEAR(WorldRotationOf(skeleton, "upper"), 90, 1e-3);
  EXPECT_NEAR(WorldRotationOf(skeleton, "lower"), 90, 1e-3);
}

TEST(SpineConstraints, ConstraintsApplyInTheirOrder) {
  // The transform comes first and copies the hand's unbent rotation; IK then bends the arm.
  const auto data = ReadSkeleton(Arm(R"("x": 0, "y": 10)",
                                     R"("ik": [{"name": "reach", "order": 1, "bones": ["upper"], "target": "goal"}],
    "transform": [{"name": "copy", "order": 0, "bones": ["goal"], "target": "hand", "rotateMix": 0, "scaleMix": 0, "shearMix": 0}])"));
  ASSERT_NE(data, nullptr);
  spine::Skeleton skeleton(*data);
  skeleton.updateWorldTransform();
  // The goal moved to the hand at (20, 0) before the IK aimed at it.
  EXPECT_NEAR(WorldOf(skeleton, "goal").x, 20, 1e-3);
  EXPECT_NEAR(WorldRotationOf(skeleton, "upper"), 0, 1e-3);
}

TEST(SpineEvents, EventsAreReadWithTheirValuesAndCountInTheDuration) {
  const auto data = ReadSkeleton(R"({"bones": [{"name": "root"}],
    "events": {"step": {"int": 2, "float": 0.5, "string": "left", "audio": "step.ogg"}, "blink": {}},
    "animations": {"walk": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 1, "angle": 10}]}},
                            "events": [{"time": 0.5, "name": "step"}, {"time": 2.5, "name": "step", "int": 7, "string": "right", "volume": 0.25},
                                       {"time": 2.5, "name": "blink"}]}}})");
  ASSERT_NE(data, nullptr);
  const spine::EventData* step = data->findEvent("step");
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->intValue, 2);
  EXPECT_FLOAT_EQ(step->floatValue, 0.5f);
  EXPECT_EQ(step->stringValue, "left");
  EXPECT_EQ(step->audioPath, "step.ogg");
  EXPECT_FLOAT_EQ(step->volume, 1);
  ASSERT_NE(data->findEvent("blink"), nullptr);
  EXPECT_FLOAT_EQ(data->findAnimation("walk")->getDuration(), 2.5f);
}

}  // namespace
