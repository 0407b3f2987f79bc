#include "app/game_console.h"

#include "app/game_control.h"
#include "data/game/game_fields.h"
#include "assets/fonts/fontfile.h"
#include "assets/fonts/freetypefont.h"
#include "files/gamefiles.h"
#include "gui/skin.h"

namespace {

// The overlay loads the toolkit's font once if no skin did; a failure is not retried.
void PrepareOverlayFont() {
  static bool failed = false;
  TFreetypeFont& font = GuiFont();
  if (font.loaded || failed) return;
  failed = !font.Load(FromUTF8(GetDefaultFontPath("Arial")), 0xFFFFFF, false, 0, false, TPoint(), 15, 0);
}

}  // namespace

TGameConsole::TGameConsole(TGameControl& control)
    : control_(control), canvas_(control.GetFontManager()), console_(*this) {}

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
