// Where the player's own files live: log, settings, savegames, resources, temporary files.
#pragma once

#include "base/tstring.h"

/// Instances without an override give the same answers; nothing is cached, so each call asks
/// the platform again and creates a missing directory again.
class TStandardPaths {
public:
  /// The log and the player's scripts; ends with '/'. The override replaces it when set.
  TString GetLogDir() const;
  /// "config.ini", controller mappings, savegames; ends with '/'. The override replaces it.
  TString GetConfigDir() const;
  TString GetSavegameDir() const { return GetConfigDir(); }
  /// The files shipped with the player, without a trailing '/'; nothing is created.
  TString GetResourcesDir() const;
  /// SDL's base path, with its trailing '/'.
  TString GetBaseDir() const;
  TString GetTemporaryDir() const;
  /// What a game keeps to make again; ends with '/', created when missing. Not overridden.
  TString GetCacheDir() const;

  /// Replaces the log and configuration directories from now on; empty switches it off.
  void SetDirectoryOverride(const TString& path) { override_ = path; }

private:
  TString override_;  // "-sp"
};
