// The engine's userdata after their __gc ran, which a script can call like any method (or find
// through debug.getmetatable): every method and field then fails or does nothing, and none
// reaches what was freed.
#include <gtest/gtest.h>

#include "lua/graphics_module.h"
#include "lua/lua_curl.h"
#include "lua/lua_pcre.h"
#include "tests/lua/lua_fixture.h"

namespace {

TEST(CollectedUserdata, EveryMethodOfACollectedValueFailsSafely) {
  luatest::LuaGameFixture f;
  OpenPcreModule(f.L);
  OpenCurlModule(f.L);
  OpenGraphicsModule(f.L);
  const struct {
    const char* name;
    const char* make;
  } cases[] = {
      {"regex", "rex_pcre.new('a')"},
      {"particle system", "particleSystem.new()"},
      {"sprite", "createSprite('picture.png')"},
      {"curl", "curl.new()"},
      {"curl multi", "curl.new_multi()"},
      {"text scroll pane", "graphics.createTextScrollPane()"},
      {"engine object", "game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string code = std::string("local u = ") + c.make + R"lua(
      local mt = debug.getmetatable(u)
      mt.__gc(u)
      mt.__gc(u)
      local calls = {}
      for _, t in ipairs({mt, type(mt.__index) == 'table' and mt.__index or {}}) do
        for key, value in pairs(t) do
          if type(value) == 'function' then calls[#calls + 1] = key end
        end
      end
      for _, key in ipairs(calls) do
        local f = mt[key] or mt.__index[key]
        pcall(f, u)
        pcall(f, u, 'a', 1, 2)
        pcall(f, u, 1, 'a', 'b', 'c')
        pcall(function() return u[key](u, 'a') end)
      end
      pcall(function() return u.width end)
      pcall(function() u.width = 1 end)
      pcall(tostring, u)
      pcall(rex_pcre.find, 'a', u)
      pcall(rex_pcre.match, 'a', u)
      pcall(function() for _ in rex_pcre.gmatch('aa', u) do end end)
    )lua";
    EXPECT_EQ(f.Run(code), "") << code;
  }
}

}  // namespace
