// The Lua system table's and the platform commands' view of the game control.
#include "app/services/game_platform_host.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "actions/animation/running_animations.h"
#include "actions/interpreter.h"
#include "actions/running_actions.h"
#include "app/cursor_control.h"
#include "app/engine.h"
#include "app/frame_renderer.h"
#include "app/game_control.h"
#include "app/game_controllers.h"
#include "app/scene_control.h"
#include "assets/pictures/picturemem.h"
#include "assets/pictures/picturepng.h"
#include "base/log.h"
#include "data/game/game_fields.h"
#include "devtools/debugger/memory_statistics.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "scene/scene.h"
#include "sound/movie/movie.h"

namespace {

// Gives Lua's system table and the platform commands their access to the running game, and holds
// the code that writes screenshots. Most methods pass a request on to the control's session,
// movie, cursor, engine settings or current scene. A screenshot goes through SaveRenderedFrame,
// which either writes the frame at once or leaves SaveFrameNow with the renderer to run on the
// next frame. Failures there are logged and end in false, with no exception thrown for them on
// purpose.
void LogScreenshotError(const wchar_t* text) {
  // The text is passed as an argument to a fixed format, so a percent sign inside it is printed
  // and not read as a directive.
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"%s", text);
}

// The frame as ReadFrame gives it, written at once.
bool SaveFrameNow(const TString& path) {
  std::vector<uint8_t> pixels;
  TSize size;
  // The order matters: the renderer is checked before it is used, and the size is looked at after
  // a successful read. An empty frame, such as 0 by 720, counts as a failure.
  if (!gRenderer || !gRenderer->ReadFrame(pixels, size) || size.width <= 0 || size.height <= 0) {
    LogScreenshotError(L"Creating screenshot failed.");
    return false;
  }
  const int32_t width = size.width, height = size.height;
  TPictureMEM picture;
  picture.SetPixels(pixels.data(), width, height, true, true, true);
  const std::filesystem::path target(ToUTF8(path));
  std::error_code error;
  // This overload reports through the error code instead of throwing. The code is not examined,
  // because a folder that is really missing makes the save below fail. With a bare file name the
  // parent is empty and nothing is created.
  std::filesystem::create_directories(target.parent_path(), error);
  // The temporary file lies beside the target, so the rename stays within one file system. For
  // shots/a.png it is shots/a.png.part.
  const std::string temporary = target.string() + ".part";
  TPicturePNG png;
  // The rename runs only after a complete save, so the final name never refers to a half-written
  // picture.
  const bool written = png.Save(FromUTF8(temporary), picture, width, height, 4, false) &&
                       std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!written) {
    // Clears away whatever a failed save or rename left behind. If no such file exists the removal
    // simply fails, and its result is not needed.
    std::remove(temporary.c_str());
    LogScreenshotError(L"Saving screenshot failed.");
  }
  return written;
}

}  // namespace

bool SaveRenderedFrame(const TString& path) {
  // A frame drawn straight onto the screen is gone once shown: the next one is kept for it.
  if (gRenderer && gRenderer->IsFrameGone()) {
    gRenderer->ShootNextFrame(SaveFrameNow, path);
    // Nothing has been written yet, so true means that the request was accepted. If the later
    // write fails, that shows in the log and not in this result.
    return true;
  }
  return SaveFrameNow(path);
}

std::vector<TLuaSystemHost::TControllerInfo> TGamePlatformHost::GetOpenedControllers() {
  std::vector<TControllerInfo> list;
  for (SDL_GameController* controller : control_.GetGameController().GetOpenedControllers()) {
    // The joystick handle belongs to the opened controller and must not be closed here.
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
    TControllerInfo info;
    // SDL's instance id stays with a device while it is connected, unlike a device index, which
    // can shift when another is plugged in or removed.
    info.instanceId = SDL_JoystickInstanceID(joystick);
    // An SDL GUID is written as 32 hexadecimal digits, and the 33rd byte holds the closing zero.
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
    info.guid = guid;
    const char* joystickName = SDL_JoystickName(joystick);
    const char* controllerName = SDL_GameControllerName(controller);
    // SDL may return null for a name, and building a std::string from null is undefined behaviour,
    // so an empty text takes its place.
    info.joystickName = joystickName ? joystickName : "";
    info.controllerName = controllerName ? controllerName : "";
    list.push_back(info);
  }
  return list;
}

// A null reference means every active action; otherwise only actions that report themselves active
// for the given reference are changed.
void TGamePlatformHost::SetActionsPaused(const TQelObjRef& activeAction, bool paused) {
  for (TGAction* action : control_.GetSession().actions.GetActiveActions())
    if (activeAction.IsNull() || action->IsActive(activeAction)) action->SetPaused(paused);
}

// Works like the action version, with null meaning all, but the match is made by comparing the
// animation itself with the reference.
void TGamePlatformHost::SetAnimationsPaused(const TQelObjRef& activeAnimation, bool paused) {
  for (TGAnimation* animation : control_.GetSession().animations.GetActiveAnimations())
    if (activeAnimation.IsNull() || *animation == activeAnimation) animation->SetPaused(paused);
}

TSoundInterface* TGamePlatformHost::GetSound() { return control_.GetSoundInterface(); }
void TGamePlatformHost::SkipText() { control_.SkipCurrentText(); }
void TGamePlatformHost::SkipCutscene() { control_.GetSession().actions.SkipCutscene(); }
bool TGamePlatformHost::IsVideoPlaying() { return control_.IsMoviePlaying(); }
void TGamePlatformHost::SkipVideo() { control_.GetMovie().Stop(); }

void TGamePlatformHost::SetVideoPaused(bool paused) {
  if (paused) control_.GetMovie().Pause();
  else control_.GetMovie().Resume();
}

void TGamePlatformHost::RegisterActionPartHook(int32_t code, const std::string& functionName) {
  SetActionPartHook(code, functionName);
}

TQelObjRef TGamePlatformHost::GetCursor() { return control_.GetCursorControl().GetCurrentCursor(); }
void TGamePlatformHost::SetCursor(const TQelObjRef& cursor) { control_.SetCursorByState(cursor); }

bool TGamePlatformHost::GetSavegameList(TSavegameList& list) {
  TGScene* scene = control_.GetSceneControl()->GetCurrentScene();
  // Without a current scene the list is left untouched, so callers must check the result before
  // reading it.
  if (!scene) return false;
  list.count = static_cast<int>(scene->GetSavegameSlots().size());
  list.selected = scene->GetSelectedSavegameIndex();
  list.scrollPosition = scene->GetSavegameScroll();
  return true;
}

void TGamePlatformHost::SetSelectedSavegame(int index) {
  // Without a current scene the selection is dropped silently and not remembered for the next one.
  if (TGScene* scene = control_.GetSceneControl()->GetCurrentScene()) scene->SetSelectedSavegame(index);
}

int32_t TGamePlatformHost::GetLastFrameTime() { return control_.GetMainLoop().GetFrameTime(); }
// Comes from the memory statistics, while the last frame's time above comes from the main loop, so
// the two are separate measurements.
double TGamePlatformHost::GetAverageFrameTime() { return GetMemoryStatistics().GetFrameTime(); }
uint64_t TGamePlatformHost::GetUsedVideoMemory() { return GetMemoryStatistics().GetUsedVideoMemory(); }

void TGamePlatformHost::SetSwitch(TSwitch which, bool on) {
  switch (which) {
    case kMoviePauseAllowed: MoviePauseAllowed = on; break;
    case kPauseOnFocusLost: control_.GetEngine().pauseOnFocusLost = on; break;
    case kPauseMainLoops: control_.GetEngine().pauseMainLoops = on; break;
    case kPauseEngineUpdate:
      // The current object is unlinked before the flag changes, and this happens both when the
      // pause is switched on and when it is switched off.
      control_.GetGameObject().SetLink(fGameCurrentObject, TQelObjRef(), true);
      control_.GetEngine().pauseEngineUpdate = on;
      break;
  }
}

void TGamePlatformHost::EndGame(int status) {
  // Stored before the quit is requested, so the status is already in place for whatever reacts to
  // the request.
  control_.GetEngine().exitStatus = status;
  control_.RequestQuit();
}

TPoint TGamePlatformHost::GetCursorPosition() { return control_.GetCursorPosition(); }

TSize TGamePlatformHost::GetGameResolution() {
  // Read from the game object's data and not from the window: a stored point of 1280, 720 becomes
  // width 1280 and height 720.
  const TPoint resolution = control_.GetGameObject().GetPoint(fGameWindowResolution);
  return TSize(resolution.x, resolution.y);
}

void TGamePlatformHost::CaptureScreenshot() { GetFrameRenderer().CaptureScreenshot(); }
void TGamePlatformHost::ReleaseScreenshot() {}
bool TGamePlatformHost::SaveScreenshot(const TString& path) { return SaveRenderedFrame(path); }
TString TGamePlatformHost::GetDataDirectory() { return control_.GetEngine().startup.paths.GetConfigDir(); }
bool TGamePlatformHost::ReplaceGame(const TString& path) { return control_.ReplaceGame(wxFileName(path), true); }
// SDL returns 0 on success and -1 on error, hence the comparison.
bool TGamePlatformHost::OpenURL(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }
