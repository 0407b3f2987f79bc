/*
 * Saves a small fixture game, loads it again and checks what start-up did with its plug-ins, its
 * Lua definition scripts and the controller script. Each test first fills the fixture's objects
 * and writes the Lua files it needs, then loads, and only then looks for evidence in the log, in
 * marker files, in the bound action part names or in Lua globals. Setting up has to come before
 * the save, because the saved game is what start-up gets to see.
 */
#include "app/startup/game_start.h"

#include "actions/interpreter.h"

#include "app/game_control.h"
#include "tests/app/game_fixture.h"

#include <lua.hpp>

#include <filesystem>

namespace {

// Searches the whole capture, so a hit says neither which step logged the text nor how often.
bool Logged(const testsupport::TLogCapture& log, const std::string& text) {
  return log.Bytes().find(text) != std::string::npos;
}

// Ends right after "ActionParts=" so that a test can append its own list: adding "Run,Talk"
// completes the last line as "ActionParts=Run,Talk".
const char* kInfo = "Name=n\nDescription=d\nDate=today\nVersion=1\nAuthor=a\nActionParts=";

class GameStart : public GameLoadingFixture {
protected:
  // Names and registries are reached through free functions, not through the fixture, so without
  // this they would outlive the test and their claims could decide the next one.
  ~GameStart() override {
    ClearPluginActionPartNames();
    ClearActionPartRegistries();
  }

  /// A plug-in object, and with files its directory: the info file, "editor.lua" and a
  /// "player.lua" that registers the first action part it names and leaves a marker.
  void Plugin(const std::string& dirName, bool active, const char* info, bool editor = true) {
    TQelObjRef plugin = fixture.Create(ePlugins, fixture.game, fGamePlugins, dirName);
    plugin.SetStringRaw(fPluginDirectory, TCharString(dirName.c_str()), smAlways);
    plugin.SetBool(fPluginActive, active, smAlways);
    // A null info leaves the plug-in as a mere object in the game, with nothing on disk behind it.
    if (!info) return;
    const std::string dir = File("plugins/" + dirName);
    std::filesystem::create_directories(dir);
    Write("plugins/" + dirName + "/config.ini", info);
    if (editor) Write("plugins/" + dirName + "/editor.lua", "");
    // The marker comes after the registration, so it also proves that the call raised no Lua
    // error. Its path is relative while Ran() looks under File(), so both must mean the same
    // directory.
    Write("plugins/" + dirName + "/player.lua",
          "registerActionPart('Walk', function() return true end)\n"
          "local f = io.open('" + dirName + ".marker', 'w') f:close()");
  }
  bool Ran(const std::string& dirName) const { return std::filesystem::exists(File(dirName + ".marker")); }

  TFixtureGame fixture;
};

TEST_F(GameStart, PluginsClaimTheirActionPartsInOrder) {
  // The ids expected below, Talk 1000 and Walk 1001, agree with this order and not with the
  // "Walk,Talk" of the first plug-in.
  fixture.game.SetStringList(fGameCustomActionParts, {TCharString("Talk"), TCharString("Walk")}, smAlways);
  Plugin("asleep", false, nullptr);  // no directory, and nobody says so
  Plugin("first", true, (std::string(kInfo) + "Walk,Talk").c_str());
  Plugin("noeditor", true, (std::string(kInfo) + "Jump").c_str(), false);
  // Only the Author line is absent, yet the expected message is the one for an info that is
  // missing altogether.
  Plugin("noauthor", true, "Name=n\nDescription=d\nDate=today\nVersion=1\nActionParts=Jump");
  // Talk already belongs to "first". One claimed name is enough to keep the whole plug-in from
  // running, although nobody holds Run.
  Plugin("second", true, (std::string(kInfo) + "Run,Talk").c_str());
  Plugin("packed#", true, nullptr);
  ASSERT_TRUE(Load(Save(fixture))) << log.Bytes();

  EXPECT_TRUE(Ran("first"));
  EXPECT_FALSE(Ran("second"));
  EXPECT_FALSE(Logged(log, "asleep"));
  EXPECT_TRUE(Logged(log, "plugin directory 'noeditor' or files missing"));
  EXPECT_TRUE(Logged(log, "plugin info 'noauthor' missing"));
  EXPECT_TRUE(Logged(log, "tried to register a claimed action part"));
  EXPECT_TRUE(Logged(log, "plugin info 'packed#' missing")) << log.Bytes();  // a member, not a folder
  EXPECT_FALSE(Logged(log, "id not found")) << log.Bytes();
  // The last plug-in to get so far was the first: its names stay bound.
  const std::map<std::string, int32_t> expected{{"Talk", 1000}, {"Walk", 1001}};
  EXPECT_EQ(GetPluginActionPartNames(), expected);
}

TEST_F(GameStart, RegisterActionPartRefusesUnknownNamesAndNonFunctions) {
  ASSERT_TRUE(Load(Save(fixture))) << log.Bytes();
  lua_State* L = GetLuaState();
  // Lua turns the number 7 into the string "7", so both calls pass the argument check and are
  // refused with a log line only; the chunk itself still succeeds.
  ASSERT_EQ(luaL_dostring(L, "registerActionPart('Nobody', function() end) registerActionPart(7, 'text')"), LUA_OK);
  EXPECT_TRUE(Logged(log, "Nobody id not found or wrong arg typ"));
  EXPECT_TRUE(Logged(log, "7 id not found or wrong arg typ"));
  // A table has no string form, so here the call raises an error and the chunk fails, leaving its
  // message on the stack for lua_settop to drop.
  EXPECT_NE(luaL_dostring(L, "registerActionPart({}, function() end)"), LUA_OK);  // the Lua argument error
  lua_settop(L, 0);
}

TEST_F(GameStart, OnlyLuaDefinitionScriptsRunAndTheirBreaksAreLines) {
  struct Script {
    int32_t type;
    const char* text;
  };
  // Left as it is, "<br/>" would be a syntax error and second would stay nil. As a line break it
  // gives two statements, and second becomes 1 + 1 = 2.
  const Script scripts[] = {{1, "first = 1<br/>second = first + 1"}, {0, "notRun = true"}};
  for (const Script& s : scripts) {
    TQelObjRef script = fixture.Create(eScripts, fixture.game, fGameScriptLinks, "script");
    script.SetInt(fScriptType, s.type, smAlways);
    script.SetStringRaw(fScriptScript, TCharString(s.text), smAlways);
  }
  ASSERT_TRUE(Load(Save(fixture))) << log.Bytes();
  lua_State* L = GetLuaState();
  const int top = lua_gettop(L);
  lua_getglobal(L, "second");
  EXPECT_EQ(lua_tointeger(L, -1), 2);
  lua_getglobal(L, "notRun");
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_settop(L, top);
}

TEST_F(GameStart, AFailingControllerIsReportedAndTheStartGoesOn) {
  // This does not even compile, so the failure comes before any statement of the controller runs.
  Write("controller.lua", "this is not lua");
  TQelObjRef script = fixture.Create(eScripts, fixture.game, fGameScriptLinks, "script");
  script.SetInt(fScriptType, 1, smAlways);
  script.SetStringRaw(fScriptScript, TCharString("afterController = true"), smAlways);
  ASSERT_TRUE(Load(Save(fixture))) << log.Bytes();
  lua_State* L = GetLuaState();
  // An error message left behind by the failed controller would show up here as a stack height of
  // 1.
  EXPECT_EQ(lua_gettop(L), 0);
  lua_getglobal(L, "afterController");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_settop(L, 0);
  EXPECT_TRUE(Logged(log, "controller")) << log.Bytes();
}

}  // namespace
