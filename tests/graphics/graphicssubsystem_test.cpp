/*
 * Checks that BlendFactorFromNumber turns sample numbers into their factors, 5 into kBlendSrcAlpha
 * for one, and gives kBlendZero just past either end, at -1 and 12.
 */
#include "graphics/graphicssubsystem.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(BlendFactor, NumbersOutsideTheTableAreZero) {
  const std::pair<int, TBlendFactor> cases[] = {{-1, kBlendZero}, {0, kBlendZero}, {1, kBlendZero},
                                               {2, kBlendOne}, {5, kBlendSrcAlpha}, {6, kBlendOneMinusSrcAlpha},
                                               {11, kBlendSrcAlphaSaturate}, {12, kBlendZero}};
  for (auto [number, factor] : cases) EXPECT_EQ(BlendFactorFromNumber(number), factor) << number;
}

}  // namespace
