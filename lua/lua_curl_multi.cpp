// The multi handle: easy handles added to it run a step at each perform, never blocking a frame.
// Every added easy handle stays anchored in the multi handle's registry table until it closes,
// since libcurl still holds it.
#include "lua/lua_curl_internal.h"
#include "lua/lua_metatable.h"

#include <lua.hpp>

namespace {

struct TLuaCurlMulti {
  CURLM* multi;
  int handlesRef;  // easy userdata by their address
};

TLuaCurlMulti* ToMulti(lua_State* L) { return static_cast<TLuaCurlMulti*>(luaL_checkudata(L, 1, kCurlMultiType)); }

TLuaCurlMulti* CheckOpenMulti(lua_State* L) {
  TLuaCurlMulti* multi = ToMulti(L);
  if (!multi->multi) luaL_error(L, "attempt to use closed curl object");
  return multi;
}

// multi, easy: a closed one of either is ignored
int MultiAdd(lua_State* L) {
  TLuaCurlMulti* multi = ToMulti(L);
  auto* curl = static_cast<TLuaCurl*>(luaL_checkudata(L, 2, kCurlEasyType));
  if (!multi->multi || !curl->easy) return 0;
  lua_rawgeti(L, LUA_REGISTRYINDEX, multi->handlesRef);
  lua_pushvalue(L, 2);
  lua_rawsetp(L, -2, curl);
  curl_multi_add_handle(multi->multi, curl->easy);
  return 0;
}

// A perform leaves the frame its time: the script's callbacks get data for this long.
constexpr int kFrameBudgetMicroseconds = 1000;

// Callbacks of the transfers run on the state that calls perform; transfers paused by the last
// frame's budget go on, handing on first what they kept.
void StartFrame(lua_State* L, const TLuaCurlMulti* multi) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, multi->handlesRef);
  lua_pushnil(L);
  while (lua_next(L, -2)) {
    auto* curl = static_cast<TLuaCurl*>(lua_touserdata(L, -1));
    curl->L = L;
    if (curl->paused && curl->easy) {
      curl->paused = false;
      curl_easy_pause(curl->easy, CURLPAUSE_CONT);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

// multi -> the number of transfers still running, or nil, message, code
int MultiPerform(lua_State* L) {
  TLuaCurlMulti* multi = CheckOpenMulti(L);
  int running = 0;
  CURLMcode result = CURLM_CALL_MULTI_PERFORM;
  SetCurlTransferRunning(true);
  SetCurlFrameBudget(kFrameBudgetMicroseconds);
  StartFrame(L, multi);
  while (result == CURLM_CALL_MULTI_PERFORM) result = curl_multi_perform(multi->multi, &running);
  SetCurlFrameBudget(0);
  SetCurlTransferRunning(false);
  if (result != CURLM_OK) return PushCurlFailure(L, curl_multi_strerror(result), result);
  lua_pushinteger(L, running);
  return 1;
}

// multi -> the finished easy handle's address and its result code, or -1
int MultiInfo(lua_State* L) {
  TLuaCurlMulti* multi = CheckOpenMulti(L);
  int queued = 0;
  CURLMsg* message = curl_multi_info_read(multi->multi, &queued);
  void* curl = nullptr;
  if (message && message->msg == CURLMSG_DONE && curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &curl) == CURLE_OK) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, multi->handlesRef);
    const bool added = lua_rawgetp(L, -1, curl) == LUA_TUSERDATA;
    lua_pop(L, 2);
    if (added) {
      lua_pushlightuserdata(L, curl);
      lua_pushinteger(L, message->data.result);
      return 2;
    }
  }
  lua_pushinteger(L, -1);
  return 1;
}

// Also the collector's; once closed it does nothing. The easy handles stay usable.
int MultiClose(lua_State* L) {
  TLuaCurlMulti* multi = ToMulti(L);
  if (!multi->multi) return 0;
  if (CurlTransferRunning()) return luaL_error(L, "curl object in use by a running transfer");
  curl_multi_cleanup(multi->multi);
  multi->multi = nullptr;
  luaL_unref(L, LUA_REGISTRYINDEX, multi->handlesRef);
  multi->handlesRef = LUA_NOREF;
  return 0;
}

const luaL_Reg kMultiMethods[] = {
    {"add", MultiAdd},     {"perform", MultiPerform}, {"info", MultiInfo},
    {"close", MultiClose}, {"__gc", MultiClose},      {nullptr, nullptr},
};

}  // namespace

void RegisterCurlMultiType(lua_State* L) {
  NewSelfIndexedMetatable(L, kCurlMultiType, kMultiMethods);
  lua_pop(L, 1);
}

int NewCurlMulti(lua_State* L) {
  auto* multi = static_cast<TLuaCurlMulti*>(lua_newuserdata(L, sizeof(TLuaCurlMulti)));
  multi->multi = nullptr;
  multi->handlesRef = LUA_NOREF;
  luaL_setmetatable(L, kCurlMultiType);
  lua_newtable(L);
  multi->handlesRef = luaL_ref(L, LUA_REGISTRYINDEX);
  multi->multi = curl_multi_init();
  return multi->multi ? 1 : 0;
}
