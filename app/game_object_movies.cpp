// Pausing and resuming the movies on scene entities.
#include "app/game_object_movies.h"

#include "sound/movie/movie.h"

// A movie that has ended or failed to open has nothing to pause.
bool TGameObjectMovies::IsPlaying(TMovie* movie) { return movie->HasState() && !movie->IsPaused(); }
void TGameObjectMovies::Pause(TMovie* movie) { movie->Pause(); }
void TGameObjectMovies::Resume(TMovie* movie) { movie->Resume(); }
