// The syntax-error listener: what it logs to messages.log and what it records.
#include <gtest/gtest.h>

#include <CommonToken.h>

#include <regex>

#include "base/log.h"
#include "script/ast/variables_stack.h"
#include "script/frontend/errorlistener.h"
#include "tests/script/quiet_parse.h"
#include "tests/support/log_capture.h"

namespace {

// The log file without the time in front of each entry.
std::string Logged(const testsupport::TLogCapture& log) {
  return std::regex_replace(log.Bytes(), std::regex("(^|\n)\\d+:\\d\\d:\\d\\d\\.\\d\\d\\d: "), "$1");
}

// Calls the listener as the ANTLR runtime would, with a made-up token, and compares the log text
// and the errors recorded in the context. The log level is global, so it is raised to Info for
// each test and put back afterwards.
class ErrorListenerTest : public testing::Test {
protected:
  void SetUp() override { previousLevel_ = gLogLevel; SetLogLevel(kLogInfo); }
  void TearDown() override { SetLogLevel(previousLevel_); }

  // Reports one error at (line, column) with the offending token numbered index.
  static void Report(ErrorListener& listener, size_t line, size_t column, size_t index = 7) {
    antlr4::CommonToken token(OrvexLexer::NAME, "x");
    token.setTokenIndex(index);
    listener.syntaxError(nullptr, &token, line, column, "msg", nullptr);
  }

  testsupport::TLogCapture log_;

private:
  int previousLevel_ = 0;
};

TEST_F(ErrorListenerTest, LogsTheLineAndAMarkerUnderTheColumn) {
  struct TCase {
    const char* what;
    const char* source;
    size_t line, column;
    const char* logged;
  };
  // The marker line has one space per code point and four per tab: two tabs put the '#' after
  // eight spaces, and a two-byte letter with a tab after five. A column equal to the line's length
  // still gets its '#', but one further gives spaces only. Lines count from 1 and columns from 0.
  const TCase cases[] = {
      {"first line", "abc def\nnext", 1, 4, "line 1: msg:\nabc def\n    #\n"},
      {"first column", "abc", 1, 0, "line 1: msg:\nabc\n#\n"},
      {"source starting with a break", "\nxyz", 2, 1, "line 2: msg:\nxyz\n #\n"},
      {"tabs", "\t\tab", 1, 2, "line 1: msg:\n\t\tab\n        #\n"},
      {"one past the end", "ab\ncd", 1, 3, "line 1: msg:\nab\n   \n"},
      {"at the end", "ab", 1, 2, "line 1: msg:\nab\n  #\n"},
      {"code points before a tab", "\xC3\xA9\tx", 1, 2, "line 1: msg:\n\xC3\xA9\tx\n     #\n"},
      {"one past the end in code points", "\xC3\xA9" "a", 1, 3, "line 1: msg:\n\xC3\xA9" "a\n   \n"},
      {"a line past the text", "a\n", 3, 0, ""},
  };
  for (const TCase& c : cases) {
    // A new capture for each case, so that the comparison sees only that case's entry.
    testsupport::TLogCapture log;
    VariablesStack context;
    ErrorListener listener(c.source, &context);
    Report(listener, c.line, c.column);
    EXPECT_EQ(Logged(log), c.logged) << c.what;
    // The error is recorded even for the line past the text, where nothing is logged.
    ASSERT_EQ(context.errors.size(), 1u) << c.what;
  }
}

TEST_F(ErrorListenerTest, TwoErrorsKeepTheFirstLineAndRecordBoth) {
  VariablesStack context;
  ErrorListener listener("a\nb\nc", &context);
  EXPECT_FALSE(listener.HasError());
  EXPECT_EQ(listener.FirstErrorLine(), 0);
  Report(listener, 2, 0, 3);
  Report(listener, 3, 1, 5);
  EXPECT_TRUE(listener.HasError());
  EXPECT_EQ(listener.FirstErrorLine(), 2);
  ASSERT_EQ(context.errors.size(), 2u);
  EXPECT_EQ(context.errors[0].message, "msg");
  EXPECT_EQ(context.errors[0].severity, 0);
  // The range covers just the offending token, so its first and last index are equal.
  EXPECT_EQ(context.errors[0].range.firstToken, 3);
  EXPECT_EQ(context.errors[1].range.lastToken, 5);
  EXPECT_EQ(Logged(log_), "line 2: msg:\nb\n#\nline 3: msg:\nc\n #\n");
}

TEST_F(ErrorListenerTest, AtLogLevelOneErrorsAreOnlyRecorded) {
  SetLogLevel(kLogWarning);
  VariablesStack context;
  ErrorListener listener("a b", &context);
  Report(listener, 1, 0);
  Report(listener, 1, 2);
  EXPECT_EQ(context.errors.size(), 2u);
  EXPECT_EQ(log_.Bytes(), "");
}

// Through a parse: the runtime's message, the offending token's index.
TEST_F(ErrorListenerTest, RecordsTheParsersErrors) {
  const char* source = "class C {\n\tint x = ;\n}";
  VariablesStack context;
  ErrorListener listener(source, &context);
  TOrvexParse parse(source);
  // Takes out ANTLR's default listener, which prints to the console, and leaves ours as the only
  // one.
  parse.Parser().removeErrorListeners();
  parse.Parser().addErrorListener(&listener);
  ASSERT_NE(parse.Run(EOrvexRule::CompileUnit), nullptr);
  ASSERT_EQ(context.errors.size(), 1u);
  // Blanks take no index: class is 0, C 1, the brace 2, int 3, x 4 and the equals sign 5.
  EXPECT_EQ(context.errors[0].range.firstToken, 6);  // the ';'
  EXPECT_EQ(listener.FirstErrorLine(), 2);
  // The message is taken from the record, so the test does not depend on ANTLR's wording. The ';'
  // is in column 9: four spaces for the tab and eight for the rest make twelve.
  EXPECT_EQ(Logged(log_), "line 2: " + context.errors[0].message + ":\n\tint x = ;\n            #\n");
}

}  // namespace
