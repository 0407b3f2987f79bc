// The movie context: what the last TMovie::Open set for every movie (sound, subtitles,
// languages, pause picture, window size).
#pragma once

#include <string>

#include "base/geometry.h"
#include "base/tstring.h"

class TFontManager;
class TPictureIO;
class TSoundInterface;

struct TMovieContext {
  TSoundInterface* sound = nullptr;
  /// The smaller of the sound interface's movie and global volumes, 0 to 100.
  int movieVolume = 100;
  TFontManager* fonts = nullptr;
  int subtitleFont = 0;
  /// (-1, -1): centred, 100 pixels above the bottom of the render target.
  TPoint subtitlePosition{-1, -1};
  TString subtitleLanguage;
  TString audioLanguage;
  TPictureIO* pausePicture = nullptr;
  TSize windowSize;
};

/// The sound interface's answer (value1) to a signal that asks for a value.
int AskSoundInterface(TSoundInterface& sound, int code);

/// A copy of the context, for any thread.
TMovieContext GetMovieContext();
/// The owner's thread replaces it (TMovie::Open).
void SetMovieContext(const TMovieContext& context);

struct TMovieLanguages {
  std::string audio;     // UTF-8, empty when none is asked for
  std::string subtitle;
};
TMovieLanguages MovieContextLanguages();
