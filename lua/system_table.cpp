// The Lua global `system`: the player's run-time services that are not game data.
#include "lua/system_table.h"

#include <SDL.h>
#include <lua.hpp>

#include "base/log.h"
#include "base/membuffer.h"
#include "base/path_policy.h"
#include "data/game/game_fields.h"
#include "data/game/game_refs.h"
#include "data/game/game_tables.h"
#include "files/filestream.h"
#include "files/gamefiles.h"
#include "files/storedform.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "lua/lua_confinement.h"
#include "lua/lua_function_map.h"
#include "lua/lua_hosts.h"
#include "lua/lua_object.h"
#include "lua/lua_state.h"
#include "lua/store_tables.h"
#include "lua/system_host.h"
#include "platform/process_memory.h"
#include "sound/soundinterface.h"

namespace {

// Registry name of the metatable behind the `system` global. The global itself stays an empty
// table, so each read a script makes with `system.key` lands in Index and each assignment in
// NewIndex. Storing a raw field in that table would hide the key from both.
constexpr char kSystemMetatable[] = "Quenvaline.TSystem";
constexpr char kQelPathPrefix[] = "qelpath:";
// Divides byte counts into whole mebibytes, rounding down: 3,900,000 bytes read as 3.
constexpr int kMiB = 1 << 20;
// The sound categories that "all sounds" means: everything but music.
constexpr int kSoundCategories[] = {1, 2, 3, 5};

// One map for the whole process, not one per Lua state. RegisterPlatformModules fills it and Index
// reads it, so registration must come before a script's first lookup.
LuaFunctionMap& SystemFunctions() {
  static LuaFunctionMap functions;
  return functions;
}

// Null when the state was given no system host, so callers test the result before using it.
TLuaSystemHost* Host(lua_State* L) { return HandedTo<TLuaHosts>(L).system; }

// Null for either of two reasons, no host or a host without sound; callers need just the one test.
TSoundInterface* Sound(lua_State* L) {
  TLuaSystemHost* host = Host(L);
  return host ? host->GetSound() : nullptr;
}

// The result points into the list passed in, so the caller must keep that list alive while using
// it. The int instance id is widened for the comparison rather than the Lua number being cut down:
// 4294967296 does not match instance 0.
const TLuaSystemHost::TControllerInfo* FindController(const std::vector<TLuaSystemHost::TControllerInfo>& list,
                                                      lua_Integer id) {
  for (const TLuaSystemHost::TControllerInfo& info : list)
    if (info.instanceId == id) return &info;
  return nullptr;
}

// Returns a list by value. Callers that look up an entry store it in a local first, since a
// pointer into a temporary would dangle.
std::vector<TLuaSystemHost::TControllerInfo> Controllers(lua_State* L) {
  TLuaSystemHost* host = Host(L);
  return host ? host->GetOpenedControllers() : std::vector<TLuaSystemHost::TControllerInfo>();
}

int GetCondition(lua_State* L) {
  TQuenvalineObject** block = CheckObjectArg(L, 1, false);
  // An empty object handle gives false without an evaluation.
  lua_pushboolean(L, *block && TConditionRef(TQelObjRef(*block)).Evaluate());
  return 1;
}

int GetDisplayModes(lua_State* L) {
  std::vector<TDisplayModeEntry> modes;
  // A negative count, SDL's sign of an error, skips the loop, and the script gets an empty table
  // rather than nil. Only display 0 is asked.
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back({mode.w, mode.h, mode.format});
  }
  lua_newtable(L);
  lua_Integer index = 0;
  for (const std::string& text : ChooseDisplayModes(modes)) {
    lua_pushstring(L, text.c_str());
    // lua_rawseti pops the text, leaving the table on top for the next round. The index is raised
    // first, so the entries run from 1 as Lua's ipairs expects.
    lua_rawseti(L, -2, ++index);
  }
  return 1;
}

int ControllerGuid(lua_State* L) {
  // The argument is checked before the list exists: a Lua error may leave by longjmp, which would
  // skip the destructor of a vector already built.
  const lua_Integer id = luaL_checkinteger(L, 1);
  const auto list = Controllers(L);
  const TLuaSystemHost::TControllerInfo* info = FindController(list, id);
  // An id that belongs to no opened controller returns no values, which a script reads as nil.
  if (!info) return 0;
  lua_pushstring(L, info->guid.c_str());
  return 1;
}

// Gives two results, the joystick's name and then the controller's name, or none for an unknown
// id.
int ControllerName(lua_State* L) {
  const lua_Integer id = luaL_checkinteger(L, 1);
  const auto list = Controllers(L);
  const TLuaSystemHost::TControllerInfo* info = FindController(list, id);
  if (!info) return 0;
  lua_pushstring(L, info->joystickName.c_str());
  lua_pushstring(L, info->controllerName.c_str());
  return 2;
}

// Returns one more than the highest instance id, not the length of the list: opened controllers 0
// and 3 give 4, and none gives 0. A script can thus loop from 0 to the result minus 1 and ask
// controllerGuid for each id, getting nil at the gaps.
int ControllerCount(lua_State* L) {
  int highest = -1;
  for (const TLuaSystemHost::TControllerInfo& info : Controllers(L))
    if (info.instanceId > highest) highest = info.instanceId;
  lua_pushinteger(L, highest + 1);
  return 1;
}

// Counts the joysticks SDL sees, including those that are not opened or not game controllers.
int JoystickCount(lua_State* L) {
  lua_pushinteger(L, SDL_NumJoysticks());
  return 1;
}

// Takes SDL's device index, from 0 to joystickCount minus 1. This is a different number from the
// instance id that controllerGuid and controllerName expect.
int JoystickIsController(lua_State* L) {
  const lua_Integer index = luaL_checkinteger(L, 1);
  lua_pushboolean(L, SDL_IsGameController(static_cast<int>(index)) == SDL_TRUE);
  return 1;
}

int PauseCurrentActions(lua_State* L) {
  // The empty reference selects every running action; setPaused passes a particular one instead.
  if (TLuaSystemHost* host = Host(L)) host->SetActionsPaused(TQelObjRef(), true);
  return 0;
}

int ResumeAllActions(lua_State* L) {
  if (TLuaSystemHost* host = Host(L)) host->SetActionsPaused(TQelObjRef(), false);
  return 0;
}

int PauseCurrentAnimations(lua_State* L) {
  if (TLuaSystemHost* host = Host(L)) host->SetAnimationsPaused(TQelObjRef(), true);
  return 0;
}

int ResumeAllAnimations(lua_State* L) {
  if (TLuaSystemHost* host = Host(L)) host->SetAnimationsPaused(TQelObjRef(), false);
  return 0;
}

int PauseBackgroundMusic(lua_State* L) {
  if (TSoundInterface* sound = Sound(L)) sound->PauseCategory(SoundCategoryMusic);
  return 0;
}

int ResumeBackgroundMusic(lua_State* L) {
  if (TSoundInterface* sound = Sound(L)) sound->ResumeCategory(SoundCategoryMusic);
  return 0;
}

// Pauses category by category and leaves music playing, which has its own pair of functions.
int PauseAllSounds(lua_State* L) {
  if (TSoundInterface* sound = Sound(L))
    for (int category : kSoundCategories) sound->PauseCategory(static_cast<TSoundCategory>(category));
  return 0;
}

int ResumeAllSounds(lua_State* L) {
  if (TSoundInterface* sound = Sound(L))
    for (int category : kSoundCategories) sound->ResumeCategory(static_cast<TSoundCategory>(category));
  return 0;
}

int SystemInfo(lua_State* L) {
  lua_newtable(L);
  // Without a graphics subsystem the `gpu` field is an empty text, so the field is present either
  // way.
  const std::string gpu = gGraphicsSubSystem ? gGraphicsSubSystem->GetDescription() : std::string();
  lua_pushstring(L, gpu.c_str());
  lua_setfield(L, -2, "gpu");
  lua_pushinteger(L, SDL_GetCPUCount());
  lua_setfield(L, -2, "cpuCores");
  return 1;
}

void LogPausedError(const wchar_t* text) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"%s", text);
}

int SetPaused(lua_State* L) {
  // Follows Lua's truth rules: a missing second argument or nil resumes, while 0 counts as true
  // and pauses.
  const bool paused = lua_toboolean(L, 2);
  TLuaSystemHost* host = Host(L);
  if (lua_type(L, 1) == LUA_TUSERDATA) {
    const TQelObjRef object(ObjectOrEmpty(CheckObjectArg(L, 1, false)));
    // The record's table decides what is paused. A record of another table is logged even when
    // there is no host.
    const int32_t table = object.GetKey().tableId;
    if (table == eActiveActions) {
      if (host) host->SetActionsPaused(object, paused);
    } else if (table == eActiveAnimations) {
      if (host) host->SetAnimationsPaused(object, paused);
    } else {
      LogPausedError(L"setPaused: can't use object");
    }
  } else if (lua_type(L, 1) == LUA_TNUMBER) {
    // A number is a sound id. The type test is strict, so the text "5" is not taken as one and
    // ends in the log message below.
    if (TSoundInterface* sound = Sound(L)) {
      const int id = static_cast<int>(lua_tointeger(L, 1));
      if (paused) sound->PauseSound(id);
      else sound->ResumeSound(id);
    }
  } else {
    LogPausedError(L"setPaused: unknown type");
  }
  return 0;
}

int SkipText(lua_State* L) {
  if (TLuaSystemHost* host = Host(L)) host->SkipText();
  return 0;
}

int SkipCutscene(lua_State* L) {
  if (TLuaSystemHost* host = Host(L)) host->SkipCutscene();
  return 0;
}

int SkipVideo(lua_State* L) {
  // The host is asked to skip only while a video plays; otherwise the call does nothing.
  if (TLuaSystemHost* host = Host(L); host && host->IsVideoPlaying()) host->SkipVideo();
  return 0;
}

int PauseVideo(lua_State* L) {
  if (TLuaSystemHost* host = Host(L); host && host->IsVideoPlaying()) host->SetVideoPaused(true);
  return 0;
}

int ResumeVideo(lua_State* L) {
  if (TLuaSystemHost* host = Host(L); host && host->IsVideoPlaying()) host->SetVideoPaused(false);
  return 0;
}

int RegisterActionPartHook(lua_State* L) {
  const lua_Integer code = luaL_checkinteger(L, 1);
  const char* name = luaL_checkstring(L, 2);
  // The hook is handed on as a function name, not as a Lua function value.
  if (TLuaSystemHost* host = Host(L)) host->RegisterActionPartHook(static_cast<int32_t>(code), name);
  return 0;
}

int ReadFile(lua_State* L) {
  std::string path = luaL_checkstring(L, 1);
  // Strips the prefix before the policy check, so the path judged is the same one that is opened.
  // The minus 1 leaves out the array's closing zero: 8 characters go.
  if (path.starts_with(kQelPathPrefix)) path.erase(0, sizeof(kQelPathPrefix) - 1);
  const TPathPolicy* paths = FindLuaPathPolicy(L);
  // Without a policy nothing is read. Refusal and a failed read both return no value, so a script
  // sees nil in each case.
  if (!paths || !paths->Permits("system.readFile", path, TPathAccess::kRead)) return 0;
  // Decoded: a packed member gives the file's own bytes, not its compressed or enciphered form.
  TFile stream;
  TMemoryBuffer data;
  if (!OpenFileStream(stream, FromUTF8(path)) || !ReadMemberData(stream, data)) return 0;
  // Pushed with its length, so zero bytes inside a binary file survive.
  lua_pushlstring(L, reinterpret_cast<const char*>(data.GetData()), static_cast<size_t>(data.GetDataLen()));
  return 1;
}

// The savegame properties read nothing while there is no current scene.
bool PushSavegameProperty(lua_State* L, const std::string& key) {
  TLuaSystemHost* host = Host(L);
  TLuaSystemHost::TSavegameList list;
  if (!host || !host->GetSavegameList(list)) return false;
  // The last branch tests no name: Index passes only the three savegame keys, and a fourth added
  // there would read as the scroll position.
  if (key == "savegamesCount") lua_pushinteger(L, list.count);
  else if (key == "selectedSavegame") lua_pushinteger(L, list.selected);
  else lua_pushinteger(L, list.scrollPosition);
  return true;
}

std::string CacheContents() {
  if (!gRenderer) return std::string();
  std::vector<TString> lines;
  gRenderer->GetSpriteCacheReport(lines);
  std::string text;
  for (const TString& line : lines) text += ToUTF8(line) + "\n";
  return text;
}

int Index(lua_State* L) {
  // Tested first because lua_tostring gives null for a key such as a boolean, and a std::string
  // must not be built from null.
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  const std::string key = lua_tostring(L, 2);
  lua_CFunction function = nullptr;
  // Functions are found here because a metatable whose __index is a function is not searched by
  // Lua itself.
  if (SystemFunctions().Find(key, function)) {
    lua_pushcfunction(L, function);
    return 1;
  }
  TLuaSystemHost* host = Host(L);
  // Order matters in this chain: the keys above the `!host` test work without a host or check for
  // it themselves, while those below it dereference the host. frameTime drops its fraction, so
  // 16.7 reads as 16.
  if (key == "version") lua_pushstring(L, kEngineVersion);
  else if (key == "build") lua_pushinteger(L, kEngineBuild);
  else if (key == "memoryUsed") lua_pushinteger(L, static_cast<lua_Integer>(GetProcessResidentBytes() / kMiB));
  else if (key == "cacheContents") lua_pushstring(L, CacheContents().c_str());
  else if (key == "savegamesCount" || key == "selectedSavegame" || key == "savegamesScrollPos")
    return PushSavegameProperty(L, key) ? 1 : 0;
  else if (!host) return 0;
  else if (key == "isVideoPlaying") lua_pushboolean(L, host->IsVideoPlaying());
  else if (key == "cursor") PushObjectRef(L, host->GetCursor());
  else if (key == "vramUsed") lua_pushinteger(L, static_cast<lua_Integer>(host->GetUsedVideoMemory() / kMiB));
  else if (key == "lastFrameTime") lua_pushinteger(L, host->GetLastFrameTime());
  else if (key == "frameTime") lua_pushinteger(L, static_cast<lua_Integer>(host->GetAverageFrameTime()));
  else return 0;
  return 1;
}

int NewIndex(lua_State* L) {
  // Any userdata must be a data object, whatever the key.
  TQuenvalineObject** block = lua_type(L, 3) == LUA_TUSERDATA ? CheckObjectArg(L, 3, false) : nullptr;
  TLuaSystemHost* host = Host(L);
  // Assignments with a key that is not text, or without a host, are dropped silently, as are
  // unknown keys and values of the wrong type below.
  if (lua_type(L, 2) != LUA_TSTRING || !host) return 0;
  const std::string key = lua_tostring(L, 2);
  if (block) {
    if (key == "cursor") host->SetCursor(TQelObjRef(ObjectOrEmpty(block)));
  } else if (lua_type(L, 3) == LUA_TNUMBER) {
    if (key == "selectedSavegame") host->SetSelectedSavegame(static_cast<int>(lua_tointeger(L, 3)));
  } else if (lua_type(L, 3) == LUA_TBOOLEAN) {
    const bool on = lua_toboolean(L, 3);
    if (key == "moviePauseAllowed") host->SetSwitch(TLuaSystemHost::kMoviePauseAllowed, on);
    else if (key == "pauseOnFocusLost") host->SetSwitch(TLuaSystemHost::kPauseOnFocusLost, on);
    else if (key == "pauseMainLoops") host->SetSwitch(TLuaSystemHost::kPauseMainLoops, on);
    else if (key == "pauseEngineUpdate") host->SetSwitch(TLuaSystemHost::kPauseEngineUpdate, on);
  }
  return 0;
}

// The `system` table owns nothing native, so there is nothing to release.
int Collect(lua_State*) { return 0; }

// Used twice: as the metatable's fields and as the source of the map Index searches. The null pair
// ends both walks and must stay last.
const luaL_Reg kSystemFunctions[] = {
    {"getCondition", GetCondition},
    {"getDisplayModes", GetDisplayModes},
    {"controllerGuid", ControllerGuid},
    {"controllerName", ControllerName},
    {"controllerCount", ControllerCount},
    {"joystickCount", JoystickCount},
    {"joystickIsController", JoystickIsController},
    {"pauseCurrentActions", PauseCurrentActions},
    {"resumeAllActions", ResumeAllActions},
    {"pauseCurrentAnimations", PauseCurrentAnimations},
    {"resumeAllAnimations", ResumeAllAnimations},
    {"pauseBackgroundMusic", PauseBackgroundMusic},
    {"pauseAllSounds", PauseAllSounds},
    {"resumeBackgroundMusic", ResumeBackgroundMusic},
    {"resumeAllSounds", ResumeAllSounds},
    {"systemInfo", SystemInfo},
    {"setPaused", SetPaused},
    {"skipText", SkipText},
    {"skipCutscene", SkipCutscene},
    {"skipVideo", SkipVideo},
    {"pauseVideo", PauseVideo},
    {"resumeVideo", ResumeVideo},
    {"registerActionPartHook", RegisterActionPartHook},
    {"readFile", ReadFile},
    {"__index", Index},
    {"__newindex", NewIndex},
    {"__gc", Collect},
    {nullptr, nullptr},
};

// Judges by channel layout, not only by size: ARGB2101010 also takes 32 bits but gives false.
bool IsPacked32BitFormat(unsigned format) {
  switch (format) {
    case SDL_PIXELFORMAT_RGB888:  // XRGB8888
    case SDL_PIXELFORMAT_RGBX8888:
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_BGR888:  // XBGR8888
    case SDL_PIXELFORMAT_BGRX8888:
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_BGRA8888: return true;
    default: return false;
  }
}

}  // namespace

std::vector<std::string> ChooseDisplayModes(const std::vector<TDisplayModeEntry>& modes) {
  std::vector<std::string> listed;
  int lastWidth = -1, lastHeight = -1;
  for (const TDisplayModeEntry& mode : modes) {
    // Compares with the last mode listed, not the last one seen. From 1920x1200, 1920x1080 and
    // 1680x1050 it lists the first and third; the second shares its width with the first. Repeats
    // of a size at other refresh rates drop out the same way.
    if (!IsPacked32BitFormat(mode.pixelFormat) || mode.width == lastWidth || mode.height == lastHeight) continue;
    listed.push_back(std::to_string(mode.width) + "x" + std::to_string(mode.height));
    lastWidth = mode.width;
    lastHeight = mode.height;
  }
  return listed;
}

void RegisterTableGlobal(lua_State* L, const char* metatable, const luaL_Reg* functions, const char* global) {
  // Pushes the metatable whether it is new or already registered under this name, so a repeated
  // call refills the same one. It must come before luaL_setmetatable, which finds it by name.
  luaL_newmetatable(L, metatable);
  luaL_setfuncs(L, functions, 0);
  lua_pop(L, 1);
  lua_newtable(L);
  luaL_setmetatable(L, metatable);
  lua_setglobal(L, global);
}

void RegisterPlatformModules(lua_State* L) {
  // Runs for each Lua state; a later run writes the same entries into the shared map again.
  for (const luaL_Reg* entry = kSystemFunctions; entry->name; ++entry) SystemFunctions()[entry->name] = entry->func;
  RegisterTableGlobal(L, kSystemMetatable, kSystemFunctions, "system");
  RegisterStoreTables(L);
}
