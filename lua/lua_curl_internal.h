// What the easy and the multi handle share inside the curl module.
#pragma once

#include <curl/curl.h>

struct lua_State;

inline constexpr char kCurlEasyType[] = "curlT";
inline constexpr char kCurlMultiType[] = "curlmT";

/// An easy handle's userdata. Its Lua values (callbacks, their data, strings libcurl keeps a
/// pointer to) live in a registry table so they stay alive while libcurl may call back.
struct TLuaCurl {
  CURL* easy;
  lua_State* L;  // the state whose perform runs the transfer
  int valuesRef;
  curl_slist* lists[8];
  CURLoption listOptions[8];
  bool paused;  // by the frame's time budget, resumed at the next perform
  char error[CURL_ERROR_SIZE];
  char callbackError[256];
};

/// Pushes nil, message and code, a failure's three results.
int PushCurlFailure(lua_State* L, const char* message, int code);
/// The multi handle's methods in its metatable.
void RegisterCurlMultiType(lua_State* L);
/// new_multi: a multi handle with nothing added.
int NewCurlMulti(lua_State* L);
/// Raises "attempt to use closed curl object" when the easy handle is closed.
TLuaCurl* CheckOpenCurl(lua_State* L, int index);
/// Closes and unlinks handles only outside a transfer: libcurl's callbacks must not free them.
bool CurlTransferRunning();
void SetCurlTransferRunning(bool running);
/// While a multi handle performs, data that arrives after the frame's budget pauses its
/// transfer instead of reaching the script; 0 ends the budget.
void SetCurlFrameBudget(int microseconds);
