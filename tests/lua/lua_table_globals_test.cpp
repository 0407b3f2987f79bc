// The per-table globals and the name lookup of object arrays.
#include <gtest/gtest.h>

#include <string>

#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;
using luatest::Logged;

// Runs Lua chunks against a small game and checks what table globals such as Characters answer for
// positions, names and other keys, and how object arrays find elements by name. The constructor
// creates two characters and publishes them, with the fixture's hall, door and window, as Lua
// globals, so the chunks can compare identities with rawequal. Most assertions sit inside the Lua
// text and reach gtest through the fixture.
class LuaTableGlobals : public ::testing::Test {
protected:
  LuaTableGlobals() {
    hero = f.db.CreateObject(eCharacters, TQelObjRef(), -1, false);
    hero.SetName("Hero");
    villain = f.db.CreateObject(eCharacters, TQelObjRef(), -1, false);
    villain.SetName("Villain");
    f.SetGlobal("hero", hero);
    f.SetGlobal("villain", villain);
    f.SetGlobal("hall", f.hall);
    f.SetGlobal("door", f.door);
    f.SetGlobal("window", f.window);
  }

  // Declared before the handles, so the database is built before they are filled and destroyed
  // after them.
  LuaGameFixture f;
  TQelObjRef hero, villain;
};

TEST_F(LuaTableGlobals, PositionsNamesAndTheCount) {
  // The count is answered under the key __len while the # operator gives 0, so the two are not
  // interchangeable. An unknown name gives emptyObject, but a boolean key gives nil.
  f.Check(R"lua(
    assert(rawequal(Characters[1], hero) and rawequal(Characters[2], villain))
    assert(rawequal(Characters.Hero, hero) and rawequal(Characters["Villain"], villain))
    assert(rawequal(Characters.Nobody, emptyObject))
    assert(Characters.__len == 2 and math.type(Characters.__len) == "integer")
    assert(#Characters == 0)
    assert(Scenes.__len == 1 and rawequal(Scenes.Hall, hall))
    assert(Characters.tableId == 0 and Components.tableId == 43)
    assert(Characters[true] == nil)
  )lua");
}

TEST_F(LuaTableGlobals, PositionsOutsideTheTableLogAndGiveNil) {
  testsupport::TLogCapture log;
  EXPECT_EQ(f.Run("assert(Characters[0] == nil) assert(Characters[3] == nil) assert(Characters[1.5] == nil)"
                  " assert(select('#', Characters[-7]) == 1)"),
            "");
  // With two characters the valid positions are 1 and 2, so 0 and 3 test both edges.
  for (const char* line : {"Index out of bounds 0", "Index out of bounds 3", "Index out of bounds -7"})
    EXPECT_TRUE(Logged(log, line)) << line << "\n" << log.Bytes();
}

TEST_F(LuaTableGlobals, ObjectArraysAnswerNamesWithOrWithoutAnIndex) {
  // Door sits second in the plain array, so the walk has to pass Window first. An unknown name
  // gives nil here, not emptyObject as in the table globals.
  f.Check(R"lua(
    local indexed = hall.SceneObjects
    assert(rawequal(indexed.Door, door) and rawequal(indexed.Window, window))
    assert(indexed[99] == nil and indexed.Nobody == nil)
    -- An array the engine did not index is walked.
    local plain = getmetatable(Characters).__call()
    plain[1] = window
    plain[2] = door
    assert(rawequal(plain.Door, door) and rawequal(plain.Window, window))
    assert(plain[3] == nil and plain.Nobody == nil)
  )lua");
  f.CheckErrors({{"local t = getmetatable(Characters).__call() t[1] = 5 return t.Door", "Quenvaline.TQuenvalineObject"}});
}

TEST_F(LuaTableGlobals, GetmetatableGivesTheGuard) {
  f.Check(R"lua(
    local guard = getmetatable(Characters)
    assert(rawequal(guard, getmetatable(hall.SceneObjects)))
    local made = guard.__call(5)
    assert(next(made) == nil and rawequal(getmetatable(made), guard))
    assert(type(getmetatable(guard).new) == "table")
  )lua");
}

}  // namespace
