/*
 * Runs the atlastool program as a separate process and compares what it prints and its exit code,
 * so the program has to be built before these tests run.
 */
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// For calls that should succeed: a nonzero exit code is recorded as a failure, but the output is
// still returned for comparison.
std::string AtlasTool(const std::string& arguments) {
  const auto result =
      testsupport::RunCommand(testsupport::BinaryDir() + "/graphics/tools/atlastool " + arguments);
  EXPECT_EQ(result.exitCode, 0) << arguments;
  return result.output;
}

TEST(AtlasTool, PrintsTheTilesOfAWidePicture) {
  // Each texture is exactly as large as its tile, so needed and used size agree: 12008000 / 1024
  // gives 11726 KB, rounded down, at 100 %.
  EXPECT_EQ(AtlasTool("--page-size 2048 3000x1000"),
            "picture 3000 x 1000: 2 parts, 12008000 bytes\n"
            "part 1: page 0, texture 2046 x 1000, page rectangle (0, 0)-(2046, 1000), "
            "source (0, 0)-(2046, 1000), borderFlags 2\n"
            "part 2: page 1, texture 956 x 1000, page rectangle (0, 0)-(956, 1000), "
            "source (2044, 0)-(3000, 1000), borderFlags 1\n"
            "Total Number Of Used Textures: 2 (Unused: 0)\n"
            "Total Needed Texture Size: 11726 KB\n"
            "Total Used Texture Size: 11726 KB\n"
            "Average Fill Ratio: 100 %\n"
            "\n");
}

TEST(AtlasTool, PrintsTheStatisticsOfAHalfFilledPage) {
  EXPECT_EQ(AtlasTool("--page 1024x1024:524288"),
            "Total Number Of Used Textures: 1 (Unused: 0)\n"
            "Total Needed Texture Size: 4096 KB\n"
            "Total Used Texture Size: 2048 KB\n"
            "Average Fill Ratio: 50 %\n"
            "\n");
}

TEST(AtlasTool, RejectsBadSizes) {
  // RunCommand is called directly because AtlasTool would report the expected exit code 2 as a
  // failure.
  for (const char* arguments : {"0x10", "10x", "--page 10x10", "--page-size 1 5x5", "abc"})
    EXPECT_EQ(testsupport::RunCommand(testsupport::BinaryDir() + "/graphics/tools/atlastool " +
                                      std::string(arguments) + " 2>/dev/null")
                  .exitCode,
              2)
        << arguments;
}

}  // namespace
