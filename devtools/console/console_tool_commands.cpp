// The console commands of the author's tools: the listings, the log, a Lua chunk, and the
// bookmarks and savegames.
#include "base/log_file.h"
#include "devtools/console/console.h"

#include "actions/animation/animation_console.h"
#include "actions/running_actions.h"
#include "base/stringarray.h"
#include "base/textfile.h"
#include "data/game/game_characters.h"
#include "data/game/game_database.h"
#include "data/game/game_scenes.h"
#include "data/game/game_tables.h"
#include "data/qelobjlist.h"
#include "data/quenvaline.h"
#include "devtools/console/console_host.h"
#include "graphics/atlas.h"
#include "graphics/renderer.h"
#include "lua/lua_state.h"
#include "sound/soundinterface.h"

#include <lua.hpp>

#include <string>

namespace {

void AppendLines(std::vector<TString>& out, const std::vector<TString>& lines) {
  out.insert(out.end(), lines.begin(), lines.end());
}

std::vector<TString> TableLines(TQuenvaline* game, int tableId, std::vector<TString> (*list)(const TQelObjList&)) {
  TQelObjList objects;
  if (game) game->GetTableObjects(tableId, objects, false);
  return list(objects);
}

// The message of a failed chunk; errors that are no text say what they are, as lua5.3 does.
TString LuaErrorText(lua_State* L) {
  if (const char* message = lua_tostring(L, -1)) return FromUTF8(message);
  return FromUTF8(std::string("(error object is a ") + luaL_typename(L, -1) + " value)");
}

}  // namespace

void TConsole::ExecPrint() {
  TQuenvaline* game = host_.GetGameDb();
  wxArrayString listed;
  switch (keyword) {
    case ckAnimations:
    case ckPreloadedAnimations: {
      const std::vector<TGAnimation*>& running = actions_.GetServices().animations.GetActiveAnimations();
      ListRunningAnimations(running, outputLines, keyword == ckPreloadedAnimations);
      Write(TString());
      Write(AnimationMemoryText(running));
      break;
    }
    case ckActions: actions_.ListRunningActions(outputLines); break;
    case ckCache:
      if (gRenderer) gRenderer->GetSpriteCacheReport(outputLines);
      break;
    case ckLog: ExecPrintLog(); break;
    case ckTextures: GetAtlasStatistics(outputLines); break;
    case ckSounds:
      if (TSoundInterface* sound = host_.GetSoundInterface()) sound->ListLoadedSounds(listed);
      break;
    case ckConditions:
      if (game) ListConditions(*game, listed);
      break;
    case ckValues:
      if (game) ListAllValues(*game, listed);
      break;
    case ckScenes: AppendLines(outputLines, TableLines(game, eScenes, ListScenes)); break;
    case ckCharacters: AppendLines(outputLines, TableLines(game, eCharacters, ListCharacters)); break;
    default: ReportInvalidArgument(); break;
  }
  AppendLines(outputLines, listed);
}

void TConsole::ExecPrintLog() {
  const TString path = host_.GetLogFilePath();
  TTextFile file;
  if (path.empty() || !file.Open(path) || file.GetLineCount() == 0) {
    Write(L"Failed To Open Log");
    return;
  }
  Write(L"Log Output:");
  for (int i = 0; i < file.GetLineCount(); ++i) Write(file.GetLine(i));
  Write(L"End Of Log");
}

void TConsole::ExecClearLog() { Write(ClearLogFile() ? L"Log Cleared" : L"Failed To Clear Log"); }

void TConsole::ExecLua() {
  lua_State* L = GetLuaState();
  if (!L) {
    Write(L"Script Execution Failed:no Lua state");
    return;
  }
  const int top = lua_gettop(L);
  const std::string chunk = ToUTF8(valueText);
  if (luaL_loadstring(L, chunk.c_str()) == LUA_OK && lua_pcall(L, 0, LUA_MULTRET, 0) == LUA_OK)
    Write(L"Success Executing Script");
  else
    Write(L"Script Execution Failed:" + LuaErrorText(L));
  lua_settop(L, top);
}

void TConsole::ExecLoadSave() {
  if (valueText.Len() != 3) return;
  const wchar_t kind = valueText[0];
  const bool bookmark = kind == L'B' || kind == L'b';
  if (!bookmark && kind != L'S' && kind != L's') return;
  long number = 0;
  if (!valueText.Mid(1).ToLong(&number)) number = 0;
  // A negative slot names no savegame file: refused like any other bad value.
  if (number < 0) {
    ReportInvalidValue();
    return;
  }
  // No message either way: a loaded game shows itself on the screen behind the console.
  const int slot = static_cast<int>(number);
  if (command == ccLoad) {
    host_.LoadSavegame(bookmark, slot);
    return;
  }
  // S slots save too: the completion offers them, and ignoring the command would lose the game.
  host_.SaveSavegame(bookmark, slot);
}
