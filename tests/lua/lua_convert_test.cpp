// Values between Lua tables and engine values: what reads, what fails and what is kept.
#include <gtest/gtest.h>

#include "data/qelobjlist.h"
#include "data/sprite.h"
#include "lua/lua_convert.h"
#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;

// Builds Lua values from expressions, hands them to the converters and checks the result, the
// output argument and sometimes the stack; other tests go from engine values to Lua. A converter
// resolves a relative index after pushing a key, so a table on top of the stack is passed as -2. A
// failed conversion can leave the part it had already read in the output. Googletest makes a new
// fixture object per test, so values left on the stack do not reach the next one.
class LuaConvert : public ::testing::Test {
protected:
  /// Leaves the value of the expression on top of the stack.
  void Push(const std::string& expression) {
    ASSERT_EQ(luaL_loadstring(f.L, ("return " + expression).c_str()), LUA_OK) << expression;
    ASSERT_EQ(lua_pcall(f.L, 0, 1, 0), LUA_OK) << lua_tostring(f.L, -1);
  }
  LuaGameFixture f;
};

TEST_F(LuaConvert, PointsReadNumbersAndNumericTextsTruncated) {
  // Fractions are cut toward zero (-1.9 gives -1) and values out of range stop at the int32
  // limits. A field of the wrong type counts as present and reads as 0; a missing one makes the
  // conversion fail.
  const struct {
    const char* table;
    bool read;
    TPoint point;
  } cases[] = {
      {"{x=1.9, y=-1.9}", true, {1, -1}},
      {"{x='12', y='3'}", true, {12, 3}},
      {"{x={}, y=true}", true, {0, 0}},
      {"{x=1e12, y=-1e12}", true, {INT32_MAX, INT32_MIN}},
      {"{x=5}", false, {5, 0}},  // what was read before the missing y stays
      {"{y=5}", false, {0, 0}},
  };
  for (const auto& c : cases) {
    Push(c.table);
    const int top = lua_gettop(f.L);
    TPoint point;
    EXPECT_EQ(LuaToPoint(f.L, -2, point), c.read) << c.table;
    EXPECT_EQ(point, c.point) << c.table;
    // The stack must be level after failed reads too, or the pop below would remove the wrong
    // value.
    EXPECT_EQ(lua_gettop(f.L), top) << c.table;
    TPoint unread;
    EXPECT_FALSE(LuaToPoint(f.L, -1, unread)) << "the top named as -1 is the pushed key";
    lua_pop(f.L, 1);
  }
}

TEST_F(LuaConvert, ARectMissingItsHeightKeepsTheFirstThree) {
  Push("{x=1, y=2, width=3}");
  TRect rect;
  EXPECT_FALSE(LuaToRect(f.L, -2, rect));
  EXPECT_EQ(rect, TRect(1, 2, 3, 0));
}

TEST_F(LuaConvert, SpritesReadWithDefaultsAndRoundTrip) {
  Push("{path='a.png'}");
  TSprite sprite;
  // A pause set beforehand shows that a missing field is overwritten with its default, -1, and
  // does not keep the old 7.
  sprite.SetPause(7);
  ASSERT_TRUE(LuaToSprite(f.L, -2, sprite));
  EXPECT_EQ(sprite.GetPosition(), TPoint(0, 0));
  EXPECT_EQ(sprite.GetTransparency(), eTransparencyUndefined);
  EXPECT_EQ(sprite.GetTransparentColor(), 0);
  EXPECT_EQ(sprite.GetPause(), -1);
  lua_pop(f.L, 1);
  // The path is the one field a sprite cannot do without.
  Push("{}");
  EXPECT_FALSE(LuaToSprite(f.L, -2, sprite));
  lua_pop(f.L, 1);

  TSprite keyed;
  keyed.GetPath().Assign("dir\\b.png");
  keyed.SetPosition(TPoint(3, -4));
  keyed.SetTransparency(eTransparencyColorKey);
  // The colour reaches Lua as an unsigned 32-bit number: -1 becomes 4294967295, and reading it
  // back gives -1 again.
  keyed.SetTransparentColor(-1);
  keyed.SetPause(-1);
  PushSprite(f.L, keyed);
  lua_getfield(f.L, -1, "transpcolor");
  EXPECT_EQ(lua_tointeger(f.L, -1), 4294967295);
  lua_pop(f.L, 1);
  TSprite back;
  ASSERT_TRUE(LuaToSprite(f.L, -2, back));
  EXPECT_STREQ(back.GetPath().CStr(), "dir/b.png");
  EXPECT_EQ(back.GetPosition(), TPoint(3, -4));
  EXPECT_EQ(back.GetTransparency(), eTransparencyColorKey);
  EXPECT_EQ(back.GetTransparentColor(), -1);
  EXPECT_EQ(back.GetPause(), -1);
  lua_pop(f.L, 1);
  // A pause of 65535 is -1 in 16 bits and reads as such. A fractional transparency is not
  // truncated as coordinates are: 1.5 gives 0, not 1.
  Push("{path='p', pause=65535, transparency=1.5}");
  ASSERT_TRUE(LuaToSprite(f.L, -2, back));
  EXPECT_EQ(back.GetPause(), -1);
  EXPECT_EQ(back.GetTransparency(), 0);
}

TEST_F(LuaConvert, TextsNeedTheirSound) {
  // Text and language do not make up for the missing sound, while an empty sound is enough. A
  // missing language reads as -1.
  Push("{text='hi', language=2}");
  TTextRecord text;
  EXPECT_FALSE(LuaToText(f.L, -2, text));
  lua_pop(f.L, 1);
  Push("{text='hi', sound=''}");
  ASSERT_TRUE(LuaToText(f.L, -2, text));
  EXPECT_STREQ(text.text.CStr(), "hi");
  EXPECT_EQ(text.language, -1);
}

TEST_F(LuaConvert, ListsStopAtTheFirstElementThatDoesNotFit) {
  std::vector<int32_t> ints;
  // Numeric text is refused here, although a point's fields accept it. The two elements before it
  // stay in the output.
  Push("{1, 2, '3'}");
  EXPECT_FALSE(LuaToIntList(f.L, -2, ints));
  EXPECT_EQ(ints, (std::vector<int32_t>{1, 2}));
  lua_pop(f.L, 1);
  ints.clear();
  // A hole ends the list without failing it, so the 4 is not reached.
  Push("{1, 2, nil, 4}");
  EXPECT_TRUE(LuaToIntList(f.L, -2, ints));
  EXPECT_EQ(ints, (std::vector<int32_t>{1, 2}));
  lua_pop(f.L, 1);

  TBitVector bools;
  // Elements are matched by type, not by truth value: 1 is no boolean, just as 2 is no string
  // below.
  Push("{true, 1}");
  EXPECT_FALSE(LuaToBoolList(f.L, -2, bools));
  lua_pop(f.L, 1);
  std::vector<TCharString> strings;
  Push("{'a', 2}");
  EXPECT_FALSE(LuaToStringList(f.L, -2, strings));
  lua_pop(f.L, 1);
  std::vector<TSprite> sprites;
  Push("{{path='a'}, 5}");
  EXPECT_FALSE(LuaToSpriteList(f.L, -2, sprites));
  EXPECT_EQ(sprites.size(), 1u);
  lua_pop(f.L, 1);
  std::vector<float> floats;
  Push("setmetatable({}, {__index=function() return 1 end, __len=function() return 2 end})");
  EXPECT_TRUE(LuaToFloatList(f.L, -2, floats));  // read raw: the metatable gives nothing
  EXPECT_TRUE(floats.empty());
  lua_pop(f.L, 1);
}

TEST_F(LuaConvert, AnElementThatCannotBeIndexedRaisesTheScriptsError) {
  static std::vector<TPoint> points;  // outlives the error's long jump
  points.clear();
  // The lambda captures nothing, which lets it convert to a C function; it reaches the points
  // because they are static.
  lua_register(f.L, "readPoints", [](lua_State* L) {
    LuaToPointList(L, 1, points);
    return 0;
  });
  const std::string error = f.Run("readPoints({{x=1, y=2}, 5})");
  EXPECT_NE(error.find("attempt to index a number value"), std::string::npos) << error;
  // The first point was stored before the second element raised the error.
  EXPECT_EQ(points.size(), 1u);
}

TEST_F(LuaConvert, ObjectListsTakeReferencesAndSkipHoles) {
  f.SetGlobal("door", f.door);
  // Mixes a reference written as text, a hole and an object. Unlike in the integer list, the hole
  // is skipped and the door after it becomes element 1 of the result.
  ASSERT_EQ(f.Run("list = {'(6," + std::to_string(f.window.GetKey().objectId) + ")', nil, door}"), "");
  lua_getglobal(f.L, "list");
  TQelObjList objects;
  ASSERT_TRUE(LuaToObjectList(f.L, -2, objects));
  ASSERT_EQ(objects.Count(), 2);
  EXPECT_EQ(objects.Get(0), f.window.Get());
  EXPECT_EQ(objects.Get(1), f.door.Get());
  lua_pop(f.L, 1);
  for (const char* bad : {"{'Objects[Nobody]'}", "{io.stdout}", "{42}"}) {
    Push(bad);
    TQelObjList none;
    EXPECT_FALSE(LuaToObjectList(f.L, -2, none)) << bad;
    lua_pop(f.L, 1);
  }
  PushObjectList(f.L, objects);
  lua_rawgeti(f.L, -1, 2);
  PushObjectRef(f.L, f.door);
  // Raw equality runs no metamethod, so pushing the same object again has to give the identical
  // Lua value.
  EXPECT_TRUE(lua_rawequal(f.L, -1, -2));
  lua_pop(f.L, 2);
  EXPECT_TRUE(luaL_testudata(f.L, -1, kTableMetatable) == nullptr);  // a table, not userdata
  ASSERT_TRUE(lua_getmetatable(f.L, -1));
  luaL_getmetatable(f.L, kTableMetatable);
  EXPECT_TRUE(lua_rawequal(f.L, -1, -2));
  // Removes the list, its metatable and the registered one; the type test above pushes nothing.
  lua_pop(f.L, 3);
}

TEST_F(LuaConvert, PushersBuildTheTablesScriptsRead) {
  PushTextList(f.L, {TTextRecord{"a", "", 3}});
  lua_setglobal(f.L, "texts");
  // 1.5 is exact in a float, so the script can compare it with ==.
  PushFloatList(f.L, {1.5f});
  lua_setglobal(f.L, "floats");
  PushBoolList(f.L, [] {
    TBitVector v;
    v.PushBack(true);
    v.PushBack(false);
    return v;
  }());
  lua_setglobal(f.L, "bools");
  PushRect(f.L, TRect(1, 2, 3, 4));
  lua_setglobal(f.L, "rect");
  EXPECT_EQ(f.Run("assert(texts[1].text == 'a' and texts[1].sound == '' and texts[1].language == 3)"
                  "assert(math.type(floats[1]) == 'float' and floats[1] == 1.5)"
                  "assert(bools[1] == true and bools[2] == false and #bools == 2)"
                  "assert(math.type(rect.height) == 'integer' and rect.width == 3)"),
            "");
}

}  // namespace
