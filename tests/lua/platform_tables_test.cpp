// The platform tables system, steam, galaxy and ios over fakes of the game, the store clients
// and Game Center.
#include <gtest/gtest.h>
#include <SDL.h>
#include <lua.hpp>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "base/path_policy.h"
#include "files/gamefiles.h"
#include "lua/ios_table.h"
#include "lua/lua_confinement.h"
#include "lua/lua_hosts.h"
#include "lua/lua_run.h"
#include "lua/store_tables.h"
#include "lua/system_host.h"
#include "lua/system_table.h"
#include "platform/game_center.h"
#include "tests/files/fixture.h"
#include "tests/lua/lua_fixture.h"
#include "tests/platform/store/fake_store_clients.h"
#include "tests/sound/quiet_sound.h"

namespace {

using luatest::Logged;

// Drives the Lua tables system, steam, galaxy and ios and compares what scripts get back, and
// which calls reach the game, with fixed expectations. The fakes write each call as a line of text
// into a list, so one comparison covers the calls, their arguments and their order. The fixture
// hands the fakes to the Lua state through a hosts structure, registers the modules and runs
// chunks with Eval, which turns results or errors into one string. Further tests cover display
// modes, Game Center events and the masking of arguments in logged chunks.
class CategorySound final : public TQuietSound {
public:
  void PauseCategory(TSoundCategory category) override { calls.push_back("pause " + std::to_string(category)); }
  void ResumeCategory(TSoundCategory category) override { calls.push_back("resume " + std::to_string(category)); }
  void PauseSound(int id) override { calls.push_back("pause sound " + std::to_string(id)); }
  void ResumeSound(int id) override { calls.push_back("resume sound " + std::to_string(id)); }
  std::vector<std::string> calls;
};

// Stands in for the game behind the system table. Questions are answered from fields a test can
// set or from fixed numbers, and commands are recorded in calls. Setting the cursor only changes
// the field and leaves no entry, and sound commands go into the sound's own list.
class FakeSystemHost final : public TLuaSystemHost {
public:
  std::vector<TControllerInfo> GetOpenedControllers() override { return controllers; }
  void SetActionsPaused(const TQelObjRef& record, bool paused) override { Record("actions", record, paused); }
  void SetAnimationsPaused(const TQelObjRef& record, bool paused) override { Record("animations", record, paused); }
  TSoundInterface* GetSound() override { return &sound; }
  void SkipText() override { calls.push_back("skip text"); }
  void SkipCutscene() override { calls.push_back("skip cutscene"); }
  bool IsVideoPlaying() override { return videoPlaying; }
  void SkipVideo() override { calls.push_back("skip video"); }
  void SetVideoPaused(bool paused) override { calls.push_back(paused ? "pause video" : "resume video"); }
  void RegisterActionPartHook(int32_t code, const std::string& name) override {
    calls.push_back("hook " + std::to_string(code) + " " + name);
  }
  TQelObjRef GetCursor() override { return cursor; }
  void SetCursor(const TQelObjRef& object) override { cursor = object; }
  bool GetSavegameList(TSavegameList& list) override {
    // The list is filled even when the answer is false, so a test with withScene off shows that
    // the return value alone turns the property into nil.
    list = {3, 1, 2};
    return withScene;
  }
  void SetSelectedSavegame(int index) override { calls.push_back("select " + std::to_string(index)); }
  int32_t GetLastFrameTime() override { return 17; }
  // Differs from the last frame time and has a fraction, so the test can tell the two properties
  // apart and see that 16.9 is cut to 16, not rounded.
  double GetAverageFrameTime() override { return 16.9; }
  // One byte over 5 MiB, which must still be reported as 5.
  uint64_t GetUsedVideoMemory() override { return (uint64_t{5} << 20) + 1; }
  void SetSwitch(TSwitch which, bool on) override { calls.push_back("switch " + std::to_string(which) + " " + std::to_string(on)); }

  // A null record adds no name, so "pause actions" stands for all actions and "pause actions
  // Running" for a single one.
  void Record(const char* what, const TQelObjRef& record, bool paused) {
    calls.push_back(std::string(paused ? "pause " : "resume ") + what + (record.IsNull() ? "" : " " + std::string(record.GetName().ToStdString().c_str())));
  }
  std::vector<TControllerInfo> controllers;
  CategorySound sound;
  TQelObjRef cursor;
  bool videoPlaying = false;
  bool withScene = true;
  std::vector<std::string> calls;
};

class PlatformTables : public testing::Test {
protected:
  PlatformTables() {
    // The state receives a pointer to the hosts member, so a test that sets hosts.stores later is
    // seen by the tables already registered.
    HandToState(game.L, &hosts);
    RegisterPlatformModules(game.L);
    RegisterIosModule(game.L);
  }
  // The game is declared first and therefore destroyed last. Clearing the pointer here keeps the
  // Lua state from holding an address of hosts after that member is gone.
  ~PlatformTables() override { HandToState<TLuaHosts>(game.L, nullptr); }

  /// The chunk's results joined by commas ("nil" for none), or its error.
  std::string Eval(const std::string& code) {
    lua_State* L = game.L;
    // The stack height is remembered so that the chunk's results can be counted from it and
    // everything dropped at the end, whether the chunk succeeded or failed.
    const int top = lua_gettop(L);
    std::string out;
    // Both a chunk that does not compile and one that fails while running leave their message on
    // top of the stack; the second call is skipped if the first fails.
    if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
      out = std::string("error: ") + lua_tostring(L, -1);
    } else {
      // luaL_tolstring pushes the converted text, so it is popped again in every round; otherwise
      // the loop's upper bound would grow with each value. For "return 1, nil" the result is
      // "1,nil".
      for (int i = top + 1; i <= lua_gettop(L); ++i) out += (i > top + 1 ? "," : "") + std::string(luaL_tolstring(L, i, nullptr)), lua_pop(L, 1);
      // No results, a single nil and a single empty string all read "nil", so tests that must tell
      // these apart count the results with select('#').
      if (out.empty()) out = "nil";
    }
    lua_settop(L, top);
    return out;
  }

  luatest::LuaGameFixture game;
  FakeSystemHost host;
  // Needs the address of host, which is why host is declared above it.
  TLuaHosts hosts{&host};
  testsupport::TLogCapture log;
  luatest::ScopedLogLevel level{kLogMax};
};

TEST_F(PlatformTables, SystemAnswersItsPropertiesAndStoresNothing) {
  EXPECT_EQ(Eval("return system.version, system.build"), "5.1.6,1218");
  EXPECT_EQ(Eval("system.unknown = 1 return system.unknown"), "nil");
  // The function is found by indexing but not by rawget, so it is supplied through the metatable
  // and is not stored in the table.
  EXPECT_EQ(Eval("return type(system.readFile), system[1], rawget(system, 'readFile')"), "function,nil,nil");
  EXPECT_EQ(Eval("return system.lastFrameTime, system.frameTime, system.vramUsed"), "17,16,5");
  EXPECT_EQ(Eval("return system.savegamesCount, system.selectedSavegame, system.savegamesScrollPos"), "3,1,2");
  host.withScene = false;
  EXPECT_EQ(Eval("return system.savegamesCount"), "nil");
  EXPECT_EQ(Eval("system.cursor = Scenes['Hall'] return system.cursor:getName()"), "Hall");
  // The value is checked even for a name the table does not know: a foreign userdata raises an
  // error, where the number assigned above was silently dropped.
  EXPECT_NE(Eval("system.anything = io.stdout").find("QuenvalineObject expected"), std::string::npos);
  // Three assignments lead to two calls, since the string given to pauseOnFocusLost does not reach
  // the game.
  Eval("system.pauseMainLoops = true system.selectedSavegame = 2 system.pauseOnFocusLost = 'no'");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"switch 2 1", "select 2"}));
}

TEST_F(PlatformTables, PausingLeavesTheMusicPlaying) {
  Eval("system.pauseCurrentActions() system.resumeAllAnimations() system.pauseAllSounds() "
       "system.resumeAllSounds() system.pauseBackgroundMusic() system.resumeBackgroundMusic()");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"pause actions", "resume animations"}));
  // "All sounds" means categories 1, 2, 3 and 5. Category 0 is touched only by the two background
  // music functions, whose calls come last.
  EXPECT_EQ(host.sound.calls, (std::vector<std::string>{"pause 1", "pause 2", "pause 3", "pause 5", "resume 1",
                                                         "resume 2", "resume 3", "resume 5", "pause 0", "resume 0"}));
}

TEST_F(PlatformTables, SetPausedTakesActiveRecordsAndSoundIds) {
  TQelObjRef action = game.db.CreateObject(eActiveActions, TQelObjRef(), -1, false);
  action.SetName("Running");
  TQelObjRef animation = game.db.CreateObject(eActiveAnimations, TQelObjRef(), -1, false);
  animation.SetName("Swinging");
  game.SetGlobal("action", action);
  game.SetGlobal("animation", animation);
  // The first argument's type picks the target: an active action, an active animation, or a number
  // taken as a sound id. The second follows Lua's truth rules, so nil resumes and 1 pauses. The
  // scene and the string are logged and reach neither list.
  Eval("system.setPaused(action, true) system.setPaused(animation, nil) system.setPaused(7, 1) "
       "system.setPaused(Scenes['Hall'], true) system.setPaused('x', true)");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"pause actions Running", "resume animations Swinging"}));
  EXPECT_EQ(host.sound.calls, (std::vector<std::string>{"pause sound 7"}));
  EXPECT_TRUE(Logged(log, "setPaused: can't use object"));
  EXPECT_TRUE(Logged(log, "setPaused: unknown type"));
  EXPECT_NE(Eval("system.setPaused(io.stdout, true)").find("QuenvalineObject expected"), std::string::npos);
}

TEST_F(PlatformTables, ControllersAreFoundByInstanceId) {
  EXPECT_EQ(Eval("return system.controllerCount()"), "0");
  host.controllers = {{0, std::string(32, 'a'), "Pad", "Game Pad"}, {3, std::string(32, 'b'), "Stick", ""}};
  // The count is the highest instance id plus one, not the number of pads: ids 0 and 3 give 4, so
  // a script counting from 0 to 3 meets both.
  EXPECT_EQ(Eval("return system.controllerCount()"), "4");
  EXPECT_EQ(Eval("return system.controllerGuid(3)"), std::string(32, 'b'));
  EXPECT_EQ(Eval("return system.controllerName(3)"), "Stick,");
  // An id without a controller gives no results at all rather than nil, which only select('#') can
  // show.
  EXPECT_EQ(Eval("return select('#', system.controllerName(1)), select('#', system.controllerGuid(2))"), "0,0");
  EXPECT_NE(Eval("return system.controllerGuid('x')").find("number expected"), std::string::npos);
}

TEST_F(PlatformTables, SkipsAndVideoCallsReachTheGame) {
  // No video is playing yet, so this pauseVideo must leave no trace; the single "pause video"
  // expected below comes from the second chunk.
  Eval("system.skipText() system.skipCutscene() system.pauseVideo() system.registerActionPartHook(12, 'onPart')");
  host.videoPlaying = true;
  Eval("system.pauseVideo() system.resumeVideo() system.skipVideo()");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"skip text", "skip cutscene", "hook 12 onPart", "pause video",
                                                   "resume video", "skip video"}));
  EXPECT_EQ(Eval("return system.isVideoPlaying"), "true");
}

TEST_F(PlatformTables, ReadFileGivesAPackedMembersBytes) {
  testsupport::TempDir dir;
  std::vector<fixture::Member> members = fixture::MakeSources(dir);
  const TString container = FromUTF8(dir.File("data.qel"));
  ASSERT_TRUE(fixture::WriteContainer(dir, members, container, L"PASSWORD"));
  ASSERT_TRUE(OpenSavegameComposedFile(container, L"PASSWORD"));
  TPathPolicy paths;
  paths.SetGameFolder(dir.Path().string());
  // Confinement is applied before the reads, so they run under the same path rules as a confined
  // script, with the temporary directory as game folder.
  ConfineLuaState(game.L, paths);
  for (const fixture::Member& member : members) {
    lua_pushstring(game.L, ("qelpath:" + ToUTF8(member.memberPath)).c_str());
    lua_setglobal(game.L, "member");
    lua_State* L = game.L;
    ASSERT_EQ(luaL_dostring(L, "return system.readFile(member)"), LUA_OK);
    size_t length = 0;
    // The length is fetched explicitly because a member may contain zero bytes, at which Eval's
    // text would end. The pointer is valid only while the string stays on the stack, so the stack
    // is cleared after the comparison.
    const char* bytes = lua_tolstring(L, -1, &length);
    EXPECT_TRUE(bytes && std::string(bytes, length) == member.expected) << member.file;
    lua_settop(L, 0);
  }
  // The container is closed while its temporary directory still exists.
  CloseComposedFiles();
  EXPECT_EQ(Eval("return system.readFile('" + dir.File("no-such-file") + "')"), "nil");
}

TEST(DisplayModes, EachListedModeDiffersInBothSidesFromTheOneBefore) {
  const unsigned rgb = SDL_PIXELFORMAT_RGB888, packed16 = SDL_PIXELFORMAT_RGB565;
  // 2048x1152 has the same width as 2048x1536 and is left out, while 1024x768 changes both sides
  // and is listed.
  EXPECT_EQ(ChooseDisplayModes({{2048, 1536, rgb}, {2048, 1152, rgb}, {1024, 768, rgb}}),
            (std::vector<std::string>{"2048x1536", "1024x768"}));
  // One size at two refresh rates, and a 16-bit mode, are listed once or not at all.
  EXPECT_EQ(ChooseDisplayModes({{1920, 1080, rgb}, {1920, 1080, SDL_PIXELFORMAT_ARGB8888}, {1280, 720, packed16}}),
            (std::vector<std::string>{"1920x1080"}));
}

TEST_F(PlatformTables, MemoryUsedIsTheResidentSet) {
  const testsupport::CommandResult ps = testsupport::RunCommand("ps -o rss= -p " + std::to_string(getpid()));
  // ps prints the resident size in KiB, so it is divided by 1024 to match the MiB of
  // system.memoryUsed.
  const long long residentMiB = std::stoll(ps.output) / 1024;
  const long long used = std::stoll(Eval("return system.memoryUsed"));
  // The two readings are taken at different moments and both are whole numbers, so a gap of up to
  // 2 MiB is accepted.
  EXPECT_LE(std::llabs(used - residentMiB), 2) << used << " MiB against ps " << residentMiB;
}

TEST_F(PlatformTables, StoreTablesAnswerNothingWithoutAClient) {
  for (const char* call :
       {"steam.getCurrentGameLanguage()", "steam.getControllers()", "steam.getStringForActionOrigin(1)",
        "steam.getGlyphForActionOrigin(1)", "steam.getDigitalActionOrigins('1', '2', '3')",
        "steam.getAnalogActionOrigins('1', '2', '3')", "steam.getCurrentActionSet('1')",
        "steam.getDigitalActionHandle('a')", "steam.getAnalogActionHandle('a')", "steam.getActionSetHandle('a')",
        "steam.activateActionSet('1', '2')", "steam.getGamepadIndexForController('1')",
        "steam.getControllerForGamepadIndex(0)", "steam.getAnalogActionData('1', '2')",
        "steam.getDigitalActionData('1', '2')", "steam.getMotionData('1')", "steam.showBindingPanel('1')",
        "steam.userID", "galaxy.getCurrentGameLanguage()", "steam.nothing", "steam[2]"})
    EXPECT_EQ(Eval(std::string("return ") + call), "nil") << call;
  // Arguments are checked even without a client: leaving one out raises an error instead of
  // answering nothing.
  EXPECT_NE(Eval("return steam.getActionSetHandle()").find("string expected"), std::string::npos);
}

TEST_F(PlatformTables, SteamHandlesKeepEverySixtyFourBits) {
  storetest::FakeStoreClients clients;
  hosts.stores = &clients.sdk;
  storetest::FakeSteamClient& steam = clients.steam;
  // A handle with the top bit set would be negative as a Lua integer and inexact as a Lua float.
  // Scripts therefore see it as decimal text, here 2^63 + 12345 = 9223372036854788153.
  steam.handles["menu"] = (uint64_t{1} << 63) + 12345;
  // Ten origins and, below, twenty controllers are more than the tables pass on: scripts get 8 and
  // 16.
  steam.origins = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (uint64_t i = 0; i < 20; ++i) steam.controllers.push_back(UINT64_MAX - i);
  // Not yet connected, the two functions return no values, which adds up to 0, while the property
  // userID reads as nil.
  EXPECT_EQ(Eval("return select('#', steam.getControllers()) + select('#', steam.getCurrentGameLanguage()) .. "
                 "tostring(steam.userID)"),
            "0nil");
  ASSERT_TRUE(clients.ConnectSteam());
  clients.BindGalaxy();
  // Connecting may record calls of its own, so the list is emptied and the comparison below holds
  // only what the scripts caused.
  steam.calls.clear();
  EXPECT_EQ(Eval("return steam.getActionSetHandle('menu')"), "9223372036854788153");
  EXPECT_EQ(Eval("return #steam.getAnalogActionOrigins('18446744073709551615', '9x', '')"), "8");
  EXPECT_EQ(Eval("local pads = steam.getControllers() return #pads, pads[1]"), "16,18446744073709551615");
  EXPECT_EQ(Eval("return steam.userID, steam.getCurrentGameLanguage(), galaxy.getCurrentGameLanguage()"),
            "76561197960287930,german,french");
  EXPECT_EQ(Eval("return steam.getAnalogActionData('1', '2')"), "0.5,-0.25,true,3");
  EXPECT_EQ(Eval("return steam.getMotionData('1')"), "1.0,2.0,3.0,4.0,5.0,6.0");
  EXPECT_EQ(Eval("return steam.getControllerForGamepadIndex(2), steam.showBindingPanel('0')"), "102,false");
  // Text that is not entirely a number becomes 0, as does 18446744073709551616, one more than 64
  // bits can hold. Leading zeros are accepted, so '007' is 7.
  Eval("steam.activateActionSet('12a', '18446744073709551616') steam.getCurrentActionSet('007')");
  EXPECT_EQ(steam.calls, (std::vector<std::string>{"GetAnalogActionOrigins 18446744073709551615 0 0",
                                                    "ActivateActionSet 0 0", "GetCurrentActionSet 7"}));
  // Languages the clients do not give, and Galaxy's apps missing, answer nothing.
  steam.language = nullptr;
  EXPECT_EQ(Eval("return steam.getCurrentGameLanguage()"), "nil");
  clients.galaxy.missing.insert("Apps");
  EXPECT_EQ(Eval("return galaxy.getCurrentGameLanguage()"), "nil");
}

/// A Game Center whose answers the test sets; its authentication handler runs when the test says.
class ScriptedGameCenter final : public TGameCenter {
public:
  // Installs itself for its whole lifetime and withdraws in the destructor, so no pointer to it is
  // left behind when the test ends.
  ScriptedGameCenter() { SetGameCenter(this); }
  ~ScriptedGameCenter() { SetGameCenter(nullptr); }
  bool IsAuthenticated() override { return authenticated; }
  void SetAuthenticationHandler(TAuthenticationHandler h) override { handler = std::move(h); }
  void ReportAchievement(const std::string& id, double percent, std::function<void(const std::string&)> done) override {
    reports.push_back(id + " " + std::to_string(static_cast<int>(percent)));
    // Answers before returning, so a script's call already has its outcome when it ends. An empty
    // text means success.
    done(id == "bad" ? "rejected" : "");
  }
  // An empty list is passed as a null pointer, and the error goes along in either case, so a list
  // and an error can arrive together.
  void LoadAchievements(TAchievementsHandler done) override { done(list.empty() ? nullptr : &list, error); }
  bool ShowAchievementsView() override { return ++shown, true; }

  bool authenticated = false;
  TAuthenticationHandler handler;
  std::vector<TAchievement> list;
  std::string error;
  std::vector<std::string> reports;
  int shown = 0;
};

TEST_F(PlatformTables, IosTellsTheDeviceAndCallsBackForGameCenter) {
  const testsupport::CommandResult machine = testsupport::RunCommand("uname -m");
  EXPECT_EQ(Eval("return ios.model, ios.isiPad, ios.other"), machine.output.substr(0, machine.output.find('\n')) + ",false,nil");
  // Sign-in events come without ids and are kept as the bare kind; achievement events also keep
  // the error and both lists.
  game.Check("events = {} function ios_callback(kind, error, ids, percents) events[#events + 1] = kind .. "
             "(ids and ' ' .. error .. ' [' .. table.concat(ids, ',') .. '|' .. table.concat(percents, ',') .. ']' or '') end");
  ScriptedGameCenter center;
  EXPECT_EQ(Eval("return ios.signIn()"), "false");
  center.authenticated = true;
  // The event follows the player's authenticated state at the moment the handler runs: set here,
  // it gives LOGGED_IN; cleared before the third call, it gives LOGIN_FAILURE.
  center.handler(false);
  center.handler(true);  // a sign-in view: not shown, no event
  center.authenticated = false;
  center.handler(false);
  center.list = {{"first", 100.0}, {"second", 42.9}};
  // Set together with a list, this error is not passed to the script: the expected event has an
  // empty text between its two spaces. The percentage 42.9 arrives as 42.
  center.error = "partial";
  Eval("ios.getAchievements()");
  center.list.clear();
  center.error = "signed out";
  Eval("ios.getAchievements()");
  EXPECT_EQ(Eval("return table.concat(events, ';')"),
            "LOGGED_IN;LOGIN_FAILURE;ACHIEVEMENTS  [first,second|100,42];ACHIEVEMENTS signed out [|]");
  // A rejected report and an accepted one both return their id and percentage or id alone as
  // expected here, and unlocking is reported to Game Center as 100 percent.
  EXPECT_EQ(Eval("return ios.unlockAchievement('bad'), ios.setAchievementProgress('good', 30)"), "bad,30");
  EXPECT_EQ(center.reports, (std::vector<std::string>{"bad 100", "good 30"}));
  Eval("ios.showAchievements()");
  // The request before this was made while signed out and showed nothing, so the count ends at 1.
  center.authenticated = true;
  Eval("ios.showAchievements()");
  EXPECT_EQ(center.shown, 1);
}

TEST_F(PlatformTables, TheDesktopGameCenterNeverSignsIn) {
  // Both optional arguments go through tostring, so a nil error and an absent list stay visible in
  // the event text.
  game.Check("events = {} function ios_callback(kind, error, ids) events[#events + 1] = kind .. ':' .. tostring(error) .. ':' .. tostring(ids and #ids) end");
  EXPECT_EQ(Eval("return ios.signIn()"), "false");
  Eval("ios.getAchievements()");
  EXPECT_EQ(Eval("return table.concat(events, ';')"),
            "LOGIN_FAILURE:nil:nil;ACHIEVEMENTS:The local player has not been authenticated.:0");
}

TEST(GameClientSecrets, FailedChunksNeverLogThem) {
  // The masked part runs to the closing bracket outside any quotes, so a bracket or an escaped
  // quote inside a string does not end it. An unfinished call is masked to its end, and the bare
  // name without an opening bracket is left as it is.
  struct Case {
    const char* code;
    const char* masked;
  } cases[] = {
      {"initGameClient('id', 'secret')", "initGameClient(***)"},
      {"x = 1 initGameClient ( \"a)b\", 's\\'e)' ) y(", "x = 1 initGameClient (***) y("},
      {"initGameClient('id', 'secr", "initGameClient(***)"},
      {"print('initGameClient') z = initGameClient", "print('initGameClient') z = initGameClient"},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskGameClientSecrets(c.code), c.masked) << c.code;
  luatest::LuaGameFixture game;
  testsupport::TLogCapture log;
  // The first chunk compiles and fails while running; the second lacks its closing bracket and
  // fails to compile. Both routes must mask what they log.
  EXPECT_FALSE(RunLuaString("initGameClient('id', 'topsecret') error('x')", ""));
  EXPECT_FALSE(RunLuaString("initGameClient('id', 'topsecret'", "chunk"));
  // Under the message handler, whose traceback quotes the chunk's name.
  EXPECT_FALSE(RunLuaCode("initGameClient('id', 'topsecret') error('x')"));
  EXPECT_TRUE(Logged(log, "String content: initGameClient(***)"));
  EXPECT_TRUE(Logged(log, "[string \"initGameClient(***) error('x')\"]")) << log.Bytes();
  // Checked last, so that it covers the log of all three failed chunks.
  EXPECT_EQ(log.Bytes().find("topsecret"), std::string::npos) << log.Bytes();
}

}  // namespace

namespace {

// Run by ctest under an X server of 2048 x 1536 pixels, where SDL sees that one mode.
TEST(RealDisplay, TheOnlyModeIsListed) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) {
    // GTEST_SKIP returns from the test at once, so the subsystem started above has to be shut down
    // before it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no X server";
  }
  {
    // The inner scope destroys the game and its Lua state before SDL's video subsystem is shut
    // down.
    luatest::LuaGameFixture game;
    RegisterPlatformModules(game.L);
    ASSERT_EQ(luaL_dostring(game.L, "local modes = system.getDisplayModes() return #modes .. ' ' .. tostring(modes[1])"),
              LUA_OK);
    EXPECT_STREQ(lua_tostring(game.L, -1), "1 2048x1536");
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
