// Hooks called with typed arguments and results; errors reach the engine as false.
#include "commands/lua_hook.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include "commands/command_value.h"
#include "data/qelobjref.h"
#include "data/sprite.h"
#include "lua/lua_run.h"
#include "tests/lua/lua_fixture.h"

namespace {

class LuaHook : public ::testing::Test {
protected:
  LuaHook() { SetCurrentHookName(TString()); }
  ~LuaHook() override { SetCurrentHookName(TString()); }

  void Define(const std::string& code) { ASSERT_EQ(game.Run(code), "") << code; }
  // Calls the hook and checks that the stack is as it was.
  bool Call(const std::string& name, const TCommandValues& args, const TCommandValues& results) {
    const int top = lua_gettop(L);
    const bool ok = CallLuaHook(name, args, results);
    EXPECT_EQ(lua_gettop(L), top) << name;
    return ok;
  }
  bool Logged(const std::string& text) const { return luatest::Logged(log, text); }

  luatest::LuaGameFixture game;
  lua_State* L = game.L;
  testsupport::TLogCapture log;
};

TEST_F(LuaHook, TheFirstResultIsFilledFromTheLastValue) {
  Define("function hook() return 1, 2, 3 end");
  TCommandValue a, b, c;
  for (TCommandValue* value : {&a, &b, &c}) value->SetKind(cvFloat);
  EXPECT_TRUE(Call("hook", {}, {&a, &b, &c}));
  EXPECT_EQ(a.GetFloat(), 3.0f);
  EXPECT_EQ(b.GetFloat(), 2.0f);
  EXPECT_EQ(c.GetFloat(), 1.0f);
}

TEST_F(LuaHook, ArgumentsArePushedByTheirKind) {
  Define(R"(function hook(b, i, f, p, r, s, path, o, il, fl, sl)
    return string.format("%s %s %s %d,%d %d,%d,%d,%d %s %s %s %d %s %d %s",
      tostring(b), math.type(i), tostring(f), p.x, p.y, r.x, r.y, r.width, r.height, s, path,
      tostring(o == game), il[2], tostring(fl[1]), #sl, sl[2])
  end)");
  std::vector<TCommandValue> args(11);
  args[0].SetBool(true);
  args[1].SetInt(-3);
  args[2].SetFloat(0.1);
  args[3].SetPoint({1, 2});
  args[4].SetRect({3, 4, 5, 6});
  args[5].SetString(L"\u00e9t\u00e9");
  args[6].SetPath(L"qelpath:a.png");
  args[7].SetObject(game.db.GetGameObjectRef());
  args[8].SetIntList({7, 8});
  args[9].SetFloatList({0.5f});
  args[10].SetStringList({TCharString("x"), TCharString("y")});
  TCommandValues pointers;
  for (TCommandValue& arg : args) pointers.push_back(&arg);
  TCommandValue text;
  text.SetKind(cvString);
  ASSERT_TRUE(Call("hook", pointers, {&text}));
  // The float crosses as a 32-bit float.
  EXPECT_EQ(ToUTF8(text.GetString()), "true integer 0.10000000149012 1,2 3,4,5,6 \xc3\xa9t\xc3\xa9 a.png true 8 0.5 2 y");
}

TEST_F(LuaHook, AnArgumentWithoutLuaFormFailsBeforeTheCall) {
  Define("called = false function hook() called = true end");
  TCommandValue number, sprite;
  number.SetInt(1);
  sprite.SetSprite(TSprite());
  EXPECT_FALSE(Call("hook", {&number, &sprite}, {}));
  lua_getglobal(L, "called");
  EXPECT_FALSE(lua_toboolean(L, -1));
  lua_pop(L, 1);
}

TEST_F(LuaHook, ResultsOfTheWrongTypeAreLoggedAndJudgedByKind) {
  struct Case {
    const char* returns;
    TCommandValueKind kind;
    bool ok;
    const char* message;  // "" for none
  };
  const Case cases[] = {
      {"", cvBool, false, "Function 'hook' must return a boolean value"},
      {"1", cvBool, false, "Function 'hook' must return a boolean value"},
      {"'12'", cvInt, true, ""},
      {"{}", cvInt, false, "Function 'hook' must return a number value"},
      {"'x'", cvFloat, false, "Function 'hook' must return a number value"},
      {"5", cvString, true, ""},
      {"true", cvPath, false, "Function 'hook' must return a string value"},
      {"{x=1}", cvPoint, true, "Function 'hook' must return a table (with x,y values)"},
      {"{x=1,y=2,width=3}", cvRect, true, "Function 'hook' must return a table (with x,y,width,height values)"},
      {"setmetatable({}, {__index = function() error('boom') end})", cvPoint, true,
       "Function 'hook' must return a table (with x,y values)"},
      {"'Door'", cvObject, true, "Function 'hook' must return a quenvaline object"},
      {"1", cvSprite, false, ""},
  };
  for (const Case& c : cases) {
    Define(std::string("function hook() return ") + c.returns + " end");
    TCommandValue result;
    result.SetKind(c.kind);
    if (c.kind == cvPoint) result.SetPoint({7, 8});
    TCommandValue before(result);
    testsupport::TLogCapture caseLog;
    EXPECT_EQ(Call("hook", {}, {&result}), c.ok) << c.returns;
    EXPECT_EQ(luatest::Logged(caseLog, c.message), true) << c.returns;
    if (*c.message) {
      EXPECT_FALSE(luatest::Logged(caseLog, "return value")) << c.returns;
      if (c.ok) {
        EXPECT_EQ(result.GetPoint(), before.GetPoint()) << c.returns;
      }
    }
  }
}

TEST_F(LuaHook, StoredResultsTakeLuaConversions) {
  Define("function hook() return game, {x=1.9,y=-2}, 3.5, '4', 'qelpath:p.png', false end");
  TCommandValue flag, path, number, fraction, point, object;
  flag.SetKind(cvBool);
  path.SetKind(cvPath);
  number.SetKind(cvInt);
  fraction.SetKind(cvInt);
  point.SetKind(cvPoint);
  object.SetKind(cvObject);
  ASSERT_TRUE(Call("hook", {}, {&flag, &path, &number, &fraction, &point, &object}));
  EXPECT_EQ(flag.kind, cvBool);
  EXPECT_FALSE(flag.GetBool());
  EXPECT_EQ(path.GetPath(), L"p.png");
  EXPECT_EQ(number.GetInt(), 4);
  EXPECT_EQ(fraction.GetInt(), 0);
  EXPECT_EQ(point.GetPoint(), TPoint(1, -2));
  EXPECT_EQ(object.GetObject().Get(), game.db.GetGameObjectRef().Get());
}

TEST_F(LuaHook, MismatchesOfSeveralResultsAreNumberedAndAllFilled) {
  Define("function hook() return 'no', 5 end");
  TCommandValue first, second;
  first.SetKind(cvBool);
  second.SetKind(cvInt);
  EXPECT_FALSE(Call("hook", {}, {&first, &second}));
  EXPECT_TRUE(Logged("Function 'hook' must return a boolean value as 1. return value"));
  EXPECT_TRUE(Logged("Function 'hook' must return a number value as 2. return value"));

  Define("function hook() return 5, 'no' end");
  EXPECT_FALSE(Call("hook", {}, {&first, &second}));
  EXPECT_EQ(second.GetInt(), 5);
}

TEST_F(LuaHook, FailedCallsAreLoggedAndTheEngineGoesOn) {
  struct Case {
    const char* name;
    const char* code;
  };
  const Case cases[] = {
      {"missing", ""},
      {"raises", "function raises() error('broken') end"},
      {"yields", "function yields() coroutine.yield(1) end"},
  };
  for (const Case& c : cases) {
    Define(c.code);
    SetCurrentHookName(FromUTF8(c.name));
    EXPECT_FALSE(Call(c.name, {}, {})) << c.name;
    // The handler reports the error itself and leaves no text for the line.
    EXPECT_TRUE(Logged(std::string("Failed to execute hook function '") + c.name + "': \n")) << c.name;
    EXPECT_EQ(ToUTF8(GetCurrentHookName()), c.name);
  }
  Define("function fine() return true end");
  TCommandValue result;
  result.SetKind(cvBool);
  EXPECT_TRUE(Call("fine", {}, {&result}));
  EXPECT_TRUE(result.GetBool());
  EXPECT_TRUE(GetCurrentHookName().empty());
}

TEST_F(LuaHook, ManyArgumentsGetRoomOnTheStack) {
  Define("function count(...) return select('#', ...) end");
  std::vector<TCommandValue> args(5000);
  TCommandValues pointers;
  for (TCommandValue& arg : args) {
    arg.SetStringList({TCharString("x")});
    pointers.push_back(&arg);
  }
  TCommandValue count;
  count.SetKind(cvInt);
  EXPECT_TRUE(Call("count", pointers, {&count}));
  EXPECT_EQ(count.GetInt(), 5000);
}

TEST_F(LuaHook, AHookMayRemoveItselfAndOthersWhileCalled) {
  Define("function other() return 2 end function hook() hook = nil other = nil collectgarbage() return 1 end");
  TCommandValue result;
  result.SetKind(cvInt);
  EXPECT_TRUE(Call("hook", {}, {&result}));
  EXPECT_EQ(result.GetInt(), 1);
  EXPECT_FALSE(Call("hook", {}, {&result}));
  EXPECT_FALSE(Call("other", {}, {&result}));
}

TEST_F(LuaHook, HooksWithAnObjectGetItsUserdata) {
  Define("function seen(o) last = o end");
  game.SetGlobal("door", game.door);
  EXPECT_TRUE(CallLuaHookWithObject("seen", game.door));
  EXPECT_EQ(game.Run("assert(last == door)"), "");
  EXPECT_TRUE(CallLuaHookWithObject("seen", TQelObjRef()));
  EXPECT_EQ(game.Run("assert(last == emptyObject)"), "");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaHook, ReferenceHooksNameNoFunction) {
  Define("function twice(x) return x * 2 end function broken() error('x') end");
  lua_getglobal(L, "twice");
  const int twice = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getglobal(L, "broken");
  const int broken = luaL_ref(L, LUA_REGISTRYINDEX);
  TCommandValue arg, result;
  arg.SetInt(21);
  result.SetKind(cvInt);
  EXPECT_TRUE(CallLuaRefHook(twice, {&arg}, {&result}));
  EXPECT_EQ(result.GetInt(), 42);
  result.SetKind(cvBool);
  EXPECT_FALSE(CallLuaRefHook(twice, {&arg}, {&result}));
  EXPECT_TRUE(Logged("Function must return a boolean value\n"));
  EXPECT_FALSE(CallLuaRefHook(broken, {}, {}));
  EXPECT_TRUE(Logged("Failed to execute ref hook function: \n"));
  EXPECT_EQ(lua_gettop(L), 0);
  luaL_unref(L, LUA_REGISTRYINDEX, twice);
  luaL_unref(L, LUA_REGISTRYINDEX, broken);
}

}  // namespace
