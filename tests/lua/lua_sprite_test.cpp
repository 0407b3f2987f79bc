// Sprite values in Lua without a renderer: paths, positions, the text form, the metatables and
// bad arguments.
#include <gtest/gtest.h>

#include <string>

#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;

TEST(LuaSprite, PathsAreNormalisedAndShownWithSlashes) {
  LuaGameFixture f;
  f.Check(R"lua(
    local s = createSprite("a\\b//c.png")
    assert(s:getPath() == "a/b/c.png", s:getPath())
    assert(tostring(s) == "Sprite: path a/b/c.png, width 0, height 0, pos (0,0)", tostring(s))
    assert(tostring(createSprite("")) == "Sprite: Empty")
    s:setPath(5)
    assert(s:getPath() == "a/b/c.png")
    s:setPath("x\\y//z.png")
    assert(s:getPath() == "x/y/z.png", s:getPath())
    assert(createSprite(12):getPath() == "12")
  )lua");
}

TEST(LuaSprite, PositionsComeFromTablesAndAreTruncated) {
  LuaGameFixture f;
  f.Check(R"lua(
    local s = createSprite("p.png")
    s:setPosition({x = 3})
    local p = s:getPosition()
    assert(p.x == 3 and p.y == 0, p.x .. "," .. p.y)
    s:setPosition(5)
    s:setPosition("far")
    p = s:getPosition()
    assert(p.x == 3 and p.y == 0)
    s:setPosition({x = 2.9, y = -2.9})
    p = s:getPosition()
    assert(p.x == 2 and p.y == -2 and math.type(p.x) == "integer")
    s:setPosition({x = "7", y = {}})
    p = s:getPosition()
    assert(p.x == 7 and p.y == 0)
    assert(tostring(s) == "Sprite: path p.png, width 0, height 0, pos (7,0)")
  )lua");
}

TEST(LuaSprite, APictureThatCannotBeLoadedHasNoSize) {
  LuaGameFixture f;
  testsupport::TLogCapture log;
  f.Check(R"lua(
    for _, path in ipairs({"/no/such/picture.png", ""}) do
      local size = createSprite(path):getSize()
      assert(size.x == -1 and size.y == -1)
      assert(select("#", createSprite(path):getInnerRect()) == 0)
    end
  )lua");
}

TEST(LuaSprite, GetmetatableGivesTheMethodsTable) {
  LuaGameFixture f;
  f.Check(R"lua(
    local s = createSprite("a.png")
    local methods = getmetatable(s)
    assert(methods.getPath == s.getPath and methods.setPosition ~= nil)
    assert(type(getmetatable(methods).new) == "table")
    assert(methods.__call("b\\c.png"):getPath() == "b/c.png")
    assert(methods:__call("d.png"):getPath() == "d.png")
  )lua");
}

TEST(LuaSprite, ForeignSelfArgumentsAndCollectedSpritesRaise) {
  LuaGameFixture f;
  f.CheckErrors({
      {"createSprite('a').getPath(emptyObject)", "Quenvaline.TSprite"},
      {"createSprite('a').getSize({})", "Quenvaline.TSprite"},
      {"createSprite('a').setPosition(nil, {x = 1})", "Quenvaline.TSprite"},
      {"createSprite()", "string expected"},
      {"createSprite({})", "string expected"},
      {"local s = createSprite('a') s:__gc() s:__gc() s:getPath()", "collected"},
  });
}

}  // namespace
