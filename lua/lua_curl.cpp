// The easy handle: new, setopt with libcurl's own option table, perform, getinfo and close.
// Script callbacks run under lua_pcall, so a Lua error never unwinds through libcurl.
#include "lua/lua_curl.h"
#include "lua/lua_curl_internal.h"
#include "lua/lua_metatable.h"

#include <lua.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/log.h"
#include "base/path_policy.h"
#include "lua/lua_confinement.h"

namespace {

// A count, not a flag: a script callback may itself perform another handle, so the count can go 0,
// 1, 2, 1, 0, and the inner transfer's end must not make the outer one look finished.
int gTransfersRunning = 0;
bool gFrameBudgetSet = false;
std::chrono::steady_clock::time_point gFrameDeadline;

constexpr char kCurlModuleMetatable[] = "Quenvaline.LCURL";
// luacurl's scripts name the progress function by its old option, deprecated in libcurl.
constexpr auto kOldProgressFunction = static_cast<CURLoption>(CURLOPTTYPE_FUNCTIONPOINT + 56);
// CURLOPT_PROTOCOLS and CURLOPT_REDIR_PROTOCOLS, which the headers mark deprecated.
constexpr auto kOldProtocols = static_cast<CURLoption>(CURLOPTTYPE_LONG + 181);
constexpr auto kOldRedirProtocols = static_cast<CURLoption>(CURLOPTTYPE_LONG + 182);
// Before libcurl 8.3 redirects were followed without end.
constexpr long kDefaultMaxRedirects = 50;

TLuaCurl* ToCurl(lua_State* L, int index) { return static_cast<TLuaCurl*>(luaL_checkudata(L, index, kCurlEasyType)); }

// The Lua value kept for an option; the registry table of the handle is indexed by option id.
void PushOptionValue(lua_State* L, const TLuaCurl* curl, int option) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, curl->valuesRef);
  lua_rawgeti(L, -1, option);
  lua_remove(L, -2);
}

// The table is pushed before valueIndex is read, so the index must count from the bottom of the
// stack, as the callers' 3 does. Keeping nil drops the option's entry.
void KeepOptionValue(lua_State* L, TLuaCurl* curl, int option, int valueIndex) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, curl->valuesRef);
  lua_pushvalue(L, valueIndex);
  lua_rawseti(L, -2, option);
  lua_pop(L, 1);
}

// Calls the script's function for option with its data value first and the count values the
// caller pushed; leaves one result. False (the error kept for perform) when it raised.
bool CallScript(TLuaCurl* curl, CURLoption function, CURLoption data, int count) {
  lua_State* L = curl->L;
  PushOptionValue(L, curl, function);
  PushOptionValue(L, curl, data);
  // The caller's values already lie on the stack, so the function and its data are pushed above
  // them and rotated below. For progress, with count 4, a b c d f u becomes f u a b c d, and
  // lua_pcall takes 4 + 1 arguments.
  lua_rotate(L, -count - 2, 2);
  if (lua_pcall(L, count + 1, 1, 0) == LUA_OK) return true;
  // The message is copied before the pop, since Lua may free the string afterwards, and is cut at
  // 255 characters. An error value such as a table has no text. This path leaves nothing on the
  // stack, so callers pop only after success.
  const char* message = lua_tostring(L, -1);
  std::snprintf(curl->callbackError, sizeof curl->callbackError, "%s", message ? message : "error in curl callback");
  lua_pop(L, 1);
  return false;
}

// A number answers how many bytes were taken; anything else takes them all.
size_t TakenBytes(TLuaCurl* curl, CURLoption function, CURLoption data, const char* bytes, size_t size) {
  // The deadline is tested before the script sees the data: on a pause libcurl keeps the chunk and
  // delivers it again after the resume. With a budget of 1000 microseconds, a chunk arriving at
  // 1200 waits for the next multi perform, where StartFrame clears paused and continues the
  // transfer.
  if (gFrameBudgetSet && std::chrono::steady_clock::now() > gFrameDeadline) {
    curl->paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  lua_State* L = curl->L;
  lua_pushlstring(L, bytes, size);
  if (!CallScript(curl, function, data, 1)) return 0;
  // A callback that returns nothing yields nil and accepts the chunk. A number is passed on as it
  // is: answering 100 for a chunk of 4096 bytes makes libcurl fail the transfer.
  const size_t taken = lua_type(L, -1) == LUA_TNUMBER ? static_cast<size_t>(lua_tointeger(L, -1)) : size;
  lua_pop(L, 1);
  return taken;
}

size_t WriteBody(char* bytes, size_t size, size_t count, void* user) {
  return TakenBytes(static_cast<TLuaCurl*>(user), CURLOPT_WRITEFUNCTION, CURLOPT_WRITEDATA, bytes, size * count);
}

size_t WriteHeader(char* bytes, size_t size, size_t count, void* user) {
  return TakenBytes(static_cast<TLuaCurl*>(user), CURLOPT_HEADERFUNCTION, CURLOPT_HEADERDATA, bytes, size * count);
}

// The script answers the next bytes to send as a string; nothing ends the upload.
size_t ReadBody(char* buffer, size_t size, size_t count, void* user) {
  auto* curl = static_cast<TLuaCurl*>(user);
  lua_pushinteger(curl->L, static_cast<lua_Integer>(size * count));
  // Abort and not 0, because 0 bytes would tell libcurl that the upload is complete, and a script
  // error would pass for its end.
  if (!CallScript(curl, CURLOPT_READFUNCTION, CURLOPT_READDATA, 1)) return CURL_READFUNC_ABORT;
  size_t length = 0;
  const char* bytes = lua_tolstring(curl->L, -1, &length);
  // The script has to keep to the count it was given: of a 5000 byte answer for a buffer of 4096,
  // only the first 4096 bytes are sent.
  if (length > size * count) length = size * count;
  if (bytes) std::memcpy(buffer, bytes, length);
  lua_pop(curl->L, 1);
  return length;
}

// A true result from the script cancels the transfer.
int ReportProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow) {
  auto* curl = static_cast<TLuaCurl*>(user);
  for (curl_off_t value : {downTotal, downNow, upTotal, upNow}) lua_pushinteger(curl->L, value);
  if (!CallScript(curl, CURLOPT_XFERINFOFUNCTION, CURLOPT_XFERINFODATA, 4)) return 1;
  // Integers are tested apart because Lua counts 0 as true: a script that answers 0 lets the
  // transfer go on, where lua_toboolean alone would cancel it.
  const bool cancel = lua_isinteger(curl->L, -1) ? lua_tointeger(curl->L, -1) != 0 : lua_toboolean(curl->L, -1);
  lua_pop(curl->L, 1);
  return cancel ? 1 : 0;
}

// The options whose Lua function libcurl reaches through a callback of ours.
struct TCallbackOption {
  CURLoption function;
  CURLoption data;
  // The id given to libcurl and also the key under which the Lua function is kept, so it must
  // match the id the C callback hands to CallScript. Both progress names share one key, and
  // setting either replaces the other's function.
  CURLoption cFunction;
  void* callback;
};
const TCallbackOption kCallbackOptions[] = {
    {CURLOPT_WRITEFUNCTION, CURLOPT_WRITEDATA, CURLOPT_WRITEFUNCTION, reinterpret_cast<void*>(WriteBody)},
    {CURLOPT_HEADERFUNCTION, CURLOPT_HEADERDATA, CURLOPT_HEADERFUNCTION, reinterpret_cast<void*>(WriteHeader)},
    {CURLOPT_READFUNCTION, CURLOPT_READDATA, CURLOPT_READFUNCTION, reinterpret_cast<void*>(ReadBody)},
    {CURLOPT_XFERINFOFUNCTION, CURLOPT_XFERINFODATA, CURLOPT_XFERINFOFUNCTION, reinterpret_cast<void*>(ReportProgress)},
    {kOldProgressFunction, CURLOPT_XFERINFODATA, CURLOPT_XFERINFOFUNCTION, reinterpret_cast<void*>(ReportProgress)},
};

const TCallbackOption* FindCallback(CURLoption option) {
  for (const TCallbackOption& entry : kCallbackOptions)
    if (entry.function == option) return &entry;
  return nullptr;
}

bool IsCallbackData(CURLoption option) {
  for (const TCallbackOption& entry : kCallbackOptions)
    if (entry.data == option) return true;
  return false;
}

CURLcode SetFunction(lua_State* L, TLuaCurl* curl, const TCallbackOption& entry) {
  const bool set = !lua_isnoneornil(L, 3);
  if (set) luaL_checktype(L, 3, LUA_TFUNCTION);
  KeepOptionValue(L, curl, entry.cFunction, 3);
  // Without a function of ours libcurl's default one would take the data pointer for a FILE*.
  curl_easy_setopt(curl->easy, entry.data, set ? curl : nullptr);
  return curl_easy_setopt(curl->easy, entry.cFunction, set ? entry.callback : nullptr);
}

CURLcode SetList(lua_State* L, TLuaCurl* curl, CURLoption option) {
  // An option takes the first slot that is empty or already its own. The limit is checked before a
  // list is built, since luaL_argcheck jumps out of the function on failure and would leave the
  // list unfreed.
  int slot = 0;
  while (slot < 8 && curl->lists[slot] && curl->listOptions[slot] != option) ++slot;
  luaL_argcheck(L, slot < 8, 2, "too many list options");
  curl_slist* list = nullptr;
  if (!lua_isnoneornil(L, 3)) {
    luaL_checktype(L, 3, LUA_TTABLE);
    // Raw reads from 1 up to the first entry that is not a string: {"a", "b", 3, "c"} gives two
    // items. The pop after the loop removes that entry.
    for (lua_Integer i = 1; lua_rawgeti(L, 3, i) == LUA_TSTRING; ++i) {
      list = curl_slist_append(list, lua_tostring(L, -1));
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  // libcurl keeps the pointer and does not copy the list, so it gets the new list before the old
  // one is freed; the other order would leave it pointing at freed memory.
  const CURLcode result = curl_easy_setopt(curl->easy, option, list);
  curl_slist_free_all(curl->lists[slot]);
  curl->lists[slot] = list;
  curl->listOptions[slot] = option;
  return result;
}

// The options that name a local file, as the game's path policy judges them; a local socket and
// the protocols (file:// would read any file) are not a game's to choose.
struct TFileOption {
  CURLoption option;
  TPathAccess access;
};
const TFileOption kFileOptions[] = {
    {CURLOPT_COOKIEFILE, TPathAccess::kRead},        {CURLOPT_COOKIEJAR, TPathAccess::kWrite},
    {CURLOPT_ALTSVC, TPathAccess::kWrite},           {CURLOPT_HSTS, TPathAccess::kWrite},
    {CURLOPT_CAINFO, TPathAccess::kRead},            {CURLOPT_CAPATH, TPathAccess::kRead},
    {CURLOPT_CRLFILE, TPathAccess::kRead},           {CURLOPT_ISSUERCERT, TPathAccess::kRead},
    {CURLOPT_SSLCERT, TPathAccess::kRead},           {CURLOPT_SSLKEY, TPathAccess::kRead},
    {CURLOPT_PROXY_CAINFO, TPathAccess::kRead},      {CURLOPT_PROXY_CAPATH, TPathAccess::kRead},
    {CURLOPT_PROXY_CRLFILE, TPathAccess::kRead},     {CURLOPT_PROXY_ISSUERCERT, TPathAccess::kRead},
    {CURLOPT_PROXY_SSLCERT, TPathAccess::kRead},     {CURLOPT_PROXY_SSLKEY, TPathAccess::kRead},
    {CURLOPT_NETRC_FILE, TPathAccess::kRead},        {CURLOPT_SSH_KNOWNHOSTS, TPathAccess::kRead},
    {CURLOPT_SSH_PUBLIC_KEYFILE, TPathAccess::kRead}, {CURLOPT_SSH_PRIVATE_KEYFILE, TPathAccess::kRead},
};
// The older numeric ids stand beside the string ones because either form would replace the http
// and https limit that NewCurl sets.
const CURLoption kRefusedOptions[] = {CURLOPT_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS_STR, kOldProtocols, kOldRedirProtocols,
                                      CURLOPT_UNIX_SOCKET_PATH, CURLOPT_ABSTRACT_UNIX_SOCKET};

// Why the game may not set the option to the value at index 3; null when it may.
const char* RefusalOf(lua_State* L, CURLoption option) {
  for (CURLoption refused : kRefusedOptions)
    if (option == refused) {
      if (gLogLevel >= kLogWarning)
        LogMessage(kLogWarning, L"curl: refused setting option %d: the protocols and local sockets are not a game's",
                   static_cast<int>(option));
      return "games may not choose the protocols or a local socket";
    }
  if (lua_type(L, 3) != LUA_TSTRING) return nullptr;
  // A missing policy counts as a refusal, not as a permission, for a string given to one of the
  // file options above.
  const TPathPolicy* paths = FindLuaPathPolicy(L);
  for (const TFileOption& file : kFileOptions)
    if (option == file.option && (!paths || !paths->Permits("curl", lua_tostring(L, 3), file.access)))
      return "the file is beyond the game's reach";
  return nullptr;
}

CURLcode SetString(lua_State* L, TLuaCurl* curl, CURLoption option) {
  // luaL_checkstring turns a number into a string in place at index 3, so keeping the value
  // afterwards keeps the very string text points to: 42 is kept as "42". Kept earlier, the number
  // would not hold that text alive.
  const char* text = lua_isnoneornil(L, 3) ? nullptr : luaL_checkstring(L, 3);
  KeepOptionValue(L, curl, option, 3);
  if (option != CURLOPT_POSTFIELDS) return curl_easy_setopt(curl->easy, option, text);
  // The body may hold zero bytes, and libcurl reads it from the kept string.
  curl_easy_setopt(curl->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(text ? lua_rawlen(L, 3) : 0));
  return curl_easy_setopt(curl->easy, option, text);
}

lua_Integer IntegerArg(lua_State* L) {
  return lua_isboolean(L, 3) ? lua_toboolean(L, 3) : luaL_checkinteger(L, 3);
}

// handle, option, value -> true, or nil, message, code
int CurlSetopt(lua_State* L) {
  TLuaCurl* curl = CheckOpenCurl(L, 1);
  const auto option = static_cast<CURLoption>(luaL_checkinteger(L, 2));
  const curl_easyoption* info = curl_easy_option_by_id(option);
  luaL_argcheck(L, info, 2, "unknown option");
  // The refusal comes before the dispatch, so no branch below stores or sets a refused value. It
  // is returned as a failure, while an unknown option raises.
  if (const char* refusal = RefusalOf(L, option)) return PushCurlFailure(L, refusal, CURLE_BAD_FUNCTION_ARGUMENT);
  CURLcode result = CURLE_OK;
  if (const TCallbackOption* callback = FindCallback(option)) {
    result = SetFunction(L, curl, *callback);
  } else if (IsCallbackData(option)) {
    // The value stays on the Lua side: libcurl's own data pointer must remain the TLuaCurl that
    // SetFunction gave it, because the C callbacks cast it back.
    KeepOptionValue(L, curl, option, 3);
  } else if (info->type == CURLOT_LONG || info->type == CURLOT_VALUES) {
    // curl_easy_setopt reads its variable argument with the width of the option's type, so the
    // cast has to match that type; a plain lua_Integer could be misread.
    result = curl_easy_setopt(curl->easy, option, static_cast<long>(IntegerArg(L)));
  } else if (info->type == CURLOT_OFF_T) {
    result = curl_easy_setopt(curl->easy, option, static_cast<curl_off_t>(IntegerArg(L)));
  } else if (info->type == CURLOT_STRING || option == CURLOPT_POSTFIELDS) {
    result = SetString(L, curl, option);
  } else if (info->type == CURLOT_SLIST) {
    result = SetList(L, curl, option);
  } else {
    return luaL_argerror(L, 2, "option not supported from Lua");
  }
  if (result != CURLE_OK) return PushCurlFailure(L, curl_easy_strerror(result), result);
  lua_pushboolean(L, 1);
  return 1;
}

// handle -> true, or nil, message, code; the transfer runs to its end.
int CurlPerform(lua_State* L) {
  TLuaCurl* curl = CheckOpenCurl(L, 1);
  curl->L = L;
  // Both messages are emptied so that a failure cannot report the text of an earlier transfer. The
  // script's error wins over libcurl's detail, and that over the code's general text: a write
  // callback that raises gives its own message with the code CURLE_WRITE_ERROR.
  curl->error[0] = curl->callbackError[0] = '\0';
  SetCurlTransferRunning(true);
  const CURLcode result = curl_easy_perform(curl->easy);
  SetCurlTransferRunning(false);
  if (result != CURLE_OK)
    return PushCurlFailure(L, curl->callbackError[0] ? curl->callbackError : curl->error[0] ? curl->error : curl_easy_strerror(result), result);
  lua_pushboolean(L, 1);
  return 1;
}

int PushList(lua_State* L, curl_slist* list) {
  lua_newtable(L);
  lua_Integer n = 0;
  for (curl_slist* item = list; item; item = item->next) {
    lua_pushstring(L, item->data);
    lua_rawseti(L, -2, ++n);
  }
  curl_slist_free_all(list);
  return 1;
}

// handle, info -> its value, or nil, message, code
int CurlGetinfo(lua_State* L) {
  TLuaCurl* curl = CheckOpenCurl(L, 1);
  const auto info = static_cast<CURLINFO>(luaL_checkinteger(L, 2));
  CURLcode result = CURLE_BAD_FUNCTION_ARGUMENT;
  // The info id itself carries the type of its value, which decides what libcurl writes through
  // the pointer, so each case must pass a variable of that type.
  switch (info & CURLINFO_TYPEMASK) {
    case CURLINFO_STRING: {
      const char* text = nullptr;
      // libcurl may succeed with a null text, for example when no content type was received;
      // lua_pushstring then pushes nil, one result instead of a failure's three.
      if ((result = curl_easy_getinfo(curl->easy, info, &text)) == CURLE_OK) lua_pushstring(L, text);
      break;
    }
    case CURLINFO_LONG: {
      long value = 0;
      if ((result = curl_easy_getinfo(curl->easy, info, &value)) == CURLE_OK) lua_pushinteger(L, value);
      break;
    }
    case CURLINFO_DOUBLE: {
      double value = 0;
      if ((result = curl_easy_getinfo(curl->easy, info, &value)) == CURLE_OK) lua_pushnumber(L, value);
      break;
    }
    case CURLINFO_OFF_T: {
      curl_off_t value = 0;
      if ((result = curl_easy_getinfo(curl->easy, info, &value)) == CURLE_OK) lua_pushinteger(L, value);
      break;
    }
    case CURLINFO_SLIST: {
      curl_slist* list = nullptr;
      if ((result = curl_easy_getinfo(curl->easy, info, &list)) == CURLE_OK) PushList(L, list);
      break;
    }
    default: return luaL_argerror(L, 2, "unknown info");
  }
  return result == CURLE_OK ? 1 : PushCurlFailure(L, curl_easy_strerror(result), result);
}

// Also the collector's: a closed handle is left alone.
int CurlClose(lua_State* L) {
  TLuaCurl* curl = ToCurl(L, 1);
  if (!curl->easy) return 0;
  if (CurlTransferRunning()) return luaL_error(L, "curl object in use by a running transfer");
  // The easy handle goes first because it still points at the lists and the kept strings. Clearing
  // easy makes a second close, or the collector's after a script's own, return at the top instead
  // of freeing twice.
  curl_easy_cleanup(curl->easy);
  curl->easy = nullptr;
  for (curl_slist*& list : curl->lists) {
    curl_slist_free_all(list);
    list = nullptr;
  }
  luaL_unref(L, LUA_REGISTRYINDEX, curl->valuesRef);
  curl->valuesRef = LUA_NOREF;
  return 0;
}

// -> a new easy handle, or nil when libcurl has none to give
int NewCurl(lua_State* L) {
  auto* curl = static_cast<TLuaCurl*>(lua_newuserdata(L, sizeof(TLuaCurl)));
  std::memset(curl, 0, sizeof *curl);
  // If making the values table below raises an error, the collector's CurlClose finds this value,
  // which luaL_unref ignores.
  curl->valuesRef = LUA_NOREF;
  curl->easy = curl_easy_init();
  if (!curl->easy) return 0;
  luaL_setmetatable(L, kCurlEasyType);
  curl->L = L;
  lua_newtable(L);
  curl->valuesRef = luaL_ref(L, LUA_REGISTRYINDEX);
  // This pointer and the error buffer's lead into the userdata, which Lua does not move. MultiInfo
  // reads the private one back to tell which handle has finished.
  curl_easy_setopt(curl->easy, CURLOPT_PRIVATE, curl);
  curl_easy_setopt(curl->easy, CURLOPT_ERRORBUFFER, curl->error);
  curl_easy_setopt(curl->easy, CURLOPT_MAXREDIRS, kDefaultMaxRedirects);
  // Transfers and their redirects never reach local files or other protocols, whatever the
  // game or the server says.
  curl_easy_setopt(curl->easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl->easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  return 1;
}

const luaL_Reg kCurlMethods[] = {
    {"setopt", CurlSetopt}, {"perform", CurlPerform}, {"getinfo", CurlGetinfo},
    {"close", CurlClose},   {"__gc", CurlClose},      {nullptr, nullptr},
};

struct TInfoName {
  const char* name;
  CURLINFO info;
};
// INFO_HTTP_CODE and INFO_RESPONSE_CODE are one id. Speeds and content lengths use the _T ids, so
// CurlGetinfo gives them as integers, while INFO_TOTAL_TIME comes as a floating-point number.
const TInfoName kInfoNames[] = {
    {"INFO_EFFECTIVE_URL", CURLINFO_EFFECTIVE_URL}, {"INFO_RESPONSE_CODE", CURLINFO_RESPONSE_CODE},
    {"INFO_HTTP_CODE", CURLINFO_RESPONSE_CODE}, {"INFO_TOTAL_TIME", CURLINFO_TOTAL_TIME},
    {"INFO_NAMELOOKUP_TIME", CURLINFO_NAMELOOKUP_TIME}, {"INFO_CONNECT_TIME", CURLINFO_CONNECT_TIME},
    {"INFO_PRETRANSFER_TIME", CURLINFO_PRETRANSFER_TIME}, {"INFO_STARTTRANSFER_TIME", CURLINFO_STARTTRANSFER_TIME},
    {"INFO_REDIRECT_TIME", CURLINFO_REDIRECT_TIME}, {"INFO_REDIRECT_COUNT", CURLINFO_REDIRECT_COUNT},
    {"INFO_REDIRECT_URL", CURLINFO_REDIRECT_URL}, {"INFO_SIZE_UPLOAD", CURLINFO_SIZE_UPLOAD_T},
    {"INFO_SIZE_DOWNLOAD", CURLINFO_SIZE_DOWNLOAD_T}, {"INFO_SPEED_DOWNLOAD", CURLINFO_SPEED_DOWNLOAD_T},
    {"INFO_SPEED_UPLOAD", CURLINFO_SPEED_UPLOAD_T}, {"INFO_HEADER_SIZE", CURLINFO_HEADER_SIZE},
    {"INFO_REQUEST_SIZE", CURLINFO_REQUEST_SIZE}, {"INFO_SSL_VERIFYRESULT", CURLINFO_SSL_VERIFYRESULT},
    {"INFO_FILETIME", CURLINFO_FILETIME}, {"INFO_CONTENT_LENGTH_DOWNLOAD", CURLINFO_CONTENT_LENGTH_DOWNLOAD_T},
    {"INFO_CONTENT_LENGTH_UPLOAD", CURLINFO_CONTENT_LENGTH_UPLOAD_T}, {"INFO_CONTENT_TYPE", CURLINFO_CONTENT_TYPE},
    {"INFO_HTTP_CONNECTCODE", CURLINFO_HTTP_CONNECTCODE}, {"INFO_OS_ERRNO", CURLINFO_OS_ERRNO},
    {"INFO_NUM_CONNECTS", CURLINFO_NUM_CONNECTS}, {"INFO_PRIMARY_IP", CURLINFO_PRIMARY_IP},
    {"INFO_PRIMARY_PORT", CURLINFO_PRIMARY_PORT}, {"INFO_LOCAL_IP", CURLINFO_LOCAL_IP},
    {"INFO_LOCAL_PORT", CURLINFO_LOCAL_PORT}, {"INFO_COOKIELIST", CURLINFO_COOKIELIST},
};

// OPT_ + each name of libcurl's option table, aliases included, and the INFO_ names.
void SetConstants(lua_State* L) {
  // Expects the target table on top of the stack and leaves it there. The entry named URL becomes
  // OPT_URL, holding the id that setopt takes as its second argument.
  for (const curl_easyoption* option = curl_easy_option_next(nullptr); option; option = curl_easy_option_next(option)) {
    char name[80];
    std::snprintf(name, sizeof name, "OPT_%s", option->name);
    lua_pushinteger(L, option->id);
    lua_setfield(L, -2, name);
  }
  for (const TInfoName& entry : kInfoNames) {
    lua_pushinteger(L, entry.info);
    lua_setfield(L, -2, entry.name);
  }
}

}  // namespace

int PushCurlFailure(lua_State* L, const char* message, int code) {
  lua_pushnil(L);
  lua_pushstring(L, message);
  lua_pushinteger(L, code);
  return 3;
}

bool CurlTransferRunning() { return gTransfersRunning > 0; }

void SetCurlTransferRunning(bool running) { gTransfersRunning += running ? 1 : -1; }

void SetCurlFrameBudget(int microseconds) {
  gFrameBudgetSet = microseconds > 0;
  gFrameDeadline = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
}

TLuaCurl* CheckOpenCurl(lua_State* L, int index) {
  TLuaCurl* curl = ToCurl(L, index);
  if (!curl->easy) luaL_error(L, "attempt to use closed curl object");
  return curl;
}

void OpenCurlModule(lua_State* L) {
  // Static, so libcurl's global setup runs once per process, however many Lua states open the
  // module.
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)initialised;
  NewSelfIndexedMetatable(L, kCurlEasyType, kCurlMethods);
  lua_pop(L, 1);
  RegisterCurlMultiType(L);
  // The table bound to the global holds nothing itself; the functions and constants go into its
  // metatable, where lookups find them.
  lua_newtable(L);
  const luaL_Reg functions[] = {{"new", NewCurl}, {"new_multi", NewCurlMulti}, {nullptr, nullptr}};
  NewSelfIndexedMetatable(L, kCurlModuleMetatable, functions);
  SetConstants(L);
  lua_setmetatable(L, -2);
  lua_setglobal(L, "curl");
}
