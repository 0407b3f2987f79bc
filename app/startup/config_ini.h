// The player's settings file "config.ini": read into the start settings, volumes written back.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"

#include <cstdint>

class TStandardPaths;

/// Where a read puts each setting; a null target is left alone (the command line gave it, or
/// this read doesn't take it).
struct TConfigIniTargets {
  TString* gameFile = nullptr;
  bool* fullScreen = nullptr;
  bool* resizeable = nullptr;
  bool* intro = nullptr;
  int* resolutionMode = nullptr;  // with windowSize for an explicit size
  TSize* windowSize = nullptr;
  bool* textureForWidescreen = nullptr;
  int* logLevel = nullptr;
  TString* language = nullptr;
  int64_t* musicVolume = nullptr;
  int64_t* soundVolume = nullptr;
  int64_t* speechVolume = nullptr;
  int64_t* movieVolume = nullptr;
  int64_t* globalVolume = nullptr;
  int64_t* brightness = nullptr;
  bool* textureCompression = nullptr;
  int* device = nullptr;
  bool* lockCursor = nullptr;
  int64_t* scriptTimeLimit = nullptr;    // seconds
  int64_t* scriptMemoryLimit = nullptr;  // MB
  TString* password = nullptr;
};

struct TStartSettings;

/// Targets for every setting the command line didn't give; the game file only when asked
/// for, the password only when given one (the first read, from the resources directory).
TConfigIniTargets MakeConfigIniTargets(TStartSettings& settings, TSize& windowSize,
                                       TString* password, bool withGameFile);

/// Reads the file at path; false when it is missing or a line lacks "=" or has an unknown key.
bool ReadConfigIni(const TString& path, const TConfigIniTargets& targets);

struct TConfigVolumes {
  int64_t music = 100;
  int64_t sound = 100;
  int64_t speech = 100;
  int64_t movie = 100;
  int64_t global = 100;
};

/// RenameFile, or a stand-in that fails a chosen step.
using TRenameFunction = bool (*)(const TString& from, const TString& to);

/// Rewrites dir + "config.ini" (dir ends with '/') with every line but the volume lines, then
/// the five volumes. The new file is written as "config.tmp" and renamed over the old one; at
/// every moment a complete "config.ini" exists. False on failure.
bool WriteConfigIniIn(const TString& dir, const TConfigVolumes& volumes,
                      TRenameFunction rename = nullptr);  // null: RenameFile
/// WriteConfigIniIn on the configuration directory of the paths.
bool WriteConfigIni(const TStandardPaths& paths, const TConfigVolumes& volumes);
