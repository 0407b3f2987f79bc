// Fixture helpers of the skeleton runtime's tests.
#include "tests/platform/spine/spine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/spine/skeletonjson.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace spinetest {

// Brings the runtime and the numpy model to one form, Pose, and compares them. ReadSkeleton makes
// the data, Observe reads a Pose from a skeleton that has been posed, ModelPoses parses the Python
// script's output into one Pose per scenario, and ExpectSamePose compares the two. The loader is
// static, so it outlives each reader that points to it. A given error string is overwritten on
// success too, with whatever the reader reports then.
std::unique_ptr<spine::SkeletonData> ReadSkeleton(const std::string& json, std::string* error) {
  static PlainLoader loader;
  spine::SkeletonJson reader(&loader);
  auto data = reader.readSkeletonData(json.data(), json.size());
  if (error) *error = reader.getError();
  return data;
}

// Reads the world transforms as they stand, so updateWorldTransform has to come first. The maps go
// by name, so bones or slots that shared a name would overwrite each other.
Pose Observe(spine::Skeleton& skeleton) {
  Pose pose;
  for (const auto& bone : skeleton.getBones())
    pose.bones[bone->getData().name] = {bone->getA(), bone->getB(), bone->getC(), bone->getD(),
                                        bone->getWorldX(), bone->getWorldY()};
  for (const auto& slot : skeleton.getSlots()) {
    const std::string& name = slot->getData().name;
    pose.colors[name] = {slot->color.r, slot->color.g, slot->color.b, slot->color.a};
    spine::Attachment* attachment = slot->getAttachment();
    pose.attachments[name] = attachment ? attachment->getName() : "-";
    std::vector<float> world;
    if (auto* region = dynamic_cast<spine::RegionAttachment*>(attachment)) {
      // Four corners of x and y.
      world.resize(8);
      region->computeWorldVertices(slot->getBone(), world.data());
    } else if (auto* mesh = dynamic_cast<spine::MeshAttachment*>(attachment)) {
      world.resize(mesh->getWorldVerticesLength());
      // A mesh takes the whole slot rather than just its bone, since the slot holds the deform
      // offsets.
      mesh->computeWorldVertices(*slot, world.data());
    } else {
      // Empty slots and attachments of other kinds get no entry at all. The model must leave them
      // out too, because the comparison counts the entries.
      continue;
    }
    pose.vertices[name].assign(world.begin(), world.end());
  }
  for (spine::Slot* slot : skeleton.getDrawOrder()) pose.order.push_back(slot->getData().name);
  return pose;
}

// Each output line is a kind, a name and the values. "case" starts a new pose and the lines after
// it fill that pose, so the poses come in the order of the scenarios.
std::vector<Pose> ModelPoses(const std::string& fixture, const std::vector<std::string>& scenarios) {
  std::vector<std::string> arguments = {FixturePath(fixture)};
  arguments.insert(arguments.end(), scenarios.begin(), scenarios.end());
  const auto result = testsupport::RunPythonScript(
      testsupport::SourceDir() + "/tests/platform/spine/skeleton_model.py", arguments);
  EXPECT_EQ(result.exitCode, 0);
  std::vector<Pose> poses;
  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (kind == "case") {
      poses.emplace_back();
      continue;
    }
    // Output that does not begin with a "case" line has no pose to go to; reading stops and the
    // count check below fails.
    if (poses.empty()) break;
    Pose& pose = poses.back();
    if (kind == "order") {
      // The first slot of the order was already read as the line's name, so it is stored before
      // the loop reads on.
      for (pose.order.push_back(name); words >> name;) pose.order.push_back(name);
      continue;
    }
    std::vector<double> values;
    for (std::string word; words >> word;) {
      // A slot line is four colour numbers and then the attachment, as in "slot s 1 1 1 1 head".
      // The fifth word goes to the names, and the size stays at 4.
      if (kind == "slot" && values.size() == 4) pose.attachments[name] = word;
      else values.push_back(std::stod(word));
    }
    (kind == "bone" ? pose.bones : kind == "slot" ? pose.colors : pose.vertices)[name] = values;
  }
  EXPECT_EQ(poses.size(), scenarios.size());
  return poses;
}

namespace {

// Relative beyond 1: floats hold about 7 digits, so a position of 90 is good to 1e-5 only
// as a share of itself.
void ExpectNear(const std::map<std::string, std::vector<double>>& actual,
                const std::map<std::string, std::vector<double>>& expected, double tolerance,
                const std::string& what) {
  // Equal sizes and every expected name found together mean the same set of names. A failed ASSERT
  // leaves only this helper, so the caller still compares the other maps.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (const auto& [name, values] : expected) {
    const auto found = actual.find(name);
    ASSERT_NE(found, actual.end()) << what << " " << name;
    ASSERT_EQ(found->second.size(), values.size()) << what << " " << name;
    // With a tolerance of 1e-5 a value of 90 may be off by 0.0009, and one of 0.5 by 0.00001.
    for (size_t i = 0; i < values.size(); ++i)
      EXPECT_NEAR(found->second[i], values[i], tolerance * std::max(1.0, std::fabs(values[i]))) << what << " " << name << " [" << i << "]";
  }
}

}  // namespace

// Vertices get ten times the tolerance of bones and colours. Names and draw order must match
// exactly.
void ExpectSamePose(const Pose& actual, const Pose& expected, const std::string& scenario) {
  ExpectNear(actual.bones, expected.bones, 1e-5, scenario + ": bone");
  ExpectNear(actual.colors, expected.colors, 1e-5, scenario + ": colour of");
  ExpectNear(actual.vertices, expected.vertices, 1e-4, scenario + ": vertices of");
  EXPECT_EQ(actual.attachments, expected.attachments) << scenario;
  EXPECT_EQ(actual.order, expected.order) << scenario;
}

}  // namespace spinetest
