// IK and transform constraints on skeletons small enough to pose by hand, and the events of
// a skeleton file.
#include <gtest/gtest.h>

#include <string>

#include "platform/spine/animation.h"
#include "platform/spine/animationstate.h"
#include "tests/platform/spine/spine_fixture.h"

namespace {

using spinetest::ReadSkeleton;

// Poses small skeletons from inline JSON and compares bone positions and rotations with values
// worked out by hand. Arm and PathSkeleton wrap a case's fragments into a full skeleton text,
// ReadSkeleton turns that into data, and updateWorldTransform on a Skeleton runs the constraints.
// The helpers read the results of that call, so it must come after every change to the pose. Where
// an animation is involved the order is update, apply, updateWorldTransform. The event test at the
// end only reads data and poses nothing.
struct Point {
  float x, y;
};

// The name must be that of a bone in the skeleton, since the found pointer is used directly; the
// same holds for the two helpers below.
Point WorldOf(spine::Skeleton& skeleton, const char* bone) {
  const spine::Bone& found = *skeleton.findBone(bone);
  return {found.getWorldX(), found.getWorldY()};
}

// Where the bone's x axis points, degrees counter-clockwise.
float WorldRotationOf(spine::Skeleton& skeleton, const char* bone) {
  const spine::Bone& found = *skeleton.findBone(bone);
  // (a, c) is the bone's x axis in the world, so a = 0 and c = 1 gives 90. A uniform positive
  // scale cancels out, and the result lies between -180 and 180.
  return std::atan2(found.getC(), found.getA()) * 180 / float(M_PI);
}

// The length comes from the setup data, and the scale enters through a and c: a bone of length 10
// stretched threefold has its tip 30 away.
Point TipOf(spine::Skeleton& skeleton, const char* bone) {
  const spine::Bone& found = *skeleton.findBone(bone);
  const float length = found.getData().length;
  return {found.getWorldX() + found.getA() * length, found.getWorldY() + found.getC() * length};
}

// A two-bone arm of 10 + 10 along x from the origin, and a goal bone the constraints aim at.
std::string Arm(const std::string& goal, const std::string& constraints) {
  // goal is a run of members inside the goal bone, and constraints a run of members after "bones".
  // The commas and braces around them are supplied here, so neither fragment may begin or end with
  // a comma.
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
  // A single bone only turns: at half the mix it stands at 45 degrees, and its tip is at 10 * cos
  // 45 = 7.071 on both axes, with the lower arm straight on. With two bones and the goal at (10,
  // 10), both (10, 0) and (0, 10) lie 10 from either end; the bend direction picks the elbow and
  // is positive when left out. A goal 40 away exceeds the reach of 20, so the arm ends at (0,
  // -20).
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
    // A mix that is left out counts as 1, which is how "position copied" moves the bone all the
    // way to (5, 5). The offset gives 30 + 15 = 45 and the half mix 30 * 0.5 = 15. Relative and
    // local also come to 30, because the lower arm starts at 0 and the parents of both bones are
    // unturned.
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
  // The flag belongs to the class, not to one skeleton, so it is put back for the tests that
  // follow. It is set only after the assertion above, whose early return would otherwise leave it
  // on. The checks can run after the reset because the world values were already computed.
  spine::Bone::setYDown(true);
  spine::Skeleton skeleton(*data);
  skeleton.setPosition(100, 50);
  skeleton.updateWorldTransform();
  spine::Bone::setYDown(false);
  // In its own frame the arm has its elbow at (10, 0) and its hand at (10, 10). Turned over and
  // moved to (100, 50), these become (110, 50 - 0) and (110, 50 - 10).
  EXPECT_NEAR(WorldOf(skeleton, "lower").x, 110, 1e-3);
  EXPECT_NEAR(WorldOf(skeleton, "lower").y, 50, 1e-3);
  EXPECT_NEAR(WorldOf(skeleton, "hand").x, 110, 1e-3);
  EXPECT_NEAR(WorldOf(skeleton, "hand").y, 40, 1e-3);
}

TEST(SpineConstraints, AnimationsKeyTheMixesAndSetupRestoresThem) {
  // The goal stands straight above the shoulder and is itself turned by 90, so in the setup pose
  // both the aim and the copied rotation come to 90.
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
  // Halfway between the keys the IK mix is 0.5, which turns the upper arm by half of 90. The copy
  // is keyed to 0, so the lower arm just follows its parent at 45; with the copy active it would
  // stand at 90.
  state.update(0.5f);
  state.apply(skeleton);
  skeleton.updateWorldTransform();
  EXPECT_NEAR(WorldRotationOf(skeleton, "upper"), 45, 1e-3);
  EXPECT_NEAR(WorldRotationOf(skeleton, "lower"), 45, 1e-3) << "no copied rotation on top";
  // Besides the bones this has to bring back the constraints' own mixes. If the keyed values
  // stayed, the arm would not return to 90.
  skeleton.setToSetupPose();
  skeleton.updateWorldTransform();
  EXPECT_NEAR(WorldRotationOf(skeleton, "upper"), 90, 1e-3);
  EXPECT_NEAR(WorldRotationOf(skeleton, "lower"), 90, 1e-3);
}

TEST(SpineConstraints, AnimationsKeyTheBendUntilTheNextKey) {
  // The second key leaves out "bendPositive", which then counts as true.
  const auto data = ReadSkeleton(Arm(R"("x": 10, "y": 10)", R"("ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "goal"}],
    "animations": {"flip": {"ik": {"reach": [{"time": 0, "bendPositive": false}, {"time": 1}]}}})"));
  ASSERT_NE(data, nullptr);
  spine::Skeleton skeleton(*data);
  spine::AnimationStateData stateData(data.get());
  spine::AnimationState state(&stateData);
  state.setAnimation(0, data->findAnimation("flip"), false);
  // The first number is a step, not a moment: 0.9 and then 0.2 more reach 0.9 and 1.1 seconds.
  // Just before the key at 1 the bend is still the first key's, with the elbow at (0, 10); after
  // it the elbow is at (10, 0).
  for (const auto& [time, elbow] : {std::pair<float, Point>{0.9f, {0, 10}}, std::pair<float, Point>{0.2f, {10, 0}}}) {
    state.update(time);
    // Clears what the previous round left behind, so the elbow seen is due to this round's apply.
    skeleton.setToSetupPose();
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(WorldOf(skeleton, "lower").x, elbow.x, 1e-3) << time;
    EXPECT_NEAR(WorldOf(skeleton, "lower").y, elbow.y, 1e-3) << time;
  }
}

TEST(SpineConstraints, ConstraintsApplyInTheirOrder) {
  // The transform comes first and copies the hand's unbent rotation; IK then bends the arm.
  const auto data = ReadSkeleton(Arm(R"("x": 0, "y": 10)",
                                     R"("ik": [{"name": "reach", "order": 1, "bones": ["upper"], "target": "goal"}],
    "transform": [{"name": "copy", "order": 0, "bones": ["goal"], "target": "hand", "rotateMix": 0, "scaleMix": 0, "shearMix": 0}])"));
  ASSERT_NE(data, nullptr);
  spine::Skeleton skeleton(*data);
  // The "ik" block stands first in the text, so only the "order" numbers put the transform
  // constraint ahead of it.
  skeleton.updateWorldTransform();
  // The goal moved to the hand at (20, 0) before the IK aimed at it.
  EXPECT_NEAR(WorldOf(skeleton, "goal").x, 20, 1e-3);
  // With the goal already at (20, 0) the arm aims along x and stays at 0. Had the IK run first, it
  // would have aimed at (0, 10) and turned the upper arm to 90.
  EXPECT_NEAR(WorldRotationOf(skeleton, "upper"), 0, 1e-3);
}

// Bones a and b (its child, 10 along) with a rotation of their own, and a slot "track" on the
// root showing an unweighted path.
std::string PathSkeleton(const std::string& path, const std::string& constraint, const std::string& animations = "{}") {
  // path continues the attachment's members and constraint those of "follow", both after a comma
  // set here, while animations must be a complete object. The 30 degrees of bone a show only when
  // the constraint leaves rotation alone.
  return R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root", "length": 10, "rotation": 30},
    {"name": "b", "parent": "a", "x": 10, "length": 10}],
    "slots": [{"name": "track", "bone": "root", "attachment": "line"}],
    "skins": [{"name": "default", "attachments": {"track": {"line": {"type": "path", )" + path + R"(}}}}],
    "path": [{"name": "follow", "target": "track", )" + constraint + R"(}], "animations": )" + animations + "}";
}

TEST(SpineConstraints, PathConstraintsLayTheBonesAlongThePath) {
  // Per point its incoming handle, the point and its outgoing handle.
  const std::string straight = R"("vertexCount": 6, "vertices": [-10, 0, 0, 0, 30, 0, 70, 0, 100, 0, 110, 0], "lengths": [100])";
  const std::string upwards = R"("vertexCount": 6, "vertices": [0, -10, 0, 0, 0, 30, 0, 70, 0, 100, 0, 110], "lengths": [100])";
  // There and back along x.
  const std::string loop =
      R"("closed": true, "vertexCount": 6, "vertices": [30, 0, 0, 0, 30, 0, 70, 0, 100, 0, 70, 0], "lengths": [100, 200])";
  // At its middle the arch is at (50, 30) and runs along x.
  const std::string arch = R"("vertexCount": 6, "vertices": [0, -40, 0, 0, 0, 40, 100, 40, 100, 0, 100, -40], "lengths": [150])";
  struct Case {
    const char* what;
    std::string path, constraint;
    // Expected world origins of the two bones. b hangs 10 along a, so it also shows a's direction
    // when the constraint moves only a.
    Point a, b;
    float rotationA;
  };
  // A position is a fraction of the path's length unless its mode is fixed: 0.25 of 100 is 25,
  // while a fixed 20 is 20 units. Without a spacing mode b follows at a's length, 20 + 10 = 30; a
  // fixed spacing of 15 puts it at 35. On the closed path of length 200, 1.25 wraps to 0.25 and
  // gives 50. The open path does not wrap: 1.2 runs straight on to 120. With no rotation mixed in,
  // a keeps its 30 degrees and b sits at (10 * cos 30, 50 + 5).
  const Case cases[] = {
      {"halfway along", straight, R"("bones": ["a"], "position": 0.5)", {50, 0}, {60, 0}, 0},
      {"turned along an upward path", upwards, R"("bones": ["a"], "position": 0.25)", {0, 25}, {0, 35}, 90},
      {"a curve's middle", arch, R"("bones": ["a"], "position": 0.5)", {50, 30}, {60, 30}, 0},
      {"a fixed position, bones end to end", straight, R"("bones": ["a", "b"], "positionMode": "fixed", "position": 20)",
       {20, 0}, {30, 0}, 0},
      {"a fixed spacing", straight,
       R"("bones": ["a", "b"], "positionMode": "fixed", "position": 20, "spacingMode": "fixed", "spacing": 15)", {20, 0},
       {35, 0}, 0},
      {"once round a closed path", loop, R"("bones": ["a"], "position": 1.25)", {50, 0}, {60, 0}, 0},
      {"past the open end", straight, R"("bones": ["a"], "position": 1.2)", {120, 0}, {130, 0}, 0},
      {"no rotation mixed in", upwards, R"("bones": ["a"], "position": 0.5, "rotateMix": 0)", {0, 50},
       {8.660254f, 55}, 30},
      {"with an offset", straight, R"("bones": ["a"], "position": 0.5, "rotation": 45)", {50, 0}, {57.071068f, 7.071068f}, 45},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto data = ReadSkeleton(PathSkeleton(c.path, c.constraint), &error);
    ASSERT_NE(data, nullptr) << c.what << ": " << error;
    spine::Skeleton skeleton(*data);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(WorldOf(skeleton, "a").x, c.a.x, 1e-2) << c.what;
    EXPECT_NEAR(WorldOf(skeleton, "a").y, c.a.y, 1e-2) << c.what;
    EXPECT_NEAR(WorldRotationOf(skeleton, "a"), c.rotationA, 1e-2) << c.what;
    EXPECT_NEAR(WorldOf(skeleton, "b").x, c.b.x, 1e-2) << c.what;
    EXPECT_NEAR(WorldOf(skeleton, "b").y, c.b.y, 1e-2) << c.what;
  }
}

// The keyed position replaces the constraint's own 0.5: a quarter second into the slide from 0 to
// 1 it is 0.25, which is 25 on a path of length 100. An ignored timeline would leave the bone at
// 50.
TEST(SpineConstraints, AnimationsKeyThePathPosition) {
  const auto data = ReadSkeleton(PathSkeleton(
      R"("vertexCount": 6, "vertices": [-10, 0, 0, 0, 30, 0, 70, 0, 100, 0, 110, 0], "lengths": [100])",
      R"("bones": ["a"], "position": 0.5)",
      R"({"slide": {"path": {"follow": {"position": [{"time": 0, "position": 0}, {"time": 1, "position": 1}]}}}})"));
  ASSERT_NE(data, nullptr);
  spine::Skeleton skeleton(*data);
  spine::AnimationStateData stateData(data.get());
  spine::AnimationState state(&stateData);
  state.setAnimation(0, data->findAnimation("slide"), false);
  state.update(0.25f);
  state.apply(skeleton);
  skeleton.updateWorldTransform();
  EXPECT_NEAR(WorldOf(skeleton, "a").x, 25, 1e-2);
}

TEST(SpineEvents, EventsAreReadWithTheirValuesAndCountInTheDuration) {
  // The key at 2.5 gives values of its own, int 7 and "right", which must not change the event's
  // definition, read below as 2 and "left". blink has no fields at all and is still accepted.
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
  // The definition gives no volume, so this is the default; the 0.25 belongs to one key only.
  EXPECT_FLOAT_EQ(step->volume, 1);
  ASSERT_NE(data->findEvent("blink"), nullptr);
  // The last bone key is at 1 second and the last events are at 2.5, so it is the events that set
  // the length.
  EXPECT_FLOAT_EQ(data->findAnimation("walk")->getDuration(), 2.5f);
}

}  // namespace
