// Tests of vectors and matrices, with products and inverses checked against numpy.
#include "base/matrix.h"

#include "tests/base/geometry_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

constexpr float kPi = 3.14159265358979f;

void ExpectNear(const TVector3& v, const TVector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(v.x, expected.x, tolerance);
  EXPECT_NEAR(v.y, expected.y, tolerance);
  EXPECT_NEAR(v.z, expected.z, tolerance);
}

// Compares 9 or 16 elements, depending on the size of the array in M. A braced list can't tell the
// compiler what M is, so calls with one go to the vector overload above.
template <typename M>
void ExpectNear(const M& a, const M& b, float tolerance = 1e-5f) {
  for (size_t i = 0; i < sizeof a.m / sizeof a.m[0]; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

TEST(Vector3, LengthNormalizeProjectCross) {
  // 9 + 16 + 144 = 169, so the length is exactly 13.
  TVector3 v(3, 4, 12);
  EXPECT_FLOAT_EQ(v.Length(), 13);
  v.Normalize();
  ExpectNear(v, {3.0f / 13, 4.0f / 13, 12.0f / 13});
  TVector3 zero;
  zero.Normalize();
  EXPECT_EQ(zero, TVector3());  // not NaN

  // The argument is projected onto the vector the method is called on: 2 * 5 / (2 * 2) = 2.5 times
  // (2, 0, 0) is (5, 0, 0). A zero vector has no direction and gives zero, not 0 / 0.
  ExpectNear(TVector3(2, 0, 0).Project({5, 7, -1}), {5, 0, 0});
  EXPECT_EQ(TVector3().Project({5, 7, -1}), TVector3());
  EXPECT_EQ(TVector3(1, 0, 0).Cross({0, 1, 0}), TVector3(0, 0, 1));
  EXPECT_EQ(TVector3(0, 1, 0).Cross({1, 0, 0}), TVector3(0, 0, -1));
  EXPECT_FLOAT_EQ(TVector3(1, 2, 3).Dot({4, -5, 6}), 12);
  EXPECT_EQ(TVector3(1, 2, 3) / 2.0f, TVector3(0.5f, 1, 1.5f));
  EXPECT_EQ(2.0f * TVector3(1, 2, 3), TVector3(2, 4, 6));
  EXPECT_FALSE(TVector3(NAN, 0, 0) == TVector3(NAN, 0, 0));
}

TEST(Vector3, RotationsAgreeWithTheMatrixForms) {
  const float a = 0.7f;
  const TVector3 start(1, -2, 3);
  struct Case {
    void (TVector3::*rotate)(float);
    TMatrix3 (*make)(float);
    float matrixAngle;  // the vector forms about x and y turn the other way round
  };
  const Case cases[] = {{&TVector3::RotateX, &TMatrix3::MakeRotationX, -a},
                        {&TVector3::RotateY, &TMatrix3::MakeRotationY, -a},
                        {&TVector3::RotateZ, &TMatrix3::MakeRotationZ, a}};
  for (const auto& c : cases) {
    TVector3 v = start;
    (v.*c.rotate)(a);
    ExpectNear(v, c.make(c.matrixAngle).Transform(start));
  }
  TVector3 x(1, 0, 0);
  // A positive quarter turn about z takes +x to +y.
  x.RotateZ(kPi / 2);
  ExpectNear(x, {0, 1, 0});
}

TEST(Matrix3, ProductAppliesTheLeftMatrixFirst) {
  const float a = 0.5f;
  const TMatrix3 m = TMatrix3::MakeTranslation(10, 20) * TMatrix3::MakeRotationZ(a);
  const TVector3 p(3, -1, 1);
  // The point (3, -1) moved by (10, 20). The translation is the left factor, so the rotation must
  // act on this already moved point.
  const TVector3 translated(13, 19, 1);
  ExpectNear(m.Transform(p), TMatrix3::MakeRotationZ(a).Transform(translated), 1e-4f);
  ExpectNear(p * m, m.Transform(p));
  TVector3 q = p;
  q *= m;
  ExpectNear(q, m.Transform(p));

  TMatrix3 inPlace = TMatrix3::MakeTranslation(10, 20);
  inPlace *= TMatrix3::MakeRotationZ(a);
  EXPECT_EQ(inPlace, m);
  TMatrix3 self = m;
  self *= self;  // aliasing must not change the result
  EXPECT_EQ(self, m * m);

  // The third component of 1 is what lets the translation act on the point.
  EXPECT_EQ(TMatrix3::MakeTranslation(3, 4).Transform({1, 0, 1}), TVector3(4, 4, 1));
}

TEST(Matrix3, InvertAndItsSingularCase) {
  TMatrix3 identity;
  EXPECT_TRUE(identity.Invert());
  EXPECT_EQ(identity, TMatrix3());
  TMatrix3 scale = TMatrix3::MakeScale(2, 4);
  EXPECT_TRUE(scale.Invert());
  EXPECT_EQ(scale, TMatrix3::MakeScale(0.5f, 0.25f));

  // The second matrix is singular only in float: its determinant of 1e-60 is too small for the
  // type and becomes 0.
  const TMatrix3 singulars[] = {TMatrix3::MakeScale(0, 1), TMatrix3::MakeScale(1e-30f, 1e-30f)};
  for (const TMatrix3& s : singulars) {
    TMatrix3 m = s;
    EXPECT_FALSE(m.Invert());
    EXPECT_EQ(m, s);  // unchanged, no inf or NaN
  }
  TMatrix3 rows;  // rows 0 and 1 equal
  // The first two elements of each group of three are equal, so the determinant is 1 * (18 - 21) -
  // 1 * (18 - 21) + 5 * (6 - 6) = 0. Such small whole numbers leave no rounding error that could
  // hide it.
  const float elements[9] = {1, 1, 5, 2, 2, 7, 3, 3, 9};
  std::memcpy(rows.m, elements, sizeof elements);
  EXPECT_FALSE(rows.Invert());
}

TEST(Matrix3, ElementWiseTransposeAndToMatrix4) {
  TMatrix3 m;
  // Each element holds its own index, so a value shows where it came from: after transposing,
  // element 1 holds 3 and element 7 holds 5.
  for (int i = 0; i < 9; ++i) m.m[i] = float(i);
  TMatrix3 t = m;
  t.Transpose();
  EXPECT_EQ(t.m[1], 3);
  EXPECT_EQ(t.m[6], 2);
  EXPECT_EQ(t.m[7], 5);
  t.Transpose();
  EXPECT_EQ(t, m);
  EXPECT_EQ((m + m), 2.0f * m);
  // A default matrix is the identity, so the zero matrix is written as a difference.
  EXPECT_EQ((m - m) * 5.0f, TMatrix3() - TMatrix3());
  TMatrix3 acc = m;
  acc += m;
  acc -= m;
  acc *= 1.0f;
  EXPECT_EQ(acc, m);
  // NaN is unequal to itself, so a matrix holding one must not equal even itself; comparing the
  // raw bytes would get this wrong.
  m.m[4] = NAN;
  EXPECT_FALSE(m == m);

  // The 2D translation moves from the third group of the 3x3 matrix to elements 12 and 13. Element
  // 10 is 1, which carries z through.
  const TMatrix4 four = TMatrix3::MakeTranslation(5, 6).ToMatrix4();
  EXPECT_EQ(four.m[12], 5);
  EXPECT_EQ(four.m[13], 6);
  EXPECT_EQ(four.m[10], 1);
  EXPECT_EQ(four.m[14], 0);
  // z passes through unchanged, x and y as in 2D.
  const TMatrix3 r = TMatrix3::MakeRotationZ(0.3f) * TMatrix3::MakeTranslation(-2, 7);
  const TVector4 v = r.ToMatrix4() * TVector4{1, 2, 9, 1};
  // The 1 here plays the part that w plays in the 4x4 form, while the 9 in z above must have no
  // effect on x and y.
  const TVector3 expected = r.Transform({1, 2, 1});
  EXPECT_FLOAT_EQ(v.x, expected.x);
  EXPECT_FLOAT_EQ(v.y, expected.y);
  EXPECT_EQ(v.z, 9);
  EXPECT_FLOAT_EQ(v.w, 1);
}

TEST(Matrix4, TranslationScaleRotationAndProduct) {
  // (1, 1, 1) is scaled to (2, 3, 4) and then moved to (3, 5, 7). The other order would give (4,
  // 9, 16).
  const TMatrix4 m = TMatrix4::MakeScale(2, 3, 4) * TMatrix4::MakeTranslation(1, 2, 3);
  const TVector4 v = m * TVector4{1, 1, 1, 1};
  EXPECT_EQ(v, (TVector4{3, 5, 7, 1}));  // scaled first, then moved
  const TVector4 r = TMatrix4::MakeRotationZ(kPi / 2) * TVector4{1, 0, 0, 1};
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, 1, 1e-6);
  // The 4x4 rotations carry the 3x3 ones.
  const TMatrix4 rx = TMatrix4::MakeRotationX(0.4f), ry = TMatrix4::MakeRotationY(0.4f);
  // Element row * 3 + column of the small matrix sits at row * 4 + column of the large one: 5 is
  // row 1, column 2 and becomes 6, and 6 is row 2, column 0 and becomes 8.
  EXPECT_EQ(rx.m[6], TMatrix3::MakeRotationX(0.4f).m[5]);
  EXPECT_EQ(ry.m[8], TMatrix3::MakeRotationY(0.4f).m[6]);
  EXPECT_EQ(rx.m[15], 1);

  TMatrix4 t = m;
  t.Transpose();
  // Element 12 of m is 1 and element 3 is 0, so a transpose that does nothing would fail here.
  EXPECT_EQ(t.m[3], m.m[12]);
  EXPECT_EQ(t.m[14], m.m[11]);
  t.Transpose();
  EXPECT_EQ(t, m);
  TMatrix4 self = m;
  self *= self;
  EXPECT_EQ(self, m * m);
  EXPECT_EQ(TMatrix4::MakeIdentity() * 3.0f, 3.0f * TMatrix4());
  EXPECT_EQ(m + m - m, m);
}

TEST(Matrix4, PerspectiveMapsNearToZeroAndFarToOne) {
  struct Case {
    TMatrix4 matrix;
    float nearZ, farZ, scaleX, scaleY;
  };
  // In the size form the scales are 2 * 2 / 8 = 0.5 for x and 2 * 2 / 4 = 1 for y.
  const Case cases[] = {{TMatrix4::MakePerspective(2, 50, 4), 2, 50, 0.5f, 0.5f},
                        {TMatrix4::MakePerspectiveSize(2, 50, 8, 4), 2, 50, 0.5f, 1.0f}};
  for (const auto& c : cases) {
    for (float z : {c.nearZ, c.farZ}) {
      const TVector4 v = c.matrix * TVector4{1, 1, z, 1};
      // w takes the depth, so depth 0 to 1 appears only after dividing by w. x and y are compared
      // before that division and so are the same for both depths.
      EXPECT_FLOAT_EQ(v.w, z);
      EXPECT_NEAR(v.z / v.w, z == c.nearZ ? 0 : 1, 1e-6);
      EXPECT_FLOAT_EQ(v.x, c.scaleX);
      EXPECT_FLOAT_EQ(v.y, c.scaleY);
    }
  }
}

TEST(Matrix4, LookAtRowsAreTheFrame) {
  // Up is made normal to the direction; the direction goes to +z, up to +y, the side to +x.
  const TMatrix4 m = TMatrix4::MakeLookAt({1, 0, 0}, {0.5f, 0, 1});
  struct Case {
    TVector4 in, out;
  };
  // The up vector (0.5, 0, 1) loses its part along the direction (1, 0, 0) and becomes (0, 0, 1),
  // which leaves +y for the side. The last case checks that w passes through.
  const Case cases[] = {{{1, 0, 0, 0}, {0, 0, 1, 0}}, {{0, 0, 1, 0}, {0, 1, 0, 0}},
                        {{0, 1, 0, 0}, {1, 0, 0, 0}}, {{0, 0, 0, 1}, {0, 0, 0, 1}}};
  for (const auto& c : cases) EXPECT_EQ(m * c.in, c.out);

  const TMatrix4 angles = TMatrix4::MakeLookAtAngles({0, 0, 1}, kPi / 2, kPi / 2);  // toward +y
  const TVector4 forward = angles * TVector4{0, 1, 0, 0};
  EXPECT_NEAR(forward.z, 1, 1e-6);
  const TVector4 up = angles * TVector4{0, 0, 1, 0};
  EXPECT_NEAR(up.y, 1, 1e-6);
}

// Random well-conditioned matrices: the identity times 3 plus entries in -1..1.
template <int N>
std::vector<float> RandomMatrices(std::mt19937& rng, int count) {
  std::uniform_real_distribution<float> entry(-1, 1);
  std::vector<float> values(size_t(count) * N * N);
  for (size_t i = 0; i < values.size(); ++i) {
    const int element = int(i % (N * N));
    // Diagonal elements are the multiples of N + 1: 0, 4 and 8 for N = 3, and 0, 5, 10 and 15 for
    // N = 4. They end up between 2 and 4.
    values[i] = entry(rng) + (element % (N + 1) == 0 ? 3.0f : 0.0f);
  }
  return values;
}

// Reads raw doubles in the machine's byte order. The reference answers in double although its
// input is written as float, so its own rounding stays far below the tolerance.
std::vector<double> ReadDoubles(const std::string& path) {
  const std::string bytes = testsupport::ReadFileBytes(path);
  std::vector<double> values(bytes.size() / sizeof(double));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
  return values;
}

void WriteFloats(const std::string& path, const std::vector<float>& values) {
  testsupport::WriteFileBytes(path, std::string(reinterpret_cast<const char*>(values.data()),
                                                values.size() * sizeof(float)));
}

// Counts results further than 1e-5 (relative beyond magnitude 1) from numpy's.
int CountDisagreements(const std::vector<float>& ours, const std::vector<double>& reference) {
  int bad = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    // A reference of 200 allows 0.002, and one of 0.01 still allows 0.00001.
    const double tolerance = 1e-5 * std::max(1.0, std::fabs(reference[i]));
    // Written as a negated <= so that NaN, for which every such comparison is false, counts as a
    // disagreement.
    if (!(std::fabs(ours[i] - reference[i]) <= tolerance)) {
      // Only the first five are reported one by one; the rest are just counted.
      if (bad++ < 5) ADD_FAILURE() << "value " << i << ": " << ours[i] << " vs numpy " << reference[i];
    }
  }
  return bad;
}

template <typename M>
void CheckProductsAgainstNumpy() {
  constexpr int N = sizeof(M::m) / sizeof(float) == 9 ? 3 : 4;
  constexpr int kCases = 100000;
  // A fixed seed gives the same matrices on each run, so a failure can be repeated.
  std::mt19937 rng(N);
  const std::vector<float> a = RandomMatrices<N>(rng, kCases), b = RandomMatrices<N>(rng, kCases);
  std::vector<float> pairs, ours;
  pairs.reserve(a.size() * 2);
  ours.reserve(a.size());
  for (int c = 0; c < kCases; ++c) {
    M ma, mb;
    std::memcpy(ma.m, &a[size_t(c) * N * N], sizeof ma.m);
    std::memcpy(mb.m, &b[size_t(c) * N * N], sizeof mb.m);
    // The script reads pairs: all elements of the left matrix, then all of the right, which makes
    // 18 floats per case for N = 3.
    pairs.insert(pairs.end(), ma.m, ma.m + N * N);
    pairs.insert(pairs.end(), mb.m, mb.m + N * N);
    const M product = ma * mb;
    ours.insert(ours.end(), product.m, product.m + N * N);
  }
  testsupport::TempDir dir;
  WriteFloats(dir.File("in"), pairs);
  ASSERT_TRUE(RunGeometryReference({"matrix-product", std::to_string(N), dir.File("in"), dir.File("out")}));
  const std::vector<double> reference = ReadDoubles(dir.File("out"));
  // Must stop here on a mismatch, because the comparison reads the reference at each index of
  // ours.
  ASSERT_EQ(reference.size(), ours.size());
  EXPECT_EQ(CountDisagreements(ours, reference), 0);
}

TEST(MatrixReference, Matrix3ProductsAgreeWithNumpy) { CheckProductsAgainstNumpy<TMatrix3>(); }
TEST(MatrixReference, Matrix4ProductsAgreeWithNumpy) { CheckProductsAgainstNumpy<TMatrix4>(); }

TEST(MatrixReference, InversesAgreeWithNumpy) {
  constexpr int kCases = 100000;
  std::mt19937 rng(7);
  const std::vector<float> input = RandomMatrices<3>(rng, kCases);
  std::vector<float> ours;
  for (int c = 0; c < kCases; ++c) {
    TMatrix3 m;
    std::memcpy(m.m, &input[size_t(c) * 9], sizeof m.m);
    // Each matrix must be invertible, so a refusal is a failure and not a case to skip.
    ASSERT_TRUE(m.Invert());
    ours.insert(ours.end(), m.m, m.m + 9);
  }
  testsupport::TempDir dir;
  WriteFloats(dir.File("in"), input);
  ASSERT_TRUE(RunGeometryReference({"matrix-inverse", dir.File("in"), dir.File("out")}));
  const std::vector<double> reference = ReadDoubles(dir.File("out"));
  ASSERT_EQ(reference.size(), ours.size());
  EXPECT_EQ(CountDisagreements(ours, reference), 0);
}

}  // namespace
