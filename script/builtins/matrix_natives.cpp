// The natives of mat3 and mat4 (column-major floats: element (r, c) is c × n + r) and their
// member lists.
#include "base/matrix.h"
#include "graphics/orthomatrix.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/value_natives.h"
#include "script/frontend/script_failures.h"

#include <algorithm>

namespace {

// Implements matrix arithmetic for scripts as plain functions that write their value through a
// leading result pointer, and publishes them in two method lists that pair each address with its
// script signature. The mat4 functions lean on the base layer's TMatrix4, while mat3 has just this
// bare struct and its own product. Compound assignments reuse the plain operations with the left
// operand as the result, so an operation has to finish computing before it stores. Division goes
// through Inverse.
struct M3 {
  float m[9];
};
// Nine, sixteen and four floats with no padding: 9 × 4 = 36, 16 × 4 = 64 and 4 × 4 = 16 bytes. An
// extra member or stricter alignment would shift what scripts hold in memory.
static_assert(sizeof(M3) == 36 && sizeof(TMatrix4) == 64 && sizeof(TVector4) == 16, "the script layouts");

// Gives the zero matrix, not the identity.
void Mat3Init(M3* result) { *result = {}; }
// The last diagonal element stays 1, so the third component passes through: Scale(10, 20) takes
// (2, 3, 1) to (20, 60, 1).
void Mat3Scale(M3* result, float x, float y) { *result = {{x, 0, 0, 0, y, 0, 0, 0, 1}}; }
void Mat3Mul(float* result, const M3* m, const float* v) {
  // The product is built aside because result may be the same memory as v; writing in place would
  // feed finished components into later rows.
  float made[3];
  // A row is spread over the columns in steps of three: r = 1 reads elements 1, 4 and 7.
  for (int r = 0; r < 3; ++r) made[r] = m->m[r] * v[0] + m->m[3 + r] * v[1] + m->m[6 + r] * v[2];
  std::memcpy(result, made, sizeof made);
}

// All sixteen elements become zero, as with Mat3Init; a script that wants an identity can use
// Scale(1, 1, 1).
void Mat4Init(TMatrix4* result) {
  for (float& element : result->m) element = 0;
}
void Mat4Scale(TMatrix4* result, float x, float y, float z) { *result = TMatrix4::MakeScale(x, y, z); }
void Mat4Translate(TMatrix4* result, float x, float y, float z) { *result = TMatrix4::MakeTranslation(x, y, z); }

// A column outside 0 to 3 would read or write past the matrix.
void Mat4Index(TVector4* result, const TMatrix4* m, int32_t i) {
  // The unsigned cast lets one comparison cover both ends: -1 becomes 4294967295 and fails as 4
  // does. Column 2 reads elements 8 to 11.
  if (static_cast<uint32_t>(i) >= 4) rangecheck_fail();
  *result = {m->m[4 * i], m->m[4 * i + 1], m->m[4 * i + 2], m->m[4 * i + 3]};
}
void Mat4Newindex(TMatrix4* m, int32_t i, const TVector4* column) {
  if (static_cast<uint32_t>(i) >= 4) rangecheck_fail();
  // Taking the four values out first keeps the store right even if column points into m.
  const float values[] = {column->x, column->y, column->z, column->w};
  std::copy(values, values + 4, &m->m[4 * i]);
}

void Mat4MulVector(TVector4* result, const TMatrix4* m, const TVector4* v) { *result = *m * *v; }
// The base layer's product applies its left operand first: b × a there is a · b.
void Mat4Mul(TMatrix4* result, const TMatrix4* a, const TMatrix4* b) { *result = *b * *a; }
void Mat4Add(TMatrix4* result, const TMatrix4* a, const TMatrix4* b) { *result = *a + *b; }
void Mat4Sub(TMatrix4* result, const TMatrix4* a, const TMatrix4* b) { *result = *a - *b; }

/// The adjugate over the determinant, in single precision; a singular matrix gives infinities
/// or NaN, as its division by zero does. The expansion reads the 16 floats as rows of four;
/// the inverse of the transpose is the transpose of the inverse, so it serves columns alike.
TMatrix4 Inverse(const TMatrix4& matrix) {
  const float* a = matrix.m;
  // 2x2 determinants of the first two rows (s) and of the last two (c).
  const float s0 = a[0] * a[5] - a[4] * a[1];
  const float s1 = a[0] * a[6] - a[4] * a[2];
  const float s2 = a[0] * a[7] - a[4] * a[3];
  const float s3 = a[1] * a[6] - a[5] * a[2];
  const float s4 = a[1] * a[7] - a[5] * a[3];
  const float s5 = a[2] * a[7] - a[6] * a[3];
  // Each c pairs with the s whose index makes the sum 5, and the two then cover all four positions
  // of a row: s0 uses positions 0 and 1, c5 uses 2 and 3.
  const float c5 = a[10] * a[15] - a[14] * a[11];
  const float c4 = a[9] * a[15] - a[13] * a[11];
  const float c3 = a[9] * a[14] - a[13] * a[10];
  const float c2 = a[8] * a[15] - a[12] * a[11];
  const float c1 = a[8] * a[14] - a[12] * a[10];
  const float c0 = a[8] * a[13] - a[12] * a[9];
  // The sum in brackets is the determinant. For the diagonal 2, 4, 5, 1 only s0 = 8 and c5 = 5
  // count, giving 40, so m[0] becomes 4 × 5 / 40 = 0.5.
  const float inverse = 1.0f / (s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
  TMatrix4 r;
  // In each group of four results the first two combine c terms with elements 0 to 7, and the last
  // two combine s terms with elements 8 to 15.
  r.m[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * inverse;
  r.m[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inverse;
  r.m[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * inverse;
  r.m[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inverse;
  r.m[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inverse;
  r.m[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * inverse;
  r.m[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inverse;
  r.m[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * inverse;
  r.m[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * inverse;
  r.m[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inverse;
  r.m[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * inverse;
  r.m[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inverse;
  r.m[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inverse;
  r.m[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * inverse;
  r.m[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inverse;
  r.m[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * inverse;
  return r;
}
// With the left operand applied first, this is a times the inverse of b, in that order. A scale by
// 6 divided by a scale by 2 gives a scale by 3.
void Mat4Div(TMatrix4* result, const TMatrix4* a, const TMatrix4* b) { *result = Inverse(*b) * *a; }

// Here a is both an operand and the result, which works because the product is a complete
// temporary before the assignment.
void Mat4MulAssign(TMatrix4* a, const TMatrix4* b) { Mat4Mul(a, a, b); }
void Mat4AddAssign(TMatrix4* a, const TMatrix4* b) { Mat4Add(a, a, b); }
void Mat4SubAssign(TMatrix4* a, const TMatrix4* b) { Mat4Sub(a, a, b); }
void Mat4DivAssign(TMatrix4* a, const TMatrix4* b) { Mat4Div(a, a, b); }

// The edges are regrouped by axis, and w and h go on unchanged, not added to x and y: Ortho(0, 0,
// 1920, 1080) calls OrthoMatrix(0, 1920, 0, 1080).
void Mat4Ortho(TMatrix4* result, float x, float y, float w, float h) { *result = OrthoMatrix(x, w, y, h); }

}  // namespace

// The leading result pointer of a native is not among the listed parameters; the result type
// stands for it. An address carries no signature, so a changed function needs its record changed
// by hand.
const NativeMethodRecord kMat3Methods[] = {
    {"Init", 1, Address(&Mat3Init), kTcMat3, {}, 0, 1},
    {"Scale", 1, Address(&Mat3Scale), kTcMat3, {{"x", kTcFloat}, {"y", kTcFloat}}, 0, 1},
    {"Mul", 0, Address(&Mat3Mul), kTcVec3, {{"m", kTcMat3}, {"v", kTcVec3}}, 0, 0},
    {}};
// The two Mul records are told apart by their second parameter, vec4 or mat4. Records that modify
// their matrix take it as ref mat4 and return void.
const NativeMethodRecord kMat4Methods[] = {
    {"Init", 1, Address(&Mat4Init), kTcMat4, {}, 0, 1},
    {"Scale", 1, Address(&Mat4Scale), kTcMat4, {{"x", kTcFloat}, {"y", kTcFloat}, {"z", kTcFloat}}, 0, 1},
    {"Translate", 1, Address(&Mat4Translate), kTcMat4, {{"x", kTcFloat}, {"y", kTcFloat}, {"z", kTcFloat}}, 0, 1},
    {"Index", 0, Address(&Mat4Index), kTcVec4, {{"m", kTcMat4}, {"i", kTcInt}}, 0, 1},
    {"Newindex", 0, Address(&Mat4Newindex), kTcVoid, {{"m", kTcRefMat4}, {"i", kTcInt}, {"val", kTcVec4}}, 0, 1},
    {"Mul", 0, Address(&Mat4MulVector), kTcVec4, {{"m", kTcMat4}, {"v", kTcVec4}}, 0, 0},
    {"Mul", 0, Address(&Mat4Mul), kTcMat4, {{"a", kTcMat4}, {"b", kTcMat4}}, 0, 0},
    {"Add", 0, Address(&Mat4Add), kTcMat4, {{"a", kTcMat4}, {"b", kTcMat4}}, 0, 0},
    {"Sub", 0, Address(&Mat4Sub), kTcMat4, {{"a", kTcMat4}, {"b", kTcMat4}}, 0, 0},
    {"Div", 0, Address(&Mat4Div), kTcMat4, {{"a", kTcMat4}, {"b", kTcMat4}}, 0, 0},
    {"MulAssign", 0, Address(&Mat4MulAssign), kTcVoid, {{"a", kTcRefMat4}, {"b", kTcMat4}}, 0, 0},
    {"AddAssign", 0, Address(&Mat4AddAssign), kTcVoid, {{"a", kTcRefMat4}, {"b", kTcMat4}}, 0, 0},
    {"SubAssign", 0, Address(&Mat4SubAssign), kTcVoid, {{"a", kTcRefMat4}, {"b", kTcMat4}}, 0, 0},
    {"DivAssign", 0, Address(&Mat4DivAssign), kTcVoid, {{"a", kTcRefMat4}, {"b", kTcMat4}}, 0, 0},
    {"Ortho", 1, Address(&Mat4Ortho), kTcMat4, {{"x", kTcFloat}, {"y", kTcFloat}, {"w", kTcFloat}, {"h", kTcFloat}}, 0, 1},
    {}};
