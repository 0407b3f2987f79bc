// Path constraints: points at distances along a path of cubic curves, and the bones placed on
// them and turned along the path or towards the next bone.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/spine/constraints.h"
#include "platform/spine/mathdeg.h"
#include "platform/spine/skeleton.h"

namespace spine {

namespace {

struct PathPoint {
  float x = 0, y = 0, angle = 0;  // angle: of the path's direction, degrees
};

using Curve = std::array<float, 8>;  // start, first handle, second handle, end

PathPoint OnCurve(const Curve& c, float t) {
  const float u = 1 - t;
  const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
  PathPoint point;
  point.x = w0 * c[0] + w1 * c[2] + w2 * c[4] + w3 * c[6];
  point.y = w0 * c[1] + w1 * c[3] + w2 * c[5] + w3 * c[7];
  const float dx = 3 * u * u * (c[2] - c[0]) + 6 * u * t * (c[4] - c[2]) + 3 * t * t * (c[6] - c[4]);
  const float dy = 3 * u * u * (c[3] - c[1]) + 6 * u * t * (c[5] - c[3]) + 3 * t * t * (c[7] - c[5]);
  // A handle on its own point leaves no direction there: take the chord's.
  point.angle = dx == 0 && dy == 0 ? Atan2Deg(c[7] - c[1], c[6] - c[0]) : Atan2Deg(dy, dx);
  return point;
}

// The curve's parameter at the share of its length, measured along a polyline of its points.
float ParameterAt(const Curve& c, float share) {
  constexpr int kSteps = 32;
  float lengths[kSteps + 1] = {0};
  PathPoint last = OnCurve(c, 0);
  for (int i = 1; i <= kSteps; ++i) {
    const PathPoint next = OnCurve(c, float(i) / kSteps);
    lengths[i] = lengths[i - 1] + std::hypot(next.x - last.x, next.y - last.y);
    last = next;
  }
  if (lengths[kSteps] <= 0) return share;
  const float wanted = share * lengths[kSteps];
  const int i = int(std::lower_bound(lengths + 1, lengths + kSteps, wanted) - lengths);
  const float span = lengths[i] - lengths[i - 1];
  return (float(i - 1) + (span > 0 ? (wanted - lengths[i - 1]) / span : 0)) / kSteps;
}

class PathShape {
public:
  PathShape(const PathAttachment& path, const Slot& slot) : path_(path), world_(path.getWorldVerticesLength()) {
    path.computeWorldVertices(slot, world_.data());
  }

  float length() const { return path_.lengths.empty() ? 0 : path_.lengths.back(); }

  /// Past an open path's ends the path runs on straight along its end directions.
  PathPoint at(float distance) const {
    const float total = length();
    if (path_.closed && total > 0) {
      distance = std::fmod(distance, total);
      if (distance < 0) distance += total;
    } else if (distance < 0 || distance > total) {
      const bool before = distance < 0;
      PathPoint end = OnCurve(curve(before ? 0 : path_.lengths.size() - 1), before ? 0.0f : 1.0f);
      const float past = before ? distance : distance - total;
      end.x += CosDeg(end.angle) * past;
      end.y += SinDeg(end.angle) * past;
      return end;
    }
    const size_t index = size_t(std::upper_bound(path_.lengths.begin(), path_.lengths.end(), distance) - path_.lengths.begin());
    const size_t last = path_.lengths.size() - 1;
    const size_t curveIndex = std::min(index, last);
    const float start = curveIndex == 0 ? 0 : path_.lengths[curveIndex - 1];
    const float span = path_.lengths[curveIndex] - start;
    const float share = span > 0 ? std::clamp((distance - start) / span, 0.0f, 1.0f) : 0;
    const Curve c = curve(curveIndex);
    return OnCurve(c, path_.constantSpeed ? ParameterAt(c, share) : share);
  }

private:
  // Curve i runs from point i over its outgoing handle and the next point's incoming one.
  Curve curve(size_t i) const {
    const size_t vertices = path_.vertexCount;
    Curve c;
    for (size_t n = 0; n < 4; ++n) {
      const size_t vertex = (3 * i + 1 + n) % vertices;
      c[2 * n] = world_[2 * vertex];
      c[2 * n + 1] = world_[2 * vertex + 1];
    }
    return c;
  }

  const PathAttachment& path_;
  std::vector<float> world_;
};

}  // namespace

PathConstraint::PathConstraint(const PathConstraintData& data, const std::vector<Bone*>& skeletonBones, Slot& target)
    : data_(data), target_(target) {
  for (const BoneData* bone : data.bones) bones_.push_back(skeletonBones[size_t(bone->index)]);
  setToSetupPose();
}

void PathConstraint::setToSetupPose() {
  position = data_.position;
  spacing = data_.spacing;
  rotateMix = data_.rotateMix;
  translateMix = data_.translateMix;
}

int PathConstraint::getOrder() const { return data_.order; }

void PathConstraint::apply() {
  const auto* path = dynamic_cast<const PathAttachment*>(target_.getAttachment());
  if (!path || (rotateMix == 0 && translateMix == 0) || bones_.empty()) return;
  using Data = PathConstraintData;
  const PathShape shape(*path, target_);
  const float total = shape.length();
  // Each bone at its distance along the path; one more point past the last bone for chains.
  std::vector<float> distances{data_.positionMode == Data::PositionMode::Percent ? position * total : position};
  for (const Bone* bone : bones_) {
    float gap = spacing;
    if (data_.spacingMode == Data::SpacingMode::Percent) gap = spacing * total;
    if (data_.spacingMode == Data::SpacingMode::Length)
      gap += bone->getData().length * std::hypot(bone->getA(), bone->getC());
    distances.push_back(distances.back() + gap);
  }
  std::vector<PathPoint> points;
  for (float distance : distances) points.push_back(shape.at(distance));
  for (size_t i = 0; i < bones_.size(); ++i) {
    Bone& bone = *bones_[i];
    const PathPoint& point = points[i];
    bone.worldX_ += (point.x - bone.worldX_) * translateMix;
    bone.worldY_ += (point.y - bone.worldY_) * translateMix;
    if (rotateMix == 0) continue;
    const PathPoint& next = points[i + 1];
    const float dx = next.x - point.x, dy = next.y - point.y;
    const bool chain = data_.rotateMode != Data::RotateMode::Tangent;
    if (data_.rotateMode == Data::RotateMode::ChainScale) {
      const float length = bone.getData().length * std::hypot(bone.a_, bone.c_);
      if (length > 0.0001f) {
        const float factor = (std::hypot(dx, dy) / length - 1) * rotateMix + 1;
        bone.a_ *= factor;
        bone.c_ *= factor;
      }
    }
    const float direction = chain ? Atan2Deg(dy, dx) : point.angle;
    bone.rotateWorld(WrapDegrees(direction - Atan2Deg(bone.c_, bone.a_) + data_.offsetRotation) * rotateMix);
  }
}

}  // namespace spine
