// TMoviePlayback: the one full-screen movie of the game, with the sounds and the pause picture
// around it, and what reaches the game of the events while it plays.
#pragma once

#include <cstdint>
#include <memory>

class TMasterControl;
class TMovie;
class TPictureIO;
class TSceneControl;
class wxFileName;
union SDL_Event;

/// What a full-screen movie does with the game's sounds: at its start, and at its end.
enum HandleSoundsEnum : int32_t {
  kMovieSoundsPause = 0,        // paused, and left paused
  kMovieSoundsPauseResume = 1,  // paused, and resumed at the end
  kMovieSoundsKeep = 2,
  kMovieSoundsStop = 3,
};

/// Frees the movie and its pause picture where their types are known.
struct TMovieDeleter {
  void operator()(TMovie* movie) const;
  void operator()(TPictureIO* picture) const;
};

class TMoviePlayback {
public:
  /// The master control draws the frame behind the movie and has its sounds, fonts,
  /// controllers and key handlers.
  explicit TMoviePlayback(TMasterControl& master) : master_(master) {}
  ~TMoviePlayback() { Release(); }

  /// Plays a movie in place of the one playing; the result is the player's open result. Also a
  /// movie that fails to open counts as playing until the next framed draw ends it. The scene,
  /// when there is one, ends its transition and is drawn behind the movie.
  bool Play(const wxFileName& path, bool fullScreen, int32_t soundHandling, TSceneControl* scene);
  /// While a movie plays: true when the movie, or its controller hot-plugging, took the event.
  bool FilterEvent(const SDL_Event& event);
  void Pause();
  void Resume();
  void Stop();
  /// The movie player's event callback: hot-plugging, and the Lua function "movieEvent".
  void OnEvent(const SDL_Event& event);
  /// Lets the movie advance; at its end restores what it changed. True while it runs.
  bool Update();
  /// The movie and its pause picture go, before the sounds and fonts they use.
  void Release();

  bool IsPlaying() const { return playing_; }
  int32_t GetSoundHandling() const { return soundHandling_; }
  void SetEnabled(bool on) { enabled_ = on; }

private:
  /// The end of a movie: the flag, the pause picture and the sounds it paused.
  void End();
  void DeletePauseScreen();

  TMasterControl& master_;
  bool playing_ = false;
  bool enabled_ = true;
  int32_t soundHandling_ = kMovieSoundsKeep;
  std::unique_ptr<TMovie, TMovieDeleter> movie_;
  std::unique_ptr<TPictureIO, TMovieDeleter> pauseScreen_;
};
