// Shared by the skeleton runtime's tests: fixture files, a plain attachment loader, and the
// pose of a skeleton as comparable numbers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/spine/attachments.h"
#include "platform/spine/skeleton.h"
#include "platform/spine/skeletondata.h"
#include "tests/platform/spine/plain_loader.h"
#include "tests/support/test_paths.h"

namespace spinetest {

inline std::string FixturePath(const std::string& name) {
  return testsupport::SourceDir() + "/tests/platform/spine/fixtures/" + name;
}

/// Reads a skeleton text with the plain loader; the error text when it is refused.
std::unique_ptr<spine::SkeletonData> ReadSkeleton(const std::string& json, std::string* error = nullptr);

/// A posed skeleton: per bone "a b c d x y", per slot its colour and attachment name ("-" for
/// none) and the world vertices of a region or mesh, and the draw order.
struct Pose {
  std::map<std::string, std::vector<double>> bones;
  std::map<std::string, std::vector<double>> colors;
  std::map<std::string, std::string> attachments;
  std::map<std::string, std::vector<double>> vertices;
  std::vector<std::string> order;
};

Pose Observe(spine::Skeleton& skeleton);
/// The poses the numpy model prints for the scenarios (see skeleton_model.py).
std::vector<Pose> ModelPoses(const std::string& fixture, const std::vector<std::string>& scenarios);
/// Every number within the tolerances and every name equal; failures name the scenario.
void ExpectSamePose(const Pose& actual, const Pose& expected, const std::string& scenario);

}  // namespace spinetest
