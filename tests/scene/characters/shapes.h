// Walkable shapes for the way-system tests: fixtures, random outlines with holes, and the
// exchange with the shapely and networkx reference script.
#pragma once

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace waytest {

/// The first ring is the outline, the others lie inside it as holes.
using Rings = std::vector<std::vector<TPoint>>;

inline std::vector<TPoint> Square(int x, int y, int size) {
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

/// A star-shaped ring of n corners around (cx, cy) with radii between low and high.
inline std::vector<TPoint> StarRing(std::mt19937& random, int cx, int cy, int n, int low, int high) {
  std::uniform_int_distribution<int> radius(low, high);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  std::vector<TPoint> ring;
  for (int i = 0; i < n; ++i) {
    const double angle = (i + jitter(random)) * 2 * M_PI / n;
    const int r = radius(random);
    ring.push_back({cx + int(std::lround(r * std::cos(angle))), cy + int(std::lround(r * std::sin(angle)))});
  }
  return ring;
}

/// An outline of about `corners` corners with up to seven holes that touch nothing.
inline Rings RandomRings(std::mt19937& random, int corners, int holes) {
  Rings rings{StarRing(random, 0, 0, corners, 650, 1000)};
  for (int h = 0; h < holes && h < 7; ++h) {
    const int cx = h == 6 ? 0 : int(std::lround(330 * std::cos(h * M_PI / 3)));
    const int cy = h == 6 ? 0 : int(std::lround(330 * std::sin(h * M_PI / 3)));
    rings.push_back(StarRing(random, cx, cy, 5 + h, 40, 110));
  }
  return rings;
}

/// The flat point list of a way-system border or an action area.
inline std::vector<TPoint> Flat(const Rings& rings) {
  std::vector<TPoint> flat;
  for (const auto& ring : rings) {
    if (!flat.empty()) flat.push_back({-10000, -10000});
    flat.insert(flat.end(), ring.begin(), ring.end());
  }
  return flat;
}

inline void WriteRings(std::ostream& out, const Rings& rings) {
  for (const auto& ring : rings) {
    out << "ring";
    for (const TPoint& p : ring) out << ' ' << p.x << ' ' << p.y;
    out << '\n';
  }
}

/// Runs the reference script on the input text; the output text, empty on failure.
inline std::string RunReference(const std::string& mode, const std::string& input) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("in"), input);
  const auto result = testsupport::RunPythonScript(
      testsupport::SourceDir() + "/tests/scene/characters/waysystem_reference.py", {mode, dir.File("in"), dir.File("out")});
  return result.exitCode == 0 ? testsupport::ReadFileBytes(dir.File("out")) : std::string();
}

}  // namespace waytest
