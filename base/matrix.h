// Float vectors and the column-major 3x3 and 4x4 matrices of the renderer and 2D transforms.
//
// Storage is column-major: m[3c + r] (or m[4c + r]) is row r of column c, a point is
// transformed as M·v, and the product A × B applies A first, then B (it is B·A).
#pragma once

struct TMatrix3;

struct TVector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr TVector3() = default;
  constexpr TVector3(float x, float y, float z) : x(x), y(y), z(z) {}

  float Length() const;
  /// Scales to length 1; a zero vector stays zero.
  void Normalize();
  /// The part of w along this vector (zero when this vector is zero).
  TVector3 Project(const TVector3& w) const;
  float Dot(const TVector3& w) const { return x * w.x + y * w.y + z * w.z; }
  TVector3 Cross(const TVector3& w) const;
  // In place, angles in radians.
  void RotateX(float angle);
  void RotateY(float angle);
  void RotateZ(float angle);

  bool operator==(const TVector3& w) const { return x == w.x && y == w.y && z == w.z; }
  TVector3 operator+(const TVector3& w) const { return {x + w.x, y + w.y, z + w.z}; }
  TVector3 operator-(const TVector3& w) const { return {x - w.x, y - w.y, z - w.z}; }
  TVector3& operator+=(const TVector3& w) { return *this = *this + w; }
  TVector3& operator-=(const TVector3& w) { return *this = *this - w; }
  TVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  TVector3& operator*=(float s) { return *this = *this * s; }
  TVector3 operator/(float s) const { return *this * (1.0f / s); }
  TVector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  /// M·v, as TMatrix3::Transform.
  TVector3 operator*(const TMatrix3& m) const;
  TVector3& operator*=(const TMatrix3& m) { return *this = *this * m; }
};

inline TVector3 operator*(float s, const TVector3& v) { return v * s; }

struct TVector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;
  bool operator==(const TVector4& v) const = default;
};

struct TMatrix4;

struct TMatrix3 {
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  /// Inverts in place; a singular matrix (or one whose inverse is not finite) is left as it
  /// is and gives false.
  bool Invert();
  void Transpose();
  static TMatrix3 MakeRotationX(float angle);
  static TMatrix3 MakeRotationY(float angle);
  static TMatrix3 MakeRotationZ(float angle);
  static TMatrix3 MakeTranslation(float x, float y);
  static TMatrix3 MakeScale(float sx, float sy);
  /// Rows and columns 0, 1, 2 go to 0, 1, 3 of the 4x4; z passes unchanged.
  TMatrix4 ToMatrix4() const;
  TVector3 Transform(const TVector3& v) const;

  bool operator==(const TMatrix3& b) const;
  TMatrix3 operator+(const TMatrix3& b) const;
  TMatrix3 operator-(const TMatrix3& b) const;
  TMatrix3& operator+=(const TMatrix3& b) { return *this = *this + b; }
  TMatrix3& operator-=(const TMatrix3& b) { return *this = *this - b; }
  /// Applies this matrix first, then b.
  TMatrix3 operator*(const TMatrix3& b) const;
  TMatrix3& operator*=(const TMatrix3& b) { return *this = *this * b; }
  TMatrix3 operator*(float s) const;
  TMatrix3& operator*=(float s) { return *this = *this * s; }
};

inline TMatrix3 operator*(float s, const TMatrix3& a) { return a * s; }

struct TMatrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static TMatrix4 MakeIdentity() { return {}; }
  void Transpose();
  static TMatrix4 MakeRotationX(float angle);
  static TMatrix4 MakeRotationY(float angle);
  static TMatrix4 MakeRotationZ(float angle);
  static TMatrix4 MakeTranslation(float x, float y, float z);
  static TMatrix4 MakeScale(float sx, float sy, float sz);
  /// Rows s, u', d with u' = up made normal to d; d is used as given, not normalised.
  static TMatrix4 MakeLookAt(const TVector3& direction, const TVector3& up);
  /// Direction (sin p·cos a, sin p·sin a, cos p), then MakeLookAt.
  static TMatrix4 MakeLookAtAngles(const TVector3& up, float azimuth, float polar);
  /// Maps view depth near to 0 and far to 1 after division by w (w' = z).
  static TMatrix4 MakePerspective(float nearZ, float farZ, float halfExtent);
  static TMatrix4 MakePerspectiveSize(float nearZ, float farZ, float width, float height);

  bool operator==(const TMatrix4& b) const;
  TMatrix4 operator+(const TMatrix4& b) const;
  TMatrix4 operator-(const TMatrix4& b) const;
  TMatrix4& operator+=(const TMatrix4& b) { return *this = *this + b; }
  TMatrix4& operator-=(const TMatrix4& b) { return *this = *this - b; }
  /// Applies this matrix first, then b.
  TMatrix4 operator*(const TMatrix4& b) const;
  TMatrix4& operator*=(const TMatrix4& b) { return *this = *this * b; }
  TVector4 operator*(const TVector4& v) const;
  TMatrix4 operator*(float s) const;
  TMatrix4& operator*=(float s) { return *this = *this * s; }
};

inline TMatrix4 operator*(float s, const TMatrix4& a) { return a * s; }
