/*
 * Connects the developer console to the running game: the console and its window receive this
 * object as their host and get their answers through it. The answers are fetched from the game
 * control, the renderer or the statistics at the time of the call, so no game state is kept here
 * that could go stale. A game may not be loaded, a scene may not be current and the renderer may
 * not exist; the calls that depend on these test for them and answer with null, false, an empty
 * value or kNoEntity.
 */
#include "app/game_console.h"

#include "app/engine.h"
#include "app/game_control.h"
#include "app/services/lua_handler_rows.h"
#include "app/startup/standard_paths.h"
#include "assets/fonts/fontfile.h"
#include "assets/fonts/freetypefont.h"
#include "data/game/game_fields.h"
#include "devtools/console/debug_overlays.h"
#include "devtools/debugger/memory_statistics.h"
#include "files/gamefiles.h"
#include "graphics/renderer.h"
#include "gui/skin.h"
#include "scene/characters/character.h"
#include "scene/scene.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

namespace {

// The overlay loads the toolkit's font once if no skin did; a failure is not retried.
void PrepareOverlayFont() {
  // Kept for the life of the process, so a missing font file costs one load attempt and not one
  // for each gathering of statistics. A font that a skin has loaded meanwhile is accepted, because
  // loaded is tested as well.
  static bool failed = false;
  TFreetypeFont& font = GuiFont();
  if (font.loaded || failed) return;
  failed = !font.Load(FromUTF8(GetDefaultFontPath("Arial")), 0xFFFFFF, false, 0, false, TPoint(), 15, 0);
  // Snapped to whole pixels, as the skin's fonts are.
  font.lcd = true;
}

// Three levels inside the developer tools' folder beside the player, where a bundle's
// resources lie below the folder of the developer tools.
TString DevToolsResourcesDir(const TStandardPaths& paths) {
  return paths.GetResourcesDir() + L"/devtools/Quenvaline.app/Contents/Resources";
}

#ifdef QUENVALINE_TEST_OVERLAYS
// "interaction", "waysystem" or both, in QUENVALINE_TEST_OVERLAYS.
void SwitchTestOverlays() {
  const char* names = std::getenv("QUENVALINE_TEST_OVERLAYS");
  if (!names) return;
  // Both flags are assigned, not just switched on: "interaction" alone also turns the way system
  // overlay off. With the variable unset, neither is touched.
  gShowInteractionAreaOverlay = std::strstr(names, "interaction") != nullptr;
  gShowWaySystemOverlay = std::strstr(names, "waysystem") != nullptr;
}
#else
void SwitchTestOverlays() {}
#endif

}  // namespace

// The control's session, font manager, entity registry and start-up paths must exist by now.
// console_ and window_ receive this object before its construction has finished; canvas_ is ready
// by then, window_ is not while console_ is being built.
TGameConsole::TGameConsole(TGameControl& control)
    : control_(control),
      canvas_(control.GetFontManager(), control.GetSession().animations),
      console_(*this, control.GetSession().actions, control.GetEntityRegistry()),
      window_(*this, DevToolsResourcesDir(control.GetEngine().startup.paths), control.GetEngine().startup.paths.GetConfigDir()) {
  SwitchTestOverlays();
}

TQuenvaline* TGameConsole::GetGameDb() { return control_.GetGameDb(); }

TRunningAnimations* TGameConsole::GetAnimations() { return &control_.GetSession().animations; }

TQelObjRef TGameConsole::GetCurrentSceneData() { return control_.GetCurrentSceneData(); }

// The resolution set in the game's data, not the size in use: with an unlocked aspect ratio
// ApplyGameResolution takes the window's size instead, and then GetScreenSize can differ from
// this.
TSize TGameConsole::GetGameWindowSize() {
  const TPoint resolution = control_.GetGameObject().GetPoint(fGameWindowResolution);
  return TSize(resolution.x, resolution.y);
}

TPoint TGameConsole::GetMousePosition() { return *control_.GetMousePosition(); }

// The leading :: selects the free function. Without it the name would find this member, which
// would call itself without end.
bool TGameConsole::IsPackedGame() { return ::IsPackedGame(); }

TStatisticsFigures TGameConsole::GatherStatistics() {
  PrepareOverlayFont();
  return GatherStatisticsFigures(control_.GetSoundInterface());
}

float TGameConsole::GetUiScale() { return control_.GetEngine().displayScale; }

TSize TGameConsole::GetSurfaceSize() {
  return gRenderer ? TSize(gRenderer->GetSurfaceWidth(), gRenderer->GetSurfaceHeight()) : TSize();
}

// Read straight from SDL, so a tick source installed for FrameTicks does not change the console's
// time.
uint32_t TGameConsole::GetTicks() { return SDL_GetTicks(); }

TConsoleFigures TGameConsole::GetFigures() {
  const TMemoryStatistics& statistics = GetMemoryStatistics();
  return {statistics.GetFrameTime(), statistics.GetUsedVideoMemory(), statistics.GetLoadPercent()};
}

// Null until a game database exists, although the control itself is already there.
TActionGameControl* TGameConsole::GetGameControl() { return control_.GetGameDb() ? &control_ : nullptr; }

std::vector<std::string> TGameConsole::GetLuaHandlerRows() { return LuaHandlerRows(control_.GetLuaHandlers(), control_.GetMainLoop(), control_.GetObjectTweens()); }

TPoint TGameConsole::GetLastMousePosition() { return control_.GetLastCursorPosition(); }

std::vector<std::string> TGameConsole::GetScriptFolders() {
  return {ToUTF8(control_.GetGamePath().GetPath()), ToUTF8(control_.GetEngine().startup.paths.GetResourcesDir())};
}

// The database is tested first, so without a game this returns false before any savegame is looked
// for.
bool TGameConsole::LoadSavegame(bool bookmark, int number) {
  return control_.GetGameDb() && control_.LoadSavegameNumber(bookmark, number);
}

bool TGameConsole::SaveSavegame(bool bookmark, int number) {
  return control_.GetGameDb() && control_.WriteSavegame(bookmark, number);
}

TSize TGameConsole::GetScreenSize() {
  TSize size;
  control_.GetScreenSize(size.width, size.height);
  return size;
}

TString TGameConsole::GetLogFilePath() { return control_.GetEngine().startup.logFilePath; }

TSoundInterface* TGameConsole::GetSoundInterface() { return control_.GetSoundInterface(); }

EntityId TGameConsole::GetCurrentSceneEntity() {
  const TGScene* scene = control_.GetSceneControl()->GetCurrentScene();
  return scene ? scene->GetEntity() : kNoEntity;
}

std::vector<TOverlayCharacter> TGameConsole::GetSceneCharacters() {
  std::vector<TOverlayCharacter> characters;
  const TGScene* scene = control_.GetSceneControl()->GetCurrentScene();
  if (!scene) return characters;
  // The entries point to the characters' way systems and do not copy them, so the list must not be
  // kept beyond the life of the characters.
  for (TGCharacter* character : scene->GetSceneCharacters())
    characters.push_back({character->GetPosition(), character->GetPoint(fCharacterDestination), &character->GetWaySystem()});
  return characters;
}
