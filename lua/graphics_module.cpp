// The graphics module's table, its properties and the functions that need no object of their
// own: drawing primitives, tweens, noise, the clipboard and the aspect-ratio lock.
#include "lua/graphics_module.h"

#include "base/digest.h"
#include "base/easing.h"
#include "base/geometry.h"
#include "base/log.h"
#include "base/remotefile.h"
#include "graphics/renderer.h"
#include "lua/graphics_functions.h"
#include "lua/graphics_host.h"
#include "lua/ios_table.h"
#include "lua/system_table.h"
#include "lua/graphics_state.h"
#include "lua/lua_file_overrides.h"
#include "lua/lua_function_map.h"
#include "lua/lua_hosts.h"
#include "lua/lua_movie.h"
#include "lua/lua_picture_sprite.h"
#include "lua/lua_text_scroll_pane.h"
#include "lua/noise.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kGraphicsMetatable[] = "Quenvaline.TGraphics";

// One map for the whole process, built on first use. OpenGraphicsModule fills it and Index reads
// it on each lookup.
LuaFunctionMap& GraphicsFunctions() {
  static LuaFunctionMap functions;
  return functions;
}

float FloatArg(lua_State* L, int index) { return static_cast<float>(luaL_checknumber(L, index)); }
// Keeps the low 32 bits, so -1 gives 0xFFFFFFFF. A number with a fraction raises an error.
uint32_t ColorArg(lua_State* L, int index) { return static_cast<uint32_t>(luaL_checkinteger(L, index)); }

/// The table's array part up to the first nil or non-number.
template <class T>
void ReadNumbers(lua_State* L, int index, std::vector<T>& out) {
  // The old contents go first, so an empty table leaves the list empty. The index must be
  // positive, since the pushes below would shift a negative one.
  out.clear();
  for (lua_Integer i = 1; lua_rawgeti(L, index, i) == LUA_TNUMBER; ++i) {
    out.push_back(static_cast<T>(lua_tonumber(L, -1)));
    lua_pop(L, 1);
  }
  // The value that stopped the loop is still on the stack.
  lua_pop(L, 1);
}

// Looks names up in the shared map, so functions added by other registrations are found too. An
// unknown name or a key that is not a string reads as nil.
int Index(lua_State* L) {
  lua_CFunction function = nullptr;
  if (lua_type(L, 2) != LUA_TSTRING || !GraphicsFunctions().Find(lua_tostring(L, 2), function)) return 0;
  lua_pushcfunction(L, function);
  return 1;
}

// Assignments are passed to the matching setting and never stored in the table itself. Unknown
// names and unsuited value types are dropped without an error.
int NewIndex(lua_State* L) {
  // This converts a number key to a string in place, so it passes the test below and then matches
  // no name. Other kinds of key give null and return before it is used.
  const char* key = lua_tostring(L, 2);
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  // Before any C++ value: the check raises for a userdata that is no data object.
  if (lua_type(L, 3) == LUA_TUSERDATA) {
    if (std::strcmp(key, "font") == 0) SelectGraphicsFont(L, 3);
    return 0;
  }
  // From here on a Lua error would jump past this string's destructor, so no call below may raise.
  const std::string name = key;
  TLuaGraphicsState& state = LuaGraphicsState();
  switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
      // A number without an integer value gives 0.
      if (name == "fontShader") state.fontShaderId = static_cast<int32_t>(lua_tointegerx(L, 3, nullptr));
      break;
    case LUA_TSTRING:
      // Numbers take the branch above, so only real strings reach the clipboard.
      if (name == "clipboard") SDL_SetClipboardText(lua_tostring(L, 3));
      break;
    case LUA_TTABLE:
      // The list is stored at whatever length it has; GetMatrix1Properties checks for nine
      // elements when it reads.
      if (name == "matrix1") ReadNumbers(L, 3, state.matrix1);
      else if (name == "matrix2") ReadNumbers(L, 3, state.matrix2);
      else if (name == "textMatrix") ReadNumbers(L, 3, state.textMatrix);
      else if (name == "invMatrix1") ReadNumbers(L, 3, state.invMatrix1);
      else if (name == "fontShaderIndizes") ReadNumbers(L, 3, state.fontShaderIndices);
      break;
    default:
      break;
  }
  return 0;
}

// The module is a plain table with nothing of its own to free.
int Collect(lua_State*) { return 0; }

int DrawBox(lua_State* L) {
  // Coordinates may have fractions, which are cut off, while the colour has to be an integer.
  const TRect rect(static_cast<int>(luaL_checknumber(L, 1)), static_cast<int>(luaL_checknumber(L, 2)),
                   static_cast<int>(luaL_checknumber(L, 3)), static_cast<int>(luaL_checknumber(L, 4)));
  const uint32_t color = ColorArg(L, 5);
  const float alpha = static_cast<float>(luaL_optnumber(L, 6, 1.0));
  // Tested after all the arguments, so a wrong call fails even when there is no renderer.
  if (gRenderer) gRenderer->DrawBox(rect, color, alpha);
  return 0;
}

int DrawGradient(lua_State* L) {
  const TRect rect(static_cast<int>(luaL_checknumber(L, 1)), static_cast<int>(luaL_checknumber(L, 2)),
                   static_cast<int>(luaL_checknumber(L, 3)), static_cast<int>(luaL_checknumber(L, 4)));
  const uint32_t top = ColorArg(L, 5), bottom = ColorArg(L, 6);
  // Each alpha defaults on its own: nil here with a number after it fades only the bottom.
  const float topAlpha = static_cast<float>(luaL_optnumber(L, 7, 1.0));
  const float bottomAlpha = static_cast<float>(luaL_optnumber(L, 8, 1.0));
  if (gRenderer) gRenderer->DrawGradient(rect, top, bottom, topAlpha, bottomAlpha);
  return 0;
}

int DrawLine(lua_State* L) {
  const TPoint a(static_cast<int>(luaL_checknumber(L, 1)), static_cast<int>(luaL_checknumber(L, 2)));
  const TPoint b(static_cast<int>(luaL_checknumber(L, 3)), static_cast<int>(luaL_checknumber(L, 4)));
  const uint32_t color = ColorArg(L, 5);
  const float alpha = static_cast<float>(luaL_optnumber(L, 6, 1.0));
  if (gRenderer) gRenderer->DrawLine(a, b, color, alpha);
  return 0;
}

int Clipboard(lua_State* L) {
  char* text = SDL_GetClipboardText();
  // lua_pushstring copies the text, which has to happen before SDL_free releases it.
  lua_pushstring(L, text ? text : "");
  SDL_free(text);
  return 1;
}

// A zero-filled size-change event makes the frame's window-size handling run again at once.
bool PushSizeChanged() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // SDL_PushEvent returns 0 when an event filter drops the event, and that counts as success here;
  // only -1 is a failure.
  return SDL_PushEvent(&event) != -1;
}

int UnlockAspectRatio(lua_State*) {
  // The flag is set before the event is queued, so the size handling that follows sees the new
  // state. It stays set when the push fails.
  SetAspectRatioUnlocked(true);
  if (!PushSizeChanged() && gLogLevel >= kLogWarning)
    LogMessage(kLogWarning, L"Event can't be pushed: %s", FromUTF8(SDL_GetError()).c_str());
  return 0;
}

int LockAspectRatio(lua_State*) {
  SetAspectRatioUnlocked(false);
  PushSizeChanged();
  return 0;
}

int EvalTween(lua_State* L) {
  const double from = luaL_checknumber(L, 1);
  const double to = luaL_checknumber(L, 2);
  // The ease function is given nothing outside 0 to 1. Its result is not clamped, so an ease that
  // overshoots can leave the range from..to.
  const double t = std::clamp(luaL_checknumber(L, 3), 0.0, 1.0);
  const TEaseFunction ease = GetEaseOrDefault(luaL_checkinteger(L, 4));
  // Computes from + (to - from) * ease(t) with one rounding: from 10 to 20 with an eased value of
  // 0.25 gives 12.5.
  lua_pushnumber(L, std::fma(to - from, ease(t), from));
  return 1;
}

int Noise(lua_State* L) {
  // An explicit nil counts as an argument, so noise(x, nil) raises at the second one. Zero or more
  // than two arguments return nothing.
  const int count = lua_gettop(L);
  if (count == 1) lua_pushnumber(L, SimplexNoise1(FloatArg(L, 1)));
  else if (count == 2) lua_pushnumber(L, SimplexNoise2(FloatArg(L, 1), FloatArg(L, 2)));
  else return 0;
  return 1;
}

int Noise2(lua_State* L) {
  // Read before the count is looked at, so a call without arguments raises, while one with more
  // than four returns nothing.
  const float x = FloatArg(L, 1);
  switch (lua_gettop(L)) {
    case 1: lua_pushnumber(L, PerlinNoise1(x)); break;
    case 2: lua_pushnumber(L, PerlinNoise2(x, FloatArg(L, 2))); break;
    case 3: lua_pushnumber(L, PerlinNoise3(x, FloatArg(L, 2), FloatArg(L, 3))); break;
    case 4: lua_pushnumber(L, PerlinNoise4(x, FloatArg(L, 2), FloatArg(L, 3), FloatArg(L, 4))); break;
    default: return 0;
  }
  return 1;
}

int GetMatrix1Properties(lua_State* L) {
  const std::vector<float>& m = LuaGraphicsState().matrix1;
  // Any other length falls back to the values of an identity matrix: 1, 1, 0, 0.
  const bool set = m.size() == 9;
  lua_pushnumber(L, set ? m[0] : 1.0f);
  lua_pushnumber(L, set ? m[4] : 1.0f);
  lua_pushnumber(L, set ? m[6] : 0.0f);
  lua_pushnumber(L, set ? m[7] : 0.0f);
  return 4;
}

// A text: the bytes up to its first zero byte (md5 takes every byte).
int Sha1(lua_State* L) {
  const char* text = luaL_checkstring(L, 1);
  unsigned char digest[20];
  SHA1Digest(reinterpret_cast<const unsigned char*>(text),
             static_cast<int>(std::min<size_t>(std::strlen(text), INT32_MAX)), digest);
  // Twenty bytes make forty hex digits, plus the terminating zero.
  char hex[41];
  SHA1ToHex(digest, hex);
  lua_pushstring(L, hex);
  return 1;
}

int Md5(lua_State* L) {
  size_t length = 0;
  const char* data = luaL_checklstring(L, 1, &length);
  // The returned text is allocated and belongs to this function, so it is freed after Lua has
  // copied it.
  char* hex = MD5OfData(reinterpret_cast<const unsigned char*>(data), static_cast<uint32_t>(length));
  lua_pushstring(L, hex ? hex : "");
  std::free(hex);
  return 1;
}

int StartCallbackTween(lua_State* L) {
  const double duration = luaL_checknumber(L, 1);
  if (!lua_isfunction(L, 2)) return luaL_error(L, "function expected at #2");
  // Counted before the stack is cut to two below; the optional arguments must be read by then.
  const int count = lua_gettop(L);
  const lua_Integer ease = count >= 3 ? luaL_checkinteger(L, 3) : kDefaultEase;
  const bool loop = count >= 4 && lua_toboolean(L, 4);
  const bool pingPong = count >= 5 && lua_toboolean(L, 5);
  // luaL_ref takes the top value, so the function has to be the last one left.
  lua_settop(L, 2);
  const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
  // An unknown ease number falls back to the default and raises no error.
  const int32_t easeNumber = ease >= 0 && ease < kEaseCount ? static_cast<int32_t>(ease) : kDefaultEase;
  // The host owns the reference from here on. Without a host it is released, or the registry would
  // keep the function alive.
  if (TLuaGraphicsHost* host = HandedTo<TLuaHosts>(L).graphics)
    host->AddCallbackTween(easeNumber, loop, pingPong, duration, reference);
  else
    luaL_unref(L, LUA_REGISTRYINDEX, reference);
  // luaL_ref has popped the function, so the value returned is the duration at index 1.
  return 1;
}

int SetDelay(lua_State* L) {
  const lua_Integer delay = luaL_checkinteger(L, 1);
  TLuaGraphicsHost* host = HandedTo<TLuaHosts>(L).graphics;
  // Calls that queue more of themselves fail the script once the list is full, not the frame.
  constexpr const char* kFull = "setDelay: too many delayed calls are waiting";
  if (lua_isfunction(L, 2)) {
    lua_settop(L, 2);
    const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    // True means the host has taken the reference. When it refuses, or there is no host, the
    // reference is still ours and is released below; only the refusal raises an error.
    if (host && host->AddDelayedFunction(reference, static_cast<double>(delay))) return 0;
    luaL_unref(L, LUA_REGISTRYINDEX, reference);
    if (host) return luaL_error(L, kFull);
  } else if (lua_type(L, 2) == LUA_TSTRING) {
    // The temporary std::string ends with the condition, so luaL_error jumps past no destructor.
    // Without a host the call does nothing.
    if (host && !host->AddDelayedString(lua_tostring(L, 2), static_cast<double>(delay))) return luaL_error(L, kFull);
  } else {
    return luaL_error(L, "param 2 should be string or function");
  }
  return 0;
}

// In the order of the module's documentation; sprites, movies and text panes bring their own.
const luaL_Reg kGraphicsFunctions[] = {
    {"drawBox", DrawBox},
    {"drawGradient", DrawGradient},
    {"drawLine", DrawLine},
    {"addDrawFunc", GraphicsAddDrawFunc},
    {"removeDrawFunc", GraphicsRemoveDrawFunc},
    {"clipboard", Clipboard},
    {"isUpsideDown", GraphicsIsUpsideDown},
    {"unlockAspectRatio", UnlockAspectRatio},
    {"lockAspectRatio", LockAspectRatio},
    {"evalTween", EvalTween},
    {"noise", Noise},
    {"noise2", Noise2},
    {"lightmapCallback", GraphicsLightmapCallback},
    {"transferMode", GraphicsTransferMode},
    {"shaderUniform", GraphicsShaderUniform},
    {"shaderAddressHandling", GraphicsShaderAddressHandling},
    {"bindCurrentTexture", GraphicsBindCurrentTexture},
    {"shaderCallback", GraphicsShaderCallback},
    {"shaderDrawCallback", GraphicsShaderDrawCallback},
    {"shaderUse", GraphicsShaderUse},
    {"shaderAttrib", GraphicsShaderAttrib},
    {"drawIndexed", GraphicsDrawIndexed},
    {"setupOffsets", GraphicsSetupOffsets},
    {"createIndexBuffer", GraphicsCreateIndexBuffer},
    {"createBuffer", GraphicsCreateBuffer},
    {"createFramebuffer", GraphicsCreateFramebuffer},
    {"bindFramebuffer", GraphicsBindFramebuffer},
    {"getMatrix1Properties", GetMatrix1Properties},
    {"clear", GraphicsClear},
    {"orthogonal", GraphicsOrthogonal},
    {"registerRenderHook", GraphicsRegisterRenderHook},
    {"__index", Index},
    {"__newindex", NewIndex},
    {"__gc", Collect},
    {nullptr, nullptr},
};

}  // namespace

// Fills the function map first and then publishes the table, along with the global functions.
// Later registrations write into the same map, so one that reuses a name replaces the earlier
// function.
void OpenGraphicsModule(lua_State* L) {
  if (gNetworkFiles) InstallLuaFileOverrides(L);
  // Starts from an empty stack; some of the registrations below leave their metatables on it.
  lua_settop(L, 0);
  for (const luaL_Reg* entry = kGraphicsFunctions; entry->name; ++entry) GraphicsFunctions()[entry->name] = entry->func;
  lua_register(L, "sha1", Sha1);
  lua_register(L, "md5", Md5);
  AddGameGraphicsFunctions(GraphicsFunctions());
  // Has to come before any script runs, since createBuffer and createFramebuffer look these
  // metatables up by name.
  RegisterGraphicsObjectMetatables(L);
  RegisterPictureSprites(L, GraphicsFunctions());
  RegisterTextScrollPanes(L, GraphicsFunctions());
  RegisterLuaMovies(L, GraphicsFunctions());
  luaL_newmetatable(L, kGraphicsMetatable);
  luaL_setfuncs(L, kGraphicsFunctions, 0);
  // The table stays empty on purpose: Lua calls __index and __newindex only for absent keys, so a
  // stored field would bypass both.
  lua_newtable(L);
  luaL_setmetatable(L, kGraphicsMetatable);
  lua_setglobal(L, "graphics");
  lua_register(L, "startCallbackTween", StartCallbackTween);
  lua_register(L, "setDelay", SetDelay);
  RegisterPlatformModules(L);
  RegisterIosModule(L);
}
