// The engine's Lua state with the graphics module over a renderer in an off-screen context, and
// a temporary folder for the pictures and references the format tools make.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "graphics/atlas.h"
#include "lua/graphics_module.h"
#include "lua/lua_state.h"
#include "tests/graphics/rendererfixture.h"
#include "tests/support/support.h"

namespace luatest {

class LuaGpuTest : public RendererTest {
protected:
  void StartGpu(int width, int height, TQuenvaline* database = nullptr) {
    gAtlas = TAtlasState();
    Start({width, height}, {width, height});
    gRenderer = renderer_.get();
    InitLua(database, L"", L"", L"");
    L = GetLuaState();
    OpenGraphicsModule(L);
  }
  void TearDown() override {
    CloseLua();
    gRenderer = nullptr;
    if (renderer_) renderer_->ClearSpriteCache();
    RendererTest::TearDown();
  }
  std::string File(const std::string& name) const { return dir_.File(name); }
  /// The command's standard output, run in the folder; fails the test when it fails.
  std::string Shell(const std::string& command) {
    const auto result = testsupport::RunCommand("cd " + testsupport::ShellQuote(dir_.Path().string()) + " && " + command);
    EXPECT_EQ(result.exitCode, 0) << command;
    return result.output;
  }
  /// Runs a chunk; the error text, or "" when it ran.
  std::string Run(const std::string& code) {
    if (luaL_loadstring(L, code.c_str()) == LUA_OK && lua_pcall(L, 0, 0, 0) == LUA_OK) return "";
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
    lua_pop(L, 1);
    return error;
  }
  /// What the chunk returns, its values joined by spaces ("nil" for nil).
  std::string Results(const std::string& code) {
    const int base = lua_gettop(L);
    if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
      std::string error = std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
      lua_settop(L, base);
      return error;
    }
    std::string joined;
    for (int i = base + 1; i <= lua_gettop(L); ++i)
      joined += (joined.empty() ? "" : " ") + std::string(luaL_tolstring(L, i, nullptr)), lua_pop(L, 1);
    lua_settop(L, base);
    return joined;
  }
  /// The global of that name holds the bytes.
  void SetBytes(const char* global, const std::string& bytes) {
    lua_pushlstring(L, bytes.data(), bytes.size());
    lua_setglobal(L, global);
  }
  std::string ReadFile(const std::string& name) { return Shell("cat " + testsupport::ShellQuote(File(name))); }

  lua_State* L = nullptr;
  testsupport::TempDir dir_;
};

}  // namespace luatest
