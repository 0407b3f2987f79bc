// setTextStr and getTextStr by language, info of an object, and the traceback of debug laid
// out as Debian's Lua 5.1 lays out debug.traceback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/game/text_language.h"
#include "data/xmlnames.h"
#include "tests/lua/lua_fixture.h"

namespace {

using luatest::LuaGameFixture;
using luatest::TFieldCounter;

class LuaObjectTexts : public ::testing::Test {
protected:
  LuaObjectTexts() {
    english = f.db.CreateObject(eLanguages, TQelObjRef(), -1, false);
    german = f.db.CreateObject(eLanguages, TQelObjRef(), -1, false);
    f.db.GetGameObjectRef().SetLink(fGameStandardLanguage, english, false);
    f.door.SetLink(fObjectName, f.text, false);
    f.SetGlobal("door", f.door);
    f.SetGlobal("window", f.window);
    lua_pushinteger(f.L, german.GetKey().objectId);
    lua_setglobal(f.L, "german");
  }
  const std::vector<TTextRecord>& Records() {
    const std::vector<TTextRecord>* records = nullptr;
    f.text.Get()->GetRecordListRef(fTextTextLanguages, records);
    return *records;
  }

  LuaGameFixture f;
  TQelObjRef english, german;
};

TEST_F(LuaObjectTexts, ANewLanguageAppendsOneEntryAndTheObserversHear) {
  TFieldCounter counter;
  f.text.Get()->AddEventHandler(&counter, false);
  f.db.SetModified(false);
  f.Check(R"lua(
    assert(door:getTextStr(VObjectName) == "")
    door:setTextStr(VObjectName, "Door")
    door:setTextStr(VObjectName, "Tuer", german)
    door:setTextStr(VObjectName, "T\xc3\xbcr", german)
    assert(door:getTextStr(VObjectName) == "Door")
    assert(door:getTextStr(VObjectName, german) == "T\xc3\xbcr")
    assert(door:getTextStr(VObjectName, 999) == "")
  )lua");
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[0].language, english.GetKey().objectId);
  EXPECT_EQ(Records()[1].language, german.GetKey().objectId);
  EXPECT_STREQ(Records()[1].text.CStr(), "T\xc3\xbcr");
  EXPECT_EQ(counter.fields, (std::vector<int>(3, fTextTextLanguages)));
  EXPECT_FALSE(f.db.IsModified());
  f.text.Get()->RemoveEventHandler(&counter);
}

TEST_F(LuaObjectTexts, WrongArgumentsAndEmptyLinksDoNothing) {
  f.Check(R"lua(
    door:setTextStr("ObjectName", "x")
    door:setTextStr(VObjectName, 5)
    assert(select("#", door:getTextStr("ObjectName")) == 0)
    window:clearLink(VObjectName)
    window:setTextStr(VObjectName, "x")
    assert(window:getTextStr(VObjectName) == "")
    -- A link to an object that holds no language texts.
    door:setTextStr(VObjectCondition, "x")
    assert(door:getTextStr(VObjectCondition) == "")
  )lua");
  EXPECT_TRUE(Records().empty());
}

TEST(LuaObjectInfo, ListsEveryFieldButStringLists) {
  LuaGameFixture f;
  f.SetGlobal("door", f.door);
  ASSERT_EQ(f.Run("info = game:info() doorInfo = door:info()"), "");
  lua_getglobal(f.L, "info");
  const TTypeGroup& group = *f.db.GetGameObject()->GetTypeGroup();
  int listed = 0, stringLists = 0;
  for (const auto& field : group.GetFields()) {
    const bool present = lua_getfield(f.L, -1, GetXMLNameChars(field->GetId())) != LUA_TNIL;
    lua_pop(f.L, 1);
    if (field->GetType() == ftStringList) {
      ++stringLists;
      EXPECT_FALSE(present) << GetXMLNameChars(field->GetId());
    } else {
      ++listed;
      EXPECT_TRUE(present) << GetXMLNameChars(field->GetId());
    }
  }
  lua_pop(f.L, 1);
  EXPECT_GT(listed, 10);
  f.Check(R"lua(
    assert(info._Type == "Game" and info._Id.tableId == -1)
    assert(doorInfo._Type == "Object" and doorInfo._Name == "Door")
    assert(doorInfo._Id.id == door.id and doorInfo._Id.tableId == eObjects)
    assert(rawequal(doorInfo._Parent, door:getParent()))
    assert(rawequal(doorInfo.SceneObjects, nil) and doorInfo.ObjectAnimations[1].name == "Swing")
    local empty = emptyObject:info()
    assert(empty._Id.id == -1)
  )lua");
}

// Thirty nested calls, the traceback taken in the deepest.
constexpr char kChain[] = R"(function f(n)
  if n == 0 then
    local trace = TRACE("deep")
    return trace
  end
  return (f(n - 1))
end
result = f(30)
)";

std::string Chain(const std::string& trace) {
  std::string code = kChain;
  code.replace(code.find("TRACE"), 5, trace);
  return code;
}

TEST(LuaObjectDebug, TheTracebackKeepsTheLayoutOfLua51) {
  const char* kLua51 = "/usr/bin/lua5.1";
  if (access(kLua51, X_OK) != 0) GTEST_SKIP() << "no " << kLua51;
  testsupport::TempDir dir;
  const std::string chain = dir.File("chain.lua"), script = dir.File("run.lua");
  testsupport::WriteFileBytes(chain, Chain("debug.traceback"));
  // In a coroutine, so that no host level lies below the main chunk, as in the engine.
  testsupport::WriteFileBytes(script, "local code = io.open(arg[1]):read('*a')"
                                      " local co = coroutine.create(loadstring(code, 'test'))"
                                      " assert(coroutine.resume(co)) io.write(result)");
  const testsupport::CommandResult reference = testsupport::RunCommand(std::string(kLua51) + " " + script + " " + chain);
  ASSERT_EQ(reference.exitCode, 0) << reference.output;
  ASSERT_NE(reference.output.find("\n\t..."), std::string::npos) << reference.output;
  LuaGameFixture f;
  testsupport::TLogCapture log;
  luatest::ScopedLogLevel level(kLogInfo);
  ASSERT_EQ(f.Run(Chain("emptyObject.debug")), "");
  lua_getglobal(f.L, "result");
  EXPECT_EQ(std::string(lua_tostring(f.L, -1)), reference.output);
  lua_pop(f.L, 1);
  EXPECT_TRUE(luatest::Logged(log, "deep")) << log.Bytes();
}

TEST(LuaObjectDebug, MessagesLevelsAndThreads) {
  LuaGameFixture f;
  f.Check(R"lua(
    local function starts(text, start) assert(text:sub(1, #start) == start, text) end
    starts(emptyObject.debug(), 'stack traceback:\n\t[string "test"]:3: in main chunk')
    starts(emptyObject.debug("m"), 'm\nstack traceback:\n\t[string "test"]:4: in main chunk')
    starts(emptyObject.debug(12), '12\nstack traceback:\n\t[string "test"]:5:')
    assert(emptyObject.debug("m", 5) == "m\nstack traceback:")
    local co = coroutine.create(function() coroutine.yield() end)
    coroutine.resume(co)
    starts(emptyObject.debug(co, "t"), "t\nstack traceback:\n\t[C]: in function 'yield'")
  )lua");
  const std::string error = f.Run("return emptyObject:debug()");
  EXPECT_NE(error.find("concatenate"), std::string::npos) << error;
}

}  // namespace
