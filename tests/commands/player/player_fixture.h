// The command binding with the player's commands, over fakes of the game control that record
// what the commands hand over: sounds, object tweens and handler lists.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "actions/object_tweens.h"
#include "actions/running_actions.h"
#include "app/main_loop.h"
#include "commands/player/player_command_hosts.h"
#include "commands/player/player_commands.h"
#include "commands/player/player_host.h"
#include "commands/script_commands.h"
#include "tests/actions/null_game_control.h"
#include "tests/lua/lua_fixture.h"
#include "tests/sound/quiet_sound.h"

namespace playertest {

/// Every call the sound commands make, as text, and the answers a test gives.
class RecordingSound final : public TQuietSound {
public:
  // The text holds path, volume, balance, loop, category and offset in that order; the unnamed
  // parameters are left out. std::to_string writes the loop flag as 1 or 0. The id returned is 7,
  // the only one the other methods treat as an existing sound.
  int PlayFile(const wxFileName& path, const TQelObjRef&, int volumeDb, int balance, bool loop, bool, int,
               TSoundCategory category, int offsetMs) override {
    Record("PlayFile " + ToUTF8(path.GetFullPath()) + " " + std::to_string(volumeDb) + " " +
           std::to_string(balance) + " " + std::to_string(loop) + " " + std::to_string(category) + " " +
           std::to_string(offsetMs));
    return 7;
  }
  bool SetSoundProperties(int id, int volumeDb, int balance, int unused, bool loop, int offsetMs) override {
    Record("SetSoundProperties " + std::to_string(id) + " " + std::to_string(volumeDb) + " " +
           std::to_string(balance) + " " + std::to_string(unused) + " " + std::to_string(loop) + " " +
           std::to_string(offsetMs));
    // Any other id answers false, which lets a test see what a command does with a sound that does
    // not exist.
    return id == 7;
  }
  void ApplyVolumes(int music, int sound, int speech, int movie, int global) override {
    Record("ApplyVolumes " + std::to_string(music) + " " + std::to_string(sound) + " " + std::to_string(speech) +
           " " + std::to_string(movie) + " " + std::to_string(global));
  }
  bool StopSound(int id) override {
    Record("StopSound " + std::to_string(id));
    return id == 7;
  }
  bool TogglePause(int id) override {
    Record("TogglePause " + std::to_string(id));
    return id == 7;
  }
  // The path is recorded but not looked up, so every file has the id 7.
  int GetSoundId(const wxFileName& path) override {
    Record("GetSoundId " + ToUTF8(path.GetFullPath()));
    return 7;
  }
  // Reading through operator[] adds a missing id with false, so sounds do not loop unless a test
  // sets them in loops. This query and the two below leave no entry in calls.
  bool GetLoopOf(int id) override { return loops[id]; }
  int GetBalanceOf(int id) override { return id == 7 ? 40 : 0; }
  bool IsPlaying(int id) override { return id == 7; }

  void Record(const std::string& call) { calls.push_back(call); }
  std::vector<std::string> calls;
  std::map<int, bool> loops;
};

class FakeGameControl final : public actiontest::TNullGameControl {
public:
  // Keeps only a reference, so the database has to outlive this object.
  explicit FakeGameControl(TQuenvaline& db) : db_(db) {}
  TQuenvaline* GetGameDb() override { return &db_; }
  // The tween is stored and not advanced, so a test can inspect what the command built.
  void AddObjectTween(const TObjectTween& tween) override { tweens.Add(tween); }
  TSoundInterface* GetSound() override { return &sound; }

  TObjectTweens tweens;
  RecordingSound sound;

private:
  TQuenvaline& db_;
};

/// The lists kept as the game control keeps them; the variable tweens in a real main loop.
class FakeCommandHost final : public TPlayerCommandHost {
public:
  void AddMainLoopHandler(const std::string& name) override { Add(mainLoop, name); }
  void RemoveMainLoopHandler(const std::string& name) override { Remove(mainLoop, name); }
  void AddActionAreaHandler(const std::string& name) override { Add(actionArea, name); }
  void RemoveActionAreaHandler(const std::string& name) override { Remove(actionArea, name); }
  void AddMouseEventHandler(const TString& name, const std::vector<int>& kinds) override {
    // The first registration wins: adding the same name again with other kinds leaves the old
    // kinds in place. To change them, a handler has to be removed first.
    if (!mouse.contains(ToUTF8(name))) mouse[ToUTF8(name)] = kinds;
  }
  void RemoveMouseEventHandler(const TString& name) override { mouse.erase(ToUTF8(name)); }
  void AddKeyEventHandler(const TString& name) override { Add(key, ToUTF8(name)); }
  void RemoveKeyEventHandler(const TString& name) override { Remove(key, ToUTF8(name)); }
  void AddEngineEventHandler(const TString& name) override { Add(engine, ToUTF8(name)); }
  void RemoveEngineEventHandler(const TString& name) override { Remove(engine, ToUTF8(name)); }
  void SetActionTextHookName(const TString& name) override { actionTextHook = ToUTF8(name); }
  // The main loop's own answer is passed on, so a tween it refuses is reported to the command as
  // refused.
  bool AddLuaVariableTween(const TTween& tween, const std::string& target) override {
    return loop.AddLuaTween(tween, target);
  }
  void SetAxisMouseMove(const TPoint& position, int threshold, int acceleration) override {
    // Both axis setters write to one list. The first word tells them apart, and the order of the
    // calls is kept.
    axes.push_back("mouse " + std::to_string(position.x) + " " + std::to_string(position.y) + " " +
                   std::to_string(threshold) + " " + std::to_string(acceleration));
  }
  void SetAxisCharacterMove(const TPoint& position, int threshold) override {
    axes.push_back("character " + std::to_string(position.x) + " " + std::to_string(position.y) + " " +
                   std::to_string(threshold));
  }

  std::vector<std::string> mainLoop, actionArea, key, engine, axes;
  std::map<std::string, std::vector<int>> mouse;
  std::string actionTextHook;
  TMainLoop loop;

private:
  // A name is held once, at the place where it was first added, so adding it again does not move
  // it.
  static void Add(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
  }
  static void Remove(std::vector<std::string>& list, const std::string& name) {
    // Removing a name that is not in the list does nothing.
    if (auto it = std::find(list.begin(), list.end(), name); it != list.end()) list.erase(it);
  }
};

/// The game of the Lua tests with the player's commands bound and the fakes installed.
class PlayerFixture {
public:
  // The registrar is set before RegisterScriptCommands, so that the player's commands are in place
  // when the binding is made. The state is fetched only after that and shared with the game
  // fixture. HandToState gets the address of commandHosts, not a copy, so tests can swap single
  // hosts later.
  PlayerFixture() : control(game.db) {
    SetPlayerCommandRegistrar(RegisterPlayerCommands);
    RegisterScriptCommands(&game.db, L"/app/dir", L"", L"/support");
    game.L = L = GetLuaState();
    HandToState(L, &commandHosts);
  }
  // Tweens and actions are cleared first, while the script commands are still up. The registrar is
  // global, so it is reset to keep it from reaching the next test.
  ~PlayerFixture() {
    host.loop.Clear();
    actions.ClearActions();
    ShutdownScriptCommands();
    SetPlayerCommandRegistrar(nullptr);
  }

  /// The chunk's one result as text ("nil" for none), or its error.
  std::string Eval(const std::string& code) {
    // The stack height is remembered because luaL_tolstring pushes a text on top of the result.
    // Going back to it removes the result, the text or an error message alike, so repeated calls
    // do not fill the stack.
    const int top = lua_gettop(L);
    std::string out;
    // pcall is asked for exactly one result: a chunk that returns nothing gives nil, and further
    // results are dropped. Text that does not compile and code that fails when run both end up as
    // "error: " and the message.
    if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK)
      out = std::string("error: ") + lua_tostring(L, -1);
    else
      out = luaL_tolstring(L, -1, nullptr);
    lua_settop(L, top);
    return out;
  }

  luatest::LuaGameFixture game;
  // The order of these members matters: control is built from the game's database and actions from
  // control, and commandHosts takes the addresses of host and actions. Destruction runs the other
  // way round.
  FakeGameControl control;
  actiontest::TRunningActionsOver actions{control};
  FakeCommandHost host;
  // The null entries are hosts that a test has to install itself if its commands need them.
  TPlayerCommandHosts commandHosts{&host, nullptr, nullptr, nullptr, &actions};
  lua_State* L = nullptr;
};

}  // namespace playertest
