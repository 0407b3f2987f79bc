// Where the debugger stops, against stock lua5.3's own hook running the same scripts under the
// same rules, and the texts it sends at a stop.
#include "tests/devtools/debug_session.h"

#include "tests/support/log_capture.h"
#include "tests/support/support.h"
#include "tests/support/test_paths.h"

#include <sstream>

namespace {

using testsupport::DebugSession;
using testsupport::Frame;

// A library script, then a main script that calls into it, recurses, returns from a last line,
// makes a tail call, calls a native function and catches an error.
const char kLibrary[] =
    "function helper(n)\n"      // 1
    "  local s = n * 2\n"       // 2
    "  return s + 1\n"          // 3
    "end\n"                     // 4
    "function tail(n)\n"        // 5
    "  return helper(n)\n"      // 6
    "end\n"                     // 7
    "function guarded()\n"      // 8
    "  local ok = pcall(helper)\n"  // 9: helper(nil) fails
    "  return ok\n"             // 10
    "end\n";                    // 11
// Calls helper, tail and guarded, which are globals of kLibrary, so the library must run first.
// The cases below name these lines by number, such as 11 for the call of helper and 14 for that of
// tail; a line added here shifts them.
const char kMain[] =
    "local function fact(n)\n"         // 1
    "  if n <= 1 then\n"               // 2
    "    return 1\n"                   // 3
    "  end\n"                          // 4
    "  return n * fact(n - 1)\n"       // 5
    "end\n"                            // 6
    "local function last(x)\n"         // 7
    "  local y = x + 1\n"              // 8
    "  return y\n"                     // 9
    "end\n"                            // 10
    "local a = helper(3)\n"            // 11
    "local b = fact(4)\n"              // 12
    "local c = last(a)\n"              // 13
    "local d = tail(2)\n"              // 14
    "local e = tostring(a)\n"          // 15
    "local f = a + b + c + d\n"        // 16
    "local g = guarded()\n";           // 17

// One script run: breakpoints as source and line, and commands as message tags, the first
// answering the first stop, the second the next.
struct StopCase {
  const char* name;
  std::vector<std::pair<std::string, int>> breakpoints;
  std::vector<std::string> commands;
};

// "<source> <line> <depth relative to the first stop>" a stop.
std::string Describe(const std::vector<std::tuple<std::string, int, int>>& stops) {
  // The two sides may count stack levels from different bases, so depths are taken relative to the
  // first stop: 3, 4, 3 becomes 0, 1, 0.
  std::ostringstream text;
  for (const auto& [source, line, depth] : stops)
    text << source << " " << line << " " << depth - std::get<2>(stops.front()) << "\n";
  return text.str();
}

// Gets the expected stops from outside the debugger: writes the case as a Lua file that returns a
// table, runs debug_reference.lua on it with lua5.3 and reads the stops from its output.
std::string ReferenceStops(const StopCase& c) {
  testsupport::TempDir dir;
  // Long brackets carry the scripts unescaped, quotes and line breaks included, so line numbers
  // hold. The scripts must not contain "]==]", which would end the string early.
  std::string file = "return { chunks = { {name = '(8,13)', code = [==[" + std::string(kLibrary) +
                     "]==]}, {name = '(8,12)', code = [==[" + kMain + "]==]} }, breakpoints = {";
  for (const auto& [source, line] : c.breakpoints) file += "{'" + source + "', " + std::to_string(line) + "},";
  file += "}, commands = {";
  for (const std::string& command : c.commands) file += "'" + command + "',";
  file += "} }\n";
  testsupport::WriteFileBytes(dir.File("case.lua"), file);
  const testsupport::CommandResult run = testsupport::RunCommand(
      "lua5.3 " + testsupport::SourceDir() + "/tests/devtools/debug_reference.lua " + dir.File("case.lua"));
  // An EXPECT because the function returns a value, and gtest's ASSERT macros need one that
  // returns void. The output is shown to explain a failed run.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::tuple<std::string, int, int>> stops;
  // Read by whitespace as source, line and depth, so a source name can't contain a space; "(8,12)"
  // doesn't.
  std::istringstream lines(run.output);
  std::string source;
  int line, depth;
  while (lines >> source >> line >> depth) stops.emplace_back(source, line, depth);
  return stops.empty() ? std::string() : Describe(stops);
}

class DebuggerStops : public DebugSession {};

TEST_F(DebuggerStops, EqualThoseStockLuasHookPredicts) {
  const std::vector<StopCase> cases = {
      {"breakpoint, then step into across scripts", {{"(8,12)", 11}}, {"LSTP", "LSTP", "LSTP", "LSTP", "LSTP", "LCON"}},
      {"step over a call into another script", {{"(8,12)", 11}}, {"LSTO", "LSTO", "LSTO", "LSTO", "LSTO", "LSTO", "LSTO"}},
      {"step out of a recursion", {{"(8,12)", 3}}, {"LRET", "LRET", "LRET", "LCON"}},
      {"step over a function's last line", {{"(8,12)", 9}}, {"LSTO", "LSTO", "LSTO"}},
      {"step into a tail call", {{"(8,12)", 14}}, {"LSTP", "LSTP", "LSTP", "LSTP", "LSTP", "LSTO", "LSTO"}},
      {"step into a native function", {{"(8,12)", 15}}, {"LSTP", "LSTP", "LSTP", "LCON"}},
      {"step over a caught error", {{"(8,13)", 9}}, {"LSTO", "LSTO", "LSTO"}},
      {"step out of a function that fails", {{"(8,13)", 2}, {"(8,12)", 17}}, {"LCON", "LCON", "LRET", "LRET"}},
      {"breakpoints in both scripts", {{"(8,13)", 2}, {"(8,12)", 13}, {"(8,12)", 5}}, {}},
      {"a line of another script", {{"(8,99)", 2}, {"(8,12)", 99}}, {}},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    std::string list;
    for (const auto& [source, line] : c.breakpoints) list += source + ";" + std::to_string(line) + ";";
    std::deque<std::vector<Frame>> replies;
    // A reply of one frame for each command, so that a stop uses up one command, as in the
    // reference run.
    for (const std::string& command : c.commands) replies.push_back({{command, ""}});
    ReplyToStops(replies);
    Start({{"LSET", list}});
    // The same order as the chunks in the reference file; the main script needs the library's
    // globals.
    ASSERT_TRUE(Run(kLibrary, "(8,13)"));
    ASSERT_TRUE(Run(kMain, "(8,12)"));
    std::vector<std::tuple<std::string, int, int>> stops;
    const std::vector<testsupport::TStopPlace> all = Stops();  // sent before each stop ended
    for (const testsupport::TStopPlace& stop : all) stops.emplace_back(stop.source, stop.line, stop.levels);
    // The reference runs the same case in a process of its own, so it can't disturb the stops
    // gathered above.
    const std::string expected = ReferenceStops(c);
    EXPECT_EQ(stops.empty() ? std::string() : Describe(stops), expected);
    if (c.breakpoints.front().first != "(8,99)") {
      EXPECT_FALSE(expected.empty());
    }
  }
}

TEST_F(DebuggerStops, ProfilingKeepsBreakpointsButNeverStopsAndSaysSoOnce) {
  for (const bool frame : {false, true}) {
    SCOPED_TRACE(frame ? "prof frame" : "prof lua");
    Reset();
    testsupport::TLogCapture log;
    // Turns on exactly one of the two modes in each round.
    debugger_->SetProfiling(!frame, frame);
    Start({{"LSET", "(8,12);11;"}}, {{"LSET", "(8,12);12;"}});
    ASSERT_TRUE(Run(kLibrary, "(8,13)"));
    ASSERT_TRUE(Run(kMain, "(8,12)"));
    // The scripts may be over before the second LSET has been read, so input is polled until both
    // breakpoints are kept or the scaled 2 seconds are up.
    for (TStopWatch watch; debugger_->GetBreakpoints().Count() < 2 && watch.Time() < testsupport::ScaledMs(2000); SleepMs(2))
      debugger_->PollInput();
    EXPECT_EQ(debugger_->GetBreakpoints().Count(), 2);
    EXPECT_TRUE(Stops().empty());
    const std::string logged = log.Bytes();
    const std::string warning = std::string("never stop the game while profiling \"") + (frame ? "frame" : "lua") + "\"";
    EXPECT_NE(logged.find(warning), std::string::npos) << logged;
    // One occurrence in the log, although two lists set breakpoints.
    EXPECT_EQ(logged.find(warning), logged.rfind(warning)) << logged;
  }
}

}  // namespace
