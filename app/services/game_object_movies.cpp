// The game control's settings for the movies on scene entities, and pausing and resuming them.
#include "app/services/game_object_movies.h"

#include "app/game_control.h"
#include "sound/movie/movie.h"

TQelObjRef TGameObjectMovies::GetGameObject() { return control_.GetGameObject(); }
TFontManager* TGameObjectMovies::GetFontManager() { return &control_.GetFontManager(); }
EntityId TGameObjectMovies::GetObjectEntity(const TQelObjRef& object) { return control_.GetObjectEntity(object); }

// A movie that has ended or failed to open has nothing to pause.
bool TGameObjectMovies::IsPlaying(TMovie* movie) { return movie->HasState() && !movie->IsPaused(); }
void TGameObjectMovies::Pause(TMovie* movie) { movie->Pause(); }
void TGameObjectMovies::Resume(TMovie* movie) { movie->Resume(); }
