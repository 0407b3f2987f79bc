// Runs the Lua checks of game_globals.lua in a state built for a game database.
#include <gtest/gtest.h>

#include "data/sprite.h"
#include "tests/lua/lua_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// The script returns a list of texts, one for each check that failed; an empty list passes. Every
// entry becomes a failure of its own, so one run reports them all.
TEST(LuaGameGlobals, HoldInAStateBuiltForAGame) {
  luatest::LuaGameFixture f;
  f.SetGlobal("hall", f.hall);
  f.SetGlobal("door", f.door);
  f.SetGlobal("window", f.window);
  f.SetGlobal("secondDoor", f.secondDoor);
  f.SetGlobal("animation", f.animation);
  f.SetGlobal("condition", f.condition);
  f.SetGlobal("text", f.text);
  f.SetGlobal("particle", f.particle);
  f.SetGlobal("block", f.block);
  const std::string file = testsupport::SourceDir() + "/tests/lua/game_globals.lua";
  ASSERT_EQ(luaL_loadfile(f.L, file.c_str()), LUA_OK) << lua_tostring(f.L, -1);
  ASSERT_EQ(lua_pcall(f.L, 0, 1, 0), LUA_OK) << lua_tostring(f.L, -1);
  ASSERT_TRUE(lua_istable(f.L, -1));
  const lua_Integer count = luaL_len(f.L, -1);
  for (lua_Integer i = 1; i <= count; ++i) {
    // Puts the entry above the list, which has to be popped again before the next round, because
    // -1 must then mean the list.
    lua_rawgeti(f.L, -1, i);
    ADD_FAILURE() << lua_tostring(f.L, -1);
    lua_pop(f.L, 1);
  }
  lua_pop(f.L, 1);
  // Read from the C++ object and not through Lua, so this checks what the hall itself holds after
  // the script.
  const TSprite& sprite = f.hall.GetSprite(fSceneSprite);
  EXPECT_STREQ(sprite.GetPath().CStr(), "bg\\hall.png");  // kept as written; pushed with slashes
  EXPECT_EQ(sprite.GetPosition(), TPoint(4, 5));
  EXPECT_EQ(sprite.GetTransparency(), eTransparencyColorKey);
  EXPECT_EQ(sprite.GetTransparentColor(), 255);
  EXPECT_EQ(sprite.GetPause(), 3);
}

}  // namespace
