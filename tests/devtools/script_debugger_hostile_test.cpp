// An editor that sends what no editor should: the debugger answers as it must and goes on.
#include "tests/devtools/debug_session.h"
#include "tests/support/log_capture.h"

#include <chrono>

namespace {

using testsupport::DebugSession;
using testsupport::Frame;

class HostileEditor : public DebugSession {};

std::string ManyBreakpoints(const char* file, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += std::string(file) + ";" + std::to_string(i) + ";";
  return list;
}

TEST_F(HostileEditor, BreakpointListsOfAnyShape) {
  const struct {
    const char* name;
    std::vector<Frame> frames;
    // The number kept once the frames have been handled. Duplicates count: "a;1;a;1;" makes two,
    // and one removal leaves one.
    int64_t count;
    // Line and file of breakpoints that must be there, a sample in the large case. A line that
    // isn't a plain number that fits is kept as 0, as are "five", 99999999999 and " 7", while -3
    // stays -3.
    std::vector<std::pair<int, const char*>> set;
  } cases[] = {
      {"odd token count: the last file gets line 0", {{"LSET", "(8,12);5;(8,13)"}}, 2, {{5, "(8,12)"}, {0, "(8,13)"}}},
      {"lines that are not numbers", {{"LSET", "(8,12);five;a;-3;b;99999999999;c; 7;"}}, 4, {{0, "(8,12)"}, {-3, "a"}, {0, "b"}, {0, "c"}}},
      {"empty tokens count", {{"LSET", ";;x;;"}}, 2, {{0, ""}, {0, "x"}}},
      {"unknown ones removed", {{"LSET", "a;1;"}, {"LDEL", "a;2;b;1;;;a"}}, 1, {{1, "a"}}},
      {"twice set, once removed", {{"LSET", "a;1;a;1;"}, {"LDEL", "a;1;"}}, 1, {{1, "a"}}},
      {"case matters", {{"LSET", "A;1;"}, {"LDEL", "a;1;"}}, 1, {{1, "A"}}},
      {"100,000 set, 100,000 unknown removed", {{"LSET", ManyBreakpoints("(8,12)", 100000)}, {"LDEL", ManyBreakpoints("(8,13)", 100000)}}, 100000, {{99999, "(8,12)"}}},
      {"100,000 set and removed", {{"LSET", ManyBreakpoints("(8,12)", 100000)}, {"LDEL", ManyBreakpoints("(8,12)", 100000)}}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // Taken after Reset, so that its cost stays out of the measured time.
    const auto started = std::chrono::steady_clock::now();
    Start(c.frames);
    // That 100,000 of them take no quadratic work is a time here: DevtoolsTimedChecks of
    // scripts/test --long checks it.
    if (testsupport::TimedChecks()) {
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(testsupport::ScaledMs(5000)));
    }
    EXPECT_EQ(debugger_->GetBreakpoints().Count(), c.count);
    for (const auto& [line, file] : c.set) EXPECT_TRUE(debugger_->GetBreakpoints().Has(line, file)) << file << ":" << line;
  }
}

// An editor that set breakpoints without end once took 64 MB in 40 s: those beyond the most
// kept are refused, with one line however many lists come.
TEST_F(HostileEditor, BreakpointsBeyondTheMostKeptAreRefusedWithOneLine) {
  testsupport::TLogCapture log;
  Start({{"LSET", ManyBreakpoints("(8,12)", 100000)}, {"LSET", ManyBreakpoints("(8,13)", 100000)},
         {"LSET", "(8,14);1;"}});
  EXPECT_EQ(debugger_->GetBreakpoints().Count(), kMaxBreakpoints);
  EXPECT_TRUE(debugger_->GetBreakpoints().Has(int(kMaxBreakpoints) - 100001, "(8,13)"));
  EXPECT_FALSE(debugger_->GetBreakpoints().Has(int(kMaxBreakpoints) - 100000, "(8,13)"));
  EXPECT_FALSE(debugger_->GetBreakpoints().Has(1, "(8,14)"));
  const std::string bytes = log.Bytes();
  const std::string line = "the editor set more than 131072 breakpoints; the ones beyond are not kept";
  ASSERT_NE(bytes.find(line), std::string::npos) << bytes;
  // The first and the last occurrence are the same, so the line was logged once although two lists
  // ran over.
  EXPECT_EQ(bytes.find(line), bytes.rfind(line)) << bytes;
}

TEST_F(HostileEditor, StrangeRequestsDuringAStopChangeNothingElse) {
  ReplyToStops({{{"CONS", "Down;13;0"}, {"LSRC", ""}, {"LSRC", std::string(100000, '(')}, {"QQQQ", "x"},
                 {"LSET", "(8,12);3;"}, {"LDEL", "(8,12);2;"}, {"LVAL", "#'abc'"}, {"LCON", ""}}});
  Start({{"LSET", "(8,12);2;"}});
  ASSERT_TRUE(Run("local a = 1\nlocal b = 2\nlocal c = 3\n", "(8,12)"));
  const std::vector<testsupport::TStopPlace> stops = Stops();
  ASSERT_EQ(stops.size(), 2u);  // the breakpoint set during the stop fires once the game goes on
  EXPECT_EQ(stops[0].line, 2);
  EXPECT_EQ(stops[1].line, 3);
  // Expression and value, each led by its length: #'abc' has 6 characters and 3.000000 has 8.
  EXPECT_EQ(Messages("LVAL", 1), std::vector<std::string>{"6;#'abc';8;3.000000;"});
  // Neither the empty LSRC nor the one of 100000 brackets is answered.
  EXPECT_TRUE(Messages("LSRC", 0, 50).empty());
}

TEST_F(HostileEditor, AnEndlessScriptStillHearsPause) {
  // At the pause the editor sets the global that ends the loop.
  ReplyToStops({{{"LVAL", "(function() stop = true end)()"}, {"LCON", ""}}});
  Start({}, {{"LPAU", ""}});
  const std::string seconds = std::to_string(testsupport::ScaledMs(30000) / 1000);
  // The clock bounds the loop: if the pause were lost, the script would end by itself and the
  // count of stops below would fail instead of the test hanging.
  ASSERT_TRUE(Run("local limit = os.clock() + " + seconds + "\nwhile not stop and os.clock() < limit do end\n", "(8,12)"));
  const std::vector<testsupport::TStopPlace> stops = Stops();
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].source, "(8,12)");
}

using HostileEditorDeathTest = HostileEditor;

TEST_F(HostileEditorDeathTest, ExitEndsTheProcessAtOnce) {
  // The child process runs the test afresh from the start of the program instead of going on from
  // a fork, which matters once threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Status 3 would mean that Run came back, so status 0 shows that EXIT itself ended the process.
  EXPECT_EXIT(
      {
        Start({}, {{"EXIT", ""}});
        Run("while true do end", "(8,12)");
        std::exit(3);
      },
      testing::ExitedWithCode(0), "")
      << "an endless script";
  EXPECT_EXIT(
      {
        ReplyToStops({{{"LVAL", "1"}, {"EXIT", ""}}});
        Start({{"LSET", "(8,12);1;"}});
        Run("local a = 1", "(8,12)");
        std::exit(3);
      },
      testing::ExitedWithCode(0), "")
      << "during a stop";
}

}  // namespace
