// Float vectors and column-major matrices.
#include "base/matrix.h"

#include <cmath>
#include <utility>

namespace {

// (A × B)[N·c + r] = sum over k of B[N·k + r]·A[N·c + k]: column c of A, then B applied to it.
template <int N>
void MultiplyColumns(const float* a, const float* b, float* out) {
  for (int c = 0; c < N; ++c) {
    for (int r = 0; r < N; ++r) {
      float sum = 0;
      for (int k = 0; k < N; ++k) sum += b[N * k + r] * a[N * c + k];
      out[N * c + r] = sum;
    }
  }
}

template <typename M>
bool AllEqual(const M& a, const M& b) {
  for (int i = 0; i < static_cast<int>(sizeof a.m / sizeof a.m[0]); ++i)
    if (!(a.m[i] == b.m[i])) return false;
  return true;
}

template <typename M, typename Op>
M ElementWise(const M& a, const M& b, Op op) {
  M result;
  for (int i = 0; i < static_cast<int>(sizeof a.m / sizeof a.m[0]); ++i) result.m[i] = op(a.m[i], b.m[i]);
  return result;
}

template <typename M>
M Scaled(const M& a, float s) {
  M result;
  for (int i = 0; i < static_cast<int>(sizeof a.m / sizeof a.m[0]); ++i) result.m[i] = a.m[i] * s;
  return result;
}

// The upper-left 3x3 of rotation about axis x, y or z, column-major.
void Rotation3(int axis, float angle, float out[9]) {
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  const float columns[3][9] = {
      {1, 0, 0, 0, c, s, 0, -s, c},
      {c, 0, -s, 0, 1, 0, s, 0, c},
      {c, s, 0, -s, c, 0, 0, 0, 1},
  };
  for (int i = 0; i < 9; ++i) out[i] = columns[axis][i];
}

TMatrix4 Rotation4(int axis, float angle) {
  float r[9];
  Rotation3(axis, angle, r);
  TMatrix4 result;
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) result.m[4 * c + row] = r[3 * c + row];
  return result;
}

TMatrix3 Rotation3(int axis, float angle) {
  TMatrix3 result;
  Rotation3(axis, angle, result.m);
  return result;
}

}  // namespace

float TVector3::Length() const { return std::sqrt(x * x + y * y + z * z); }

void TVector3::Normalize() {
  const float length = Length();
  if (length > 0) *this *= 1.0f / length;
}

TVector3 TVector3::Project(const TVector3& w) const {
  const float lengthSquared = Dot(*this);
  if (lengthSquared == 0) return {};
  return *this * (w.Dot(*this) / lengthSquared);
}

TVector3 TVector3::Cross(const TVector3& w) const {
  return {y * w.z - z * w.y, z * w.x - x * w.z, x * w.y - y * w.x};
}

void TVector3::RotateX(float angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  *this = {x, y * c + z * s, z * c - y * s};
}

void TVector3::RotateY(float angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  *this = {x * c - z * s, y, z * c + x * s};
}

void TVector3::RotateZ(float angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  *this = {x * c - y * s, y * c + x * s, z};
}

TVector3 TVector3::operator*(const TMatrix3& m) const { return m.Transform(*this); }

bool TMatrix3::Invert() {
  const float* a = m;
  const float d = a[0] * (a[4] * a[8] - a[5] * a[7]) + a[1] * (a[5] * a[6] - a[3] * a[8]) +
                  a[2] * (a[3] * a[7] - a[4] * a[6]);
  const float i = 1.0f / d;
  if (d == 0 || !std::isfinite(i)) return false;
  const float inverse[9] = {
      (a[4] * a[8] - a[5] * a[7]) * i, (a[2] * a[7] - a[1] * a[8]) * i,
      (a[1] * a[5] - a[2] * a[4]) * i, (a[5] * a[6] - a[3] * a[8]) * i,
      (a[0] * a[8] - a[2] * a[6]) * i, (a[2] * a[3] - a[0] * a[5]) * i,
      (a[3] * a[7] - a[4] * a[6]) * i, (a[1] * a[6] - a[0] * a[7]) * i,
      (a[0] * a[4] - a[1] * a[3]) * i,
  };
  for (float v : inverse)
    if (!std::isfinite(v)) return false;
  for (int k = 0; k < 9; ++k) m[k] = inverse[k];
  return true;
}

void TMatrix3::Transpose() {
  std::swap(m[1], m[3]);
  std::swap(m[2], m[6]);
  std::swap(m[5], m[7]);
}

TMatrix3 TMatrix3::MakeRotationX(float angle) { return Rotation3(0, angle); }
TMatrix3 TMatrix3::MakeRotationY(float angle) { return Rotation3(1, angle); }
TMatrix3 TMatrix3::MakeRotationZ(float angle) { return Rotation3(2, angle); }

TMatrix3 TMatrix3::MakeTranslation(float x, float y) {
  TMatrix3 result;
  result.m[6] = x;
  result.m[7] = y;
  return result;
}

TMatrix3 TMatrix3::MakeScale(float sx, float sy) {
  TMatrix3 result;
  result.m[0] = sx;
  result.m[4] = sy;
  return result;
}

TMatrix4 TMatrix3::ToMatrix4() const {
  TMatrix4 r;
  const float columns[16] = {m[0], m[1], 0, m[2], m[3], m[4], 0, m[5],
                             0,    0,    1, 0,    m[6], m[7], 0, m[8]};
  for (int i = 0; i < 16; ++i) r.m[i] = columns[i];
  return r;
}

TVector3 TMatrix3::Transform(const TVector3& v) const {
  return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
          m[2] * v.x + m[5] * v.y + m[8] * v.z};
}

bool TMatrix3::operator==(const TMatrix3& b) const { return AllEqual(*this, b); }
TMatrix3 TMatrix3::operator+(const TMatrix3& b) const {
  return ElementWise(*this, b, [](float p, float q) { return p + q; });
}
TMatrix3 TMatrix3::operator-(const TMatrix3& b) const {
  return ElementWise(*this, b, [](float p, float q) { return p - q; });
}
TMatrix3 TMatrix3::operator*(const TMatrix3& b) const {
  TMatrix3 result;
  MultiplyColumns<3>(m, b.m, result.m);
  return result;
}
TMatrix3 TMatrix3::operator*(float s) const { return Scaled(*this, s); }

void TMatrix4::Transpose() {
  for (int c = 1; c < 4; ++c)
    for (int r = 0; r < c; ++r) std::swap(m[4 * c + r], m[4 * r + c]);
}

TMatrix4 TMatrix4::MakeRotationX(float angle) { return Rotation4(0, angle); }
TMatrix4 TMatrix4::MakeRotationY(float angle) { return Rotation4(1, angle); }
TMatrix4 TMatrix4::MakeRotationZ(float angle) { return Rotation4(2, angle); }

TMatrix4 TMatrix4::MakeTranslation(float x, float y, float z) {
  TMatrix4 result;
  result.m[12] = x;
  result.m[13] = y;
  result.m[14] = z;
  return result;
}

TMatrix4 TMatrix4::MakeScale(float sx, float sy, float sz) {
  TMatrix4 result;
  result.m[0] = sx;
  result.m[5] = sy;
  result.m[10] = sz;
  return result;
}

TMatrix4 TMatrix4::MakeLookAt(const TVector3& d, const TVector3& up) {
  TVector3 u = up - d * d.Dot(up);
  u.Normalize();
  const TVector3 s = u.Cross(d);
  TMatrix4 r;
  const TVector3 rows[3] = {s, u, d};
  for (int row = 0; row < 3; ++row) {
    r.m[row] = rows[row].x;
    r.m[4 + row] = rows[row].y;
    r.m[8 + row] = rows[row].z;
  }
  return r;
}

TMatrix4 TMatrix4::MakeLookAtAngles(const TVector3& up, float azimuth, float polar) {
  const TVector3 d(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                   std::cos(polar));
  return MakeLookAt(d, up);
}

namespace {
TMatrix4 Perspective(float nearZ, float farZ, float scaleX, float scaleY) {
  TMatrix4 r;
  for (float& v : r.m) v = 0;
  r.m[0] = scaleX;
  r.m[5] = scaleY;
  r.m[10] = farZ / (farZ - nearZ);
  r.m[11] = 1;
  r.m[14] = -nearZ * farZ / (farZ - nearZ);
  return r;
}
}  // namespace

TMatrix4 TMatrix4::MakePerspective(float nearZ, float farZ, float halfExtent) {
  return Perspective(nearZ, farZ, nearZ / halfExtent, nearZ / halfExtent);
}

TMatrix4 TMatrix4::MakePerspectiveSize(float nearZ, float farZ, float width, float height) {
  return Perspective(nearZ, farZ, (nearZ + nearZ) / width, (nearZ + nearZ) / height);
}

bool TMatrix4::operator==(const TMatrix4& b) const { return AllEqual(*this, b); }
TMatrix4 TMatrix4::operator+(const TMatrix4& b) const {
  return ElementWise(*this, b, [](float p, float q) { return p + q; });
}
TMatrix4 TMatrix4::operator-(const TMatrix4& b) const {
  return ElementWise(*this, b, [](float p, float q) { return p - q; });
}
TMatrix4 TMatrix4::operator*(const TMatrix4& b) const {
  TMatrix4 result;
  MultiplyColumns<4>(m, b.m, result.m);
  return result;
}
TVector4 TMatrix4::operator*(const TVector4& v) const {
  TVector4 r;
  float* out[4] = {&r.x, &r.y, &r.z, &r.w};
  for (int row = 0; row < 4; ++row)
    *out[row] = v.x * m[row] + v.y * m[4 + row] + v.z * m[8 + row] + v.w * m[12 + row];
  return r;
}
TMatrix4 TMatrix4::operator*(float s) const { return Scaled(*this, s); }
