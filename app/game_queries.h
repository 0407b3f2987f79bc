// The services of the savegame files and the movies that answer what the running actions ask
// of the game control about savegame slots and movies.
#pragma once

#include <cstdint>

class TMovie;

/// The numbered savegame files in the savegame directory.
class TSavegameFiles {
public:
  /// Any file matches "savegame*.*".
  virtual bool HasSavegames() = 0;
  /// A bookmark's file or a savegame's (one of a menu scene's list).
  virtual bool Exists(bool bookmark, int32_t number) = 0;
  /// True when the file was deleted.
  virtual bool Delete(bool bookmark, int32_t number) = 0;

protected:
  ~TSavegameFiles() = default;
};

/// The movies that play on scene entities.
class TEntityMoviePlayer {
public:
  virtual bool IsPlaying(TMovie* movie) = 0;
  virtual void Pause(TMovie* movie) = 0;
  virtual void Resume(TMovie* movie) = 0;

protected:
  ~TEntityMoviePlayer() = default;
};
