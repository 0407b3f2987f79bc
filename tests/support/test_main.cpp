// The main of every test binary. However it is started (ctest, by hand, a debugger), it finds
// no display or sound card: it draws off screen and plays into OpenAL Soft's null device unless
// the environment already says otherwise. A shuffled run names its seed even in brief output,
// so a failure that depends on the order can be repeated with --gtest_random_seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class TSeedPrinter : public testing::EmptyTestEventListener {
  void OnTestIterationStart(const testing::UnitTest& unitTest, int) override {
    if (GTEST_FLAG_GET(shuffle)) std::printf("random seed %d\n", unitTest.random_seed());
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TSeedPrinter);
  return RUN_ALL_TESTS();
}
