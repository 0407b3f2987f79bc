// The model camera's fixed perspective and look-at view, the light, and the rotation product.
#include "assets/models3d/model_camera.h"

#include <cmath>

#include "graphics/graphicssubsystem.h"

namespace {

// Builds the matrices and the light a model is drawn with. The projection is fixed when the camera
// is constructed, while SetHeight and SetAngle store a value and raise a flag if it differs; eye
// and view stay as they were until UpdateView recomputes them. TakeChanged reports and clears the
// flags without updating the view.
constexpr float kFocal = 1.792591f;  // a 58.31-degree vertical field of view
constexpr float kDegreesToNegativeRadians = -0.017453294f;

TMatrix4 Projection() {
  TMatrix4 p;
  for (float& e : p.m) e = 0;
  p.m[0] = kFocal;
  p.m[5] = kFocal;
  // With m[11] = -1, depth 1 maps to -1 and depth 3 to (6 - 3) / 3 = 1, so the visible depth runs
  // from 1 to 3, around a target at distance 2.
  p.m[10] = -2;
  p.m[11] = -1;
  p.m[14] = -3;
  if (gGraphicsSubSystem && gGraphicsSubSystem->upsideDown) p = Mat4Mul(p, TMatrix4::MakeScale(1, -1, 1));
  return p;
}

}  // namespace

TMatrix4 RotateMatrix4(const TMatrix4& m, float angle, const TVector3& axis) {
  TVector3 a = axis;
  a.Normalize();
  const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  TMatrix4 r;
  r.m[0] = t * a.x * a.x + c;
  r.m[1] = t * a.x * a.y + s * a.z;
  r.m[2] = t * a.x * a.z - s * a.y;
  r.m[4] = t * a.x * a.y - s * a.z;
  r.m[5] = t * a.y * a.y + c;
  r.m[6] = t * a.y * a.z + s * a.x;
  r.m[8] = t * a.x * a.z + s * a.y;
  r.m[9] = t * a.y * a.z - s * a.x;
  r.m[10] = t * a.z * a.z + c;
  return Mat4Mul(m, r);
}

TVector4 TransformPoint(const TMatrix4& m, float x, float y, float z) { return m * TVector4{x, y, z, 1}; }

TModelCamera::TModelCamera(float height, float angle) : projection_(Projection()), height_(height), angle_(angle) {}

void TModelCamera::SetHeight(float height) {
  if (height != height_) heightChanged_ = true;
  height_ = height;
}

void TModelCamera::SetAngle(float angle) {
  if (angle != angle_) angleChanged_ = true;
  angle_ = angle;
}

bool TModelCamera::TakeChanged() {
  const bool changed = angleChanged_ || heightChanged_;
  angleChanged_ = heightChanged_ = false;
  return changed;
}

void TModelCamera::UpdateView() {
  // At 90 degrees the view direction would be parallel to up_ and their cross product zero.
  const float degrees = angle_ >= 90 ? 89.0f : angle_ <= -90 ? -89.0f : angle_;
  const float a = degrees * kDegreesToNegativeRadians;
  // Angle 30 puts the eye 1 below height_ at z of about 1.73: a positive angle looks up from
  // below.
  eye_ = {0, 2 * std::sin(a) + height_, 2 * std::cos(a)};
  const TVector3 target{0, height_, 0};
  TVector3 f = target - eye_;
  f.Normalize();
  TVector3 s = f.Cross(up_);
  s.Normalize();
  const TVector3 u = s.Cross(f);
  // Rows (s, -s·eye), (u, -u·eye), (-f, f·eye), (0, 0, 0, 1), stored by columns.
  TMatrix4 v;
  const TVector3 rows[3] = {s, u, f * -1.0f};
  for (int r = 0; r < 3; ++r) {
    v.m[r] = rows[r].x;
    v.m[4 + r] = rows[r].y;
    v.m[8 + r] = rows[r].z;
    v.m[12 + r] = -rows[r].Dot(eye_);
  }
  view_ = v;
}

TModelColor UnpackModelColor(int packed) {
  // 0xFF8000 gives red 0, green 128 / 255 = 0.502 and blue 1.
  return {(packed & 0xFF) / 255.0f, ((packed >> 8) & 0xFF) / 255.0f, ((packed >> 16) & 0xFF) / 255.0f, 1.0f};
}

TModelLight::TModelLight(const TVector3& position, const TModelColor& ambient, const TModelColor& diffuse)
    : ambient_(ambient), diffuse_(diffuse) {
  SetPosition(position);
}
