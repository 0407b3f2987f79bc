// What a stop sends, byte for byte: the stack text, value texts, evaluations and sources.
#include "tests/devtools/debug_session.h"

#include "devtools/debugger/lua_value_text.h"
#include "lua/lua_run.h"
#include "tests/lua/lua_fixture.h"
#include "tests/support/support.h"

namespace {

using testsupport::DebugSession;
using testsupport::Frame;

// Drives a real debugger stop and compares the exact texts it sends. A test calls StopIn, which
// sets a breakpoint inside f, queues replies for the stop, loads the chunk and calls f; the texts
// are then read back with Messages, and FirstLocalText digs one value out of the stack text.
// Strings travel as length, semicolon, bytes, semicolon, and numbers as digits and a semicolon.
// The number test goes round the debugger and compares LuaValueToText with a separate Lua process.
class DebuggerTexts : public DebugSession {
protected:
  // Stops once on line of f in a chunk "(8,12)" holding code, with the replies given; the
  // player's messages of that one stop.
  void StopIn(const std::string& code, int line, std::vector<Frame> reply = {}) {
    // LCON goes after the caller's replies, so requests such as LVAL or LSRC are dealt with while
    // f is still stopped.
    reply.push_back({"LCON", ""});
    ReplyToStops({reply});
    Start({{"LSET", "(8,12);" + std::to_string(line) + ";"}});
    // Running the chunk just defines f; the breakpoint line lies in its body and is reached by the
    // Call below. A failed ASSERT returns from StopIn alone, so the calling test goes on to its
    // own checks.
    ASSERT_TRUE(Run(code, "(8,12)"));
    lua_getglobal(L_, "f");
    ASSERT_TRUE(Call(0));
  }
  // The value text of the first local of level 0 at the one stop.
  std::string FirstLocalText() {
    // Exactly one LSTA is expected, so a test that stops several times has to call Reset between
    // stops. Otherwise the text "no stop" comes back and shows up in the caller's comparison.
    const std::vector<std::string> stacks = Messages("LSTA", 1);
    if (stacks.size() != 1) return "no stop";
    const std::string& text = stacks[0];
    size_t at = 0;
    std::string field, locals;
    int64_t number;
    for (int i = 0; i < 3; ++i) ReadCountedText(text, at, field);  // message, source, function
    ReadDecimalField(text, at, number);
    ReadCountedText(text, at, field);  // upvalues
    ReadCountedText(text, at, locals);
    // The locals form a counted text of their own, read with a fresh offset: name, type number,
    // value. From "1;x;3;8;3.000000;" the three reads give x, 3 (Lua's number type) and
    // "3.000000", which is returned.
    size_t in = 0;
    ReadCountedText(locals, in, field);
    ReadDecimalField(locals, in, number);
    ReadCountedText(locals, in, field);
    return field;
  }
};

TEST_F(DebuggerTexts, StackTextOfAStopInAFunction) {
  StopIn("function f()\n\n\n  local x = 3\n  return x\nend\n", 5);
  EXPECT_EQ(Messages("LSTA", 1), std::vector<std::string>{"0;;6;(8,12);1;f;5;0;;17;1;x;3;8;3.000000;;"});
  EXPECT_EQ(Messages("LBRK", 1).size(), 1u);
}

TEST_F(DebuggerTexts, ValueTexts) {
  struct Case {
    const char* value;
    std::string text;
  };
  // Table keys that are numbers are written as integers, so -2.5 becomes -2, and the value under
  // key 0 stands without a key. A nested table shrinks to {...}, and a string ends at its first
  // zero byte.
  const std::vector<Case> cases = {
      {"{10, 20}", "{1=10.000000,2=20.000000}"},
      {"{[0] = 'zero', name = 'n'}", ""},  // checked below: Lua's order of next
      {"{{1}}", "{1={...}}"},
      {"nil", "nil"},
      {"true", "1"},
      {"'a\\0b'", "a"},
      {"print", "function"},
      {"coroutine.create(print)", "thread"},
      {"io.stdout", "userdata"},
      {"{[{}] = 1}", "{<key>=1.000000}"},
      {"{[-2.5] = 1}", "{-2=1.000000}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Reset();
    StopIn(std::string("function f()\n  local v = ") + c.value + "\n  return v\nend\n", 3);
    const std::string text = FirstLocalText();
    // An empty expected text marks the one case with two valid results, since next may yield the
    // two keys in either order.
    if (c.text.empty()) {
      EXPECT_TRUE(text == "{zero,name=n}" || text == "{name=n,zero}") << text;
    } else {
      EXPECT_EQ(text, c.text);
    }
  }
}

// One lua5.3 process prints the numbers with '%f', one to a line, and LuaValueToText must give the
// same bytes. Both sides evaluate the same source text, so 2^63 and 1/3 are computed by Lua rather
// than converted in C++.
TEST_F(DebuggerTexts, NumbersAsLuaFormatsThem) {
  const std::vector<std::string> numbers = {"3", "-0.5", "1e300", "2^63", "1/3", "-1e-7", "123456789.987654321"};
  std::string script = "for _, v in ipairs({";
  for (const std::string& n : numbers) script += n + ",";
  script += "}) do print(string.format('%f', v)) end";
  const testsupport::CommandResult reference = testsupport::RunCommand("lua5.3 -e \"" + script + "\"");
  ASSERT_EQ(reference.exitCode, 0);
  std::string ours;
  for (const std::string& n : numbers) {
    lua_State* L = luaL_newstate();
    luaL_dostring(L, ("return " + n).c_str());
    ours += LuaValueToText(L, -1, true) + "\n";
    lua_close(L);
  }
  EXPECT_EQ(ours, reference.output);
}

TEST_F(DebuggerTexts, LongTablesAndStringsAreCut) {
  StopIn("function f()\n  local v = {}\n  for i = 1, 50 do v[i] = i end\n  return v\nend\n", 4);
  const std::string text = FirstLocalText();
  // Entries are added while the text is under 100 bytes: 7 of "n=n.000000," (10 or 11 bytes).
  EXPECT_EQ(text.substr(0, 14), "{1=1.000000,2=");
  EXPECT_EQ(text.back(), '}');
  EXPECT_GE(text.size(), 100u);
  // An entry begun at 99 bytes adds at most 13, as in "50=50.000000,", so even with the closing
  // brace the text stays below 120.
  EXPECT_LT(text.size(), 120u);
  Reset();
  StopIn("function f()\n  local v = string.rep('x', 100000)\n  return v\nend\n", 3);
  EXPECT_EQ(FirstLocalText(), std::string(kMaxValueTextBytes, 'x'));
}

// An answer holds the expression and its result, both counted: "1+1" gives 3 bytes and then
// "2.000000", 8 bytes. Failures answer the same way with an error text, and the endless loop is
// ended by an instruction limit, so the requests after it are still answered.
TEST_F(DebuggerTexts, EvaluationsAnswerWithTheirTextOrLuasMessage) {
  StopIn("g = 7\nfunction f()\n  local x = 1\n  return x\nend\n", 4,
         {{"LVAL", "1+1"}, {"LVAL", "g * 2"}, {"LVAL", "x"}, {"LVAL", "1 +"}, {"LVAL", "(function() while true do end end)()"},
          {"LVAL", "error({})"}});
  const std::vector<std::string> values = Messages("LVAL", 6, 20000);
  ASSERT_EQ(values.size(), 6u);
  EXPECT_EQ(values[0], "3;1+1;8;2.000000;");
  EXPECT_EQ(values[1], "5;g * 2;9;14.000000;");
  EXPECT_EQ(values[2], "1;x;3;nil;");  // globals only: the stopped function's locals are in the stack text
  EXPECT_NE(values[3].find("unexpected symbol near <eof>"), std::string::npos) << values[3];
  EXPECT_NE(values[4].find("instructions and was stopped"), std::string::npos) << values[4];
  EXPECT_NE(values[5].find(";{}"), std::string::npos) << values[5];
  // Neither the failed evaluations nor the stop may leave values on the game's Lua stack.
  EXPECT_EQ(lua_gettop(L_), 0);
}

TEST_F(DebuggerTexts, HookFrameComesLast) {
  SetCurrentHookName(L"MouseEventHandler");
  StopIn("function f()\n  local x = 3\n  return x\nend\n", 3);
  // The hook name is global state, so it is cleared before the checks, where a failing ASSERT
  // would leave the test early.
  SetCurrentHookName(TString());
  const std::vector<std::string> stacks = Messages("LSTA", 1);
  ASSERT_EQ(stacks.size(), 1u);
  // The hook is written as one more stack level: source "#MouseEventHandler" (18 bytes with the
  // #), no function name, line -1, and empty upvalues and locals.
  const std::string hookFrame = "18;#MouseEventHandler;0;;-1;0;;0;;";
  ASSERT_GE(stacks[0].size(), hookFrame.size());
  EXPECT_EQ(stacks[0].substr(stacks[0].size() - hookFrame.size()), hookFrame);
}

TEST_F(DebuggerTexts, SourcesOfScriptsAndActionParts) {
  luatest::LuaGameFixture game;
  TQelObjRef script = game.db.CreateObject(eScripts, TQelObjRef(), -1, false);
  script.Get()->SetString(fScriptScript, L"a = 1<br/>b = 2<br/>", smAlways);
  TQelObjRef part = game.db.CreateObject(eActionParts, TQelObjRef(), -1, false);
  part.Get()->SetString(fActionPartString, L"c = 3<br/>", smAlways);
  // The session must move to the game's Lua state before StopIn, which loads and calls f on the
  // session's state.
  Reset(game.L);
  StopIn("function f()\n  local x = 3\n  return x\nend\n", 3,
         {{"LSRC", FormatObjectRefText(script.GetKey())}, {"LSRC", "(8,987654)"}, {"LSRC", "\xff garbage ]"},
          {"LSRC", FormatObjectRefText(part.GetKey())}});
  // Four requests yield two answers: the key (8,987654) and the garbage text get none, and the
  // stop still carries on to the last request. The markup <br/> arrives as a newline.
  EXPECT_EQ(Messages("LSRC", 2), (std::vector<std::string>{"a = 1\nb = 2\n", "c = 3\n"}));
}

}  // namespace
