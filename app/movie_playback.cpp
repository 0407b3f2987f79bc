// The game's side of a full-screen movie: the sounds and the pause picture around it, the
// callbacks it draws and reports through, and how SDL events reach the game meanwhile.
#include "app/movie_playback.h"

#include "app/master_control.h"

#include "app/engine.h"
#include "app/frame_client.h"
#include "app/frame_pump.h"
#include "app/game_controllers.h"
#include "app/game_input.h"
#include "app/scene_control.h"
#include "assets/fonts/fontmanager.h"
#include "assets/pictures/pictureio.h"
#include "base/filename.h"
#include "base/path.h"
#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "data/game/game_fields.h"
#include "graphics/renderer.h"
#include "lua/lua_state.h"
#include "sound/movie/movie.h"
#include "sound/movie/moviecontext.h"
#include "sound/soundinterface.h"

#include <SDL.h>
#include <lua.hpp>

namespace {

bool IsLuaFunction(const char* name) {
  lua_State* L = GetLuaState();
  if (!L) return false;
  // lua_getglobal pushes a value whatever it finds, nil included. Restoring the saved top removes
  // it, so the check leaves the Lua stack as it was.
  const int top = lua_gettop(L);
  const bool function = lua_getglobal(L, name) == LUA_TFUNCTION;
  lua_settop(L, top);
  return function;
}

// The Lua "movieEvent" arguments of an event: its name, then where or which button.
void MovieEventArguments(const SDL_Event& event, const TStartupValues& view, TCommandValue& name, TCommandValue& where,
                         TCommandValue& controller, bool& withController) {
  // The caller passes the controller argument on only when this is true, so the button cases alone
  // need to set it.
  withController = false;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      name.SetString(event.type == SDL_MOUSEBUTTONDOWN ? L"mouseDown" : L"mouseUp");
      where.SetPoint(TPoint(event.button.x, event.button.y));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      name.SetString(event.type == SDL_FINGERDOWN ? L"touchDown" : L"touchUp");
      TFloatPoint pixel;
      // SDL gives finger positions as fractions of the window, so they are converted through the
      // viewport and game size first; mouse positions go out as the event carries them. The cast
      // then drops the fraction: 12.7 becomes 12.
      TouchToCursor(event.tfinger.x, event.tfinger.y, view.viewport, view.gameSize, &pixel);
      where.SetPoint(TPoint(static_cast<int>(pixel.x), static_cast<int>(pixel.y)));
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      name.SetString(event.type == SDL_CONTROLLERBUTTONDOWN ? L"controllerDown" : L"controllerUp");
      where.SetInt(ControllerButtonKeyCode(event.cbutton.button));
      controller.SetInt(event.cbutton.which);
      withController = true;
      return;
    default:
      // Only controller buttons carry a button: the other kinds read none from their event.
      name.SetString(TString());
      where.SetInt(0);
      return;
  }
}

bool IsControllerDeviceEvent(uint32_t type) {
  return type == SDL_CONTROLLERDEVICEADDED || type == SDL_CONTROLLERDEVICEREMOVED ||
         type == SDL_CONTROLLERDEVICEREMAPPED;
}

}  // namespace

// Defined here because the header only declares the types: deleting an incomplete type would not
// run its destructor properly.
void TMovieDeleter::operator()(TMovie* movie) const { delete movie; }
void TMovieDeleter::operator()(TPictureIO* picture) const { delete picture; }

bool TMoviePlayback::Play(const wxFileName& path, bool fullScreen, int32_t soundHandling, TSceneControl* scene) {
  // A refusal here comes before anything is changed, so a movie already playing goes on.
  if (!enabled_ || path.GetFullPath().empty()) return false;
  if (scene) scene->FinishTransition();
  // A movie still playing closes with its player, so its threads never outlive it.
  movie_.reset(new TMovie());
  movie_->Init(false);
  // Draws the scene and the interfaces once as the frame behind the movie. Without a renderer this
  // is skipped and the movie is still opened.
  if (gRenderer) {
    gRenderer->BeginFrame(true, 0);
    if (scene) scene->Draw();
    master_.DrawInterfaces();
  }
  const TQelObjRef game = master_.GetGameObject();
  TQelObjRef font = game.GetLink(fGameVideoSubtitleFont);
  // The action text font stands in when no subtitle font is set. If that is missing too, Open gets
  // 0 as the font id.
  if (font.IsNull()) font = game.GetLink(fGameActionTextFont);
  const TPoint subtitlePosition = game.GetPoint(fGameVideoSubtitlePosition);
  const TString subtitleLanguage = game.GetString(fGameVideoSubtitleLanguage);
  const TString audioLanguage = game.GetString(fGameVideoAudioLanguage);
  TSoundInterface* sound = master_.GetSoundInterface();
  // Both pause modes act alike at the start; they differ only in End, which resumes the sounds for
  // kMovieSoundsPauseResume alone. kMovieSoundsKeep matches neither branch.
  if (soundHandling == kMovieSoundsPause || soundHandling == kMovieSoundsPauseResume) {
    if (sound) sound->PauseAll();
  } else if (soundHandling == kMovieSoundsStop) {
    if (sound) sound->StopAll();
  }
  const bool encrypted = game.GetBool(fGameVideosEncrypted);
  const TPoint resolution = game.GetPoint(fGameWindowResolution);
  const TSize windowSize(resolution.x, resolution.y);
  // The picture of an earlier movie goes: each movie loads its own.
  DeletePauseScreen();
  const wxFileName pauseScreen = game.GetPath(fGameVideoPauseScreen);
  // Without a file name pauseScreen_ stays null, and Open is given a null picture.
  if (!pauseScreen.GetFullName().empty()) {
    pauseScreen_.reset(new TPictureIO());
    pauseScreen_->LoadFile(NormalizePath(pauseScreen.GetFullPath()), eLoadUpload);
  }
  // Bit 0 is full screen and bit 8 the black screen afterwards: both together give 257, the black
  // screen alone 256.
  const int options = (fullScreen ? 1 : 0) | (game.GetBool(fGameShowBlackScreenAfterVideo) ? 1 << 8 : 0);
  const bool opened = movie_->Open(path.GetFullPath(), sound, &master_.GetFontManager(), &subtitlePosition,
                                   subtitleLanguage, audioLanguage, encrypted, &windowSize, options,
                                   pauseScreen_.get(), font.IsNull() ? 0 : font.GetKey().objectId);
  // The hooks capture this object, which owns the movie, so they must not be called after it is
  // gone. They are set only once Open has returned and can't be reached from inside it.
  movie_->frameHookB = [this] { master_.DrawInterfaces(); };
  movie_->frameHookA = [this] { master_.DrawConsole(); };
  // The hook's argument is untyped: whatever calls it must pass a pointer to an SDL_Event.
  movie_->ownerHook = [this](void* event) { OnEvent(*static_cast<const SDL_Event*>(event)); };
  playing_ = true;
  // Kept for End, which has no other way to know whether the sounds are to be resumed.
  soundHandling_ = soundHandling;
  return opened;
}

// The movie is asked first, and an event it takes is not passed to OnEvent from here. A true
// result means the event is used up; a mouse click the movie leaves alone is reported to Lua and
// still returns false.
bool TMoviePlayback::FilterEvent(const SDL_Event& event) {
  if (!playing_ || !movie_) return false;
  if (movie_->HandleEvent(event)) return true;
  OnEvent(event);
  // Hot-plugging is handled whole by the movie's callback; everything else also reaches the
  // game's own input, which holds back while the movie plays.
  return IsControllerDeviceEvent(event.type);
}

void TMoviePlayback::Pause() {
  if (playing_ && movie_) movie_->Pause();
}

void TMoviePlayback::Resume() {
  if (playing_ && movie_) movie_->Resume();
}

// Only closes the player. The playing flag, the pause picture and the sounds are left to End,
// which is reached through Update.
void TMoviePlayback::Stop() {
  if (playing_ && movie_) movie_->Close();
}

void TMoviePlayback::OnEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // For an added device SDL gives a device index in which, while the removed and remapped
      // events carry an instance id. The key handlers are therefore sent the id that AddController
      // returns, cut to its low 16 bits: -1 would arrive as 65535.
      const int instance = master_.GetGameController().AddController(event.cdevice.which);
      master_.KeyEventHandler(eMsgControllerConnected, TString(), 0, instance & 0xFFFF, false);
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      // The handlers are told before the controller is removed, so it is still registered while
      // they run.
      master_.KeyEventHandler(eMsgControllerDisconnected, TString(), 0, event.cdevice.which & 0xFFFF, false);
      master_.GetGameController().RemoveController(event.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMAPPED:
      master_.KeyEventHandler(eMsgControllerRemapped, TString(), 0, event.cdevice.which & 0xFFFF, false);
      return;
    default:
      break;
  }
  // Without such a Lua function the event ends here. With one, every event that is not
  // hot-plugging is reported, also the kinds that have no name of their own.
  if (!IsLuaFunction("movieEvent")) return;
  TCommandValue name, where, controller;
  bool withController = false;
  MovieEventArguments(event, master_.GetEngine().startup, name, where, controller, withController);
  if (withController)
    CallLuaHook("movieEvent", {&name, &where, &controller}, {});
  else
    CallLuaHook("movieEvent", {&name, &where}, {});
}

// End runs when there is no movie or its update returns false. It clears the playing flag, so
// later calls return at once and End is not repeated for the same movie.
bool TMoviePlayback::Update() {
  if (!playing_) return false;
  if (movie_ && movie_->Update()) return true;
  End();
  return false;
}

void TMoviePlayback::End() {
  // Cleared first, so an event that arrives while the movie closes is no longer filtered. The
  // movie is closed before its pause picture is deleted, because it was opened with a plain
  // pointer to it. The TMovie object itself stays until the next Play or Release.
  playing_ = false;
  if (movie_) movie_->Close();
  DeletePauseScreen();
  TSoundInterface* sound = master_.GetSoundInterface();
  if (soundHandling_ == kMovieSoundsPauseResume && sound) sound->ResumeAll();
}

// Unlike End, this resumes no sounds and leaves the playing flag alone, which is why the other
// methods test movie_ as well as the flag. The movie goes before the picture it was given.
void TMoviePlayback::Release() {
  movie_.reset();
  DeletePauseScreen();
}

void TMoviePlayback::DeletePauseScreen() {
  if (!pauseScreen_) return;
  // Every movie reads the pause picture from the shared context: none may draw it once it is gone.
  TMovieContext context = GetMovieContext();
  // The context is a local copy, so the change counts only once it is set back. A pause picture
  // that belongs to something else is left in place.
  if (context.pausePicture == pauseScreen_.get()) {
    context.pausePicture = nullptr;
    SetMovieContext(context);
  }
  pauseScreen_.reset();
}
