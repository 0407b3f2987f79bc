/*
 * Runs real programs through Execute and ExecuteWithOutput and compares the result, the output and
 * the log with a shell run or with fixed expectations. SplitCommandLine is checked on its own,
 * from a table of lines and their arguments. The ProcessTest fixture captures the log for the
 * length of a test, so a failure can be judged by its logged text as well as by the -1 it returns.
 */
#include "base/process.h"

#include "base/clock.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(SplitCommandLine, BlanksAndQuotesOnly) {
  struct Case {
    const wchar_t* line;
    std::vector<std::string> arguments;
  };
  // Each space outside quotes ends an argument, so two in a row leave an empty one between them,
  // and an empty line still gives one. Quotes vanish without splitting: x"y z"w is one argument. A
  // tab does not separate, and a backslash stays as text without shielding the quote after it.
  const Case cases[] = {
      {L"ls -l \"my dir\"", {"ls", "-l", "my dir"}},
      {L"a  b", {"a", "", "b"}},
      {L" a ", {"", "a", ""}},
      {L"", {""}},
      {L"x\"y z\"w", {"xy zw"}},
      {L"tab\there \\\"q", {"tab\there", "\\q"}},
      {L"caf\u00e9 \"\u65e5 \u672c\"", {"caf\xC3\xA9", "\xE6\x97\xA5 \xE6\x9C\xAC"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << ToUTF8(c.line);
}

// Failures are logged; the fixture keeps the lines to check what was said.
class ProcessTest : public testing::Test {
protected:
  std::string Log() { return log_.Bytes(); }
  testsupport::TLogCapture log_;
};

TEST_F(ProcessTest, OutputMatchesTheProgramRunByTheShell) {
  // The old text shows that the call replaces the string instead of appending to it.
  std::string output = "old";
  EXPECT_EQ(ExecuteWithOutput(L"printf \"%s-%s|\" a \"b c\" \u00fc", output), 0);
  EXPECT_EQ(output, testsupport::RunCommand("printf '%s-%s|' a 'b c' \xC3\xBC").output);
  EXPECT_EQ(Log(), "");
}

TEST_F(ProcessTest, OutputIsCutAt4096BytesAndTheCutIsLogged) {
  std::string output;
  EXPECT_EQ(ExecuteWithOutput(L"seq 1 3000", output), 0);
  // The numbers 1 to 3000 with their line ends make 18 + 270 + 3600 + 10005 = 13893 bytes. The log
  // line names that total, so output past the cut must still be read and counted.
  std::string whole = testsupport::RunCommand("seq 1 3000").output;
  ASSERT_GT(whole.size(), 4096u);
  EXPECT_EQ(output, whole.substr(0, 4096));
  EXPECT_NE(Log().find("Output of seq 1 3000 cut at 4096 of " + std::to_string(whole.size()) + " bytes"),
            std::string::npos)
      << Log();
}

TEST_F(ProcessTest, FailuresAreReportedAndLogged) {
  struct Case {
    const wchar_t* line;
    std::string logged;
    std::string output;
  };
  // What a program writes to its error stream counts as output too, hence "bad". In the last case
  // $$ is the shell's own process id, so the shell kills itself.
  const Case cases[] = {
      {L"no-such-program-quenvaline", "not started", ""},
      {L"sh -c \"echo bad >&2; exit 3\"", "failed with exit status 3", "bad\n"},
      {L"sh -c \"kill -9 $$\"", "ended by signal 9", ""},
  };
  for (const Case& c : cases) {
    std::string output = "old";
    EXPECT_EQ(ExecuteWithOutput(c.line, output), -1) << ToUTF8(c.line);
    EXPECT_EQ(output, c.output) << ToUTF8(c.line);
    EXPECT_EQ(Execute(c.line), -1) << ToUTF8(c.line);
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
  }
  EXPECT_EQ(Execute(L"true"), 0);
}

// A finished child of someone else must neither end the wait early nor be reaped by it.
TEST_F(ProcessTest, ExecuteWaitsForItsOwnChild) {
  pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) _exit(7);
  SleepMs(50);  // let it finish first
  TStopWatch watch;
  EXPECT_EQ(Execute(L"sleep 0.3"), 0);
  EXPECT_GE(watch.Time(), 290);
  int status = 0;
  // waitpid gives the child's id only if nobody has reaped it yet; otherwise it would return -1
  // and the status 7 would be lost.
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
