// One frame of the running game: the draw layers, the scene, the interfaces, the texts, the
// action text, the cursor and the overlay, and where the game's full-screen shader stops.
#include "app/master_control.h"

#include "app/cursor_control.h"
#include "app/draw_layers.h"
#include "app/engine.h"
#include "app/frame_renderer.h"
#include "app/main_loop.h"
#include "app/profile_scope.h"
#include "app/scene_control.h"
#include "assets/fonts/fontmanager.h"
#include "assets/fonts/gamefont.h"
#include "data/game/game_database.h"
#include "base/matrix.h"
#include "base/thread.h"
#include "data/game/game_fields.h"
#include "data/game/game_settings.h"
#include "data/quenvaline.h"
#include "devtools/console/debug_overlays.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/physics_system.h"
#include "graphics/startupservices.h"
#include "lua/text_scroll_pane.h"
#include "scene/interface.h"
#include "scene/scene.h"

#include <box2d/b2_world.h>

namespace {

// Everything after it is composed without the game's shader.
void ShaderBoundary(TFrameRenderer& renderer) {
  // True closes the shaded part here. The last EndFrame in Draw passes true only for
  // eShaderExcludeNothing, so after a boundary the rest of the frame is closed with false.
  renderer.EndFrame(true);
  renderer.BeginFrame(false, 0);
}

// Halves towards minus infinity, where plain division rounds towards zero: 3 gives 1 and -3 gives
// -2, not -1.
int32_t FloorHalf(int32_t value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

}  // namespace

TQelObjRef TMasterControl::GetGameObject() const { return game_->GetGameObjectRef(); }

void TMasterControl::DrawInterfaces() {
  const TQelObjRef game = GetGameObject();
  // In a menu scene this hides even the interfaces marked to show always, unless a movie is
  // playing.
  if (game.GetBool(fGameAutoHideInterfacesInMenu) && !IsMoviePlaying()) {
    const TQelObjRef scene = game.GetLink(fGameCurrentScene);
    if (!scene.IsNull() && scene.GetBool(fSceneIsMenu)) return;
  }
  const bool othersShown = !game.GetBool(fGameHideInterfaces) && !IsMoviePlaying();
  // Walked from the back, so the first interface in the list is drawn last and lies on top of the
  // others.
  for (auto it = visibleInterfaces_.rbegin(); it != visibleInterfaces_.rend(); ++it)
    if ((*it)->GetBool(fInterfaceShowAlways) || othersShown) (*it)->Draw();
}

bool TMasterControl::DrawActionText() {
  const TQelObjRef game = GetGameObject();
  const int32_t mode = game.GetInt(fGameDrawActionText);
  // The dialog is drawn before the mode is tested, so it appears even when action text is switched
  // off.
  const bool dialog = DrawDialog();
  TFrameStages* stages = slots_.frameStages.Find();
  if (mode == eDrawNoActionText || dialog || !cursorControl_->interaction || !stages) return false;
  fontManager_->SelectFont(game.GetLink(fGameActionTextFont), false);
  // The cursor goes first so that the text lies over it. Returning true then tells Draw not to
  // draw the cursor again.
  cursorControl_->Draw();
  const TString text = stages->GetActionText();
  TSize size;
  // Kept on screen by what is drawn, outline and shadow included, not by the advances alone.
  if (mode == eDrawActionTextAtCurrentPos)
    fontManager_->GetDrawnTextSize(text, size);
  else
    fontManager_->GetTextSize(text, size);
  TPoint position;
  if (mode == eDrawActionTextAtRect) {
    const TRect rect = game.GetRect(fGameActionTextRect);
    // Centred across the rectangle and aligned with its top: x 100, width 201 and a text 50 wide
    // give 100 + 100 - 25 = 175.
    position = TPoint(rect.x + FloorHalf(rect.width) - FloorHalf(size.width), rect.y);
  } else if (mode == eDrawActionTextAtCurrentPos) {
    position = cursorControl_->GetTextAnchor();
    // Pushes the text back from the right edge: on a screen 800 wide, an anchor at 750 with a text
    // 100 wide moves to 700.
    if (position.x + size.width > screenSize_.width) position.x = screenSize_.width - size.width;
    if (position.y + size.height > screenSize_.height) position.y = screenSize_.height - size.height;
  }
  const TMatrix3 identity;
  fontManager_->DrawText(&identity, text, eAlignLeft, &position, false, 1.0f);
  return true;
}

// With frame true this draws a whole frame, from BeginFrame to Present, under the render mutex.
// With false it takes no lock and does not present, leaving both to the caller.
void TMasterControl::Draw(bool frame) {
  // The movie presents its own frames; the draw that finds it ended draws nothing either.
  if (frame && IsMoviePlaying()) {
    movie_.Update();
    return;
  }
  SetIntroWait(false);
  TFrameRenderer& renderer = GetFrameRenderer();
  TDrawLayers layers;
  if (frame) {
    RenderMutex().Lock();
    renderer.BeginFrame(true, 0);
  }
  // Layer -1 lies under the scene, 0 between the scene and the interfaces, and 1 over the texts.
  // The order of the calls is the stacking order, so moving one changes what covers what.
  layers.Run(-1);
  if (scene_) scene_->Draw();
  gameBehaviours_.ForEach([](TCountedBehaviour& behaviour) { behaviour.Render(); });
  layers.Run(0);
  if (gShowPhysicsDebug) GetPhysicsSystem().GetWorld().DebugDraw();
  const int32_t exclude = GetGameObject().GetInt(fGameShaderExclude);
  if (exclude == eShaderExcludeInterfaces) ShaderBoundary(renderer);
  DrawInterfaces();
  if (TScrollPaneDrawing* panes = GetEntityRegistry().GetServices().scrollPaneDrawing.Get())
    for (TextScrollPane* pane : textPanes_)
      if (!pane->IsTiedToButton()) panes->Draw(pane);
  if (exclude == eShaderExcludeTextsAndCursor) ShaderBoundary(renderer);
  const bool blocked = DrawTexts();
  // When DrawTexts reports true the action text is skipped, and the cursor is drawn by the branch
  // below instead.
  const bool actionText = !blocked && DrawActionText();
  layers.Run(1);
  if (exclude == eShaderExcludeCursor) ShaderBoundary(renderer);
  if (!actionText) {
    if (cursorControl_->interaction)
      cursorControl_->Draw();
    else
      cursorControl_->DrawWaitCursor();
  }
  const TQelObjRef game = GetGameObject();
  // Visibility is a percentage: 50 draws the box at 0.5 opacity over everything so far, the cursor
  // included. Zero skips the box.
  if (const int32_t overlay = game.GetInt(fGameOverlayVisibility); overlay != 0) {
    const TSize size = renderer.GetRenderSize();
    renderer.DrawBox(TRect(0, 0, size.width, size.height), static_cast<uint32_t>(game.GetInt(fGameOverlayColor)),
                     static_cast<float>(overlay * 0.01));
  }
  DrawConsoleOverlay();
  // During a transition DrawTransition stands in the place of the EndFrame call. Each branch
  // resets the projection before the console, which is drawn last and so stays on top.
  if (scene_ && scene_->IsInTransition()) {
    scene_->DrawTransition();
    renderer.ResetProjection();
    DrawConsole();
  } else if (!frame) {
    renderer.ResetProjection();
    DrawConsole();
    return;
  } else {
    renderer.EndFrame(exclude == eShaderExcludeNothing);
    renderer.ResetProjection();
    DrawConsole();
  }
  if (!frame) return;
  // FrameCallback opened this section. It is closed before Present so that time spent waiting for
  // the display is not counted as drawing.
  if (TScriptDebugger* debugger = GetEngine().debugger.get()) debugger->EndProfileSection(pcDraw, -1);
  renderer.Present();
  // Pairs with the Lock at the top. A new return between the two on the frame path would leave the
  // mutex held.
  RenderMutex().Unlock();
}
