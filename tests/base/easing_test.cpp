// The easing table against a reference written apart in Python, and its names and numbers.
#include "base/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "tests/support/support.h"
#include "tests/support/test_paths.h"

namespace {

TEST(Easing, EveryCurveMatchesTheReference) {
  const auto reference =
      testsupport::RunCommand("python3 " + testsupport::SourceDir() + "/tests/base/easing_reference.py");
  ASSERT_EQ(reference.exitCode, 0);
  std::istringstream lines(reference.output);
  int index;
  double t, expected;
  // Counts the samples per curve; the loop alone would also pass if the script printed too little
  // or left out a curve.
  int points[kEaseCount] = {};
  while (lines >> index >> t >> expected) {
    // Both bounds must hold before the index is used, since GetEaseFunction gives null outside the
    // range and points would be overrun.
    ASSERT_GE(index, 0);
    ASSERT_LT(index, kEaseCount);
    EXPECT_NEAR(GetEaseFunction(index)(t), expected, 1e-6) << GetEaseName(index) << " at " << t;
    ++points[index];
  }
  for (int i = 0; i < kEaseCount; ++i) EXPECT_EQ(points[i], 1000) << GetEaseName(i);
}

TEST(Easing, NamesAndNumbers) {
  EXPECT_STREQ(GetEaseName(0), "BackIn");
  EXPECT_STREQ(GetEaseName(15), "LinearIn");
  EXPECT_STREQ(GetEaseName(32), "SineInOut");
  EXPECT_EQ(FindEaseIndex("QuadInOut"), 23);
  EXPECT_EQ(GetEaseFunction(23), &EaseQuadInOut);
  EXPECT_EQ(FindEaseIndex("Bogus"), -1);
  EXPECT_EQ(FindEaseIndex(nullptr), -1);
  // The nearest values on either side of the valid range 0 to kEaseCount - 1.
  for (int outside : {-1, kEaseCount}) {
    EXPECT_EQ(GetEaseFunction(outside), nullptr);
    EXPECT_EQ(GetEaseName(outside), nullptr);
  }
}

TEST(Easing, UndershootsAndJumps) {
  EXPECT_NEAR(GetEaseFunction(0)(0.5), -0.0876975, 1e-12);  // BackIn dips below the start
  EXPECT_EQ(GetEaseFunction(4)(1.0), 1.0);                  // BounceOut lands exactly
  // This curve doesn't start at exactly zero: -2^-11 is about -0.000488.
  EXPECT_NEAR(GetEaseFunction(12)(0.0), -std::pow(2.0, -11), 1e-15);
  // These three curves stay at 0 until t reaches 1, then jump, so 0.999 still gives 0.
  for (int none : {18, 19, 20}) {
    EXPECT_EQ(GetEaseFunction(none)(0.999), 0.0);
    EXPECT_EQ(GetEaseFunction(none)(1.0), 1.0);
  }
}

}  // namespace
