// The camera and the light a 3D model is drawn with, and the 4 x 4 products both need.
#pragma once

#include "base/matrix.h"

/// a · b of column-major matrices (TMatrix4's operator* applies its left operand first).
inline TMatrix4 Mat4Mul(const TMatrix4& a, const TMatrix4& b) { return b * a; }
/// m · R, R the right-handed rotation by angle (radians) about the axis.
TMatrix4 RotateMatrix4(const TMatrix4& m, float angle, const TVector3& axis);
/// c = m · (x, y, z, 1).
TVector4 TransformPoint(const TMatrix4& m, float x, float y, float z);

/// Circles the origin at distance 2 in the plane x = 0, looking at the point at its own height.
class TModelCamera {
public:
  TModelCamera(float height, float angle);

  void SetHeight(float height);
  void SetAngle(float angle);
  float GetHeight() const { return height_; }
  float GetAngle() const { return angle_; }
  const TVector3& GetEye() const { return eye_; }
  void UpdateView();
  /// True when the height or the angle changed since the last call.
  bool TakeChanged();
  TMatrix4 GetProjection() const { return projection_; }
  TMatrix4 GetView() const { return view_; }

private:
  TVector3 eye_;
  TVector3 up_{0, 1, 0};
  TMatrix4 projection_;
  TMatrix4 view_;
  float height_ = 0;
  float angle_ = 0;
  bool angleChanged_ = false;
  bool heightChanged_ = false;
};

struct TModelColor {
  float r = 0, g = 0, b = 0, a = 1;
};

/// A packed colour: red in bits 0-7, green 8-15, blue 16-23; alpha 1.
TModelColor UnpackModelColor(int packed);

class TModelLight {
public:
  TModelLight(const TVector3& position, const TModelColor& ambient, const TModelColor& diffuse);

  /// Stored with y negated.
  void SetPosition(const TVector3& position) { position_ = {position.x, -position.y, position.z}; }
  void SetAmbientColor(const TModelColor& colour) { ambient_ = colour; }
  void SetDiffuseColor(const TModelColor& colour) { diffuse_ = colour; }
  const TVector3& GetPosition() const { return position_; }
  const TModelColor& GetAmbientColor() const { return ambient_; }
  const TModelColor& GetDiffuseColor() const { return diffuse_; }

private:
  TVector3 position_;
  TModelColor ambient_;
  TModelColor diffuse_;
};
