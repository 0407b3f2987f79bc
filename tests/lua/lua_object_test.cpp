// Data objects in Lua: deleted and unbound objects, unknown names, link arrays and their
// cache, bad arguments, and errors that unwind through object calls.
#include <gtest/gtest.h>

#include "data/charstring.h"
#include "data/quenvalineobject.h"
#include "data/scripthooks.h"
#include "lua/lua_link_tables.h"
#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;
using luatest::Logged;

class LuaObject : public ::testing::Test {
protected:
  LuaObject() {
    f.SetGlobal("hall", f.hall);
    f.SetGlobal("door", f.door);
    f.SetGlobal("window", f.window);
    f.SetGlobal("secondDoor", f.secondDoor);
    f.SetGlobal("block", f.block);
  }
  LuaGameFixture f;
};

TEST_F(LuaObject, ADeletedObjectReadsAsEmpty) {
  ASSERT_EQ(f.Run("held = window"), "");
  f.window.DeleteObject();
  f.secondDoor.DeleteObject();
  EXPECT_EQ(f.Run("assert(held.empty and held.id == -1 and held.tableId == -1)"
                  "assert(tostring(held) == '---Empty---' and held:isEmpty())"
                  "assert(held == secondDoor and held == emptyObject)"),
            "");
  EXPECT_EQ(f.Run("local x = held.Name"), "error: object is empty");
  EXPECT_NE(f.Run("held.ObjectName = 'x'").find("call to setValue on object"), std::string::npos);
  testsupport::TLogCapture log;
  EXPECT_EQ(f.Run("emptyObject.Name = 'x' getmetatable(held).__call().Name = 'x'"), "");
  EXPECT_TRUE(Logged(log, "Unknown data-field \"Name\" for object (-1,-1)")) << log.Bytes();
}

TEST_F(LuaObject, PropertiesAndTexts) {
  const std::string tuple = "'Door (6," + std::to_string(f.door.GetKey().objectId) + ")'";
  EXPECT_EQ(f.Run("assert(tostring(door) == " + tuple + ")"
                  "assert(door.name == 'Door' and rawequal(door.parent, hall) and door.parentField == VSceneObjects)"
                  "assert(math.type(door.order) == 'integer' and door:getName() == 'Door')"
                  "local id = door:getId() assert(id.tableId == 6 and id.id == door.id)"
                  "assert(rawequal(door:getParent(), hall) and not door:isAnyObject())"
                  "door:setName('Gate') assert(door.name == 'Gate') door:setName(5) assert(door.name == 'Gate')"),
            "");
}

TEST_F(LuaObject, AnUnknownFieldIsLoggedAndTheScriptGoesOn) {
  testsupport::TLogCapture log;
  EXPECT_EQ(f.Run("assert(door.Unknown == nil) door.Unknown = 1 reached = true"), "");
  EXPECT_EQ(f.Run("assert(reached)"), "");
  const std::string line = "Unknown data-field \"Unknown\" for object " +
                           std::string(FormatObjectRefText(f.door.GetKey())) + " Door.";
  EXPECT_TRUE(Logged(log, line)) << log.Bytes();
  EXPECT_TRUE(Logged(log, "stack traceback:")) << "reported through the error handler";
}

TEST_F(LuaObject, ProbingManyUnknownNamesKeepsNothing) {
  testsupport::TLogCapture log;  // each probe is logged
  const auto entries = [&] {
    lua_getfield(f.L, LUA_REGISTRYINDEX, "Quenvaline.ObjectMethods");
    int count = 0;
    for (lua_pushnil(f.L); lua_next(f.L, -2); lua_pop(f.L, 1)) ++count;
    lua_pop(f.L, 1);
    return count;
  };
  ASSERT_EQ(f.Run("local x = door.Name"), "");
  const int before = entries();
  ASSERT_EQ(f.Run("for i = 1, 200 do local x = door['probe' .. i] end"), "");
  EXPECT_EQ(entries(), before);
}

TEST_F(LuaObject, MethodsHideFieldsAndTakeOnlyNumbersAsFieldIds) {
  EXPECT_EQ(f.Run("assert(door.getInt == hall.getInt and type(door.getInt) == 'function')"
                  "assert(hall:getInt('x') == nil and hall:getLink({}) == nil)"
                  "assert(hall:getStr(VSceneBackgroundMusic) == hall:getPath(VSceneBackgroundMusic))"
                  "assert(rawequal(hall:getLink(VSceneCursor), emptyObject))"),
            "");
}

TEST_F(LuaObject, WrongArgumentsRaiseLuasArgumentErrors) {
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"hall.getInt(nil, VSceneMusicVolume)", "bad argument #1 to 'getInt' (Quenvaline.TQuenvalineObject expected, got nil)"},
      {"hall.setValue(5, 1, 2)", "Quenvaline.TQuenvalineObject expected, got number"},
      {"return door == io.stdout", "Quenvaline.TQuenvalineObject expected"},
      {"hall:setValue('12', 1)", "failed, first argument is not a number."},
      {"hall.MusicVolume = 'loud'", "call to setValue on object Hall (eScenes,"},
  };
  for (const auto& c : cases) {
    const std::string error = f.Run(c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.code << ": " << error;
  }
}

TEST_F(LuaObject, AnUnboundUserdataActsAsTheEmptyObject) {
  EXPECT_EQ(f.Run("unbound = getmetatable(door).__call()"
                  "assert(unbound:isEmpty() and not unbound:isAnyObject() and tostring(unbound) == '---Empty---')"
                  "assert(unbound.empty and unbound ~= emptyObject)"
                  "assert(getmetatable(getmetatable(door)).new ~= nil)"),
            "");
  EXPECT_EQ(f.Run("local x = unbound.Name"), "error: object is empty");
  // A script that collects an object's userdata by hand leaves the object, not a dangling one.
  EXPECT_EQ(f.Run("debug.getmetatable(window).__gc(window) assert(window.empty)"
                  "assert(hall.SceneObjects[2] ~= nil and tostring(hall:getObject('.Objects[Window]')) ~= '---Empty---')"),
            "");
}

TEST_F(LuaObject, LinkArraysAreCachedUntilTheFieldIsWritten) {
  ASSERT_EQ(f.Run("first = hall:getLinks(VSceneObjects) assert(rawequal(first, hall.SceneObjects))"), "");
  // The first of two objects of one name.
  EXPECT_EQ(f.Run("assert(rawequal(first.Door, first[1]) and rawequal(first.Window, first[2]) and first.Nobody == nil)"),
            "");
  EXPECT_NE(FindCachedLinkTable(f.hall.GetKey(), fSceneObjects), 0);
  f.db.CreateObject(eObjects, f.hall, fSceneObjects, false);
  EXPECT_EQ(FindCachedLinkTable(f.hall.GetKey(), fSceneObjects), 0);
  EXPECT_EQ(f.Run("local now = hall:getLinks(VSceneObjects) assert(not rawequal(first, now) and #now == 4 and #first == 3)"),
            "");
  // A new game forgets every cached array; the arrays scripts hold stay as they were.
  ASSERT_EQ(f.Run("second = hall:getLinks(VSceneObjects)"), "");
  ReleaseLuaObjectRefs(TObjectKey(), -1);
  EXPECT_EQ(FindCachedLinkTable(f.hall.GetKey(), fSceneObjects), 0);
  EXPECT_EQ(f.Run("assert(not rawequal(second, hall:getLinks(VSceneObjects)) and #second == 4)"), "");
  const TObjectKey hall = f.hall.GetKey();
  f.hall.DeleteObject();
  EXPECT_EQ(FindCachedLinkTable(hall, fSceneObjects), 0);
}

TEST_F(LuaObject, TheAnyObjectWrittenToALinkKeepsItsMeaning) {
  f.SetGlobal("anyObject", f.db.GetAnyObjectRef());
  EXPECT_EQ(f.Run("assert(anyObject:isAnyObject() and anyObject.empty)"
                  "game:setValue(VGameCurrentScene, anyObject)"
                  "assert(game:getLink(VGameCurrentScene):isAnyObject())"
                  "game.CurrentScene = hall assert(rawequal(game.CurrentScene, hall))"),
            "");
}

TEST_F(LuaObject, ActiveTextsFindTheirFieldsByTheTextsNames) {
  f.SetGlobal("active", f.db.CreateObject(eActiveTexts, TQelObjRef(), -1, false));
  EXPECT_EQ(f.Run("active.CurrentText = 'hello' assert(active.CurrentText == 'hello')"
                  "assert(active:getStr(VTextCurrentText) == 'hello')"),
            "");
}

// Plain stored paths are handed out as stored; the others go through the conversion, which
// turns backslashes into slashes. Every kind reads as the conversion gives it.
TEST_F(LuaObject, PathsReadWithSlashesWhateverTheirBytes) {
  const char* const paths[] = {"", "music/hall.ogg", "music\\hall.ogg", "musik/s\xC3\xA4le.ogg", "a\\b/c\\"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    const TCharString stored(path);
    ASSERT_TRUE(f.hall.Get()->SetField(fSceneBackgroundMusic, &stored, ftPath, smChangedSilent));
    const std::string expected = ToUTF8(f.hall.Get()->GetPath(fSceneBackgroundMusic).GetFullPathInFormat(1));
    lua_getglobal(f.L, "hall");
    lua_getfield(f.L, -1, "BackgroundMusic");
    size_t length = 0;
    const char* read = lua_tolstring(f.L, -1, &length);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::string(read, length), expected);
    lua_pop(f.L, 2);
  }
}

// Errors raised inside object calls unwind through their boxed C++ values; the objects
// that a refused link list held are released again (the sanitizer's leak check sees the rest).
TEST_F(LuaObject, ManyRaisedErrorsLeaveTheObjectsAsTheyWere) {
  f.SetGlobal("text", f.text);
  f.SetGlobal("animation", f.animation);
  f.secondDoor.DeleteObject();
  const std::string soak = R"(
    local calls = {
      function() block.Links = {window, door, 'Objects[Nobody]'} end,
      function() animation.Sprites = {{path = 'a'}, 5} end,
      function() text.TextLanguages = {{text = 'a', sound = ''}, 5} end,
      function() return secondDoor.Name end,
      function() hall:setValue('x', 1) end,
    }
    local raised = 0
    for i = 1, 20000 do
      for _, call in ipairs(calls) do
        if not pcall(call) then raised = raised + 1 end
      end
    end
    assert(raised == 100000, raised)
    assert(#block:getLinks(VBlockLinks) == 0 and #animation:getSprites(VAnimationSprites) == 0)
    collectgarbage()
  )";
  EXPECT_EQ(f.Run(soak), "");
  // Deleted, window lives on in its userdata alone; collecting that frees it, which the
  // sanitizer checks: a reference lost would free it early, one gained would leak it.
  f.window.DeleteObject();
  EXPECT_EQ(f.Run("assert(window.empty) window = nil collectgarbage()"), "");
}

}  // namespace
