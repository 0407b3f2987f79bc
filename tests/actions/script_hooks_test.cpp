// The interpreter asks a part's script hook first, the Lua hook only for a code without one,
// and runs the built-in handling of a part no hook took.
#include <gtest/gtest.h>

#include <deque>

#include "lua/script_registries.h"
#include "tests/actions/part_fixture.h"
#include "tests/lua/counted_callables.h"

namespace {

using actiontest::PartFixture;
using actiontest::TPartSpec;
using scripttest::CountedPartHook;

// Registers script and Lua hooks for action part codes and checks which of them ran, and whether
// the built-in part did. The hooks, the Lua trace function and the faked scene control all write
// to the one `calls` list, so a single comparison shows both choice and order. The registry is
// reached through a free function and keeps pointers to the hooks, so the destructor has to clear
// it before the deque that owns them goes.
class ScriptHooks : public PartFixture, public ::testing::Test {
protected:
  ScriptHooks() {
    yard = Make(eScenes, "Yard");
    // Lua takes a plain function pointer, so the lambda cannot capture the fixture and reaches the
    // list through this static.
    traced = &calls;
    lua_register(L, "trace", [](lua_State* state) {
      traced->push_back(luaL_checkstring(state, 1));
      return 0;
    });
    luaL_dostring(L, "function luaHook(part) trace('lua hook') return true end");
  }
  ~ScriptHooks() override { ScriptActionPartHooks().Clear(); }

  static inline std::vector<std::string>* traced = nullptr;
  TQelObjRef yard;
  // Outlive the registry's hold on them, which the destructor lets go.
  std::deque<CountedPartHook> hooks;
};

TEST_F(ScriptHooks, TheScriptHookComesFirstThenTheLuaHookThenTheBuiltInPart) {
  const TQelObjRef counter = Value("Counter", 0);
  // Adding at the end of a deque does not move its elements, so the registered pointers stay
  // valid.
  CountedPartHook& hook = hooks.emplace_back(true, &calls);
  ScriptActionPartHooks().Register(acSetValue, &hook);
  SetActionPartHook(acShowCharacter, "luaHook");
  RunParts({{acSetValue, 0, 5, 0, counter}, {acShowCharacter, 1}, {acShowScene, 0, 0, 0, yard}}, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"script hook", "lua hook", "change scene Yard"}));
  EXPECT_EQ(counter.GetInt(fValueInt), 0);  // taken over
  EXPECT_EQ(Name(hook.lastPart.GetLink(fActionPartLink)), "Counter");
  // Only the registry's own reference is left; the run has given back any it took.
  EXPECT_EQ(hook.references, 1);
}

TEST_F(ScriptHooks, ACodeWithAScriptHookNeverReachesItsLuaHook) {
  CountedPartHook& hook = hooks.emplace_back(false, &calls);
  ScriptActionPartHooks().Register(acShowScene, &hook);
  SetActionPartHook(acShowScene, "luaHook");
  // The hook answers false, which leads to the built-in part and not on to the Lua hook.
  RunParts({{acShowScene, 0, 0, 0, yard}}, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"script hook", "change scene Yard"}));
}

TEST_F(ScriptHooks, ADisabledPartIsSkippedBeforeAnyHook) {
  CountedPartHook& hook = hooks.emplace_back(true, &calls);
  ScriptActionPartHooks().Register(acShowScene, &hook);
  SetActionPartHook(acShowCharacter, "luaHook");
  TPartSpec disabledScene{acShowScene, 0, 0, 0, yard};
  disabledScene.disabled = true;
  TPartSpec disabledCharacter{acShowCharacter, 1};
  disabledCharacter.disabled = true;
  RunParts({disabledScene, disabledCharacter}, false);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(hook.calls, 0);
}

TEST_F(ScriptHooks, OnlyAHookAnsweringTrueSuppressesTheSceneChange) {
  struct Case {
    const char* name;
    bool handles;
    // The hook ends in a script error, which counts as not handled even where `handles` is true.
    bool fails;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"true", true, false, {"script hook"}},
      {"false", false, false, {"script hook", "change scene Yard"}},
      {"script error", true, true, {"script hook", "change scene Yard"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    CountedPartHook& hook = hooks.emplace_back(c.handles, &calls);
    hook.fails = c.fails;
    ScriptActionPartHooks().Register(acShowScene, &hook);
    RunParts({{acShowScene, 0, 0, 0, yard}}, false);
    // Drops the registry's reference, so the count below must be 0.
    ScriptActionPartHooks().Register(acShowScene, nullptr);
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(hook.references, 0) << c.name;
    EXPECT_EQ(GetGuardDepth(), -1) << c.name;
  }
}

}  // namespace
