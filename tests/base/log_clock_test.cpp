// The log's time prefix against a wall clock fixed by faketime.
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace {

TEST(LogClock, PrefixShowsTheFakedLocalTime) {
  struct Case {
    const char* wallClock;
    const char* prefix;  // the hour has no leading zero
  };
  const Case cases[] = {{"2026-01-01 14:07:09", "14:07:09."}, {"2026-06-30 09:05:03", "9:05:03."},
                        {"2026-03-01 00:00:59", "0:00:59."}};
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    std::string file = dir.File("messages.log");
    // The faked wall clock stands still (-f without "@"); ticks stay real. ASan must accept the
    // preloaded library.
    std::string command = "TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS=verify_asan_link_order=0 faketime -f " +
                          testsupport::ShellQuote(c.wallClock) + " " + LOG_LINE_WRITER + " " +
                          testsupport::ShellQuote(file) + " hello";
    ASSERT_EQ(testsupport::RunCommand(command).exitCode, 0) << command;
    std::string line = testsupport::ReadFileBytes(file);
    std::string prefix = c.prefix;
    ASSERT_GE(line.size(), prefix.size() + 3 + 8) << line;
    EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
    std::string rest = line.substr(prefix.size());
    EXPECT_TRUE(isdigit(rest[0]) && isdigit(rest[1]) && isdigit(rest[2])) << line;
    EXPECT_EQ(rest.substr(3), ": hello\n");
  }
}

}  // namespace
