// TMovie: one movie player object. Its owner constructs it, calls Init, then Open, refreshes
// it once a frame, and at the end calls Close before destroying it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/geometry.h"
#include "base/tstring.h"

class TFontManager;
class TPictureIO;
class TScriptObject;
class TSoundInterface;
struct TMovieState;
union SDL_Event;

/// Whether a tap or space may pause a full-screen movie; the Lua system table's
/// "moviePauseAllowed".
extern bool MoviePauseAllowed;

/// The picture a movie shows: planar YUV 4:2:0 planes or packed 24-bit RGB, as the renderer
/// receives it; valid until the next refresh.
struct TMoviePicture {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  int width = 0;
  int height = 0;
  bool yuv = false;
  double pts = 0;
};

class TMovie {
public:
  TMovie();
  /// Closes the movie when the owner has not, so no thread outlives the object.
  ~TMovie();
  TMovie(const TMovie&) = delete;
  TMovie& operator=(const TMovie&) = delete;

  /// Every movie constructed and not yet closed, in order of construction.
  static const std::vector<TMovie*>& OpenMovies();

  TMovie* Self() { return this; }
  /// Allocates a cleared state; drawnByOwner is false for every owner.
  bool Init(bool drawnByOwner);
  /// Starts reading the movie on its own thread. True also when it could not be opened: the
  /// movie then has no state and ends at once. options bits 8-15: a black frame after Close.
  bool Open(const TString& path, TSoundInterface* sound, TFontManager* fonts, const TPoint* subtitlePosition,
            const TString& subtitleLanguage, const TString& audioLanguage, bool encrypted, const TSize* windowSize,
            int options, TPictureIO* pausePicture, int subtitleFont);
  void Close();

  void Pause();
  void Resume();
  bool IsPaused() const;
  /// The pictures' size once the first is decoded, the window's before.
  int GetWidth() const;
  int GetHeight() const;
  void SetBlend(int mode);
  bool GetBlend() const;
  void SetColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  /// The packed tint (r in the low byte); all zeros when closed.
  const uint32_t* GetColor() const;
  void SetLoop(bool loop);
  bool GetLoop() const;
  /// Seconds; 0 when closed, ended or of unknown length.
  float GetDuration() const;
  /// The audio clock in seconds while a video stream is open; NaN while it does not run.
  float GetPosition() const;
  /// Ignored while another seek is pending.
  void Seek(float seconds);
  bool HandleEvent(const SDL_Event& event);
  /// Once a frame for a movie the owner draws in a rectangle; false (and closed) at the end.
  bool Draw(float x, float y, float width, float height);
  /// Once a frame for a full-screen movie; false (and closed) at the end.
  bool Update();

  const TString& GetPath() const { return moviePath_; }
  const TString& GetOpenFile() const { return openFile_; }
  bool HasState() const { return state_ != nullptr; }
  // What the movie plays, and after Close what it played.
  /// The stream chosen for a kind (0 video, 1 audio, 2 subtitles), -1 when none or not yet.
  int GetStreamIndex(int kind) const;
  /// The read thread has opened the input and chosen its streams (or failed to).
  bool HasChosenStreams() const;
  /// The movie has played out (and does not loop).
  bool HasEnded() const;
  /// Empty before the first picture is shown.
  TMoviePicture GetShownPicture() const;
  /// Packets demultiplexed into a kind's queue since Open; counts what the decoders receive.
  int64_t GetQueuedPackets(int kind) const;

  std::function<void()> frameHookA;
  std::function<void()> frameHookB;
  std::function<void(void*)> ownerHook;
  /// What Lua calls when a movie on a scene object ends; the player never uses it.
  int endLuaReference = -1;
  /// What a script calls when the movie ends (a Func<void>): one counted reference, released by
  /// whoever takes it out; the player never uses it.
  TScriptObject* endScriptCallback = nullptr;
  /// The Lua traceback where Lua opened the movie.
  TString openingCallStack;

private:
  struct TPlayed {
    bool ended = false;
    int streamIndex[3] = {-1, -1, -1};
    int64_t packets[3] = {};
  };

  TPlayed played_;
  bool headEnciphered_ = false;
  bool blackFrameAfterClose_ = false;
  bool holdsEventSwitch_ = false;
  TString openFile_;
  TString moviePath_;
  std::unique_ptr<TMovieState> state_;
};
