// The script class Movie over the movie player.
#include "actions/natives/native_entries.h"

#include "actions/action_services.h"
#include "actions/running_actions.h"
#include "scene/component_movie.h"
#include "sound/movie/movie.h"

namespace {

// Folds a null handle and a handle without a movie into one null, so each native below has a
// single pointer to test.
TMovie* MovieOf(ox_Movie* movie) { return movie ? movie->GetMovie() : nullptr; }

}  // namespace

ox_Movie* OxMovieOpen(const char* path) {
  // One that cannot be opened is returned too and ends at its first draw.
  TRunningActions* actions = GetNativeActions();
  TObjectMovieHost* host = actions ? &actions->GetServices().movies : nullptr;
  // The host is null while no game runs, and a null path is opened as an empty one. The wrapper is
  // created either way, so the script gets a handle in every case.
  return new ox_Movie(OpenGameMovie(host, FromUTF8(path ? path : ""), false, false), true);
}

bool OxMovieDraw(ox_Movie* movie) { return OxMovieDrawRect(movie, 0, 0, -1, -1); }

bool OxMovieDrawRect(ox_Movie* movie, float x, float y, float width, float height) {
  TMovie* shown = MovieOf(movie);
  return shown && shown->Draw(x, y, width, height);
}

float OxMovieGetTime(ox_Movie* movie) {
  TMovie* shown = MovieOf(movie);
  return shown ? shown->GetPosition() : 0.0f;
}

void OxMovieSetTime(ox_Movie* movie, float seconds) {
  // The time is passed to Seek as given; no range is checked here.
  if (TMovie* shown = MovieOf(movie)) shown->Seek(seconds);
}

float OxMovieGetDuration(ox_Movie* movie) {
  TMovie* shown = MovieOf(movie);
  return shown ? shown->GetDuration() : 0.0f;
}

void OxMovieFinish(ox_Movie* movie) {
  // Closes the player only. The script's handle stays, and later calls on it still go through
  // MovieOf.
  if (TMovie* shown = MovieOf(movie)) shown->Close();
}

void OxMoviePause(ox_Movie* movie) {
  if (TMovie* shown = MovieOf(movie)) shown->Pause();
}

void OxMovieResume(ox_Movie* movie) {
  if (TMovie* shown = MovieOf(movie)) shown->Resume();
}
