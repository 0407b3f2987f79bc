// Command values read from Lua by expected kind and pushed back.
#include "commands/command_value_lua.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include "data/bitvector.h"
#include "data/charstring.h"
#include "data/qelobjlist.h"
#include "data/qelobjref.h"
#include "data/sprite.h"
#include "data/textrecord.h"
#include "tests/lua/lua_fixture.h"

namespace {

class CommandValueLua : public ::testing::Test {
protected:
  // Evaluates the expression onto the stack.
  void Push(const std::string& expression) {
    // luaL_dostring leaves the result on top of the stack. A failed assertion ends only this
    // helper, not the calling test.
    ASSERT_EQ(luaL_dostring(L, ("return " + expression).c_str()), LUA_OK) << expression;
  }

  luatest::LuaGameFixture game;
  lua_State* L = game.L;
  testsupport::TLogCapture log;
};

TEST_F(CommandValueLua, LuaValuesAreTakenOrRefusedByExpectedKind) {
  struct Case {
    const char* lua;
    TCommandValueKind expected;
    bool accepted;
    TCommandValueKind kind;
  };
  // With cvVariant the kind is guessed, and a fuller table wins: x and y make a point, width and
  // height added make a rect, a path on top of these a sprite. A plain number becomes cvFloat, and
  // an empty table is accepted but stays cvNone. A refused value leaves the kind at cvNone.
  const Case cases[] = {
      {"true", cvBool, true, cvBool},
      {"true", cvVariant, true, cvBool},
      {"true", cvInt, false, cvNone},
      {"3", cvInt, true, cvInt},
      {"3", cvVariant, true, cvFloat},
      {"3", cvString, false, cvNone},
      {"'3'", cvInt, false, cvNone},
      {"'a'", cvVariant, true, cvString},
      {"'qelpath:a.png'", cvPath, true, cvPath},
      {"''", cvObject, true, cvObject},
      {"'Scenes[Cellar]'", cvObject, false, cvNone},
      {"game", cvObject, true, cvObject},
      {"game", cvVariant, true, cvObject},
      {"game", cvString, false, cvNone},
      {"{x=1,y=2,width=3,height=4}", cvVariant, true, cvRect},
      {"{x=1,y=2}", cvVariant, true, cvPoint},
      {"{x=1}", cvPoint, false, cvNone},
      {"{path='p.png',x=1,y=2,width=3,height=4}", cvVariant, true, cvSprite},
      {"{text='hi',sound='hi.ogg'}", cvVariant, true, cvText},
      {"{1,2}", cvVariant, true, cvFloatList},
      {"{1,2}", cvIntList, true, cvIntList},
      {"{true}", cvVariant, true, cvBoolList},
      {"{'a'}", cvVariant, true, cvStringList},
      {"{game}", cvVariant, true, cvObjectList},
      {"{{path='p'}}", cvVariant, true, cvSpriteList},
      {"{{x=1,y=2,width=3,height=4}}", cvVariant, true, cvRectList},
      {"{{x=1,y=2}}", cvVariant, true, cvPointList},
      {"{{text='t',sound=''}}", cvVariant, true, cvTextList},
      {"{}", cvVariant, true, cvNone},
      {"{}", cvTable, true, cvNone},
      {"{}", cvString, false, cvNone},
      {"nil", cvVariant, false, cvNone},
      {"print", cvVariant, false, cvNone},
      {"coroutine.create(print)", cvVariant, false, cvNone},
  };
  for (const Case& c : cases) {
    Push(c.lua);
    lua_pushnil(L);  // the value is read below the top
    const int top = lua_gettop(L);
    TCommandValue value;
    EXPECT_EQ(LuaToCommandValue(value, c.expected, -2), c.accepted) << c.lua;
    EXPECT_EQ(value.kind, c.kind) << c.lua;
    EXPECT_EQ(lua_gettop(L), top) << c.lua;
    lua_settop(L, 0);
  }
}

TEST_F(CommandValueLua, ReadValuesHoldWhatLuaGave) {
  TCommandValue fraction;
  // Nothing is popped in this test, so each Push lands one slot higher and the reads use indices 1
  // to 6. Here 3.7 is accepted as cvInt, yet GetInt gives 0, where ConvertFloatToInt would
  // truncate the same number to 3.
  Push("3.7");
  EXPECT_TRUE(LuaToCommandValue(fraction, cvInt, 1));
  EXPECT_EQ(fraction.GetInt(), 0);

  TCommandValue path;
  Push("'qelpath:a.png'");
  ASSERT_TRUE(LuaToCommandValue(path, cvPath, 2));
  EXPECT_EQ(path.GetPath(), L"a.png");

  TCommandValue pathList;
  Push("{'qelpath:b.png'}");
  ASSERT_TRUE(LuaToCommandValue(pathList, cvPathList, 3));
  // Elements of a path list keep the prefix that a single path loses above.
  EXPECT_STREQ(pathList.GetPathList()[0].CStr(), "qelpath:b.png");

  TCommandValue door;
  Push("'Scenes[Hall].SceneObjects[Window]'");
  ASSERT_TRUE(LuaToCommandValue(door, cvObject, 4));
  EXPECT_EQ(door.GetObject().Get(), game.window.Get());

  TCommandValue any;
  Push("'(-2,-2)'");
  ASSERT_TRUE(LuaToCommandValue(any, cvObject, 5));
  EXPECT_TRUE(any.GetObject().IsAny());

  TCommandValue objects;
  // The nil in the middle is skipped: it neither ends the list nor takes a place in it, so two
  // objects remain.
  Push("{'Scenes[Hall].SceneObjects[Window]', nil, game}");
  ASSERT_TRUE(LuaToCommandValue(objects, cvObjectList, 6));
  EXPECT_EQ(objects.GetObjectList().Count(), 2);
  EXPECT_EQ(lua_gettop(L), 6);
}

TEST_F(CommandValueLua, AUserdataOfAnotherTypeRaisesTheArgumentError) {
  // The refusal leaves by a Lua error, so the read runs inside a C function under lua_pcall. There
  // index 1 is the userdata, the function's first argument.
  lua_pushcfunction(L, [](lua_State*) {
    TCommandValue value;
    LuaToCommandValue(value, cvObject, 1);
    return 0;
  });
  Push("io.stdout");
  // On failure lua_pcall leaves the error message in place of the function and its argument.
  ASSERT_NE(lua_pcall(L, 1, 0, 0), LUA_OK);
  EXPECT_NE(std::string(lua_tostring(L, -1)).find("bad argument #1"), std::string::npos);
  lua_pop(L, 1);
}

TEST_F(CommandValueLua, PushedValuesReadBackAsTheSameKind) {
  TSprite sprite;
  sprite.GetPath().Assign("rooms/hall.png");
  sprite.SetPosition({4, 5});
  TBitVector bits;
  bits.PushBack(true);
  bits.PushBack(false);
  std::vector<TCommandValue> values(16);
  values[0].SetBool(true);
  values[1].SetInt(-7);
  values[2].SetFloat(2.5);
  values[3].SetPoint({1, 2});
  values[4].SetRect({1, 2, 3, 4});
  values[5].SetString(L"\u00e9t\u00e9");
  values[6].SetPath(L"a/b.png");
  values[7].SetSprite(sprite);
  values[8].SetText({TCharString("hello"), TCharString("hello.ogg"), 3});
  values[9].SetIntList({1, -2});
  values[10].SetFloatList({0.5f});
  values[11].SetPointList({{1, 2}});
  values[12].SetRectList({{1, 2, 3, 4}});
  values[13].SetStringList({TCharString("x"), TCharString("y")});
  values[14].SetBoolList(bits);
  values[15].SetObject(game.door);
  for (const TCommandValue& value : values) {
    const int top = lua_gettop(L);
    PushCommandValue(value);
    ASSERT_EQ(lua_gettop(L), top + 1) << value.kind;
    TCommandValue back;
    // The kind must be passed as the expected one: with cvVariant the -7 pushed from a cvInt would
    // come back as cvFloat.
    EXPECT_TRUE(LuaToCommandValue(back, value.kind, -1)) << value.kind;
    EXPECT_EQ(back.kind, value.kind);
    lua_pop(L, 1);
    // No switch on the kind is needed: a getter of another kind yields its default, which is the
    // same on both sides.
    EXPECT_EQ(back.GetBool(), value.GetBool());
    EXPECT_EQ(back.GetInt(), value.GetInt());
    EXPECT_EQ(back.GetFloat(), value.GetFloat());
    EXPECT_EQ(back.GetPoint(), value.GetPoint());
    EXPECT_EQ(back.GetRect(), value.GetRect());
    EXPECT_EQ(back.GetString(), value.GetString());
    EXPECT_EQ(back.GetPath(), value.GetPath());
    EXPECT_EQ(back.GetSprite(), value.GetSprite());
    EXPECT_EQ(back.GetText(), value.GetText());
    EXPECT_EQ(back.GetIntList(), value.GetIntList());
    EXPECT_EQ(back.GetFloatList(), value.GetFloatList());
    EXPECT_EQ(back.GetPointList(), value.GetPointList());
    EXPECT_EQ(back.GetRectList(), value.GetRectList());
    EXPECT_EQ(back.GetStringList(), value.GetStringList());
    EXPECT_EQ(back.GetBoolList(), value.GetBoolList());
    EXPECT_EQ(back.GetObject().Get(), value.GetObject().Get());
  }
}

TEST_F(CommandValueLua, ValuesWithoutPayloadPushNothing) {
  for (int kind : {cvNone, cvFloatList, cvString, cvObjectList}) {
    TCommandValue value;
    // SetKind gives these kinds no payload, and then PushCommandValue adds nothing to the stack. A
    // caller that counts on one value per push has to check the stack height.
    value.SetKind(kind);
    PushCommandValue(value);
    EXPECT_EQ(lua_gettop(L), 0) << kind;
  }
  // A null reference is different: it pushes the value of the global emptyObject. The raw
  // comparison calls no metamethods.
  TCommandValue nullObject;
  nullObject.SetObject(TQelObjRef());
  PushCommandValue(nullObject);
  lua_getglobal(L, "emptyObject");
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
}

TEST_F(CommandValueLua, TableTestsLookAtTheirFields) {
  // The 0 in y is a coordinate like any other, and an empty table under flags is enough for
  // IsFlagsTable. With one entry on the stack, -1 and 1 name the same table, so both forms of
  // index are tried.
  Push("{x=1,y=0,width=2,height=3,flags={}}");
  EXPECT_TRUE(TableHasPoint(-1));
  EXPECT_TRUE(TableHasRect(1));
  EXPECT_FALSE(TableHasPathString(-1));
  EXPECT_TRUE(IsFlagsTable(-1));
  // The number 5 is no path string, although lua_isstring would accept it, so the type itself has
  // to be tested. A text field alone, without sound, is enough for cvText.
  Push("{path=5,text='t'}");
  EXPECT_FALSE(TableHasPathString(-1));
  EXPECT_TRUE(TableHasTextString(-1));
  EXPECT_EQ(GuessTableKind(-1), cvText);
  EXPECT_FALSE(IsFlagsTable(-1));
  Push("'flags'");
  EXPECT_FALSE(IsFlagsTable(-1));
  // Three expressions were pushed, so a height of three shows that the tests left nothing behind.
  EXPECT_EQ(lua_gettop(L), 3);
}

}  // namespace
