// Failure reports inside and outside guarded calls, and the stack trace they log.
#include "base/log.h"
#include "base/process_registries.h"
#include "script/frontend/script_calls.h"
#include "script/frontend/script_failures.h"
#include "tests/script/code_generation_fixture.h"

#include <regex>

namespace {

std::string gTraceAtFailure;
std::string gTraceAfterNestedCall;
void* gNestedCode = nullptr;
uint64_t gNestedResult = 0;
bool gDestroyed = false;

void FailBoom() {
  gTraceAtFailure = BuildScriptStackTrace();
  ScriptFail("boom");
}

uint64_t Returns5() { return 5; }
uint64_t FailsRange() { rangecheck_fail(); }
uint64_t FailsNull() { nullcheck_fail(); }
uint64_t FailsPlain() { ScriptFail("plain"); }

// A native that enters script code again and then looks at the outer call's trace.
void NestsAndTraces() {
  gNestedResult = RunScriptNative(gNestedCode);
  gTraceAfterNestedCall = BuildScriptStackTrace();
}

struct TSetsFlagWhenDestroyed {
  ~TSetsFlagWhenDestroyed() { gDestroyed = true; }
};

uint64_t FailsHoldingAnObject() {
  TSetsFlagWhenDestroyed held;
  ScriptFail("held");
}

uint64_t NestsEndlessly() { return 1 + RunScriptNative(reinterpret_cast<void*>(&NestsEndlessly)); }

void* Code(uint64_t (*function)()) { return reinterpret_cast<void*>(function); }

// outer calls middle calls inner, which calls the failing native; each call is its first
// instruction, so each frame stands at offset 1.
constexpr const char* kChain = R"(
module M0
import fail
import nest
proto p_v()
func inner()
  call p_v, fail
  ret
endfunc
func middle()
  call p_v, inner
  ret
endfunc
func outer()
  call p_v, middle
  ret
endfunc
func nesting()
  call p_v, nest
  ret
endfunc
endmodule
)";

class ScriptFailureTest : public CodeGenerationTest {
protected:
  void SetUp() override {
    CodeGenerationTest::SetUp();
    Natives()["fail"] = reinterpret_cast<void*>(&FailBoom);
    Natives()["nest"] = reinterpret_cast<void*>(&NestsAndTraces);
    Link(kChain);
    Name(hero_, "Hero");
    gTraceAtFailure.clear();
    gTraceAfterNestedCall.clear();
    gNestedCode = nullptr;
    gNestedResult = 0;
    gDestroyed = false;
  }
  void TearDown() override {
    SetLogLevel(kLogInfo);
    CodeGenerationTest::TearDown();
  }

  ClassDef hero_;
  OverloadNode notAFunction_;
  FunctionNode anonymous_;
};

TEST_F(ScriptFailureTest, FailureLogsItsTextThenOneLinePerFrameOldestFirst) {
  const LineTable innerLines{{5, 30}};  // begins after the call: no line yet
  const LineTable middleLines{{0, 20}, {1, 21}};
  const LineTable outerLines{{0, 10}, {2, 11}};
  Compiled(hero_, "inner", &innerLines);
  Compiled(hero_, "outer", &outerLines);
  // middle's code stands for an anonymous function of the class.
  const TFunctionCode middle = CodeOfItem("middle", &middleLines);
  CompiledFunctionTable.push_back({middle.start, middle.length, &anonymous_, &hero_, &middleLines});
  SortCompiledFunctionTable();

  EXPECT_EQ(RunScriptNative(CodeOfItem("outer").entry), 0u);
  EXPECT_EQ(GetGuardDepth(), -1);

  const std::regex frameLine(R"(^\S+::\S+\+0x[0-9a-f]+ line -?[0-9]+\+[0-9a-f]+$)");
  std::vector<std::string> lines;
  std::istringstream in(gTraceAtFailure);
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(std::regex_match(line, frameLine)) << line;
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Hero::outer+0x1 line 10+1", "Hero::<anonymous>+0x1 line 21+0",
                                             "Hero::inner+0x1 line -1+0"}));
  const std::string log = log_.Bytes();
  const size_t failure = log.find("fail: boom");
  ASSERT_NE(failure, std::string::npos) << log;
  EXPECT_NE(log.find("Hero::outer+0x1 line 10+1", failure), std::string::npos) << log;
  EXPECT_NE(log.find("Hero::inner+0x1 line -1+0", failure), std::string::npos) << log;
}

TEST_F(ScriptFailureTest, FramesWithoutARecordOrOfOtherDefinitionsGiveNoLine) {
  Compiled(hero_, "inner");
  const TFunctionCode middle = CodeOfItem("middle");
  CompiledFunctionTable.push_back({middle.start, middle.length, &notAFunction_, &hero_, nullptr});
  SortCompiledFunctionTable();
  EXPECT_EQ(RunScriptNative(CodeOfItem("outer").entry), 0u);
  EXPECT_EQ(gTraceAtFailure, "Hero::inner+0x1 line -1+0\n");
  // Outside every guarded call there is no anchor to start from.
  EXPECT_EQ(BuildScriptStackTrace(), "");
}

TEST_F(ScriptFailureTest, TraceCoversOnlyTheInnermostGuardedCallAndOuterCallsKeepTheirs) {
  Compiled(hero_, "nesting");
  Compiled(hero_, "inner");
  Compiled(hero_, "middle");
  Compiled(hero_, "outer");
  SortCompiledFunctionTable();
  // The native of nesting makes a guarded call that returns: the outer trace still reads.
  gNestedCode = reinterpret_cast<void*>(&Returns5);
  RunScriptNative(CodeOfItem("nesting").entry);
  EXPECT_EQ(gNestedResult, 5u);
  EXPECT_EQ(gTraceAfterNestedCall, "Hero::nesting+0x1 line -1+0\n");
  // Inside that nested call, the frames of the outer one are not shown.
  gNestedCode = CodeOfItem("outer").entry;
  RunScriptNative(CodeOfItem("nesting").entry);
  EXPECT_EQ(gNestedResult, 0u);
  EXPECT_EQ(gTraceAtFailure, "Hero::outer+0x1 line -1+0\nHero::middle+0x1 line -1+0\nHero::inner+0x1 line -1+0\n");
  EXPECT_EQ(gTraceAfterNestedCall, "Hero::nesting+0x1 line -1+0\n");
  EXPECT_EQ(GetGuardDepth(), -1);
}

TEST_F(ScriptFailureTest, EveryReportUnwindsToItsGuardedCallWhateverTheTableAndLogLevel) {
  struct Case {
    uint64_t (*code)();
    const char* text;
  };
  const Case cases[] = {{&FailsPlain, "fail: plain"}, {&FailsRange, "rangecheck fail"}, {&FailsNull, "nullcheck fail"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // An empty table: the first line alone.
    const size_t before = log_.Lines().size();
    EXPECT_EQ(RunScriptNative(Code(c.code)), 0u);
    EXPECT_EQ(GetGuardDepth(), -1);
    const std::vector<std::string> lines = log_.Lines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_NE(lines.back().find(c.text), std::string::npos) << lines.back();
    // Inside an outer guarded call the report ends the inner one only.
    uint64_t innerResult = 99;
    int depthAfter = -2;
    EXPECT_TRUE(GuardedCall([&] {
      innerResult = RunScriptNative(Code(c.code));
      depthAfter = GetGuardDepth();
    }));
    EXPECT_EQ(innerResult, 0u);
    EXPECT_EQ(depthAfter, 0);
    // Below level 0 nothing is logged, and it still unwinds.
    SetLogLevel(-1);
    const size_t quiet = log_.Lines().size();
    EXPECT_EQ(RunScriptNative(Code(c.code)), 0u);
    EXPECT_EQ(log_.Lines().size(), quiet);
    SetLogLevel(kLogInfo);
  }
}

TEST_F(ScriptFailureTest, UnwindingRunsTheDestructorsOfNativeFrames) {
  EXPECT_EQ(RunScriptNative(Code(&FailsHoldingAnObject)), 0u);
  EXPECT_TRUE(gDestroyed);
}

TEST_F(ScriptFailureTest, TheEleventhNestedCallIsRefusedAndYieldsZero) {
  // Ten levels each add one; the eleventh call is refused.
  EXPECT_EQ(RunScriptNative(Code(&NestsEndlessly)), uint64_t(kMaxGuardDepth));
  EXPECT_EQ(GetGuardDepth(), -1);
  EXPECT_NE(log_.Bytes().find("more than 10 guarded calls"), std::string::npos);
  EXPECT_EQ(RunScriptNative(Code(&Returns5)), 5u);
}

TEST_F(ScriptFailureTest, CodeThatIsMissingIsNotCalled) {
  EXPECT_EQ(RunScriptNative(nullptr), 0u);
  EXPECT_NE(log_.Bytes().find("without code"), std::string::npos);
}

// The player is told to end while the code runs (the watcher thread would do it meanwhile):
// without a time limit, the call stops at its next time check with its own report, and a
// call that returns runs as before.
TEST_F(ScriptFailureTest, TheCallRunningWhenThePlayerIsToEndStopsAtItsNextTimeCheck) {
  MIR_set_step_func(codeGeneration_.context, CheckScriptCallTime);
  Natives()["tellToEnd"] = reinterpret_cast<void*>(&StopScriptCalls);
  Link(R"(
module M1
import tellToEnd
proto p_v()
func spin()
  local i64 n
  call p_v, tellToEnd
again:
  add n, n, 1
  jmp again
  ret
endfunc
endmodule
)");
  Compiled(hero_, "spin");
  SortCompiledFunctionTable();
  SetScriptTimeLimitMs(0);
  uint64_t result = 99;
  EXPECT_FALSE(TryRunScriptNative(CodeOfItem("spin").entry, result));
  EXPECT_EQ(GetGuardDepth(), -1);
  const std::string bytes = log_.Bytes();
  const size_t report = bytes.find("fail: the script was stopped: the player is ending");
  ASSERT_NE(report, std::string::npos) << bytes;
  EXPECT_NE(bytes.find("Hero::spin+", report), std::string::npos) << "with its trace\n" << bytes;
  EXPECT_EQ(RunScriptNative(Code(&Returns5)), 5u);
  ResetProcessRegistries();  // the other tests run as in a player not told to end
}

using ScriptFailureDeathTest = ScriptFailureTest;

TEST_F(ScriptFailureDeathTest, AReportOutsideEveryGuardedCallEndsThePlayerWithItsText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ScriptFail("stray"), "fail: stray: no guarded call");
  EXPECT_DEATH(nullcheck_fail(), "nullcheck fail: no guarded call");
}

}  // namespace
