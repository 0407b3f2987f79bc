// The settings start-up collects from the command line and "config.ini", with their defaults.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"

#include <cstdint>

enum TResolutionMode { kResolutionGame = 0, kResolutionAuto = 1, kResolutionDesktop = 2,
                       kResolutionSize = 3 };
enum TGraphicsDevice { kDeviceNone = 0, kDeviceOpenGL = 1, kDeviceDX9 = 2, kDeviceDX11 = 3,
                       kDeviceMetal = 5 };

struct TStartSettings {
  bool fullScreen = true;
  bool resizeable = false;
  bool intro = true;
  int resolutionMode = kResolutionAuto;
  bool textureForWidescreen = true;
  bool textureCompression = false;
  bool lockCursor = false;
  int logLevel = 2;
  int64_t musicVolume = 100;
  int64_t soundVolume = 100;
  int64_t speechVolume = 100;
  int64_t movieVolume = 100;
  int64_t globalVolume = 100;
  int64_t brightness = 100;
  int64_t savegame = -1;
  TString language;
  TString gameFile;
  int device = kDeviceNone;
  /// How long one call into the game's scripts may run and how much memory they may hold; 0: no limit.
  int64_t scriptTimeLimitSeconds = 5;
  int64_t scriptMemoryLimitMb = 512;

  // Command-line switches that only start-up reads.
  bool noSounds = false;
  bool noVideos = false;
  /// "r" was given with one of its words rather than a size.
  bool resolutionWordGiven = false;

  /// Settings the command line gave; "config.ini" leaves them alone.
  struct {
    bool gameFile = false;
    bool fullScreen = false;
    bool resizeable = false;
    bool resolution = false;
    bool textureForWidescreen = false;
    bool logLevel = false;
    bool savegame = false;
    bool language = false;
    bool logFile = false;
  } given;
};

struct TWordValue {
  const wchar_t* word;
  int value;
};

/// Finds text among words, ignoring letter case; false leaves value alone.
template <size_t N>
bool MatchWord(const TString& text, const TWordValue (&words)[N], int* value) {
  for (const TWordValue& w : words) {
    if (text.CmpNoCase(w.word) == 0) {
      *value = w.value;
      return true;
    }
  }
  return false;
}

/// "Desktop", "Game" or "Auto" in any letter case; false for anything else.
bool ParseResolutionWord(const TString& text, int* mode);
/// Exactly decimal digits, a lower-case 'x' and decimal digits, each part non-empty and
/// within int; false for anything else.
bool ParseSizeText(const TString& text, TSize* size);
/// An optional '-' and decimal digits, nothing else; false leaves value alone.
bool ParseDecimalText(const TString& text, int64_t* value);
/// "Error", "Warning", "Info" or "Max" in any letter case, as log levels 0 to 3.
bool ParseLogLevelWord(const TString& text, int* level);
