// The ios table over the platform's Game Center. The desktop has no audio session to set up.
#include "lua/ios_table.h"

#include <lua.hpp>

#include <string>
#include <vector>

#include "base/log.h"
#include "lua/lua_function_map.h"
#include "lua/lua_limits.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"
#include "lua/system_table.h"
#include "platform/game_center.h"
#include "platform/system_log.h"

namespace {

// Answers reads of the ios global through Index, which looks in a function map first and then at
// two device properties. Sign-in and the achievement list finish later: their functions return at
// once, and a handler given to Game Center passes the outcome to CallBack, which calls the
// script's global function. Failed achievement reports reach only the system log.
// RegisterIosModule has to fill the map before scripts can find the functions.
constexpr char kIosMetatable[] = "Quenvaline.TIOS";
constexpr char kCallback[] = "ios_callback";

LuaFunctionMap& IosFunctions() {
  static LuaFunctionMap functions;
  return functions;
}

// Game Center answers on the engine's state, whichever coroutine asked.
void CallBack(const char* event, const std::string* error = nullptr, const std::vector<std::string>* ids = nullptr,
              const std::vector<int>* percents = nullptr) {
  lua_State* L = GetLuaState();
  // At most seven slots are in use before the call: handler, function, event, error, two tables
  // and the element being stored.
  if (!L || !lua_checkstack(L, 8)) return;
  const int handler = PushLuaMessageHandler(L);
  lua_getglobal(L, kCallback);
  lua_pushstring(L, event);
  int count = 1;
  // A non-null error, even an empty one, selects the four-argument form, and ids and percents must
  // then be non-null too. Sign-in events pass the event name alone.
  if (error) {
    lua_pushstring(L, error->c_str());
    lua_createtable(L, static_cast<int>(ids->size()), 0);
    for (size_t i = 0; i < ids->size(); ++i) {
      lua_pushstring(L, (*ids)[i].c_str());
      lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    lua_createtable(L, static_cast<int>(percents->size()), 0);
    for (size_t i = 0; i < percents->size(); ++i) {
      lua_pushinteger(L, (*percents)[i]);
      lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    count = 4;
  }
  if (LuaProtectedCall(L, count, 0, handler) != LUA_OK && gLogLevel >= kLogError) {
    const char* text = lua_tostring(L, -1);
    LogMessage(kLogError, L"Failed to execute hook function '%s': %s", L"ios_callback",
               FromUTF8(text ? text : "").c_str());
  }
  // Drops the handler and, after a failure, the error value with it, whether or not it was logged.
  lua_settop(L, handler - 1);
}

// Returns the state at the moment of the call, so false can still be followed by "LOGGED_IN". The
// handler keeps a reference to center, which has to outlive it.
bool SignIn() {
  TGameCenter& center = GetGameCenter();
  center.SetAuthenticationHandler([&center](bool viewOffered) {
    // The sign-in view is not presented: the player signs in outside the game.
    if (viewOffered) return;
    CallBack(center.IsAuthenticated() ? "LOGGED_IN" : "LOGIN_FAILURE");
  });
  return center.IsAuthenticated();
}

void ReportAchievement(const std::string& id, int percent) {
  if (id.empty()) return;
  GetGameCenter().ReportAchievement(id, static_cast<double>(percent), [](const std::string& error) {
    if (!error.empty()) WriteSystemLog("Error at GameSharing::unlockAchievement()");
  });
}

int SetAchievementProgress(lua_State* L) {
  const std::string id = luaL_checkstring(L, 1);
  const lua_Integer percent = luaL_checkinteger(L, 2);
  ReportAchievement(id, static_cast<int>(percent));
  return 1;
}

int UnlockAchievement(lua_State* L) {
  // Unlocking is a report of 100 percent, so an empty id is ignored here too.
  ReportAchievement(luaL_checkstring(L, 1), 100);
  return 1;
}

int GetAchievements(lua_State*) {
  // The two lists run in parallel: one achievement "a" at 50.7 percent arrives as "ACHIEVEMENTS",
  // "", {"a"}, {50}. Without a list the script gets the error text and two empty tables.
  GetGameCenter().LoadAchievements([](const std::vector<TGameCenter::TAchievement>* list, const std::string& error) {
    if (!error.empty()) WriteSystemLog(("Error in loading achievements: " + error).c_str());
    std::vector<std::string> ids;
    std::vector<int> percents;
    if (list)
      for (const TGameCenter::TAchievement& achievement : *list) {
        ids.push_back(achievement.id);
        percents.push_back(static_cast<int>(achievement.percentComplete));
      }
    // A list that came with an error still counts as success for the script; the error is then
    // only in the system log.
    const std::string text = list ? std::string() : error;
    CallBack("ACHIEVEMENTS", &text, &ids, &percents);
  });
  return 0;
}

int ShowAchievements(lua_State*) {
  WriteSystemLog("Open Achievements UI");
  TGameCenter& center = GetGameCenter();
  if (center.IsAuthenticated()) center.ShowAchievementsView();
  else if (!SignIn()) WriteSystemLog("Cannot open Achievements UI. Not logged in.");
  return 0;
}

int SignInFunction(lua_State* L) {
  lua_pushboolean(L, SignIn());
  return 1;
}

int Index(lua_State* L) {
  // Other key types read as nil, as unknown names do.
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  const std::string key = lua_tostring(L, 2);
  lua_CFunction function = nullptr;
  if (IosFunctions().Find(key, function)) lua_pushcfunction(L, function);
  else if (key == "isiPad") lua_pushboolean(L, IsPadDevice());
  else if (key == "model") lua_pushstring(L, GetDeviceModel().c_str());
  else return 0;
  return 1;
}

// As "__newindex" it drops a script's write to the table without an error.
int Nothing(lua_State*) { return 0; }

const luaL_Reg kIosFunctions[] = {
    {"setAchievementProgress", SetAchievementProgress},
    {"unlockAchievement", UnlockAchievement},
    {"getAchievements", GetAchievements},
    {"showAchievements", ShowAchievements},
    {"signIn", SignInFunction},
    {"__index", Index},
    {"__newindex", Nothing},
    {"__gc", Nothing},
    {nullptr, nullptr},
};

}  // namespace

void RegisterIosModule(lua_State* L) {
  // The null name ends the list. The map belongs to the process, not to one Lua state, and holds
  // plain function pointers.
  for (const luaL_Reg* entry = kIosFunctions; entry->name; ++entry) IosFunctions()[entry->name] = entry->func;
  RegisterTableGlobal(L, kIosMetatable, kIosFunctions, "ios");
}
