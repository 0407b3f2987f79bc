// What the entity update and draw reach of the Lua state through their slots.
#include "commands/lua_engine_calls.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include "base/matrix.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/update_services.h"
#include "lua/graphics_state.h"
#include "tests/lua/lua_fixture.h"

namespace {

class LuaEngineCalls : public ::testing::Test {
protected:
  LuaEngineCalls() { InstallLuaEngineCalls(GetRegistry().GetServices()); }
  ~LuaEngineCalls() override {
    UninstallLuaEngineCalls(GetRegistry().GetServices());
    LuaGraphicsState().Reset();
  }
  /// A registry reference to the function the chunk returns.
  int Reference(const std::string& chunk) {
    EXPECT_EQ(luaL_dostring(L, chunk.c_str()), LUA_OK) << chunk;
    return luaL_ref(L, LUA_REGISTRYINDEX);
  }
  std::string Global(const char* name) {
    lua_getglobal(L, name);
    std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "nil";
    lua_pop(L, 1);
    return value;
  }

  luatest::LuaGameFixture game;
  lua_State* L = game.L;
  testsupport::TLogCapture log;
};

// A stored function runs with the stack kept as it was, whatever it returns or raises, and
// its reference can be freed.
TEST_F(LuaEngineCalls, AReferenceRunsAndIsFreed) {
  TLuaDrawCalls& calls = *GetRegistry().GetServices().luaDrawCalls.Find();
  const int ended = Reference("return function() ended = 'yes' return 1, 2 end");
  const int broken = Reference("return function() error('no film') end");
  const int top = lua_gettop(L);
  calls.RunReference(ended);
  calls.RunReference(broken);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(Global("ended"), "yes");
  EXPECT_TRUE(luatest::Logged(log, "no film")) << log.Bytes();
  calls.FreeReference(ended);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ended);
  EXPECT_FALSE(lua_isfunction(L, -1));
  lua_pop(L, 1);
}

// The scene matrix is the graphics module's "matrix1" only while it holds nine values.
TEST_F(LuaEngineCalls, TheGraphicsMatrixIsTakenWhenItHoldsNineValues) {
  TEntityLua& lua = *GetRegistry().GetServices().entityLua.Find();
  TMatrix3 matrix;
  EXPECT_FALSE(lua.GetGraphicsMatrix(matrix));
  LuaGraphicsState().matrix1 = {2, 0, 0, 0, 3, 0, 5, 7, 1};
  ASSERT_TRUE(lua.GetGraphicsMatrix(matrix));
  EXPECT_EQ(matrix.m[0], 2.0f);
  EXPECT_EQ(matrix.m[4], 3.0f);
  EXPECT_EQ(matrix.m[6], 5.0f);
  EXPECT_EQ(matrix.m[7], 7.0f);
  LuaGraphicsState().matrix1.resize(8);
  EXPECT_FALSE(lua.GetGraphicsMatrix(matrix));
}

}  // namespace

namespace {

// The light-map callback gets the object and the colour's channels and gives back three, each
// kept to 0..1; without one, or when it fails, the colour stays.
TEST_F(LuaEngineCalls, TheLightmapCallbackRecoloursWithinTheChannelRange) {
  const float in[3] = {0.2f, 0.4f, 1.0f};
  float out[3] = {-5, -5, -5};
  EXPECT_FALSE(CallLuaLightmapHook(game.door, in, out));
  EXPECT_EQ(out[0], -5.0f);
  ASSERT_EQ(game.Run("function light(object, r, g, b) seen = string.format('%s %.3f %.3f %.3f', object:getName(), r, g, b)"
                     " return r * 2, -1, b + 3 end"
                     " function broken() error('dark') end"),
            "");
  LuaGraphicsState().lightmapCallback = "light";
  ASSERT_TRUE(CallLuaLightmapHook(game.door, in, out));
  EXPECT_EQ(Global("seen"), "Door 0.200 0.400 1.000");
  EXPECT_FLOAT_EQ(out[0], 0.4f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 1.0f);
  LuaGraphicsState().lightmapCallback = "broken";
  EXPECT_FALSE(CallLuaLightmapHook(game.door, in, out));
  EXPECT_TRUE(luatest::Logged(log, "dark")) << log.Bytes();
}

}  // namespace
