// Sprite values in Lua without a renderer: paths, positions, the text form, the metatables and
// bad arguments.
#include <gtest/gtest.h>

#include <string>

#include "data/sprite.h"
#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;

// Checks sprite userdata from both sides: Lua chunks create sprites and assert on their paths,
// positions and metatables, while C++ code puts TSprite values into a scene and looks at what Lua
// wrote back. Each test opens its own game fixture, so no sprite or global passes from one to the
// next. Check runs a chunk that must succeed, and CheckErrors pairs chunks that must fail with a
// part of their message.
TEST(LuaSprite, PathsAreNormalisedAndShownWithSlashes) {
  LuaGameFixture f;
  // Backslashes and doubled slashes both become one slash, whether the path comes through
  // createSprite or setPath. The two treat a number differently: createSprite(12) takes it as the
  // text "12", while setPath(5) changes nothing.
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
  // A table sets both coordinates, and one that is missing or not usable as a number becomes 0; an
  // argument that is no table leaves the position alone. Fractions are cut towards zero, so -2.9
  // gives -2 and not -3, and the text "7" is accepted as 7.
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
  // A failed load reports -1 for both sides, unlike the 0 shown by the text form of a sprite that
  // was never measured. getInnerRect returns no value at all, which select tells apart from a
  // returned nil.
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
  // What getmetatable hands out is the table of methods, which has a metatable with new of its
  // own. Its __call finds the path with or without the table as first argument, so both the dot
  // and the colon form work.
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
  // The method is taken from a real sprite and called on something else, so the check of self
  // itself is reached. Calling __gc twice must do no harm, but any use afterwards raises.
  f.CheckErrors({
      {"createSprite('a').getPath(emptyObject)", "Quenvaline.TSprite"},
      {"createSprite('a').getSize({})", "Quenvaline.TSprite"},
      {"createSprite('a').setPosition(nil, {x = 1})", "Quenvaline.TSprite"},
      {"createSprite()", "string expected"},
      {"createSprite({})", "string expected"},
      {"local s = createSprite('a') s:__gc() s:__gc() s:getPath()", "collected"},
  });
}

// A scene's picture is a sprite field: read as a sprite userdata of its own, written back from one.
TEST(LuaSprite, SpriteFieldsTravelAsSpriteUserdata) {
  LuaGameFixture f;
  TSprite picture;
  picture.GetPath() = "rooms/hall.png";
  picture.SetPosition(TPoint(4, -2));
  picture.SetColorKey(0xFF00FF);
  f.hall.SetSprite(fSceneSprite, picture, 0);
  // Both ways of reading give separate userdata, so changing one has no effect on the scene until
  // it is assigned back. getSprite wants the property's constant: its name as a string yields no
  // result.
  f.Check(R"lua(
    local hall = Scenes["Hall"]
    local read = {hall.Sprite, hall:getSprite(VSceneSprite)}
    for _, s in ipairs(read) do
      assert(getmetatable(s) == getmetatable(createSprite("")), "not a sprite userdata")
      assert(tostring(s) == "Sprite: path rooms/hall.png, width 0, height 0, pos (4,-2)", tostring(s))
    end
    assert(read[1] ~= read[2], "each read is a copy")
    read[1]:setPath("rooms/hall_night.png")
    assert(hall.Sprite:getPath() == "rooms/hall.png", "a copy changed the field")
    read[1]:setPosition({x = 10, y = 20})
    hall.Sprite = read[1]
    assert(select("#", hall:getSprite("Sprite")) == 0)
  )lua");
  const TSprite& written = f.hall.GetSprite(fSceneSprite);
  EXPECT_EQ(written.GetPath(), TCharString("rooms/hall_night.png"));
  EXPECT_EQ(written.GetPosition(), TPoint(10, 20));
  // The chunk never touched the colour key, so finding it here shows that it travelled out to Lua
  // and back with the rest of the sprite.
  EXPECT_EQ(written.GetTransparency(), eTransparencyColorKey);
  EXPECT_EQ(written.GetTransparentColor(), 0xFF00FF);
  // Empties the field first, so the path read in the next chunk can only come from setValue.
  f.hall.SetSprite(fSceneSprite, TSprite(), 0);
  f.Check(R"lua(
    local s = createSprite("c.png")
    Scenes["Hall"]:setValue(VSceneSprite, s)
    assert(Scenes["Hall"].Sprite:getPath() == "c.png")
  )lua");
  // One is a userdata of another library, the other an object of the engine; neither is taken for
  // a sprite.
  f.CheckErrors({
      {"Scenes['Hall'].Sprite = io.stdout", "Quenvaline.TSprite"},
      {"Scenes['Hall'].Sprite = emptyObject", "Quenvaline.TSprite"},
  });
}

// The text form of a sprite, returned by a chunk, read back through the engine's Lua state.
TEST(LuaSprite, TheLuaTextFormReadsBack) {
  LuaGameFixture f;
  TSprite keyed;
  keyed.GetPath() = "a\\b.png";
  keyed.SetPosition(TPoint(-3, 8));
  keyed.SetColorKey(0x123456);
  keyed.SetPause(40);
  TSprite read;
  // The text form is an expression, and the return in front makes it a chunk that yields the
  // sprite.
  ASSERT_TRUE(read.FromLuaString(L"return " + keyed.ToLuaString()));
  EXPECT_EQ(read.ToLuaString(), keyed.ToLuaString());
  EXPECT_EQ(read.GetPath(), TCharString("a/b.png"));
  // Taken before the two reads below, one accepted and one failing, which must both leave the
  // stack at this height.
  const int top = lua_gettop(f.L);
  TSprite untouched;
  untouched.GetPath() = "kept.png";
  // A table is no sprite: the chunk runs and the call reports success, but the sprite keeps its
  // values.
  EXPECT_TRUE(untouched.FromLuaString(L"return {position={x=1,y=1}}"));
  EXPECT_EQ(untouched.GetPath(), TCharString("kept.png"));
  testsupport::TLogCapture log;
  EXPECT_FALSE(untouched.FromLuaString(keyed.ToLuaString()));  // a bare constructor is no chunk
  EXPECT_EQ(lua_gettop(f.L), top);
}

}  // namespace
