// Movies on scene objects and buttons: drawn with the owner's entity at an offset and a scale,
// from a movie component or started by a script, and the scripts' handle on such a movie.
#pragma once

#include "base/tstring.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <cstdint>

struct TEcsServices;
class TEntityRegistry;
class TFontManager;
class TMovie;

/// What object movies ask of the running game; the player's services hand it to the components,
/// the Lua tables and the script natives that open and find them. Null while no game runs.
class TObjectMovieHost {
public:
  /// Null while no game is loaded.
  virtual TQelObjRef GetGameObject() = 0;
  /// The fonts the subtitles are drawn with.
  virtual TFontManager* GetFontManager() = 0;
  /// The running entity of a scene, object, interface or button; kNoEntity when none.
  virtual EntityId GetObjectEntity(const TQelObjRef& object) = 0;

protected:
  ~TObjectMovieHost() = default;
};

/// The script language's movie object. It does not keep an entity's movie alive: once that
/// movie goes, the handle answers as a closed movie (GetMovie() is null).
struct ox_Movie {
  ox_Movie(TMovie* movie, bool ownsMovie);
  /// Closes and deletes the movie only when it owns it.
  ~ox_Movie();
  ox_Movie(const ox_Movie&) = delete;
  ox_Movie& operator=(const ox_Movie&) = delete;

  TMovie* GetMovie() const { return movie; }
  void AddRef() { ++refCount; }
  /// Deletes the handle with its last reference.
  void Release();

  int32_t refCount = 1;
  bool ownsMovie = false;
  TMovie* movie = nullptr;
};

/// The entity store's end and drawing of the movies entities own.
void InstallEntityMovieServices(TEcsServices& services);
void UninstallEntityMovieServices(TEcsServices& services);

/// Every handle on the movie answers as closed from now on; the movie's owner calls it before
/// it deletes the movie.
void ForgetObjectMovie(TMovie* movie);

/// Plays a movie on the entity, replacing (and closing) one that plays there. A "qelpath:"
/// prefix is dropped; the game's subtitle font, position and languages apply.
void ShowEntityMovie(TEntityRegistry& registry, TObjectMovieHost* host, EntityId entity, const TString& path,
                     bool blend, bool loop, float x, float y, float scale);

/// The entity of an object handle: the running one, else the object under construction when it
/// stands for the handle; kNoEntity when neither.
EntityId ObjectMovieEntity(TObjectMovieHost* host, const TQelObjRef& object);

/// A new movie reading the file (a "qelpath:" prefix dropped) with the game's subtitle font,
/// position and languages (none without a host); one that cannot be opened ends at its first draw.
TMovie* OpenGameMovie(TObjectMovieHost* host, const TString& path, bool blend, bool loop);
/// Nothing for an empty path or an object without an entity.
void PlayObjectMovie(TObjectMovieHost* host, const TQelObjRef& object, const TString& path, bool blend, float x,
                     float y, bool loop, float scale);
/// A new handle (one reference, the caller's) on the movie that plays on the object; null when none.
ox_Movie* GetObjectMovie(TObjectMovieHost* host, const TQelObjRef& object);
