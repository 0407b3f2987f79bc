// Tessellate-only strokes into a mesh of the test's, and what the tests read off meshes.
#pragma once

#include "graphics/strokepath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

/// Options whose strokes append to mesh instead of drawing.
struct TCollectingOptions {
  TStrokeMesh mesh{kStrokeTriangles};
  TStrokeTarget target;
  TStrokeOptions options;

  explicit TCollectingOptions(int8_t joint = kJointBevel, int8_t cap = kCapButt) {
    target.tessellateOnly = true;
    target.mesh = &mesh;
    options.target = &target;
    options.joint = joint;
    options.cap = cap;
  }
  TCollectingOptions(const TCollectingOptions&) = delete;
};

/// Every coordinate of the mesh is finite.
inline bool AllFinite(const TStrokeMesh& mesh) {
  for (int32_t i = 0; i < mesh.GetCount(); ++i) {
    const TStrokePoint p = mesh.GetPoint(i);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return true;
}

inline bool HasVertexNear(const TStrokeMesh& mesh, TStrokePoint p, double tolerance = 1e-4) {
  for (int32_t i = 0; i < mesh.GetCount(); ++i) {
    const TStrokePoint q = mesh.GetPoint(i);
    if (std::fabs(q.x - p.x) < tolerance && std::fabs(q.y - p.y) < tolerance) return true;
  }
  return false;
}
