#include "app/game_console.h"

#include "app/engine_state.h"
#include "app/game_control.h"
#include "app/standard_paths.h"
#include "devtools/debugger/memory_statistics.h"
#include "graphics/renderer.h"
#include "data/game/game_fields.h"
#include "assets/fonts/fontfile.h"
#include "assets/fonts/freetypefont.h"
#include "files/gamefiles.h"
#include "gui/skin.h"

#include <SDL.h>

namespace {

// The overlay loads the toolkit's font once if no skin did; a failure is not retried.
void PrepareOverlayFont() {
  static bool failed = false;
  TFreetypeFont& font = GuiFont();
  if (font.loaded || failed) return;
  failed = !font.Load(FromUTF8(GetDefaultFontPath("Arial")), 0xFFFFFF, false, 0, false, TPoint(), 15, 0);
}

// Three levels inside the developer tools' folder beside the player, where a bundle's
// resources lie below the folder of the developer tools.
TString DevToolsResourcesDir() { return TStandardPaths().GetResourcesDir() + L"/devtools/Quenvaline.app/Contents/Resources"; }

}  // namespace

TGameConsole::TGameConsole(TGameControl& control)
    : control_(control),
      canvas_(control.GetFontManager()),
      console_(*this),
      window_(*this, DevToolsResourcesDir(), TStandardPaths().GetConfigDir()) {}

TQuenvaline* TGameConsole::GetGameDb() { return control_.GetGameDb(); }

TQelObjRef TGameConsole::GetCurrentSceneData() { return control_.GetCurrentSceneData(); }

TSize TGameConsole::GetGameWindowSize() {
  const TPoint resolution = control_.GetGameObject().GetPoint(fGameWindowResolution);
  return TSize(resolution.x, resolution.y);
}

TPoint TGameConsole::GetMousePosition() { return *control_.GetMousePosition(); }

bool TGameConsole::IsPackedGame() { return ::IsPackedGame(); }

TStatisticsFigures TGameConsole::GatherStatistics() {
  PrepareOverlayFont();
  return GatherStatisticsFigures(control_.GetSoundInterface());
}

float TGameConsole::GetUiScale() { return gEngine.displayScale; }

TSize TGameConsole::GetSurfaceSize() {
  return gRenderer ? TSize(gRenderer->GetSurfaceWidth(), gRenderer->GetSurfaceHeight()) : TSize();
}

uint32_t TGameConsole::GetTicks() { return SDL_GetTicks(); }

TConsoleFigures TGameConsole::GetFigures() {
  const TMemoryStatistics& statistics = GetMemoryStatistics();
  return {statistics.GetFrameTime(), statistics.GetUsedVideoMemory(), statistics.GetLoadPercent()};
}
