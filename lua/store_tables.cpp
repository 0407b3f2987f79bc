// Steam's and GOG Galaxy's Lua tables over the store clients' holder. Handles cross into Lua
// as decimal texts, since Lua's integers cannot hold them above 2^63.
#include "lua/store_tables.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>

#include "lua/lua_function_map.h"
#include "lua/lua_hosts.h"
#include "lua/system_table.h"
#include "platform/store/game_client_sdk.h"

namespace {

constexpr char kSteamMetatable[] = "Quenvaline.TSteam";
constexpr char kGalaxyMetatable[] = "Quenvaline.TGalaxy";
// Sizes of the arrays the client fills; the counts it reports are clamped to them before anything
// is read.
constexpr int kMaxControllers = 16;
constexpr int kMaxOrigins = 8;

// Filled by RegisterStoreTables and read by SteamIndex; being local to the function, the map is
// built at its first use.
LuaFunctionMap& SteamFunctions() {
  static LuaFunctionMap functions;
  return functions;
}

TGameClientSDK* Clients(lua_State* L) { return HandedTo<TLuaHosts>(L).stores; }

// Null without a Steam client or its controller interface, so each caller checks it. Functions
// with arguments read those first: a wrong argument raises a Lua error even when there is no
// controller interface.
ISteamController* Controller(lua_State* L) {
  TSteamSDK* steam = FindSteamSDK(Clients(L));
  return steam ? steam->GetController() : nullptr;
}

void PushHandle(lua_State* L, uint64_t handle) {
  // The largest 64-bit value, 18446744073709551615, has 20 digits, so it fits with its closing
  // zero.
  char text[24];
  std::snprintf(text, sizeof text, "%" PRIu64, handle);
  lua_pushstring(L, text);
}

// An argument that is neither a text nor a number raises a Lua error, while a text that is no
// decimal number becomes handle 0. Lua turns a number into text first, so the integer 42 reads as
// "42".
uint64_t CheckHandle(lua_State* L, int index) { return ParseSteamHandle(luaL_checkstring(L, index)); }

int CheckInt(lua_State* L, int index) { return static_cast<int>(luaL_checkinteger(L, index)); }

int PushIntArray(lua_State* L, const int* values, int count) {
  lua_newtable(L);
  // Lua arrays start at 1: values[0] goes to entry 1. Each lua_rawseti pops the number, which
  // leaves the table on top for the next round and for the return.
  for (int i = 0; i < count; ++i) {
    lua_pushinteger(L, values[i]);
    lua_rawseti(L, -2, i + 1);
  }
  return 1;
}

// The client's text, or nothing when it gives none.
int PushClientText(lua_State* L, const char* text) {
  // No results reach the script as nil, the same answer it gets without a client.
  if (!text) return 0;
  lua_pushstring(L, text);
  return 1;
}

int SteamLanguage(lua_State* L) {
  TSteamSDK* steam = FindSteamSDK(Clients(L));
  ISteamApps* apps = steam ? steam->GetApps() : nullptr;
  return apps ? PushClientText(L, apps->GetCurrentGameLanguage()) : 0;
}

int GetControllers(lua_State* L) {
  ISteamController* controller = Controller(L);
  if (!controller) return 0;
  uint64_t handles[kMaxControllers];
  // The clamp keeps the loop within the filled array: a count of -1 gives an empty table, and one
  // of 20 stops at 16.
  const int count = std::clamp(controller->GetConnectedControllers(handles, kMaxControllers), 0, kMaxControllers);
  lua_newtable(L);
  for (int i = 0; i < count; ++i) {
    PushHandle(L, handles[i]);
    lua_rawseti(L, -2, i + 1);
  }
  return 1;
}

int StringForOrigin(lua_State* L) {
  const int origin = CheckInt(L, 1);
  ISteamController* controller = Controller(L);
  return controller ? PushClientText(L, controller->GetStringForActionOrigin(origin)) : 0;
}

int GlyphForOrigin(lua_State* L) {
  const int origin = CheckInt(L, 1);
  ISteamController* controller = Controller(L);
  return controller ? PushClientText(L, controller->GetGlyphForActionOrigin(origin)) : 0;
}

// The client's method is a template argument, so digital and analog lookups share this body and
// each instance is still a plain lua_CFunction that needs no upvalue.
template <int (ISteamController::*Origins)(uint64_t, uint64_t, uint64_t, int*, int)>
int ActionOrigins(lua_State* L) {
  const uint64_t pad = CheckHandle(L, 1), set = CheckHandle(L, 2), action = CheckHandle(L, 3);
  ISteamController* controller = Controller(L);
  if (!controller) return 0;
  int origins[kMaxOrigins];
  const int count = std::clamp((controller->*Origins)(pad, set, action, origins, kMaxOrigins), 0, kMaxOrigins);
  return PushIntArray(L, origins, count);
}

int CurrentActionSet(lua_State* L) {
  const uint64_t pad = CheckHandle(L, 1);
  ISteamController* controller = Controller(L);
  if (!controller) return 0;
  PushHandle(L, controller->GetCurrentActionSet(pad));
  return 1;
}

template <uint64_t (ISteamController::*Lookup)(const char*)>
int HandleByName(lua_State* L) {
  // The text belongs to Lua and stays valid through the lookup because the argument remains on the
  // stack.
  const char* name = luaL_checkstring(L, 1);
  ISteamController* controller = Controller(L);
  if (!controller) return 0;
  PushHandle(L, (controller->*Lookup)(name));
  return 1;
}

int ActivateActionSet(lua_State* L) {
  const uint64_t pad = CheckHandle(L, 1), set = CheckHandle(L, 2);
  if (ISteamController* controller = Controller(L)) controller->ActivateActionSet(pad, set);
  return 0;
}

int GamepadIndexForController(lua_State* L) {
  const uint64_t pad = CheckHandle(L, 1);
  ISteamController* controller = Controller(L);
  if (!controller) return 0;
  lua_pushinteger(L, controller->GetGamepadIndexForController(pad));
  return 1;
}

int ControllerForGamepadIndex(lua_State* L) {
  const int index = CheckInt(L, 1);
  ISteamController* controller = Controller(L);
  if (!controller) return 0;
  lua_pushinteger(L, static_cast<lua_Integer>(controller->GetControllerForGamepadIndex(index)));
  return 1;
}

int AnalogActionData(lua_State* L) {
  const uint64_t pad = CheckHandle(L, 1), action = CheckHandle(L, 2);
  ISteamController* controller = Controller(L);
  if (!controller) return 0;
  const ISteamController::TAnalogData data = controller->GetAnalogActionData(pad, action);
  // Scripts receive these by position: x, y, active, mode. Changing the order or the count breaks
  // their assignments.
  lua_pushnumber(L, data.x);
  lua_pushnumber(L, data.y);
  lua_pushboolean(L, data.active);
  lua_pushinteger(L, data.mode);
  return 4;
}

int DigitalActionData(lua_State* L) {
  const uint64_t pad = CheckHandle(L, 1), action = CheckHandle(L, 2);
  ISteamController* controller = Controller(L);
  if (!controller) return 0;
  const ISteamController::TDigitalData data = controller->GetDigitalActionData(pad, action);
  lua_pushboolean(L, data.state);
  lua_pushboolean(L, data.active);
  return 2;
}

int MotionData(lua_State* L) {
  const uint64_t pad = CheckHandle(L, 1);
  ISteamController* controller = Controller(L);
  if (!controller) return 0;
  const ISteamController::TMotionData data = controller->GetMotionData(pad);
  for (float value : data.acceleration) lua_pushnumber(L, value);
  for (float value : data.rotationVelocity) lua_pushnumber(L, value);
  // The count must match the values pushed above, three from each array, acceleration first.
  return 6;
}

int ShowBindingPanel(lua_State* L) {
  const uint64_t pad = CheckHandle(L, 1);
  ISteamController* controller = Controller(L);
  if (!controller) return 0;
  lua_pushboolean(L, controller->ShowBindingPanel(pad));
  return 1;
}

int SteamIndex(lua_State* L) {
  // The type is tested rather than converted, so a number key gives nil instead of being looked up
  // as text.
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  const std::string key = lua_tostring(L, 2);
  lua_CFunction function = nullptr;
  // Functions are found before any client is asked for, so a script can fetch steam.getControllers
  // without Steam and simply gets nil from calling it.
  if (SteamFunctions().Find(key, function)) {
    lua_pushcfunction(L, function);
    return 1;
  }
  TSteamSDK* steam = FindSteamSDK(Clients(L));
  ISteamUser* user = steam ? steam->GetUser() : nullptr;
  if (key != "userID" || !user) return 0;
  PushHandle(L, user->GetSteamID());
  return 1;
}

// As __newindex it drops the assignment without an error.
int Nothing(lua_State*) { return 0; }

// The closing null entry ends the loop in RegisterStoreTables, which also copies these names into
// the map that SteamIndex searches.
const luaL_Reg kSteamFunctions[] = {
    {"getCurrentGameLanguage", SteamLanguage},
    {"getControllers", GetControllers},
    {"getStringForActionOrigin", StringForOrigin},
    {"getGlyphForActionOrigin", GlyphForOrigin},
    {"getDigitalActionOrigins", ActionOrigins<&ISteamController::GetDigitalActionOrigins>},
    {"getAnalogActionOrigins", ActionOrigins<&ISteamController::GetAnalogActionOrigins>},
    {"getCurrentActionSet", CurrentActionSet},
    {"getDigitalActionHandle", HandleByName<&ISteamController::GetDigitalActionHandle>},
    {"getAnalogActionHandle", HandleByName<&ISteamController::GetAnalogActionHandle>},
    {"getActionSetHandle", HandleByName<&ISteamController::GetActionSetHandle>},
    {"activateActionSet", ActivateActionSet},
    {"getGamepadIndexForController", GamepadIndexForController},
    {"getControllerForGamepadIndex", ControllerForGamepadIndex},
    {"getAnalogActionData", AnalogActionData},
    {"getDigitalActionData", DigitalActionData},
    {"getMotionData", MotionData},
    {"showBindingPanel", ShowBindingPanel},
    {"__index", SteamIndex},
    {"__newindex", Nothing},
    {"__gc", Nothing},
    {nullptr, nullptr},
};

int GalaxyLanguage(lua_State* L) {
  TGalaxySDK* galaxy = FindGalaxySDK(Clients(L));
  galaxy::api::IApps* apps = galaxy ? galaxy->GetApps() : nullptr;
  return apps ? PushClientText(L, apps->GetCurrentGameLanguage(0)) : 0;
}

// Galaxy's table answers its one function by name as well, as scripts would expect of it.
int GalaxyIndex(lua_State* L) {
  // The type test must come first: lua_tostring returns null for a key such as a table, and a
  // std::string cannot be built from null.
  if (lua_type(L, 2) != LUA_TSTRING || std::string(lua_tostring(L, 2)) != "getCurrentGameLanguage") return 0;
  lua_pushcfunction(L, GalaxyLanguage);
  return 1;
}

const luaL_Reg kGalaxyFunctions[] = {
    {"getCurrentGameLanguage", GalaxyLanguage},
    {"__index", GalaxyIndex},
    {nullptr, nullptr},
};

}  // namespace

// Any character other than a digit, or a value above 64 bits, gives 0 for the whole text; an empty
// text gives 0 too.
uint64_t ParseSteamHandle(const std::string& text) {
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, since unsigned overflow would wrap unnoticed. After
    // 1844674407370955161 a digit 5 still passes and gives the largest value, but for a 6 the
    // limit is 1844674407370955160 and the text is refused.
    if (value > (UINT64_MAX - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  return value;
}

// Copies the code piece by piece and puts (***) in place of each bracketed argument list after the
// name: initGameClient("a)", 1) x becomes initGameClient(***) x, as the bracket inside the quotes
// does not end the list.
std::string MaskGameClientSecrets(const std::string& code) {
  static const std::string kCall = "initGameClient";
  std::string masked;
  size_t from = 0;
  for (size_t at = code.find(kCall); at != std::string::npos; at = code.find(kCall, from)) {
    size_t open = at + kCall.size();
    while (open < code.size() && std::isspace(static_cast<unsigned char>(code[open]))) ++open;
    masked.append(code, from, open - from);
    // Moving on before the bracket test makes the next search start behind this name, so the loop
    // ends even when no bracket follows.
    from = open;
    if (open >= code.size() || code[open] != '(') continue;
    // The arguments end at the first ')' outside a quoted text, or with the code.
    size_t end = open + 1;
    char quote = 0;
    for (; end < code.size(); ++end) {
      const char c = code[end];
      if (quote) {
        // Skips the escaped character, so \" does not close the text. A backslash at the very end
        // moves end past the code's size.
        if (c == '\\') ++end;
        else if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == ')') {
        break;
      }
    }
    masked += "(***)";
    // An unclosed list is masked to the end of the code. The cap also matters for the last append,
    // which throws when its start lies beyond the size.
    from = end < code.size() ? end + 1 : code.size();
  }
  masked.append(code, from, std::string::npos);
  return masked;
}

void RegisterStoreTables(lua_State* L) {
  // The map is filled before the global appears, so a first lookup already finds the functions;
  // running this again only stores the same entries.
  for (const luaL_Reg* entry = kSteamFunctions; entry->name; ++entry) SteamFunctions()[entry->name] = entry->func;
  RegisterTableGlobal(L, kSteamMetatable, kSteamFunctions, "steam");
  RegisterTableGlobal(L, kGalaxyMetatable, kGalaxyFunctions, "galaxy");
}
